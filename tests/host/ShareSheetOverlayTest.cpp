#include "host/ShareSheetOverlay.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace ds {
namespace {

// Every button of the sheet lies on the screen, on tall phones too: the row of three (with copy and
// save) once ran off the right edge of a 1080x2220 screen.
TEST(ShareSheetOverlay, EveryButtonIsOnTheScreen) {
    struct Case { int width, height; };
    const Case screens[] = {{1080, 1920}, {1080, 2220}, {720, 1280}, {1440, 3200}, {1200, 1920}};
    for (const Case& screen : screens) {
        Engine engine;
        Input input(engine, std::make_unique<ScriptedInputSource>());
        auto& script = *static_cast<ScriptedInputSource*>(input.source());
        script.state.screenWidth = screen.width;
        script.state.screenHeight = screen.height;
        engine.step(); // the input takes the screen's size
        LogCapture log; // no picture to show: logged, not shown
        ShareSheetActions actions;
        actions.copyText = [](const std::string&) { return true; };
        actions.savePicture = [](const std::string&, const std::string&) { return std::string("saved"); };
        GameObject* sheet = showShareSheet({"tekst", "", "", ""}, actions);
        ASSERT_NE(sheet, nullptr);
        Canvas::refreshAll();
        int buttons = 0;
        for (Transform* child : sheet->transform().find("Sheet")->children()) {
            if (!child->gameObject().getComponent<Button>()) continue;
            ++buttons;
            const std::string where =
                child->gameObject().name() + " on " + std::to_string(screen.width) + "x" + std::to_string(screen.height);
            for (const Vec3& corner : static_cast<RectTransform*>(child)->worldCorners()) {
                EXPECT_GE(corner.x, -0.5f) << where;
                EXPECT_LE(corner.x, float(screen.width) + 0.5f) << where;
                EXPECT_GE(corner.y, -0.5f) << where;
                EXPECT_LE(corner.y, float(screen.height) + 0.5f) << where;
            }
        }
        EXPECT_EQ(buttons, 3);
    }
}

// Copying says it copied (or that it could not); saving says what the front-end knows of where the
// picture went, and saves it under the share's name for it.
TEST(ShareSheetOverlay, CopyAndSaveSayWhatHappened) {
    struct Case { bool copies; std::string saveSays; std::string caption, note; };
    const Case cases[] = {
        {true, "Gedownload als deur-kestrel-2027-01-03.png", "Gekopieerd", "tekst\n\nGedownload als deur-kestrel-2027-01-03.png"},
        {false, "", "Tekst kopi\u00ebren", "tekst\n\nDe afbeelding kon niet worden opgeslagen."},
    };
    for (const Case& c : cases) {
        Engine engine;
        Input input(engine, std::make_unique<ScriptedInputSource>());
        engine.step();
        LogCapture log;
        std::string copied, savedAs;
        ShareSheetActions actions;
        actions.copyText = [&](const std::string& text) { copied = text; return c.copies; };
        actions.savePicture = [&](const std::string&, const std::string& name) { savedAs = name; return c.saveSays; };
        GameObject* sheet = showShareSheet({"tekst", "/data/deur0,5.png", "", "deur-kestrel-2027-01-03.png"}, actions);
        ASSERT_NE(sheet, nullptr);
        Transform* body = sheet->transform().find("Sheet");
        Transform* copy = body->find("Tekst kopi\u00ebren");
        copy->gameObject().getComponent<Button>()->click();
        EXPECT_EQ(copied, "tekst");
        EXPECT_EQ(copy->find("Label")->gameObject().getComponent<Label>()->text, c.caption);
        if (!c.copies) {
            EXPECT_EQ(body->find("Text")->gameObject().getComponent<Label>()->text, "tekst\n\nDe tekst kon niet worden gekopieerd.");
        }
        body->find("Afbeelding opslaan\u2026")->gameObject().getComponent<Button>()->click();
        EXPECT_EQ(savedAs, "deur-kestrel-2027-01-03.png") << "the share's name, not the file's";
        EXPECT_EQ(body->find("Text")->gameObject().getComponent<Label>()->text, c.note);
    }
}

} // namespace
} // namespace ds
