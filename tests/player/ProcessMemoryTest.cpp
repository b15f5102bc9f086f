#include "player/ProcessMemory.h"

#include "platform/render/GlContext.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace ds {
namespace {

TEST(ProcessMemory, TheBareContextsFigureGrowsWithItsTarget) {
    const ProcessMemory self = processMemory();
    EXPECT_GT(self.anonymousKb, 0);
    EXPECT_GT(self.residentKb, self.anonymousKb) << "resident memory holds the libraries' pages too";

    if (glDriverLoaded()) { // a test before this one drew, in this process
        EXPECT_FALSE(bareGlContextMemory(64, 64)) << "a fork cannot use the driver this process loaded";
        return;
    }
    const std::optional<ProcessMemory> small = bareGlContextMemory(64, 64);
    const std::optional<ProcessMemory> phone = bareGlContextMemory(1080, 2220);
    ASSERT_TRUE(small && phone) << "the child could not make a GL context";
    // colour (4 bytes a pixel) and depth (2) of the phone's screen, less a tenth for rounding
    const long targetKb = 1080L * 2220 * 6 / 1024 * 9 / 10;
    EXPECT_GE(phone->anonymousKb - small->anonymousKb, targetKb);
    EXPECT_GE(phone->residentKb - small->residentKb, targetKb);

    const std::unique_ptr<GlContext> context = createHeadlessGlContext();
    ASSERT_TRUE(glDriverLoaded());
    EXPECT_FALSE(bareGlContextMemory(64, 64)) << "once this process has loaded the driver";

    std::ostringstream out;
    printMemory({50 * 1024, 120 * 1024}, ProcessMemory{36 * 1024 + 512, 88 * 1024}, out);
    EXPECT_EQ(out.str(), "memory anonymous 50.0 MB, resident 120.0 MB\n"
                         "bare GL context anonymous 36.5 MB, resident 88.0 MB\n"
                         "the app above it: anonymous 13.5 MB, resident 32.0 MB\n");
}

} // namespace
} // namespace ds
