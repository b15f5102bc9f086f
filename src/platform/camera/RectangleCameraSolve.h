#pragma once
// The camera that took a photo, found from the four corners of a rectangle of known size in it (a
// doorway): a planar homography decomposed with the known rectangle, then refined on the corners.
//
// The rectangle's frame: it lies in the plane z = 0, x from -width/2 to width/2, y from 0 (its
// bottom, on the floor) to height, its front facing -z; so its sides give the vertical. The
// camera's pose is in that frame, in the engine's camera convention (looking along its +z, y up).
// Photo points are pixels from the photo's lower-left corner, y up, as the engine's screen points;
// the lens centre is the photo's centre and pixels are square.
#include "platform/math/Math.h"

#include <array>
#include <string>

namespace ds {

// bottom-left, bottom-right, top-right, top-left, as seen in the photo
using RectangleCorners = std::array<Vec2, 4>;

// Why corners were refused, for a front-end to say in its own words.
enum class RectangleRefusal { None, NoPhoto, Size, NotAPoint, TooClose, InALine, Crossed, WrongWayRound, Dented, NoRectangle, NoCamera };

struct RectangleCameraSolve {
    bool ok = false;
    std::string error;           // what is wrong with the corners when not ok, to show the user
    RectangleRefusal refusal = RectangleRefusal::None; // the same as a code
    float focalLength = 0;       // pixels
    float fieldOfView = 0;       // vertical, degrees, over the photo's height
    bool focalFromPhoto = false; // false: seen too squarely to tell; a typical phone lens is assumed
    Vec3 position{0};            // the camera, in the rectangle's frame
    Quat rotation{1, 0, 0, 0};
    float reprojectionError = 0; // root mean square over the corners, pixels
};

// Solves the camera of a photo width x height pixels in which `corners` mark a rectangle of
// rectWidth x rectHeight metres. Degenerate corners (too close, three in a line, crossed, dented,
// in mirrored order) are refused with a message and not ok.
RectangleCameraSolve solveRectangleCamera(const RectangleCorners& corners, float rectWidth, float rectHeight,
                                          int photoWidth, int photoHeight);

// The corner points of the rectangle in its own frame, in the order of RectangleCorners.
std::array<Vec3, 4> rectangleCornerPoints(float rectWidth, float rectHeight);

// A typical phone's main camera (26 mm equivalent) for a photo of this size, pixels.
float typicalFocalLength(int photoWidth, int photoHeight);

} // namespace ds
