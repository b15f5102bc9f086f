#pragma once
// Keeps the configurator's door whole and as large as it fits in the part of the screen the
// interface leaves open: the camera-facing spot the door stands at is moved, in the camera's own
// space, so that the box around everything drawn below it lies inside that part, less a margin.
// It follows whatever changes that part or the box (a sheet opening or sliding, the door changing
// size or type, a second door beside it) and leaves the spot alone while they stay as they are.
// The spot's turn and scale are kept: only its position is the framing's.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Bounds.h"
#include "platform/math/Math.h"
#include "platform/math/Rect.h"

#include <optional>
#include <vector>

namespace ds {

class Camera;
class RectTransform;
class Transform;
class TypeRegistry;

class PreviewFraming : public Component {
public:
    Ref<Camera> camera;                   // the spot is seen through it (and usually hangs below it)
    Ref<Transform> spot;                  // moved; what is drawn below it is framed
    std::vector<Ref<RectTransform>> headroom; // drawn over the door's top (labels): while one shows, its height stays free above
    float marginDp = 16;                  // kept free around the door inside the open part

    // Where the spot goes, in the camera's space, to frame the box (in the spot's own space) in the
    // screen rectangle open (pixels, lower-left origin); none when nothing is drawn or nothing is open.
    std::optional<Vec3> framedPosition(const Bounds& box, const Rect& open) const;
    // The box around the visible meshes below the spot, in the spot's own space; none without any.
    std::optional<Bounds> drawnBox() const;
    // The screen rectangle the door is framed in: the part no opaque interface covers, less the
    // margin and the headroom.
    Rect openArea() const;

protected:
    void onLateUpdate() override;
};

void registerPreviewFraming(TypeRegistry& r);

} // namespace ds
