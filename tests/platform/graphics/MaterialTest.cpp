/*
 * Parses materials from JSON text and checks the values read, the refusals and the sharing between
 * renderers. parseMaterial returns a material, or null with a message in error that names a faulty
 * key by its path. The tests pass null as its second argument, and a texture reference then fails
 * to load. The last test hands parsed materials to MeshRenderers and edits one in place.
 */
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"

#include <gtest/gtest.h>

namespace ds {
namespace {

// One JSON text and what it must give; colours are compared with a small tolerance, the flags
// exactly.
struct ParseCase {
    const char* json;
    Color color;
    bool transparent;
    bool unlit;
};

TEST(Material, ReadsColourFormsAndFlags) {
    // Keys left out keep their defaults: opaque white, lit, not transparent. Hex 33 is 51, so blue
    // is 51 / 255 = 0.2, and hex 80 is 128. Alpha below 1 does not set transparent by itself, as
    // the last case shows, and that case also has a // comment before the object.
    const ParseCase cases[] = {
        {"{}", {1, 1, 1, 1}, false, false},
        {R"({"color": [1, 0, 0]})", {1, 0, 0, 1}, false, false},
        {R"({"color": [0.5, 0.5, 0.5, 0.25], "transparent": true})", {0.5f, 0.5f, 0.5f, 0.25f}, true, false},
        {R"({"color": "#FF0033"})", {1, 0, 0.2f, 1}, false, false},
        {"// shadow\n{\"color\": \"#00000080\", \"unlit\": true}", {0, 0, 0, 128 / 255.0f}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        auto m = parseMaterial(c.json, nullptr, error);
        ASSERT_TRUE(m) << error;
        EXPECT_NEAR(m->color.r, c.color.r, 1e-6f);
        EXPECT_NEAR(m->color.g, c.color.g, 1e-6f);
        EXPECT_NEAR(m->color.b, c.color.b, 1e-6f);
        EXPECT_NEAR(m->color.a, c.color.a, 1e-6f);
        EXPECT_EQ(m->transparent, c.transparent);
        EXPECT_EQ(m->unlit, c.unlit);
        EXPECT_FALSE(m->mainTexture);
    }
}

TEST(Material, RefusesBadDataNamingTheKey) {
    // Out-of-range numbers are reported with their index, as in /color/1, while a wrong shape or
    // type is reported on the whole key. An unknown key is an error, so a misspelt one does not
    // pass unnoticed.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"color": [1, 0]})", "MATERIAL: /color: expected [r, g, b], [r, g, b, a] or \"#RRGGBB[AA]\""},
        {R"({"color": "red"})", "MATERIAL: /color: expected [r, g, b], [r, g, b, a] or \"#RRGGBB[AA]\""},
        {R"({"color": "#GG0000"})", "MATERIAL: /color: expected [r, g, b], [r, g, b, a] or \"#RRGGBB[AA]\""},
        {R"({"color": [1, "0", 0]})", "MATERIAL: /color: expected [r, g, b], [r, g, b, a] or \"#RRGGBB[AA]\""},
        {R"({"unlit": 1})", "MATERIAL: /unlit: expected true or false"},
        {R"({"colour": [1, 1, 1]})", "MATERIAL: /colour: unknown key (color, texture, textureScale, textureOffset, transparent, unlit)"},
        {R"({"texture": 3})", "MATERIAL: /texture: expected a texture reference"},
        {R"({"textureScale": [2]})", "MATERIAL: /textureScale: expected [x, y]"},
        // valid JSON numbers that once became an infinite colour or scale
        {R"({"color": [1, 3.3e87, 0]})", "MATERIAL: /color/1: expected a number within float range (about ±3.4e38)"},
        {R"({"textureOffset": [0, -1e39]})", "MATERIAL: /textureOffset/1: expected a number within float range (about ±3.4e38)"},
        {R"({"texture": "textures/missing.png"})", "MATERIAL: /texture: cannot load 'textures/missing.png'"},
        {"[1, 2]", "MATERIAL: /: expected an object"},
    };
    for (const auto& [json, message] : cases) {
        SCOPED_TRACE(json);
        std::string error;
        EXPECT_FALSE(parseMaterial(json, nullptr, error));
        EXPECT_EQ(error, message);
    }
    std::string error;
    // 1e400 does not fit even a double, so it fails as JSON; 3.3e87 above does fit one and is
    // caught by the float range check instead.
    for (const char* broken : {"{\"color\": ", "{\"color\": [1e400, 0, 0]}"}) {
        EXPECT_FALSE(parseMaterial(broken, nullptr, error)) << broken;
        EXPECT_EQ(error.rfind("MATERIAL: not valid JSON: ", 0), 0u) << error;
    }
}

TEST(Material, ColourChangeShowsOnEveryRendererThatSharesIt) {
    Engine engine;
    std::string error;
    auto paint = parseMaterial(R"({"color": "#FFFFFF"})", nullptr, error);
    auto frame = parseMaterial(R"({"color": "#808080"})", nullptr, error);
    auto* left = engine.scene().createObject("Left")->addComponent<MeshRenderer>();
    auto* right = engine.scene().createObject("Right")->addComponent<MeshRenderer>();
    left->materials = {paint, frame};
    right->materials = {paint};

    // Writes to the shared object itself, so neither renderer has to be told.
    paint->color = {0.2f, 0.4f, 0.6f, 1};
    EXPECT_EQ(left->material(0)->color, (Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_EQ(right->material(0)->color, (Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_EQ(left->material(1)->color, frame->color);
    // A slot past the end of the list reads as null.
    EXPECT_EQ(right->material(1), nullptr);
}

} // namespace
} // namespace ds
