/*
 * Keeps the marks made on a photo in a small JSON file beside it: four corners, the opening's size
 * and the light settings. Corners are stored as fractions of the photo's sides, so they hold at
 * whatever size it is decoded, and are converted to and from pixels on request. Saving and loading
 * pass through the same range check, so a file edited by hand meets the same limits as marks set
 * in the app.
 */
#include "platform/image/PhotoMarks.h"

#include "platform/assets/JsonText.h"
#include "platform/core/FileSystem.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace ds {

namespace {

constexpr size_t kMaxMarksBytes = 4096; // a marks file is a few hundred bytes
constexpr float kCornerReach = 0.5f;   // corners may lie this far outside the photo (a door cut off by its edge)

bool inRange(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }

} // namespace

// A corner at (0.25, 0.5) of a 4000x3000 photo becomes (1000, 1500).
PhotoCorners PhotoMarks::pixelCorners(int photoWidth, int photoHeight) const {
    PhotoCorners out;
    for (int i = 0; i < 4; ++i) out[i] = corners[i] * Vec2(float(photoWidth), float(photoHeight));
    return out;
}

void PhotoMarks::setPixelCorners(const PhotoCorners& pixels, int photoWidth, int photoHeight) {
    // A size of zero or less would spoil the fractions, so the old corners stay.
    if (photoWidth <= 0 || photoHeight <= 0) return;
    for (int i = 0; i < 4; ++i) corners[i] = pixels[i] / Vec2(float(photoWidth), float(photoHeight));
}

// Gives the first problem found, or an empty string when the marks are acceptable. With a reach of
// 0.5, a corner on a photo 4000 pixels wide may lie from -2000 to 6000. NaN and infinity fail each
// range.
std::string photoMarksProblem(const PhotoMarks& m) {
    for (const Vec2& c : m.corners)
        if (!inRange(c.x, -kCornerReach, 1 + kCornerReach) || !inRange(c.y, -kCornerReach, 1 + kCornerReach))
            return "a corner lies far outside the photo";
    if (!inRange(m.widthCm, kMinOpeningCm, kMaxOpeningCm) || !inRange(m.heightCm, kMinOpeningCm, kMaxOpeningCm))
        return "the opening's width and height must be between " + std::to_string(int(kMinOpeningCm)) + " and " +
               std::to_string(int(kMaxOpeningCm)) + " cm";
    if (!inRange(m.brightness, 0.25f, 4) || !inRange(m.warmth, -1, 1)) return "the light is out of range";
    return {};
}

// The suffix follows the full name, extension included, so room.jpg and room.png have separate
// marks.
std::string photoMarksPath(const std::string& photoPath) { return photoPath + ".marks"; }

std::optional<PhotoMarks> loadPhotoMarks(const std::string& photoPath, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<PhotoMarks> {
        if (error) *error = photoMarksPath(photoPath) + ": " + why;
        return std::nullopt;
    };
    const std::string path = photoMarksPath(photoPath);
    // A photo without marks is no failure: none is returned and error stays untouched, so a caller
    // who passes an empty string can tell this from a bad file.
    if (!fileExists(path)) return std::nullopt;
    Bytes bytes;
    if (std::string failed = readAllBytes(path, bytes, kMaxMarksBytes); !failed.empty()) return fail(failed);
    nlohmann::json json;
    std::string parseError;
    if (!parseJsonText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), json, parseError))
        return fail(parseError);
    PhotoMarks marks;
    // Writes to out only when the key holds a number.
    const auto number = [&](const char* key, float& out) {
        const auto it = json.find(key);
        if (it == json.end() || !it->is_number()) return false;
        out = it->get<float>();
        return true;
    };
    // Must come before the lookups below, which expect an object.
    if (!json.is_object()) return fail("not marks (an object is expected)");
    const auto corners = json.find("corners");
    if (corners == json.end() || !corners->is_array() || corners->size() != 4) return fail("\"corners\" must be four [x, y] points");
    for (size_t i = 0; i < 4; ++i) {
        const nlohmann::json& c = (*corners)[i];
        if (!c.is_array() || c.size() != 2 || !c[0].is_number() || !c[1].is_number())
            return fail("\"corners\" must be four [x, y] points");
        marks.corners[i] = Vec2(c[0].get<float>(), c[1].get<float>());
    }
    if (!number("widthCm", marks.widthCm) || !number("heightCm", marks.heightCm) || !number("brightness", marks.brightness) ||
        !number("warmth", marks.warmth))
        return fail("\"widthCm\", \"heightCm\", \"brightness\" and \"warmth\" must be numbers");
    // The one optional key: when absent, the struct's default stands, but a value of another type
    // is refused.
    if (const auto chosen = json.find("lightFromPhoto"); chosen != json.end()) {
        if (!chosen->is_boolean()) return fail("\"lightFromPhoto\" must be true or false");
        marks.lightFromPhoto = chosen->get<bool>();
    }
    if (std::string problem = photoMarksProblem(marks); !problem.empty()) return fail(problem);
    return marks;
}

std::string savePhotoMarks(const std::string& photoPath, const PhotoMarks& marks) {
    // Checked before anything is written, so refused marks leave an existing file as it was.
    if (std::string problem = photoMarksProblem(marks); !problem.empty()) return problem;
    nlohmann::json json;
    json["corners"] = nlohmann::json::array();
    // On an array, the braces append one [x, y] pair; the line above makes it an array even before
    // the first corner.
    for (const Vec2& c : marks.corners) json["corners"].push_back({c.x, c.y});
    json["widthCm"] = marks.widthCm;
    json["heightCm"] = marks.heightCm;
    json["brightness"] = marks.brightness;
    json["warmth"] = marks.warmth;
    json["lightFromPhoto"] = marks.lightFromPhoto;
    return writeAllText(photoMarksPath(photoPath), json.dump(1) + "\n");
}

bool deletePhotoMarks(const std::string& photoPath) { return deleteFile(photoMarksPath(photoPath)); }

} // namespace ds
