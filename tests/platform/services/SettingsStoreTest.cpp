/*
 * Checks what the settings store reads back after a restart, a kill in mid-write, a damaged file
 * or a full disk. Tests of persistence work in a temporary folder and open a second store on the
 * same path, so that it can only know what reached the file. Trouble is read from the captured log
 * and from movedAsidePath(). The damaged-file cases share one parameterised test, fed by small
 * functions that each put something unusable at the path.
 */
#include "platform/core/Log.h"
#include "platform/core/FileSystem.h"
#include "platform/services/SettingsStore.h"
#include "support/FullDiskVfs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ds {
namespace {

using test::TempDir;

TEST(SettingsStore, ValuesOfEachKindSurviveARestartAndOtherKindsReadAsFallback) {
    TempDir dir;
    const std::string path = dir / SettingsStore::kFileName;
    {
        SettingsStore store(path);
        store.setInt("count", 42);
        store.setFloat("scale", 0.25f);
        store.setString("appVersion", "1.21");
        store.setString("empty", "");
        store.setInt("gone", 7);
        store.deleteKey("gone");
    }
    SettingsStore store(path);
    EXPECT_EQ(store.getInt("count", -1), 42);
    EXPECT_FLOAT_EQ(store.getFloat("scale", -1), 0.25f);
    EXPECT_EQ(store.getString("appVersion", "0.0"), "1.21");
    // An empty string is a stored value: the key exists, and the read gives "" and not the
    // fallback.
    EXPECT_TRUE(store.hasKey("empty"));
    EXPECT_EQ(store.getString("empty", "fallback"), "");

    EXPECT_FALSE(store.hasKey("gone"));
    EXPECT_EQ(store.getInt("gone", -1), -1);
    EXPECT_EQ(store.getString("missing", "0.0"), "0.0");
    // a value of another kind is not converted
    EXPECT_EQ(store.getInt("appVersion", -1), -1);
    EXPECT_EQ(store.getString("count", "none"), "none");
    EXPECT_FLOAT_EQ(store.getFloat("count", -1), -1);

    // Writing a key as another kind replaces the old value entirely, so the integer read now gets
    // its fallback.
    store.setString("count", "now text");
    EXPECT_EQ(store.getString("count"), "now text");
    EXPECT_EQ(store.getInt("count", -1), -1);
}

// NaN once came back as 0.0; infinities are values SQLite keeps.
TEST(SettingsStore, NaNIsRefusedAndInfinitiesKept) {
    SettingsStore store(":memory:");
    store.setFloat("scale", 0.5f);
    LogCapture log;
    store.setFloat("scale", std::nanf(""));
    store.setFloat("fresh", std::nanf(""));
    // One warning for each refused write: the first leaves the earlier 0.5 in place, the second
    // must not create its key.
    EXPECT_EQ(log.count(LogLevel::Warning), 2u);
    EXPECT_FLOAT_EQ(store.getFloat("scale", -1), 0.5f);
    EXPECT_FALSE(store.hasKey("fresh"));
    store.setFloat("far", -INFINITY);
    EXPECT_EQ(store.getFloat("far"), -INFINITY);
}

TEST(SettingsStore, KeysAreDataNotSql) {
    SettingsStore store(":memory:");
    // Spliced into a statement, this key would close the string and drop the table; reading
    // "other" back shows that the table is still there.
    const std::string key = "x'); DROP TABLE settings; --";
    store.setString(key, "v");
    store.setInt("other", 1);
    EXPECT_EQ(store.getString(key), "v");
    EXPECT_EQ(store.getInt("other"), 1);
}

// The child writes a large value made of one repeated letter over and over; a torn write would mix
// letters.
TEST(SettingsStore, ProcessKilledWhileWritingLeavesTheOldOrTheNewValue) {
    TempDir dir;
    const std::string path = dir / SettingsStore::kFileName;
    const std::string oldValue(200'000, 'a');
    // The temporary store closes at the end of this statement, before the fork, because an SQLite
    // connection must not be carried into a child process.
    SettingsStore(path).setString("blob", oldValue);

    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setStderrLogging(false);
        SettingsStore store(path);
        for (int i = 1; i < 100'000; ++i) {
            // Each value has the same length and a letter other than the one before it: i = 1
            // writes 'b', i = 26 writes 'a' again. The size check below therefore holds whichever
            // write was the last to complete.
            store.setString("blob", std::string(200'000, static_cast<char>('a' + i % 26)));
            // Tells the parent that three writes have returned, so the kill lands while later ones
            // are under way.
            if (i == 3) (void)!write(ready[1], "x", 1);
        }
        // Ends the child without running the exit handlers and static destructors it inherited
        // from the test process.
        _exit(0);
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    kill(child, SIGKILL);
    int status = 0;
    // Waiting until the child is gone also means its file locks are released before the store is
    // opened again.
    waitpid(child, &status, 0);
    close(ready[0]);
    close(ready[1]);
    ASSERT_TRUE(WIFSIGNALED(status));

    LogCapture log;
    SettingsStore store(path);
    EXPECT_EQ(log.count(LogLevel::Error), 0u) << "the store opens cleanly after the kill";
    EXPECT_TRUE(store.movedAsidePath().empty());
    const std::string value = store.getString("blob", "missing");
    ASSERT_EQ(value.size(), oldValue.size());
    EXPECT_EQ(value.find_first_not_of(value[0]), std::string::npos) << "one whole write, not parts of two";
}

// One way to spoil the path before a store opens it; the name becomes the suffix of the test case.
struct BrokenFile {
    const char* name;
    void (*make)(const std::string& path);
};

void writeGarbage(const std::string& path) { writeAllText(path, "these bytes are not a settings database\n"); }

// Fills a real store with 400 values of 100 bytes, well over the 8192 bytes required, then
// overwrites every seventh byte from offset 4104 up to the last 100. The start of the file, with
// SQLite's header, stays intact, so unlike the garbage file it still looks like a database.
void damagePages(const std::string& path) {
    {
        SettingsStore store(path);
        for (int i = 0; i < 400; ++i) store.setString("key" + std::to_string(i), std::string(100, 'v'));
    }
    Bytes bytes;
    ASSERT_EQ(readAllBytes(path, bytes), "");
    ASSERT_GT(bytes.size(), 8192u);
    for (size_t i = 4096 + 8; i < bytes.size() - 100; i += 7) bytes[i] = static_cast<std::uint8_t>(i * 31);
    ASSERT_EQ(writeAllBytes(path, bytes), "");
}

void makeFolder(const std::string& path) { std::filesystem::create_directory(path); }

class BrokenDatabase : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenDatabase, IsLoggedMovedAsideAndReplacedByAFreshStore) {
    TempDir dir;
    const std::string path = dir / SettingsStore::kFileName;
    GetParam().make(path);
    // Taken before the store opens, to compare with the file that was moved aside; a folder has no
    // bytes and is only checked for still being a folder.
    Bytes before;
    const bool wasFile = fileExists(path);
    if (wasFile) {
        ASSERT_EQ(readAllBytes(path, before), "");
    }

    LogCapture log;
    SettingsStore store(path);
    EXPECT_GE(log.count(LogLevel::Error), 1u);
    ASSERT_FALSE(store.movedAsidePath().empty());
    EXPECT_TRUE(store.movedAsidePath().starts_with(path + ".broken-"));
    if (wasFile) {
        Bytes kept;
        ASSERT_EQ(readAllBytes(store.movedAsidePath(), kept), "");
        EXPECT_EQ(kept, before) << "the broken file is kept as it was";
    } else {
        EXPECT_TRUE(std::filesystem::is_directory(store.movedAsidePath()));
    }
    // The damaged database did hold "key1", so its absence shows that the new store starts empty.
    EXPECT_FALSE(store.hasKey("key1"));
    store.setString("appVersion", "1.21");
    EXPECT_EQ(SettingsStore(path).getString("appVersion"), "1.21") << "the fresh store is on disk";
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenDatabase,
                         ::testing::Values(BrokenFile{"NotADatabase", writeGarbage},
                                           BrokenFile{"DamagedPages", damagePages},
                                           BrokenFile{"FolderInTheWay", makeFolder}),
                         [](const auto& info) { return std::string(info.param.name); });

// Sorted because directory iteration has no fixed order.
std::vector<std::string> folderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A full disk is not a broken store: nothing is moved aside or lost, and a first start leaves no
// empty database behind.
TEST(SettingsStore, AFullDiskIsSaidAndLosesNothing) {
    TempDir dir;
    const std::string path = dir / SettingsStore::kFileName;
    {
        test::FullDisk full(0);
        LogCapture log;
        SettingsStore store(path);
        EXPECT_EQ(store.movedAsidePath(), "");
        // Asserted, not just expected, since the next check reads the first log line.
        ASSERT_EQ(log.count(LogLevel::Error), 1u);
        EXPECT_EQ(log.lines()[0], "E doorsight: SETTINGS: the disk is full: cannot create " + path +
                                      "; settings of this run are not kept");
        store.setInt("runs", 1);
        EXPECT_EQ(store.getInt("runs"), 1) << "this run keeps its settings in memory";
    }
    // Compared after the store has closed, so a leftover journal would show up as well.
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{}) << "nothing left of the first start";

    { SettingsStore(path).setString("appVersion", "1.21"); }
    {
        test::FullDisk full(0);
        LogCapture log;
        SettingsStore store(path);
        EXPECT_EQ(store.movedAsidePath(), "");
        EXPECT_EQ(store.getString("appVersion"), "1.21") << "a full disk still reads";
        // The store opened without an error, so the single one counted below comes from this
        // write; the value on disk stays 1.21.
        store.setString("appVersion", "1.22");
        EXPECT_EQ(log.count(LogLevel::Error), 1u) << "the write that did not fit is said";
    }
    EXPECT_EQ(SettingsStore(path).getString("appVersion"), "1.21");
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{SettingsStore::kFileName});
}

TEST(SettingsStore, UnusableFolderFallsBackToMemoryWithoutCrashing) {
    LogCapture log;
    // No folder can be created under /proc, even by root, so opening fails whoever runs the test.
    SettingsStore store("/proc/doorsight-no-such-folder/settings.db");
    EXPECT_GE(log.count(LogLevel::Error), 1u);
    store.setInt("k", 3);
    EXPECT_EQ(store.getInt("k"), 3);
}

} // namespace
} // namespace ds
