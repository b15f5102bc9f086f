#include "catalogue/EventManager.h"
#include "placement/ObjectSelectHandler.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/reflection/TypeRegistry.h"
#include "player/AppTypes.h"
#include "player/Monkey.h"
#include "player/MonkeyTestProbe.h"

#include <gtest/gtest.h>

namespace {

// Every test starts from the state the app starts with, so the tests pass in any order: the app's
// types and asset loaders and nothing a test registered, an idle input, empty change-hub and selection notification lists.
// Engines, inputs and captures undo themselves when they go; one still current was leaked.
class FreshGlobals : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        if (ds::Engine::currentOrNull()) ADD_FAILURE() << "an engine of an earlier test is still running";
        ds::TypeRegistry::global().clear();
        ds::AssetLibrary::global().reset();
        ds::registerAllTypes();
        ds::Input::resetIdle();
        ds::EventManager::resetAll();
        ds::ObjectSelectHandler::resetNotifications();
    }
};

} // namespace

int main(int argc, char** argv) {
    // the monkey's run: this binary started afresh by a test, with the app's types and the test's probe
    if (ds::isMonkeyRun(argc, argv)) {
        ds::registerAllTypes();
        ds::test::registerMonkeyTestProbe();
        return ds::playMonkeyRun(argc, argv);
    }
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshGlobals);
    return RUN_ALL_TESTS();
}
