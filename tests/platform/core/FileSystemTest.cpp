/*
 * Checks that a write replaces a file whole or leaves the old one alone, that the folder and
 * deletion helpers cope with things that already exist or are missing, and that failed reads and
 * writes return a text saying why. Each test works in a temporary folder of its own. A forked
 * child killed before its rename, and files planted by hand, play the part of interrupted writes.
 * The failures form a table in which each row runs as a separate test.
 */
#include "platform/core/FileSystem.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ds {
namespace {

using test::TempDir;

// Sorted because a directory iterator gives entries in no fixed order, while the tests compare the
// whole list.
std::vector<std::string> folderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FileSystem, WriteReplacesTheWholeFileAndLeavesNoTemporaryBehind) {
    TempDir dir;
    const std::string path = dir / "data.bin";
    // Much longer than the second content, so a write that reused the file without cutting it
    // would leave old bytes after the third.
    const Bytes first(100'000, 0x11);
    const Bytes second{1, 2, 3};
    ASSERT_EQ(writeAllBytes(path, first), "");
    ASSERT_EQ(writeAllBytes(path, second), "");
    Bytes read;
    ASSERT_EQ(readAllBytes(path, read), "");
    EXPECT_EQ(read, second);
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"data.bin"});
}

TEST(FileSystem, CrashBeforeTheRenameLeavesThePreviousFileIntact) {
    TempDir dir;
    const std::string path = dir / "screenshot.png";
    ASSERT_EQ(writeAllText(path, "previous"), "");

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Set after the fork, so only the child's copy of the hook changes. SIGKILL cannot be
        // caught, so no cleanup code runs in the child, just as in a real crash.
        testing_hooks::setBeforeRename([] { raise(SIGKILL); });
        writeAllText(path, std::string(50'000, 'n'));
        // Reached only if the hook did not fire. The parent then sees a normal exit and fails the
        // check on the signal; _exit also keeps the child from running the rest of the test
        // program.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child died between write and rename";

    Bytes read;
    ASSERT_EQ(readAllBytes(path, read), "");
    EXPECT_EQ(std::string(read.begin(), read.end()), "previous");
    // the finished temporary file is all that is left of the new write
    EXPECT_EQ(folderEntries(dir.path()).size(), 2u);
}

// Killed writes once left their temporaries for good.
TEST(FileSystem, NextWriteInTheFolderRemovesStaleTemporariesOnly) {
    TempDir dir;
    // The first name ends in one character where the stale ones have six, and the second lacks the
    // leading dot. The third has the same form as the stale ones and is spared only because of the
    // lock taken below.
    const std::vector<std::string> kept{".other.tmp-1",      // not our naming
                                        "notes.tmp-abcdef",  // nor this
                                        ".live.tmp-LIVE01"}; // a write in progress
    // made plainly: a write here would already clean up
    for (const auto& name : {std::string(".shot.png.tmp-Ab12Cd"), std::string(".settings.tmp-zzzzzz")})
        std::ofstream(dir / name) << "killed before its rename";
    for (const auto& name : kept) std::ofstream(dir / name) << "x";
    // Confirms that all five files are there before the write, so the later list really shows what
    // the write removed.
    ASSERT_EQ(folderEntries(dir.path()).size(), 5u);
    const int live = ::open((dir / ".live.tmp-LIVE01").c_str(), O_RDONLY);
    ASSERT_GE(live, 0);
    // The lock marks the file as being written and must be held before the next write starts.
    // flock ties it to this open descriptor, so the cleanup meets a conflict even though it runs
    // in the same process.
    ASSERT_EQ(::flock(live, LOCK_EX), 0);

    ASSERT_EQ(writeAllText(dir / "next.txt", "new"), "");
    std::vector<std::string> expected = kept;
    expected.push_back("next.txt");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folderEntries(dir.path()), expected);
    ::close(live);
}

TEST(FileSystem, FoldersExistenceAndDeletion) {
    TempDir dir;
    // None of the three levels exists yet, so createDirectory has to make the parents too.
    const std::string nested = dir / "a/b/c";
    EXPECT_TRUE(createDirectory(nested));
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_TRUE(createDirectory(nested)) << "an existing folder is fine";
    EXPECT_FALSE(fileExists(nested)) << "a folder is not a file";

    const std::string file = nested + "/f.txt";
    EXPECT_FALSE(fileExists(file));
    ASSERT_EQ(writeAllText(file, "x"), "");
    EXPECT_TRUE(fileExists(file));
    EXPECT_FALSE(createDirectory(file + "/sub")) << "a file is in the way";
    EXPECT_TRUE(deleteFile(file));
    EXPECT_FALSE(fileExists(file));
    EXPECT_TRUE(deleteFile(file)) << "nothing left to delete is success";
}

// run performs one failing operation inside dir and returns its error text. A plain function
// pointer is enough because the lambdas capture nothing. Only the start of the text is compared,
// so what follows may vary.
struct FailingCase {
    const char* name;
    std::string (*run)(const TempDir& dir);
    const char* errorStart;
};

class FileSystemFailure : public ::testing::TestWithParam<FailingCase> {};

TEST_P(FileSystemFailure, GivesAnErrorText) {
    TempDir dir;
    const std::string error = GetParam().run(dir);
    EXPECT_TRUE(error.starts_with(GetParam().errorStart)) << error;
}

// The last lambda names each test after its row; gtest needs these names to be unique and made of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileSystemFailure,
    ::testing::Values(
        FailingCase{"ReadMissing", [](const TempDir& d) { Bytes b; return readAllBytes(d / "none.txt", b); },
                    "cannot open"},
        FailingCase{"ReadFolder", [](const TempDir& d) { Bytes b; return readAllBytes(d.path(), b); }, "not a file"},
        // opening a FIFO used to wait for a writer for ever
        FailingCase{"ReadFifo",
                    [](const TempDir& d) {
                        ::mkfifo((d / "pipe").c_str(), 0600);
                        Bytes b;
                        return readAllBytes(d / "pipe", b);
                    },
                    "not a file"},
        FailingCase{"ReadDevice", [](const TempDir&) { Bytes b; return readAllBytes("/dev/zero", b); }, "not a file"},
        FailingCase{"ReadOverTheLimit",
                    [](const TempDir& d) {
                        // 1001 bytes against a limit of 1000: a single byte too many is already
                        // refused.
                        writeAllText(d / "big.txt", std::string(1001, 'x'));
                        Bytes b;
                        return readAllBytes(d / "big.txt", b, 1000);
                    },
                    "too large"},
        FailingCase{"WriteIntoMissingFolder", [](const TempDir& d) { return writeAllText(d / "no/such/f.txt", "x"); },
                    "cannot create a temporary file"},
        FailingCase{"WriteOverFolder",
                    [](const TempDir& d) {
                        // A rename cannot put a file over a folder, so this write gets as far as
                        // its last step, unlike the row above, which cannot even create its
                        // temporary file.
                        createDirectory(d / "taken");
                        return writeAllText(d / "taken", "x");
                    },
                    "cannot replace"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace ds
