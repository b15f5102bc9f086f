/*
 * Writes a scene as JSON text that can be compared between runs. Objects form one flat list, each
 * parent ahead of its children, with path, active state, pose and the reflected fields of their
 * components. Field values go through toJson, which uses the declared type where the value alone
 * says too little. Keys keep their insertion order and floating-point numbers are rounded, so tiny
 * numeric differences mostly vanish. The single-value dump shares that conversion, so a value
 * reads the same in both.
 */
#include "platform/scene/SceneDump.h"

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/scene/ObjectPath.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>

namespace ds {
namespace {

using json = nlohmann::ordered_json;

// Keeps four decimals: 0.123456 becomes 0.1235. Infinities and NaN pass through, and the JSON
// library writes them as null.
double rounded(double v) {
    if (!std::isfinite(v)) return v;
    const double r = std::round(v * 1e4) / 1e4;
    return r == 0 ? 0.0 : r; // no "-0"
}

json vec(std::initializer_list<float> values) {
    json out = json::array();
    for (float v : values) out.push_back(rounded(v));
    return out;
}

json degrees(const Quat& q) {
    const Vec3 e = eulerAngles(q);
    json out = json::array();
    for (float v : {e.x, e.y, e.z}) {
        const double r = rounded(v);
        // Rounding can lift an angle just under a full turn to 360, as 359.99996 does; it is
        // written as 0 so that the same pose does not appear in two forms.
        out.push_back(r >= 360.0 ? 0.0 : r);
    }
    return out;
}

// Objects are written by path, since an address would differ between runs. A component gives the
// path of its game object, so the result does not tell which component was meant; bindings add the
// type for that.
json reference(const Object* o) {
    if (!o) return nullptr;
    if (auto* go = dynamic_cast<const GameObject*>(o)) return objectPath(*go);
    if (auto* c = dynamic_cast<const Component*>(o)) return objectPath(c->gameObject());
    return nullptr;
}

json toJson(const Value& v, const FieldType& t) {
    // A binding is a list of target, call and argument. One of another length skips this branch
    // and is written as a plain array below.
    if (t.kind == FieldKind::Binding && v.is<Value::List>() && v.as<Value::List>().size() == 3) {
        const auto& l = v.as<Value::List>();
        const Object* target = l[0].is<Object*>() ? l[0].as<Object*>() : nullptr;
        auto* c = dynamic_cast<const Component*>(target);
        return json{{"target", reference(target)},
                    {"type", c ? json(c->typeName()) : json(nullptr)},
                    {"call", l[1].is<std::string>() ? json(l[1].as<std::string>()) : json(nullptr)},
                    {"arg", toJson(l[2], FieldType(FieldKind::Int))}};
    }
    // An enum value indexes its names. With three names, 1 gives the second name, while 5 or -1
    // stays a number.
    if (t.kind == FieldKind::Enum && v.is<long long>()) {
        const long long i = v.as<long long>();
        if (i >= 0 && i < static_cast<long long>(t.enumNames.size())) return t.enumNames[static_cast<size_t>(i)];
        return i;
    }
    return std::visit(
        [&](const auto& x) -> json {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, std::monostate>) return nullptr;
            else if constexpr (std::is_same_v<X, bool> || std::is_same_v<X, long long> || std::is_same_v<X, std::string>)
                return x;
            else if constexpr (std::is_same_v<X, double>) return rounded(x);
            else if constexpr (std::is_same_v<X, Vec2>) return vec({x.x, x.y});
            else if constexpr (std::is_same_v<X, Vec3>) return vec({x.x, x.y, x.z});
            else if constexpr (std::is_same_v<X, Color>) return vec({x.r, x.g, x.b, x.a});
            else if constexpr (std::is_same_v<X, Quat>) return degrees(x);
            else if constexpr (std::is_same_v<X, Object*>) return reference(x);
            else if constexpr (std::is_same_v<X, std::shared_ptr<Asset>>) return x ? json(x->name) : json(nullptr);
            else {
                // Whatever alternative is left is treated as a list of values, so a new kind of
                // value needs its own branch above. Without a declared element type, Int stands
                // in, and each element is then written by what it holds.
                json out = json::array();
                const FieldType element = t.element ? *t.element : FieldType(FieldKind::Int);
                for (const Value& e : x) out.push_back(toJson(e, element));
                return out;
            }
        },
        v.data);
}

// Fields of shownElsewhere's own are left out.
json componentJson(const Component& c, const TypeInfo* shownElsewhere = nullptr) {
    // A field is left out only when shownElsewhere finds the very same FieldInfo under that name,
    // so a field that a derived type declares anew still appears. A component without type
    // information gets an empty object.
    json fields = json::object();
    if (const TypeInfo* t = c.typeInfo())
        for (const FieldInfo* f : t->allFields())
            if (!shownElsewhere || shownElsewhere->findField(f->name) != f) fields[f->name] = toJson(f->get(c), f->type);
    return json{{"type", c.typeName()}, {"enabled", c.enabled()}, {"fields", std::move(fields)}};
}

// The path is handed down, so each level numbers its siblings once instead of climbing to the root
// again for every object. It must stay equal to what objectPath gives, or references in the dump
// would not match the listed paths.
void dumpObject(const GameObject& go, const std::string& path, json& out) {
    const Transform& t = go.transform();
    const Vec3 lp = t.localPosition(), p = t.position(), s = t.localScale();
    json components = json::array();
    // a rect layout's anchors and size are part of what a run did; the pose is written below
    const TypeInfo* pose = TypeRegistry::global().find(typeid(Transform));
    // A plain Transform adds no entry here, as its pose has its own keys; a derived one adds just
    // the fields that Transform lacks.
    if (const TypeInfo* info = t.typeInfo(); info && info != pose) components.push_back(componentJson(t, pose));
    for (const auto& c : go.components()) components.push_back(componentJson(*c));
    out.push_back(json{{"path", path},
                       {"active", go.activeSelf()},
                       {"activeInScene", go.activeInScene()},
                       {"layer", go.layer()},
                       {"localPosition", vec({lp.x, lp.y, lp.z})},
                       {"position", vec({p.x, p.y, p.z})},
                       {"localRotation", degrees(t.localRotation())},
                       {"rotation", degrees(t.rotation())},
                       {"localScale", vec({s.x, s.y, s.z})},
                       {"components", std::move(components)}});
    const auto& children = t.children();
    const std::vector<std::string> names = siblingSegments(children);
    for (size_t i = 0; i < children.size(); ++i) dumpObject(children[i]->gameObject(), path + "/" + names[i], out);
}

} // namespace

// Walks the roots only. Stored templates are not listed from their own list, though a field that
// refers to one still shows its "template:" path.
std::string dumpScene(const Scene& scene) {
    json objects = json::array();
    const std::vector<std::string> names = siblingSegments(scene.roots());
    for (size_t i = 0; i < scene.roots().size(); ++i) dumpObject(scene.roots()[i]->gameObject(), names[i], objects);
    const json doc{{"scene", scene.name()}, {"objects", std::move(objects)}};
    // Bytes that are not valid UTF-8 become replacement characters; by default the library would
    // throw on them.
    return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

bool writeSceneDump(const Scene& scene, const std::filesystem::path& file, std::string* error) {
    // The text is complete before the file is opened, since opening empties it: an exception while
    // dumping leaves the old contents alone.
    const std::string text = dumpScene(scene);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) out << text;
    // Output is buffered, so a full disk may show only at the flush; success is reported after
    // that.
    if (out && out.flush()) return true;
    if (error) *error = "cannot write " + file.string();
    return false;
}

// An indent of -1 puts everything on one line. The type is needed for enum names and bindings,
// which the value alone cannot reveal.
std::string dumpValue(const Value& value, const FieldType& type) {
    return toJson(value, type).dump(-1, ' ', false, json::error_handler_t::replace);
}

} // namespace ds
