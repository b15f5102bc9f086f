#pragma once
// The door at its true size: the label says how far the fallback's tools have scaled it ("ware
// grootte" at 100 %, else "120 % · niet op ware grootte"), and "Ware grootte" puts it back to 100 %
// and holds it there, so that no pinch or scale tool changes it, until tapped again.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>

namespace ds {

class Label;
class Transform;
class TypeRegistry;

class TrueSizeLock : public Component {
public:
    Ref<Transform> door;        // its scale in the world is what the label tells
    Ref<Transform> scaleTarget; // what the pinch and the scale tool scale; held at 1 while locked
    Ref<Label> label;

    void toggleTrueSize(); // bound to "Ware grootte"
    bool isLocked() const { return locked_; }
    std::string scaleText() const;

protected:
    void onLateUpdate() override; // after the pinch and the tools of this frame

private:
    // runtime state
    bool locked_ = false;
};

void registerTrueSizeLock(TypeRegistry& registry);

} // namespace ds
