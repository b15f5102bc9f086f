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
        folder = std::filesystem::temp_directory_path() / ("doorsight-room-photo-" + std::to_string(::getpid()) + "-" +
                                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "in");
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string writePhoto(const std::string& name, int width, int height) {
        Bitmap b(width, height, Color{0.2f, 0.4f, 0.6f, 1});
        const std::string path = (folder / "in" / name).string();
        EXPECT_EQ(writeAllBytes(path, encodePng({b.pixels.data(), width, height, width * 4, 4}, false)), "");
        return path;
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
    ASSERT_EQ(readAllBytes((folder / "data" / "room-photo").string(), kept), "");
    EXPECT_EQ(kept, original) << "the file itself is kept";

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
    const std::string text = (folder / "in" / "notes.jpg").string();
    ASSERT_EQ(writeAllText(text, "not a photo"), "");
    const std::string error = keepRoomPhoto(text);
    EXPECT_NE(error.find("not a JPEG or PNG"), std::string::npos) << error;
    EXPECT_NE(keepRoomPhoto((folder / "in" / "missing.jpg").string()).find("cannot open"), std::string::npos);
    ASSERT_NE(keptRoomPhoto(), nullptr);
    EXPECT_EQ(keptRoomPhoto()->width(), 40) << "the last photo stays";
    Bytes kept;
    ASSERT_EQ(readAllBytes(keptRoomPhotoPath(), kept), "");
    EXPECT_NE(decodePhoto(kept), std::nullopt) << "and its file too";
}

} // namespace
} // namespace ds
