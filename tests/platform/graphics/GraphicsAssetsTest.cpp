/*
 * Loads meshes and materials by reference through an AssetLibrary and checks what comes back:
 * shared objects on success, an exact message on failure. The fixture makes an empty folder tree,
 * points the library at it and registers the graphics and image loaders; its tests write small
 * asset files there and load them by relative path. The last test has no fixture and goes through
 * the shipped asset folder instead.
 */
#include "platform/assets/AssetLibrary.h"
#include "platform/capture/PngEncoder.h"
#include "platform/graphics/GraphicsAssets.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/image/Texture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace ds {
namespace {

namespace fs = std::filesystem;

class GraphicsAssets : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep test processes that run side by side out of each
        // other's folders.
        root = fs::temp_directory_path() / ("ds-graphics-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids get reused, so a folder left by a run that was cut short may still be here.
        fs::remove_all(root);
        // An ofstream does not create folders, so these must exist before write() is called.
        for (const char* dir : {"meshes", "materials", "textures"}) fs::create_directories(root / dir);
        library.setRoot(root);
        addGraphicsLoaders(library);
        registerImageLoaders(library);
    }
    void TearDown() override { fs::remove_all(root); }
    // Binary mode keeps line ends as given, and the temporary stream closes at the end of the
    // statement, so the file is complete before a load reads it.
    void write(const std::string& rel, const std::string& text) { std::ofstream(root / rel, std::ios::binary) << text; }

    fs::path root;
    AssetLibrary library;
};

TEST_F(GraphicsAssets, MeshesComeFromShapesAndObjFilesAndAreShared) {
    write("meshes/tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    std::string error;
    auto box = library.load<Mesh>("box:0.9,2.1,0.04", &error);
    ASSERT_TRUE(box) << error;
    // Pointers are compared, so this needs the same mesh object, not an equal one.
    EXPECT_EQ(library.load<Mesh>("box:0.9,2.1,0.04"), box);
    EXPECT_NE(library.load<Mesh>("box:1,2,3"), box);
    auto tri = library.load<Mesh>("meshes/tri.obj", &error);
    ASSERT_TRUE(tri) << error;
    EXPECT_EQ(tri->name, "tri");
    EXPECT_EQ(tri->triangleCount(), 1u);
}

TEST_F(GraphicsAssets, LoadFailuresNameTheFileAndTheFault) {
    // Corner 1 exists and corner 2 does not, so the message quotes '2'.
    write("meshes/bad.obj", "v 0 0 0\nf 1 2 3\n");
    write("materials/bad.json", "{\"color\": \"blue\"}");
    write("materials/nopicture.json", "{\"texture\": \"textures/none.png\"}");
    const std::tuple<const char*, const char*, std::string> cases[] = {
        {"Mesh", "meshes/missing.obj", "MESH: cannot open 'meshes/missing.obj'"},
        {"Mesh", "../outside.obj", "MESH: '../outside.obj' is not a path inside the assets folder"},
        {"Mesh", "meshes/door.fbx", "MESH: 'meshes/door.fbx' is neither an .obj file nor a built-in shape (box, plane, quad)"},
        {"Mesh", "box:1,2", "MESH: 'box:1,2' needs 1 or 3 positive sizes separated by commas"},
        {"Mesh", "meshes/bad.obj", "OBJ: meshes/bad.obj: line 2: vertex '2' is not one of the 1 vertices so far"},
        {"Material", "materials/missing.json", "MATERIAL: cannot open 'materials/missing.json'"},
        {"Material", "materials/bad.json",
         "MATERIAL: materials/bad.json: /color: expected [r, g, b], [r, g, b, a] or \"#RRGGBB[AA]\""},
    };
    for (const auto& [type, reference, message] : cases) {
        SCOPED_TRACE(reference);
        std::string error;
        EXPECT_FALSE(library.load(type, reference, &error));
        EXPECT_EQ(error, message);
    }
    std::string error;
    EXPECT_FALSE(library.load<Material>("materials/nopicture.json", &error));
    // Finding the prefix at position 0 is a starts-with test; the wording after it is left open.
    EXPECT_EQ(error.rfind("MATERIAL: materials/nopicture.json: /texture: ", 0), 0u) << error;
}

TEST_F(GraphicsAssets, MaterialTakesItsTextureFromTheLibrary) {
    const uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    const auto png = encodePng({pixels, 2, 2, 8, 4}, true);
    std::ofstream(root / "textures/wood.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    write("materials/wood.json", R"({"color": [1, 1, 1], "texture": "textures/wood.png", "textureScale": [4, 2]})");
    write("materials/oak.json", R"({"texture": "textures/wood.png"})");
    std::string error;
    auto wood = library.load<Material>("materials/wood.json", &error);
    ASSERT_TRUE(wood) << error;
    ASSERT_TRUE(wood->mainTexture);
    EXPECT_EQ(wood->mainTexture->width(), 2);
    EXPECT_EQ(wood->textureScale, Vec2(4, 2));
    EXPECT_EQ(library.load<Material>("materials/oak.json")->mainTexture, wood->mainTexture) << "one texture, shared";
    EXPECT_EQ(library.load<Material>("materials/wood.json"), wood);
}

TEST(GraphicsAssetsShipped, EveryShippedMeshAndMaterialLoads) {
    AssetLibrary library;
    library.setRoot(DOORSIGHT_ASSET_DIR);
    addGraphicsLoaders(library);
    registerImageLoaders(library);
    // The iterator does not go into subfolders and skips nothing, so whatever lies directly in
    // these two folders has to load.
    for (const char* folder : {"meshes", "materials"})
        for (const auto& entry : fs::directory_iterator(fs::path(DOORSIGHT_ASSET_DIR) / folder)) {
            const std::string reference = std::string(folder) + "/" + entry.path().filename().string();
            SCOPED_TRACE(reference);
            std::string error;
            // folder is a plain char pointer; making one side a std::string compares the text and
            // not the addresses.
            EXPECT_TRUE(library.load(folder == std::string("meshes") ? "Mesh" : "Material", reference, &error)) << error;
        }
}

} // namespace
} // namespace ds
