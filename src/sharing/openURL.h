#pragma once
// Opens the address a button carries, unchanged.
#include "platform/core/Component.h"

#include <string>

namespace ds {

class TypeRegistry;

class openURL : public Component {
public:
    void open(const std::string& url);
};

void registeropenURL(TypeRegistry& registry);

} // namespace ds
