#pragma once
// A typeface for labels: the font file the renderer draws from, and the metrics layout needs
// (read with FreeType). Scene data names a font by a path under assets/ ("fonts/x.ttf") or by the
// name of a system font ("DejaVuSans", "DejaVuSans-Bold"); a label without a font uses DejaVuSans.
#include "platform/core/Asset.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ds {

class AssetLibrary;

inline constexpr const char* kDefaultFontName = "DejaVuSans";
inline constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/dejavu";

class Font : public Asset {
public:
    static constexpr const char* kAssetType = "Font";
    const char* assetType() const override { return kAssetType; }
    ~Font() override;

    std::string file; // absolute path of the font file

    // In units of the font size: multiply by the size in pixels.
    float ascender() const { return ascender_; }   // above the baseline
    float descender() const { return descender_; } // below the baseline, negative
    float lineSpacing() const { return lineSpacing_; }
    float advance(char32_t codePoint) const; // horizontal advance of the glyph; a missing glyph's box
    float measureWidth(std::string_view utf8, float fontSize) const; // one line, no kerning

    // Null with error set when the file is missing or not a font.
    static std::shared_ptr<Font> loadFile(const std::string& file, std::string& error);
    // A system font by name, from kSystemFontDir.
    static std::shared_ptr<Font> loadSystem(const std::string& name, std::string& error);
    static std::shared_ptr<Font> defaultFont(); // shared; null only when the system font is missing

private:
    struct Face;
    std::unique_ptr<Face> face_;
    float ascender_ = 0.8f, descender_ = -0.2f, lineSpacing_ = 1.2f;
    mutable std::unordered_map<char32_t, float> advances_;
};

// The "Font" loader: a bare name is a system font, anything else a file under the assets folder.
void registerFontLoader(AssetLibrary& library);

} // namespace ds
