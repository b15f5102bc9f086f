#pragma once
// What a flow step points at, and whether the user could see and tap it there.
#include "platform/ui/ScreenVisibility.h"
#include "platform/math/Math.h"

#include <yaml-cpp/yaml.h>

#include <string>

namespace ds {

class Component;
class FlowApp;
class GameObject;
class Scene;

// A label by its text, an object by scene id or path, or a screen point.
struct FlowTarget {
    enum class Kind { Text, Id, Path, Point };
    Kind kind = Kind::Text;
    std::string name;      // the text, id or path
    int index = -1;        // among the objects with that text or id; -1: the first visible one
    Vec2 point{0, 0};      // screenshot pixels from the top-left, or fractions of the screen
    bool fractions = false;
    std::string describe() const; // "\"Kies een serie\"", "id tile[2]", "Canvas/Title", "(540, 960)"
};

// "(540, 960)", rounded to whole pixels.
std::string pixels(Vec2 p);

// A text (a label's text) or a map with one of text, id (and index), path, or point when allowed.
// Other keys of the map are left to the caller.
FlowTarget readTarget(const YAML::Node& node, const std::string& what, bool allowPoint = true);
// A point: [x, y] in screenshot pixels, or "50%,80%".
FlowTarget readPoint(const YAML::Node& node, const std::string& what);

// The failure of a text target when no label in the scene, shown or not, has the text: a step
// that names it can never pass or fail on it.
inline constexpr const char* kNoLabelHasText = "no label has this text";

struct TargetLookup {
    GameObject* object = nullptr; // null for a point, and when nothing matched
    Vec2 point{0, 0};             // screen pixels, lower-left origin: where a tap on it lands
    std::string failure;          // empty when the user can see it: "not found: ...", "covered by ..."
    bool noSuchText = false;      // a text target that no label in the scene has
};
// For a text without index, the first of the labels with that text that is visible. A point off
// the screen fails: no finger can touch it.
TargetLookup lookUp(const FlowTarget& target, FlowApp& app);
// "off screen: (x, y) is outside the WxH screen" for a point (screen pixels) a finger cannot reach; else empty.
std::string offScreen(Vec2 point, FlowApp& app);
// The object itself, visible or not; null with failure set when there is none.
GameObject* findObject(const FlowTarget& target, const Scene& scene, std::string& failure);

// "Path/To/Object:TypeName": a component of the object at the path.
struct ComponentTarget {
    std::string path, type;
    std::string describe() const { return path + ":" + type; }
};
ComponentTarget readComponentTarget(const YAML::Node& node, const std::string& what);
Component* findComponent(const ComponentTarget& target, const Scene& scene, std::string& failure);

} // namespace ds
