/*
 * Reads what a step points at and finds it in the running scene. readTarget and readPoint turn
 * YAML into a FlowTarget; lookUp resolves it to a point a finger could touch, or to the reason it
 * cannot be, while findObject takes the object whether visible or not. Two pixel systems meet
 * here: flow files and messages count from the top-left, the app's screen points from the
 * lower-left, so points are converted on the way in and again for messages. Component targets take
 * a shorter route, by path and type.
 */
#include "flow/FlowTargets.h"

#include "flow/FlowApp.h"
#include "flow/FlowYaml.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/scene/ObjectPath.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

namespace ds {

std::string pixels(Vec2 p) {
    return '(' + std::to_string(std::lround(p.x)) + ", " + std::to_string(std::lround(p.y)) + ')';
}

namespace {

// Objects a text or id names, in tree order, inactive ones included.
std::vector<GameObject*> candidates(const FlowTarget& target, const Scene& scene) {
    std::vector<GameObject*> out;
    if (target.kind == FlowTarget::Kind::Text) {
        for (Label* label : findLabelsByText(scene, target.name)) out.push_back(&label->gameObject());
    } else if (target.kind == FlowTarget::Kind::Id) {
        scene.forEachObject([&](GameObject& go) {
            if (go.sceneId() == target.name) out.push_back(&go);
        });
    } else if (target.kind == FlowTarget::Kind::Path) {
        if (GameObject* go = findObjectByPath(scene, target.name)) out.push_back(go);
    }
    return out;
}

// A count above zero means an index past the end was asked for: without an index, callers get here
// with no matches at all.
std::string notFound(const FlowTarget& target, size_t count) {
    switch (target.kind) {
    case FlowTarget::Kind::Text:
        if (count > 0)
            return "not found: " + std::to_string(count) + " label(s) have the text " + inQuotes(target.name) + ", index " +
                   std::to_string(target.index) + " asked";
        return std::string(kNoLabelHasText) + ": " + inQuotes(target.name);
    case FlowTarget::Kind::Id:
        if (count > 0)
            return "not found: " + std::to_string(count) + " object(s) have the id " + inQuotes(target.name) + ", index " +
                   std::to_string(target.index) + " asked";
        return "not found: no object has the id " + inQuotes(target.name);
    default: return "not found: no object at the path " + inQuotes(target.name);
    }
}

// Empty for a visible object, which lookUp passes on as success.
std::string whyNotVisible(const GameObject& object, const ScreenPresence& presence, FlowApp& app) {
    const std::string path = objectPath(object);
    switch (presence.state) {
    case Visibility::Visible: return {};
    case Visibility::Inactive: return "inactive: " + path + " is not active in the scene";
    // This state also covers an object scrolled out of its view, so the point printed can lie
    // within the screen size printed.
    case Visibility::OffScreen: {
        const Vec2 size = app.screenSize();
        return "off screen: " + path + " is at " + pixels(app.toTopLeft(presence.point)) + ", outside the " +
               std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)) + " screen or its scroll view";
    }
    case Visibility::Covered:
        return "covered by " + (presence.coveredBy ? objectPath(*presence.coveredBy) : std::string("another element"));
    }
    return {};
}

// Nearer to visible first, for the message when none is.
int closeness(Visibility v) {
    switch (v) {
    case Visibility::Visible: return 0;
    case Visibility::Covered: return 1;
    case Visibility::OffScreen: return 2;
    case Visibility::Inactive: return 3;
    }
    return 3;
}

} // namespace

std::string FlowTarget::describe() const {
    const std::string at = index >= 0 ? '[' + std::to_string(index) + ']' : "";
    switch (kind) {
    case Kind::Text: return inQuotes(name) + at;
    case Kind::Id: return "id " + name + at;
    case Kind::Path: return name;
    case Kind::Point:
        // Points given as fractions are printed as percentages again: 0.5 and 0.8 give "50%,80%".
        if (fractions) return std::to_string(std::lround(point.x * 100)) + "%," + std::to_string(std::lround(point.y * 100)) + "%";
        return pixels(point);
    }
    return name;
}

FlowTarget readPoint(const YAML::Node& node, const std::string& what) {
    FlowTarget t;
    t.kind = FlowTarget::Kind::Point;
    if (node.IsSequence()) {
        t.point = readVec2(node, what, kMaxFlowPixels);
        return t;
    }
    // "50%,80%"
    const std::string s = node.IsScalar() ? node.Scalar() : std::string();
    const size_t comma = s.find(',');
    // Takes its part by value because it trims spaces from both ends. A part of spaces alone
    // becomes empty and fails the length test.
    auto percent = [&](std::string part, float& out) {
        part.erase(0, part.find_first_not_of(' '));
        part.erase(part.find_last_not_of(' ') + 1);
        if (part.size() < 2 || part.back() != '%') return false;
        char* end = nullptr;
        const double v = std::strtod(part.c_str(), &end);
        // a share of the screen: from its one edge to the other
        if (end != part.c_str() + part.size() - 1 || !(v >= 0 && v <= 100)) return false;
        out = float(v / 100);
        return true;
    };
    if (comma == std::string::npos || !percent(s.substr(0, comma), t.point.x) || !percent(s.substr(comma + 1), t.point.y))
        syntaxError(node, what + ": expected a point [x, y] in pixels or \"x%,y%\" (0% to 100%), got " + shown(node));
    t.fractions = true;
    return t;
}

FlowTarget readTarget(const YAML::Node& node, const std::string& what, bool allowPoint) {
    FlowTarget t;
    // A plain scalar is a label's text, the default kind.
    if (node.IsScalar()) {
        t.name = readText(node, what);
        return t;
    }
    if (!node.IsMap())
        syntaxError(node, what + ": expected a label's text or a map with text, id, path" +
                              std::string(allowPoint ? " or point" : "") + ", got " + shown(node));
    int given = 0;
    for (const char* key : {"text", "id", "path", "point"}) {
        const YAML::Node v = node[key];
        if (!v.IsDefined()) continue;
        ++given;
        const std::string k = key;
        if (k == "point") {
            if (!allowPoint) syntaxError(v, what + ": a point names no object; expected text, id or path");
            // Replaces the whole target, including the kind and the fractions flag.
            t = readPoint(v, what);
        } else {
            t.kind = k == "text" ? FlowTarget::Kind::Text : k == "id" ? FlowTarget::Kind::Id : FlowTarget::Kind::Path;
            t.name = readText(v, what);
        }
    }
    // Catches a map with none of the keys as well as one with several, whose later values have
    // overwritten earlier ones in t by now.
    if (given != 1)
        syntaxError(node, what + ": expected exactly one of text, id, path" + std::string(allowPoint ? ", point" : ""));
    // Read after the loop because it depends on the kind found there. Counting starts at 0, and
    // the upper limit fits an int.
    if (const YAML::Node index = node["index"]; index.IsDefined()) {
        if (t.kind != FlowTarget::Kind::Text && t.kind != FlowTarget::Kind::Id)
            syntaxError(index, what + ": index goes with text or id");
        t.index = int(readCount(index, what, 1000000));
    }
    return t;
}

std::string offScreen(Vec2 point, FlowApp& app) {
    const Vec2 size = app.screenSize();
    // The edges belong to the screen. They have to, since readPoint accepts 0% and 100%, which
    // land exactly on 0 and on the full width or height.
    if (point.x >= 0 && point.y >= 0 && point.x <= size.x && point.y <= size.y) return {};
    return "off screen: " + pixels(app.toTopLeft(point)) + " is outside the " + std::to_string(int(size.x)) + "x" +
           std::to_string(int(size.y)) + " screen";
}

TargetLookup lookUp(const FlowTarget& target, FlowApp& app) {
    TargetLookup out;
    if (target.kind == FlowTarget::Kind::Point) {
        const Vec2 size = app.screenSize();
        // Fractions run downwards from the top, so y is flipped: on a 1080x1920 screen "50%,80%"
        // becomes about (540, 384) from the lower-left.
        out.point = target.fractions ? Vec2(target.point.x * size.x, (1 - target.point.y) * size.y) : app.fromTopLeft(target.point);
        out.failure = offScreen(out.point, app);
        return out;
    }
    std::vector<GameObject*> all = candidates(target, app.scene());
    // Set before the index is applied: a text that exists, asked for with too high an index, is
    // not "no such text".
    out.noSuchText = target.kind == FlowTarget::Kind::Text && all.empty();
    if (target.index >= 0) {
        if (size_t(target.index) >= all.size()) {
            out.failure = notFound(target, all.size());
            return out;
        }
        // Narrowed to the one asked for, so a hidden object at that index fails even when another
        // match is visible.
        all = {all[size_t(target.index)]};
    }
    if (all.empty()) {
        out.failure = notFound(target, 0);
        return out;
    }
    GameObject* best = nullptr;
    ScreenPresence bestPresence;
    for (GameObject* go : all) {
        const ScreenPresence p = screenPresence(*go);
        // The strict comparison keeps the earlier object in tree order on a tie. The list is not
        // empty here, so best is set in the first round.
        if (!best || closeness(p.state) < closeness(bestPresence.state)) {
            best = go;
            bestPresence = p;
        }
        // Nothing ranks above visible, so the remaining matches need no check.
        if (p.visible()) break;
    }
    out.object = best;
    out.point = bestPresence.point;
    out.failure = whyNotVisible(*best, bestPresence, app);
    return out;
}

GameObject* findObject(const FlowTarget& target, const Scene& scene, std::string& failure) {
    const std::vector<GameObject*> all = candidates(target, scene);
    // Without an index this takes the first match in tree order, unlike lookUp, which prefers a
    // visible one.
    const size_t i = target.index >= 0 ? size_t(target.index) : 0;
    if (i < all.size()) return all[i];
    failure = notFound(target, all.size());
    return nullptr;
}

ComponentTarget readComponentTarget(const YAML::Node& node, const std::string& what) {
    const std::string s = readText(node, what);
    // Splits at the last colon, so object names may hold colons: "A:B/C:Label" gives the path
    // "A:B/C" and the type "Label". A missing path or type is refused.
    const size_t colon = s.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == s.size())
        syntaxError(node, what + ": expected \"Path/To/Object:ComponentType\", got " + shown(node));
    return {s.substr(0, colon), s.substr(colon + 1)};
}

// Null comes with failure set, and the text tells a missing object from one that lacks the
// component. On success failure is left as it was.
Component* findComponent(const ComponentTarget& target, const Scene& scene, std::string& failure) {
    GameObject* go = findObjectByPath(scene, target.path);
    if (!go) {
        failure = "not found: no object at the path " + inQuotes(target.path);
        return nullptr;
    }
    Component* c = go->getComponent(target.type);
    if (!c) failure = "not found: " + target.path + " has no " + target.type + " component";
    return c;
}

} // namespace ds
