/*
 * Loads font files through FreeType and answers size-dependent questions about their glyphs: line
 * metrics, pen advances, kerning and coverage bitmaps. A FreeType face has one current size, so
 * each such query goes through select() first and returns zeros or an empty bitmap when the size
 * cannot be set. FreeType reports these metrics in 1/64 pixel, hence the divisions by 64. Advances
 * are cached per size and codepoint.
 */
#include "platform/render/FontFace.h"

#include "platform/core/Log.h"
#include "platform/text/FreeTypeLibrary.h"


#include <atomic>
#include <cmath>

namespace ds {

namespace {

std::atomic<uint32_t> g_nextFaceId{1};

} // namespace

struct FontFace::Impl {
    FT_Face face = nullptr;
    ~Impl() {
        if (face) FT_Done_Face(face);
    }
};

FontFace::FontFace(std::unique_ptr<Impl> impl, std::string path)
    : impl_(std::move(impl)), path_(std::move(path)), id_(g_nextFaceId++) {}

// Defined here because the unique_ptr needs the complete Impl to delete it.
FontFace::~FontFace() = default;

std::shared_ptr<FontFace> FontFace::load(const std::string& path, std::string* error) {
    FT_Library library = freeTypeLibrary();
    auto impl = std::make_unique<Impl>();
    if (!library || FT_New_Face(library, path.c_str(), 0, &impl->face) != 0) {
        // Keeps ~Impl from calling FT_Done_Face on a face that was not opened.
        impl->face = nullptr;
        if (error) *error = "'" + path + "' is missing or not a font file";
        return nullptr;
    }
    // advance, kerning and rasterize pass Unicode codepoints, which FreeType looks up in the
    // selected character map.
    FT_Select_Charmap(impl->face, FT_ENCODING_UNICODE);
    return std::shared_ptr<FontFace>(new FontFace(std::move(impl), path));
}

std::shared_ptr<FontFace> FontFace::defaultFace() {
    // The static keeps a null result as well, so a missing font is tried and logged once.
    static std::shared_ptr<FontFace> face = [] {
        std::string error;
        auto f = load(kDefaultFontFile, &error);
        if (!f) logError("TEXT: The default font cannot be loaded: " + error + " (install fonts-dejavu-core)");
        return f;
    }();
    return face;
}

bool FontFace::select(int pixelSize) {
    if (pixelSize <= 0) return false;
    // Holds only while nothing but select() changes the size of this face.
    if (selectedSize_ == pixelSize) return true;
    if (FT_Set_Pixel_Sizes(impl_->face, 0, FT_UInt(pixelSize)) != 0) return false;
    selectedSize_ = pixelSize;
    return true;
}

FontMetrics FontFace::metrics(int pixelSize) {
    if (!select(pixelSize)) return {};
    const FT_Size_Metrics& m = impl_->face->size->metrics;
    // FreeType's descender is negative below the baseline: -320 becomes 5 pixels here.
    return {float(m.ascender) / 64.0f, -float(m.descender) / 64.0f, float(m.height) / 64.0f};
}

float FontFace::advance(char32_t codepoint, int pixelSize) {
    auto key = std::make_pair(pixelSize, codepoint);
    if (auto it = advances_.find(key); it != advances_.end()) return it->second;
    float value = 0;
    if (select(pixelSize) &&
        FT_Load_Char(impl_->face, FT_ULong(codepoint), FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) == 0)
        value = float(impl_->face->glyph->advance.x) / 64.0f;
    // A failed load is cached as 0 too, so it is not tried again for this size.
    advances_[key] = value;
    return value;
}

float FontFace::kerning(char32_t left, char32_t right, int pixelSize) {
    if (!FT_HAS_KERNING(impl_->face) || !select(pixelSize)) return 0;
    FT_Vector k{};
    FT_Get_Kerning(impl_->face, FT_Get_Char_Index(impl_->face, FT_ULong(left)),
                   FT_Get_Char_Index(impl_->face, FT_ULong(right)), FT_KERNING_DEFAULT, &k);
    return float(k.x) / 64.0f;
}

GlyphBitmap FontFace::rasterize(char32_t codepoint, int pixelSize) {
    GlyphBitmap out;
    if (!select(pixelSize) || FT_Load_Char(impl_->face, FT_ULong(codepoint), FT_LOAD_RENDER) != 0) return out;
    const FT_GlyphSlot g = impl_->face->glyph;
    const FT_Bitmap& b = g->bitmap;
    out.width = int(b.width);
    out.height = int(b.rows);
    out.left = g->bitmap_left;
    out.top = g->bitmap_top;
    // Rows are copied one by one, since FreeType's pitch may be larger than the width, while
    // coverage is packed tightly.
    out.coverage.resize(size_t(out.width) * out.height);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) out.coverage[size_t(y) * out.width + x] = b.buffer[y * b.pitch + x];
    return out;
}

} // namespace ds
