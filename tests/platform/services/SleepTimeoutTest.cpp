/*
 * Sets sleep time-outs and requests a debugger break, then compares the whole captured log with
 * the expected lines. A missing, changed or additional message therefore fails the test.
 */
#include "platform/core/Log.h"
#include "platform/services/Debugger.h"
#include "platform/services/SleepTimeout.h"

#include <gtest/gtest.h>

namespace ds {
namespace {

struct SleepCase {
    int value;
    const char* line;
};

// Runs once for each SleepCase; the value must read back unchanged, whatever the log says about
// it.
class SleepTimeoutValues : public ::testing::TestWithParam<SleepCase> {};

TEST_P(SleepTimeoutValues, AreRecordedAndLogged) {
    LogCapture log;
    setSleepTimeout(GetParam().value);
    EXPECT_EQ(sleepTimeout(), GetParam().value);
    EXPECT_EQ(log.lines(), std::vector<std::string>{GetParam().line});
}

// The cases cover both named settings, zero, a positive number of seconds and an unknown negative.
// The value -7 is still recorded as -7, but its line has level W and not I.
INSTANTIATE_TEST_SUITE_P(Cases, SleepTimeoutValues,
                         ::testing::Values(SleepCase{kSleepNever, "I doorsight: SCREEN: sleep time-out: never sleep"},
                                           SleepCase{kSleepSystemSetting, "I doorsight: SCREEN: sleep time-out: system setting"},
                                           SleepCase{0, "I doorsight: SCREEN: sleep time-out: 0 seconds"},
                                           SleepCase{300, "I doorsight: SCREEN: sleep time-out: 300 seconds"},
                                           SleepCase{-7, "W doorsight: SCREEN: sleep time-out -7 is not a known setting; the system setting applies"}));

TEST(Debugger, BreakWithoutADebuggerOnlyLogs) {
    // The expected line says that no debugger is attached, so it cannot hold under one.
    if (isDebuggerAttached()) GTEST_SKIP() << "running under a debugger";
    LogCapture log;
    debugBreak();
    EXPECT_EQ(log.lines(), std::vector<std::string>{"I doorsight: debugger break requested; no debugger attached"});
}

} // namespace
} // namespace ds
