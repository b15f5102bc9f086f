#pragma once
// A typeface read with FreeType from a font file (TrueType/OpenType). Sizes are in pixels; glyphs
// are rasterised on demand as 8-bit coverage.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ds {

// The font the engine uses when a label names none (Debian's fonts-dejavu-core).
inline constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct FontMetrics {
    float ascender = 0;   // above the baseline, positive
    float descender = 0;  // below the baseline, positive
    float lineHeight = 0; // baseline to baseline
};

struct GlyphBitmap {
    int width = 0, height = 0;
    int left = 0, top = 0;        // from the pen position on the baseline to the bitmap's top-left, y up
    std::vector<uint8_t> coverage; // width * height, rows from the top down
};

class FontFace {
public:
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Null with *error set when the file is missing or not a font.
    static std::shared_ptr<FontFace> load(const std::string& path, std::string* error = nullptr);
    // The default font, loaded once; null (logged) when it is not installed.
    static std::shared_ptr<FontFace> defaultFace();

    const std::string& path() const { return path_; }
    uint32_t id() const { return id_; } // distinct for every face loaded in this process

    FontMetrics metrics(int pixelSize);
    float advance(char32_t codepoint, int pixelSize);             // pen movement after the glyph
    float kerning(char32_t left, char32_t right, int pixelSize);  // added between the two
    GlyphBitmap rasterize(char32_t codepoint, int pixelSize);

private:
    struct Impl;
    explicit FontFace(std::unique_ptr<Impl> impl, std::string path);
    bool select(int pixelSize);

    std::unique_ptr<Impl> impl_;
    std::string path_;
    uint32_t id_;
    int selectedSize_ = 0;
    std::map<std::pair<int, char32_t>, float> advances_;
};

} // namespace ds
