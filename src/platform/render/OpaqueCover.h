#pragma once
// What opaque interface leaves of the frame for the 3D under it to show through.
#include "platform/render/Renderer.h"

#include <span>

namespace ds {

// The frame shrunk by each opaque area that spans it and covers one of its edges (bars, sheets,
// side panels), again until none does. Every pixel outside the result is painted over by one of
// the areas; the result may still hold covered pixels (an area in its middle shrinks nothing).
PixelRect uncoveredArea(const PixelRect& frame, std::span<const PixelRect> opaque);

} // namespace ds
