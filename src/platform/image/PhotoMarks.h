#pragma once
// The doorway marked in a kept room photo: where its four corners are, how large the opening
// really is, and the light the door is drawn in. Each photo file has its own marks, kept beside it
// as "<photo>.marks" (a small JSON file), so a list of photos keeps each one's opening.
#include "platform/math/Math.h"

#include <array>
#include <optional>
#include <string>

namespace ds {

// bottom-left, bottom-right, top-right, top-left, as seen in the photo (the camera solve's order)
using PhotoCorners = std::array<Vec2, 4>;

struct PhotoMarks {
    // as fractions of the photo's width and
    // height from its lower-left corner (0..1 inside the photo), so they hold at any decoded size
    PhotoCorners corners{Vec2(0.4f, 0.2f), Vec2(0.6f, 0.2f), Vec2(0.6f, 0.8f), Vec2(0.4f, 0.8f)};
    float widthCm = 93;     // the opening's real width and height
    float heightCm = 211.5f;
    float brightness = 1;   // multiplies the door's shading; 1: as the renderer lights it
    float warmth = 0;       // -1 bluish .. 1 yellowish light on the door
    bool lightFromPhoto = true; // the light follows the photo around the opening until one is chosen

    bool operator==(const PhotoMarks&) const = default;
    // The corners in pixels of a photo of this size, lower-left origin, as the camera solve takes them.
    PhotoCorners pixelCorners(int photoWidth, int photoHeight) const;
    void setPixelCorners(const PhotoCorners& pixels, int photoWidth, int photoHeight);
};

inline constexpr float kMinOpeningCm = 40, kMaxOpeningCm = 400; // what a doorway can be

// What is wrong with marks read from outside (a corner off the photo's surroundings, a size no
// doorway has, a light out of range); empty when they can be used.
std::string photoMarksProblem(const PhotoMarks& marks);

std::string photoMarksPath(const std::string& photoPath); // "<photoPath>.marks"

// The marks kept beside the photo; none when there are none, or (with the reason in error) when
// the file does not read as marks.
std::optional<PhotoMarks> loadPhotoMarks(const std::string& photoPath, std::string* error = nullptr);
// Keeps the marks beside the photo (written whole or not at all). Returns an error text, empty on
// success; marks with a problem are refused and the kept ones stay.
std::string savePhotoMarks(const std::string& photoPath, const PhotoMarks& marks);
bool deletePhotoMarks(const std::string& photoPath); // true when none are left

} // namespace ds
