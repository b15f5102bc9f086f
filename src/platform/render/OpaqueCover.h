#pragma once
// What opaque interface leaves of the frame for the 3D under it to show through.
#include "platform/math/Rect.h"
#include "platform/render/Renderer.h"

#include <optional>
#include <span>

namespace ds {

class Graphic;

// The frame shrunk by each opaque area that spans it and covers one of its edges (bars, sheets,
// side panels), again until none does. Every pixel outside the result is painted over by one of
// the areas; the result may still hold covered pixels (an area in its middle shrinks nothing).
PixelRect uncoveredArea(const PixelRect& frame, std::span<const PixelRect> opaque);

// Which pixels count as painted by a graphic whose edges fall inside pixels: only those wholly
// inside it (what is surely painted over), or those whose centre it covers (where the layout puts it).
enum class PixelEdges { Inside, Nearest };

// The pixels a graphic paints over whatever lies under it: an opaque image along the screen's
// axes, within the scroll views that clip it; none for text, see-through or turned ones.
std::optional<PixelRect> opaqueArea(const Graphic& graphic, PixelEdges edges = PixelEdges::Inside);

// uncoveredArea of the frame under the opaque graphics of every root canvas as laid out now, their
// edges rounded to the nearest pixel: a bar that spans the screen but for a fraction of a pixel
// (a layout scaled to an odd screen) still spans it.
PixelRect uncoveredByOpaqueUi(const PixelRect& frame);

// A clip rectangle in whole pixels, rounded to the nearest edge; none stays none.
std::optional<PixelRect> pixelClip(const std::optional<Rect>& clip);

} // namespace ds
