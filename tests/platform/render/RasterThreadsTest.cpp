/*
 * Checks that chooseSoftwareRasterThreads sets LP_NUM_THREADS from the CPUs the process may run
 * on, and leaves a value that is already set.
 */
#include "platform/render/RasterThreads.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace ds {
namespace {

// Keeps the process's own setting around each case.
class RasterThreadsTest : public testing::Test {
protected:
    void SetUp() override {
        // Copied because a later setenv or unsetenv may invalidate getenv's pointer; saved stays
        // empty when the variable was unset.
        if (const char* v = std::getenv("LP_NUM_THREADS")) saved = v;
    }
    void TearDown() override {
        if (saved) setenv("LP_NUM_THREADS", saved->c_str(), 1);
        else unsetenv("LP_NUM_THREADS");
    }
    std::optional<std::string> saved;
};

TEST_F(RasterThreadsTest, OneMoreThanTheCoresThisProcessMayUseUnlessTheUserChose) {
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    unsetenv("LP_NUM_THREADS");
    chooseSoftwareRasterThreads();
    ASSERT_NE(std::getenv("LP_NUM_THREADS"), nullptr);
    // Capped at 32: 8 allowed cores give 9, 40 give 32.
    EXPECT_EQ(std::string(std::getenv("LP_NUM_THREADS")), std::to_string(std::min(CPU_COUNT(&allowed) + 1, 32)));

    setenv("LP_NUM_THREADS", "7", 1);
    chooseSoftwareRasterThreads();
    EXPECT_EQ(std::string(std::getenv("LP_NUM_THREADS")), "7");
}

} // namespace
} // namespace ds
