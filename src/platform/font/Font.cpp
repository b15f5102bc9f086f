/*
 * Loads fonts through FreeType and answers questions about their metrics, advances, kerning and
 * glyph images at a given pixel size. A FreeType face holds one active size at a time, so the
 * measuring and drawing methods go through select() before they read from it. FreeType gives these
 * measures in 1/64 pixel, hence the divisions by 64. Named system fonts and located asset files
 * both end up in loadFile().
 */
#include "platform/font/Font.h"

#include "platform/assets/AssetLibrary.h"
#include "platform/core/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <atomic>
#include <filesystem>

namespace ds {

namespace {

// Atomic, so fonts created on different threads still get different ids; counting starts at 1.
std::atomic<uint32_t> g_nextFontId{1};

// The process's one FreeType instance; null (logged once) when FreeType cannot start.
FT_Library freeTypeLibrary() {
    // The initialiser runs once, so a failed start is remembered and not tried again.
    static FT_Library library = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) logError("TEXT: FreeType could not start");
        return l;
    }();
    return library;
}

} // namespace

struct Font::Face {
    FT_Face face = nullptr;
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

Font::Font() : face_(std::make_unique<Face>()), id_(g_nextFontId++) {}

Font::~Font() = default;

std::shared_ptr<Font> Font::loadFile(const std::string& path, std::string& error) {
    FT_Library library = freeTypeLibrary();
    if (!library) {
        error = "FONT: FreeType is not available";
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    // Index 0 picks the first face in the file.
    if (FT_New_Face(library, path.c_str(), 0, &font->face_->face) != 0) {
        font->face_->face = nullptr;
        error = "FONT: cannot read a font from " + path;
        return nullptr;
    }
    // Makes the face read the character codes passed to it later as Unicode.
    FT_Select_Charmap(font->face_->face, FT_ENCODING_UNICODE);
    font->file = std::filesystem::absolute(path).string();
    font->name = std::filesystem::path(path).stem().string();
    return font;
}

std::shared_ptr<Font> Font::loadSystem(const std::string& name, std::string& error) {
    // a bare name only: nothing outside the font folder can be named this way
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos) {
        error = "FONT: '" + name + "' is not a system font name";
        return nullptr;
    }
    return loadFile(std::string(kSystemFontDir) + "/" + name + ".ttf", error);
}

std::shared_ptr<Font> Font::defaultFont() {
    // Loaded on first use and then shared; a failed load is kept too, so later calls return null
    // without another log line.
    static std::shared_ptr<Font> font = [] {
        std::string error;
        auto f = loadSystem(kDefaultFontName, error);
        if (!f) logError(error + " (install fonts-dejavu-core)");
        return f;
    }();
    return font;
}

bool Font::select(int pixelSize) {
    if (pixelSize <= 0) return false;
    // Skips the FreeType call when the size is already active. selectedSize_ changes only after a
    // successful switch, so it keeps matching the face.
    if (selectedSize_ == pixelSize) return true;
    if (FT_Set_Pixel_Sizes(face_->face, 0, FT_UInt(pixelSize)) != 0) return false;
    selectedSize_ = pixelSize;
    return true;
}

FontMetrics Font::metrics(int pixelSize) {
    if (!select(pixelSize)) return {};
    const FT_Size_Metrics& m = face_->face->size->metrics;
    // FreeType counts the descender as negative below the baseline; the minus turns it into a
    // depth, so -320 becomes 5 pixels.
    return {float(m.ascender) / 64.0f, -float(m.descender) / 64.0f, float(m.height) / 64.0f};
}

float Font::advance(char32_t codepoint, int pixelSize) {
    auto key = std::make_pair(pixelSize, codepoint);
    if (auto it = advances_.find(key); it != advances_.end()) return it->second;
    float value = 0;
    if (select(pixelSize) && FT_Load_Char(face_->face, FT_ULong(codepoint), FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) == 0)
        value = float(face_->face->glyph->advance.x) / 64.0f;
    // Failures are cached as 0 as well, so a character that could not be loaded is not tried again
    // at this size.
    advances_[key] = value;
    return value;
}

float Font::kerning(char32_t left, char32_t right, int pixelSize) {
    if (!FT_HAS_KERNING(face_->face) || !select(pixelSize)) return 0;
    FT_Vector k{};
    // Kerning is looked up by glyph index, not by character code, so both characters are converted
    // first. A negative result draws the pair closer together.
    FT_Get_Kerning(face_->face, FT_Get_Char_Index(face_->face, FT_ULong(left)),
                   FT_Get_Char_Index(face_->face, FT_ULong(right)), FT_KERNING_DEFAULT, &k);
    return float(k.x) / 64.0f;
}

GlyphBitmap Font::rasterize(char32_t codepoint, int pixelSize) {
    GlyphBitmap out;
    if (!select(pixelSize) || FT_Load_Char(face_->face, FT_ULong(codepoint), FT_LOAD_RENDER) != 0) return out;
    const FT_GlyphSlot g = face_->face->glyph;
    const FT_Bitmap& b = g->bitmap;
    out.width = int(b.width);
    out.height = int(b.rows);
    out.left = g->bitmap_left;
    out.top = g->bitmap_top;
    // The pixels are copied out because the face's glyph slot is reused by the next load.
    out.coverage.resize(size_t(out.width) * out.height);
    // Source rows are pitch bytes apart, which may be more than the width, while the output is
    // packed. With width 5 and pitch 8, pixel x = 2, y = 1 is read from byte 10 and written to 7.
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) out.coverage[size_t(y) * out.width + x] = b.buffer[y * b.pitch + x];
    return out;
}

void registerFontLoader(AssetLibrary& library) {
    library.addLoader(Font::kAssetType, [&library](const std::string& reference, std::string& error) -> std::shared_ptr<Asset> {
        // A reference without slash, backslash or dot is a system font name; anything else, such
        // as "fonts/title.ttf", is located as an asset file.
        if (reference.find_first_of("/\\.") == std::string::npos) return Font::loadSystem(reference, error);
        std::string why;
        const auto file = library.locate(reference, why);
        if (file.empty()) {
            error = "FONT: " + why;
            return nullptr;
        }
        return Font::loadFile(file.string(), error);
    });
}

} // namespace ds
