/*
 * Exercises the brochure copy, the link openers and the brochure arrow without a window, and
 * judges them by the recorded addresses, the log and the files on disk. The record of opened
 * addresses outlives a single test, so both fixtures clear it before and after. In the Brochure
 * fixture a test first arranges device and files and then calls start(); in Links the application
 * starts as a member, before the test body.
 */
#include "catalogue/CatalogueScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/services/Application.h"
#include "platform/services/ScopedApplication.h"
#include "platform/core/FileSystem.h"
#include "platform/services/UrlOpener.h"
#include "sharing/OpenDoorUrl.h"
#include "sharing/OpenSeriesUrl.h"
#include "sharing/PDFHandler.h"
#include "sharing/PijlManagerARbrochure.h"
#include "sharing/openURL.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace ds {
namespace {

using test::TempDir;
using Urls = std::vector<std::string>;

class Brochure : public ::testing::Test {
protected:
    void SetUp() override {
        clearOpenedUrls();
        createDirectory(dir / "packaged");
        createDirectory(dir / "data");
        writeAllText(dir / "packaged/brochure.pdf", "%PDF-1.4 the brochure");
        device->runsFromExpansionFile = false;
    }
    void TearDown() override { clearOpenedUrls(); }

    // The settings are filled in right after the component is added and before a frame runs, so
    // the first frame already finds them.
    PDFHandler* handler() {
        PDFHandler* h = engine.scene().createObject("Brochure")->addComponent<PDFHandler>();
        h->fileName = "brochure.pdf";
        h->onlinePath = "https://www.doorsight.example/brochure.pdf";
        return h;
    }
    // The caller has to keep the returned object for the whole test; as an unnamed temporary it
    // would end with the statement. It is given device, so a test picks the platform before
    // calling it.
    ScopedApplication start() {
        return ScopedApplication({.persistentDataPath = dir / "data", .packagedFolder = dir / "packaged",
                                  .device = device, .headless = true});
    }
    std::string copy() const {
        Bytes bytes;
        return readAllBytes(dir / "data/brochure.pdf", bytes).empty() ? std::string(bytes.begin(), bytes.end()) : "<none>";
    }

    TempDir dir;
    std::shared_ptr<DeviceProfile> device = std::make_shared<DeviceProfile>();
    LogCapture log;
    Engine engine;
};

TEST_F(Brochure, OnAndroidTheCopyIsMadeBeforeUseAndOpenedAsAFile) {
    ScopedApplication app = start();
    PDFHandler* h = handler();
    engine.step(); // before the first frame: the download starts
    h->openPDF();  // too early: the copy is not there yet, but its address is
    engine.step();
    EXPECT_EQ(copy(), "%PDF-1.4 the brochure");
    EXPECT_TRUE(log.contains("I doorsight: [Brochure] Done moving brochure.pdf"));
    h->openPDF();
    const std::string local = "file://" + (dir / "data") + "/brochure.pdf";
    EXPECT_EQ(openedUrls(), (Urls{local, local}));
}

TEST_F(Brochure, ElsewhereTheWebAddressOpensAndNoFileIsTouched) {
    device->platform = RuntimePlatform::Desktop;
    ScopedApplication app = start();
    PDFHandler* h = handler();
    engine.run(3);
    h->openPDF();
    EXPECT_EQ(copy(), "<none>");
    EXPECT_EQ(openedUrls(), (Urls{"https://www.doorsight.example/brochure.pdf"}));
}

TEST_F(Brochure, AFailedReadKeepsTheEarlierCopy) {
    // The earlier copy's text differs from the packaged one, so an overwrite would show; with the
    // packaged file gone the read fails. One error over three frames also shows that the failure
    // is not repeated each frame.
    writeAllText(dir / "data/brochure.pdf", "%PDF-1.4 copied at an earlier start");
    deleteFile(dir / "packaged/brochure.pdf");
    ScopedApplication app = start();
    handler();
    engine.run(3);
    EXPECT_EQ(copy(), "%PDF-1.4 copied at an earlier start");
    EXPECT_EQ(log.count(LogLevel::Error), 1u) << testing::PrintToString(log.lines());
    EXPECT_FALSE(log.contains("I doorsight: [Brochure] Done moving brochure.pdf"));
}

class Links : public ::testing::Test {
protected:
    void SetUp() override { clearOpenedUrls(); }
    void TearDown() override { clearOpenedUrls(); }

    // The order of the members matters: the application takes its data path from dir, and scene
    // and manager come out of c, so dir and c have to be declared before them.
    TempDir dir;
    ScopedApplication app{{.persistentDataPath = dir.path(), .headless = true}};
    LogCapture log;
    Engine engine;
    test::CatalogueScene c;
    Scene& scene = c.scene;
    SeriesManager* manager = c.manager;
};

TEST_F(Links, PagesOfTheCurrentDoorAndSeriesAreLookedUpAtTheTap) {
    Serie* linden = c.addSerie("Linden");
    linden->url = "https://www.doorsight.example/linden";
    Product* first = c.addDoor(linden, "L01");
    Product* second = c.addDoor(linden, "L02");
    first->url = "https://www.doorsight.example/linden/L01";
    second->url = "https://www.doorsight.example/linden/L02";
    OpenDoorUrl* doorPage = scene.createObject("Door page")->addComponent<OpenDoorUrl>();
    doorPage->seriesmanager = manager;
    OpenSeriesUrl* seriesPage = scene.createObject("Series page")->addComponent<OpenSeriesUrl>();
    seriesPage->seriesManager = manager;
    openURL* fixed = scene.createObject("Fixed")->addComponent<openURL>();
    c.load(engine);

    manager->activateSerie(linden);
    linden->activateProduct(first);
    // Two taps on the same opener have to give different pages, which fails if the address is kept
    // from an earlier moment than the tap.
    doorPage->open();
    linden->activateProduct(second);
    doorPage->open();
    seriesPage->open();
    fixed->open("");
    fixed->open("https://www.doorsight.example/contact?x=1&y=2");
    EXPECT_EQ(openedUrls(), (Urls{"https://www.doorsight.example/linden/L01", "https://www.doorsight.example/linden/L02",
                                  "https://www.doorsight.example/linden", "",
                                  "https://www.doorsight.example/contact?x=1&y=2"}));
}

TEST_F(Links, NoCurrentChoiceOrNoRegistryOpensNothing) {
    c.load(engine);
    // Hides the fixture's member of the same name: objects made after load go into the engine's
    // scene.
    Scene& scene = engine.scene();
    OpenDoorUrl* doorPage = scene.createObject("Door page")->addComponent<OpenDoorUrl>();
    OpenSeriesUrl* seriesPage = scene.createObject("Series page")->addComponent<OpenSeriesUrl>();
    doorPage->open();
    EXPECT_TRUE(log.contains("E doorsight: [Door page] OpenDoorUrl.seriesmanager is not set"));
    doorPage->seriesmanager = manager;
    seriesPage->seriesManager = manager;
    doorPage->open();
    seriesPage->open();
    EXPECT_TRUE(openedUrls().empty());
    // Two warnings, one for each opener that has a registry but no current choice; the missing
    // registry above counts as an error, not a warning.
    EXPECT_EQ(log.count(LogLevel::Warning), 2u);
}

TEST_F(Links, TheBrochureArrowFollowsTheViewBeingActiveInTheScene) {
    c.load(engine);
    Scene& scene = engine.scene();
    struct Case {
        bool parentActive, viewActive;
        const char* line;
        bool arrowShown;
    };
    const Case cases[] = {
        {true, true, "I doorsight: [Arrows] actief", true},
        {true, false, "I doorsight: [Arrows] non actief", false},
        {false, true, "I doorsight: [Arrows] non actief", false}, // its own flag is set, a parent's is not
    };
    for (const Case& c : cases) {
        GameObject* parent = scene.createObject("Views");
        GameObject* view = scene.createObject("AR brochure", &parent->transform());
        GameObject* arrow = scene.createObject("Terug");
        PijlManagerARbrochure* arrows = scene.createObject("Arrows")->addComponent<PijlManagerARbrochure>();
        arrows->brochureAR = view;
        arrows->terugPijlARBrochure = arrow;
        parent->setActive(c.parentActive);
        view->setActive(c.viewActive);
        // The arrow starts in the opposite state, so click() has to change it for the check to
        // pass. The log is cleared to leave out lines from the set-up: exactly one line, from the
        // click, may remain.
        arrow->setActive(!c.arrowShown);
        log.clear();
        arrows->click();
        EXPECT_EQ(log.lines(), (std::vector<std::string>{c.line}));
        EXPECT_EQ(arrow->activeSelf(), c.arrowShown) << c.line;
    }
}

} // namespace
} // namespace ds
