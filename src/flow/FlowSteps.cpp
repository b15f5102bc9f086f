/*
 * Links the text of a step to the code that carries it out. parseStep looks the kind up in the two
 * tables, lets that kind's parse function check the value, and keeps the action it returns in the
 * FlowStep. Later runStep checks that the app is in the state the kind needs and calls the action
 * with the shared FlowRun.
 */
#include "flow/FlowSteps.h"

#include "flow/FlowApp.h"
#include "flow/FlowYaml.h"
#include "platform/android/AndroidBridge.h"

namespace ds {

namespace {

// The app steps are searched first, so they would win if both tables had the same name. Null means
// the kind is unknown.
const StepKind* findKind(const std::string& name) {
    for (const auto* table : {&appStepKinds(), &checkStepKinds()})
        for (const StepKind& k : *table)
            if (name == k.name) return &k;
    return nullptr;
}

std::string kindList() {
    std::string out;
    for (const auto* table : {&appStepKinds(), &checkStepKinds()})
        for (const StepKind& k : *table) out += std::string(out.empty() ? "" : ", ") + k.name;
    return out;
}

} // namespace

FlowRun::FlowRun(FlowApp& app) : app(app), sharesBefore(recordedShares().size()) {}

std::string FlowRun::expand(const std::string& text) const {
    static const std::string kData = "${data}";
    std::string out = text;
    // The search resumes behind the inserted folder, so a folder whose own name holds "${data}" is
    // not expanded again without end. With /tmp/x, "${data}/a" becomes "/tmp/x/a" and the search
    // goes on at 6.
    for (size_t at = out.find(kData); at != std::string::npos; at = out.find(kData, at + app.setup().dataFolder.size()))
        out.replace(at, kData.size(), app.setup().dataFolder);
    return out;
}

FlowStep parseStep(const YAML::Node& entry) {
    // A map with two keys is refused, since it would not say which kind is meant.
    const bool withValue = entry.IsMap() && entry.size() == 1;
    if (!entry.IsScalar() && !withValue)
        syntaxError(entry, "expected a step: a kind (\"- launch\") or one kind with its value (\"- wait: 1\"), got " +
                               shown(entry));
    const std::string name = withValue ? entry.begin()->first.Scalar() : entry.Scalar();
    // built as a copy, never assigned: assigning to a node makes yaml-cpp merge the whole
    // document's node set into it, once per step
    const YAML::Node arg = withValue ? entry.begin()->second : YAML::Node(YAML::NodeType::Undefined);
    const StepKind* kind = findKind(name);
    if (!kind) syntaxError(entry, "unknown step '" + name + "'; the steps are " + kindList());
    FlowStep step;
    step.kind = name;
    step.line = lineOf(entry);
    step.text = arg.IsDefined() ? name + ": " + flowText(arg) : name;
    step.needs = kind->needs;
    try {
        step.run = kind->parse(arg, name);
    } catch (const FlowSyntaxError& e) {
        if (e.line == 0) throw FlowSyntaxError(step.line, e.what()); // a missing value: the step's own line
        throw;
    }
    return step;
}

std::string runStep(const FlowStep& step, FlowRun& run) {
    // Kinds that need App still run after the app has quit; RunningApp kinds also have to pass the
    // next check.
    if (step.needs != StepKind::Needs::Nothing && !run.app.launched())
        return "the app is not running; a flow starts with launch";
    if (step.needs == StepKind::Needs::RunningApp && run.app.hasQuit()) return "the app has quit";
    return step.run(run);
}

} // namespace ds
