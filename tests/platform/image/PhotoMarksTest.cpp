/*
 * Round-trips the marks put on a photo through their file and checks that unusable ones are
 * refused on reading as well as on saving. Most tests use only a photo path in a temporary folder:
 * no photo is ever written there, so marks depend on the path alone. The last test goes through
 * the kept room photos instead, where the path follows whichever photo is shown and a
 * ScopedApplication has to supply the data folder.
 */
#include "platform/image/PhotoMarks.h"
#include "platform/capture/PngEncoder.h"
#include "platform/core/FileSystem.h"
#include "platform/image/RoomPhoto.h"
#include "platform/services/ScopedApplication.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ds {
namespace {

class PhotoMarksTest : public ::testing::Test {
protected:
    // Within the limits that loading enforces, so a test can spoil one field and know which one
    // caused the refusal.
    static PhotoMarks someMarks() {
        PhotoMarks m;
        m.corners = {Vec2(0.31f, 0.12f), Vec2(0.58f, 0.15f), Vec2(0.57f, 0.83f), Vec2(0.30f, 0.86f)};
        m.widthCm = 83;
        m.heightCm = 201.5f;
        m.brightness = 0.8f;
        m.warmth = -0.25f;
        m.lightFromPhoto = false;
        return m;
    }
    test::TempDir dir;
    // Members are initialised in the order they are declared, so dir has to stay above the two
    // paths built from it.
    std::filesystem::path folder = dir.path();
    std::string photo = dir / "room-photo";
};

TEST_F(PhotoMarksTest, KeptBesideThePhotoAndReadBackAsTheyWere) {
    EXPECT_EQ(loadPhotoMarks(photo), std::nullopt) << "none kept yet";
    ASSERT_EQ(savePhotoMarks(photo, someMarks()), "");
    EXPECT_TRUE(std::filesystem::exists(folder / "room-photo.marks"));
    std::string error;
    const std::optional<PhotoMarks> read = loadPhotoMarks(photo, &error);
    ASSERT_TRUE(read) << error;
    // Compares the floats with ==, so the file must hold enough digits for 0.31f to come back as
    // the same float.
    EXPECT_EQ(*read, someMarks());
    // another photo in the same folder has marks of its own
    EXPECT_EQ(loadPhotoMarks((folder / "other").string()), std::nullopt);
}

TEST_F(PhotoMarksTest, CornersAreFractionsOfThePhotoSoTheyHoldAtAnySize) {
    PhotoMarks m;
    // Each x is divided by 1200 and each y by 900: 300 / 1200 = 0.25 and 90 / 900 = 0.1.
    m.setPixelCorners({Vec2(300, 90), Vec2(900, 90), Vec2(900, 810), Vec2(300, 810)}, 1200, 900);
    EXPECT_EQ(m.corners[0], Vec2(0.25f, 0.1f));
    EXPECT_EQ(m.corners[2], Vec2(0.75f, 0.9f));
    // 0.75 * 600 = 450 and 0.9 * 450 = 405.
    EXPECT_EQ(m.pixelCorners(600, 450)[2], Vec2(450, 405)) << "the same point of a photo decoded at half size";
}

TEST_F(PhotoMarksTest, AFileThatIsNotMarksIsRefusedWithItsReason) {
    const struct {
        const char* why;
        const char* text;
        // A piece of the expected message, so a case cannot pass by being refused for another
        // reason.
        const char* says;
    } cases[] = {
        {"not JSON at all", "corners: here", "parse error"},
        {"a list, not marks", "[1, 2]", "an object is expected"},
        {"three corners", R"({"corners": [[0,0],[1,0],[1,1]], "widthCm": 90, "heightCm": 210, "brightness": 1, "warmth": 0})", "four [x, y]"},
        {"a size as text", R"({"corners": [[0,0],[1,0],[1,1],[0,1]], "widthCm": "90", "heightCm": 210, "brightness": 1, "warmth": 0})", "must be numbers"},
        {"an opening of 4 m 50", R"({"corners": [[0,0],[1,0],[1,1],[0,1]], "widthCm": 90, "heightCm": 450, "brightness": 1, "warmth": 0})", "between 40 and 400 cm"},
        {"a corner a photo away", R"({"corners": [[0,0],[1,0],[1,1],[0,3]], "widthCm": 90, "heightCm": 210, "brightness": 1, "warmth": 0})", "far outside"},
        {"a choice that is not one", R"({"corners": [[0,0],[1,0],[1,1],[0,1]], "widthCm": 90, "heightCm": 210, "brightness": 1, "warmth": 0, "lightFromPhoto": 1})", "true or false"},
        {"light off the scale", R"({"corners": [[0,0],[1,0],[1,1],[0,1]], "widthCm": 90, "heightCm": 210, "brightness": 1, "warmth": 7})", "light"},
    };
    for (const auto& c : cases) {
        // Each case overwrites the same marks file, bypassing savePhotoMarks, which would refuse
        // such values itself.
        ASSERT_EQ(writeAllText(photoMarksPath(photo), c.text), "");
        std::string error;
        EXPECT_EQ(loadPhotoMarks(photo, &error), std::nullopt) << c.why;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.why << ": " << error;
        EXPECT_NE(error.find("room-photo.marks"), std::string::npos) << "the message names the file: " << error;
    }
}

TEST_F(PhotoMarksTest, MarksThatCannotBeUsedAreNotKept) {
    ASSERT_EQ(savePhotoMarks(photo, someMarks()), "");
    PhotoMarks bad = someMarks();
    // Below the lower limit of 40 cm. The check has to come before the old file is touched, or the
    // good marks would be lost.
    bad.widthCm = 12;
    EXPECT_NE(savePhotoMarks(photo, bad), "");
    EXPECT_EQ(loadPhotoMarks(photo), someMarks()) << "the kept marks stay";
}

TEST_F(PhotoMarksTest, EachKeptRoomPhotoHasItsOwnMarksAndTheyGoWithIt) {
    ScopedApplication app{{.persistentDataPath = (folder / "data").string()}};
    Bitmap b(40, 30, Color{0.5f, 0.5f, 0.5f, 1});
    const std::string file = (folder / "hall.png").string();
    ASSERT_EQ(writeAllBytes(file, encodePng({b.pixels.data(), 40, 30, 40 * 4, 4}, false)), "");
    std::string first, second;
    ASSERT_EQ(keepRoomPhoto(file, &first), "");
    ASSERT_EQ(savePhotoMarks(keptRoomPhotoPath(), someMarks()), "");
    // Taken while the first photo is still shown; after the next keepRoomPhoto the same call gives
    // the second photo's path.
    const std::string firstPath = keptRoomPhotoPath();
    ASSERT_EQ(keepRoomPhoto(file, &second), "");
    EXPECT_EQ(loadPhotoMarks(keptRoomPhotoPath()), std::nullopt) << "a new photo of the same file is not marked yet";
    showRoomPhoto(first);
    EXPECT_EQ(loadPhotoMarks(keptRoomPhotoPath()), someMarks());
    deleteRoomPhoto(first);
    EXPECT_FALSE(std::filesystem::exists(photoMarksPath(firstPath))) << "a forgotten photo leaves no marks behind";
}

} // namespace
} // namespace ds
