/*
 * Feeds JSON scene text to buildScene, and scene files to checkSceneFiles and buildSceneFromFile,
 * then compares the result with the expected objects or with the exact problem messages. Scenes
 * meant to load mostly go through the fixture's build, which reports any problems as a test
 * failure; broken ones call buildScene directly and compare its problem list. Swatch and template
 * files have to be written before the build that names them, because loading reads them. Tests
 * about running objects then move the scene into the fixture's engine. Two tables, one of rect
 * layouts and one of broken scenes, turn a row into a test of its own.
 */
#include "platform/scene/SceneLoader.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/scene/SceneTestTypes.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace ds::scenetest {
namespace {

using Lines = std::vector<std::string>;

// Flattens problems to strings in their reported order, so one vector comparison checks file,
// location, wording, count and order together, and a mismatch prints readable text.
Lines texts(const std::vector<SceneProblem>& problems) {
    Lines out;
    for (const auto& p : problems) out.push_back(p.text());
    return out;
}

class SceneLoaderTest : public SceneTest {
protected:
    // Builds or fails the test with every problem listed.
    std::unique_ptr<Scene> build(const std::string& text) {
        // A gtest ASSERT needs a void function, so this one can only EXPECT. After a failed build
        // it still returns whatever scene came back, possibly null, which is why callers assert
        // the pointer before using it.
        SceneBuildResult r = buildScene(text, "test.json");
        EXPECT_TRUE(r.ok()) << ::testing::PrintToString(texts(r.problems));
        return std::move(r.scene);
    }
    Engine engine;
};

// Compares the axes separately so that a failure names the one that is off. The tolerance is
// needed because angles are converted to and from quaternions, and inputs such as 0.7071068 are
// already rounded.
void expectNear(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

TEST_F(SceneLoaderTest, EveryFieldKindIsReadFromTheFile) {
    // The loader opens this file while building, so it must exist first. Two Probes below name the
    // same path, which the load count at the end of the test relies on.
    write("swatches/oak.txt", "warm oak");
    auto scene = build(R"json({
      // comments are allowed
      "scene": "Kinds",
      "objects": [
        { "id": "a", "name": "Holder", "active": false, "layer": 5, "tag": "door",
          "transform": { "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2] },
          "components": [
            { "type": "Probe", "enabled": false, "flag": true, "count": -4, "size": 7, "weight": 0.25,
              "label": "Morrow", "mood": "Busy", "v2": [1, 2], "v3": [1, 2, 3], "color": "#ff800080",
              "turn": [0, 0, 0.7071068, 0.7071068], "swatch": "swatches/oak.txt",
              "names": ["x", "y"], "onClick": [] } ] },
        { "name": "Quat", "transform": { "rotation": [0, 0.7071068, 0, 0.7071068] } },
        { "name": "Panel", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 1],
                                     "sizeDelta": [-20, -40], "anchoredPosition": [5, 6] },
          "components": [ { "type": "Probe", "color": [0.5, 0.25, 1], "mood": 0, "weight": 3,
                            "swatch": "swatches/oak.txt" } ] }
      ] })json");
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->name(), "Kinds");
    ASSERT_EQ(scene->roots().size(), 3u);

    GameObject& holder = scene->roots()[0]->gameObject();
    EXPECT_EQ(holder.name(), "Holder");
    EXPECT_FALSE(holder.activeSelf());
    EXPECT_EQ(holder.layer(), 5);
    EXPECT_EQ(holder.tag(), "door");
    expectNear(holder.transform().localPosition(), {1, 2, 3});
    // Three numbers in "rotation" are Euler angles in degrees. The "Quat" object gives four
    // numbers for the same turn, and those are read as a quaternion in x, y, z, w order.
    expectNear(holder.transform().localEulerAngles(), {0, 90, 0});
    expectNear(holder.transform().localScale(), {2, 2, 2});

    auto* p = holder.getComponent<Probe>();
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->enabled());
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, -4);
    EXPECT_EQ(p->size, 7u);
    EXPECT_FLOAT_EQ(p->weight, 0.25f);
    EXPECT_EQ(p->label, "Morrow");
    EXPECT_EQ(p->mood, Mood::Busy);
    EXPECT_EQ(p->v2, Vec2(1, 2));
    EXPECT_EQ(p->v3, Vec3(1, 2, 3));
    // "#ff800080" is read as red, green, blue, alpha pairs: ff gives 1, 80 is 128 and gives 128 /
    // 255 = 0.502, 00 gives 0, and the last 80 gives an alpha of 0.502.
    EXPECT_NEAR(p->color.g, 128 / 255.0f, 1e-6f);
    EXPECT_NEAR(p->color.a, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(p->color.r, 1.0f);
    EXPECT_EQ(p->color.b, 0.0f);
    // The value is (0, 0, sin 45°, cos 45°), a quarter turn about z, so it reads back as 90
    // degrees on that axis.
    expectNear(eulerAngles(p->turn), {0, 0, 90});
    ASSERT_TRUE(p->swatch);
    EXPECT_EQ(p->swatch->text, "warm oak");
    // An asset is named after its file, without the folder or the extension.
    EXPECT_EQ(p->swatch->name, "oak");
    EXPECT_EQ(p->names, (std::vector<std::string>{"x", "y"}));

    expectNear(scene->roots()[1]->localEulerAngles(), {0, 90, 0});

    // The cast succeeds only if the loader created the object with a RectTransform in place of a
    // plain Transform, which the "rect" key asks for.
    auto* rect = dynamic_cast<RectTransform*>(scene->roots()[2]);
    ASSERT_TRUE(rect) << "\"rect\" makes a rectangle layout";
    EXPECT_EQ(rect->anchorMax(), Vec2(1, 1));
    EXPECT_EQ(rect->pivot(), Vec2(0, 1));
    EXPECT_EQ(rect->sizeDelta(), Vec2(-20, -40));
    EXPECT_EQ(rect->anchoredPosition(), Vec2(5, 6));
    auto* q = rect->gameObject().getComponent<Probe>();
    // This Probe uses the other accepted spellings: a colour as a list of three numbers, where
    // alpha becomes 1, an enum by number, where 0 is Calm, and a whole number for a float field.
    EXPECT_EQ(q->color, (Color{0.5f, 0.25f, 1, 1}));
    EXPECT_EQ(q->mood, Mood::Calm);
    EXPECT_FLOAT_EQ(q->weight, 3);
    EXPECT_EQ(q->swatch, p->swatch) << "assets are loaded once and shared";
    EXPECT_EQ(g_swatchLoads, 1);
}

TEST_F(SceneLoaderTest, ReferencesReachObjectsTransformsComponentsAndTemplates) {
    // "#tile" and "#spot" are used before the objects with those ids appear in the text, and the
    // template refers back to a scene object, so a reference cannot depend on its target having
    // been read already.
    auto scene = build(R"json({
      "objects": [
        { "id": "probe", "components": [
            { "type": "Probe", "object": "#tile", "anchor": "#spot", "target": "#spot",
              "objects": ["#spot", "#probe", null, "#spot:Target"] } ] },
        { "id": "spot", "name": "Spot", "components": [ { "type": "Recorder" }, { "type": "Target" } ],
          "children": [ { "id": "inner", "components": [ { "type": "Probe", "target": "#spot:Target", "anchor": "#inner:Transform" } ] } ] }
      ],
      "templates": [ { "id": "tile", "name": "Tile", "components": [ { "type": "Probe", "object": "#spot" } ] } ]
    })json");
    ASSERT_TRUE(scene);
    GameObject& spot = scene->roots()[1]->gameObject();
    GameObject& inner = spot.transform().child(0)->gameObject();
    ASSERT_EQ(scene->templates().size(), 1u);
    GameObject& tile = *scene->templates()[0];

    auto* p = scene->roots()[0]->gameObject().getComponent<Probe>();
    EXPECT_EQ(p->object.get(), &tile);
    // The type of the field decides what a bare "#spot" means: here its Transform, on the next
    // line its Target component, and in the objects list the object itself.
    EXPECT_EQ(p->anchor.get(), &spot.transform());
    EXPECT_EQ(p->target.get(), spot.getComponent<Target>()) << "#id finds the component the field wants";
    ASSERT_EQ(p->objects.size(), 4u);
    EXPECT_EQ(p->objects[0].get(), &spot);
    EXPECT_EQ(p->objects[1].get(), &p->gameObject());
    // A null entry keeps its place in the list, so the entries after it do not shift. The fourth
    // entry names a component, but the field holds objects, so it yields the object that owns the
    // Target.
    EXPECT_EQ(p->objects[2].get(), nullptr);
    EXPECT_EQ(p->objects[3].get(), &spot);

    auto* innerProbe = inner.getComponent<Probe>();
    EXPECT_EQ(innerProbe->target.get(), spot.getComponent<Target>());
    EXPECT_EQ(innerProbe->anchor.get(), &inner.transform());
    EXPECT_EQ(tile.getComponent<Probe>()->object.get(), &spot) << "templates refer into the scene";
    EXPECT_EQ(inner.name(), "inner") << "an object without a name is named by its id";

    // Moving the unique_ptr changes the owner and not the address of the scene, so the references
    // taken above, tile among them, can still be used.
    engine.setScene(std::move(scene));
    EXPECT_EQ(engine.scene().findObject("Tile"), nullptr) << "templates are outside the tree";
    EXPECT_FALSE(tile.activeInScene());
}

TEST_F(SceneLoaderTest, BindingsCallTheirOperationWithTheFixedArgument) {
    auto scene = build(R"json({ "objects": [
      { "id": "button", "components": [ { "type": "Probe", "onClick": [
          { "target": "#sm:Target", "call": "select", "arg": "Morrow" },
          { "target": "#sm:Target", "call": "setCount", "arg": 3 },
          { "target": "#sm", "call": "ping" },
          { "target": "#sm:Target", "call": "follow", "arg": "#button" },
          { "target": "#sm:Target", "call": "follow" } ] } ] },
      { "id": "sm", "components": [ { "type": "Recorder" }, { "type": "Target" } ] } ] })json");
    ASSERT_TRUE(scene);
    auto* probe = scene->roots()[0]->gameObject().getComponent<Probe>();
    auto* target = scene->roots()[1]->gameObject().getComponent<Target>();
    ASSERT_EQ(probe->onClick.size(), 5u);
    Lines followed;
    for (const Binding& b : probe->onClick) {
        // The bindings written as "#sm:Target" and the one written as plain "#sm" must all reach
        // the Target. For plain "#sm" the loader picks the component that has the named operation,
        // so the Recorder listed first on that object is passed over.
        ASSERT_EQ(b.target.get(), target) << b.operation;
        // invoke returns an error message, and an empty string means the operation ran.
        EXPECT_EQ(b.target->typeInfo()->invoke(*b.target, b.operation, b.argument), "");
        // Collected inside the loop because the second "follow" overwrites last.
        if (b.operation == "follow") followed.push_back(target->last);
    }
    EXPECT_EQ(probe->onClick[0].argument, Value("Morrow"));
    EXPECT_EQ(target->hits, 4) << "select, setCount 3, then ping";
    EXPECT_EQ(followed, (Lines{"button", "none"})) << "the referenced object, then none where arg is left out";
}

// Rects placed in a 1000 x 500 parent whose pivot is its lower-left corner: where each lands, in the
// parent's space.
struct RectCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    std::string name;
    // Pasted unchanged as the value of the child's "rect" key, so it has to be a complete JSON
    // object, braces included.
    std::string rect;
    Vec2 min, size;
};
// gtest finds this by argument-dependent lookup when it prints the parameter. Without it a failure
// would show the struct as raw bytes.
void PrintTo(const RectCase& c, std::ostream* os) { *os << c.name; }

class RectDefaults : public SceneLoaderTest, public ::testing::WithParamInterface<RectCase> {};

TEST_P(RectDefaults, PlaceTheRectAsWritten) {
    // With the parent's pivot at [0, 0], its local origin is its lower-left corner, so the
    // expected positions read as plain distances from that corner.
    auto scene = build(R"json({ "objects": [ { "rect": { "pivot": [0, 0], "sizeDelta": [1000, 500] },
                                   "children": [ { "rect": )json" + GetParam().rect + " } ] } ] }");
    ASSERT_TRUE(scene);
    auto* child = dynamic_cast<RectTransform*>(scene->roots()[0]->child(0));
    ASSERT_TRUE(child);
    const Rect r = child->rect();
    // localPosition locates the child's pivot in the parent, and rect() is measured from that
    // pivot, so their sum is the lower-left corner. For TopLeftCorner the pivot is at (0, 500) and
    // r.min() is (0, -50), which gives (0, 450).
    EXPECT_EQ(Vec2(child->localPosition()) + r.min(), GetParam().min);
    EXPECT_EQ(r.size(), GetParam().size);
}

// Some rows worked through: StretchedWithInsets spans 1000 x 500, less 20 and 40, so 980 x 460
// with 10 and 20 left at the near sides. StretchedOneWay takes its width of 1000 from the anchors,
// but its height falls back to 100 because both anchors share y 250, so it starts at 200.
// PositionWrittenFirst puts its upper-right pivot at (1000 - 5, 500 - 6) = (995, 494), and taking
// 50 off both gives (945, 444).
INSTANTIATE_TEST_SUITE_P(
    Table, RectDefaults,
    ::testing::Values(
        // every key left out: 100 x 100 at the parent's centre, not at its pivot
        RectCase{"NothingWritten", "{}", {450, 200}, {100, 100}},
        // no sizeDelta: a stretched rect spans its anchors exactly
        RectCase{"StretchedSpansItsAnchors", R"({ "anchorMin": [0, 0], "anchorMax": [1, 0.5] })", {0, 0}, {1000, 250}},
        RectCase{"StretchedOneWay", R"({ "anchorMin": [0, 0.5], "anchorMax": [1, 0.5] })", {0, 200}, {1000, 100}},
        RectCase{"StretchedWithInsets", R"({ "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -40] })",
                 {10, 20}, {980, 460}},
        // no anchoredPosition: the pivot sits on the anchor
        RectCase{"TopLeftCorner", R"({ "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [200, 50] })",
                 {0, 450}, {200, 50}},
        // measured from the anchors whatever the order of the keys
        RectCase{"PositionWrittenFirst",
                 R"({ "anchoredPosition": [-5, -6], "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [50, 50] })",
                 {945, 444}, {50, 50}},
        // a local position, from the parent's pivot, places it instead
        RectCase{"LocalPosition", R"({ "position": [300, 100, 0], "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [0, 0] })",
                 {300, 100}, {100, 100}}),
    [](const ::testing::TestParamInfo<RectCase>& info) { return info.param.name; });

// Target has two operations called "aim", one for an integer and one for an object. The written
// argument selects between them: 7 goes to the integer one, which shows in hits, and "#button" to
// the object one, which shows in last.
TEST_F(SceneLoaderTest, OperationsSharingANameTakeTheArgumentTheBindingWrites) {
    auto scene = build(R"json({ "objects": [
      { "id": "button", "components": [ { "type": "Probe", "onClick": [
          { "target": "#sm:Target", "call": "aim", "arg": 7 },
          { "target": "#sm", "call": "aim", "arg": "#button" } ] } ] },
      { "id": "sm", "components": [ { "type": "Target" } ] } ] })json");
    ASSERT_TRUE(scene);
    auto* probe = scene->roots()[0]->gameObject().getComponent<Probe>();
    auto* target = scene->roots()[1]->gameObject().getComponent<Target>();
    ASSERT_EQ(probe->onClick.size(), 2u);
    invokeBinding(probe->onClick[0], probe);
    EXPECT_EQ(target->hits, 7);
    invokeBinding(probe->onClick[1], probe);
    EXPECT_EQ(target->last, "button");
    // Loading turned "#button" into an object reference, but this plain string is neither an
    // integer nor a reference, so nothing matches and the error comes back as text.
    EXPECT_EQ(target->typeInfo()->invoke(*target, "aim", Value("x")), "Target.aim: expected an integer, got a string")
        << "an argument none of them takes is refused by the first";
}

struct BrokenCase {
    std::string name;
    std::string text;
    // The full messages in the order the loader reports them. That order can differ from the text:
    // unknown keys of an object or a binding come before its bad values, and ObjectProperties
    // lists "active" before "layer" although the text has them the other way round.
    Lines problems;
};
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

// Joins the loader fixture with the table's parameter, so that a row runs as a separate test with
// a fresh fixture.
class BrokenScenes : public SceneLoaderTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenScenes, AreRejectedWithEveryProblemLocated) {
    // Gives the swatches folder one real file, so the row asking for walnut.txt fails for that
    // file and not for a missing folder.
    write("swatches/oak.txt", "oak");
    SceneBuildResult r = buildScene(GetParam().text, "broken.json");
    EXPECT_FALSE(r.scene) << "no half-built scene";
    // Compares the whole list, so an extra follow-up problem caused by the first one fails the row
    // just as a missing problem does.
    EXPECT_EQ(texts(r.problems), GetParam().problems);
}

// These take indexes 0 and 1 in "objects", so withProbe's own object is at /objects/2. What they
// lack matters too: "a" has a Target but no Probe, and "b" a Recorder but no Target, which the
// rows about references and operations depend on.
const char* const kTwoObjects = R"json(
  { "id": "a", "components": [ { "type": "Target" } ] },
  { "id": "b", "components": [ { "type": "Recorder" } ] })json";

// Wraps the given fields in a complete scene. The Recorder comes first, so the Probe is component
// 1 and its problems start with /objects/2/components/1. The argument is a list of "key": value
// pairs without braces and must not be empty, since a comma already precedes it and the JSON would
// be malformed.
std::string withProbe(const std::string& probeFields) {
    return std::string(R"json({ "objects": [)json") + kTwoObjects +
           R"json(, { "name": "P", "components": [ { "type": "Recorder" }, { "type": "Probe", )json" + probeFields +
           " } ] } ] }";
}

std::string times(int n, const std::string& text) {
    std::string out;
    for (int i = 0; i < n; ++i) out += text;
    return out;
}

// Syntax errors stop the load at one line and column, while problems in well-formed JSON are
// gathered and located by path. Quoted values are cut to 60 bytes, dots included. In
// LongValueCutAtACharacter the quote and the x take 2 bytes and 27 two-byte letters bring it to
// 56; the 57th byte would split the next letter, so the cut comes there. Number size fails in two
// places: 1e400 exceeds a double and is refused by the parser, whereas 1e39 parses but exceeds a
// float and is refused at the field.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenScenes,
    ::testing::Values(
        BrokenCase{"MalformedJson", "{\n  \"objects\": [\n    { \"name\": \"A\" ]\n}",
                   {"broken.json: line 3, column 19: malformed JSON: syntax error while parsing object - unexpected ']'; "
                    "expected '}'"}},
        BrokenCase{"NumberOverflow", "{ \"objects\": [\n  { \"layer\": 1e400 } ] }",
                   {"broken.json: line 2, column 14: malformed JSON: number overflow parsing '1e400'"}},
        BrokenCase{"DuplicateKeys",
                   R"json({ "objects": [ { "name": "A" }, { "name": "B", "components": [
                            { "type": "Target", "last": "x", "last": "y" } ], "name": "C" } ], "objects": [] })json",
                   {"broken.json: /objects/1/components/0/last: duplicate key 'last'",
                    "broken.json: /objects/1/name: duplicate key 'name'", "broken.json: /objects: duplicate key 'objects'"}},
        BrokenCase{"NotAnObject", "[1]",
                   {"broken.json: expected an object with \"scene\", \"objects\" and \"templates\", got a list [1]"}},
        BrokenCase{"UnknownComponentType",
                   R"json({ "objects": [ { "children": [ { "components": [ { "type": "Nope" } ] } ] } ] })json",
                   {"broken.json: /objects/0/children/0/components/0/type: unknown component type 'Nope'"}},
        BrokenCase{"UnknownField", withProbe(R"json("colour": [1, 1, 1])json"),
                   {"broken.json: /objects/2/components/1/colour: unknown field 'colour' of Probe"}},
        BrokenCase{"WrongValueType", withProbe(R"json("count": "three", "v3": [1, 2], "flag": 1)json"),
                   {"broken.json: /objects/2/components/1/count: expected an integer, got a string \"three\"",
                    "broken.json: /objects/2/components/1/v3: expected a 3D vector [x, y, z], got a list [1,2]",
                    "broken.json: /objects/2/components/1/flag: expected a bool, got an integer 1"}},
        // a long value is cut before a character, never inside one: the message stays UTF-8
        BrokenCase{"LongValueCutAtACharacter", withProbe("\"count\": \"x" + times(40, "\u00e9") + "\""),
                   {"broken.json: /objects/2/components/1/count: expected an integer, got a string \"x" +
                    times(27, "\u00e9") + "..."}},
        BrokenCase{"BadListElement", withProbe(R"json("names": ["ok", 5, "ok", false])json"),
                   {"broken.json: /objects/2/components/1/names/1: expected a string, got an integer 5",
                    "broken.json: /objects/2/components/1/names/3: expected a string, got a bool false"}},
        BrokenCase{"UnknownEnumName", withProbe(R"json("mood": "Sleepy", "size": -1)json"),
                   {"broken.json: /objects/2/components/1/mood: expected one of Calm, Busy, got a string \"Sleepy\"",
                    "broken.json: /objects/2/components/1/size: expected an unsigned integer, got an integer -1"}},
        BrokenCase{"UnknownId", withProbe(R"json("object": "#kiesSerie", "anchor": "kiesSerie")json"),
                   {"broken.json: /objects/2/components/1/object: unknown id 'kiesSerie'",
                    "broken.json: /objects/2/components/1/anchor: expected a reference \"#id\" or \"#id:Type\", got "
                    "\"kiesSerie\""}},
        BrokenCase{"PathBelowAnId", withProbe(R"json("object": "#a/Missing/Leaf")json"),
                   {"broken.json: /objects/2/components/1/object: no object at 'a/Missing/Leaf'"}},
        BrokenCase{"ComponentTheObjectLacks", withProbe(R"json("target": "#b", "objects": ["#a:Probe"])json"),
                   {"broken.json: /objects/2/components/1/target: object 'b' (#b) has no Target",
                    "broken.json: /objects/2/components/1/objects/0: object 'a' (#a) has no Probe"}},
        BrokenCase{"ComponentOfTheWrongType", withProbe(R"json("target": "#b:Recorder")json"),
                   {"broken.json: /objects/2/components/1/target: expected a reference to a Target, got #b:Recorder"}},
        BrokenCase{"DuplicateId",
                   R"json({ "objects": [ { "id": "x" } ], "templates": [ { "children": [ { "id": "x" } ] } ] })json",
                   {"broken.json: /templates/0/children/0/id: duplicate id 'x'; first used at /objects/0"}},
        BrokenCase{"MissingAssetFile", withProbe(R"json("swatch": "swatches/walnut.txt")json"),
                   {"broken.json: /objects/2/components/1/swatch: cannot load Swatch 'swatches/walnut.txt': no such file"}},
        BrokenCase{"OperationTheTargetLacks",
                   withProbe(R"json("onClick": [ { "target": "#a:Target", "call": "activateSerie", "arg": "M" },
                                                 { "target": "#b", "call": "ping" } ])json"),
                   {"broken.json: /objects/2/components/1/onClick/0/call: Target has no operation 'activateSerie'",
                    "broken.json: /objects/2/components/1/onClick/1/call: object 'b' (#b) has no component with an "
                    "operation 'ping'"}},
        BrokenCase{"BindingArguments",
                   withProbe(R"json("onClick": [ { "target": "#a:Target", "call": "setCount", "arg": "x" },
                                                 { "target": "#a:Target", "call": "select" },
                                                 { "target": "#a:Target", "call": "ping", "arg": 1, "when": 2 } ])json"),
                   {"broken.json: /objects/2/components/1/onClick/0/arg: expected an integer, got a string \"x\"",
                    "broken.json: /objects/2/components/1/onClick/1: 'select' needs an argument: a string",
                    "broken.json: /objects/2/components/1/onClick/2/when: unknown key 'when'; a binding has target, "
                    "call, arg",
                    "broken.json: /objects/2/components/1/onClick/2/arg: 'ping' takes no argument"}},
        BrokenCase{"ObjectProperties",
                   R"json({ "scene": 3, "objects": [ { "layer": 32, "active": "yes", "nmae": "A",
                            "transform": { "rotation": [0, 0, 0, 0], "size": 1 }, "rect": {} } ] })json",
                   {"broken.json: /scene: expected the scene's name as a string, got an integer 3",
                    "broken.json: /objects/0/nmae: unknown key 'nmae'; an object has id, name, active, layer, tag, "
                    "transform or rect, components, children, template, overrides",
                    "broken.json: /objects/0: an object has either \"transform\" or \"rect\", not both",
                    "broken.json: /objects/0/active: expected a bool, got a string \"yes\"",
                    "broken.json: /objects/0/layer: expected a layer number 0 to 31, got an integer 32",
                    "broken.json: /objects/0/transform: the object has a rect layout; set it with \"rect\""}},
        BrokenCase{"TransformValues",
                   R"json({ "objects": [ { "transform": { "rotation": [0, 0, 0, 0], "scale": [1, 1, 1e39], "size": 1 } } ] })json",
                   {"broken.json: /objects/0/transform/rotation: expected a quaternion of non-zero length, got [0,0,0,0]",
                    "broken.json: /objects/0/transform/scale: number out of range in [1,1,1e+39]",
                    "broken.json: /objects/0/transform/size: unknown key 'size'; a transform has position, rotation, "
                    "scale"}},
        BrokenCase{"RectValues",
                   R"json({ "objects": [ { "rect": { "pivot": [0, 0, 1], "size": [1, 1], "rotation": [0, 0, 0, 0] } } ] })json",
                   {"broken.json: /objects/0/rect/pivot: expected a 2D vector [x, y], got a list [0,0,1]",
                    "broken.json: /objects/0/rect/size: unknown key 'size'; a rect has anchorMin, anchorMax, pivot, "
                    "sizeDelta, anchoredPosition, position, rotation, scale",
                    "broken.json: /objects/0/rect/rotation: expected a quaternion of non-zero length, got [0,0,0,0]"}}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

// Inputs built to exhaust the loader: each is refused with one located problem, quoting little.
TEST_F(SceneLoaderTest, OutsizedInputsAreRefusedWithALocatedProblem) {
    // About a million bytes, so a message that quoted the key whole would be just as large. The
    // key has to be shortened in both the path and the text.
    const std::string longKey(1 << 20, 'k');
    const std::string shownKey = std::string(57, 'k') + "...";
    struct Case {
        std::string text;
        Lines problems;
    };
    // The nesting limit is reached at a countable place: the first inner bracket is at column 14
    // and is level 3, so level 513 is at column 524. The third row nests 505 levels, within the
    // limit, so it gets as far as the field check and only its quoted value is cut. In the last
    // row the length 18 is passed explicitly because a string built from the pointer alone would
    // end at the NUL, the 16th byte.
    const Case cases[] = {
        {R"({"objects": [)" + std::string(50000, '[') + std::string(50000, ']') + "]}",
         {"big.json: line 1, column 524: malformed JSON: lists and objects nested deeper than 512 levels"}},
        {R"({"objects": [ { ")" + longKey + R"(": 1 } ] })",
         {"big.json: /objects/0/" + shownKey + ": unknown key '" + shownKey + "'; an object has id, name, active, layer, "
                                                                               "tag, transform or rect, components, "
                                                                               "children, template, overrides"}},
        {R"({"objects": [ { "components": [ { "type": "Probe", "count": )" + std::string(500, '[') +
             std::string(500, ']') + " } ] } ] }",
         {"big.json: /objects/0/components/0/count: expected an integer, got a list " + std::string(57, '[') + "..."}},
        {std::string("{ \"objects\": []\0 }", 18),
         {"big.json: line 1, column 16: malformed JSON: syntax error while parsing object - unexpected NUL byte; "
          "expected '}'"}},
    };
    for (const Case& c : cases) {
        SceneBuildResult r = buildScene(c.text, "big.json");
        EXPECT_FALSE(r.scene);
        EXPECT_EQ(texts(r.problems), c.problems);
    }
}

// No template here contains itself, not even indirectly, so a check for self-placement cannot end
// the load; only the count of created objects can.
TEST_F(SceneLoaderTest, TemplatesPlacingEachOtherStopAtTheObjectLimit) {
    // each places the next twice: 2^21 objects unless the load stops
    for (int i = 0; i < 20; ++i) {
        const std::string next = 'T' + std::to_string(i + 1);
        write("templates/T" + std::to_string(i) + ".json",
              R"({ "children": [ { "template": ")" + next + R"(" }, { "template": ")" + next + R"(" } ] })");
    }
    // The last template is an empty object. It ends the chain, so the number of objects is finite
    // though far over the limit: levels 0 to 20 add up to 2,097,151.
    write("templates/T20.json", "{}");
    SceneBuildResult r = buildScene(R"({ "objects": [ { "template": "T0" } ] })", "main.json");
    EXPECT_FALSE(r.scene);
    ASSERT_EQ(r.problems.size(), 1u) << ::testing::PrintToString(texts(r.problems));
    EXPECT_EQ(r.problems[0].message, "more than 100000 objects in one load; do templates place each other over and over?");
    // rfind with position 0 is a "starts with" test. Only the prefix is checked, so the test does
    // not depend on which template the load was in when it passed the limit.
    EXPECT_EQ(r.problems[0].file.rfind("templates/T", 0), 0u) << "located in the template that overflowed";
}

TEST_F(SceneLoaderTest, CheckingReportsRequiredReferencesLeftUnset) {
    // Icon's Holder lacks its required target on purpose, and whether that is a problem depends on
    // the placement: Main.json supplies it by override, Other.json does not.
    write("templates/Tile.json", R"json({ "name": "Tile", "children": [ { "name": "Icon",
      "components": [ { "type": "Holder", "optional": "#self" } ], "id": "self" } ] })json");
    write("scenes/Main.json", R"json({ "objects": [
      { "id": "t", "components": [ { "type": "Target" } ] },
      { "components": [ { "type": "Holder", "target": "#t" }, { "type": "Holder" } ] },
      { "children": [ { "components": [ { "type": "Holder", "target": null } ] } ] },
      { "template": "Tile", "overrides": { "Icon/Holder.target": "#t" } } ],
      "templates": [ { "components": [ { "type": "Holder" } ] } ] })json");
    const std::string main = (root / "scenes/Main.json").string();
    // Three Holders are reported: one with no target key, one with an explicit null, which counts
    // as unset, and one in the scene's own templates. The placed Tile is absent because its
    // override sets the target, and the unset optional fields are not reported.
    EXPECT_EQ(texts(checkSceneFiles({root / "scenes/Main.json", root / "templates/Tile.json"})),
              (Lines{main + ": /objects/1/components/1/target: required Holder.target is not set",
                     main + ": /objects/2/children/0/components/0/target: required Holder.target is not set",
                     main + ": /templates/0/components/0/target: required Holder.target is not set"}))
        << "a template file alone leaves its references to the placements";
    // The same file that has just produced three problems loads without any, so the requirement is
    // enforced by the check and not by the loader.
    EXPECT_TRUE(buildSceneFromFile(root / "scenes/Main.json").ok()) << "loading leaves it to the component";

    write("scenes/Other.json", R"json({ "objects": [ { "template": "Tile" } ] })json");
    // The problem is located in the template file, where the Holder is written, and not at the
    // placement in Other.json that failed to set it.
    EXPECT_EQ(texts(checkSceneFiles({root / "scenes/Other.json"})),
              (Lines{"templates/Tile.json: /children/0/components/0/target: required Holder.target is not set"}))
        << "a placement without the override";
}

TEST_F(SceneLoaderTest, PlacedTemplateFilesTakeOverridesAndKeepTheirOwnReferences) {
    // The ids "root" and "icon" belong to this file. Placing it twice must not make them
    // duplicates, so a copy resolves them within itself.
    write("templates/Tile.json", R"json({
      "id": "root", "name": "Tile", "components": [ { "type": "Probe", "label": "default", "object": "#icon" } ],
      "children": [ { "id": "icon", "name": "Icon", "components": [ { "type": "Probe", "count": 1 } ] } ] })json");
    // A placement's own id, name and transform apply to the root of the copy. An override key
    // without a slash addresses a component on that root, and "Icon/" leads to the child of that
    // name.
    auto scene = build(R"json({ "objects": [
      { "id": "list", "name": "List", "children": [
        { "template": "Tile", "id": "first", "name": "First", "transform": { "position": [0, 1, 0] },
          "overrides": { "Probe.label": "Morrow", "Icon/Probe.count": 7, "Icon/Probe.object": "#list" } },
        { "template": "Tile", "components": [ { "type": "Target" } ] } ] },
      { "id": "user", "components": [ { "type": "Probe", "object": "#first" } ] } ] })json");
    ASSERT_TRUE(scene);
    Transform& list = *scene->roots()[0];
    ASSERT_EQ(list.childCount(), 2u);
    GameObject& first = list.child(0)->gameObject();
    GameObject& second = list.child(1)->gameObject();
    EXPECT_EQ(first.name(), "First");
    // A placement that gives no name keeps the one written in the template file.
    EXPECT_EQ(second.name(), "Tile");
    expectNear(first.transform().localPosition(), {0, 1, 0});

    EXPECT_EQ(first.getComponent<Probe>()->label, "Morrow");
    EXPECT_EQ(second.getComponent<Probe>()->label, "default");
    GameObject& firstIcon = first.transform().child(0)->gameObject();
    GameObject& secondIcon = second.transform().child(0)->gameObject();
    EXPECT_EQ(firstIcon.getComponent<Probe>()->count, 7);
    // The override on the first copy must not reach the second, which still has the count from the
    // file.
    EXPECT_EQ(secondIcon.getComponent<Probe>()->count, 1);
    // The same field is resolved in two scopes: "#list" in an override is looked up in the placing
    // scene, while "#icon" in the template file is looked up among that copy's own objects.
    EXPECT_EQ(firstIcon.getComponent<Probe>()->object.get(), &list.gameObject()) << "override values use the scene's ids";
    EXPECT_EQ(first.getComponent<Probe>()->object.get(), &firstIcon) << "each copy's own references point inside it";
    EXPECT_EQ(second.getComponent<Probe>()->object.get(), &secondIcon);
    EXPECT_TRUE(second.getComponent<Target>()) << "a placement may add components";
    // From outside, the copy is known by the id its placement gave it, and the reference reaches
    // the root of the copy.
    EXPECT_EQ(scene->roots()[1]->gameObject().getComponent<Probe>()->object.get(), &first);
}

TEST_F(SceneLoaderTest, TemplateFileProblemsAreLocatedInTheirOwnFile) {
    write("templates/Broken.json", R"json({ "name": "B", "components": [ { "type": "Probe", "count": "x" } ] })json");
    write("templates/Loop.json", R"json({ "children": [ { "template": "Loop" } ] })json");
    // Broken is placed twice, yet its bad count is reported only once. The second placement's
    // overrides are still checked against it, so a faulty template does not hide mistakes at the
    // places that use it.
    SceneBuildResult r = buildScene(R"json({ "objects": [
      { "template": "Broken" }, { "template": "Broken", "overrides": { "Missing/Probe.count": 1, "Probe": 2 } },
      { "template": "Absent" }, { "template": "../scenes/Main" }, { "template": "Loop" } ] })json",
                                    "main.json");
    EXPECT_FALSE(r.scene);
    // The "~1" is how a JSON Pointer writes a slash inside a key, so "Missing/Probe.count" stays a
    // single path step. "../scenes/Main" is refused as a name, unlike "Absent", which is looked up
    // and not found. Loop's problem is located in its own file, at the child that places it again.
    EXPECT_EQ(texts(r.problems),
              (Lines{"templates/Broken.json: /components/0/count: expected an integer, got a string \"x\"",
                     "main.json: /objects/1/overrides/Missing~1Probe.count: no child 'Missing' under 'B'",
                     "main.json: /objects/1/overrides/Probe: expected \"Type.field\" or \"Child/Type.field\" as an "
                     "override key",
                     "main.json: /objects/2/template: template file 'templates/Absent.json' not found",
                     "main.json: /objects/3/template: expected the name of a file under templates/, got \"../scenes/Main\"",
                     "templates/Loop.json: /children/0/template: template 'Loop' places itself"}));
}

TEST_F(SceneLoaderTest, ACopyOfATemplateIsCreatedAndEnabledInsideTheCall) {
    auto scene = build(R"json({
      "objects": [ { "id": "list", "components": [ { "type": "Probe", "object": "#tile" } ] } ],
      "templates": [ { "id": "tile", "name": "Tile", "components": [ { "type": "Recorder", "label": "tile" } ],
                       "children": [ { "name": "Off", "active": false,
                                       "components": [ { "type": "Recorder", "label": "off" } ] } ] } ] })json");
    ASSERT_TRUE(scene);
    engine.setScene(std::move(scene));
    // Checked after setScene, so it shows that putting the scene into the engine does not start
    // the template's components either.
    EXPECT_TRUE(takeCalls().empty()) << "a stored template runs nothing";
    GameObject& list = engine.scene().roots()[0]->gameObject();
    GameObject* copy = instantiate(*list.getComponent<Probe>()->object, &list.transform());
    // The calls are read straight after instantiate, with no engine step between, so they must
    // have run before it returned. takeCalls also empties the log, which lets the later check list
    // only what is new.
    EXPECT_EQ(takeCalls(), (Lines{"tile.create", "tile.enable"})) << "the inactive child waits for activation";
    EXPECT_TRUE(copy->activeInScene());
    // The stored template has the same name but is not in the tree, so the lookup can only find
    // the copy.
    EXPECT_EQ(engine.scene().findObject("Tile"), copy);
    // Creation was put off together with enabling, so this first activation runs both, in that
    // order.
    copy->transform().child(0)->gameObject().setActive(true);
    EXPECT_EQ(takeCalls(), (Lines{"off.create", "off.enable"}));
}

// A program built before its scene changed reads the scene's new types as unknown: the note says
// to rebuild, and only then.
TEST(SceneLoaderBuildAge, ASceneChangedAfterTheProgramWasBuiltAsksForABuild) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time from sharing a folder.
    const fs::path folder = fs::temp_directory_path() / ("doorsight-build-age-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path scene = folder / "Main.json";
    // The temporary stream closes at the end of this statement, so no late write can change the
    // file time set below.
    std::ofstream(scene) << "{}";
    // The link leads to the running test program, whose file time stands for when it was built.
    const auto built = fs::last_write_time("/proc/self/exe");

    // Sets the time directly instead of waiting, and a whole hour is far beyond the resolution of
    // file times.
    fs::last_write_time(scene, built + std::chrono::hours(1));
    const std::string note = builtBeforeSceneNote(scene);
    EXPECT_NE(note.find(scene.string()), std::string::npos) << note;
    EXPECT_NE(note.find("make build"), std::string::npos) << note;

    fs::last_write_time(scene, built - std::chrono::hours(1));
    EXPECT_EQ(builtBeforeSceneNote(scene), "");
    // A file that does not exist gives no note and no exception.
    EXPECT_EQ(builtBeforeSceneNote(folder / "missing.json"), "");
    // A failed EXPECT does not end the test, so the folder is removed in that case too.
    fs::remove_all(folder);
}

} // namespace
} // namespace ds::scenetest
