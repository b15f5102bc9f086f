/*
 * Gives scene tests a temporary assets folder of their own. SetUp() registers the types, clears
 * the call list and load counter, which are globals shared by the tests of a process, and points
 * the asset library at the folder; TearDown() puts the library's previous root back and then
 * deletes the folder.
 */
#include "platform/scene/SceneTestTypes.h"

#include <algorithm>

namespace ds::scenetest {

namespace fs = std::filesystem;

void registerSceneTestTypes(TypeRegistry& r) {
    test::registerTestComponents(r);
    r.add<Holder>("Holder").field("target", &Holder::target, Required).field("optional", &Holder::optional);
}

void SceneTest::SetUp() {
    registerSceneTestTypes(TypeRegistry::global());
    g_calls.clear();
    g_swatchLoads = 0;
    // one folder level: parameterised test names hold a '/'
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    // The process id keeps parallel runs apart; a folder left behind under the same name is
    // removed first.
    root = fs::temp_directory_path() / ("ds-scene-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(root);
    fs::create_directories(root);
    AssetLibrary& library = AssetLibrary::global();
    previousRoot = library.root();
    library.setRoot(root);
    library.addLoader(Swatch::kAssetType, [](const std::string& ref, std::string& error) -> std::shared_ptr<Asset> {
        // Counted before the open, so failed loads count too.
        ++g_swatchLoads;
        std::ifstream in(AssetLibrary::global().resolve(ref));
        if (!in) {
            error = "no such file";
            return nullptr;
        }
        auto s = std::make_shared<Swatch>();
        std::getline(in, s->text);
        return s;
    });
}

void SceneTest::TearDown() {
    AssetLibrary::global().setRoot(previousRoot);
    fs::remove_all(root);
}

void SceneTest::write(const std::string& relative, const std::string& text) {
    fs::create_directories((root / relative).parent_path());
    std::ofstream(root / relative) << text;
}

} // namespace ds::scenetest
