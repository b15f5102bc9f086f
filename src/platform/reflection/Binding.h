#pragma once
// A click listener or animation event binding: an operation on a component with one fixed argument.
#include "platform/core/Ref.h"
#include "platform/reflection/Value.h"

#include <string>

namespace ds {

class Component;

struct Binding {
    Ref<Component> target;
    std::string operation;
    Value argument;
};

} // namespace ds
