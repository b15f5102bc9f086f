/*
 * Tests Download, which takes a URL or an absolute path and finishes in the next Engine step with
 * bytes or an error text. The fixture prepares a folder and several archives, sound and damaged,
 * and a table of URLs is run against them; further tests await a download in a routine and compare
 * packaged data from an archive and a folder. The last part writes zip files byte by byte so that
 * their headers can state false sizes, and checks that such downloads fail without holding up
 * others of the same frame.
 */
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Scene.h"
#include "platform/services/Application.h"
#include "platform/services/ScopedApplication.h"
#include "platform/services/Download.h"
#include "support/TempDir.h"
#include "support/ZipWriter.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>

namespace ds {
namespace {

using test::TempDir;

// Bytes that do not compress, so that the packed entry is as long as its content.
std::string movieBytes() {
    std::string out(5000, '\0');
    unsigned x = 12345;
    // The start value is fixed, so each call returns the same 5000 bytes; the table's expected
    // content must equal what SetUp() packed. Unsigned overflow wraps, and the shift takes bits 16
    // to 23 because the low bits of such a generator repeat quickly.
    for (char& c : out) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 16);
    return out;
}

class DownloadFixture : public ::testing::Test {
protected:
    void SetUp() override {
        archive = dir / "main.obb";
        ASSERT_TRUE(test::writeZip(archive, {{"assets/data/set.xml", "<set/>"}, {"assets/movie.m4v", movieBytes()}}));
        createDirectory(dir / "folder/data");
        writeAllText(dir / "folder/data/set.xml", "<folder-set/>");
        // Begins with the signature of a zip entry but has no directory, so it cannot be opened as
        // an archive.
        writeAllText(dir / "broken.obb", "PK\x03\x04 but nothing a zip reader can use");
        // a sound directory, but the movie's stored bytes were changed after packing
        Bytes damaged;
        ASSERT_EQ(readAllBytes(archive, damaged), "");
        const std::string packed(damaged.begin(), damaged.end());
        // The first match is the name in the entry's local header, which the data follows. 2500
        // bytes further on lies inside the 5000 bytes of content, so the directory stays intact
        // and the CRC no longer matches.
        const size_t movie = packed.find("assets/movie.m4v") + 2500;
        damaged[movie] ^= 0x55;
        ASSERT_EQ(writeAllBytes(dir / "damaged.obb", damaged), "");
        // two entries of one name: packed under two names, then the second renamed in place
        ASSERT_TRUE(test::writeZip(dir / "twice.obb", {{"assets/x1", "first"}, {"assets/x2", "second"}}));
        Bytes twice;
        ASSERT_EQ(readAllBytes(dir / "twice.obb", twice), "");
        std::string renamed(twice.begin(), twice.end());
        // Index 8 is the digit in 'assets/x2'. The name stands in the local header and again in
        // the directory, so the loop runs until none is left; its length does not change, so the
        // stored offsets still hold.
        for (size_t at; (at = renamed.find("assets/x2")) != std::string::npos;) renamed[at + 8] = '1';
        ASSERT_EQ(writeAllText(dir / "twice.obb", renamed), "");
        createDirectory(dir / "folder.obb");
        // /dev/zero has no end, so reading it like a file would never finish.
        std::filesystem::create_symlink("/dev/zero", dir / "zero.obb");
    }
    TempDir dir;
    std::string archive;
    Engine engine;
};

struct UrlCase {
    const char* name;
    std::string url;   // "{dir}" is replaced by the test folder
    std::string bytes; // expected content on success
    std::string error; // expected error text, "{dir}" replaced; empty on success
};

std::string fill(std::string text, const std::string& dir) {
    // 5 is the length of "{dir}". The search starts over after each replacement, so dir must not
    // contain that text itself.
    for (size_t at; (at = text.find("{dir}")) != std::string::npos;) text.replace(at, 5, dir);
    return text;
}

class DownloadUrls : public DownloadFixture, public ::testing::WithParamInterface<UrlCase> {};

TEST_P(DownloadUrls, CompletesOnTheNextFrameWithBytesOrAnErrorText) {
    const UrlCase& c = GetParam();
    const std::string url = fill(c.url, dir.path());
    auto download = Download::start(url);
    EXPECT_FALSE(download->isDone()) << "never inside the call";
    engine.step();
    ASSERT_TRUE(download->isDone());
    EXPECT_EQ(download->url(), url);
    EXPECT_EQ(download->error(), fill(c.error, dir.path()));
    EXPECT_EQ(download->text(), c.bytes);
}

// The rows are built before a test folder exists, hence the "{dir}" placeholder that the test
// fills in. The lambda makes each row's name part of the test name, so the names must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DownloadUrls,
    ::testing::Values(
        UrlCase{"ArchiveEntry", "jar:file://{dir}/main.obb!/assets/data/set.xml", "<set/>", ""},
        UrlCase{"LargerArchiveEntry", "jar:file://{dir}/main.obb!/assets/movie.m4v", movieBytes(), ""},
        UrlCase{"FolderFile", "{dir}/folder/data/set.xml", "<folder-set/>", ""},
        UrlCase{"FileUrl", "file://{dir}/folder/data/set.xml", "<folder-set/>", ""},
        UrlCase{"MissingEntry", "jar:file://{dir}/main.obb!/assets/data/none.dat", "",
                "no entry assets/data/none.dat in archive {dir}/main.obb"},
        UrlCase{"BrokenArchive", "jar:file://{dir}/broken.obb!/assets/data/set.xml", "",
                "broken archive {dir}/broken.obb: Not a zip archive"},
        UrlCase{"DamagedEntry", "jar:file://{dir}/damaged.obb!/assets/movie.m4v", "",
                "broken archive {dir}/damaged.obb: cannot read assets/movie.m4v: CRC error"},
        UrlCase{"MissingArchive", "jar:file://{dir}/none.obb!/assets/x", "",
                "cannot open archive {dir}/none.obb: No such file"},
        // these said "Operation not supported" and "File already exists"
        UrlCase{"ArchiveIsAFolder", "jar:file://{dir}/folder.obb!/assets/x", "",
                "cannot open archive {dir}/folder.obb: it is a folder"},
        UrlCase{"ArchiveIsADevice", "jar:file://{dir}/zero.obb!/assets/x", "",
                "cannot open archive {dir}/zero.obb: not a regular file (a device, pipe or socket)"},
        UrlCase{"TwoEntriesOfOneName", "jar:file://{dir}/twice.obb!/assets/x1", "",
                "broken archive {dir}/twice.obb: two entries have the same name"},
        UrlCase{"MissingFile", "file://{dir}/folder/none.xml", "",
                "cannot open {dir}/folder/none.xml: No such file or directory"},
        UrlCase{"UnknownScheme", "https://example.test/brochure.pdf", "",
                "unsupported URL scheme https in https://example.test/brochure.pdf"},
        UrlCase{"RelativePath", "data/set.xml", "", "not a URL or absolute path: data/set.xml"},
        UrlCase{"ArchiveUrlWithoutEntry", "jar:file://{dir}/main.obb", "",
                "malformed archive URL jar:file://{dir}/main.obb (expected jar:file://<archive>!/<entry>)"}),
    [](const auto& info) { return std::string(info.param.name); });

class Fetcher : public Component {
public:
    // A member, so that the download outlives the wait in fetch() and the test can read its text
    // afterwards.
    std::shared_ptr<Download> download;
    long long startedIn = -1, resumedIn = -1;
    // The URL is taken by value because a coroutine copies its parameters into its frame; a
    // reference could dangle once the routine is suspended.
    Routine fetch(std::string url) {
        startedIn = Engine::current().clock().frameCount();
        download = Download::start(std::move(url));
        co_await *download;
        resumedIn = Engine::current().clock().frameCount();
    }
};

TEST_F(DownloadFixture, RoutineWaitsForTheDownload) {
    engine.step();
    auto* fetcher = engine.scene().createObject("Fetcher")->addComponent<Fetcher>();
    fetcher->startRoutine(fetcher->fetch("jar:file://" + archive + "!/assets/data/set.xml"));
    EXPECT_EQ(fetcher->resumedIn, -1);
    engine.step();
    // A routine that starts its download in frame 1 must go on in frame 2, neither at once nor a
    // frame late.
    EXPECT_EQ(fetcher->resumedIn, fetcher->startedIn + 1);
    EXPECT_EQ(fetcher->download->text(), "<set/>");
}

TEST_F(DownloadFixture, PackagedDataOfTheBuildArchiveAndOfTheFolderAgree) {
    const std::string assets = DOORSIGHT_ASSET_DIR;
    Bytes expected;
    ASSERT_EQ(readAllBytes(assets + "/packaged/README.txt", expected), "");

    auto device = std::make_shared<DeviceProfile>();
    std::vector<std::shared_ptr<Download>> downloads;
    // Each set-up ends with its round, before the step that completes the downloads, so the full
    // URL is worked out here while the set-up still applies.
    for (bool fromArchive : {true, false}) {
        device->runsFromExpansionFile = fromArchive;
        ScopedApplication app({.persistentDataPath = dir.path(),
                               .expansionFile = std::string(DOORSIGHT_BINARY_DIR) + "/doorsight.obb",
                               .packagedFolder = assets + "/packaged",
                               .device = device});
        downloads.push_back(Download::start(Application::packagedDataPath() + "/README.txt"));
    }
    engine.step();
    for (const auto& d : downloads) {
        EXPECT_EQ(d->error(), "") << d->url();
        EXPECT_EQ(d->bytes(), expected) << d->url();
    }
}

} // namespace
} // namespace ds

namespace ds {
namespace {

using test::TempDir;

// Writes the least significant byte first, as zip requires: 0x04034b50 in 4 bytes becomes 50 4B 03
// 04, and the first two read as PK.
void put(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string rawDeflate(const std::string& data) {
    z_stream z{};
    // Negative window bits give raw deflate data without the zlib header and checksum, which is
    // the form zip entries hold.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, static_cast<uLong>(data.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    // One call is enough because the output buffer has the worst-case size from deflateBound();
    // total_out then cuts off the unused tail.
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// A one-entry archive, written byte by byte, whose headers state `stated` as the unpacked size of
// `data`; zip64 size fields when that does not fit in 32 bits.
std::string forgedArchive(const std::string& name, const std::string& data, std::uint64_t stated) {
    const std::string packed = rawDeflate(data);
    const auto crc = static_cast<std::uint32_t>(::crc32(0, reinterpret_cast<const Bytef*>(data.data()),
                                                        static_cast<uInt>(data.size())));
    // 0xFFFFFFFF itself is the mark that sends a reader to the zip64 field, so it cannot stand for
    // a real 32-bit size. 0xFFFFFFF0 still fits; 1 << 62 does not.
    const bool zip64 = stated >= 0xFFFFFFFFu;
    std::string extra;
    if (zip64) {
        // The zip64 extra field: its id, the length of its content, then the unpacked size before
        // the packed one, 8 bytes each.
        put(extra, 0x0001, 2);
        put(extra, 16, 2);
        put(extra, stated, 8);
        put(extra, packed.size(), 8);
    }
    // These fields have the same layout in the local header and in the directory, so both state
    // the same unpacked size. The CRC and the packed size are always the true ones.
    auto sizes = [&](std::string& out) {
        put(out, crc, 4);
        put(out, zip64 ? 0xFFFFFFFFu : packed.size(), 4);
        put(out, zip64 ? 0xFFFFFFFFu : stated, 4);
        put(out, name.size(), 2);
        put(out, extra.size(), 2);
    };
    std::string zip;
    put(zip, 0x04034b50, 4);
    put(zip, zip64 ? 45 : 20, 2);
    put(zip, 0, 2); // flags
    put(zip, 8, 2); // deflated
    put(zip, 0, 4); // time and date
    sizes(zip);
    zip += name + extra + packed;
    const size_t directory = zip.size();
    put(zip, 0x02014b50, 4);
    put(zip, zip64 ? 45 : 20, 2);
    put(zip, zip64 ? 45 : 20, 2);
    put(zip, 0, 2);
    put(zip, 8, 2);
    put(zip, 0, 4);
    sizes(zip);
    put(zip, 0, 2);  // comment
    put(zip, 0, 2);  // disk
    put(zip, 0, 2);  // internal attributes
    put(zip, 0, 4);  // external attributes
    put(zip, 0, 4);  // local header at 0
    zip += name + extra;
    const size_t directorySize = zip.size() - directory;
    // The end record: disk numbers, one entry on this disk and one in total, then the size and
    // offset by which a reader finds the directory.
    put(zip, 0x06054b50, 4);
    put(zip, 0, 4);
    put(zip, 1, 2);
    put(zip, 1, 2);
    put(zip, directorySize, 4);
    put(zip, directory, 4);
    put(zip, 0, 2);
    return zip;
}

// Forged archives like these once reserved gigabytes, failed with "No error", or threw and so
// kept every download of that frame from completing.
TEST(DownloadArchive, SizesInTheArchiveAreCheckedAgainstWhatIsReadAndEveryDownloadCompletes) {
    TempDir dir;
    Engine engine;
    struct Case {
        const char* name;
        std::string content;
        std::uint64_t stated;
        std::string error; // "{dir}" replaced; the start of the text
    };
    const std::string zeros(200'000, '\0');
    // The first two are refused for the stated size alone, which is above 67108864 (64 MiB),
    // though the content is 4 bytes. The other two pass that check and fail while unpacking:
    // 200,000 bytes against 100 stated, and 10 against 1000.
    const Case cases[] = {
        {"claims4GiB", "tiny", 0xFFFFFFF0u,
         "entry e.bin in archive {dir}/claims4GiB.obb is too large (4294967280 bytes, at most 67108864)"},
        {"zip64Claims2To62", "tiny", std::uint64_t(1) << 62,
         "entry e.bin in archive {dir}/zip64Claims2To62.obb is too large (4611686018427387904 bytes, at most 67108864)"},
        {"unpacksToMore", zeros, 100,
         "broken archive {dir}/unpacksToMore.obb: cannot read e.bin: it unpacks to more than the 100 bytes its header states"},
        {"unpacksToLess", "ten bytes.", 1000,
         "broken archive {dir}/unpacksToLess.obb: cannot read e.bin: it unpacks to 10 bytes, not the 1000 its header states"},
    };
    std::vector<std::shared_ptr<Download>> downloads;
    for (const Case& c : cases) {
        ASSERT_EQ(writeAllText(dir / (std::string(c.name) + ".obb"), forgedArchive("e.bin", c.content, c.stated)), "");
        downloads.push_back(Download::start("jar:file://" + dir / (std::string(c.name) + ".obb") + "!/e.bin"));
    }
    ASSERT_EQ(writeAllText(dir / "good.obb", forgedArchive("e.bin", "fine", 4)), "");
    // Started last in the same frame as the failing ones, so it shows that they do not keep it
    // from completing.
    auto good = Download::start("jar:file://" + dir / "good.obb" + "!/e.bin");
    engine.step();
    EXPECT_TRUE(good->isDone());
    EXPECT_EQ(good->error(), "");
    EXPECT_EQ(good->text(), "fine");
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_TRUE(downloads[i]->isDone());
        EXPECT_TRUE(downloads[i]->error().starts_with(fill(cases[i].error, dir.path()))) << downloads[i]->error();
        EXPECT_EQ(downloads[i]->error().find("No error"), std::string::npos) << downloads[i]->error();
        // A failed download must not hand out the part it had already unpacked.
        EXPECT_TRUE(downloads[i]->bytes().empty());
    }
}

} // namespace
} // namespace ds
