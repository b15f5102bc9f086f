#pragma once
// Swaps an image between an on and an off picture. The two setters leave `isOn` as it is; only
// toggleSprite flips it.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <memory>

namespace ds {

class Image;
class Sprite;
class TypeRegistry;

class SpriteToggler : public Component {
public:
    Ref<Image> image;
    std::shared_ptr<Sprite> offSprite;
    std::shared_ptr<Sprite> onSprite;
    bool isOn = true;

    void setOnSprite();
    void setOffSprite();
    void toggleSprite(); // flips isOn, then shows off when it was on, else on
};

void registerSpriteToggler(TypeRegistry& registry);

} // namespace ds
