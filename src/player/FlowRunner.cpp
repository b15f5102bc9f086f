/*
 * Runs flow files against the app and reports on them. runFlows loads each file before the first
 * one runs, then gives every loaded flow to runFlow, which builds a new FlowApp and FlowRun for
 * it. The steps of a flow share that FlowRun, and runStep answers each with an empty text or the
 * reason it failed. The counts of passed and failed gather in one Tally across flows, which
 * decides the exit code together with whether a file was malformed.
 */
#include "player/FlowRunner.h"

#include "platform/core/Log.h"
#include "platform/scene/SceneDump.h"
#include "platform/services/ExpansionArchive.h"
#include "player/FlowApp.h"
#include "player/FlowFile.h"
#include "player/TempFolder.h"

#include <fstream>
#include <ostream>

namespace ds {

namespace fs = std::filesystem;

namespace {

// Skipped steps count in neither number. A packaged folder that cannot be packed adds one failure
// though no step ran.
struct Tally {
    int passed = 0, failed = 0;
};

// The moment of a failure: what the screen showed, the scene's state and the log.
void leaveArtifacts(FlowRun& run, const FlowFile& flow, const FlowStep& step, const std::string& folder, std::ostream& out) {
    const std::string base =
        (fs::path(folder) / (fs::path(flow.file).stem().string() + "-line" + std::to_string(step.line))).string();
    // The picture and the dump need a launched app; the log below is written even when the flow
    // failed before that.
    if (run.app.launched()) {
        if (const std::string error = run.app.screenshot(base + ".png"); !error.empty())
            out << "      (no screenshot: " << error << ")\n";
        writeSceneDump(run.app.scene(), base + ".json");
    }
    std::ofstream log(base + ".log");
    for (const LogEntry& e : run.log.entries()) log << e.line() << '\n';
}

void runFlow(const FlowFile& flow, const FlowOptions& options, std::ostream& out, Tally& tally) {
    // Declared before app, so they are destroyed after it and outlive the app that was given their
    // paths.
    TempFolder fresh, archiveFolder;
    std::string archive;
    if (!flow.packaged.empty()) {
        archive = archiveFolder.path() + "/packaged.obb";
        if (const std::string error = packExpansionArchive(flow.packaged, archive); !error.empty()) {
            ++tally.failed;
            out << "FAIL  " << flow.file << "  packaged: " << flow.packaged << "  -- " << error << '\n';
            return;
        }
    }
    // A flow's own data folder wins over the option, and the temporary one is used when both are
    // empty.
    FlowSetup setup{.scene = flow.scene,
                    .device = flow.device,
                    .dataFolder = !flow.dataFolder.empty() ? flow.dataFolder
                                  : options.dataFolder.empty() ? fresh.path()
                                                               : options.dataFolder,
                    .assets = flow.assets,
                    .expansionFile = archive,
                    .packagedFolder = flow.packaged,
                    .fps = flow.fps};
    FlowApp app(setup);
    FlowRun run(app);
    run.outputFolder = options.artifacts.empty() ? fs::current_path() : fs::path(options.artifacts);
    std::error_code ec;
    fs::create_directories(run.outputFolder, ec);
    bool failed = false;
    for (const FlowStep& step : flow.steps) {
        const std::string where = flow.file + ":" + std::to_string(step.line);
        if (failed) {
            out << "skip  " << where << "  " << step.text << '\n';
            continue;
        }
        // Cleared so that a step that touches nothing does not print the spot of an earlier one.
        run.touchedAt.clear();
        const std::string failure = runStep(step, run);
        if (failure.empty()) {
            ++tally.passed;
            // where a target was touched, so a run elsewhere (the browser) can touch the same spot
            out << "pass  " << where << "  " << step.text << (run.touchedAt.empty() ? "" : "  at " + run.touchedAt) << '\n';
            continue;
        }
        ++tally.failed;
        failed = true;
        out << "FAIL  " << where << "  " << step.text << "  -- " << failure << '\n';
        if (!options.artifacts.empty()) leaveArtifacts(run, flow, step, options.artifacts, out);
    }
    out.flush();
}

} // namespace

int runFlows(const std::vector<std::string>& files, const FlowOptions& options, std::ostream& out) {
    const bool stderrWas = stderrLogging();
    setStderrLogging(options.showLog);
    std::vector<FlowFile> flows;
    bool malformed = false;
    for (const std::string& file : files) {
        FlowFileLoad load = loadFlowFile(file);
        if (load.flow) flows.push_back(std::move(*load.flow));
        else {
            out << load.error << '\n';
            malformed = true;
        }
    }
    Tally tally;
    for (const FlowFile& flow : flows) runFlow(flow, options, out, tally);
    out << tally.passed << " passed, " << tally.failed << " failed\n";
    out.flush();
    setStderrLogging(stderrWas);
    // Tested first: a malformed file next to a failed step gives 2, not 1.
    if (malformed) return 2;
    return tally.failed > 0 ? 1 : 0;
}

} // namespace ds
