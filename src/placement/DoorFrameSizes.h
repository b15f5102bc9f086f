#pragma once
// The frame a door needs in the wall, and the opening the wall needs for that frame, from the
// leaf's size. Metres, in door space: the leaf stands on the floor centred on x = 0, its front (the
// room side) towards -z, and the wall's surface is the plane of the leaf's front.
#include "catalogue/DoorSize.h"
#include "platform/math/Math.h"

namespace ds {

struct DoorFrameSizes {
    float leafWidth = kModelLeafWidth;
    float leafHeight = kModelLeafHeight;
    float gap = 0.003f;                 // leaf to frame, at the sides and the top
    float jambWidth = 0.030f;           // the frame's profile, seen from the room
    float fitting = 0.005f;             // frame to the wall, filled and hidden behind the architrave
    float wallDepth = 0.10f;            // the jambs and the head line the opening through the wall
    float architraveWidth = 0.070f;     // the trim on the room side, over the frame and the joint
    float architraveThickness = 0.012f;

    Vec2 frameInner() const { return {leafWidth + 2 * gap, leafHeight + gap}; } // the leaf's room
    Vec2 frameOuter() const { return frameInner() + Vec2(2 * jambWidth, jambWidth); }
    Vec2 wallOpening() const { return frameOuter() + Vec2(2 * fitting, fitting); } // what the wall must have
    Vec2 architraveOuter() const { return frameInner() + Vec2(2 * architraveWidth, architraveWidth); }
    float wallSurfaceZ() const { return -kModelLeafThickness / 2; } // the leaf's front
};

DoorFrameSizes frameSizesFor(const DoorSize& size);

} // namespace ds
