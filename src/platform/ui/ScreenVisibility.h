#pragma once
// Whether the user can see and tap an object: where a tap on it lands and what would take the tap
// instead. UI elements are judged by their rectangle's centre, 3D objects by their position as the
// main camera shows it; "covered" means the event system would hand a tap there to another UI
// element.
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

#include <string_view>
#include <vector>

namespace ds {

class GameObject;
class Label;
class Scene;

enum class Visibility { Visible, Inactive, OffScreen, Covered };

struct ScreenPresence {
    Visibility state = Visibility::Inactive;
    Vec2 point{0, 0};          // screen pixels, lower-left origin; meaningful unless Inactive
    Ref<GameObject> coveredBy; // the UI element a tap at point reaches instead (Covered only)
    bool visible() const { return state == Visibility::Visible; }
};

ScreenPresence screenPresence(const GameObject& object);

// Labels whose text is exactly text, in tree order, inactive ones included.
std::vector<Label*> findLabelsByText(const Scene& scene, std::string_view text);

} // namespace ds
