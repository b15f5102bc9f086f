#pragma once
// Scene files: JSON (comments allowed) describing a tree of objects with components and field
// values, stored templates, references by id and button bindings. The format is described in
// docs/scene-format.md. Building never activates anything: the caller hands the finished scene to
// the engine, which runs the lifecycle.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ds {

class Scene;

struct SceneProblem {
    std::string file;    // as named to the loader, e.g. "scenes/Main.json"
    std::string where;   // JSON pointer "/objects/3/components/1/kiesSerie", or "line 3, column 14"
    std::string message; // what was wrong and what was expected
    std::string text() const; // "file: where: message"
};

struct SceneBuildResult {
    std::unique_ptr<Scene> scene; // null when there were problems: never a half-built scene
    std::vector<SceneProblem> problems;
    bool ok() const { return scene != nullptr; }
};

// fileName names the text in problems; the scene is named by its "scene" key, else the file's stem.
SceneBuildResult buildScene(std::string_view text, const std::string& fileName);
SceneBuildResult buildSceneFromFile(const std::filesystem::path& file);

// Every problem of every file, in file order; empty when all of them load. Files in a folder named
// templates/ are template files: one object, as placed with "template". Required fields that a
// scene leaves unset (its placed templates included, after their overrides) are problems here too.
std::vector<SceneProblem> checkSceneFiles(const std::vector<std::filesystem::path>& files);

// Said beside a scene's problems when the scene changed after the running program was built: such
// a program reads the scene's newer types and fields as unknown. Empty otherwise.
std::string builtBeforeSceneNote(const std::filesystem::path& file);

} // namespace ds
