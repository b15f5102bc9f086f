/*
 * Tests that a run's folder under .runs in the data folder lives as long as its run, and that the
 * next run clears what a killed one left. The first tests use RunFolder directly, forking a child
 * to get a folder whose owner died without cleanup. The last one spawns the real program and
 * checks the same through exit codes and the folder listing. Every child is waited for before its
 * leftovers are judged.
 */
#include "flow/RunFolder.h"

#include "platform/core/FileSystem.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace ds {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

std::vector<std::string> runsIn(const std::string& data) {
    std::vector<std::string> out;
    // With the error code, a missing .runs folder gives an empty list instead of an exception, so
    // callers can ask before any run has started.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(data + "/.runs", ec)) out.push_back(e.path().string());
    return out;
}

// The folder a run killed after making it leaves behind.
std::string killedRunsFolder(const std::string& data) {
    int pipe[2];
    if (::pipe(pipe) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        RunFolder mine(data);
        writeAllText(mine.path() + "/packaged.obb", std::string(1000, 'z'));
        // Sent only after the archive is written, so a parent that has read the newline knows the
        // file is there. SIGKILL then ends the child before the destructor of mine can remove the
        // folder.
        const std::string path = mine.path() + "\n";
        if (::write(pipe[1], path.data(), path.size()) < 0) _exit(3);
        raise(SIGKILL);
    }
    ::close(pipe[1]);
    // The parent has closed its own write end, so if the child dies early, read returns 0 and the
    // loop ends instead of blocking.
    std::string path;
    char c;
    while (::read(pipe[0], &c, 1) == 1 && c != '\n') path += c;
    ::close(pipe[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A child that left through _exit(3) was not killed by a signal, so it yields an empty path
    // and the caller's assertion fails.
    return WIFSIGNALED(status) ? path : std::string();
}

TEST(RunFolder, EachRunHasItsOwnAndTheNextRemovesWhatAKilledOneLeft) {
    TempDir data;
    const std::string killed = killedRunsFolder(data.path());
    ASSERT_FALSE(killed.empty());
    ASSERT_TRUE(fileExists(killed + "/packaged.obb")) << "the kill left it";
    {
        RunFolder live(data.path());
        ASSERT_NE(live.path(), "") << live.error();
        EXPECT_FALSE(fs::exists(killed)) << "made by a run that is gone";
        RunFolder beside(data.path()); // another run on the same data folder at the same time
        ASSERT_NE(beside.path(), "") << beside.error();
        EXPECT_NE(beside.path(), live.path());
        EXPECT_TRUE(fs::is_directory(live.path())) << "a live run's folder stays";
        EXPECT_EQ(runsIn(data.path()).size(), 2u);
    }
    EXPECT_EQ(runsIn(data.path()), std::vector<std::string>{}) << "each run removes its own at its end";
}

TEST(RunFolder, AnUnusableDataFolderSaysWhy) {
    // procfs lets nobody create directories, not even root, so this fails whoever runs the test.
    RunFolder run("/proc/doorsight-no-such-folder");
    EXPECT_EQ(run.path(), "");
    EXPECT_EQ(run.error(), "cannot create /proc/doorsight-no-such-folder/.runs");
}

// doorsight itself, as the command line starts it; its output goes nowhere.
pid_t startDoorsight(std::vector<std::string> args) {
    std::string program = DOORSIGHT_BINARY_DIR "/doorsight";
    // These pointers refer into program and args, which must stay alive and unchanged until
    // posix_spawn returns.
    std::vector<char*> argv{program.data()};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&quiet);
    return pid;
}

int exitOf(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    // Exit codes run from 0 to 255, so -1 can stand for a death by signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// --packaged once left a packed archive under /tmp after every killed start.
TEST(RunFolder, PackagedRunsKeepTheirArchiveInTheirDataFolderAndKilledOnesLeaveNothingForLong) {
    TempDir data, packaged, empty;
    ASSERT_EQ(writeAllText(packaged / "greeting.txt", "hallo"), "");
    auto run = [&](const std::string& packagedFolder, const char* frames) {
        std::vector<std::string> args;
        for (const std::string& a : {std::string("--data-dir"), data.path(), std::string("--packaged"), packagedFolder,
                                     std::string("--headless"), std::string("--frames"), std::string(frames),
                                     std::string("--scene"), std::string(DOORSIGHT_TEST_DIR "/fixtures/catalogue/catalogue.json")})
            args.push_back(a);
        return startDoorsight(args);
    };

    // a start killed while it runs leaves its folder behind
    const pid_t killed = run(packaged.path(), "1000000");
    // Must stop here on a failed spawn: kill with a pid of -1 would signal every process the user
    // may signal.
    ASSERT_GT(killed, 0);
    // Polls for at most 2000 times 10 ms, about 20 seconds, and stops as soon as the folder
    // appears.
    for (int i = 0; i < 2000 && runsIn(data.path()).empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(runsIn(data.path()).size(), 1u) << "the run made its folder";
    ::kill(killed, SIGKILL);
    // Waiting makes sure the process is gone before the next start, and -1 shows that the signal
    // ended it, not its frame count.
    EXPECT_EQ(exitOf(killed), -1);
    EXPECT_EQ(runsIn(data.path()).size(), 1u);

    // the next start removes it, and its own goes at its end
    EXPECT_EQ(exitOf(run(packaged.path(), "2")), 0);
    EXPECT_EQ(runsIn(data.path()), std::vector<std::string>{});

    // an empty packaged folder is refused with a reason (it said "cannot rename ...packaged.obb.tmp")
    EXPECT_EQ(exitOf(run(empty.path(), "2")), 2);
    // The refused start must leave no folder either.
    EXPECT_EQ(runsIn(data.path()), std::vector<std::string>{});
}

} // namespace
} // namespace ds
