#pragma once
// A typeface: its font file opened once with FreeType, measured and rasterised at pixel sizes, for
// laying text out (TextLayout), drawing it (GlyphAtlas) and checking it (the UI lint). Scene data
// names a font by a path under assets/ ("fonts/x.ttf") or by the name of a system font
// ("DejaVuSans", "DejaVuSans-Bold"); a label without a font uses DejaVuSans.
#include "platform/core/Asset.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ds {

class AssetLibrary;

inline constexpr const char* kDefaultFontName = "DejaVuSans";
inline constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/dejavu";

struct FontMetrics {
    float ascender = 0;   // above the baseline, positive
    float descender = 0;  // below the baseline, positive
    float lineHeight = 0; // baseline to baseline
};

struct GlyphBitmap {
    int width = 0, height = 0;
    int left = 0, top = 0;         // from the pen position on the baseline to the bitmap's top-left, y up
    std::vector<uint8_t> coverage; // width * height, rows from the top down
};

class Font : public Asset {
public:
    static constexpr const char* kAssetType = "Font";
    const char* assetType() const override { return kAssetType; }
    ~Font() override;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    std::string file; // absolute path of the font file

    // Null with error set when the file is missing or not a font.
    static std::shared_ptr<Font> loadFile(const std::string& file, std::string& error);
    // A system font by name, from kSystemFontDir.
    static std::shared_ptr<Font> loadSystem(const std::string& name, std::string& error);
    static std::shared_ptr<Font> defaultFont(); // shared; null (logged once) when the system font is missing

    uint32_t id() const { return id_; } // distinct for every font loaded in this process

    // Sizes in pixels. A size of zero or less measures nothing.
    FontMetrics metrics(int pixelSize);
    float advance(char32_t codepoint, int pixelSize);            // pen movement after the glyph
    float kerning(char32_t left, char32_t right, int pixelSize); // added between the two
    GlyphBitmap rasterize(char32_t codepoint, int pixelSize);

private:
    struct Face;
    Font();
    bool select(int pixelSize);

    std::unique_ptr<Face> face_;
    uint32_t id_;
    int selectedSize_ = 0;
    std::map<std::pair<int, char32_t>, float> advances_;
};

// The "Font" loader: a bare name is a system font, anything else a file under the assets folder.
void registerFontLoader(AssetLibrary& library);

} // namespace ds
