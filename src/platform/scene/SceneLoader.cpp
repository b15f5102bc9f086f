#include "platform/scene/SceneLoader.h"

#include "platform/assets/AssetLibrary.h"
#include "platform/core/Component.h"
#include "platform/core/FileSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>

namespace ds {
namespace {

// ordered: problems are reported in file order
using json = nlohmann::ordered_json;

constexpr int kMaxDepth = 200; // nesting of children and template placements

bool readFile(const std::filesystem::path& file, std::string& text) {
    Bytes bytes;
    if (!readAllBytes(file.string(), bytes).empty()) return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
}

const char* const kObjectKeys = "id, name, active, layer, tag, transform or rect, components, children, template, overrides";

std::string escapeToken(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

std::string at(const std::string& path, std::string_view key) { return path + "/" + escapeToken(key); }
std::string at(const std::string& path, size_t index) { return path + "/" + std::to_string(index); }

const char* jsonKind(const json& j) {
    switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a bool";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "an integer";
    case json::value_t::number_float: return "a number";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "a list";
    case json::value_t::object: return "an object";
    default: return "a value";
    }
}

// The value as written, shortened, for messages.
std::string shown(const json& j) {
    std::string s = j.dump(-1, ' ', false, json::error_handler_t::replace);
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}

std::string expected(const std::string& what, const json& got) {
    return "expected " + what + ", got " + (got.is_null() ? std::string("null") : jsonKind(got) + (" " + shown(got)));
}

// Numbers outside float range would overflow when stored in float fields.
std::string readFloats(const json& j, size_t minCount, size_t maxCount, float* out, const std::string& what) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return expected(what, j);
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return expected(what, j);
        const double d = j[i].get<double>();
        if (!(std::fabs(d) <= FLT_MAX)) return "number out of range in " + shown(j);
        out[i] = static_cast<float>(d);
    }
    return {};
}

std::string readVec2(const json& j, Vec2& out) {
    float f[2];
    std::string err = readFloats(j, 2, 2, f, "a 2D vector [x, y]");
    if (err.empty()) out = Vec2(f[0], f[1]);
    return err;
}

std::string readVec3(const json& j, Vec3& out) {
    float f[3];
    std::string err = readFloats(j, 3, 3, f, "a 3D vector [x, y, z]");
    if (err.empty()) out = Vec3(f[0], f[1], f[2]);
    return err;
}

std::string readRotation(const json& j, Quat& out) {
    float f[4];
    std::string err = readFloats(j, 3, 4, f, "Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
    if (!err.empty()) return err;
    if (j.size() == 3) {
        out = euler(Vec3(f[0], f[1], f[2]));
        return {};
    }
    const Quat q = makeQuat(f[0], f[1], f[2], f[3]);
    const float length = glm::length(q);
    if (!(length > 1e-6f) || !std::isfinite(length)) return "expected a quaternion of non-zero length, got " + shown(j);
    out = q / length;
    return {};
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string readColor(const json& j, Color& out) {
    const std::string what = "a colour [r, g, b], [r, g, b, a] or \"#rrggbb\", \"#rrggbbaa\"";
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return expected(what, j);
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
            const int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
            if (hi < 0 || lo < 0) return expected(what, j);
            c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = Color{c[0], c[1], c[2], c[3]};
        return {};
    }
    float f[4] = {1, 1, 1, 1};
    std::string err = readFloats(j, 3, 4, f, what);
    if (err.empty()) out = Color{f[0], f[1], f[2], f[3]};
    return err;
}

// Booleans, numbers, strings and enum names, checked against the field's kind.
std::string readScalar(const json& j, const FieldType& t, Value& out) {
    const std::string mismatch = expected(t.describe(), j);
    switch (t.kind) {
    case FieldKind::Bool:
        if (!j.is_boolean()) return mismatch;
        out = Value(j.get<bool>());
        return {};
    case FieldKind::Int:
    case FieldKind::UInt: {
        long long n = 0;
        if (j.is_number_unsigned()) {
            if (j.get<unsigned long long>() > static_cast<unsigned long long>(LLONG_MAX)) return "number out of range: " + shown(j);
            n = static_cast<long long>(j.get<unsigned long long>());
        } else if (j.is_number_integer()) {
            n = j.get<long long>();
        } else if (j.is_number_float()) {
            const double d = j.get<double>();
            if (std::floor(d) != d || std::fabs(d) >= 9.2e18) return mismatch;
            n = static_cast<long long>(d);
        } else {
            return mismatch;
        }
        if (t.kind == FieldKind::UInt && n < 0) return mismatch;
        out = Value(n);
        return {};
    }
    case FieldKind::Float:
        if (!j.is_number()) return mismatch;
        if (!(std::fabs(j.get<double>()) <= FLT_MAX)) return "number out of range: " + shown(j);
        out = Value(j.get<double>());
        return {};
    case FieldKind::String:
        if (!j.is_string()) return mismatch;
        out = Value(j.get<std::string>());
        return {};
    case FieldKind::Enum:
        if (j.is_string() && !t.enumNames.empty()) {
            const std::string& s = j.get_ref<const std::string&>();
            for (const auto& name : t.enumNames)
                if (name == s) {
                    out = Value(s);
                    return {};
                }
            return mismatch;
        }
        if (j.is_number_integer()) {
            const long long n = j.get<long long>();
            if (n < 0 || (!t.enumNames.empty() && n >= static_cast<long long>(t.enumNames.size()))) return mismatch;
            out = Value(n);
            return {};
        }
        return mismatch;
    default: return mismatch;
    }
}

struct Scope {
    std::string file;
    struct Entry {
        GameObject* object;
        std::string path;
    };
    std::unordered_map<std::string, Entry> ids;
};

// A field value waiting until every object of the file exists, so references may point forward.
struct PendingField {
    Component* component;
    const FieldInfo* field;
    const json* value;
    std::string path;
    const Scope* scope;
    size_t order; // where problems of the value sort among the others
};

class Builder {
public:
    void buildFile(const json& doc, const std::string& file, Scene& scene) {
        scene_ = &scene;
        if (!doc.is_object()) {
            problem(file, "", expected("an object with \"scene\", \"objects\" and \"templates\"", doc));
            return;
        }
        Scope& scope = newScope(file);
        for (const auto& [key, value] : doc.items()) {
            if (key == "scene") {
                if (!value.is_string()) problem(file, at("", key), expected("the scene's name as a string", value));
            } else if (key == "objects" || key == "templates") {
                if (!value.is_array()) {
                    problem(file, at("", key), expected("a list of objects", value));
                    continue;
                }
                for (size_t i = 0; i < value.size(); ++i)
                    buildObject(value[i], at(at("", key), i), nullptr, key == "templates", scope, 0);
            } else {
                problem(file, at("", key), "unknown key '" + key + "'; a scene file has scene, objects, templates");
            }
        }
        finish();
    }

    // A file of assets/templates/ on its own: one object, stored outside the tree.
    void buildTemplateFile(const json& doc, const std::string& file, Scene& scene) {
        scene_ = &scene;
        placing_.push_back(std::filesystem::path(file).stem().string());
        buildObject(doc, "", nullptr, true, newScope(file), 0);
        finish();
    }

    void problem(const std::string& file, std::string where, std::string message) {
        SceneProblem p{file, std::move(where), std::move(message)};
        // a template placed several times reports its own faults once
        if (seen_.insert(p.text()).second) problems_.emplace_back(resolving_ ? resolvingOrder_ : order_++, std::move(p));
    }

    std::vector<SceneProblem> problems() && {
        std::vector<SceneProblem> out;
        for (auto& p : problems_) out.push_back(std::move(p.second));
        return out;
    }

private:
    void finish() {
        resolvePending();
        // values are checked after the structure; report everything in file order
        std::stable_sort(problems_.begin(), problems_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }

    Scope& newScope(const std::string& file) {
        scopes_.emplace_back();
        scopes_.back().file = file;
        return scopes_.back();
    }

    GameObject* buildObject(const json& e, const std::string& path, Transform* parent, bool stored, Scope& scope,
                            int depth) {
        const std::string& file = scope.file;
        if (!e.is_object()) {
            problem(file, path, expected("an object", e));
            return nullptr;
        }
        if (depth > kMaxDepth) {
            problem(file, path, "objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
            return nullptr;
        }
        static const std::set<std::string> known = {"id", "name", "active", "layer", "tag", "transform", "rect",
                                                    "components", "children", "template", "overrides"};
        for (const auto& [key, value] : e.items())
            if (!known.count(key)) problem(file, at(path, key), "unknown key '" + key + "'; an object has " + kObjectKeys);
        if (e.contains("transform") && e.contains("rect"))
            problem(file, path, "an object has either \"transform\" or \"rect\", not both");

        GameObject* go = nullptr;
        if (e.contains("template")) {
            go = placeTemplate(e, path, parent, stored, scope, depth);
            if (!go) return nullptr;
        } else {
            if (e.contains("overrides")) problem(file, at(path, "overrides"), "overrides need a \"template\" to apply to");
            std::string name = "New Object";
            if (auto id = e.find("id"); id != e.end() && id->is_string()) name = id->get<std::string>();
            std::unique_ptr<Transform> kind;
            if (e.contains("rect")) kind = std::make_unique<RectTransform>();
            go = stored && !parent ? scene_->createTemplate(name, std::move(kind))
                                   : scene_->createObject(name, parent, std::move(kind));
        }
        applyProperties(e, path, *go, scope);

        if (auto it = e.find("components"); it != e.end()) {
            if (!it->is_array()) problem(file, at(path, "components"), expected("a list of components", *it));
            else
                for (size_t i = 0; i < it->size(); ++i) buildComponent((*it)[i], at(at(path, "components"), i), *go, scope);
        }
        if (auto it = e.find("children"); it != e.end()) {
            if (!it->is_array()) problem(file, at(path, "children"), expected("a list of objects", *it));
            else
                for (size_t i = 0; i < it->size(); ++i)
                    buildObject((*it)[i], at(at(path, "children"), i), &go->transform(), stored, scope, depth + 1);
        }
        if (auto it = e.find("overrides"); it != e.end() && e.contains("template")) {
            if (!it->is_object()) problem(file, at(path, "overrides"), expected("an object of \"Type.field\" values", *it));
            else
                for (const auto& [key, value] : it->items())
                    addOverride(key, value, at(at(path, "overrides"), key), *go, scope);
        }
        return go;
    }

    // The template file's root and its subtree, in the template's own id scope.
    GameObject* placeTemplate(const json& e, const std::string& path, Transform* parent, bool stored, Scope& scope,
                              int depth) {
        const json& nameValue = e["template"];
        const std::string where = at(path, "template");
        if (!nameValue.is_string()) {
            problem(scope.file, where, expected("a template name", nameValue));
            return nullptr;
        }
        const std::string name = nameValue.get<std::string>();
        const std::string reference = "templates/" + name + ".json";
        const std::filesystem::path file = AssetLibrary::global().resolve(reference);
        const std::filesystem::path normal = std::filesystem::path(reference).lexically_normal();
        if (name.empty() || file.empty() || *normal.begin() != "templates") {
            problem(scope.file, where, "expected the name of a file under templates/, got \"" + name + "\"");
            return nullptr;
        }
        for (const auto& placing : placing_)
            if (placing == name) {
                problem(scope.file, where, "template '" + name + "' places itself");
                return nullptr;
            }
        const json* doc = templateDocument(reference);
        if (!doc) {
            problem(scope.file, where, "template file '" + reference + "' not found");
            return nullptr;
        }
        if (doc->is_discarded()) return nullptr; // its parse error is reported already
        placing_.push_back(name);
        GameObject* root = buildObject(*doc, "", parent, stored, newScope(reference), depth + 1);
        placing_.pop_back();
        return root;
    }

    // Parsed once per build; null when the file is missing, discarded when it does not parse.
    const json* templateDocument(const std::string& reference) {
        auto it = templateDocs_.find(reference);
        if (it == templateDocs_.end()) {
            std::unique_ptr<json> doc;
            std::vector<std::uint8_t> bytes;
            if (AssetLibrary::global().readFile(reference, bytes).empty())
                doc = std::make_unique<json>(parse(std::string(bytes.begin(), bytes.end()), reference));
            it = templateDocs_.emplace(reference, std::move(doc)).first;
        }
        return it->second.get();
    }

public:
    // A discarded value (with the problem recorded) when the text is not JSON.
    json parse(std::string_view text, const std::string& file) {
        DuplicateKeys duplicates(*this, file);
        try {
            return json::parse(text.begin(), text.end(), std::ref(duplicates), true, true);
        } catch (const json::parse_error& e) {
            // e.byte counts the characters read, the offending one included
            problem(file, lineAndColumn(text, e.byte ? e.byte - 1 : 0), "malformed JSON: " + detail(e));
        } catch (const json::exception& e) {
            // a number too large for a double; the message quotes it, which finds its place
            const std::string message = detail(e);
            const size_t open = message.find('\''), close = message.rfind('\'');
            const size_t offset = open < close ? text.find(message.substr(open + 1, close - open - 1)) : text.npos;
            problem(file, offset == text.npos ? "" : lineAndColumn(text, offset), "malformed JSON: " + message);
        }
        return json(json::value_t::discarded);
    }

private:
    // JSON lets a later key silently replace an earlier one; in a scene file that is a mistake.
    class DuplicateKeys {
    public:
        DuplicateKeys(Builder& builder, const std::string& file) : builder_(builder), file_(file) {}
        bool operator()(int, json::parse_event_t event, json& parsed) {
            switch (event) {
            case json::parse_event_t::object_start:
            case json::parse_event_t::array_start:
                countElement();
                // containers are reused, so their key lists keep their storage
                if (depth_ == stack_.size()) stack_.emplace_back();
                stack_[depth_].object = event == json::parse_event_t::object_start;
                stack_[depth_].elements = 0;
                stack_[depth_].keys.clear();
                ++depth_;
                break;
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                if (depth_) --depth_;
                break;
            case json::parse_event_t::key: {
                if (!depth_ || !parsed.is_string()) break;
                Container& c = stack_[depth_ - 1];
                c.key = parsed.get_ref<const std::string&>();
                if (std::find(c.keys.begin(), c.keys.end(), c.key) != c.keys.end())
                    builder_.problem(file_, at(path(), c.key), "duplicate key '" + c.key + "'");
                else
                    c.keys.push_back(c.key);
                break;
            }
            case json::parse_event_t::value: countElement(); break;
            }
            return true;
        }

    private:
        struct Container {
            bool object = false;
            size_t elements = 0; // arrays: elements begun so far
            std::string key; // objects: the current key
            std::vector<std::string> keys;
        };
        void countElement() {
            if (depth_ && !stack_[depth_ - 1].object) ++stack_[depth_ - 1].elements;
        }
        std::string path() const { // of the innermost container
            std::string p;
            for (size_t i = 0; i + 1 < depth_; ++i)
                p = stack_[i].object ? at(p, stack_[i].key) : at(p, stack_[i].elements - 1);
            return p;
        }
        Builder& builder_;
        const std::string& file_;
        std::vector<Container> stack_;
        size_t depth_ = 0;
    };

    static std::string detail(const json::exception& e) {
        std::string text = e.what();
        if (size_t colon = text.find(": "); colon != std::string::npos && e.id < 400) return text.substr(colon + 2);
        if (size_t bracket = text.find("] "); bracket != std::string::npos) return text.substr(bracket + 2);
        return text;
    }

    static std::string lineAndColumn(std::string_view text, size_t offset) {
        offset = std::min(offset, text.size());
        size_t line = 1, column = 1;
        for (size_t i = 0; i < offset; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        return "line " + std::to_string(line) + ", column " + std::to_string(column);
    }

private:
    void applyProperties(const json& e, const std::string& path, GameObject& go, Scope& scope) {
        const std::string& file = scope.file;
        if (auto it = e.find("id"); it != e.end()) {
            const std::string where = at(path, "id");
            if (!it->is_string() || it->get_ref<const std::string&>().empty() ||
                it->get_ref<const std::string&>().find_first_of("#:") != std::string::npos) {
                problem(file, where, expected("an id: a non-empty string without '#' or ':'", *it));
            } else {
                const std::string& id = it->get_ref<const std::string&>();
                auto [entry, fresh] = scope.ids.emplace(id, Scope::Entry{&go, path});
                if (!fresh) problem(file, where, "duplicate id '" + id + "'; first used at " + entry->second.path);
            }
        }
        if (auto it = e.find("name"); it != e.end()) {
            if (it->is_string()) go.setName(it->get<std::string>());
            else problem(file, at(path, "name"), expected("a string", *it));
        }
        if (auto it = e.find("active"); it != e.end()) {
            if (it->is_boolean()) go.setActive(it->get<bool>());
            else problem(file, at(path, "active"), expected("a bool", *it));
        }
        if (auto it = e.find("layer"); it != e.end()) {
            if (it->is_number_integer() && it->get<long long>() >= 0 && it->get<long long>() <= 31)
                go.setLayer(static_cast<int>(it->get<long long>()));
            else problem(file, at(path, "layer"), expected("a layer number 0 to 31", *it));
        }
        if (auto it = e.find("tag"); it != e.end()) {
            if (it->is_string()) go.setTag(it->get<std::string>());
            else problem(file, at(path, "tag"), expected("a string", *it));
        }
        auto* rect = dynamic_cast<RectTransform*>(&go.transform());
        if (auto it = e.find("transform"); it != e.end()) {
            if (rect) problem(file, at(path, "transform"), "the object has a rect layout; set it with \"rect\"");
            else applyTransform(*it, at(path, "transform"), go.transform(), file);
        }
        if (auto it = e.find("rect"); it != e.end()) {
            if (!rect) problem(file, at(path, "rect"), "the object has a plain transform; set it with \"transform\"");
            else applyRect(*it, at(path, "rect"), *rect, file);
        }
    }

    void applyTransform(const json& t, const std::string& path, Transform& tr, const std::string& file) {
        if (!t.is_object()) {
            problem(file, path, expected("an object with position, rotation, scale", t));
            return;
        }
        for (const auto& [key, value] : t.items()) {
            const std::string where = at(path, key);
            std::string err;
            if (key == "position") {
                Vec3 v;
                if ((err = readVec3(value, v)).empty()) tr.setLocalPosition(v);
            } else if (key == "rotation") {
                Quat q;
                if ((err = readRotation(value, q)).empty()) tr.setLocalRotation(q);
            } else if (key == "scale") {
                Vec3 v;
                if ((err = readVec3(value, v)).empty()) tr.setLocalScale(v);
            } else {
                err = "unknown key '" + key + "'; a transform has position, rotation, scale";
            }
            if (!err.empty()) problem(file, where, err);
        }
    }

    void applyRect(const json& r, const std::string& path, RectTransform& rt, const std::string& file) {
        if (!r.is_object()) {
            problem(file, path, expected("an object with anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition", r));
            return;
        }
        // in this order: the anchored position is measured from the anchors and the size
        using Setter = void (*)(RectTransform&, const Vec2&);
        static const std::pair<const char*, Setter> vectors[] = {
            {"anchorMin", [](RectTransform& t, const Vec2& v) { t.setAnchorMin(v); }},
            {"anchorMax", [](RectTransform& t, const Vec2& v) { t.setAnchorMax(v); }},
            {"pivot", [](RectTransform& t, const Vec2& v) { t.setPivot(v); }},
            {"sizeDelta", [](RectTransform& t, const Vec2& v) { t.setSizeDelta(v); }},
            {"anchoredPosition", [](RectTransform& t, const Vec2& v) { t.setAnchoredPosition(v); }},
        };
        for (const auto& [key, value] : r.items()) {
            bool known = key == "rotation" || key == "scale";
            for (const auto& v : vectors) known = known || key == v.first;
            if (!known)
                problem(file, at(path, key),
                        "unknown key '" + key + "'; a rect has anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition, "
                        "rotation, scale");
        }
        for (const auto& [key, set] : vectors) {
            auto it = r.find(key);
            if (it == r.end()) continue;
            Vec2 v;
            if (std::string err = readVec2(*it, v); err.empty()) set(rt, v);
            else problem(file, at(path, key), err);
        }
        if (auto it = r.find("rotation"); it != r.end()) {
            Quat q;
            if (std::string err = readRotation(*it, q); err.empty()) rt.setLocalRotation(q);
            else problem(file, at(path, "rotation"), err);
        }
        if (auto it = r.find("scale"); it != r.end()) {
            Vec3 v;
            if (std::string err = readVec3(*it, v); err.empty()) rt.setLocalScale(v);
            else problem(file, at(path, "scale"), err);
        }
    }

    void buildComponent(const json& c, const std::string& path, GameObject& go, Scope& scope) {
        const std::string& file = scope.file;
        if (!c.is_object()) {
            problem(file, path, expected("a component {\"type\": ..., fields}", c));
            return;
        }
        auto typeIt = c.find("type");
        if (typeIt == c.end() || !typeIt->is_string()) {
            problem(file, typeIt == c.end() ? path : at(path, "type"),
                    typeIt == c.end() ? "a component needs a \"type\"" : expected("a component type name", *typeIt));
            return;
        }
        const std::string& typeName = typeIt->get_ref<const std::string&>();
        const TypeInfo* type = TypeRegistry::global().find(typeName);
        if (!type) {
            problem(file, at(path, "type"), "unknown component type '" + typeName + "'");
            return;
        }
        const TypeInfo* transformType = TypeRegistry::global().find(typeid(Transform));
        if (transformType && type->isA(*transformType)) {
            problem(file, at(path, "type"), "a " + typeName + " is set with \"transform\" or \"rect\", not as a component");
            return;
        }
        if (!type->create) {
            problem(file, at(path, "type"), "component type '" + typeName + "' cannot be created");
            return;
        }
        Component* component = go.addComponent(type->create());
        for (const auto& [key, value] : c.items()) {
            if (key == "type") continue;
            if (key == "enabled") {
                if (value.is_boolean()) component->setEnabled(value.get<bool>());
                else problem(file, at(path, key), expected("a bool", value));
                continue;
            }
            const FieldInfo* field = type->findField(key);
            if (!field) {
                problem(file, at(path, key), "unknown field '" + key + "' of " + typeName);
                continue;
            }
            pending_.push_back({component, field, &value, at(path, key), &scope, order_++});
        }
    }

    // "Type.field" on the placed root, "Child/Grandchild/Type.field" below it.
    void addOverride(const std::string& key, const json& value, const std::string& path, GameObject& root, Scope& scope) {
        const std::string& file = scope.file;
        const size_t slash = key.rfind('/');
        const std::string last = slash == std::string::npos ? key : key.substr(slash + 1);
        const size_t dot = last.find('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == last.size()) {
            problem(file, path, "expected \"Type.field\" or \"Child/Type.field\" as an override key");
            return;
        }
        GameObject* target = &root;
        if (slash != std::string::npos) {
            std::stringstream names(key.substr(0, slash));
            std::string name;
            while (std::getline(names, name, '/')) {
                Transform* child = target->transform().find(name);
                if (!child) {
                    problem(file, path, "no child '" + name + "' under '" + target->name() + "'");
                    return;
                }
                target = &child->gameObject();
            }
        }
        const std::string typeName = last.substr(0, dot), fieldName = last.substr(dot + 1);
        if (!TypeRegistry::global().find(typeName)) {
            problem(file, path, "unknown component type '" + typeName + "'");
            return;
        }
        Component* component = target->getComponent(typeName);
        if (!component) {
            problem(file, path, "'" + target->name() + "' has no " + typeName);
            return;
        }
        const FieldInfo* field = component->typeInfo()->findField(fieldName);
        if (!field) {
            problem(file, path, "unknown field '" + fieldName + "' of " + typeName);
            return;
        }
        pending_.push_back({component, field, &value, path, &scope, order_++});
    }

    void resolvePending() {
        resolving_ = true;
        for (const PendingField& p : pending_) {
            resolvingOrder_ = p.order;
            Value v;
            if (!convert(*p.value, p.field->type, *p.scope, p.path, v)) continue;
            if (std::string err = p.field->set(*p.component, v); !err.empty()) problem(p.scope->file, p.path, err);
        }
        pending_.clear();
        resolving_ = false;
    }

    // Adds a problem and returns false when the value does not fit the type.
    bool convert(const json& j, const FieldType& t, const Scope& scope, const std::string& path, Value& out) {
        std::string err;
        switch (t.kind) {
        case FieldKind::Vec2: {
            Vec2 v;
            if ((err = readVec2(j, v)).empty()) out = Value(v);
            break;
        }
        case FieldKind::Vec3: {
            Vec3 v;
            if ((err = readVec3(j, v)).empty()) out = Value(v);
            break;
        }
        case FieldKind::Color: {
            Color c;
            if ((err = readColor(j, c)).empty()) out = Value(c);
            break;
        }
        case FieldKind::Quat: {
            Quat q;
            if ((err = readRotation(j, q)).empty()) out = Value(q);
            break;
        }
        case FieldKind::Object:
        case FieldKind::Transform:
        case FieldKind::Component:
            if (j.is_null()) out = Value();
            else if (!j.is_string()) err = expected(t.describe() + " \"#id\" or \"#id:Type\"", j);
            else err = resolveReference(j.get_ref<const std::string&>(), t, scope, out);
            break;
        case FieldKind::Asset:
            if (j.is_null()) {
                out = Value();
            } else if (!j.is_string() || j.get_ref<const std::string&>().empty()) {
                err = expected("the path of " + t.describe() + " under assets/", j);
            } else {
                const std::string& ref = j.get_ref<const std::string&>();
                std::string why;
                std::shared_ptr<Asset> asset = AssetLibrary::global().load(t.assetType, ref, &why);
                if (asset) out = Value(std::move(asset));
                else err = "cannot load " + t.assetType + " '" + ref + "': " + why;
            }
            break;
        case FieldKind::List: {
            if (!j.is_array() || !t.element) {
                err = expected(t.describe(), j);
                break;
            }
            Value::List list(j.size());
            bool ok = true;
            for (size_t i = 0; i < j.size(); ++i) ok = convert(j[i], *t.element, scope, at(path, i), list[i]) && ok;
            if (!ok) return false;
            out = Value(std::move(list));
            break;
        }
        case FieldKind::Binding: return convertBinding(j, scope, path, out);
        default: err = readScalar(j, t, out); break;
        }
        if (!err.empty()) problem(scope.file, path, err);
        return err.empty();
    }

    // {"target": "#id:Type" or "#id", "call": "operation", "arg": value} as [component, operation, argument].
    bool convertBinding(const json& j, const Scope& scope, const std::string& path, Value& out) {
        const std::string& file = scope.file;
        if (!j.is_object()) {
            problem(file, path, expected("a binding {\"target\": \"#id:Type\", \"call\": \"operation\", \"arg\": ...}", j));
            return false;
        }
        bool ok = true;
        for (const auto& [key, value] : j.items())
            if (key != "target" && key != "call" && key != "arg") {
                problem(file, at(path, key), "unknown key '" + key + "'; a binding has target, call, arg");
                ok = false;
            }
        auto target = j.find("target");
        auto call = j.find("call");
        if (target == j.end() || !target->is_string()) {
            problem(file, target == j.end() ? path : at(path, "target"),
                    target == j.end() ? "a binding needs a \"target\"" : expected("a reference \"#id:Type\"", *target));
            return false;
        }
        if (call == j.end() || !call->is_string()) {
            problem(file, call == j.end() ? path : at(path, "call"),
                    call == j.end() ? "a binding needs a \"call\"" : expected("an operation name", *call));
            return false;
        }
        const std::string& operation = call->get_ref<const std::string&>();
        const std::string& ref = target->get_ref<const std::string&>();

        std::string id, typeName;
        std::string err = splitReference(ref, id, typeName);
        GameObject* go = nullptr;
        if (err.empty()) err = findId(id, scope, go);
        Component* component = nullptr;
        if (err.empty() && !typeName.empty()) err = findComponent(*go, id, typeName, component);
        if (!err.empty()) {
            problem(file, at(path, "target"), err);
            return false;
        }
        const OperationInfo* op = nullptr;
        if (component) {
            op = component->typeInfo()->findOperation(operation);
            if (!op) {
                problem(file, at(path, "call"), typeName + " has no operation '" + operation + "'");
                return false;
            }
        } else {
            for (const auto& c : go->components())
                if (const TypeInfo* t = c->typeInfo(); t && (op = t->findOperation(operation))) {
                    component = c.get();
                    break;
                }
            if (!component) {
                problem(file, at(path, "call"),
                        "object '" + go->name() + "' (#" + id + ") has no component with an operation '" + operation + "'");
                return false;
            }
        }

        Value argument;
        auto arg = j.find("arg");
        op = overloadFor(*component->typeInfo(), operation, arg == j.end() ? nullptr : &*arg, op);
        if (op->hasArgument) {
            const bool reference = op->argumentType.kind == FieldKind::Object ||
                                   op->argumentType.kind == FieldKind::Transform ||
                                   op->argumentType.kind == FieldKind::Component;
            if (arg == j.end() || (arg->is_null() && !reference)) {
                problem(file, path, "'" + operation + "' needs an argument: " + op->argumentType.describe());
                return false;
            }
            if (!convert(*arg, op->argumentType, scope, at(path, "arg"), argument)) return false;
        } else if (arg != j.end() && !arg->is_null()) {
            problem(file, at(path, "arg"), "'" + operation + "' takes no argument");
            return false;
        }
        if (!ok) return false;
        out = Value(Value::List{Value(static_cast<Object*>(component)), Value(operation), std::move(argument)});
        return true;
    }

    // Whether the written argument (none when left out) can be of the operation's argument type.
    static bool argumentFits(const json* arg, const OperationInfo& op) {
        if (!op.hasArgument) return !arg || arg->is_null();
        if (!arg) return false;
        const FieldKind k = op.argumentType.kind;
        const bool reference = k == FieldKind::Object || k == FieldKind::Transform || k == FieldKind::Component;
        if (reference) return arg->is_null() || (arg->is_string() && arg->get_ref<const std::string&>().starts_with("#"));
        if (arg->is_number()) return k == FieldKind::Int || k == FieldKind::UInt || k == FieldKind::Float || k == FieldKind::Enum;
        if (arg->is_boolean()) return k == FieldKind::Bool;
        if (arg->is_string()) return k == FieldKind::String || k == FieldKind::Enum || k == FieldKind::Asset;
        return arg->is_array();
    }

    // Of the operations sharing a name, the first that takes the written argument; else the first.
    static const OperationInfo* overloadFor(const TypeInfo& type, const std::string& operation, const json* arg,
                                            const OperationInfo* first) {
        for (const OperationInfo* op : type.findOperations(operation))
            if (argumentFits(arg, *op)) return op;
        return first;
    }

    static std::string splitReference(const std::string& ref, std::string& id, std::string& typeName) {
        if (ref.size() < 2 || ref[0] != '#')
            return "expected a reference \"#id\" or \"#id:Type\", got \"" + ref + "\"";
        const size_t colon = ref.find(':');
        id = ref.substr(1, colon == std::string::npos ? std::string::npos : colon - 1);
        typeName = colon == std::string::npos ? "" : ref.substr(colon + 1);
        if (id.empty() || (colon != std::string::npos && typeName.empty()))
            return "expected a reference \"#id\" or \"#id:Type\", got \"" + ref + "\"";
        return {};
    }

    static std::string findId(const std::string& id, const Scope& scope, GameObject*& out) {
        auto it = scope.ids.find(id);
        if (it == scope.ids.end()) return "unknown id '" + id + "'";
        out = it->second.object;
        return {};
    }

    static std::string findComponent(GameObject& go, const std::string& id, const std::string& typeName, Component*& out) {
        if (!TypeRegistry::global().find(typeName)) return "unknown component type '" + typeName + "'";
        out = go.getComponent(typeName);
        if (!out) return "object '" + go.name() + "' (#" + id + ") has no " + typeName;
        return {};
    }

    static std::string resolveReference(const std::string& ref, const FieldType& t, const Scope& scope, Value& out) {
        std::string id, typeName;
        GameObject* go = nullptr;
        if (std::string err = splitReference(ref, id, typeName); !err.empty()) return err;
        if (std::string err = findId(id, scope, go); !err.empty()) return err;
        const TypeInfo* wanted = t.kind == FieldKind::Component ? TypeRegistry::global().find(t.refType) : nullptr;
        if (!typeName.empty()) {
            Component* c = nullptr;
            if (std::string err = findComponent(*go, id, typeName, c); !err.empty()) return err;
            if (t.kind == FieldKind::Transform && !dynamic_cast<Transform*>(c))
                return "expected a transform reference, got " + ref;
            if (wanted && !(c->typeInfo() && c->typeInfo()->isA(*wanted)))
                return "expected " + t.describe() + ", got " + ref;
            out = t.kind == FieldKind::Object ? Value(static_cast<Object*>(go)) : Value(static_cast<Object*>(c));
            return {};
        }
        if (t.kind == FieldKind::Transform) {
            out = Value(static_cast<Object*>(&go->transform()));
        } else if (wanted) {
            Component* c = go->getComponent(wanted->name);
            if (!c) return "object '" + go->name() + "' (#" + id + ") has no " + wanted->name;
            out = Value(static_cast<Object*>(c));
        } else {
            out = Value(static_cast<Object*>(go));
        }
        return {};
    }

    Scene* scene_ = nullptr;
    std::deque<Scope> scopes_; // stable addresses: pending fields point at their scope
    std::vector<PendingField> pending_;
    std::map<std::string, std::unique_ptr<json>> templateDocs_;
    std::vector<std::string> placing_; // template files being placed, against cycles
    std::set<std::string> seen_;
    std::vector<std::pair<size_t, SceneProblem>> problems_;
    size_t order_ = 0;
    bool resolving_ = false;
    size_t resolvingOrder_ = 0;
};

} // namespace

std::string SceneProblem::text() const {
    return where.empty() ? file + ": " + message : file + ": " + where + ": " + message;
}

namespace {

SceneBuildResult build(std::string_view text, const std::string& fileName, bool templateFile) {
    SceneBuildResult result;
    Builder builder;
    const json doc = builder.parse(text, fileName);
    std::unique_ptr<Scene> scene;
    if (!doc.is_discarded()) {
        std::string name = std::filesystem::path(fileName).stem().string();
        if (!templateFile && doc.is_object())
            if (auto it = doc.find("scene"); it != doc.end() && it->is_string()) name = it->get<std::string>();
        scene = std::make_unique<Scene>(std::move(name));
        if (templateFile) builder.buildTemplateFile(doc, fileName, *scene);
        else builder.buildFile(doc, fileName, *scene);
    }
    result.problems = std::move(builder).problems();
    if (result.problems.empty() && !doc.is_discarded()) result.scene = std::move(scene);
    return result;
}

SceneBuildResult buildFromFile(const std::filesystem::path& file, bool templateFile) {
    std::string text;
    if (!readFile(file, text)) {
        SceneBuildResult result;
        result.problems.push_back({file.string(), "", "cannot open the file"});
        return result;
    }
    return build(text, file.string(), templateFile);
}

} // namespace

SceneBuildResult buildScene(std::string_view text, const std::string& fileName) { return build(text, fileName, false); }

SceneBuildResult buildSceneFromFile(const std::filesystem::path& file) { return buildFromFile(file, false); }

std::vector<SceneProblem> checkSceneFiles(const std::vector<std::filesystem::path>& files) {
    std::vector<SceneProblem> all;
    for (const auto& f : files) {
        const bool templateFile = f.parent_path().filename() == "templates";
        SceneBuildResult r = buildFromFile(f, templateFile);
        all.insert(all.end(), r.problems.begin(), r.problems.end());
    }
    return all;
}

} // namespace ds
