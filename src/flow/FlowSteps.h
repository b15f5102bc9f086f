#pragma once
// The step kinds of a flow file. Parsing a step checks all of its values (a malformed step is a
// FlowSyntaxError with its line); running it returns a failure text, empty when it passed.
#include "platform/core/Log.h"

#include <yaml-cpp/yaml.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ds {

class FlowApp;

// What the steps of one flow file share while it runs.
struct FlowRun {
    explicit FlowRun(FlowApp& app);
    FlowApp& app;
    LogCapture log;
    size_t logChecked = 0;              // entries before this one were seen by a log assertion
    size_t sharesBefore = 0;            // share records made before this flow
    std::filesystem::path outputFolder; // where screenshot and dump files with relative names go
    std::filesystem::path flowFolder;   // the flow file's, for the files its steps name
    // Where a step aimed at a target touched, in screenshot pixels: "(x, y)", and for a UI element
    // its box as " on (left, top)-(right, bottom)"; empty for other steps.
    std::string touchedAt;
    // "${data}" replaced by the run's data folder.
    std::string expand(const std::string& text) const;
};

using StepAction = std::function<std::string(FlowRun&)>;

struct StepKind {
    enum class Needs { Nothing, App, RunningApp }; // RunningApp: launched and not quit
    const char* name;
    Needs needs;
    // arg is the value after "kind:" (undefined for a bare "- kind"); what is "line's kind".
    std::function<StepAction(const YAML::Node& arg, const std::string& what)> parse;
};

// Each table lists the kinds of one file of steps.
const std::vector<StepKind>& appStepKinds();     // launch, gestures, keys, waits, device
const std::vector<StepKind>& checkStepKinds();   // assertions, calls, pictures and dumps

struct FlowStep {
    std::string kind;
    int line = 0;
    std::string text; // as the step lines print it: `tapOn: "Kies een serie"`
    StepAction run;
    StepKind::Needs needs = StepKind::Needs::Nothing;
};

// One entry of the step list: a bare kind ("- launch") or a map of one kind to its value.
FlowStep parseStep(const YAML::Node& entry);
// Runs the step, failing it when the app it needs is not there.
std::string runStep(const FlowStep& step, FlowRun& run);

} // namespace ds
