/*
 * Checks the text of log lines, a file sink from adding to removal, and logging from several
 * threads at once. LogCapture collects what is logged while it exists, so each test can compare
 * the lines or count the entries.
 */
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace ds {
namespace {

TEST(Log, LinesCarryLevelAndContext) {
    Engine engine;
    GameObject* series = engine.scene().createObject("Series");
    LogCapture log;
    logInfo("Product changed");
    logWarning("Careful", series);
    logError("There is a serie with no seriesManager defined!", series);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "I doorsight: Product changed",
                               "W doorsight: [Series] Careful",
                               "E doorsight: [Series] There is a serie with no seriesManager defined!",
                           }));
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
}

TEST(Log, FileSinkAppendsLines) {
    // The process id keeps test runs going on at the same time out of each other's file.
    const auto path = std::filesystem::temp_directory_path() / ("doorsight-log-" + std::to_string(::getpid()) + ".txt");
    // The sink appends, so a leftover file would put old lines first.
    std::filesystem::remove(path);
    const int sink = addLogFile(path.string());
    ASSERT_GE(sink, 0);
    logInfo("to the file");
    removeLogSink(sink);
    logInfo("not any more");
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "I doorsight: to the file");
    // No second line: the message logged after removeLogSink did not reach the file.
    EXPECT_FALSE(std::getline(in, line));
    std::filesystem::remove(path);
    EXPECT_EQ(addLogFile("/nonexistent-dir/x/log.txt"), -1);
}

TEST(Log, ConcurrentLoggingLosesNothing) {
    LogCapture log;
    // Applies beyond this test, so it is switched back on below.
    setStderrLogging(false);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 200; ++i) logInfo("worker");
        });
    // All threads must have ended before the entries are counted: 4 threads with 200 lines each
    // make 800.
    for (auto& t : threads) t.join();
    setStderrLogging(true);
    EXPECT_EQ(log.entries().size(), 800u);
}

} // namespace
} // namespace ds
