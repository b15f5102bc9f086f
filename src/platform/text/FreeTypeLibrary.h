#pragma once
// The process's one FreeType instance, shared by font metrics and glyph rasterising.
#include <ft2build.h>
#include FT_FREETYPE_H

namespace ds {

FT_Library freeTypeLibrary(); // null (logged once) when FreeType cannot start

} // namespace ds
