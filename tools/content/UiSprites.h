#pragma once
// The theme's round shapes, drawn in code with smooth edges: white, so a tint gives them colour.
#include "platform/image/Bitmap.h"

namespace ds::content {

// A disc filling a size x size picture; with ringWidth > 0 only a ring of that width at its rim.
Bitmap roundSprite(int size, float ringWidth = 0);

} // namespace ds::content
