/*
 * Runs the UI lint over a small scene that breaks no rule, then over copies of it with one flaw
 * added. UiLintScene builds the screen, camera, canvas, sheet and button; a test adds elements
 * through box() and label() and calls lint(), which brings the layout up to date before the rules
 * are checked. Since the starting scene gives no problems, whatever is reported comes from what
 * the test added. Some tests check the opposite, that rounded corners, outlines and covered
 * elements raise no false alarm.
 */
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/lint/UiLint.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ds {
namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kInk{0.1f, 0.1f, 0.1f, 1};

// A 1080x1920 screen at 320 dpi: 2 px per dp, one canvas unit per pixel. The clean scene is an
// opaque sheet over the upper half of a 3D view, holding one good button with a label.
class UiLintScene {
public:
    // The source's screen values reach Input at a step, so one is run before the camera and canvas
    // are made. The button is 240 x 120 px, which is 120 x 60 dp, and its 32 px label is 16 sp.
    UiLintScene() : input(engine, std::make_unique<ScriptedInputSource>()) {
        auto& state = static_cast<ScriptedInputSource*>(input.source())->state;
        state.screenWidth = 1080;
        state.screenHeight = 1920;
        state.screenDpi = 320;
        engine.step();
        engine.scene().createObject("camera")->addComponent<Camera>();
        canvas = ui("canvas", nullptr);
        canvas->addComponent<Canvas>();
        sheet = box("sheet", canvas, {0, 960, 1080, 960}, kWhite);
        GameObject* ok = box("ok", sheet, {100, 1500, 240, 120}, {0.2f, 0.3f, 0.7f, 1});
        ok->addComponent<Button>();
        label("label", ok, {100, 1500, 240, 120}, "OK", 32, kWhite);
    }

    // A null parent puts the object at the top of the scene. The RectTransform is handed over at
    // creation, which place() relies on for its cast.
    GameObject* ui(const char* name, GameObject* parent) {
        return engine.scene().createObject(name, parent ? &parent->transform() : nullptr, std::make_unique<RectTransform>());
    }
    // rect in screen pixels: left, bottom, width, height
    GameObject* place(const char* name, GameObject* parent, Rect rect) {
        GameObject* go = ui(name, parent);
        auto& rt = static_cast<RectTransform&>(go->transform());
        rt.setAnchorMin({0, 0});
        rt.setAnchorMax({0, 0});
        rt.setPivot({0, 0});
        rt.setSizeDelta(rect.size());
        // Anchors and pivot all sit at the lower left, so the position is counted from the
        // parent's lower-left corner. The button at (100, 1500) in the sheet at (0, 960) gets
        // (100, 540). A parent must therefore be placed before its children; the canvas never is,
        // and the map then inserts a default Rect whose min() serves as its origin.
        const Vec2 origin = parent ? placed[parent].min() : Vec2(0, 0);
        rt.setAnchoredPosition(rect.min() - origin);
        placed[go] = rect;
        return go;
    }
    GameObject* box(const char* name, GameObject* parent, Rect rect, Color color) {
        GameObject* go = place(name, parent, rect);
        go->addComponent<Image>()->color = color;
        return go;
    }
    // The label is returned so that a case can change it further, as the overflow case does with
    // wrap. It is no raycast target, so it does not stand between a touch and the button below it.
    Label* label(const char* name, GameObject* parent, Rect rect, const char* text, float size, Color color) {
        Label* l = place(name, parent, rect)->addComponent<Label>();
        l->text = text;
        l->fontSize = size;
        l->color = color;
        l->alignment = TextAlignment::MiddleCenter;
        l->raycastTarget = false;
        return l;
    }
    // The step and the canvas refresh come first, so that objects added since the constructor are
    // laid out when the rules look at them.
    std::vector<UiLintProblem> lint() {
        engine.step();
        Canvas::refreshAll();
        return lintUi(engine.scene());
    }

    // Declared before input, which is constructed with it.
    Engine engine;
    Input input;
    GameObject* canvas = nullptr;
    GameObject* sheet = nullptr;
    std::map<GameObject*, Rect> placed; // screen rects, so children are given in screen pixels too
};

// The baseline for the tests below: expecting exactly one problem after adding a flaw makes sense
// only if there are none before.
TEST(UiLintTest, TheCleanSceneHasNoProblems) {
    UiLintScene scene;
    for (const UiLintProblem& p : scene.lint()) ADD_FAILURE() << ruleName(p.rule) << " " << p.text;
}

TEST(UiLintTest, EachBrokenRuleIsReportedWithTheObjectsPath) {
    struct Case {
        const char* what;
        UiLintRule rule;
        const char* path;
        // Adds the flaw to a fresh scene. It should break one rule and no other, so the sizes,
        // colours and places in a case are chosen to satisfy the remaining rules.
        std::function<void(UiLintScene&)> breakIt;
    };
    // At 2 px per dp, 80 px is the 40 dp button and a font size of 20 is the 10 sp caption.
    const std::vector<Case> cases = {
        {"a 40 dp button", UiLintRule::TargetSize, "canvas/sheet/small",
         [](UiLintScene& s) { s.box("small", s.sheet, {600, 1200, 80, 80}, kInk)->addComponent<Button>(); }},
        // two good buttons 5 dp apart: the first in tree order names the other
        {"buttons 5 dp apart", UiLintRule::TargetSpacing, "canvas/sheet/left",
         [](UiLintScene& s) {
             // This one ends at x = 100 + 120 = 220 and the next starts at 230, a gap of 10 px or
             // 5 dp. Both are 60 dp wide and high, so TargetSize stays quiet.
             s.box("left", s.sheet, {100, 1000, 120, 120}, kInk)->addComponent<Button>();
             s.box("right", s.sheet, {230, 1000, 120, 120}, kInk)->addComponent<Button>();
         }},
        {"a 10 sp caption", UiLintRule::TextSize, "canvas/sheet/caption",
         [](UiLintScene& s) { s.label("caption", s.sheet, {500, 1100, 400, 100}, "Klein", 20, kInk); }},
        {"pale grey text on white", UiLintRule::TextContrast, "canvas/sheet/pale",
         [](UiLintScene& s) { s.label("pale", s.sheet, {500, 1100, 400, 100}, "Bleek", 32, {0.85f, 0.85f, 0.85f, 1}); }},
        // a swatch of almost the sheet's white, without an outline
        {"a white swatch", UiLintRule::BoundaryContrast, "canvas/sheet/swatch",
         [](UiLintScene& s) { s.box("swatch", s.sheet, {600, 1200, 120, 120}, {0.97f, 0.97f, 0.96f, 1})->addComponent<Button>(); }},
        // its name below it is not its own text: the disc's edge must still show
        {"a white swatch with its name below", UiLintRule::BoundaryContrast, "canvas/sheet/named",
         [](UiLintScene& s) {
             // The label is a child of the swatch but spans y 1120 to 1180, wholly below the
             // swatch's lower edge at 1200.
             GameObject* swatch = s.box("named", s.sheet, {600, 1200, 120, 120}, {0.97f, 0.97f, 0.96f, 1});
             swatch->addComponent<Button>();
             s.label("name", swatch, {560, 1120, 200, 60}, "Wit", 32, kInk);
         }},
        {"a line wider than its rect", UiLintRule::TextOverflow, "canvas/sheet/long",
         [](UiLintScene& s) { s.label("long", s.sheet, {500, 1100, 200, 100}, "Een veel te lange regel", 32, kInk)->wrap = false; }},
        {"a see-through sheet over the 3D", UiLintRule::TranslucentSheet, "canvas/lower",
         [](UiLintScene& s) { s.box("lower", s.canvas, {0, 0, 1080, 600}, {1, 1, 1, 0.7f}); }},
        // the rounded corner lets the 3D show where the text stands
        {"text in a sheet's rounded corner", UiLintRule::TextContrast, "canvas/sheet/corner",
         [](UiLintScene& s) {
             // The corner's arc has its centre at (300, 1620). The middle of the label, (60,
             // 1860), is about 339 px from it and so beyond the radius of 300, where the sheet is
             // cut away.
             auto* sheet = s.sheet->getComponent<Image>();
             sheet->cornerRadius = 300;
             sheet->roundedCorners = RoundedCorners::Top;
             s.label("corner", s.sheet, {0, 1820, 120, 80}, "Hoek", 32, kInk);
         }},
    };
    for (const Case& c : cases) {
        // A new scene for each case, so that flaws do not add up.
        UiLintScene scene;
        c.breakIt(scene);
        const std::vector<UiLintProblem> problems = scene.lint();
        // An assertion, because problems[0] is read next. A second problem fails it too, which
        // catches a case that breaks more than it meant to.
        ASSERT_EQ(problems.size(), 1u) << c.what << (problems.empty() ? "" : ": " + problems.front().text);
        EXPECT_EQ(problems[0].rule, c.rule) << c.what << ": " << problems[0].text;
        EXPECT_EQ(problems[0].path, c.path) << c.what;
    }
}

TEST(UiLintTest, ASheetWithRoundedCornersIsStillOpaque) {
    UiLintScene scene;
    auto* sheet = scene.sheet->getComponent<Image>();
    // The arcs take up the outer 84 px at either side, while the title runs from x = 200 to 600.
    // No text stands over a cut corner, unlike the corner case above.
    sheet->cornerRadius = 84;
    sheet->roundedCorners = RoundedCorners::Top;
    scene.label("title", scene.sheet, {200, 1800, 400, 100}, "Titel", 32, kInk);
    for (const UiLintProblem& p : scene.lint()) ADD_FAILURE() << ruleName(p.rule) << " " << p.text;
}

TEST(UiLintTest, AnOutlineGivesAPaleControlItsEdge) {
    UiLintScene scene;
    GameObject* swatch = scene.box("swatch", scene.sheet, {600, 1200, 120, 120}, {0.97f, 0.97f, 0.96f, 1});
    swatch->addComponent<Button>();
    // The outline covers the swatch and the fill is inset by 4 px on each side, which leaves a
    // darker ring of 2 dp. The swatch and fill have the pale colour that fails BoundaryContrast
    // without such a ring.
    GameObject* outline = scene.box("outline", swatch, {600, 1200, 120, 120}, {0.47f, 0.45f, 0.49f, 1});
    scene.box("fill", outline, {604, 1204, 112, 112}, {0.97f, 0.97f, 0.96f, 1});
    for (const UiLintProblem& p : scene.lint()) ADD_FAILURE() << ruleName(p.rule) << " " << p.text;
}

// What an opaque sheet or a later element hides, the user does not meet.
TEST(UiLintTest, CoveredElementsAreNotJudged) {
    UiLintScene scene;
    scene.label("pale", scene.sheet, {500, 1100, 400, 100}, "Bleek", 20, {0.9f, 0.9f, 0.9f, 1});
    scene.box("small", scene.sheet, {600, 1300, 60, 60}, kInk)->addComponent<Button>();
    // Same rect as the sheet, but added to the canvas later and so drawn over it. The label (10
    // sp, pale) and the button (30 dp) under it would otherwise be reported.
    scene.box("cover", scene.canvas, {0, 960, 1080, 960}, kWhite);
    EXPECT_TRUE(scene.lint().empty());
}

TEST(UiLintTest, ContrastRatioFollowsTheWcagFormula) {
    // The ratio is (lighter + 0.05) / (darker + 0.05) in relative luminance: white on black gives
    // 1.05 / 0.05 = 21, and equal colours give 1.
    EXPECT_NEAR(contrastRatio({0, 0, 0, 1}, {1, 1, 1, 1}), 21, 0.01);
    EXPECT_NEAR(contrastRatio({1, 1, 1, 1}, {1, 1, 1, 1}), 1, 0.001);
    EXPECT_NEAR(contrastRatio({0.4627f, 0.4627f, 0.4627f, 1}, {1, 1, 1, 1}), 4.54, 0.02); // #767676, the 4.5:1 grey
}

} // namespace
} // namespace ds
