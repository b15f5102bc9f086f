/*
 * Checks the JSON text that dumpScene writes for a loaded scene, and the object paths used in it.
 * Each test builds a scene from JSON with load, which hands it to the engine, and then examines
 * the dump or the paths of that scene. Dumps are parsed again before comparison, so spacing and
 * key order do not matter, but the order of objects in the list does. Paths are also tested in the
 * other direction, from text back to the object.
 */
#include "platform/scene/SceneDump.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/scene/ObjectPath.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneTestTypes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ds::scenetest {
namespace {

using json = nlohmann::json;

class SceneDumpTest : public SceneTest {
protected:
    void load(const std::string& text) {
        SceneBuildResult r = buildScene(text, "dump.json");
        // A failed build may come without any problem listed, so the list is tested before its
        // first entry is read. The assertion returns from this helper, so the engine only receives
        // a scene that was built without problems.
        ASSERT_TRUE(r.ok()) << (r.problems.empty() ? "" : r.problems[0].text());
        engine.setScene(std::move(r.scene));
    }
    Engine engine;
};

TEST_F(SceneDumpTest, ListsEveryObjectInTreeOrderWithPoseAndFields) {
    load(R"json({ "scene": "Main", "objects": [
      { "name": "Canvas", "layer": 5, "transform": { "position": [1, 0, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2] },
        "children": [
          { "name": "Tile", "transform": { "position": [0, 0, 1] },
            "components": [ { "type": "Recorder", "label": "t0" } ] },
          { "name": "Tile", "active": false, "components": [ { "type": "Target", "enabled": false, "last": "x" } ] },
          { "name": "Title" } ] } ] })json");
    const json dump = json::parse(dumpScene(engine.scene()));
    // World poses combine parent and child. The first Tile at local (0, 0, 1) is scaled by 2 to
    // (0, 0, 2), turned 90 degrees about y to (2, 0, 0) and moved by 1 to (3, 0, 0). Siblings with
    // the same name get an index, while Title has none. Numbers are compared exactly, so a 2.9999
    // from rounding would fail.
    const json expected = json::parse(R"json({ "scene": "Main", "objects": [
      { "path": "Canvas", "active": true, "activeInScene": true, "layer": 5, "localPosition": [1, 0, 0],
        "position": [1, 0, 0], "localRotation": [0, 90, 0], "rotation": [0, 90, 0], "localScale": [2, 2, 2],
        "components": [] },
      { "path": "Canvas/Tile[0]", "active": true, "activeInScene": true, "layer": 0, "localPosition": [0, 0, 1],
        "position": [3, 0, 0], "localRotation": [0, 0, 0], "rotation": [0, 90, 0], "localScale": [1, 1, 1],
        "components": [ { "type": "Recorder", "enabled": true, "fields": { "label": "t0" } } ] },
      { "path": "Canvas/Tile[1]", "active": false, "activeInScene": false, "layer": 0, "localPosition": [0, 0, 0],
        "position": [1, 0, 0], "localRotation": [0, 0, 0], "rotation": [0, 90, 0], "localScale": [1, 1, 1],
        "components": [ { "type": "Target", "enabled": false, "fields": { "last": "x" } } ] },
      { "path": "Canvas/Title", "active": true, "activeInScene": true, "layer": 0, "localPosition": [0, 0, 0],
        "position": [1, 0, 0], "localRotation": [0, 0, 0], "rotation": [0, 90, 0], "localScale": [1, 1, 1],
        "components": [] } ] })json");
    EXPECT_EQ(dump, expected) << dump.dump(2);
}

TEST_F(SceneDumpTest, FieldValuesAreWrittenAsTheFileWouldSayThem) {
    // The scene below names this file for its swatch, so it is written before loading. The dump
    // must show its content, oak.
    write("swatches/oak.txt", "oak");
    load(R"json({ "objects": [
      { "name": "Panel", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [10, 20] },
        "children": [ { "id": "sm", "name": "Series", "components": [ { "type": "Target" } ] } ] },
      { "name": "Probe", "components": [ { "type": "Probe", "mood": "Busy", "color": [1, 0.5, 0], "turn": [0, 0, 90],
          "object": "#tpl", "target": "#sm", "swatch": "swatches/oak.txt", "objects": ["#sm", null],
          "onClick": [ { "target": "#sm:Target", "call": "follow", "arg": "#sm" } ] } ] } ],
      "templates": [ { "id": "tpl", "name": "Tile" } ] })json");
    const json dump = json::parse(dumpScene(engine.scene()));
    // Panel, its child Series and Probe are listed, but the template is not. In tree order Probe
    // therefore has index 2.
    ASSERT_EQ(dump["objects"].size(), 3u);
    // The transform of a rect object appears as its first component. Pivot and anchoredPosition
    // are not in the input, yet the dump has to give their default values.
    EXPECT_EQ(dump["objects"][0]["components"][0],
              json::parse(R"json({ "type": "RectTransform", "enabled": true, "fields": { "anchorMin": [0, 0],
                "anchorMax": [1, 1], "pivot": [0.5, 0.5], "sizeDelta": [10, 20], "anchoredPosition": [0, 0] } })json"));
    const json& fields = dump["objects"][2]["components"][0]["fields"];
    EXPECT_EQ(fields["mood"], "Busy");
    // The scene gives three colour numbers, and the dump adds the alpha of 1.
    EXPECT_EQ(fields["color"], json::parse("[1, 0.5, 0, 1]"));
    EXPECT_EQ(fields["turn"], json::parse("[0, 0, 90]"));
    EXPECT_EQ(fields["object"], "template:Tile");
    // References by id come back as paths, since #sm names the Series object below Panel. The
    // template reference above gets a prefix instead, as it points outside the scene tree.
    EXPECT_EQ(fields["target"], "Panel/Series");
    // A reference that the scene leaves unset is still listed, with the value null.
    EXPECT_EQ(fields["anchor"], nullptr);
    EXPECT_EQ(fields["swatch"], "oak");
    EXPECT_EQ(fields["objects"], json::parse(R"(["Panel/Series", null])"));
    // The single string #sm:Target is split into the path of the object and the type of the
    // component.
    EXPECT_EQ(fields["onClick"], json::parse(R"json([{ "target": "Panel/Series", "type": "Target", "call": "follow",
                                                       "arg": "Panel/Series" }])json"));
}

TEST_F(SceneDumpTest, PathsFindTheirObjectsAgain) {
    load(R"json({ "objects": [ { "name": "A", "children": [ { "name": "B" }, { "name": "B", "children": [ { "name": "C" } ] } ] },
                               { "name": "A" } ],
                  "templates": [ { "name": "T", "children": [ { "name": "U" } ] } ] })json");
    std::vector<std::string> paths;
    engine.scene().forEachObject([&](GameObject& go) { paths.push_back(objectPath(go)); });
    // Walking the scene does not visit templates, so the path of the template's child is added by
    // hand.
    paths.push_back(objectPath(engine.scene().templates()[0]->transform().child(0)->gameObject()));
    // Objects come depth first, parent before children. Both roots named A and both children named
    // B carry an index from 0, while C is alone under its parent and has none.
    EXPECT_EQ(paths, (std::vector<std::string>{"A[0]", "A[0]/B[0]", "A[0]/B[1]", "A[0]/B[1]/C", "A[1]", "template:T/U"}));
    for (const std::string& p : paths) {
        GameObject* found = findObjectByPath(engine.scene(), p);
        ASSERT_TRUE(found) << p;
        EXPECT_EQ(objectPath(*found), p);
    }
    // A alone is ambiguous, since two roots share the name. C sits below the second B and not
    // directly below A[0], index 2 is one past the last A, and U is a child of a template rather
    // than a template itself.
    for (const char* missing : {"A", "A[0]/C", "A[2]", "", "template:U"})
        EXPECT_EQ(findObjectByPath(engine.scene(), missing), nullptr) << missing;
}

} // namespace
} // namespace ds::scenetest
