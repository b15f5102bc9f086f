/*
 * Runs flow files in two phases: runFlows loads them all first and reports the malformed ones,
 * then hands each good one to runFlow. runFlow builds a data folder, an app and a FlowRun of its
 * own per flow, and takes the steps in order until one fails. Failures come back from runStep as
 * text, while exceptions are caught around each file, so one flow cannot stop the next. A Tally
 * shared by all flows gives the last line and, with the malformed flag, the exit code.
 */
#include "flow/FlowRunner.h"

#include "flow/FlowApp.h"
#include "flow/FlowFile.h"
#include "flow/RunFolder.h"
#include "flow/TempFolder.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneDump.h"

#include <fstream>
#include <optional>
#include <ostream>

namespace ds {

namespace fs = std::filesystem;

namespace {

// Counts steps, except that a flow stopped by its packaging or by an exception adds one failure.
// Skipped steps are in neither number.
struct Tally {
    int passed = 0, failed = 0;
};

// The moment of a failure: what the screen showed, the scene's state and the log.
void leaveArtifacts(FlowRun& run, const FlowFile& flow, const FlowStep& step, const std::string& folder, std::ostream& out) {
    const std::string base =
        (fs::path(folder) / (fs::path(flow.file).stem().string() + "-line" + std::to_string(step.line))).string();
    // Before launch there is no screen or scene to save, but the log is still written.
    if (run.app.launched()) {
        if (const std::string error = run.app.screenshot(base + ".png"); !error.empty())
            out << "      (no screenshot: " << error << ")\n";
        writeSceneDump(run.app.scene(), base + ".json");
    }
    std::ofstream log(base + ".log");
    for (const LogEntry& e : run.log.entries()) log << e.line() << '\n';
}

void runFlow(const FlowFile& flow, const FlowOptions& options, std::ostream& out, Tally& tally) {
    // Declared first so that it is destroyed last, after the app and the run that may be using its
    // path.
    TempFolder fresh;
    // The flow's own folder wins over the one in the options, and the temporary one is used when
    // both are empty.
    const std::string dataFolder = !flow.dataFolder.empty()      ? flow.dataFolder
                                   : options.dataFolder.empty() ? fresh.path()
                                                                : options.dataFolder;
    std::optional<RunFolder> runFolder; // the packed archive lives and goes with the run
    std::string archive;
    if (!flow.packaged.empty()) {
        std::string error;
        // An empty archive path means packing failed, with the reason in error. The flow then ends
        // before an app is made, and its steps get no lines.
        archive = runFolder.emplace(dataFolder).packExpansionFile(flow.packaged, error);
        if (archive.empty()) {
            ++tally.failed;
            out << "FAIL  " << flow.file << "  packaged: " << flow.packaged << "  -- " << error << '\n';
            return;
        }
    }
    FlowSetup setup{.scene = flow.scene,
                    .device = flow.device,
                    .dataFolder = dataFolder,
                    .assets = flow.assets,
                    .expansionFile = archive,
                    .packagedFolder = flow.packaged,
                    .roomPhoto = flow.roomPhoto,
                    .picturesFolder = flow.pictures,
                    .fps = flow.fps};
    FlowApp app(setup);
    // Holds a reference to app and so has to be declared after it. Its constructor also notes how
    // many shares exist, which has to happen before the first step.
    FlowRun run(app);
    // Empty for a flow named without a folder; a relative path joined to it stays relative to the
    // current directory.
    run.flowFolder = fs::path(flow.file).parent_path();
    run.outputFolder = options.artifacts.empty() ? fs::current_path() : fs::path(options.artifacts);
    std::error_code ec;
    // The error code keeps a folder that cannot be made from throwing and ending the flow here.
    fs::create_directories(run.outputFolder, ec);
    bool failed = false;
    for (const FlowStep& step : flow.steps) {
        const std::string where = flow.file + ":" + std::to_string(step.line);
        // With five steps of which the third fails, the output is two passes, one FAIL and two
        // skips, and the tally grows by 2 and 1.
        if (failed) {
            out << "skip  " << where << "  " << step.text << '\n';
            continue;
        }
        // Cleared for each step, or a step that touches nothing would print the spot of the one
        // before it.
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

// The app's log goes to stderr only when asked, and comes back however the run ends.
class StderrLoggingFor {
public:
    // The old setting is read in the initializer, before the body changes it.
    explicit StderrLoggingFor(bool on) : was_(stderrLogging()) { setStderrLogging(on); }
    ~StderrLoggingFor() { setStderrLogging(was_); }
    // A copy would restore the setting a second time, when it goes out of scope.
    StderrLoggingFor(const StderrLoggingFor&) = delete;
    StderrLoggingFor& operator=(const StderrLoggingFor&) = delete;

private:
    bool was_;
};

// What escaped a file's loading or run, as its line says it.
std::string unexpected(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return "out of memory";
    } catch (const std::exception& e) {
        return std::string("stopped by an unexpected failure: ") + e.what();
    } catch (...) {
        return "stopped by an unexpected failure";
    }
}

} // namespace

int runFlows(const std::vector<std::string>& files, const FlowOptions& options, std::ostream& out) {
    const StderrLoggingFor logging(options.showLog);
    std::vector<FlowFile> flows;
    bool malformed = false;
    for (const std::string& file : files) {
        try {
            FlowFileLoad load = loadFlowFile(file);
            // A malformed file sets the flag below and the loop goes on, so the remaining files
            // are still loaded and run.
            if (load.flow) {
                flows.push_back(std::move(*load.flow));
                continue;
            }
            out << load.error << '\n';
        } catch (...) {
            out << file << ": " << unexpected(std::current_exception()) << '\n';
        }
        malformed = true;
    }
    Tally tally;
    for (const FlowFile& flow : flows) {
        // one file's failure ends that file, says so and leaves the others to run
        try {
            // The tally is passed by reference, so steps that passed before an exception stay
            // counted.
            runFlow(flow, options, out, tally);
        } catch (...) {
            ++tally.failed;
            out << "FAIL  " << flow.file << "  -- " << unexpected(std::current_exception()) << '\n';
        }
    }
    out << tally.passed << " passed, " << tally.failed << " failed\n";
    out.flush();
    // A malformed file outranks failed steps: with both, the result is 2.
    if (malformed) return 2;
    return tally.failed > 0 ? 1 : 0;
}

} // namespace ds
