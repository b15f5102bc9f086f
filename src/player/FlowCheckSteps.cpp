// Steps that look at the app, or reach into it where no button does: assertions, calls, set-up,
// screenshots and dumps.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/capture/ScreenCapture.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/render/Graphics.h"
#include "platform/scene/ObjectPath.h"
#include "platform/scene/SceneDump.h"
#include "platform/ui/Label.h"
#include "player/FlowApp.h"
#include "player/FlowSteps.h"
#include "player/FlowTargets.h"
#include "player/FlowYaml.h"

#include <cmath>
#include <regex>

namespace ds {

namespace {

using Needs = StepKind::Needs;
using json = nlohmann::json;

YAML::Node required(const YAML::Node& arg, const std::string& what, const std::string& expected) {
    if (!arg.IsDefined() || arg.IsNull()) throw FlowSyntaxError(0, what + ": expected " + expected);
    return arg;
}

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// Numbers agree within tolerance, lists and maps element by element, the rest exactly.
bool sameJson(const json& actual, const json& expected, double tolerance) {
    // Any two numbers are compared as doubles, so an integer 3 and a float 3.00005 agree under a
    // tolerance of 0.0001. A number against a string falls through to the last line, where it is
    // unequal.
    if (actual.is_number() && expected.is_number())
        return std::fabs(actual.get<double>() - expected.get<double>()) <= tolerance;
    if (actual.is_array() && expected.is_array()) {
        if (actual.size() != expected.size()) return false;
        for (size_t i = 0; i < actual.size(); ++i)
            if (!sameJson(actual[i], expected[i], tolerance)) return false;
        return true;
    }
    if (actual.is_object() && expected.is_object()) {
        // Equal sizes plus every expected key being present means the two key sets are the same,
        // so an extra key in actual also fails. Without the size test such a key would go
        // unnoticed.
        if (actual.size() != expected.size()) return false;
        for (const auto& [key, value] : expected.items())
            if (!actual.contains(key) || !sameJson(actual[key], value, tolerance)) return false;
        return true;
    }
    return actual == expected;
}

// A text comparison: equals, contains or matches (a regular expression over the whole text).
struct TextCheck {
    // Mode selects which of the two members below is used: Equals and Contains read expected,
    // while Matches runs pattern and keeps expected only as the source text for messages.
    enum class Mode { Equals, Contains, Matches } mode = Mode::Equals;
    std::string expected;
    std::regex pattern;

    // Reads the comparison out of a step's map while the flow is being parsed, so a bad expression
    // or a wrong set of keys is reported before the step runs. The caller checks for unknown keys,
    // since its map also holds keys that mean nothing here.
    static TextCheck read(const YAML::Node& map, const std::string& what) {
        TextCheck c;
        int given = 0;
        for (auto [key, mode] : {std::pair{"equals", Mode::Equals}, {"contains", Mode::Contains}, {"matches", Mode::Matches}}) {
            const YAML::Node v = map[key];
            if (!v.IsDefined()) continue;
            // Counts the keys found instead of stopping at the first, so that none and more than
            // one are both caught after the loop. With equals and contains both given, the count
            // is 2 and the map is rejected.
            ++given;
            c.mode = mode;
            c.expected = readText(v, what + " " + key);
            if (mode == Mode::Matches) {
                try {
                    // Compiled once here and copied into the step with the rest of the check;
                    // accepts then reuses it for each text, which matters for a log with many
                    // lines.
                    c.pattern = std::regex(c.expected);
                } catch (const std::regex_error& e) {
                    syntaxError(v, what + ": not a regular expression: " + inQuotes(c.expected) + " (" + e.what() + ")");
                }
            }
        }
        if (given != 1) syntaxError(map, what + ": expected exactly one of equals, contains, matches");
        return c;
    }
    bool accepts(const std::string& text) const {
        switch (mode) {
        case Mode::Equals: return text == expected;
        case Mode::Contains: return text.find(expected) != std::string::npos;
        // regex_match needs the whole text to fit, so "Score" does not match "Score 10" but
        // "Score.*" does. Contains is the mode for a plain fragment.
        case Mode::Matches: return std::regex_match(text, pattern);
        }
        return false;
    }
    // Words the expectation for failure messages; callers put it after phrases such as "expected"
    // or "log line with", so it has to read as a noun phrase.
    std::string describe() const {
        switch (mode) {
        case Mode::Equals: return inQuotes(expected);
        case Mode::Contains: return "a text containing " + inQuotes(expected);
        case Mode::Matches: return "a text matching /" + expected + "/";
        }
        return {};
    }
};

// Shared by assertVisible and assertNotVisible, which differ only in wantVisible. Like the other
// parse functions here it checks the YAML at once and returns an action that does the work later;
// the action's result is empty on success and the failure message otherwise. The captures are
// copies because the action outlives this call.
StepAction parseVisible(const YAML::Node& arg, const std::string& what, bool wantVisible) {
    // A plain scalar is also accepted as the argument, so the key check applies only to the map
    // form.
    if (arg.IsMap()) onlyKeys(arg, {"text", "id", "path", "index"}, what);
    const FlowTarget target = readTarget(required(arg, what, "a label's text or a map with text, id or path"), what, false);
    return [target, wantVisible](FlowRun& run) {
        const TargetLookup found = lookUp(target, run.app);
        if (wantVisible) return found.failure;
        // For assertNotVisible a failed lookup is the wanted outcome, whatever its reason. The
        // explicit std::string keeps the lambda's deduced return type the same in all its returns.
        if (!found.failure.empty()) return std::string();
        // A lookup can succeed without naming an object, in which case the message falls back to
        // the target as the flow gave it.
        return (found.object ? objectPath(*found.object) : target.describe()) + " is visible";
    };
}

StepAction parseAssertText(const YAML::Node& arg, const std::string& what) {
    onlyKeys(required(arg, what, "a map with path or id, and equals, contains or matches"),
             {"path", "id", "index", "equals", "contains", "matches"}, what);
    // The target and the comparison are read from the same map, each taking its own keys; the key
    // list above is the union of both.
    const FlowTarget target = readTarget(arg, what, false);
    const TextCheck check = TextCheck::read(arg, what);
    return [target, check](FlowRun& run) {
        std::string failure;
        // Looked up on every run and not at parse time, because the scene and its objects may
        // change between steps.
        GameObject* go = findObject(target, run.app.scene(), failure);
        if (!go) return failure;
        // the object's own label, else the first one below it (a button's caption)
        const Label* label = go->getComponent<Label>();
        if (!label) label = go->getComponentInChildren<Label>(true);
        if (!label) return objectPath(*go) + " has no label";
        if (check.accepts(label->text)) return std::string();
        return objectPath(*go) + " reads " + inQuotes(label->text) + ", expected " + check.describe();
    };
}

StepAction parseAssertField(const YAML::Node& arg, const std::string& what) {
    onlyKeys(required(arg, what, "a map with target, field and equals"), {"target", "field", "equals", "tolerance"}, what);
    const ComponentTarget target = readComponentTarget(member(arg, "target", what), what + " target");
    const std::string field = readText(member(arg, "field", what), what + " field");
    const json expected = toJson(member(arg, "equals", what));
    // The default of 1e-4 absorbs float rounding: a field reading 0.30001 passes against 0.3,
    // while 0.3002 does not. The same tolerance applies to each number inside a list or map.
    const double tolerance = arg["tolerance"].IsDefined() ? readNumber(arg["tolerance"], what + " tolerance") : 1e-4;
    return [target, field, expected, tolerance](FlowRun& run) {
        std::string failure;
        Component* c = findComponent(target, run.app.scene(), failure);
        if (!c) return failure;
        // A component without type information is treated like one that lacks the field, which
        // also keeps the null pointer from being followed.
        const FieldInfo* f = c->typeInfo() ? c->typeInfo()->findField(field) : nullptr;
        if (!f) return target.type + " has no field " + inQuotes(field);
        // The field goes through its JSON text so that it can be compared with the flow's value in
        // one form, whatever its type, and shown in the same form when they differ.
        const std::string actual = dumpValue(f->get(*c), f->type);
        if (sameJson(json::parse(actual), expected, tolerance)) return std::string();
        return target.describe() + "." + field + " is " + actual + ", expected " + expected.dump();
    };
}

// Scalars and lists from the flow as the field or argument type takes them; object references
// by path.
std::string toValue(const json& j, const FieldType& type, const Scene& scene, Value& out) {
    // The field kind steers the cases below whose JSON type is ambiguous: a whole number may be
    // meant as a float, a string as an object path, and a list as a colour or a vector. The result
    // is an error text, empty when out was set.
    const FieldKind k = type.kind;
    if (j.is_null()) out = Value();
    else if (j.is_boolean()) out = Value(j.get<bool>());
    else if (j.is_number() && k != FieldKind::Float && std::floor(j.get<double>()) == j.get<double>())
        out = Value(static_cast<long long>(j.get<double>()));
    else if (j.is_number()) out = Value(j.get<double>());
    else if (j.is_string() && (k == FieldKind::Object || k == FieldKind::Transform || k == FieldKind::Component)) {
        // For reference kinds the string is a scene path, and a path that leads nowhere is an
        // error instead of a null reference. A null reference is written as null, handled by the
        // first case.
        GameObject* go = findObjectByPath(scene, j.get<std::string>());
        if (!go) return "no object at the path " + inQuotes(j.get<std::string>());
        Object* target = go;
        if (k == FieldKind::Transform) target = &go->transform();
        if (k == FieldKind::Component) {
            // Cleared first so that an object without a fitting component is reported and the
            // object itself is not passed in its place. isA also accepts types derived from the
            // wanted one; if several components fit, the last in the list is taken.
            target = nullptr;
            const TypeInfo* wanted = TypeRegistry::global().find(type.refType);
            for (const auto& c : go->components())
                if (wanted && c->typeInfo() && c->typeInfo()->isA(*wanted)) target = c.get();
            if (!target) return j.get<std::string>() + " has no component of the argument's type";
        }
        out = Value(target);
    } else if (j.is_string()) out = Value(j.get<std::string>());
    else if (j.is_array() && (j.size() == 2 || j.size() == 3 || (j.size() == 4 && k == FieldKind::Color))) {
        // The fourth number starts at 1, so a colour given as three numbers is opaque: [1, 0, 0]
        // becomes (1, 0, 0, 1). Vectors ignore it.
        float f[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return "expected numbers in " + j.dump();
            f[i] = j[i].get<float>();
        }
        // Colour is tested before the length because a three-number list could be either. For
        // other kinds the length decides: two numbers give a Vec2, three a Vec3; four are let in
        // only for a colour.
        if (k == FieldKind::Color) out = Value(Color{f[0], f[1], f[2], f[3]});
        else if (j.size() == 2) out = Value(Vec2(f[0], f[1]));
        else out = Value(Vec3(f[0], f[1], f[2]));
    } else return "expected " + type.describe() + ", got " + j.dump();
    return {};
}

StepAction parseCall(const YAML::Node& arg, const std::string& what) {
    onlyKeys(required(arg, what, "a map with target, operation and arg"), {"target", "operation", "arg"}, what);
    const ComponentTarget target = readComponentTarget(member(arg, "target", what), what + " target");
    const std::string operation = readText(member(arg, "operation", what), what + " operation");
    // Kept apart from the value because an absent arg also leaves argument null, and the checks on
    // the operation's argument need to tell an omitted arg from one that was written.
    const bool hasArg = arg["arg"].IsDefined();
    const json argument = hasArg ? toJson(arg["arg"]) : json();
    return [target, operation, hasArg, argument](FlowRun& run) {
        std::string failure;
        Component* c = findComponent(target, run.app.scene(), failure);
        if (!c) return failure;
        const OperationInfo* op = c->typeInfo() ? c->typeInfo()->findOperation(operation) : nullptr;
        if (!op) return target.type + " has no operation " + inQuotes(operation);
        // Both mismatches are refused before invoke, so an operation is not run with an argument
        // it did not ask for or without one it needs.
        if (op->hasArgument && !hasArg) return operation + " takes an argument (arg)";
        if (!op->hasArgument && hasArg) return operation + " takes no argument";
        Value value;
        if (hasArg) {
            // Converted when the step runs because the operation's argument type comes from the
            // component found, and an object path has to be resolved in the current scene.
            const std::string err = toValue(argument, op->argumentType, run.app.scene(), value);
            if (!err.empty()) return operation + " arg: " + err;
        }
        std::string err;
        // An exception derived from std::exception becomes an ordinary failure text, prefixed with
        // the target and operation like an error that invoke returns.
        try {
            err = op->invoke(*c, value);
        } catch (const std::exception& e) {
            err = std::string("threw: ") + e.what();
        }
        return err.empty() ? err : target.describe() + "." + operation + ": " + err;
    };
}

StepAction parseAssertLog(const YAML::Node& arg, const std::string& what, bool wantLine) {
    onlyKeys(required(arg, what, "a map with contains or matches, and level"), {"contains", "matches", "level"}, what);
    const TextCheck check = TextCheck::read(arg, what);
    // Left empty when the flow names no level, in which case entries of any level are considered.
    std::optional<LogLevel> level;
    if (const YAML::Node l = arg["level"]; l.IsDefined()) {
        const std::string name = readText(l, what + " level");
        if (name == "info") level = LogLevel::Info;
        else if (name == "warning") level = LogLevel::Warning;
        else if (name == "error") level = LogLevel::Error;
        else syntaxError(l, what + " level: expected info, warning or error, got " + shown(l));
    }
    const std::string levelName = level ? arg["level"].Scalar() + " " : "";
    return [check, level, levelName, wantLine](FlowRun& run) {
        const std::vector<LogEntry>& entries = run.log.entries();
        // Reading starts where the previous log check ended. The minimum keeps the start inside
        // the list if it has become shorter than the remembered position.
        const size_t from = std::min(run.logChecked, entries.size());
        // Moved to the end before the search, so the whole batch counts as checked even if an
        // early entry matches or the step fails. With 10 entries and logChecked at 6, this check
        // reads entries 6 to 9 and the next one starts at 10. assertLog and assertNoLog share this
        // position, so using one consumes the lines for the other.
        run.logChecked = entries.size();
        for (size_t i = from; i < entries.size(); ++i) {
            if (level && entries[i].level != *level) continue;
            if (!check.accepts(entries[i].line())) continue;
            // The first match settles both steps: it is success for assertLog and failure for
            // assertNoLog. Reaching the end of the loop means the opposite for each.
            if (wantLine) return std::string();
            return "logged " + inQuotes(entries[i].line());
        }
        if (!wantLine) return std::string();
        // States how many lines were looked at and quotes the last one, which tells an empty log
        // from one that holds different text. The count covers lines of every level, not only the
        // one asked for.
        std::string out = "no " + levelName + "log line with " + check.describe() + " since the previous log check (" +
                          std::to_string(entries.size() - from) + " lines";
        if (entries.size() > from) out += ", the last " + inQuotes(entries.back().line());
        return out + ")";
    };
}

// A file the flow writes: relative names go into the output folder.
std::filesystem::path outputFile(const FlowRun& run, const std::string& name) {
    // Names are expanded when the step runs, since expansion depends on the run. An absolute path
    // is used as it is and bypasses the output folder.
    const std::filesystem::path p(run.expand(name));
    return p.is_absolute() ? p : run.outputFolder / p;
}

StepAction parseScreenshot(const YAML::Node& arg, const std::string& what) {
    const std::string name = readText(required(arg, what, "a PNG file name"), what);
    return [name](FlowRun& run) {
        Graphics* g = run.app.graphics();
        if (!g) return std::string("no picture: the renderer could not start");
        const std::string error = g->capture().writeLastFrame(outputFile(run, name).string());
        return error.empty() ? error : "screenshot " + name + ": " + error;
    };
}

StepAction parseDump(const YAML::Node& arg, const std::string& what) {
    const std::string name = readText(required(arg, what, "a JSON file name"), what);
    return [name](FlowRun& run) {
        std::string error;
        // The step's result is whatever the writer leaves in error, so an untouched, empty string
        // means success.
        writeSceneDump(run.app.scene(), outputFile(run, name), &error);
        return error;
    };
}

} // namespace

const std::vector<StepKind>& checkStepKinds() {
    static const std::vector<StepKind> kinds = {
        {"assertVisible", Needs::App, [](auto& a, auto& w) { return parseVisible(a, w, true); }},
        {"assertNotVisible", Needs::App, [](auto& a, auto& w) { return parseVisible(a, w, false); }},
        {"assertText", Needs::App, parseAssertText},
        {"assertField", Needs::App, parseAssertField},
        {"assertLog", Needs::App, [](auto& a, auto& w) { return parseAssertLog(a, w, true); }},
        {"assertNoLog", Needs::App, [](auto& a, auto& w) { return parseAssertLog(a, w, false); }},
        {"call", Needs::App, parseCall},
        {"screenshot", Needs::App, parseScreenshot},
        {"dump", Needs::App, parseDump},
    };
    return kinds;
}

} // namespace ds
