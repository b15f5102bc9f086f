#include "player/UiLintCommand.h"

#include "flow/FlowApp.h"
#include "flow/TempFolder.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/lint/UiLint.h"

#include <filesystem>
#include <ostream>

namespace ds {

int runUiLint(const std::string& scene, std::shared_ptr<const DeviceProfile> device, std::ostream& out) {
    // a bare name is a built-in scene
    const bool isFile = scene.find('/') != std::string::npos || scene.ends_with(".json");
    const std::filesystem::path file = isFile ? std::filesystem::path(scene) : AssetLibrary::global().root() / "scenes" / (scene + ".json");
    TempFolder data;
    FlowApp app({.scene = file, .device = std::move(device), .dataFolder = data.path()});
    if (const std::string error = app.launch(); !error.empty()) {
        out << "lint-ui: cannot start " << scene << ": " << error << '\n';
        return 2;
    }
    app.frames(app.framesFor(1.0)); // start-up routines and first layouts
    const std::vector<UiLintProblem> problems = lintUi(app.scene());
    for (const UiLintProblem& p : problems) out << ruleName(p.rule) << ' ' << p.text << '\n';
    out.flush();
    return problems.empty() ? 0 : 1;
}

} // namespace ds
