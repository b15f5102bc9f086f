/*
 * Checks that a door can be stood in the doorway seen in a photo: a doorway of known size is
 * projected through made-up photo cameras, and the resulting corners go back to PhotoDoorway as
 * marks. A test chooses a screen, hands marks to tryMarks and reads the pose, lens and light that
 * come out; an empty string from tryMarks means accepted, other text is the refusal. The derived
 * fixture keeps a photo on disk, so that marks can be read back from beside it.
 */
#include "PlacementScene.h"
#include "placement/PhotoDoorway.h"
#include "platform/ar/ArTracking.h"
#include "platform/camera/Camera.h"
#include "platform/capture/PngEncoder.h"
#include "platform/core/FileSystem.h"
#include "platform/graphics/Light.h"
#include "platform/image/RoomPhoto.h"
#include "platform/image/Texture.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/render/RoomBackground.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <set>

namespace ds {
namespace {

constexpr float kWidth = 0.83f, kHeight = 2.115f;

// A camera that took a photo of a doorway: its lens and pose, in the doorway's frame.
struct PhotoCamera {
    const char* name;
    int width, height;
    float fieldOfView; // vertical, over the photo's height
    Vec3 position;
    Vec3 lookAt;
    // The doorway's corners in the photo's pixels, lower-left origin.
    PhotoCorners corners() const {
        // The inverse of this rotation turns an offset from the camera into the camera's own axes,
        // where z is the depth along the view that the projection divides by.
        const Quat rotation = lookRotation(glm::normalize(lookAt - position), Vec3(0, 1, 0));
        // Half the photo's height over the tangent of half the angle is the focal length in
        // pixels: for 1200 px at 55 degrees, 600 / 0.5206, about 1153. It serves x and y alike, so
        // pixels are square and the width plays no part in the lens.
        const float focal = float(height) / 2 / std::tan(fieldOfView * kDegToRad / 2);
        PhotoCorners out;
        const auto points = rectangleCornerPoints(kWidth, kHeight);
        for (int i = 0; i < 4; ++i) {
            const Vec3 c = glm::inverse(rotation) * (points[i] - position);
            out[i] = Vec2(float(width) / 2 + focal * c.x / c.z, float(height) / 2 + focal * c.y / c.z);
        }
        return out;
    }
};

// Tests pick from this list by index: [0] serves the refusals, the restoring of the light and the
// kept marks, while [2] is seen nearly square on, so its opening is close to an upright rectangle
// in pixels.
const PhotoCamera kPhotos[] = {
    {"a landscape photo from the side, looking down", 1600, 1200, 55, {1.3f, 1.7f, -2.6f}, {0, 1.0f, 0}},
    {"a portrait photo, wide and close", 1200, 1600, 70, {-0.8f, 1.4f, -1.9f}, {0.1f, 1.1f, 0}},
    {"square on, across the hall", 1200, 900, 60, {0.05f, 1.3f, -3.5f}, {0.05f, 1.1f, 0}},
};

struct Screen {
    int width, height;
};
const Screen kScreens[] = {{1080, 2220}, {720, 1280}, {2220, 1080}};

// Wires one PhotoDoorway to a camera, a spot and a light. The members below are initialised in the
// order they stand in, before the constructor's body runs, so the scene p has to come first.
class PhotoDoorwayTest : public ::testing::Test {
protected:
    PhotoDoorwayTest() {
        camera->nearClipPlane = 0.1f;
        doorway->arCamera = camera;
        doorway->spot = &spot->transform();
        doorway->light = light;
        light->color = {1, 1, 1, 1};
        light->ambient = {0.5f, 0.5f, 0.5f, 1};
        room->photo = photoOf(1600, 1200, Color{0.6f, 0.6f, 0.6f, 1});
    }
    static std::shared_ptr<Texture> photoOf(int width, int height, Color fill) {
        return Texture::fromBitmap(Bitmap(width, height, fill), "photo");
    }
    void useScreen(Screen s) {
        script.state.screenWidth = s.width;
        script.state.screenHeight = s.height;
        p.engine.step();
    }
    PhotoMarks marksOn(const PhotoCamera& photo, const PhotoCorners& pixels) const {
        PhotoMarks m;
        m.widthCm = kWidth * 100;
        m.heightCm = kHeight * 100;
        m.setPixelCorners(pixels, photo.width, photo.height);
        return m;
    }

    test::PlacementScene p;
    // Held by reference for the tests to steer, but owned by the unique_ptr that input takes on
    // the next line, so it lives as long as input does.
    ScriptedInputSource& script = *new ScriptedInputSource();
    Input input{p.engine, std::unique_ptr<ScriptedInputSource>(&script)};
    GameObject* cameraObject = p.object("AR Camera");
    Camera* camera = cameraObject->addComponent<Camera>();
    RoomBackground* room = cameraObject->addComponent<RoomBackground>();
    // A child of the camera, so its local position is the door's place relative to the lens.
    GameObject* spot = p.object("PhotoSpot", cameraObject, 8);
    Light* light = p.object("Light")->addComponent<Light>();
    PhotoDoorway* doorway = p.object("PhotoDoorway")->addComponent<PhotoDoorway>();
};

// The door's front corners, drawn through the AR camera, land on the marks as the photo is fitted
// on the screen, for photos of each shape on screens of each shape, marked exactly and roughly.
TEST_F(PhotoDoorwayTest, TheDoorsCornersAreDrawnOnTheMarks) {
    std::mt19937 random(27);
    std::uniform_real_distribution<float> twoPixels(-2, 2);
    for (const PhotoCamera& photo : kPhotos) {
        room->photo = photoOf(photo.width, photo.height, Color{0.6f, 0.6f, 0.6f, 1});
        for (const Screen& screen : kScreens) {
            useScreen(screen);
            doorway->show(true);
            for (bool noisy : {false, true}) {
                PhotoCorners pixels = photo.corners();
                if (noisy)
                    for (Vec2& c : pixels) c += Vec2(twoPixels(random), twoPixels(random));
                const std::string what = std::string(photo.name) + " on " + std::to_string(screen.width) + "x" +
                                         std::to_string(screen.height) + (noisy ? ", marked roughly" : "");
                ASSERT_EQ(doorway->tryMarks(marksOn(photo, pixels)), "") << what;
                p.engine.step();
                const std::array<Vec2, 4> drawn = doorway->openingOnScreen();
                for (int i = 0; i < 4; ++i) {
                    // Marks are in the photo's pixels and drawn corners in the screen's, so the
                    // mark is first carried through the fit of photo to screen. Four shaken
                    // corners are eight numbers, while a pose and a field of view have seven to
                    // give, so rough marks can't in general be met exactly; hence the 3 px.
                    const Vec2 mark = doorway->photoToScreen(pixels[i]);
                    EXPECT_LT(glm::length(drawn[i] - mark), 3.0f)
                        << what << ", corner " << i << ": drawn at " << drawn[i].x << "," << drawn[i].y << ", marked at " << mark.x
                        << "," << mark.y;
                }
            }
            doorway->show(false);
        }
    }
}

TEST_F(PhotoDoorwayTest, MarksThatDoNotSolveAreRefusedAndTheDoorStaysWhereItWas) {
    const PhotoCamera& photo = kPhotos[0];
    room->photo = photoOf(photo.width, photo.height, Color{0.6f, 0.6f, 0.6f, 1});
    useScreen(kScreens[0]);
    doorway->show(true);
    const PhotoMarks good = marksOn(photo, photo.corners());
    ASSERT_EQ(doorway->tryMarks(good), "");
    const Vec3 position = spot->transform().localPosition();
    const float fieldOfView = camera->fieldOfView;

    PhotoCorners inALine = photo.corners();
    // Corner 1, put in the middle of the diagonal from 0 to 2, lies on one line with both.
    inALine[1] = (inALine[0] + inALine[2]) / 2.0f;
    PhotoCorners crossed = photo.corners();
    // With the upper two exchanged, the sides from 1 to 2 and from 3 to 0 run across each other.
    std::swap(crossed[2], crossed[3]);
    const struct {
        const char* what;
        PhotoCorners corners;
        const char* says;
    } refused[] = {{"three in a line", inALine, "Drie hoeken liggen op één lijn"}, {"crossed", crossed, "De hoeken kruisen elkaar"}};
    for (const auto& c : refused) {
        EXPECT_NE(doorway->tryMarks(marksOn(photo, c.corners)).find(c.says), std::string::npos) << c.what;
        EXPECT_EQ(doorway->marks(), good) << c.what << ": the last good marks stay";
        EXPECT_EQ(spot->transform().localPosition(), position) << c.what;
        EXPECT_EQ(camera->fieldOfView, fieldOfView) << c.what;
    }
}

// Each way the corners can be wrong is told in its own words; marks that solve say nothing.
TEST(PhotoDoorwayRefusal, EachWrongCornerIsToldInItsOwnWords) {
    EXPECT_EQ(refusalText(RectangleRefusal::None), "");
    const RectangleRefusal corners[] = {RectangleRefusal::TooClose, RectangleRefusal::InALine, RectangleRefusal::Crossed,
                                        RectangleRefusal::WrongWayRound, RectangleRefusal::Dented};
    const std::string otherwise = refusalText(RectangleRefusal::NoRectangle);
    EXPECT_NE(otherwise, "");
    std::set<std::string> told{"", otherwise}; // none is silent, none falls to the general message
    for (RectangleRefusal r : corners) {
        const std::string text = refusalText(r);
        // insert gives false when the text is already in the set, so one call compares it with
        // silence, the general message and the refusals before it.
        EXPECT_TRUE(told.insert(text).second) << int(r) << " says what another does: " << text;
    }
}

TEST_F(PhotoDoorwayTest, TheCameraAndTheLightAreTheScenesAgainWhenThePhotoIsLeft) {
    camera->fieldOfView = 60;
    useScreen(kScreens[0]);
    PhotoMarks marks = marksOn(kPhotos[0], kPhotos[0].corners());
    // Turned off so that the brightness and warmth given here are used, not ones measured from the
    // photo.
    marks.lightFromPhoto = false;
    marks.brightness = 0.5f;
    marks.warmth = 1;
    doorway->show(true);
    ASSERT_EQ(doorway->tryMarks(marks), "");
    EXPECT_NE(camera->fieldOfView, 60);
    EXPECT_LT(light->color.r, 0.7f);
    EXPECT_GT(light->color.r, light->color.b) << "warm light";
    doorway->show(false);
    EXPECT_EQ(camera->fieldOfView, 60);
    EXPECT_EQ(light->color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(light->ambient, (Color{0.5f, 0.5f, 0.5f, 1}));
}

// The light follows the photo around the opening: a dim, bluish hall makes a dimmer, cooler door
// than a bright, yellowish one; inside the opening (the old door) does not count.
TEST_F(PhotoDoorwayTest, TheDefaultLightIsThePhotosAroundTheOpening) {
    useScreen(kScreens[0]);
    const PhotoCamera& photo = kPhotos[2];
    // Paints a photo in two flat colours, puts it in the room before marking it, and returns the
    // brightness and warmth found.
    auto lightIn = [&](Color hall, Color opening) {
        Bitmap b(photo.width, photo.height, hall);
        const PhotoCorners corners = photo.corners();
        for (int y = 0; y < photo.height; ++y)
            for (int x = 0; x < photo.width; ++x) {
                // Bitmap rows count from the top and corners from the foot: row 0 is at height
                // 900, row 899 at 1.
                const float up = float(photo.height - y);
                if (float(x) > corners[0].x && float(x) < corners[1].x && up > corners[0].y && up < corners[3].y)
                    b.setPixel(x, y, opening);
            }
        room->photo = Texture::fromBitmap(std::move(b), "hall");
        EXPECT_EQ(doorway->tryMarks(marksOn(photo, corners)), "");
        return std::pair(doorway->marks().brightness, doorway->marks().warmth);
    };
    // Each opening is the opposite of its hall, white in the dim one and black in the bright one,
    // so counting it would pull the result to the wrong side. Brightness is judged around 1 and
    // warmth around 0, cool being below.
    const auto dim = lightIn({0.25f, 0.27f, 0.35f, 1}, {1, 1, 1, 1});
    const auto bright = lightIn({0.85f, 0.78f, 0.6f, 1}, {0, 0, 0, 1});
    EXPECT_LT(dim.first, 0.75f);
    EXPECT_GT(bright.first, 1.1f);
    EXPECT_LT(dim.second, 0.0f);
    EXPECT_GT(bright.second, 0.2f);
}

// Placing with a photo as the room puts the door in its doorway, nothing of the tracking or the
// fallback tools live; a room that is no longer a photo places the door as ever again.
TEST_F(PhotoDoorwayTest, PlacingInAPhotoPutsTheDoorInItsDoorwayUntilTheRoomIsNoPhoto) {
    GameObject* photoMenu = p.object("PhotoMenu");
    photoMenu->setActive(false);
    p.manager->photoDoorway = doorway;
    p.manager->photoMenuGUI = photoMenu;
    p.device->fusionProvider = FusionProvider::VisionOnly; // no floor tracking: placing falls back to the placing spot
    camera->fieldOfView = 60;
    useScreen(kScreens[0]);
    ASSERT_TRUE(doorway->isSolved()) << "the defaults put the door in the photo's middle";
    p.manager->setModeLSARPlacing();
    EXPECT_EQ(p.manager->mode(), ARMode::Photo);
    EXPECT_EQ(p.door->transform().parent(), &spot->transform());
    EXPECT_EQ(p.door->layer(), 8) << "the spot's layer";
    EXPECT_TRUE(p.door->activeSelf());
    EXPECT_TRUE(photoMenu->activeSelf());
    EXPECT_FALSE(p.lsarMenu->activeSelf());
    EXPECT_FALSE(p.arMenu->activeSelf());
    EXPECT_FALSE(p.fallbackLSAR->activeSelf());
    EXPECT_FALSE(p.trackerGroundPlane->activeSelf());
    EXPECT_TRUE(doorway->isShown());
    EXPECT_NE(camera->fieldOfView, 60);

    // Nobody tells the manager: one frame without a photo has to be enough for it to leave the
    // photo mode and for the lens to be restored.
    room->photo = nullptr; // the simulated room chosen again
    p.engine.step();
    EXPECT_EQ(p.manager->mode(), ARMode::LSARPlacing);
    EXPECT_EQ(p.door->transform().parent(), &p.placingSpot->transform());
    EXPECT_FALSE(photoMenu->activeSelf());
    EXPECT_FALSE(doorway->isShown());
    EXPECT_EQ(camera->fieldOfView, 60);
}

// Starts each test with a hall photo kept in a data folder of its own and none in the room, so
// photo and marks have to come from disk.
class KeptPhotoDoorwayTest : public PhotoDoorwayTest {
protected:
    void SetUp() override {
        Bitmap b(kPhotos[0].width, kPhotos[0].height, Color{0.5f, 0.5f, 0.5f, 1});
        const std::string file = dir / "hall.png";
        ASSERT_EQ(writeAllBytes(file, encodePng({b.pixels.data(), b.width, b.height, b.width * 4, 4}, false)), "");
        ApplicationSetup setup = Application::current();
        setup.persistentDataPath = dir / "data";
        app.emplace(setup);
        ASSERT_EQ(keepRoomPhoto(file), "");
        room->photo = nullptr;
    }
    test::TempDir dir;
    // Empty until SetUp. Being declared after dir it is destroyed first, and before the scene's
    // own application in the base class, so the two scopes end in the reverse of their start.
    std::optional<ScopedApplication> app; // this test's data folder, until the folder goes
};

TEST_F(KeptPhotoDoorwayTest, TheMarksAreKeptWithThePhotoAndPlaceTheDoorAtTheNextStart) {
    useScreen(kScreens[0]);
    EXPECT_TRUE(doorway->isSolved()) << "an opening of the door's size in the middle, until it is marked";
    EXPECT_FALSE(doorway->isMarked());
    const PhotoMarks marks = marksOn(kPhotos[0], kPhotos[0].corners());
    doorway->show(true);
    ASSERT_EQ(doorway->tryMarks(marks), "");
    EXPECT_TRUE(doorway->isMarked());
    const Vec3 position = spot->transform().localPosition();
    // Without a second argument tryMarks writes the marks at once, so file and doorway agree here.
    EXPECT_EQ(loadPhotoMarks(keptRoomPhotoPath()), doorway->marks());

    // the next start: another doorway reads the marks beside the photo
    PhotoDoorway* next = p.object("Next")->addComponent<PhotoDoorway>();
    next->arCamera = camera;
    next->spot = &spot->transform();
    doorway->show(false);
    // Cleared so that the old position can't pass for a new one: when the spot gets back there,
    // next has put it there from the marks it read.
    spot->transform().setLocalPosition(Vec3(0));
    p.engine.step();
    EXPECT_TRUE(next->isMarked());
    next->show(true);
    EXPECT_LT(glm::length(spot->transform().localPosition() - position), 1e-4f);
}

// A corner being dragged moves the door at once but is kept beside the photo once, when let go:
// the marks the door stands in then, though the last place it was dragged to did not solve.
TEST_F(KeptPhotoDoorwayTest, ADraggedCornerIsKeptWhenLetGo) {
    useScreen(kScreens[0]);
    const PhotoCamera& photo = kPhotos[0];
    const PhotoMarks first = marksOn(photo, photo.corners());
    ASSERT_EQ(doorway->tryMarks(first), "");
    const PhotoMarks kept = doorway->marks();
    ASSERT_EQ(loadPhotoMarks(keptRoomPhotoPath()), kept);

    PhotoCorners moved = photo.corners();
    moved[2] += Vec2(12, 9);
    // false asks for the door to move without writing the file.
    ASSERT_EQ(doorway->tryMarks(marksOn(photo, moved), false), "");
    const PhotoMarks dragged = doorway->marks();
    // Were these equal, the next check could not tell an old file from a new one.
    ASSERT_NE(dragged, kept);
    EXPECT_EQ(loadPhotoMarks(keptRoomPhotoPath()), kept) << "not kept while dragged";
    PhotoCorners crossed = moved;
    std::swap(crossed[2], crossed[3]);
    // A refusal leaves marks() at the dragged ones, and those are what keepMarks writes next.
    EXPECT_NE(doorway->tryMarks(marksOn(photo, crossed), false), "");
    doorway->keepMarks();
    EXPECT_EQ(loadPhotoMarks(keptRoomPhotoPath()), dragged) << "the last that solved, kept when let go";
    EXPECT_EQ(doorway->marks(), dragged);
}

} // namespace
} // namespace ds
