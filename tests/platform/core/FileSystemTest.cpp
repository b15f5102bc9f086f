/*
 * Exercises file writes that go through a temporary file and a rename, under a crash, a held write
 * and writers side by side, and also reading, listing, creating and deleting. Reads and writes
 * report failure as a text that is empty on success. Tests list the folder after writing, so that
 * a leftover temporary file shows up as an extra name. A hook called between the finished
 * temporary file and its rename lets a test kill or hold a write at that point; it applies to all
 * threads of the process and has to be cleared again.
 */
#include "platform/core/FileSystem.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <future>
#include <thread>
#include <unistd.h>

namespace ds {
namespace {

using test::TempDir;

// Sorted, because a directory is iterated in no particular order. Hidden names are included, so
// temporary files count too.
std::vector<std::string> folderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FileSystem, WriteReplacesTheWholeFileAndLeavesNoTemporaryBehind) {
    TempDir dir;
    const std::string path = dir / "data.bin";
    // Much longer than the second content: writing over it in place would leave 99,997 old bytes
    // behind.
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
        // Set in the child only, so the parent's writes are unaffected. SIGKILL cannot be caught,
        // so the child gets no chance to clean up.
        testing_hooks::setBeforeRename([] { raise(SIGKILL); });
        writeAllText(path, std::string(50'000, 'n'));
        // Reached only if the hook did not kill the child; the normal exit then fails the signal
        // check below. _exit also keeps the child from running the test program's exit handlers.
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

// Killed writes once left their temporaries for good. A write still under way keeps its own: the
// clean-up waits for a moment when the folder has no write in it.
TEST(FileSystem, NextWriteInTheFolderRemovesStaleTemporariesOnly) {
    TempDir dir;
    // Temporaries have a leading dot, then the target's name, then .tmp- and six characters. The
    // first name here has too short an ending and the second lacks the dot, so the clean-up must
    // leave both.
    const std::vector<std::string> kept{".other.tmp-1",       // not our naming
                                        "notes.tmp-abcdef"};  // nor this
    for (const auto& name : kept) std::ofstream(dir / name) << "x";

    // a write held between its temporary and its rename while another one runs in the folder
    std::promise<void> held, release;
    const std::thread::id slow = std::this_thread::get_id();
    // Declared after the promises, so it is destroyed before them and the hook never outlives what
    // it refers to.
    struct ClearHook {
        ~ClearHook() { testing_hooks::setBeforeRename(nullptr); } // also when an assertion leaves early
    } clearHook;
    testing_hooks::setBeforeRename([&] {
        // The other thread's write runs through the same hook and has to pass, or both threads
        // would wait for ever.
        if (std::this_thread::get_id() != slow) return;
        held.set_value();
        release.get_future().wait();
    });
    std::thread other([&] {
        held.get_future().wait();
        // what killed writes left meanwhile, made plainly: a write here would already clean up
        for (const auto& name : {std::string(".shot.png.tmp-Ab12Cd"), std::string(".settings.tmp-zzzzzz")})
            std::ofstream(dir / name) << "killed before its rename";
        EXPECT_EQ(writeAllText(dir / "next.txt", "new"), "");
        // The two kept names, the held write's temporary, the two stale ones and next.txt make
        // six. An EXPECT, since returning early here would leave the slow write waiting for its
        // release.
        EXPECT_EQ(folderEntries(dir.path()).size(), 6u) << "the held write's temporary and the stale ones are still there";
        release.set_value();
    });
    // Blocks inside the hook until the other thread has written and counted.
    const std::string slowError = writeAllText(dir / "slow.txt", "slow"); // on this thread: the held one
    other.join();
    // Cleared before the last write, which is also on this thread: the hook would fulfil the same
    // promise a second time, and that throws.
    testing_hooks::setBeforeRename(nullptr);
    EXPECT_EQ(slowError, "");

    // the folder is quiet now: the next write removes what killed writes left
    ASSERT_EQ(writeAllText(dir / "last.txt", "last"), "");
    std::vector<std::string> expected = kept;
    for (const char* name : {"next.txt", "slow.txt", "last.txt"}) expected.push_back(name);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folderEntries(dir.path()), expected);
}

// Writers side by side in one folder: each one's temporary is its own from the moment it exists,
// so none is taken for a killed write's and removed under it.
TEST(FileSystem, WritersSideBySideInOneFolderNeitherFailNorLeaveTemporaries) {
    TempDir dir;
    constexpr int kWriters = 3, kWrites = 1000;
    // Sized before the threads start, and each thread adds only to its own list, so no lock is
    // needed.
    std::vector<std::vector<std::string>> errors(kWriters);
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&, w] {
            for (int n = 0; n < kWrites; ++n)
                if (std::string e = writeAllText(dir / ("file" + std::to_string(w)), std::to_string(n)); !e.empty())
                    errors[w].push_back(e);
        });
    for (std::thread& t : writers) t.join();
    for (int w = 0; w < kWriters; ++w) {
        // The message is built only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_EQ(errors[w].size(), 0u) << errors[w].front();
        Bytes last;
        ASSERT_EQ(readAllBytes(dir / ("file" + std::to_string(w)), last), "");
        // Each writer's last number is 999; anything else would mean that an earlier write
        // replaced a later one.
        EXPECT_EQ(std::string(last.begin(), last.end()), std::to_string(kWrites - 1));
    }
    EXPECT_EQ(folderEntries(dir.path()), (std::vector<std::string>{"file0", "file1", "file2"}));
}

TEST(FileSystem, FoldersExistenceAndDeletion) {
    TempDir dir;
    // None of the three levels exists yet, so one call has to create the parents as well.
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

TEST(FileSystem, AFolderListsItsFoldersAndFilesAndNothingElse) {
    TempDir dir;
    ASSERT_TRUE(createDirectory(dir / "Vakantie"));
    ASSERT_EQ(writeAllText(dir / "hal.jpg", "x"), "");
    // Links are judged by what they lead to: this one lists as a folder, while the broken one and
    // the pipe below are left out.
    std::filesystem::create_symlink(dir / "Vakantie", std::filesystem::path(dir / "link-to-folder"));
    std::filesystem::create_symlink(dir / "gone.jpg", std::filesystem::path(dir / "broken-link.jpg"));
    ASSERT_EQ(::mkfifo((dir / "pipe.jpg").c_str(), 0600), 0);
    std::vector<std::string> seen;
    for (const FolderEntry& e : listFolder(dir.path())) seen.push_back(e.name + (e.isFolder ? "/" : ""));
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"Vakantie/", "hal.jpg", "link-to-folder/"}));
    EXPECT_TRUE(folderExists(dir / "Vakantie"));
    EXPECT_FALSE(folderExists(dir / "hal.jpg"));

    std::string error;
    // The list alone could not tell a missing folder from an empty one; the error text does.
    EXPECT_TRUE(listFolder(dir / "missing", &error).empty());
    EXPECT_TRUE(error.starts_with("cannot read the folder")) << error;
}

struct FailingCase {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture and get the folder as an
    // argument. It returns the error text under test.
    std::string (*run)(const TempDir& dir);
    const char* errorStart;
};

class FileSystemFailure : public ::testing::TestWithParam<FailingCase> {};

TEST_P(FileSystemFailure, GivesAnErrorText) {
    TempDir dir;
    // Every case gets a new folder, so what one case creates cannot affect another.
    const std::string error = GetParam().run(dir);
    EXPECT_TRUE(error.starts_with(GetParam().errorStart)) << error;
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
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
                        // Nobody opens this pipe for writing, so a reader that waits for a writer
                        // would hang the test here.
                        Bytes b;
                        return readAllBytes(d / "pipe", b);
                    },
                    "not a file"},
        FailingCase{"ReadDevice", [](const TempDir&) { Bytes b; return readAllBytes("/dev/zero", b); }, "not a file"},
        FailingCase{"ReadOverTheLimit",
                    [](const TempDir& d) {
                        // One byte more than the limit of 1000 passed to the read.
                        writeAllText(d / "big.txt", std::string(1001, 'x'));
                        Bytes b;
                        return readAllBytes(d / "big.txt", b, 1000);
                    },
                    "too large"},
        FailingCase{"WriteIntoMissingFolder", [](const TempDir& d) { return writeAllText(d / "no/such/f.txt", "x"); },
                    "cannot create a temporary file"},
        FailingCase{"WriteOverFolder",
                    [](const TempDir& d) {
                        // The temporary file can be created next to this folder; it is the rename
                        // that fails, as a file cannot replace a folder.
                        createDirectory(d / "taken");
                        return writeAllText(d / "taken", "x");
                    },
                    "cannot replace"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace ds
