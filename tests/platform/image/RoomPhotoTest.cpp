/*
 * Follows room photos through being kept, listed, shown, deleted and found again at a later start.
 * A ScopedApplication stands for one run of the program with its data folder, so a test that needs
 * a restart ends one and opens another. Keeping a photo also makes it the shown one, and
 * keptRoomPhoto and keptRoomPhotoPath answer for the shown photo, so their results change after
 * each keep, show or delete. Tests tell photos apart by their width and height.
 */
#include "platform/image/RoomPhoto.h"
#include "platform/capture/PngEncoder.h"
#include "platform/core/FileSystem.h"
#include "platform/image/Photo.h"
#include "platform/services/Application.h"
#include "platform/services/ScopedApplication.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace ds {
namespace {

class RoomPhotoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests that run side by side out of each other's
        // folders.
        folder = std::filesystem::temp_directory_path() / ("doorsight-room-photo-" + std::to_string(::getpid()) + "-" +
                                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids get reused, so a folder left by an interrupted run may still be here. Only
        // "in" is created; the data folder is left to the code under test, apart from the one test
        // that prepares it.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "in");
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // Writes a PNG of one plain colour into "in" and returns its path. The name matters, since it
    // is what the list shows later.
    std::string writePhoto(const std::string& name, int width, int height) {
        Bitmap b(width, height, Color{0.2f, 0.4f, 0.6f, 1});
        const std::string path = (folder / "in" / name).string();
        EXPECT_EQ(writeAllBytes(path, encodePng({b.pixels.data(), width, height, width * 4, 4}, false)), "");
        return path;
    }
    // the shown photo's file under a data folder that is not the current one
    static std::string keptRoomPhotoPathIn(const std::filesystem::path& data) {
        // Lives just long enough to ask for the path, which is returned as a string of its own.
        ScopedApplication app{{.persistentDataPath = data.string()}};
        return keptRoomPhotoPath();
    }
    std::filesystem::path folder;
};

TEST_F(RoomPhotoTest, KeepsTheFileInTheDataFolderForTheNextStart) {
    const std::string photo = writePhoto("hall.png", 120, 90);
    {
        ScopedApplication app{{.persistentDataPath = (folder / "data").string()}};
        EXPECT_EQ(keptRoomPhoto(), nullptr) << "nothing kept yet";
        ASSERT_EQ(keepRoomPhoto(photo), "");
        ASSERT_NE(keptRoomPhoto(), nullptr);
        EXPECT_EQ(keptRoomPhoto()->width(), 120);
    }
    Bytes original, kept;
    ASSERT_EQ(readAllBytes(photo, original), "");
    // Compared byte for byte, so a photo decoded and encoded again on its way in would fail.
    ASSERT_EQ(readAllBytes(keptRoomPhotoPathIn(folder / "data"), kept), "");
    EXPECT_EQ(kept, original) << "the file itself is kept";

    // With the source gone, the next start can only get the photo from the data folder.
    std::filesystem::remove(photo);
    // another start, its folder elsewhere so nothing this process read is reused
    std::filesystem::rename(folder / "data", folder / "data2");
    ScopedApplication nextStart{{.persistentDataPath = (folder / "data2").string()}};
    ASSERT_NE(keptRoomPhoto(), nullptr);
    EXPECT_EQ(keptRoomPhoto()->height(), 90);
}

TEST_F(RoomPhotoTest, ABadFileIsRefusedAndTheLastRoomStays) {
    ScopedApplication app{{.persistentDataPath = (folder / "data").string()}};
    ASSERT_EQ(keepRoomPhoto(writePhoto("hall.png", 40, 30)), "");
    // Named as a JPEG but holding text: the refusal has to come from the contents, not the
    // extension.
    const std::string text = (folder / "in" / "notes.jpg").string();
    ASSERT_EQ(writeAllText(text, "not a photo"), "");
    const std::string error = keepRoomPhoto(text);
    EXPECT_NE(error.find("not a JPEG or PNG"), std::string::npos) << error;
    EXPECT_NE(keepRoomPhoto((folder / "in" / "missing.jpg").string()).find("cannot open"), std::string::npos);
    // Both failed attempts must leave the earlier photo alone, in what is shown and in its file.
    ASSERT_NE(keptRoomPhoto(), nullptr);
    EXPECT_EQ(keptRoomPhoto()->width(), 40) << "the last photo stays";
    Bytes kept;
    ASSERT_EQ(readAllBytes(keptRoomPhotoPath(), kept), "");
    EXPECT_NE(decodePhoto(kept), std::nullopt) << "and its file too";
}

TEST_F(RoomPhotoTest, SeveralPhotosAreListedAndOneOfThemIsTheRoom) {
    ScopedApplication app{{.persistentDataPath = (folder / "data").string()}};
    std::string hall, kitchen;
    ASSERT_EQ(keepRoomPhoto(writePhoto("hall.png", 60, 40), &hall), "");
    ASSERT_EQ(keepRoomPhoto(writePhoto("kitchen.png", 30, 50), &kitchen), "");
    // Listed in the order they were kept, so hall comes before kitchen although kitchen is on
    // show.
    const std::vector<KeptRoomPhoto> kept = keptRoomPhotos();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].id, hall);
    EXPECT_EQ(kept[0].name, "hall.png");
    EXPECT_EQ(kept[1].name, "kitchen.png");
    EXPECT_EQ(shownRoomPhotoId(), kitchen) << "the photo kept last is the room";
    EXPECT_EQ(keptRoomPhoto()->width(), 30);

    showRoomPhoto(hall);
    ASSERT_NE(keptRoomPhoto(), nullptr);
    EXPECT_EQ(keptRoomPhoto()->width(), 60) << "switching reads the other photo";
    // Asks for kitchen while hall is on show: a thumbnail goes by id, not by what the room
    // currently is.
    ASSERT_NE(roomPhotoThumbnail(kitchen), nullptr);
    EXPECT_EQ(roomPhotoThumbnail(kitchen)->height(), 50) << "small photos are not made larger";

    showRoomPhoto("");
    EXPECT_EQ(keptRoomPhoto(), nullptr) << "the simulated room";
    EXPECT_EQ(keptRoomPhotos().size(), 2u) << "and the photos stay listed";
    showRoomPhoto("999999");
    EXPECT_EQ(shownRoomPhotoId(), "") << "an unknown photo cannot be the room";
}

TEST_F(RoomPhotoTest, DeletingThePhotoOnShowLeavesTheSimulatedRoomAndTheRestListed) {
    const std::string data = (folder / "data").string();
    std::string hall, kitchen;
    {
        ScopedApplication app{{.persistentDataPath = data}};
        ASSERT_EQ(keepRoomPhoto(writePhoto("hall.png", 60, 40), &hall), "");
        ASSERT_EQ(keepRoomPhoto(writePhoto("kitchen.png", 30, 50), &kitchen), "");
        // Must be read before the delete, because afterwards no photo is shown and the path would
        // no longer be kitchen's.
        const std::string file = keptRoomPhotoPath();
        deleteRoomPhoto(kitchen);
        EXPECT_FALSE(fileExists(file)) << "its file goes too";
        EXPECT_EQ(shownRoomPhotoId(), "");
        EXPECT_EQ(keptRoomPhoto(), nullptr);
        EXPECT_EQ(roomPhotoThumbnail(kitchen), nullptr);
        std::string again;
        ASSERT_EQ(keepRoomPhoto(writePhoto("garden.png", 20, 20), &again), "");
        // One photo is left at this point, so an id taken from the length of the list could
        // collide with one in use. Only hall's id is compared; whether the deleted kitchen's id
        // may return is left open.
        EXPECT_NE(again, hall) << "a new photo never takes a kept one's place";
        // Needed because keeping garden.png made that the room. Without this switch the check
        // after the restart could not tell a remembered choice from the photo kept last.
        showRoomPhoto(hall);
    }
    ScopedApplication nextStart{{.persistentDataPath = data}};
    const std::vector<KeptRoomPhoto> kept = keptRoomPhotos();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].name, "hall.png");
    EXPECT_EQ(kept[1].name, "garden.png");
    EXPECT_EQ(shownRoomPhotoId(), hall) << "the room chosen last is the room at the next start";
}

TEST_F(RoomPhotoTest, TheListHasALimitAndSaysSo) {
    ScopedApplication app{{.persistentDataPath = (folder / "data").string()}};
    const std::string photo = writePhoto("hall.png", 8, 8);
    // The same file each time: every keep adds an entry, even for identical contents, or the limit
    // would never be reached.
    for (size_t i = 0; i < kMaxRoomPhotos; ++i) ASSERT_EQ(keepRoomPhoto(photo), "") << i;
    // Noted before the refused call, which must change neither the list nor the room.
    const std::string shown = shownRoomPhotoId();
    const std::string error = keepRoomPhoto(photo);
    // Dutch for "remove one first": the message tells the user the way out.
    EXPECT_NE(error.find("verwijder er eerst een"), std::string::npos) << error;
    EXPECT_EQ(keptRoomPhotos().size(), kMaxRoomPhotos);
    EXPECT_EQ(shownRoomPhotoId(), shown);
}

TEST_F(RoomPhotoTest, ThePhotoAnEarlierVersionKeptBecomesTheFirstOfTheList) {
    const std::filesystem::path data = folder / "data";
    std::filesystem::create_directories(data);
    // Put in place before the application exists, directly in the data folder and without an
    // extension.
    std::filesystem::copy_file(writePhoto("old.png", 44, 33), data / "room-photo");
    ScopedApplication app{{.persistentDataPath = data.string()}};
    // No showRoomPhoto is called, so the photo taken over must also become the room by itself.
    ASSERT_NE(keptRoomPhoto(), nullptr);
    EXPECT_EQ(keptRoomPhoto()->width(), 44);
    ASSERT_EQ(keptRoomPhotos().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(data / "room-photo")) << "moved, not copied";
}

} // namespace
} // namespace ds
