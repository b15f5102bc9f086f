/*
 * Puts one of two sprites on an image, either directly through a setter or by flipping the stored
 * state.
 */
#include "shell/SpriteToggler.h"

#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/Image.h"

namespace ds {

void SpriteToggler::setOnSprite() {
    if (!requireSet(*this, &SpriteToggler::image)) return;
    image->sprite = onSprite;
}

void SpriteToggler::setOffSprite() {
    if (!requireSet(*this, &SpriteToggler::image)) return;
    image->sprite = offSprite;
}

void SpriteToggler::toggleSprite() {
    // The old state is kept because isOn flips before a setter runs. Starting from true, the first
    // toggle stores false and shows offSprite; the second stores true and shows onSprite.
    const bool wasOn = isOn;
    isOn = !isOn;
    if (wasOn) setOffSprite();
    else setOnSprite();
}

void registerSpriteToggler(TypeRegistry& r) {
    r.add<SpriteToggler>("SpriteToggler")
        .field("image", &SpriteToggler::image, Required)
        .field("offSprite", &SpriteToggler::offSprite)
        .field("onSprite", &SpriteToggler::onSprite)
        .field("isOn", &SpriteToggler::isOn)
        .operation("setOnSprite", &SpriteToggler::setOnSprite)
        .operation("setOffSprite", &SpriteToggler::setOffSprite)
        .operation("toggleSprite", &SpriteToggler::toggleSprite);
}

} // namespace ds
