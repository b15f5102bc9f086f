// Processes that write settings and files side by side can be killed at any moment: every time, the next start
// finds an intact store holding at least what was acknowledged, each file one whole version, and
// no temporary left over.
#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"
#include "platform/services/SettingsStore.h"
#include "sharing/ConfigurationStore.h"
#include "support/ConfigurationPrint.h"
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

// The door configuration of version n: every choice carries the number.
DoorConfiguration configurationVersion(int n) {
    const std::string v = std::to_string(n);
    return {"serie " + v, "deur " + v, "kleur " + v, "beslag " + v, n % 2 ? "rechts" : "links", n % 3 == 0, "systeem " + v, {n, n + 1}};
}

// Writer w writes version after version of its own keys and file, beside the other writers in the
// same folder and store, and acknowledges each once all its writes have returned. A write that
// fails ends it with its own exit status. Writer 0 also stores the door configuration of each
// version and keeps every fifth, the oldest kept one making room when the list is full.
[[noreturn]] void writeUntilKilled(const std::string& dir, int w, int first, int ack) {
    setStderrLogging(false);
    LogCapture log;
    SettingsStore store(dir + "/" + SettingsStore::kFileName);
    ConfigurationStore configurations(store);
    const std::string suffix = std::to_string(w);
    for (int n = first;; ++n) {
        store.setInt("counter" + suffix, n);
        store.setString("label" + suffix, "label " + std::to_string(n));
        if (w == 0) {
            configurations.saveLast(configurationVersion(n));
            std::string error;
            if (n % 5 == 0 && configurations.keep("bewaard " + std::to_string(n), configurationVersion(n), error).empty())
                configurations.remove(configurations.kept().front().key);
        }
        if (log.count(LogLevel::Error) > 0) _exit(5);
        if (!writeAllText(dir + "/state" + suffix + ".txt", fileVersion(n)).empty()) _exit(3);
        if (::write(ack, &n, sizeof n) != sizeof n) _exit(4);
        // small files between the settings writes, as screenshots and notes come: many writes in the folder at once
        for (int k = 0; k < 10; ++k)
            if (!writeAllText(dir + "/note" + suffix + ".txt", std::to_string(k)).empty()) _exit(3);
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

TEST(KillSafety, EveryKillOfWritersSideBySideLeavesAnIntactStoreWholeFilesAndNoTemporaryAfterTheNextStart) {
    TempDir dir;
    const std::string db = dir / SettingsStore::kFileName;
    constexpr int kWriters = 3;
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> lifetimeUs(1000, 100'000);
    int acknowledged[kWriters] = {}; // the last value each writer confirmed
    int leftovers = 0;               // kills that left a temporary for the next start to remove
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        pid_t children[kWriters];
        int acks[kWriters];
        for (int w = 0; w < kWriters; ++w) {
            int ack[2];
            ASSERT_EQ(pipe(ack), 0);
            children[w] = fork();
            ASSERT_GE(children[w], 0);
            if (children[w] == 0) {
                close(ack[0]);
                writeUntilKilled(dir.path(), w, acknowledged[w] + 1, ack[1]);
            }
            close(ack[1]);
            acks[w] = ack[0];
        }
        std::this_thread::sleep_for(std::chrono::microseconds(lifetimeUs(random)));
        for (pid_t child : children) kill(child, SIGKILL);
        for (int w = 0; w < kWriters; ++w) {
            int status = 0;
            waitpid(children[w], &status, 0);
            EXPECT_TRUE(WIFSIGNALED(status)) << "writer " << w << " failed a write: exit " << WEXITSTATUS(status);
            for (int n; read(acks[w], &n, sizeof n) == sizeof n;) acknowledged[w] = n;
            close(acks[w]);
        }
        if (!temporaries(dir.path()).empty()) ++leftovers;

        // the next start: the store opens (rolling back a write the kill cut short), then the app
        // writes a file of its own
        LogCapture log;
        {
            SettingsStore store(db);
            EXPECT_EQ(log.count(LogLevel::Error), 0u) << (log.lines().empty() ? "" : log.lines()[0]);
            EXPECT_TRUE(store.movedAsidePath().empty());
            for (int w = 0; w < kWriters; ++w) {
                const std::string suffix = std::to_string(w);
                const int counter = store.getInt("counter" + suffix, 0);
                EXPECT_GE(counter, acknowledged[w]) << "writer " << w << ": nothing acknowledged is lost";
                EXPECT_LE(counter, acknowledged[w] + 1) << "writer " << w << ": nothing a writer never got to";
                if (store.hasKey("label" + suffix)) {
                    const std::string label = store.getString("label" + suffix);
                    EXPECT_TRUE(label == "label " + std::to_string(counter) || label == "label " + std::to_string(counter - 1))
                        << label;
                }
            }
            // the last configuration is one version whole, and so is each kept one
            ConfigurationStore configurations(store);
            if (configurations.hasLast()) {
                const DoorConfiguration last = configurations.loadLast();
                const int n = std::atoi(last.serie.c_str() + 6);
                EXPECT_EQ(last, configurationVersion(n)) << last.serie << " / " << last.door << " / " << last.schuifsysteem;
                EXPECT_GE(n, acknowledged[0]);
            }
            const std::vector<KeptConfiguration> kept = configurations.kept();
            EXPECT_LE(kept.size(), ConfigurationStore::kMaxKept);
            for (const KeptConfiguration& k : kept) {
                const int n = std::atoi(k.name.c_str() + 8);
                EXPECT_EQ(k.name, "bewaard " + std::to_string(n));
                EXPECT_EQ(k.configuration, configurationVersion(n)) << k.name;
            }
        }
        EXPECT_EQ(integrityCheck(db), "ok");
        for (int w = 0; w < kWriters; ++w) {
            if (acknowledged[w] == 0) continue;
            Bytes file;
            ASSERT_EQ(readAllBytes(dir / ("state" + std::to_string(w) + ".txt"), file), "");
            const int version = wholeVersion(std::string(file.begin(), file.end()));
            EXPECT_GE(version, acknowledged[w]) << "writer " << w << ": one whole version, at least the acknowledged one";
            EXPECT_LE(version, acknowledged[w] + 1);
        }
        ASSERT_EQ(writeAllText(dir / "started.txt", "started"), "");
        EXPECT_EQ(temporaries(dir.path()), std::vector<std::string>{});
    }
    for (int w = 0; w < kWriters; ++w) EXPECT_GT(acknowledged[w], 0) << "writer " << w << " got somewhere";
    RecordProperty("kills leaving a temporary", leftovers);
}

} // namespace
} // namespace ds
