#pragma once
// A chip filled while it is the current choice: its image takes the chosen colour while its mark
// shows (however the mark came to show: a tap, a restored choice, the finish filter) and its own
// colour again once the mark goes. The mark itself (a check) is someone else's to show.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

#include <optional>

namespace ds {

class GameObject;
class Image;
class TypeRegistry;

class ChosenFill : public Component {
public:
    Ref<GameObject> mark;                 // shows while this is the current choice
    Ref<Image> image;                     // the chip's surface
    Color chosenColor{0.95f, 0.86f, 0.82f, 1}; // a light tint of the accent, under dark text

protected:
    void onLateUpdate() override;

private:
    // runtime state
    std::optional<Color> ownColor; // the image's colour as the scene set it, taken at the first frame
};

void registerChosenFill(TypeRegistry& r);

} // namespace ds
