/*
 * Loads font files and supplies the measurements that text layout needs. A reference from scene
 * data goes through the registered loader to loadSystem() or loadFile(), and a system name ends up
 * in loadFile() too. Metrics are stored as fractions of the font size, so one Font serves every
 * size. The FreeType face stays open for the life of the Font because advance() reads glyphs on
 * demand and remembers their widths.
 */
#include "platform/ui/Font.h"

#include "platform/assets/AssetLibrary.h"
#include "platform/core/Log.h"
#include "platform/text/FreeTypeLibrary.h"
#include "platform/text/Utf8.h"


#include <filesystem>

namespace ds {


struct Font::Face {
    FT_Face face = nullptr;
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

// Defined here, where Face is a complete type, because unique_ptr needs that to delete it.
Font::~Font() = default;

std::shared_ptr<Font> Font::loadFile(const std::string& path, std::string& error) {
    if (!freeTypeLibrary()) {
        error = "FONT: FreeType is not available";
        return nullptr;
    }
    auto face = std::make_unique<Face>();
    if (FT_New_Face(freeTypeLibrary(), path.c_str(), 0, &face->face) != 0) {
        error = "FONT: cannot read a font from " + path;
        return nullptr;
    }
    // Dividing by the em turns design units into fractions: an ascender of 1901 in an em of 2048
    // becomes about 0.93. The 1 avoids a division by zero.
    const float em = face->face->units_per_EM > 0 ? static_cast<float>(face->face->units_per_EM) : 1.0f;
    auto font = std::make_shared<Font>();
    font->file = std::filesystem::absolute(path).string();
    font->name = std::filesystem::path(path).stem().string();
    // A bitmap-only font has no design units to read, so it keeps the default metrics of 0.8, -0.2
    // and 1.2.
    if (FT_IS_SCALABLE(face->face)) {
        font->ascender_ = static_cast<float>(face->face->ascender) / em;
        font->descender_ = static_cast<float>(face->face->descender) / em;
        font->lineSpacing_ = static_cast<float>(face->face->height) / em;
    }
    font->face_ = std::move(face);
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
    // Tried once per process: a failure is logged once, and the null is kept without another
    // attempt.
    static std::shared_ptr<Font> font = [] {
        std::string error;
        auto f = loadSystem(kDefaultFontName, error);
        if (!f) logError(error);
        return f;
    }();
    return font;
}

float Font::advance(char32_t cp) const {
    if (auto it = advances_.find(cp); it != advances_.end()) return it->second;
    float value = 0.5f;
    FT_Face face = face_ ? face_->face : nullptr;
    if (face && face->units_per_EM > 0) {
        const FT_UInt glyph = FT_Get_Char_Index(face, cp);
        // FT_LOAD_NO_SCALE gives the advance in design units, so no pixel size has to be set on
        // the face. A character the font lacks has glyph index 0, whose advance is used.
        if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) == 0)
            value = static_cast<float>(face->glyph->advance.x) / static_cast<float>(face->units_per_EM);
    }
    // The 0.5 fallback is remembered as well, so a glyph that fails to load is not tried again.
    advances_.emplace(cp, value);
    return value;
}

float Font::measureWidth(std::string_view text, float fontSize) const {
    float width = 0;
    for (char32_t cp : decodeUtf8(text)) width += advance(cp);
    return width * fontSize;
}

void registerFontLoader(AssetLibrary& library) {
    library.addLoader(Font::kAssetType, [&library](const std::string& reference, std::string& error) -> std::shared_ptr<Asset> {
        // A dot or a slash makes it a path: "DejaVuSans" is a system font, while "x.ttf" is looked
        // up in the library.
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
