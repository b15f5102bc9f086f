#include "platform/ui/SlideIn.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cmath>

namespace ds {

Vec2 SlideIn::drawOffset() const {
    if (!isMoving() || !isActiveAndEnabled()) return Vec2(0);
    const auto* rect = dynamic_cast<const RectTransform*>(&transform());
    if (!rect) return Vec2(0);
    // from just below the screen: its top edge starts at the bottom one
    const Rect r = screenRectOf(*rect);
    const float t = std::clamp(elapsed_ / seconds, 0.0f, 1.0f);
    const float left = (1 - t) * (1 - t) * (1 - t); // an ease-out cubic's remaining part
    return Vec2(0, -std::round((r.y + r.height) * left)); // whole pixels: text stays crisp, clips stay exact
}

Vec2 SlideIn::drawOffsetOf(const Transform& object) {
    Vec2 offset(0);
    if (movingCount_ == 0) return offset;
    for (const Transform* t = &object; t; t = t->parent())
        if (const SlideIn* slide = t->gameObject().getComponent<SlideIn>()) offset += slide->drawOffset();
    return offset;
}

void SlideIn::onEnable() {
    elapsed_ = 0;
    setMoving(seconds > 0 && !Engine::current().activatingScene());
}

void SlideIn::onUpdate() {
    if (!moving_) return;
    elapsed_ += Engine::current().clock().deltaTime();
    if (elapsed_ >= seconds) setMoving(false);
}

void SlideIn::onDisable() { setMoving(false); }

void SlideIn::setMoving(bool moving) {
    if (moving != moving_) movingCount_ += moving ? 1 : -1;
    moving_ = moving;
}

void registerSlideIn(TypeRegistry& r) { r.add<SlideIn>("SlideIn").field("seconds", &SlideIn::seconds); }

} // namespace ds
