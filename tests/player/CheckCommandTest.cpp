/*
 * Runs the player's command line inside the test process and checks its exit code and printed
 * output. The check command is given good and bad scene files, and a headless run loads a scene
 * and dumps it as JSON for comparison. Both go through runCommand, which builds the arguments and
 * captures standard output.
 */
#include "player/Player.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace ds {
namespace {

const std::string kFixtures = std::string(DOORSIGHT_TEST_DIR) + "/fixtures/scene/";

struct CommandRun {
    int exitCode;
    std::string out;
};

// Puts the program name first, as in a real command line, and returns what was printed together
// with the exit code.
CommandRun runCommand(std::vector<std::string> args) {
    args.insert(args.begin(), "doorsight");
    std::vector<char*> argv;
    // The pointers are taken after the insert above, which may move the strings. They stay valid
    // because args lives until the function returns and is not changed again.
    for (auto& a : args) argv.push_back(a.data());
    ::testing::internal::CaptureStdout();
    const int code = runPlayer(static_cast<int>(argv.size()), argv.data());
    return {code, ::testing::internal::GetCapturedStdout()};
}

TEST(CheckCommand, PrintsEveryProblemAndExitsOneOrPrintsNothing) {
    const std::string valid = kFixtures + "valid.json", broken = kFixtures + "broken.json",
                      truncated = kFixtures + "truncated.json", missing = kFixtures + "missing.json",
                      brokenTemplate = kFixtures + "templates/Broken.json";
    struct Case {
        std::vector<std::string> files;
        int exitCode;
        std::string out;
    };
    // Problems come out in the order of the files given, each line starting with its file's path
    // and the place in it. A valid file adds nothing, but one bad file is enough for exit code 1,
    // and the files after it are still checked.
    const Case cases[] = {
        {{valid}, 0, ""},
        {{valid, broken},
         1,
         broken + ": /objects/0/components/0/fieldOfView: expected a number, got a string \"wide\"\n" +
             broken + ": /objects/1/id: duplicate id 'camera'; first used at /objects/0\n" +
             broken + ": /objects/1/components/0/type: unknown component type 'Kamera'\n" +
             broken + ": /objects/2/components/0/size: expected a 3D vector [x, y, z], got a list [10,0.1]\n" +
             broken + ": /objects/2/components/0/colour: unknown field 'colour' of BoxCollider\n"},
        {{truncated, missing},
         1,
         truncated + ": line 5, column 1: malformed JSON: syntax error while parsing value - unexpected end of input; "
                     "expected '[', '{', or a literal\n" +
             missing + ": cannot open the file\n"},
        {{brokenTemplate},
         1,
         brokenTemplate + ": /components/0/size: expected a 3D vector [x, y, z], got a string \"big\"\n" +
             brokenTemplate + ": /children/0/template: template 'Broken' places itself\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"check"};
        args.insert(args.end(), c.files.begin(), c.files.end());
        const CommandRun run = runCommand(args);
        // The message names the last file of the case, which is enough to tell the cases apart.
        EXPECT_EQ(run.exitCode, c.exitCode) << c.files.back();
        EXPECT_EQ(run.out, c.out);
    }
}

TEST(CheckCommand, HeadlessRunDumpsTheSceneItLoaded) {
    // The process id keeps test runs at the same time from writing the same dump file.
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("ds-dump-" + std::to_string(::getpid()) + ".json");
    const CommandRun run = runCommand({"--headless", "--frames", "2", "--scene", kFixtures + "valid.json", "--dump", out.string()});
    ASSERT_EQ(run.exitCode, 0);
    std::ifstream in(out);
    const nlohmann::json dump = nlohmann::json::parse(in);
    // Removed as soon as it is parsed, so a failed expectation below leaves no file behind.
    std::filesystem::remove(out);
    EXPECT_EQ(dump["scene"], "Fixture");
    std::vector<std::string> paths;
    for (const auto& o : dump["objects"]) paths.push_back(o["path"]);
    // A path joins the names from the root down. Siblings that share a name get an index, as with
    // Panel[0] and Panel[1], while a unique name such as Door/Handle stays plain.
    EXPECT_EQ(paths, (std::vector<std::string>{"Main Camera", "Floor", "Door", "Door/Handle", "Canvas",
                                               "Canvas/Panel[0]", "Canvas/Panel[1]"}));

    // A scene with problems must also stop a normal run with exit code 1, not only the check
    // command.
    EXPECT_EQ(runCommand({"--headless", "--scene", kFixtures + "broken.json"}).exitCode, 1);
}

} // namespace
} // namespace ds
