// Steps that look at the app, or reach into it where no button does: assertions, calls, set-up,
// screenshots and dumps.
#include "flow/FlowApp.h"
#include "flow/FlowSteps.h"
#include "flow/FlowTargets.h"
#include "flow/FlowYaml.h"
#include "platform/android/AndroidBridge.h"
#include "platform/camera/Camera.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/events/EventSystem.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/image/Bitmap.h"
#include "platform/lint/UiLint.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/scene/ObjectPath.h"
#include "platform/scene/SceneDump.h"
#include "platform/services/SettingsStore.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <re2/re2.h>

namespace ds {

namespace {

using Needs = StepKind::Needs;
using json = nlohmann::json;

// Numbers agree within tolerance, lists and maps element by element, the rest exactly.
bool sameJson(const json& actual, const json& expected, double tolerance) {
    // Both sides are compared as doubles, so 3 agrees with 3.0. The bound is inclusive: with a
    // tolerance of 1e-4, 1.00005 agrees with 1 and 1.001 does not.
    if (actual.is_number() && expected.is_number())
        return std::fabs(actual.get<double>() - expected.get<double>()) <= tolerance;
    if (actual.is_array() && expected.is_array()) {
        // Lists must agree in length and order; checking the length first also keeps actual[i] in
        // range below.
        if (actual.size() != expected.size()) return false;
        for (size_t i = 0; i < actual.size(); ++i)
            if (!sameJson(actual[i], expected[i], tolerance)) return false;
        return true;
    }
    if (actual.is_object() && expected.is_object()) {
        // With equal sizes and every expected key found, actual can have no extra key, so one pass
        // over expected is enough: {a: 1, b: 2} against {a: 1} already fails here.
        if (actual.size() != expected.size()) return false;
        // The contains test has to come first, because reading a missing key from a const json
        // object is undefined.
        for (const auto& [key, value] : expected.items())
            if (!actual.contains(key) || !sameJson(actual[key], value, tolerance)) return false;
        return true;
    }
    // Strings, booleans and nulls end up here, as do mixed kinds such as a number against a
    // string, which are unequal.
    return actual == expected;
}

// A text comparison: equals, contains or matches (a regular expression over the whole text, in
// RE2's syntax: matched in time linear in the text, without recursion, so no label or log line
// can make a check hang or overflow the stack).
struct TextCheck {
    enum class Mode { Equals, Contains, Matches } mode = Mode::Equals;
    // The text as written in the flow; in Matches mode it is the source of the pattern, kept for
    // describe().
    std::string expected;
    // Null unless mode is Matches, the one mode in which accepts() dereferences it.
    std::shared_ptr<const RE2> pattern; // shared: the steps are copied, the compiled pattern is not

    // Runs while the flow is being read, so a malformed comparison is reported at its place in the
    // flow instead of when the step runs.
    static TextCheck read(const YAML::Node& map, const std::string& what) {
        TextCheck c;
        int given = 0;
        // All three keys are visited even after one is found, so that given can reveal two
        // comparisons in one map.
        for (auto [key, mode] : {std::pair{"equals", Mode::Equals}, {"contains", Mode::Contains}, {"matches", Mode::Matches}}) {
            const YAML::Node v = map[key];
            if (!v.IsDefined()) continue;
            ++given;
            c.mode = mode;
            c.expected = readText(v, what + " " + key);
            if (mode == Mode::Matches) {
                RE2::Options options;
                // RE2 would otherwise write a bad pattern to its own log; the error goes into the
                // syntax error below instead.
                options.set_log_errors(false);
                auto pattern = std::make_shared<const RE2>(c.expected, options);
                // RE2 does not throw on a bad pattern. Without this test the pattern would simply
                // never match, and the check would blame the text.
                if (!pattern->ok())
                    syntaxError(v, what + ": not a regular expression: " + inQuotes(c.expected) + " (" + pattern->error() + ")");
                c.pattern = std::move(pattern);
            }
        }
        if (given != 1) syntaxError(map, what + ": expected exactly one of equals, contains, matches");
        return c;
    }
    // The comparison is case-sensitive in the equals and contains modes, and an empty contains
    // accepts every text, since find returns 0 for it.
    bool accepts(const std::string& text) const {
        switch (mode) {
        case Mode::Equals: return text == expected;
        case Mode::Contains: return text.find(expected) != std::string::npos;
        // FullMatch ties the pattern to both ends of the text: "Score" does not accept "Score 12",
        // while "Score \d+" does.
        case Mode::Matches: return RE2::FullMatch(text, *pattern);
        }
        return false;
    }
    // Worded to follow "expected" or "log line with" in the callers' messages.
    std::string describe() const {
        switch (mode) {
        case Mode::Equals: return inQuotes(expected);
        case Mode::Contains: return "a text containing " + inQuotes(expected);
        case Mode::Matches: return "a text matching /" + expected + "/";
        }
        return {};
    }
};

// Builds both the visible and the not-visible check. Like the other steps here, the returned
// function gives an empty string for a pass and the reason for a failure.
StepAction parseVisible(const YAML::Node& arg, const std::string& what, bool wantVisible) {
    // A plain text instead of a map is also accepted and has no keys to check. The absent key is
    // known to the not-visible form only.
    if (arg.IsMap()) onlyKeys(arg, wantVisible ? std::initializer_list<const char*>{"text", "id", "path", "index"}
                                               : std::initializer_list<const char*>{"text", "id", "path", "index", "absent"},
                              what);
    // absent: true says the text may be on no label at all; without it a text no label has is a
    // mistake in the flow, not a pass
    const bool mayBeAbsent = !wantVisible && arg.IsMap() && arg["absent"].IsDefined() && readBool(arg["absent"], what + " absent");
    // Indexing arg is fine here: mayBeAbsent can be true only when arg is a map.
    if (mayBeAbsent && !arg["text"].IsDefined()) syntaxError(arg["absent"], what + ": absent goes with text");
    const FlowTarget target = readTarget(required(arg, what, "a label's text or a map with text, id or path"), what, false);
    // Everything is captured by value, because the step runs after this function and its locals
    // are gone.
    return [target, wantVisible, mayBeAbsent](FlowRun& run) {
        const TargetLookup found = lookUp(target, run.app);
        if (wantVisible) return found.failure;
        // Has to stand before the next test: a text that no label has also comes with a failure,
        // which would otherwise count as "not visible" and let a misspelt text pass.
        if (found.noSuchText && !mayBeAbsent) return found.failure;
        // Here the sense is reversed: a lookup that failed means the target cannot be seen, which
        // is what the step asks for.
        if (!found.failure.empty()) return std::string();
        return (found.object ? objectPath(*found.object) : target.describe()) + " is visible";
    };
}

// The same map is read twice, once for the object to look at and once for the comparison; onlyKeys
// lists the keys of both.
StepAction parseAssertText(const YAML::Node& arg, const std::string& what) {
    onlyKeys(required(arg, what, "a map with path or id, and equals, contains or matches"),
             {"path", "id", "index", "equals", "contains", "matches"}, what);
    const FlowTarget target = readTarget(arg, what, false);
    const TextCheck check = TextCheck::read(arg, what);
    return [target, check](FlowRun& run) {
        std::string failure;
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

// Reads a field through the type information and compares it in JSON form, so the expected value
// has to be written in the shape that dumpValue gives the field's type.
StepAction parseAssertField(const YAML::Node& arg, const std::string& what) {
    onlyKeys(required(arg, what, "a map with target, field and equals"), {"target", "field", "equals", "tolerance"}, what);
    const ComponentTarget target = readComponentTarget(member(arg, "target", what), what + " target");
    const std::string field = readText(member(arg, "field", what), what + " field");
    const json expected = toJson(member(arg, "equals", what));
    // The default leaves room for fields held as float: 0.1 stored as a float differs from the
    // double 0.1 by about 1.5e-9.
    const double tolerance = arg["tolerance"].IsDefined() ? readNumberIn(arg["tolerance"], what + " tolerance", 0, kMaxFlowNumber) : 1e-4;
    return [target, field, expected, tolerance](FlowRun& run) {
        std::string failure;
        Component* c = findComponent(target, run.app.scene(), failure);
        if (!c) return failure;
        // A component without type information is reported like one that lacks the field.
        const FieldInfo* f = c->typeInfo() ? c->typeInfo()->findField(field) : nullptr;
        if (!f) return target.type + " has no field " + inQuotes(field);
        // The dumped text serves twice: parsed for the comparison, and as it stands in the failure
        // message.
        const std::string actual = dumpValue(f->get(*c), f->type);
        if (sameJson(json::parse(actual), expected, tolerance)) return std::string();
        return target.describe() + "." + field + " is " + actual + ", expected " + expected.dump();
    };
}

// Scalars and lists from the flow as the field or argument type takes them; object references
// by path.
std::string toValue(const json& j, const FieldType& type, const Scene& scene, Value& out) {
    // The kind steers whole numbers: 3 becomes a long long, but a double if the type is Float. A
    // number with a fraction, such as 2.5, becomes a double for every kind.
    const FieldKind k = type.kind;
    // The cases are tried in order. Null gives an empty Value whatever the type, which is how a
    // null reference is passed.
    if (j.is_null()) out = Value();
    else if (j.is_boolean()) out = Value(j.get<bool>());
    else if (j.is_number() && k != FieldKind::Float && std::floor(j.get<double>()) == j.get<double>())
        out = Value(static_cast<long long>(j.get<double>()));
    else if (j.is_number()) out = Value(j.get<double>());
    else if (j.is_string() && (k == FieldKind::Object || k == FieldKind::Transform || k == FieldKind::Component)) {
        // Looked up when the step runs, so the path has to exist in the scene at that moment.
        GameObject* go = findObjectByPath(scene, j.get<std::string>());
        if (!go) return "no object at the path " + inQuotes(j.get<std::string>());
        // The path names a game object; for a Transform or Component argument the pointer is moved
        // from it to the part that the type asks for.
        Object* target = go;
        if (k == FieldKind::Transform) target = &go->transform();
        if (k == FieldKind::Component) {
            target = nullptr;
            // Null for a type the registry does not know; the loop then matches nothing and the
            // error below is returned.
            const TypeInfo* wanted = TypeRegistry::global().find(type.refType);
            // isA also accepts types derived from the wanted one. The loop does not stop at a
            // match, so the last fitting component is the one kept.
            for (const auto& c : go->components())
                if (wanted && c->typeInfo() && c->typeInfo()->isA(*wanted)) target = c.get();
            if (!target) return j.get<std::string>() + " has no component of the argument's type";
        }
        out = Value(target);
    } else if (j.is_string()) out = Value(j.get<std::string>());
    else if (j.is_array() && (j.size() == 2 || j.size() == 3 || (j.size() == 4 && k == FieldKind::Color))) {
        // The last element starts at 1, so a colour written with three numbers gets an alpha of 1:
        // [1, 0, 0] becomes Color{1, 0, 0, 1}. The size test above keeps the index below 4.
        float f[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return "expected numbers in " + j.dump();
            f[i] = j[i].get<float>();
        }
        // Apart from colours, the length of the list chooses between Vec2 and Vec3, not the type's
        // kind.
        if (k == FieldKind::Color) out = Value(Color{f[0], f[1], f[2], f[3]});
        else if (j.size() == 2) out = Value(Vec2(f[0], f[1]));
        else out = Value(Vec3(f[0], f[1], f[2]));
    } else return "expected " + type.describe() + ", got " + j.dump();
    // An empty string means out has been set.
    return {};
}

// These are the kinds toValue resolves from a path, so the two lists have to stay the same.
bool isReference(FieldKind k) { return k == FieldKind::Object || k == FieldKind::Transform || k == FieldKind::Component; }

// Whether the written argument (none when left out) can be of the operation's argument type; a
// reference is written as an object's path.
bool argumentFits(const json* arg, const OperationInfo& op) {
    // An operation without an argument fits only when arg was left out; a written null is still an
    // argument and does not fit.
    if (!op.hasArgument) return !arg;
    const FieldKind k = op.argumentType.kind;
    // A missing or null argument stands for a null reference, so an operation taking a number or
    // text is not picked for it.
    if (!arg || arg->is_null()) return isReference(k);
    // Only the kind of value is judged here; a fraction such as 2.5 also fits an Int or an Enum.
    if (arg->is_number()) return k == FieldKind::Int || k == FieldKind::UInt || k == FieldKind::Float || k == FieldKind::Enum;
    if (arg->is_boolean()) return k == FieldKind::Bool;
    // Whether the string is the path of an existing object is left to toValue, which can say what
    // is wrong with it.
    if (arg->is_string()) return isReference(k) || k == FieldKind::String || k == FieldKind::Enum || k == FieldKind::Asset;
    // The length is not looked at here; toValue refuses, for example, a list of five numbers.
    return arg->is_array() && (k == FieldKind::Vec2 || k == FieldKind::Vec3 || k == FieldKind::Color);
}

// Of the operations sharing a name, the first that takes the written argument, as the scene
// loader picks a button binding's; null when none does.
const OperationInfo* overloadFor(const std::vector<const OperationInfo*>& all, const json* arg) {
    // The order of the list decides ties: if an Int and a Float version exist, 3 fits both and the
    // one listed first is called.
    for (const OperationInfo* op : all)
        if (argumentFits(arg, *op)) return op;
    return nullptr;
}

// "takes no argument", "takes an argument (arg)", or what the operations of that name take.
std::string whatItTakes(const std::vector<const OperationInfo*>& all, const json* arg) {
    // Called after overloadFor found nothing, so a lone operation without an argument must have
    // been given one.
    if (all.size() == 1 && !all.front()->hasArgument) return "takes no argument";
    // Returning here also guarantees that arg can be dereferenced in the last line.
    if (!arg) return "takes an argument (arg)";
    std::string kinds;
    for (const OperationInfo* op : all)
        kinds += (kinds.empty() ? "" : " or ") + (op->hasArgument ? op->argumentType.describe() : std::string("no argument"));
    return "arg: expected " + kinds + ", got " + arg->dump();
}

StepAction parseCall(const YAML::Node& arg, const std::string& what) {
    onlyKeys(required(arg, what, "a map with target, operation and arg"), {"target", "operation", "arg"}, what);
    const ComponentTarget target = readComponentTarget(member(arg, "target", what), what + " target");
    const std::string operation = readText(member(arg, "operation", what), what + " operation");
    // Kept apart from the value because a left-out arg and a written null both end up as a null
    // json, yet overloadFor treats them differently.
    const bool hasArg = arg["arg"].IsDefined();
    const json argument = hasArg ? toJson(arg["arg"]) : json();
    // The type's operations are known only once the component is found, so choosing the overload
    // and converting the argument wait until the step runs.
    return [target, operation, hasArg, argument](FlowRun& run) {
        std::string failure;
        Component* c = findComponent(target, run.app.scene(), failure);
        if (!c) return failure;
        const std::vector<const OperationInfo*> all =
            c->typeInfo() ? c->typeInfo()->findOperations(operation) : std::vector<const OperationInfo*>();
        if (all.empty()) return target.type + " has no operation " + inQuotes(operation);
        // The pointer leads to the step's own copy of the argument, and a null pointer says that
        // none was written.
        const OperationInfo* op = overloadFor(all, hasArg ? &argument : nullptr);
        if (!op) return operation + " " + whatItTakes(all, hasArg ? &argument : nullptr);
        // Stays empty when no argument was written, which is what an operation taking a reference
        // then receives.
        Value value;
        if (hasArg) {
            const std::string err = toValue(argument, op->argumentType, run.app.scene(), value);
            if (!err.empty()) return operation + " arg: " + err;
        }
        std::string err;
        // An exception from the app's code becomes this step's failure text instead of leaving the
        // step.
        try {
            err = op->invoke(*c, value);
        } catch (const std::exception& e) {
            err = std::string("threw: ") + e.what();
        }
        return err.empty() ? err : target.describe() + "." + operation + ": " + err;
    };
}

// Builds both log checks; they differ only in whether a matching line is the pass or the failure.
StepAction parseAssertLog(const YAML::Node& arg, const std::string& what, bool wantLine) {
    onlyKeys(required(arg, what, "a map with contains or matches, and level"), {"contains", "matches", "level"}, what);
    const TextCheck check = TextCheck::read(arg, what);
    std::optional<LogLevel> level;
    if (const YAML::Node l = arg["level"]; l.IsDefined()) {
        const std::string name = readText(l, what + " level");
        if (name == "info") level = LogLevel::Info;
        else if (name == "warning") level = LogLevel::Warning;
        else if (name == "error") level = LogLevel::Error;
        else syntaxError(l, what + " level: expected info, warning or error, got " + shown(l));
    }
    // Ends in a space so that it slots into the message: "no error log line with", or "no log line
    // with" when no level was given.
    const std::string levelName = level ? arg["level"].Scalar() + " " : "";
    return [check, level, levelName, wantLine](FlowRun& run) {
        const std::vector<LogEntry>& entries = run.log.entries();
        // Keeps the start within the list should it hold fewer entries than were checked before:
        // with 40 checked and 10 present, from is 10 and nothing is scanned.
        const size_t from = std::min(run.logChecked, entries.size());
        // Moved on before the search and whatever its outcome, so the next log check sees only
        // newer lines. Two lines logged together therefore cannot be checked by two assertLog
        // steps in a row, as the first one uses up both.
        run.logChecked = entries.size();
        for (size_t i = from; i < entries.size(); ++i) {
            if (level && entries[i].level != *level) continue;
            // The comparison is made with the formatted line, so a matches pattern has to cover
            // the whole of it, not just the message.
            if (!check.accepts(entries[i].line())) continue;
            if (wantLine) return std::string();
            return "logged " + inQuotes(entries[i].line());
        }
        if (!wantLine) return std::string();
        std::string out = "no " + levelName + "log line with " + check.describe() + " since the previous log check (" +
                          std::to_string(entries.size() - from) + " lines";
        // The count and the last line cover entries of every level, not only the one asked for.
        // The size test keeps back() away from an empty list.
        if (entries.size() > from) out += ", the last " + inQuotes(entries.back().line());
        return out + ")";
    };
}

// A file the flow writes: relative names go into the output folder.
std::filesystem::path outputFile(const FlowRun& run, const std::string& name) {
    // Expanded when the step runs, not when the flow is read, because expand belongs to the run.
    const std::filesystem::path p(run.expand(name));
    // A relative "menu/start.png" lands in the menu folder below the output folder; an absolute
    // path is used as it is.
    return p.is_absolute() ? p : run.outputFolder / p;
}

StepAction parseScreenshot(const YAML::Node& arg, const std::string& what) {
    const std::string name = readText(required(arg, what, "a PNG file name"), what);
    return [name](FlowRun& run) {
        const std::string error = run.app.screenshot(outputFile(run, name).string());
        // The message quotes the name as the flow has it, before expansion.
        return error.empty() ? error : "screenshot " + name + ": " + error;
    };
}

// The screen as it stands passes the UI lint; the failure lists every problem.
StepAction parseAssertUiLint(const YAML::Node& arg, const std::string& what) {
    // A step written with nothing after its name arrives undefined or null, and both are accepted.
    if (arg.IsDefined() && !arg.IsNull()) syntaxError(arg, what + " takes no value");
    return [](FlowRun& run) {
        std::string out;
        // With no problems out stays empty, which is the pass.
        for (const UiLintProblem& p : lintUi(run.app.scene())) out += (out.empty() ? "" : "; ") + p.line();
        return out;
    };
}

// The whole of a 3D object shows: every point of the box around its visible meshes (its own and
// those below it), as the main camera projects it, lies on the screen, in front of the camera and
// under no UI element. The box is probed every few pixels, its edges included.
StepAction parseAssertInView(const YAML::Node& arg, const std::string& what) {
    // Works in three stages: project the meshes' boxes to one screen rectangle, test it against
    // the screen's edges, then probe it for UI lying on top.
    onlyKeys(required(arg, what, "a map with path or id"), {"path", "id", "index"}, what);
    const FlowTarget target = readTarget(arg, what, false);
    return [target](FlowRun& run) {
        std::string failure;
        GameObject* go = findObject(target, run.app.scene(), failure);
        if (!go) return failure;
        const Camera* camera = Camera::main();
        if (!camera) return std::string("no main camera");
        std::vector<const MeshRenderer*> drawn;
        // Renderers that are not visible are left out, so a hidden child cannot widen the box.
        for (const MeshRenderer* r : go->getComponentsInChildren<MeshRenderer>())
            if (r->isVisible()) drawn.push_back(r);
        if (drawn.empty()) return objectPath(*go) + " draws nothing";
        const Vec2 screen = run.app.screenSize();
        // The limits start reversed so that the first corner sets both; drawn is not empty here,
        // so there is always a first corner.
        Vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        for (const MeshRenderer* r : drawn) {
            // The corners are enough: while a box lies wholly in front of the camera, its image
            // stays within the outline of its projected corners.
            for (const Vec3& corner : r->worldBounds().corners()) {
                const Vec3 s = camera->worldToScreenPoint(corner);
                // A point at or behind the camera has no meaningful place on the screen, so one
                // such corner ends the check before it can spoil lo and hi.
                if (s.z <= camera->nearClipPlane) return objectPath(*go) + " reaches behind the camera";
                lo = glm::min(lo, Vec2(s));
                hi = glm::max(hi, Vec2(s));
            }
        }
        // in screenshot pixels, from the top-left corner, as the other steps report places
        auto box = [&] { return pixels(run.app.toTopLeft({lo.x, hi.y})) + "-" + pixels(run.app.toTopLeft({hi.x, lo.y})); };
        // A box that just touches an edge still passes. The y axis points up here, which is why
        // box() pairs lo.x with hi.y for the top-left corner.
        if (lo.x < 0 || lo.y < 0 || hi.x > screen.x || hi.y > screen.y)
            return objectPath(*go) + " runs off the screen: its box is " + box();
        constexpr float kProbe = 8; // pixels between probes: finer than any touch target
        // Rounding up keeps the spacing at 8 pixels or less: a width of 100 gives nx = 13, which
        // is 14 probes about 7.7 pixels apart.
        const int nx = int(std::ceil((hi.x - lo.x) / kProbe)), ny = int(std::ceil((hi.y - lo.y) / kProbe));
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i <= nx; ++i) {
                // Spread by fraction so that the last probe falls on the far edge. The max avoids
                // dividing 0 by 0 when the box has no width or height; the single probe then sits
                // at lo.
                const Vec2 at(lo.x + (hi.x - lo.x) * float(i) / float(std::max(nx, 1)), lo.y + (hi.y - lo.y) * float(j) / float(std::max(ny, 1)));
                // The first hit ends the search, so the message names one covering element even if
                // there are several.
                if (const PointerHit hit = EventSystem::raycastUi(at))
                    return objectPath(*go) + " is covered by " + objectPath(*hit.object) + " at " + pixels(run.app.toTopLeft(at)) +
                           "; its box is " + box();
            }
        return std::string();
    };
}

StepAction parseDump(const YAML::Node& arg, const std::string& what) {
    const std::string name = readText(required(arg, what, "a JSON file name"), what);
    // The error text is the step's result: as long as writeSceneDump leaves it empty, the step
    // passes.
    return [name](FlowRun& run) {
        std::string error;
        writeSceneDump(run.app.scene(), outputFile(run, name), &error);
        return error;
    };
}

// Has two forms: target with enabled switches one component, path with active switches a whole
// object.
StepAction parseSetEnabled(const YAML::Node& arg, const std::string& what) {
    onlyKeys(required(arg, what, "a map with target and enabled, or path and active"), {"target", "enabled", "path", "active"},
             what);
    // The presence of target picks the form while the flow is read, so each returned step handles
    // one case only.
    if (arg["target"].IsDefined()) {
        const ComponentTarget target = readComponentTarget(arg["target"], what + " target");
        const bool enabled = readBool(member(arg, "enabled", what), what + " enabled");
        return [target, enabled](FlowRun& run) {
            std::string failure;
            Component* c = findComponent(target, run.app.scene(), failure);
            // A found component leaves failure empty, so returning it below serves both outcomes.
            if (c) c->setEnabled(enabled);
            return failure;
        };
    }
    const std::string path = readText(member(arg, "path", what), what + " path");
    const bool active = readBool(member(arg, "active", what), what + " active");
    return [path, active](FlowRun& run) {
        GameObject* go = findObjectByPath(run.app.scene(), path);
        if (!go) return "not found: no object at the path " + inQuotes(path);
        go->setActive(active);
        return std::string();
    };
}

std::string vecText(const Vec3& v) {
    // Ample room: a number in %.4g takes about ten characters at most, as in -1.234e+38, so the
    // three with brackets and commas stay under 40.
    char out[96];
    std::snprintf(out, sizeof out, "[%.4g, %.4g, %.4g]", v.x + 0.0f, v.y + 0.0f, v.z + 0.0f); // no "-0"
    return out;
}

StepAction parseAssertTransform(const YAML::Node& arg, const std::string& what) {
    onlyKeys(required(arg, what, "a map with path or id, and position, rotation or scale"),
             {"path", "id", "index", "position", "rotation", "scale", "tolerance", "local"}, what);
    const FlowTarget target = readTarget(arg, what, false);
    // Optional, so that a vector of zeros can be expected and told apart from one that was not
    // given.
    std::optional<Vec3> position, rotation, scale;
    if (arg["position"].IsDefined()) position = readVec3(arg["position"], what + " position");
    if (arg["rotation"].IsDefined()) rotation = readVec3(arg["rotation"], what + " rotation");
    if (arg["scale"].IsDefined()) scale = readVec3(arg["scale"], what + " scale");
    if (!position && !rotation && !scale) syntaxError(arg, what + ": expected position, rotation or scale");
    // One tolerance serves every part: a distance for position and scale, degrees for rotation.
    const float tolerance =
        arg["tolerance"].IsDefined() ? float(readNumberIn(arg["tolerance"], what + " tolerance", 0, kMaxFlowNumber)) : 0.001f;
    const bool local = arg["local"].IsDefined() && readBool(arg["local"], what + " local");
    return [=](FlowRun& run) {
        std::string failure;
        GameObject* go = findObject(target, run.app.scene(), failure);
        if (!go) return failure;
        const Transform& t = go->transform();
        const std::string space = local ? "local " : "";
        // The parts are checked in turn and the first mismatch is reported, so a wrong position
        // hides a wrong scale until it is corrected.
        if (position) {
            const Vec3 p = local ? t.localPosition() : t.position();
            // The length of the difference is tested, not each axis: 0.0008 off on all three axes
            // is about 0.0014 in total and fails the default 0.001.
            if (glm::length(p - *position) > tolerance)
                return objectPath(*go) + " " + space + "position is " + vecText(p) + ", expected " + vecText(*position);
        }
        if (rotation) {
            // compared as rotations, so 360 and 0 or two Euler spellings of one turn agree
            const Quat q = local ? t.localRotation() : t.rotation();
            // The product is the turn that leads from the expected rotation to the actual one, and
            // its angle says how far apart they are. The angle is only right for a unit
            // quaternion, hence the normalize.
            const float apart = glm::angle(glm::normalize(q) * glm::inverse(euler(*rotation))) * kRadToDeg;
            // A quaternion and its negative are the same rotation, so a tiny difference may come
            // out as 359.995 degrees; the min makes that 0.005. The floor of 0.01 degrees leaves
            // room for float rounding, so the default tolerance of 0.001 acts as 0.01 here.
            if (std::min(apart, 360 - apart) > std::max(tolerance, 0.01f))
                return objectPath(*go) + " " + space + "rotation is " + vecText(eulerAngles(q)) + ", expected " + vecText(*rotation);
        }
        if (scale) {
            const Vec3 s = local ? t.localScale() : t.lossyScale();
            if (glm::length(s - *scale) > tolerance)
                return objectPath(*go) + " " + space + "scale is " + vecText(s) + ", expected " + vecText(*scale);
        }
        return std::string();
    };
}

// The files a pattern names: '*' and '?' in its last part match any run of characters, one
// character.
std::vector<std::filesystem::path> matchingFiles(const std::string& pattern) {
    namespace fs = std::filesystem;
    const fs::path p(pattern);
    const std::string name = p.filename().string();
    std::vector<fs::path> out;
    // Without a wildcard the pattern is a plain path, and a folder of that name counts too.
    if (name.find_first_of("*?") == std::string::npos) {
        std::error_code ec;
        // With the error code, a path that cannot be examined counts as not there instead of
        // throwing.
        if (fs::exists(p, ec)) out.push_back(p);
        return out;
    }
    // The name is turned into a regular expression one character at a time, quoting the ordinary
    // ones: "shot*.png" becomes "shot.*\.png", so the dot matches only a dot.
    std::string re;
    for (char ch : name) {
        if (ch == '*') re += ".*";
        else if (ch == '?') re += '.';
        else re += RE2::QuoteMeta(std::string(1, ch));
    }
    RE2::Options options;
    // Lets the wildcards match a newline too, which a file name may contain.
    options.set_dot_nl(true);
    options.set_encoding(RE2::Options::EncodingLatin1); // a file name is bytes
    const RE2 matcher(re, options);
    std::error_code ec;
    // A bare "*.png" has no parent part and is looked for in the current folder. A folder that
    // cannot be opened gives an empty iteration, hence no matches. Subfolders are not entered.
    for (const auto& e : fs::directory_iterator(p.parent_path().empty() ? fs::path(".") : p.parent_path(), ec))
        if (RE2::FullMatch(e.path().filename().string(), matcher)) out.push_back(e.path());
    // Directory order is unspecified; sorting makes the file that the callers name in their
    // messages the same on every run.
    std::sort(out.begin(), out.end());
    return out;
}

StepAction parseAssertFile(const YAML::Node& arg, const std::string& what) {
    if (arg.IsMap()) onlyKeys(arg, {"path", "png"}, what);
    // Takes either a plain path or a map with path; only the map can ask for the PNG check.
    const std::string pattern = readText(arg.IsMap() ? member(arg, "path", what) : required(arg, what, "a path"), what);
    const bool png = arg.IsMap() && arg["png"].IsDefined() && readBool(arg["png"], what + " png");
    return [pattern, png](FlowRun& run) {
        const std::string path = run.expand(pattern);
        const std::vector<std::filesystem::path> files = matchingFiles(path);
        if (files.empty()) return "no file " + path;
        if (!png) return std::string();
        std::string error;
        // One readable picture among the matches is enough. If none loads, error comes from the
        // last file tried, which is the files.back() named below.
        for (const auto& f : files)
            if (loadPngFile(f.string(), &error)) return std::string();
        return files.back().string() + " is not a PNG picture: " + error;
    };
}

// Uses the same patterns as assertFile; with several matches the first in sorted order is named.
StepAction parseAssertNoFile(const YAML::Node& arg, const std::string& what) {
    const std::string pattern = readText(required(arg, what, "a path"), what);
    return [pattern](FlowRun& run) {
        const std::vector<std::filesystem::path> files = matchingFiles(run.expand(pattern));
        return files.empty() ? std::string() : files.front().string() + " exists";
    };
}

// The keys can be combined, and each one given has to hold. With none of them the step only asks
// that something was shared.
StepAction parseAssertShared(const YAML::Node& arg, const std::string& what) {
    onlyKeys(required(arg, what, "a map with text, contains or image"), {"text", "contains", "image"}, what);
    const std::optional<std::string> text = arg["text"].IsDefined() ? std::optional(readText(arg["text"], what + " text")) : std::nullopt;
    const std::optional<std::string> contains =
        arg["contains"].IsDefined() ? std::optional(readText(arg["contains"], what + " contains")) : std::nullopt;
    const bool image = arg["image"].IsDefined() && readBool(arg["image"], what + " image");
    return [text, contains, image](FlowRun& run) {
        const std::vector<ShareRecord>& shares = recordedShares();
        // Only shares beyond the count in sharesBefore matter, so an older one cannot satisfy the
        // step. Returning here also keeps back() off an empty list.
        if (shares.size() <= run.sharesBefore) return std::string("nothing was shared");
        // After several shares only the latest is compared.
        const ShareRecord& last = shares.back();
        if (text && last.text != *text) return "the shared text is " + inQuotes(last.text) + ", expected " + inQuotes(*text);
        if (contains && last.text.find(*contains) == std::string::npos)
            return "the shared text is " + inQuotes(last.text) + ", expected a text containing " + inQuotes(*contains);
        if (image) {
            const std::string prefix = "file://";
            const std::string file = last.stream.starts_with(prefix) ? last.stream.substr(prefix.size()) : last.stream;
            std::string error;
            if (file.empty()) return std::string("the share carries no picture");
            if (!loadPngFile(file, &error)) return "the shared picture " + file + " is not a PNG: " + error;
        }
        return std::string();
    };
}

// A stored setting as text, and whether it is a number; none when absent.
struct StoredSetting {
    std::string text;
    // Decides how assertSetting compares and whether its message puts the value in quotes.
    bool number = false;
};
// Finds out the kind of a stored value by asking with fallbacks: a getter that hands back its
// fallback does not hold that kind. Text is tried first, then int, and what remains is read as a
// float.
std::optional<StoredSetting> storedSetting(const SettingsStore& store, const std::string& key) {
    if (!store.hasKey(key)) return std::nullopt;
    const std::string marker = "\x01"; // no stored string is this
    if (std::string s = store.getString(key, marker); s != marker) return StoredSetting{s, false};
    // a getter of another kind returns its fallback, whatever it is
    if (store.getInt(key, 1) == store.getInt(key, 2)) return StoredSetting{std::to_string(store.getInt(key)), true};
    // Reached when getInt answered with both of its different fallbacks, so the value is not an
    // int. A single fallback would not do, as it could equal the stored number.
    char out[32];
    std::snprintf(out, sizeof out, "%.9g", store.getFloat(key));
    return StoredSetting{out, true};
}

StepAction parseAssertSetting(const YAML::Node& arg, const std::string& what) {
    onlyKeys(required(arg, what, "a map with key, and equals or absent"), {"key", "equals", "absent"}, what);
    const std::string key = readText(member(arg, "key", what), what + " key");
    const bool absent = arg["absent"].IsDefined() && readBool(arg["absent"], what + " absent");
    // Refuses both together and neither: absent: true with equals, or no equals without absent:
    // true. An absent: false beside equals is accepted.
    if (absent == arg["equals"].IsDefined()) syntaxError(arg, what + ": expected one of equals, absent: true");
    const json expected = absent ? json() : toJson(arg["equals"]);
    return [key, absent, expected](FlowRun&) {
        // Read from the shared store at this moment, which is why the run itself is not needed.
        const std::optional<StoredSetting> stored = storedSetting(SettingsStore::shared(), key);
        if (absent) return stored ? "the setting " + inQuotes(key) + " is " + inQuotes(stored->text) : std::string();
        if (!stored) return "no setting " + inQuotes(key);
        // Kinds are kept apart: a stored number does not agree with the text "5". A stored text is
        // compared with the expected value's JSON form if that is not a string, so the text "true"
        // agrees with a plain true.
        const bool same = stored->number ? expected.is_number() && std::strtod(stored->text.c_str(), nullptr) == expected.get<double>()
                                         : stored->text == (expected.is_string() ? expected.get<std::string>() : expected.dump());
        if (same) return std::string();
        return "the setting " + inQuotes(key) + " is " + (stored->number ? stored->text : inQuotes(stored->text)) +
               ", expected " + expected.dump();
    };
}

} // namespace

// The table that ties each step name to what it needs and to its parser. It is built on the first
// call and then shared, so the reference stays valid. The small lambdas fix the flag where one
// parser serves a step and its opposite.
const std::vector<StepKind>& checkStepKinds() {
    static const std::vector<StepKind> kinds = {
        {"assertVisible", Needs::App, [](auto& a, auto& w) { return parseVisible(a, w, true); }},
        {"assertNotVisible", Needs::App, [](auto& a, auto& w) { return parseVisible(a, w, false); }},
        {"assertText", Needs::App, parseAssertText},
        {"assertField", Needs::App, parseAssertField},
        {"assertLog", Needs::App, [](auto& a, auto& w) { return parseAssertLog(a, w, true); }},
        {"assertNoLog", Needs::App, [](auto& a, auto& w) { return parseAssertLog(a, w, false); }},
        {"assertTransform", Needs::App, parseAssertTransform},
        {"assertFile", Needs::App, parseAssertFile},
        {"assertNoFile", Needs::App, parseAssertNoFile},
        {"assertShared", Needs::App, parseAssertShared},
        {"assertSetting", Needs::App, parseAssertSetting},
        {"call", Needs::App, parseCall},
        {"setEnabled", Needs::App, parseSetEnabled},
        {"screenshot", Needs::App, parseScreenshot},
        {"dump", Needs::App, parseDump},
        {"assertUiLint", Needs::RunningApp, parseAssertUiLint},
        {"assertInView", Needs::RunningApp, parseAssertInView},
    };
    return kinds;
}

} // namespace ds
