#include "player/ProcessMemory.h"

#include "platform/render/GlContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <malloc.h>

#include <sstream>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DOORSIGHT_HAS_ASAN 1
#endif
#endif
#ifndef DOORSIGHT_HAS_ASAN
#define DOORSIGHT_HAS_ASAN 0
#endif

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

// An app start frees its large blocks when it ends; the next start's blocks of that size must not
// come from the heap, which keeps its free holes and grows with every start.
TEST(ProcessMemory, LargeBlocksStayMappedAfterOneIsFreed) {
#if !defined(__GLIBC__)
    GTEST_SKIP() << "the threshold is glibc's";
#elif defined(__SANITIZE_ADDRESS__) || DOORSIGHT_HAS_ASAN
    GTEST_SKIP() << "the sanitizer brings an allocator of its own";
#else
    keepLargeBlocksMapped();
    auto mappedKb = [] { return long(mallinfo2().hblkhd / 1024); };
    auto allocate = [](size_t bytes) {
        auto* block = static_cast<volatile char*>(std::malloc(bytes));
        for (size_t i = 0; i < bytes; i += 4096) block[i] = 1; // used, so the pair is not left out
        return block;
    };
    // larger than all the heap holds free, so no hole earlier tests left can serve it
    const size_t size = std::max<size_t>(4 << 20, mallinfo2().fordblks + (1 << 20));
    volatile char* first = allocate(2 * size);
    std::free(const_cast<char*>(first)); // glibc would now raise its threshold to twice the size
    const long before = mappedKb();
    volatile char* second = allocate(size);
    EXPECT_GE(mappedKb() - before, long(size / 1024)) << "the second block came from the heap";
    std::free(const_cast<char*>(second));
    EXPECT_EQ(mappedKb(), before) << "freed, it is given back";
#endif
}

} // namespace
} // namespace ds
