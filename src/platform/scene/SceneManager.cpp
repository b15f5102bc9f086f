/*
 * Turns a scene name or file path into a built scene and passes it to the current Engine. Loading
 * by name checks the name and the file's place in the assets, then continues as loading by file.
 * The whole scene is built before the engine is touched, so a failed build leaves the live scene
 * running. Nothing is stored here: the current name is read from the engine.
 */
#include "platform/scene/SceneManager.h"

#include "platform/assets/AssetLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/scene/SceneLoader.h"

namespace ds {

std::filesystem::path SceneManager::scenePath(const std::string& name) {
    // Refusing both separators rejects names like "../Main"; loadScene takes the empty path as a
    // bad name.
    if (name.empty() || name.find_first_of("/\\") != std::string::npos) return {};
    return AssetLibrary::global().resolve("scenes/" + name + ".json");
}

std::filesystem::path SceneManager::sceneFileOf(const std::string& fileOrName, std::string& error) {
    if (namesFile(fileOrName)) return fileOrName;
    return AssetLibrary::global().locate("scenes/" + fileOrName + ".json", error);
}

bool SceneManager::loadSceneFileOrName(const std::string& fileOrName, When when) {
    return namesFile(fileOrName) ? loadSceneFile(fileOrName, when) : loadScene(fileOrName, when);
}

bool SceneManager::loadScene(const std::string& name, When when) {
    const std::filesystem::path file = scenePath(name);
    if (file.empty()) {
        logError("SCENE: '" + name + "' is not a scene name");
        return false;
    }
    // a scene that is there must be a file inside the assets, not a link out of them or a FIFO
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as present and still has to
    // pass locate. A missing file skips this check and is left to loadSceneFile.
    if (std::string why; std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::not_found &&
                         AssetLibrary::global().locate("scenes/" + name + ".json", why).empty()) {
        logError("SCENE: " + why);
        return false;
    }
    return loadSceneFile(file, when);
}

bool SceneManager::loadSceneFile(const std::filesystem::path& file, When when) {
    SceneBuildResult result = buildSceneFromFile(file);
    if (!result.ok()) {
        for (const SceneProblem& p : result.problems) logError("SCENE: " + p.text());
        logError("SCENE: " + file.string() + " not loaded: " + std::to_string(result.problems.size()) +
                 (result.problems.size() == 1 ? " problem" : " problems") + "; keeping scene '" + currentSceneName() + "'");
        return false;
    }
    Engine& engine = Engine::current();
    if (when == When::Now) engine.setScene(std::move(result.scene));
    else engine.replaceSceneAtEndOfFrame(std::move(result.scene));
    return true;
}

std::string SceneManager::currentSceneName() {
    // The failure message in loadSceneFile asks for this name before any engine is required, so
    // having none gives an empty name.
    Engine* engine = Engine::currentOrNull();
    return engine ? engine->scene().name() : std::string();
}

} // namespace ds
