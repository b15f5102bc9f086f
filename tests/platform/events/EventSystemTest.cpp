/*
 * Feeds scripted touches, mouse moves and wheel turns into a small scene and checks which object
 * receives which pointer event. The fixture builds a 3D door with a handle, a button over it and a
 * scroll list, and run() plays a gesture one frame per step. Recorders and click listeners append
 * text to a shared global log, which run() empties before the gesture and hands back after it.
 * Scene, input and scroll state carry over between run() calls inside one test, so the order of
 * cases matters where a test builds on the previous gesture.
 */
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/events/EventSystem.h"
#include "platform/events/SceneRaycaster.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ds {
namespace {

// Global because the recorder and the buttons' lambdas both append to it. The fixture's
// constructor and run() clear it, so entries of an earlier test cannot leak into a comparison.
std::vector<std::string> g_log;
// The event most recently passed to note(). Button listeners bypass note(), and run() does not
// reset this value.
PointerEventData g_lastEvent;

// Builds entries such as door.down#0@handle: the object whose recorder was called, the event, the
// pointer id and the object under the pointer. The two names differ when an event went up to a
// parent, and the last is a dash when the pointer is over nothing.
void note(const std::string& who, const char* what, const PointerEventData& e) {
    g_lastEvent = e;
    g_log.push_back(who + "." + what + "#" + std::to_string(e.pointerId) + "@" + (e.hit ? e.hit.object->name() : "-"));
}

// Takes every pointer event and writes it down.
class EventRecorder : public Component, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler,
                      public DragBeginHandler, public DraggingHandler, public DragEndHandler {
public:
    void onPointerDown(const PointerEventData& e) override { note(name(), "down", e); }
    void onPointerUp(const PointerEventData& e) override { note(name(), "up", e); }
    void onPointerClick(const PointerEventData& e) override { note(name(), "click", e); }
    void onDragBegin(const PointerEventData& e) override { note(name(), "dragBegin", e); }
    void onDrag(const PointerEventData& e) override { note(name(), "drag", e); }
    void onDragEnd(const PointerEventData& e) override { note(name(), "dragEnd", e); }
};

// One frame of a gesture. For a finger's Up the position is not passed on, so a release elsewhere
// needs a Move to that place first; the mouse does use it.
struct Step {
    int pointer; // finger id, or kMousePointerId for the left mouse button
    enum { Down, Move, Up } action;
    Vec2 position;
};

// A 1080x1920 screen. The door (3D box) fills the middle of the screen, roughly x 190..890 and
// y 610..1310; its handle sticks out on the right around (1000, 1135). A button sits over the door's centre;
// a scroll list covers y 200..600 with two tiles, the second one scrolled out of view below it.
class EventRouting : public ::testing::Test {
protected:
    EventRouting() : input(engine, std::make_unique<ScriptedInputSource>()), events(engine) {
        Scene& s = engine.scene();
        GameObject* cam = s.createObject("camera");
        cam->setTag("main");
        cam->transform().setPosition({0, 0, -10});
        cam->addComponent<Camera>();
        cam->addComponent<SceneRaycaster>();

        door = s.createObject("door");
        door->addComponent<BoxCollider>()->size = {4, 4, 1};
        door->addComponent<EventRecorder>();
        // The handle has a collider but no recorder, so a press on it must find its handlers on
        // the parent door.
        GameObject* handle = s.createObject("handle", &door->transform());
        // The door is 4 wide, so its right edge is at 2; a centre at 2.5 puts the handle's middle
        // beyond it.
        handle->transform().setLocalPosition({2.5f, 1, 0});
        handle->addComponent<BoxCollider>();

        GameObject* canvas = ui("canvas", nullptr, {0, 0}, {0, 0}, {0.5f, 0.5f}, {1080, 1920}, {0, 0});
        canvas->addComponent<Canvas>();
        // Anchored to the canvas corners with no extra size, so it spans the whole screen. If it
        // took ray casts, it would cover the door everywhere.
        GameObject* overlay = ui("overlay", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        overlay->addComponent<Image>()->raycastTarget = false; // decoration only

        // Centred on (540, 960) at 200x100, so it spans x 440..640 and y 910..1010. The door
        // presses at y 1200 pass above it.
        GameObject* buttonObject = ui("button", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0});
        buttonObject->addComponent<Image>();
        button = buttonObject->addComponent<Button>();
        button->addListener([] { g_log.push_back("button.click"); });
        GameObject* caption = ui("caption", buttonObject, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0});
        caption->addComponent<Label>()->text = "Kies";

        // Its bottom centre is pinned 200 above the screen's bottom edge, which gives y 200..600
        // over the full width.
        GameObject* list = ui("list", canvas, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {1080, 400}, {0, 200});
        list->addComponent<Image>();
        scroll = list->addComponent<ScrollView>();
        // Pinned by its top edge to the top of the list and 1200 high in a 400 high view, so 800
        // of it lies out of sight at the start. With the pivot on that top edge, its position's y
        // tells how far it has scrolled.
        GameObject* content = ui("content", list, {0, 1}, {1, 1}, {0.5f, 1}, {0, 1200}, {0, 0});
        scroll->content = static_cast<RectTransform*>(&content->transform());
        // The offsets count down from the content's top at y 600: tile1 spans 450..550, inside the
        // view, and tile2 spans 50..150, below the view's lower edge at 200.
        for (auto [name, y] : {std::pair{"tile1", -50.0f}, std::pair{"tile2", -450.0f}}) {
            GameObject* tile = ui(name, content, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {200, 100}, {0, y});
            tile->addComponent<Image>();
            // The listener outlives this loop pass, so it captures its own copy of the string.
            std::string label = std::string(name) + ".click";
            tile->addComponent<Button>()->addListener([label] { g_log.push_back(label); });
        }
        g_log.clear();
        // Runs one frame without input before the test body starts.
        engine.step();
    }

    // Creates an object with a RectTransform and places it. The size is added to the span between
    // the anchors: with equal anchors it is the size itself, with stretched anchors it is the
    // difference from the parent, as in the caption's -20, which makes 180x80 inside a 200x100
    // button.
    GameObject* ui(const char* name, GameObject* parent, Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 size, Vec2 pos) {
        GameObject* go = engine.scene().createObject(name, parent ? &parent->transform() : nullptr, std::make_unique<RectTransform>());
        auto& rt = static_cast<RectTransform&>(go->transform());
        rt.setAnchorMin(aMin);
        rt.setAnchorMax(aMax);
        rt.setPivot(pivot);
        rt.setSizeDelta(size);
        rt.setAnchoredPosition(pos);
        return go;
    }

    // The cast holds because the constructor gives the input a ScriptedInputSource; a test that
    // swaps the source must not call this.
    ScriptedInputSource& script() { return *static_cast<ScriptedInputSource*>(input.source()); }

    // Plays the steps and returns what was logged meanwhile. Fingers not lifted by the steps stay
    // down afterwards, which lets a test continue a gesture in a later call. An empty list still
    // runs one frame.
    std::vector<std::string> run(const std::vector<Step>& steps) {
        g_log.clear();
        for (const Step& s : steps) {
            // The mouse has no separate move call: Down and Move both set a position with the
            // button held, and Up sets it released.
            if (s.pointer == kMousePointerId) script().setMouse(s.position, s.action != Step::Up);
            else if (s.action == Step::Down) script().touchDown(s.pointer, s.position);
            else if (s.action == Step::Move) script().moveTouch(s.pointer, s.position);
            else script().touchUp(s.pointer);
            // A frame per step keeps a press and its release from falling into the same frame.
            engine.step();
        }
        engine.step();
        return std::exchange(g_log, {});
    }

    // Declared first because members are built in this order, and both input and events take the
    // engine in their constructors. They are also destroyed before it.
    Engine engine;
    Input input;
    EventSystem events;
    GameObject* door = nullptr;
    Button* button = nullptr;
    ScrollView* scroll = nullptr;
};

using Log = std::vector<std::string>;

TEST_F(EventRouting, RoutesEachGestureToTheRightObject) {
    struct Case { const char* what; std::vector<Step> steps; Log expected; };
    const Vec2 onDoor{540, 1200};
    // The expected lists fix the order within a gesture as well: the move that starts a drag gives
    // dragBegin and drag together, and a release gives up, then click, then dragEnd. Once a drag
    // has begun, its events keep going to the door even where the pointer is over nothing.
    const std::vector<Case> cases = {
        {"tap on a button over the door reaches only the button",
         {{0, Step::Down, {540, 960}}, {0, Step::Up, {540, 960}}}, {"button.click"}},
        {"tap on the button's caption bubbles up to the button",
         {{0, Step::Down, {450, 960}}, {0, Step::Up, {450, 960}}}, {"button.click"}},
        {"tap on empty UI space over the door reaches the door",
         {{0, Step::Down, onDoor}, {0, Step::Up, onDoor}}, {"door.down#0@door", "door.up#0@door", "door.click#0@door"}},
        {"moving 9 px is still a tap",
         {{0, Step::Down, onDoor}, {0, Step::Move, onDoor + Vec2(9, 0)}, {0, Step::Up, onDoor + Vec2(9, 0)}},
         {"door.down#0@door", "door.up#0@door", "door.click#0@door"}},
        {"moving 10 px begins a drag; the door takes both, so the release still clicks",
         {{0, Step::Down, onDoor}, {0, Step::Move, onDoor + Vec2(0, 10)}, {0, Step::Move, onDoor + Vec2(0, 30)},
          {0, Step::Up, onDoor + Vec2(0, 30)}},
         {"door.down#0@door", "door.dragBegin#0@door", "door.drag#0@door", "door.drag#0@door", "door.up#0@door",
          "door.click#0@door", "door.dragEnd#0@door"}},
        {"releasing off the door is no click",
         {{0, Step::Down, onDoor}, {0, Step::Move, {1000, 1800}}, {0, Step::Up, {1000, 1800}}},
         {"door.down#0@door", "door.dragBegin#0@-", "door.drag#0@-", "door.up#0@-", "door.dragEnd#0@-"}},
        {"a second finger carries its own id",
         {{0, Step::Down, {50, 1800}}, {1, Step::Down, onDoor}, {1, Step::Up, onDoor}, {0, Step::Up, {50, 1800}}},
         {"door.down#1@door", "door.up#1@door", "door.click#1@door"}},
        {"the mouse is pointer -1 when no finger is down",
         {{kMousePointerId, Step::Down, onDoor}, {kMousePointerId, Step::Up, onDoor}},
         {"door.down#-1@door", "door.up#-1@door", "door.click#-1@door"}},
        {"a tap on the handle goes to the door, its nearest parent with handlers",
         {{0, Step::Down, {1000, 1135}}, {0, Step::Up, {1000, 1135}}}, {"door.down#0@handle", "door.up#0@handle", "door.click#0@handle"}},
        {"a tile in the list takes a tap", {{0, Step::Down, {540, 500}}, {0, Step::Up, {540, 500}}}, {"tile1.click"}},
        {"dragging a tile scrolls the list instead of clicking the tile",
         {{0, Step::Down, {540, 500}}, {0, Step::Move, {540, 510}}, {0, Step::Up, {540, 510}}}, {}},
        {"a tile scrolled out of the list's view takes no tap", {{0, Step::Down, {540, 100}}, {0, Step::Up, {540, 100}}}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.steps), c.expected) << c.what;
        // Drops any contact left by the case and lets two frames pass, so the next case starts
        // with no finger down.
        script().state.contacts.clear();
        engine.step();
        engine.step();
        g_log.clear();
    }
}

TEST_F(EventRouting, EventsOnA3DObjectCarryTheHitPointAndCamera) {
    // There is no Up, so the drag is still going on when the last event is inspected. The move of
    // 30 px is well past the distance that starts a drag.
    run({{0, Step::Down, {540, 1200}}, {0, Step::Move, {540, 1230}}});
    EXPECT_EQ(g_lastEvent.pressPosition, Vec2(540, 1200));
    EXPECT_EQ(g_lastEvent.position, Vec2(540, 1230));
    EXPECT_TRUE(g_lastEvent.dragging);
    ASSERT_TRUE(g_lastEvent.pressHit);
    EXPECT_FALSE(g_lastEvent.pressHit.isUi);
    EXPECT_NEAR(g_lastEvent.pressHit.worldPosition.z, -0.5f, 1e-4f) << "on the door's front face";
    // The door is 4 units over about 700 px, so 240 px above the centre is about 1.37 units up.
    // Measured from the camera itself the slanted ray would be about 9.6 long, which the upper
    // bound below rules out.
    EXPECT_GT(g_lastEvent.pressHit.distance, 9.0f) << "from the near plane, about 9.5 units in front of the camera";
    EXPECT_LT(g_lastEvent.pressHit.distance, 9.5f);
    EXPECT_EQ(g_lastEvent.pressHit.camera.get(), Camera::main());
}

TEST_F(EventRouting, SceneRaycastsKeepToTheCameraAndEventLayers) {
    auto* caster = Camera::main()->gameObject().getComponent<SceneRaycaster>();
    struct Case { const char* what; int doorLayer; LayerMask cullingMask, eventMask; bool reachesDoor; };
    // The third and fourth rows each take bit 5 out of a single mask, which shows that either mask
    // alone is enough to keep the door from being hit.
    const std::vector<Case> cases = {
        {"defaults", 0, kEverythingMask, kDefaultRaycastLayers, true},
        {"door on the ignore-ray-cast layer", kIgnoreRaycastLayer, kEverythingMask, kDefaultRaycastLayers, false},
        {"camera does not draw the door's layer", 5, ~(1u << 5), kEverythingMask, false},
        {"event mask leaves the door's layer out", 5, kEverythingMask, ~(1u << 5), false},
        {"both allow the door's layer", 5, 1u << 5, 1u << 5, true},
    };
    for (const auto& c : cases) {
        door->setLayer(c.doorLayer);
        Camera::main()->cullingMask = c.cullingMask;
        caster->eventMask = c.eventMask;
        // A tap that reaches the door logs three entries: down, up and click.
        EXPECT_EQ(run({{0, Step::Down, {540, 1200}}, {0, Step::Up, {540, 1200}}}).size(), c.reachesDoor ? 3u : 0u) << c.what;
    }
}

TEST_F(EventRouting, CancelledTouchEndsWithoutAClick) {
    run({{0, Step::Down, {540, 1200}}});
    // The cancel is set between frames, so the single frame of the empty run() below is the one
    // that reports it. The earlier down was already taken out of the log.
    script().cancelTouch(0);
    EXPECT_EQ(run({}), (Log{"door.up#0@door"}));
}

TEST_F(EventRouting, ButtonThatIsNotInteractableSwallowsTheTap) {
    // The button's picture still takes the press, so neither the listener nor the door behind it
    // hears anything.
    button->interactable = false;
    EXPECT_EQ(run({{0, Step::Down, {540, 960}}, {0, Step::Up, {540, 960}}}), Log{});
    button->gameObject().setActive(false);
    EXPECT_EQ(run({{0, Step::Down, {540, 960}}, {0, Step::Up, {540, 960}}}),
              (Log{"door.down#0@door", "door.up#0@door", "door.click#0@door"}))
        << "a hidden button no longer covers the door";
}

TEST_F(EventRouting, DraggingScrollsTheListClampedToItsContent) {
    auto* content = scroll->content.get();
    const float top = content->position().y;
    // Each row starts from the offset the previous one left: 300 - 100 gives 200, 200 - 500 stops
    // at 0, 0 + 2000 stops at 800, and 800 - 50 gives 750.
    struct Case { float dragBy; float expectedOffset; };
    // content 1200 high in a 400 high view: it scrolls from 0 to 800
    const std::vector<Case> cases = {{300, 300}, {-100, 200}, {-500, 0}, {2000, 800}, {-50, 750}};
    for (const auto& c : cases) {
        // x 300 is inside the list but left of the tiles, which start at 440. Even the smallest
        // row moves 25 px in its first half, enough to begin a drag, and the offset must equal the
        // whole finger path with nothing lost at the start.
        run({{0, Step::Down, {300, 400}}, {0, Step::Move, {300, 400 + c.dragBy / 2}}, {0, Step::Move, {300, 400 + c.dragBy}},
             {0, Step::Up, {300, 400 + c.dragBy}}});
        EXPECT_FLOAT_EQ(content->position().y - top, c.expectedOffset) << c.dragBy;
        EXPECT_FLOAT_EQ(content->position().x, 540) << "a vertical list never moves sideways";
    }
}

TEST_F(EventRouting, TheWheelScrollsTheListUnderTheMouseClampedToItsContent) {
    auto* content = scroll->content.get();
    const float top = content->position().y;
    struct Case { Vec2 mouse; Vec2 notches; float expectedOffset; const char* why; };
    // 120 pixels a notch; content 1200 high in a 400 high view scrolls from 0 to 800
    const std::vector<Case> cases = {
        {{300, 400}, {0, -2}, 240, "towards the user shows what lies below"},
        {{300, 400}, {0, 1}, 120, "away from the user goes back up"},
        {{300, 400}, {3, 0}, 120, "sideways turns do not move a vertical list"},
        {{300, 1800}, {0, -2}, 120, "the wheel over something else leaves the list alone"},
        {{300, 400}, {0, -20}, 800, "the bottom of the content stays at the bottom of the view"},
        {{300, 400}, {0, 20}, 0, "and its top at the top"},
    };
    for (const auto& c : cases) {
        script().setMouse(c.mouse, false);
        script().scrollWheel(c.notches);
        engine.step();
        // Were the turn applied in this frame too, the first row would end at 480 instead of 240.
        engine.step(); // the turn is reported once
        EXPECT_FLOAT_EQ(content->position().y - top, c.expectedOffset) << c.why;
        EXPECT_FLOAT_EQ(content->position().x, 540) << c.why;
    }
}

} // namespace
} // namespace ds
