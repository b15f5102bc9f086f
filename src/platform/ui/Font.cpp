#include "platform/ui/Font.h"

#include "platform/assets/AssetLibrary.h"
#include "platform/core/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>

namespace ds {

namespace {

FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) logError("FONT: FreeType could not start");
        return l;
    }();
    return lib;
}

// Decodes one UTF-8 sequence at text[i], advancing i; malformed bytes read as U+FFFD.
char32_t nextCodePoint(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b = byte(i++);
    if (b < 0x80) return b;
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    char32_t cp = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

} // namespace

struct Font::Face {
    FT_Face face = nullptr;
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

Font::~Font() = default;

std::shared_ptr<Font> Font::loadFile(const std::string& path, std::string& error) {
    if (!library()) {
        error = "FONT: FreeType is not available";
        return nullptr;
    }
    auto face = std::make_unique<Face>();
    if (FT_New_Face(library(), path.c_str(), 0, &face->face) != 0) {
        error = "FONT: cannot read a font from " + path;
        return nullptr;
    }
    const float em = face->face->units_per_EM > 0 ? static_cast<float>(face->face->units_per_EM) : 1.0f;
    auto font = std::make_shared<Font>();
    font->file = std::filesystem::absolute(path).string();
    font->name = std::filesystem::path(path).stem().string();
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
        if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) == 0)
            value = static_cast<float>(face->glyph->advance.x) / static_cast<float>(face->units_per_EM);
    }
    advances_.emplace(cp, value);
    return value;
}

float Font::measureWidth(std::string_view text, float fontSize) const {
    float width = 0;
    for (size_t i = 0; i < text.size();) width += advance(nextCodePoint(text, i));
    return width * fontSize;
}

void registerFontLoader(AssetLibrary& library) {
    library.addLoader(Font::kAssetType, [&library](const std::string& reference, std::string& error) -> std::shared_ptr<Asset> {
        if (reference.find_first_of("/\\.") == std::string::npos) return Font::loadSystem(reference, error);
        const auto file = library.resolve(reference);
        if (file.empty()) {
            error = "FONT: '" + reference + "' is not a file under the assets folder";
            return nullptr;
        }
        return Font::loadFile(file.string(), error);
    });
}

} // namespace ds
