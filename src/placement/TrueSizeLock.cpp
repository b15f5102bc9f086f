/*
 * Holds a target at scale 1 while locked and puts the door's resulting size into a label.
 * toggleTrueSize runs the late update itself, so scale and text follow the tap at once.
 */
#include "placement/TrueSizeLock.h"

#include "platform/core/Transform.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/Label.h"

#include <cmath>

namespace ds {

std::string TrueSizeLock::scaleText() const {
    // lossyScale includes the parents' scale, so the text can differ from 100 even while locked.
    // Without a door it counts as true size.
    const float scale = door ? std::abs(door->lossyScale().y) : 1.0f; // the mirror turns x, never y
    // Rounded to whole percents: 1.004 gives 100 and reads as true size, 0.85 gives 85.
    const long percent = std::lround(scale * 100);
    if (percent == 100) return "ware grootte";
    return std::to_string(percent) + " % \xC2\xB7 niet op ware grootte";
}

void TrueSizeLock::toggleTrueSize() {
    locked_ = !locked_;
    if (locked_) requireSet(*this, &TrueSizeLock::scaleTarget); // told here, not in every locked frame
    onLateUpdate();
}

void TrueSizeLock::onLateUpdate() {
    // Unlocking only ends this reset; the scale from before the lock is not restored.
    if (locked_ && scaleTarget && scaleTarget->localScale() != Vec3(1))
        scaleTarget->setLocalScale(Vec3(1));
    if (label) {
        const std::string text = scaleText();
        if (label->text != text) label->text = text;
    }
}

void registerTrueSizeLock(TypeRegistry& r) {
    r.add<TrueSizeLock>("TrueSizeLock")
        .field("door", &TrueSizeLock::door, Required)
        .field("scaleTarget", &TrueSizeLock::scaleTarget)
        .field("label", &TrueSizeLock::label)
        .operation("toggleTrueSize", &TrueSizeLock::toggleTrueSize);
}

} // namespace ds
