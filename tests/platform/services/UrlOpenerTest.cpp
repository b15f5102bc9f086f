#include "platform/core/Log.h"
#include "platform/core/FileSystem.h"
#include "platform/services/Application.h"
#include "platform/services/ScopedApplication.h"
#include "platform/services/UrlOpener.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <sys/stat.h>

namespace ds {
namespace {

using test::TempDir;

// The opener program and the list of opened URLs outlive a single test, so they are reset here to
// keep tests independent.
class UrlOpenerFixture : public ::testing::Test {
protected:
    void SetUp() override { clearOpenedUrls(); }
    void TearDown() override {
        setUrlOpenerProgram("xdg-open");
        clearOpenedUrls();
    }
    TempDir dir;
};

TEST_F(UrlOpenerFixture, HeadlessRecordsAndLogsWithoutSpawning) {
    ScopedApplication app({.headless = true});
    // With a program that does not exist, an attempt to spawn it would show up as a logged error.
    setUrlOpenerProgram(dir / "never-there");
    LogCapture log;
    openUrl("https://example.test/deur");
    openUrl("");
    EXPECT_EQ(openedUrls(), (std::vector<std::string>{"https://example.test/deur", ""}));
    EXPECT_TRUE(log.contains("I doorsight: open URL https://example.test/deur"));
    EXPECT_EQ(log.count(LogLevel::Error), 0u) << "nothing was spawned";
    EXPECT_EQ(waitForUrlOpeners(), 0);
}

// The opener writes how many arguments it got and the first one; a shell would have run the
// command substitution and split the text.
TEST_F(UrlOpenerFixture, WindowedSpawnsTheOpenerWithTheUrlAsItsOnlyArgument) {
    ScopedApplication app({.headless = false});
    const std::string script = dir / "opener.sh";
    const std::string out = dir / "args.txt";
    ASSERT_EQ(writeAllText(script, "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + out + "'\n"), "");
    chmod(script.c_str(), 0755);
    setUrlOpenerProgram(script);

    const std::string odd = "https://example.test/a b?x=1&y=$(touch " + dir.path() + "/pwned);`id`";
    openUrl(odd);
    // The wait must come before the read, because the script writes args.txt in its own process.
    ASSERT_EQ(waitForUrlOpeners(), 1);
    Bytes args;
    ASSERT_EQ(readAllBytes(out, args), "");
    EXPECT_EQ(std::string(args.begin(), args.end()), "1|" + odd);
    EXPECT_FALSE(fileExists(dir / "pwned"));
}

// Only web pages and files reach the opener: it would take "--help" as its option and hand other
// schemes to whatever program claims them.
TEST_F(UrlOpenerFixture, WindowedOpensOnlyWebPagesAndFiles) {
    ScopedApplication app({.headless = false});
    const std::string script = dir / "opener.sh";
    const std::string out = dir / "opened.txt";
    ASSERT_EQ(writeAllText(script, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + out + "'\n"), "");
    chmod(script.c_str(), 0755);
    setUrlOpenerProgram(script);
    LogCapture log;
    for (const char* url : {"javascript:alert(1)", "--help", "mailto:info@example.test", "deur.html", "",
                            "HTTPS://example.test/deur", "http://example.test/", "file:///tmp/brochure.pdf"})
        openUrl(url);
    waitForUrlOpeners(); // those that ended early were collected on the way, uncounted
    Bytes opened;
    ASSERT_EQ(readAllBytes(out, opened), "");
    std::multiset<std::string> lines; // the openers run side by side
    std::istringstream text(std::string(opened.begin(), opened.end()));
    for (std::string line; std::getline(text, line);) lines.insert(line);
    EXPECT_EQ(lines, (std::multiset<std::string>{"HTTPS://example.test/deur", "http://example.test/", "file:///tmp/brochure.pdf"}));
    EXPECT_EQ(log.count(LogLevel::Error), 5u);
    EXPECT_TRUE(log.contains("E doorsight: cannot open '--help': only http, https and file addresses are opened"));
}

TEST_F(UrlOpenerFixture, MissingOpenerIsLoggedNotFatal) {
    ScopedApplication app({.headless = false});
    setUrlOpenerProgram(dir / "no-such-opener");
    LogCapture log;
    openUrl("file:///tmp/brochure.pdf");
    // Waiting first lets the count include an error logged only when the opener is collected.
    waitForUrlOpeners();
    EXPECT_EQ(openedUrls().size(), 1u);
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
}

} // namespace
} // namespace ds
