#pragma once
// On a list whose height follows its shown direct children (the colour swatch list).
#include "platform/core/Component.h"

namespace ds {

class TypeRegistry;

class fitContent : public Component {
public:
    // The list's height offset becomes the span of its shown direct children, the list's origin
    // included; its width offset stays.
    void fit();

private:
    float getMaxContentHeight() const;
};

void registerFitContent(TypeRegistry& registry);

} // namespace ds
