/*
 * Works out from four marked corners of an opening in the room's photo where the camera stood, and
 * sets the door's spot, the field of view and the light to match. readPhoto takes in a new photo,
 * trying kept marks before default ones; those and the user's marks all pass through solve, which
 * stores the result and, while shown, places and lights the door. photo_ remembers which photo the
 * stored marks belong to and is compared with the photo on show to notice a change. show saves the
 * scene's own view and light and puts them back.
 */
#include "placement/PhotoDoorway.h"

#include "catalogue/DoorSize.h"
#include "catalogue/DoorSizeChoice.h"
#include "placement/WallPlacement.h"
#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/graphics/Light.h"
#include "platform/image/Photo.h"
#include "platform/image/RoomPhoto.h"
#include "platform/image/Texture.h"
#include "platform/reflection/FieldCheck.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/render/RoomBackground.h"

#include <algorithm>
#include <cmath>

namespace ds {

namespace {

constexpr int kLightSampleSide = 256; // the photo's light is read from a copy this small
// The door's front is the wall's surface, half a leaf in front of the door's origin.
constexpr float kFrontToOrigin = kModelLeafThickness / 2;

// Brightness scales the three colour channels alike and warmth shifts them apart: at brightness 1
// and warmth 1, red is multiplied by 1.18, green by 1.04 and blue by 0.78. Alpha stays.
Color tinted(Color c, float brightness, float warmth) {
    // warm light is yellower: more red, less blue, as a lamp's against a cloudy window's
    return {c.r * brightness * (1 + 0.18f * warmth), c.g * brightness * (1 + 0.04f * warmth),
            c.b * brightness * (1 - 0.22f * warmth), c.a};
}

constexpr const char* kCornerOrder = "linksonder, rechtsonder, rechtsboven, linksboven";

} // namespace

std::string refusalText(RectangleRefusal refusal) {
    switch (refusal) {
    case RectangleRefusal::None: return {};
    case RectangleRefusal::TooClose: return "De hoeken liggen te dicht bij elkaar: sleep ze op de hoeken van de opening.";
    case RectangleRefusal::InALine: return "Drie hoeken liggen op één lijn: sleep elke hoek op een eigen hoek van de opening.";
    case RectangleRefusal::Crossed: return std::string("De hoeken kruisen elkaar: ") + kCornerOrder + ".";
    case RectangleRefusal::WrongWayRound: return std::string("De hoeken staan andersom: ") + kCornerOrder + ".";
    case RectangleRefusal::Dented: return "Een hoek ligt binnen de andere: een opening heeft vier hoeken naar buiten.";
    default: return "Geen opening van deze maat past op deze hoeken: kijk de hoeken en de maten na.";
    }
}

std::shared_ptr<Texture> PhotoDoorway::photo() const {
    if (!arCamera) return nullptr;
    const auto* room = arCamera->getComponent<RoomBackground>();
    return room ? room->shownPhoto() : nullptr;
}

PhotoMarks PhotoDoorway::defaultMarks() const {
    PhotoMarks marks;
    const DoorSize size = doorSizeChoice ? doorSizeChoice->currentSize() : DoorSize{};
    if (size.width > 0 && size.height > 0) {
        // Door sizes are in millimetres and marks in centimetres: 900 becomes 90. Without a usable
        // size the marks keep the measures they were constructed with.
        marks.widthCm = float(size.width) / 10;
        marks.heightCm = float(size.height) / 10;
    }
    const std::shared_ptr<Texture> shown = photo_.lock();
    if (!shown) return marks;
    // upright in the middle, six tenths of the photo high (narrower where the photo is narrow)
    const Vec2 pixels(float(shown->width()), float(shown->height()));
    // For a 90 by 210 cm door in a photo of 1000 by 4000 pixels, half is (514, 1200); the next
    // line scales both by 400/514, giving about (400, 933), so the shape is kept and the opening
    // takes at most eight tenths of the width.
    Vec2 half(0.3f * pixels.y * marks.widthCm / marks.heightCm, 0.3f * pixels.y);
    half *= std::min(1.0f, 0.4f * pixels.x / half.x);
    const Vec2 centre = pixels * Vec2(0.5f, 0.45f);
    // The order is bottom left, bottom right, top right, top left, with y counted upward.
    marks.setPixelCorners({centre - half, centre + Vec2(half.x, -half.y), centre + half, centre + Vec2(-half.x, half.y)},
                          shown->width(), shown->height());
    return marks;
}

void PhotoDoorway::readPhoto() {
    const std::shared_ptr<Texture> shown = photo();
    // Stored before any solving, because solve takes the photo's size from photo_ and refuses when
    // it is empty. Everything derived from the former photo is cleared along with it.
    photo_ = shown;
    solved_.reset();
    marked_ = false;
    unkept_ = false;
    small_ = {};
    photoPath_.clear();
    if (!shown) return;
    const auto* room = arCamera->getComponent<RoomBackground>();
    // A photo set directly on the room has no kept file, so the path stays empty, and marks for it
    // are neither loaded nor saved.
    photoPath_ = room && room->photo ? std::string() : keptRoomPhotoPath();
    std::string error;
    if (!photoPath_.empty()) {
        if (std::optional<Bitmap> picture = loadPhotoFile(photoPath_, &error, kLightSampleSide)) small_ = std::move(*picture);
    } else if (!shown->bitmap().empty()) {
        small_ = fitWithin(shown->bitmap(), kLightSampleSide);
    }
    error.clear();
    if (!photoPath_.empty())
        if (const std::optional<PhotoMarks> kept = loadPhotoMarks(photoPath_, &error)) {
            if (std::string refused = solve(*kept, MarksFrom::Kept); refused.empty()) return;
            else error = "they do not solve: " + refused;
        }
    if (!error.empty()) logWarning("PHOTO: " + error + "; the doorway is to be marked again", this);
    solve(defaultMarks(), MarksFrom::Defaults);
}

bool PhotoDoorway::hasDoorway() {
    const std::shared_ptr<Texture> shown = photo();
    if (!shown) return false;
    if (shown != photo_.lock()) readPhoto();
    return isSolved();
}

std::string PhotoDoorway::tryMarks(const PhotoMarks& proposed, bool keep) {
    if (!photo()) return "the room shows no photo";
    if (photo() != photo_.lock()) readPhoto();
    return solve(proposed, MarksFrom::User, keep);
}

// Writes only the user's changed marks, and only for a photo with a path. unkept_ is cleared even
// when saving fails, so one change gives one warning.
void PhotoDoorway::keepMarks() {
    if (unkept_ && marked_ && !photoPath_.empty())
        if (std::string failed = savePhotoMarks(photoPath_, marks_); !failed.empty())
            logWarning("PHOTO: the marks are not kept (" + failed + ")", this);
    unkept_ = false;
}

// Back on the defaults marked_ is false, so onLateUpdate again lets the opening follow the chosen
// door size.
void PhotoDoorway::forgetMarks() {
    if (!photoPath_.empty() && !deletePhotoMarks(photoPath_)) logWarning("PHOTO: the marks beside " + photoPath_ + " stay", this);
    if (photo_.lock()) solve(defaultMarks(), MarksFrom::Defaults);
}

// Returns an empty string on success and otherwise the reason. Every refusal returns before a
// member is changed, so the doorway solved earlier remains in use while a corner is dragged
// through an impossible shape.
std::string PhotoDoorway::solve(const PhotoMarks& proposed, MarksFrom from, bool keep) {
    const std::shared_ptr<Texture> shown = photo_.lock();
    if (!shown) return "the room shows no photo";
    if (std::string problem = photoMarksProblem(proposed); !problem.empty()) return problem;
    PhotoMarks marks = proposed;
    const int w = shown->width(), h = shown->height();
    RectangleCameraSolve solved =
        solveRectangleCamera(marks.pixelCorners(w, h), marks.widthCm / 100, marks.heightCm / 100, w, h);
    if (!solved.ok) return refusalText(solved.refusal);
    // The measured light replaces the proposed brightness and warmth before the comparison below,
    // so the marks are compared and kept with the values really used.
    if (marks.lightFromPhoto) std::tie(marks.brightness, marks.warmth) = lightAround(marks.corners);
    // each kept copy is a synced file: a dragged corner is kept once, when it is let go
    const bool unkept = from == MarksFrom::User && !photoPath_.empty() && (unkept_ || !(marked_ && marks == marks_));
    marked_ = from != MarksFrom::Defaults;
    marks_ = marks;
    unkept_ = unkept;
    if (keep) keepMarks();
    solved_ = solved;
    place();
    if (shown_) applyLight(true);
    return {};
}

std::pair<float, float> PhotoDoorway::lightAround(const PhotoCorners& corners) const {
    if (small_.empty()) return {1.0f, 0.0f};
    // a band around the opening: its bounding box grown by half, the opening itself left out
    Vec2 lo(1), hi(0);
    for (Vec2 c : corners) lo = glm::min(lo, c), hi = glm::max(hi, c);
    // An opening from 0.4 to 0.6 across grows by 0.1 on each side, to 0.3 and 0.7; the clamp then
    // keeps the band within the photo.
    const Vec2 grow = (hi - lo) * 0.5f;
    const Vec2 outerLo = glm::clamp(lo - grow, Vec2(0), Vec2(1)), outerHi = glm::clamp(hi + grow, Vec2(0), Vec2(1));
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = int(outerLo.y * float(small_.height)); y < int(std::ceil(outerHi.y * float(small_.height))); ++y)
        for (int x = int(outerLo.x * float(small_.width)); x < int(std::ceil(outerHi.x * float(small_.width))); ++x) {
            const Vec2 at((float(x) + 0.5f) / float(small_.width), (float(y) + 0.5f) / float(small_.height));
            if (at.x > lo.x && at.x < hi.x && at.y > lo.y && at.y < hi.y) continue;
            const Color c = small_.pixel(x, small_.height - 1 - y); // the bitmap's rows run from the top
            r += c.r, g += c.g, b += c.b;
            ++n;
        }
    // An opening that covers the whole photo leaves no band to measure: neutral light is used and
    // the division by zero avoided.
    if (n == 0) return {1.0f, 0.0f};
    r /= n, g /= n, b /= n;
    const double luminance = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    // a wall in ordinary room light reads about 0.6 in a photo: the door is lit as the room lights it then
    const float brightness = std::clamp(float(std::round(luminance / 0.6 * 20) / 20), 0.5f, 1.5f);
    // Red against blue relative to the total, in steps of 0.1: averages of 0.5, 0.45 and 0.4 give
    // 0.22, which becomes 0.2. The floor of 0.05 prevents dividing by zero on a black band.
    const float warmth = std::clamp(float(std::round((r - b) / std::max(r + g + b, 0.05) * 3 * 10) / 10), -1.0f, 1.0f);
    return {brightness, warmth};
}

Vec2 PhotoDoorway::photoToScreen(Vec2 p) const {
    const std::shared_ptr<Texture> shown = photo();
    if (!shown || !arCamera) return p;
    const Vec2 screen(float(arCamera->pixelWidth()), float(arCamera->pixelHeight()));
    const auto [uvMin, uvMax] = coverUvRect(shown->width(), shown->height(), int(screen.x), int(screen.y));
    const Vec2 uv = p / Vec2(float(shown->width()), float(shown->height()));
    // The photo covers the screen and may be cropped: with u shown from 0.25 to 0.75, u = 0.5
    // lands halfway across, and a cropped point falls off the screen. screenToPhoto is the exact
    // reverse.
    return (uv - uvMin) / (uvMax - uvMin) * screen;
}

Vec2 PhotoDoorway::screenToPhoto(Vec2 s) const {
    const std::shared_ptr<Texture> shown = photo();
    if (!shown || !arCamera) return s;
    const Vec2 screen(float(arCamera->pixelWidth()), float(arCamera->pixelHeight()));
    const auto [uvMin, uvMax] = coverUvRect(shown->width(), shown->height(), int(screen.x), int(screen.y));
    return (uvMin + s / screen * (uvMax - uvMin)) * Vec2(float(shown->width()), float(shown->height()));
}

std::array<Vec2, 4> PhotoDoorway::openingOnScreen() const {
    std::array<Vec2, 4> out{};
    if (!arCamera || !spot) return out;
    const auto corners = rectangleCornerPoints(marks_.widthCm / 100, marks_.heightCm / 100);
    // The corners lie on the wall's surface while the spot is the door's origin, so the offset
    // that place adds is taken off here; the two cancel and the points meet the solved corners.
    for (int i = 0; i < 4; ++i)
        out[i] = Vec2(arCamera->worldToScreenPoint(spot->transformPoint(corners[i] - Vec3(0, 0, kFrontToOrigin))));
    return out;
}

void PhotoDoorway::place() {
    if (!shown_ || !solved_ || !arCamera || !spot) return;
    const std::shared_ptr<Texture> shown = photo();
    if (!shown) return;
    // Remembered so that onLateUpdate can tell when the screen's size has changed and place again.
    placedOn_ = {arCamera->pixelWidth(), arCamera->pixelHeight()};
    const auto [uvMin, uvMax] = coverUvRect(shown->width(), shown->height(), placedOn_.first, placedOn_.second);
    // the screen's height shows this much of the photo's, through the photo's lens
    const float shownHeight = (uvMax.y - uvMin.y) * float(shown->height());
    // Focal length and shown height are both in photo pixels: 2000 pixels shown at a focal length
    // of 1000 give 2 * atan(1), or 90 degrees.
    arCamera->fieldOfView = 2 * std::atan(shownHeight / 2 / solved_->focalLength) * kRadToDeg;
    // The solve gives the camera's pose as seen from the opening; the spot needs the opening's
    // pose as seen from the camera, hence the inverse rotation and the negated position.
    const Quat toCamera = glm::inverse(solved_->rotation);
    spot->setLocalRotation(toCamera);
    spot->setLocalPosition(toCamera * (Vec3(0, 0, kFrontToOrigin) - solved_->position));
    spot->setLocalScale(Vec3(1));
}

void PhotoDoorway::applyLight(bool photoLight) {
    if (!light) return;
    // Captured once, before the first tint, so repeated calls start from the scene's own colours:
    // brightness 0.8 applied twice is still 0.8, not 0.64. Restoring empties it, and the next
    // showing captures afresh.
    if (!sceneLight_) sceneLight_ = LightAsSet{light->color, light->ambient, light->intensity};
    light->color = photoLight ? tinted(sceneLight_->color, marks_.brightness, marks_.warmth) : sceneLight_->color;
    light->ambient = photoLight ? tinted(sceneLight_->ambient, marks_.brightness, marks_.warmth) : sceneLight_->ambient;
    light->intensity = sceneLight_->intensity;
    if (!photoLight) sceneLight_.reset();
}

void PhotoDoorway::show(bool shown) {
    if (shown == shown_) return;
    if (shown && !requireSet(*this, &PhotoDoorway::arCamera)) return;
    // Set before readPhoto and place, because place returns at once while shown_ is false.
    shown_ = shown;
    if (shown) {
        // Saved before place overwrites it; hiding restores this value.
        sceneFieldOfView_ = arCamera->fieldOfView;
        if (photo() != photo_.lock()) readPhoto();
        place();
    } else if (arCamera) {
        arCamera->fieldOfView = sceneFieldOfView_;
    }
    applyLight(shown);
    if (wallPlacement) wallPlacement->setFramedInPhoto(shown);
}

void PhotoDoorway::onLateUpdate() {
    if (photo() != photo_.lock()) readPhoto();
    if (!marked_ && photo_.lock()) {
        // not marked yet: the opening is the chosen door's, whichever that is now
        const PhotoMarks defaults = defaultMarks();
        // Only the measures are compared, so a new solve runs when the chosen door's size differs
        // from the one in use, not each frame.
        if (defaults.widthCm != marks_.widthCm || defaults.heightCm != marks_.heightCm) solve(defaults, MarksFrom::Defaults);
    }
    // the screen turned: the photo is fitted anew
    if (shown_ && arCamera && std::pair(arCamera->pixelWidth(), arCamera->pixelHeight()) != placedOn_) place();
}

// Goes through show so that a disabled component gives the camera, the light and the wall
// placement back; if nothing was shown, it does nothing.
void PhotoDoorway::onDisable() { show(false); }

void registerPhotoDoorway(TypeRegistry& r) {
    r.add<PhotoDoorway>("PhotoDoorway")
        .field("arCamera", &PhotoDoorway::arCamera, Required)
        .field("spot", &PhotoDoorway::spot, Required)
        .field("light", &PhotoDoorway::light)
        .field("wallPlacement", &PhotoDoorway::wallPlacement)
        .field("doorSizeChoice", &PhotoDoorway::doorSizeChoice);
}

} // namespace ds
