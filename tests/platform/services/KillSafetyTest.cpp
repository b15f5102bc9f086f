// A process that writes settings and files can be killed at any moment: every time, the next start
// finds an intact store holding at least what was acknowledged, each file one whole version, and
// no temporary left over.
#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"
#include "platform/services/SettingsStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sqlite3.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace ds {
namespace {

using test::TempDir;

// Version n of the file: its number, then a body that differs with n throughout.
std::string fileVersion(int n) {
    std::string body(60'000, static_cast<char>('a' + n % 26));
    return "version " + std::to_string(n) + "\n" + body;
}

// The version the text is, whole; -1 when it is a part or a mix.
int wholeVersion(const std::string& text) {
    const size_t eol = text.find('\n');
    if (!text.starts_with("version ") || eol == std::string::npos) return -1;
    const int n = std::atoi(text.substr(8, eol - 8).c_str());
    return text == fileVersion(n) ? n : -1;
}

// Writes version after version, and acknowledges each once both writes have returned.
[[noreturn]] void writeUntilKilled(const std::string& dir, int first, int ack) {
    setStderrLogging(false);
    SettingsStore store(dir + "/" + SettingsStore::kFileName);
    for (int n = first;; ++n) {
        store.setInt("counter", n);
        store.setString("label", "label " + std::to_string(n));
        if (!writeAllText(dir + "/state.txt", fileVersion(n)).empty()) _exit(3);
        if (::write(ack, &n, sizeof n) != sizeof n) _exit(4);
    }
}

std::string integrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
        sqlite3_finalize(q);
    }
    sqlite3_close(db);
    return verdict;
}

std::vector<std::string> temporaries(const std::string& dir) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().find(".tmp-") != std::string::npos) out.push_back(e.path().filename().string());
    return out;
}

TEST(KillSafety, EveryKillLeavesAnIntactStoreWholeFilesAndNoTemporaryAfterTheNextStart) {
    TempDir dir;
    const std::string db = dir / SettingsStore::kFileName;
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> lifetimeUs(1000, 100'000);
    int acknowledged = 0; // the last value a writer confirmed
    int leftovers = 0;    // kills that left a temporary for the next start to remove
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int ack[2];
        ASSERT_EQ(pipe(ack), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ack[0]);
            writeUntilKilled(dir.path(), acknowledged + 1, ack[1]);
        }
        close(ack[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(lifetimeUs(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed by itself: exit " << WEXITSTATUS(status);
        for (int n; read(ack[0], &n, sizeof n) == sizeof n;) acknowledged = n;
        close(ack[0]);
        if (!temporaries(dir.path()).empty()) ++leftovers;

        // the next start: the store opens (rolling back a write the kill cut short), then the app
        // writes a file of its own
        LogCapture log;
        {
            SettingsStore store(db);
            EXPECT_EQ(log.count(LogLevel::Error), 0u) << (log.lines().empty() ? "" : log.lines()[0]);
            EXPECT_TRUE(store.movedAsidePath().empty());
            const int counter = store.getInt("counter", 0);
            EXPECT_GE(counter, acknowledged);
            EXPECT_LE(counter, acknowledged + 1) << "nothing a writer never got to";
            if (store.hasKey("label")) {
                const std::string label = store.getString("label");
                EXPECT_TRUE(label == "label " + std::to_string(counter) || label == "label " + std::to_string(counter - 1))
                    << label;
            }
        }
        EXPECT_EQ(integrityCheck(db), "ok");
        Bytes file;
        if (acknowledged > 0) {
            ASSERT_EQ(readAllBytes(dir / "state.txt", file), "");
            const int version = wholeVersion(std::string(file.begin(), file.end()));
            EXPECT_GE(version, acknowledged) << "one whole version, at least the acknowledged one";
            EXPECT_LE(version, acknowledged + 1);
        }
        ASSERT_EQ(writeAllText(dir / "started.txt", "started"), "");
        EXPECT_EQ(temporaries(dir.path()), std::vector<std::string>{});
    }
    EXPECT_GT(acknowledged, 0) << "the writers got somewhere";
    RecordProperty("kills leaving a temporary", leftovers);
}

} // namespace
} // namespace ds
