/*
 * Tests the pack tool from outside: the built program runs as a child process, and libzip reads
 * its archive back for comparison with the source folder. The exit code tells success from
 * refusal, and the library function is called directly where the wording of the reason matters.
 * Each test works in its own temporary folder.
 */
#include "platform/core/FileSystem.h"
#include "platform/services/ExpansionArchive.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <map>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace ds {
namespace {

using test::TempDir;

// Returns the tool's exit code, or -1 if it could not be started or was ended by a signal. The
// local strings give argv the writable buffers it asks for, and as no shell is involved, a path
// with spaces stays one argument.
int runPack(const std::string& output, const std::string& folder) {
    std::string tool = DOORSIGHT_BINARY_DIR "/doorsight-pack";
    std::string out = output, in = folder;
    char* argv[] = {tool.data(), out.data(), in.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, tool.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::map<std::string, std::string> readZip(const std::string& path) {
    std::map<std::string, std::string> entries;
    int error = 0;
    // ZIP_CHECKCONS makes libzip refuse an inconsistent archive; that, like a missing file, gives
    // an empty map.
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st);
        std::string content(static_cast<size_t>(st.size), '\0');
        zip_file_t* f = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        if (f && !content.empty()) zip_fread(f, content.data(), content.size());
        if (f) zip_fclose(f);
        // Keyed by name, so the comparison does not depend on the order of entries in the archive.
        entries[st.name] = content;
    }
    zip_discard(archive);
    return entries;
}

TEST(PackArchive, EveryFileOfTheFolderBecomesAnAssetsEntry) {
    TempDir dir;
    createDirectory(dir / "packaged/TrackerData/sets");
    writeAllText(dir / "packaged/README.txt", "readme");
    writeAllText(dir / "packaged/TrackerData/sets/room.dat", std::string(3000, '\x7f'));
    writeAllText(dir / "packaged/empty.bin", "");
    // Has no counterpart in the expected map: a folder without files leaves no entry.
    createDirectory(dir / "packaged/no-files-here");

    ASSERT_EQ(runPack(dir / "main.obb", dir / "packaged"), 0);
    EXPECT_EQ(readZip(dir / "main.obb"), (std::map<std::string, std::string>{
                                            {"assets/README.txt", "readme"},
                                            {"assets/TrackerData/sets/room.dat", std::string(3000, '\x7f')},
                                            {"assets/empty.bin", ""}}));

    // The second run writes to the same path, so the first bytes must be read before it starts.
    Bytes first, second;
    ASSERT_EQ(readAllBytes(dir / "main.obb", first), "");
    ASSERT_EQ(runPack(dir / "main.obb", dir / "packaged"), 0);
    ASSERT_EQ(readAllBytes(dir / "main.obb", second), "");
    EXPECT_EQ(first, second) << "the same folder packs into the same bytes";
}

TEST(PackArchive, AMissingFolderFailsAndWritesNothing) {
    TempDir dir;
    EXPECT_EQ(runPack(dir / "main.obb", dir / "none"), 1);
    EXPECT_FALSE(fileExists(dir / "main.obb"));
}

TEST(PackArchive, AnEmptyFolderIsRefusedWithAReason) {
    TempDir dir;
    createDirectory(dir / "empty");
    EXPECT_EQ(packExpansionArchive(dir / "empty", dir / "main.obb"), dir / "empty" + " holds no files to pack");
    EXPECT_EQ(runPack(dir / "main.obb", dir / "empty"), 1);
    EXPECT_FALSE(fileExists(dir / "main.obb"));
    // A refusal must not leave a partial archive under the temporary name either.
    EXPECT_FALSE(fileExists(dir / "main.obb.tmp"));
}

} // namespace
} // namespace ds
