/*
 * Reads files through an AssetLibrary with a source folder and a second, built folder, which is
 * consulted only for files the source folder lacks. setRoot() forgets the built folder, even when
 * given the same root, so setBuiltRoot() has to be called after it.
 */
#include "platform/assets/AssetLibrary.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace ds {
namespace {

TEST(BuiltAssetsTest, TheBuildsFolderFillsInWhatTheSourcesLack) {
    test::TempDir source, built;
    std::filesystem::create_directories(source / "a");
    std::filesystem::create_directories(built / "a");
    std::ofstream(source / "a/both.txt") << "source";
    std::ofstream(built / "a/both.txt") << "built";
    std::ofstream(built / "a/made.txt") << "made";
    AssetLibrary library;
    library.setRoot(source.path());
    library.setBuiltRoot(built.path());

    std::vector<std::uint8_t> bytes;
    // The same buffer serves all reads without being cleared, so a successful read must replace
    // its content: "made" may not end up behind "source".
    EXPECT_EQ(library.readFile("a/both.txt", bytes), "");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "source") << "a source file is never shadowed";
    EXPECT_EQ(library.readFile("a/made.txt", bytes), "");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "made");
    EXPECT_NE(library.readFile("a/none.txt", bytes), "");
    EXPECT_NE(library.readFile("../" + std::filesystem::path(built.path()).filename().string() + "/a/made.txt", bytes), "")
        << "the built folder is no way out of the assets folder";

    library.setRoot(source.path()); // another root: the built folder is no longer assumed
    EXPECT_NE(library.readFile("a/made.txt", bytes), "");
}

} // namespace
} // namespace ds
