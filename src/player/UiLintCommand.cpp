/*
 * Starts a scene in a headless app with a throwaway data folder, runs it for a moment and prints
 * what the UI lint finds. A scene that cannot be found and one that fails to launch end alike,
 * with a message and their own exit code.
 */
#include "player/UiLintCommand.h"

#include "flow/FlowApp.h"
#include "flow/TempFolder.h"
#include "platform/lint/UiLint.h"
#include "platform/scene/SceneManager.h"

#include <filesystem>
#include <ostream>

namespace ds {

int runUiLint(const std::string& scene, std::shared_ptr<const DeviceProfile> device, std::ostream& out) {
    std::string error;
    const std::filesystem::path file = SceneManager::sceneFileOf(scene, error);
    if (file.empty()) {
        out << "lint-ui: cannot start " << scene << ": " << error << '\n';
        return 2;
    }
    // Declared before the app so that it is destroyed after it: the folder outlasts its user.
    TempFolder data;
    FlowApp app({.scene = file, .device = std::move(device), .dataFolder = data.path()});
    if (const std::string error = app.launch(); !error.empty()) {
        out << "lint-ui: cannot start " << scene << ": " << error << '\n';
        return 2;
    }
    app.frames(app.framesFor(1.0)); // start-up routines and first layouts
    const std::vector<UiLintProblem> problems = lintUi(app.scene());
    for (const UiLintProblem& p : problems) out << p.line() << '\n';
    out.flush();
    return problems.empty() ? 0 : 1;
}

} // namespace ds
