#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Scene.h"
#include "platform/services/Application.h"
#include "platform/services/Download.h"
#include "support/TempDir.h"
#include "support/ZipWriter.h"

#include <gtest/gtest.h>

namespace ds {
namespace {

using test::TempDir;

// Bytes that do not compress, so that the packed entry is as long as its content.
std::string movieBytes() {
    std::string out(5000, '\0');
    unsigned x = 12345;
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
        writeAllText(dir / "broken.obb", "PK\x03\x04 but nothing a zip reader can use");
        // a sound directory, but the movie's stored bytes were changed after packing
        Bytes damaged;
        ASSERT_EQ(readAllBytes(archive, damaged), "");
        const std::string packed(damaged.begin(), damaged.end());
        const size_t movie = packed.find("assets/movie.m4v") + 2500;
        damaged[movie] ^= 0x55;
        ASSERT_EQ(writeAllBytes(dir / "damaged.obb", damaged), "");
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
    std::shared_ptr<Download> download;
    long long startedIn = -1, resumedIn = -1;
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
    EXPECT_EQ(fetcher->resumedIn, fetcher->startedIn + 1);
    EXPECT_EQ(fetcher->download->text(), "<set/>");
}

TEST_F(DownloadFixture, PackagedDataOfTheBuildArchiveAndOfTheFolderAgree) {
    const std::string assets = DOORSIGHT_ASSET_DIR;
    Bytes expected;
    ASSERT_EQ(readAllBytes(assets + "/packaged/README.txt", expected), "");

    auto device = std::make_shared<DeviceProfile>();
    std::vector<std::shared_ptr<Download>> downloads;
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
