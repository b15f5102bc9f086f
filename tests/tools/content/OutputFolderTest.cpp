#include "OutputFolder.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ds::content {
namespace {

namespace fs = std::filesystem;

// A tile is named after its item: whatever the name, the build writes under its output folder only.
TEST(OutputFolder, WritesInsideTheOutputFolderOnly) {
    struct Case {
        const char* reference;
        bool written;
    };
    const Case cases[] = {
        {"sprites/hardware/Lyra.png", true},
        {"sprites/./hardware/../hardware/Lyra.png", true},
        {"sprites/hardware/../../../ESCAPED.png", false},
        {"../ESCAPED.png", false},
        {"/tmp/ESCAPED.png", false},
        {"", false},
        {".", false},
        {"out/ESCAPED.png", false}, // through a link that leads out
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        const fs::path output = fs::path(dir.path()) / "a/b/assets";
        fs::create_directories(output);
        fs::create_directory_symlink(dir.path(), output / "out");
        const std::string error = OutputFolder(output).write(c.reference, Bytes{1, 2, 3});
        EXPECT_EQ(error.empty(), c.written) << c.reference << ": " << error;
        if (!c.written) {
            EXPECT_TRUE(error.starts_with("it would lie outside")) << c.reference << ": " << error;
        }
        // nothing but the output folder's own tree was made
        std::vector<std::string> outside;
        for (auto it = fs::recursive_directory_iterator(dir.path()); it != fs::recursive_directory_iterator(); ++it)
            if (it->is_regular_file() && !it->path().string().starts_with(output.string() + "/")) outside.push_back(it->path());
        EXPECT_EQ(outside, std::vector<std::string>{}) << c.reference;
        if (c.written) {
            EXPECT_TRUE(fs::is_regular_file(output / "sprites/hardware/Lyra.png")) << c.reference;
        }
    }
}

} // namespace
} // namespace ds::content
