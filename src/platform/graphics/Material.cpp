/*
 * Builds a Material from JSON text in one pass over the keys of the top-level object. Each value
 * is checked for numbers too large for a float, then read by the branch for its key. The first
 * problem ends the parse with null and an error that names the JSON path, so a partly filled
 * material is never returned.
 */
#include "platform/graphics/Material.h"

#include "platform/assets/JsonText.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>

namespace ds {

namespace {

using Json = nlohmann::json;

// Reads two hex digits per channel after the '#'. "#FF8000" gives 255, 128 and 0, so 1, about
// 0.502 and 0, with alpha left at 1 because only nine characters carry a fourth pair.
bool hexColor(const std::string& text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        unsigned value = 0;
        const char* first = text.data() + 1 + i * 2;
        const auto [end, ec] = std::from_chars(first, first + 2, value, 16);
        // from_chars stops quietly at the first character that is no hex digit, so "F" followed by
        // "G" parses as 15; comparing end catches that.
        if (ec != std::errc() || end != first + 2) return false;
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// Array channels are taken as they are, without clamping to 0..1. out is written only on success.
bool readColor(const Json& j, Color& out) {
    if (j.is_string()) return hexColor(j.get<std::string>(), out);
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        c[i] = j[i].get<float>();
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

bool readVec2(const Json& j, Vec2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

// The path of the first element that is a number but infinite as a float (3.3e87 is valid JSON);
// empty when there is none.
std::string outOfFloatRange(const Json& j, const std::string& path) {
    // Looks one level deep, which is enough as no key takes nested arrays. For "color": [0,
    // 3.3e87, 0] the result is "/color/1".
    if (!j.is_array()) return {};
    for (size_t i = 0; i < j.size(); ++i)
        if (j[i].is_number() && !std::isfinite(j[i].get<float>())) return path + "/" + std::to_string(i);
    return {};
}

} // namespace

std::shared_ptr<Material> parseMaterial(std::string_view text, const TextureLoader& loadTexture, std::string& error) {
    Json j;
    if (std::string why; !parseJsonText(text, j, why)) {
        error = "MATERIAL: not valid JSON: " + why;
        return nullptr;
    }
    if (!j.is_object()) {
        error = "MATERIAL: /: expected an object";
        return nullptr;
    }
    // Keys the text leaves out keep the defaults of Material, so "{}" is valid.
    auto material = std::make_shared<Material>();
    // Keys arrive in sorted order, not in the order of the text, so with several mistakes the
    // alphabetically first key is reported.
    for (const auto& [key, value] : j.items()) {
        // Runs before the branches, so the readers below need not check for infinity themselves.
        if (const std::string bad = outOfFloatRange(value, "/" + key); !bad.empty()) {
            error = "MATERIAL: " + bad + ": expected a number within float range (about ±3.4e38)";
            return nullptr;
        }
        if (key == "color") {
            if (!readColor(value, material->color)) {
                error = "MATERIAL: /color: expected [r, g, b], [r, g, b, a] or \"#RRGGBB[AA]\"";
                return nullptr;
            }
        } else if (key == "transparent" || key == "unlit") {
            if (!value.is_boolean()) {
                error = "MATERIAL: /" + key + ": expected true or false";
                return nullptr;
            }
            (key == "unlit" ? material->unlit : material->transparent) = value.get<bool>();
        } else if (key == "textureScale" || key == "textureOffset") {
            if (!readVec2(value, key == "textureScale" ? material->textureScale : material->textureOffset)) {
                error = "MATERIAL: /" + key + ": expected [x, y]";
                return nullptr;
            }
        } else if (key == "texture") {
            if (!value.is_string()) {
                error = "MATERIAL: /texture: expected a texture reference";
                return nullptr;
            }
            std::string textureError;
            material->mainTexture = loadTexture ? loadTexture(value.get<std::string>(), textureError) : nullptr;
            // A texture that fails to load fails the whole material. The loader's own message is
            // preferred; the general one covers a missing loader or one that gave no reason.
            if (!material->mainTexture) {
                error = "MATERIAL: /texture: " +
                        (textureError.empty() ? "cannot load '" + value.get<std::string>() + "'" : textureError);
                return nullptr;
            }
        } else {
            // Unknown keys are errors, so a misspelt one cannot pass unnoticed and leave a default
            // in place.
            error = "MATERIAL: /" + key + ": unknown key (color, texture, textureScale, textureOffset, transparent, unlit)";
            return nullptr;
        }
    }
    return material;
}

} // namespace ds
