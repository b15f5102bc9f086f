#pragma once
// Scene loading by name: "Main" is assets/scenes/Main.json. The new scene is built and checked at
// once and replaces the live one at the end of the frame (the old scene's components are disabled,
// then destroyed). A scene with problems is not loaded: each problem is logged at error level, the
// current scene stays and the call returns false.
#include <filesystem>
#include <string>

namespace ds {

class SceneManager {
public:
    enum class When { EndOfFrame, Now };

    static bool loadScene(const std::string& name, When when = When::EndOfFrame);
    // A scene file anywhere, for the command line and tests.
    static bool loadSceneFile(const std::filesystem::path& file, When when = When::EndOfFrame);
    // The live scene's name ("scene" in its file).
    static std::string currentSceneName();
    // assets/scenes/<name>.json; empty when the name would leave that folder.
    static std::filesystem::path scenePath(const std::string& name);
    // A scene file or a built-in scene's name, as commands take them (see namesFile): the file, or
    // empty with error set when no built-in scene has the name.
    static std::filesystem::path sceneFileOf(const std::string& fileOrName, std::string& error);
    // Loads either.
    static bool loadSceneFileOrName(const std::string& fileOrName, When when = When::EndOfFrame);
};

} // namespace ds
