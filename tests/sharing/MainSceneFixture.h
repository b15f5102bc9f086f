#pragma once
// The app's main scene with the generated catalogue, on a data folder of its own: a test may fill
// the settings store first, as an earlier run left it, then start the scene.
#include "catalogue/Product.h"
#include "catalogue/Serie.h"
#include "catalogue/SeriesManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Application.h"
#include "platform/services/ScopedApplication.h"
#include "platform/services/SettingsStore.h"
#include "sharing/CurrentConfiguration.h"
#include "support/ConfigurationPrint.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace ds::test {


class MainSceneFixture : public ::testing::Test {
protected:
    TempDir dir;
    ScopedApplication app{ApplicationSetup{.persistentDataPath = dir / "data", .headless = true}};
    std::unique_ptr<Engine> engine;
    CurrentConfiguration* current = nullptr;
    LogCapture log;

    SettingsStore& settings() { return SettingsStore::shared(); }

    // A start of the app on this data folder, one frame in; the previous start ends first.
    void start() {
        current = nullptr;
        engine.reset();
        engine = std::make_unique<Engine>();
        ASSERT_TRUE(SceneManager::loadSceneFile(DOORSIGHT_ASSET_DIR "/scenes/Main.json", SceneManager::When::Now));
        engine->step();
        current = engine->scene().findFirstComponent<CurrentConfiguration>();
        ASSERT_TRUE(current);
    }

    // The door that stands for a series until one is picked.
    std::string standingDoor(const std::string& serie) const {
        const Serie* s = current->seriesManager->getSerie(serie);
        const Product* door = s ? s->getCurentProduct() : nullptr;
        return door ? door->gameObject().name() : std::string();
    }
};

} // namespace ds::test
