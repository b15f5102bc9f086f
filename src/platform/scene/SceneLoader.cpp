/*
 * Builds a scene from JSON in two passes. The first walks the entries, creates objects and
 * components, places templates and records ids, while component fields and overrides are only
 * queued; the second reads the queued values, when references can point anywhere in their file.
 * One Builder carries the state of a load: scopes, queue, template documents and problems.
 * Problems are collected rather than ending the load, and the scene is handed out only when there
 * are none. The queue points into the parsed documents, so these must outlive the second pass.
 */
#include "platform/scene/SceneLoader.h"

#include "platform/assets/AssetLibrary.h"
#include "platform/assets/JsonText.h"
#include "platform/core/Component.h"
#include "platform/core/FileSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/text/Quoted.h"
#include "platform/scene/SceneFields.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>

namespace ds {
namespace {

using json = SceneJson;

// buildObject calls itself for children and, through placeTemplate, for templates. The limit ends
// that recursion with a problem before it can use up the stack.
constexpr int kMaxDepth = 200; // nesting of children and template placements
// Templates that place each other twice double with each file; a load stops at this many objects.
constexpr size_t kMaxObjects = 100000;

bool readFile(const std::filesystem::path& file, std::string& text) {
    Bytes bytes;
    // readAllBytes returns an error text, so empty means success.
    if (!readAllBytes(file.string(), bytes).empty()) return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
}

const char* const kObjectKeys = "id, name, active, layer, tag, transform or rect, components, children, template, overrides";

// A field value waiting until every object of the file exists, so references may point forward.
struct PendingField {
    // The pointers own nothing: value and key lie in a parsed document, base in paths_ and scope
    // in scopes_. None of these may move or go away before resolvePending has run.
    Component* component;
    const FieldInfo* field;
    const json* value;
    const std::string* base; // its path is base/key, or base without a key; spelled out for problems only
    const std::string* key;
    const Scope* scope;
    size_t order; // where problems of the value sort among the others
};

// The keys of an object entry; null where the entry has none.
struct ObjectKeys {
    // Null means that the key is absent. A key written with the value null has a pointer here and
    // is checked like any other value, so "name": null is reported as not being a string.
    const json* id = nullptr;
    const json* name = nullptr;
    const json* active = nullptr;
    const json* layer = nullptr;
    const json* tag = nullptr;
    const json* transform = nullptr;
    const json* rect = nullptr;
    const json* components = nullptr;
    const json* children = nullptr;
    const json* templateName = nullptr;
    const json* overrides = nullptr;
};

// Serves one load: parse the text, call buildFile or buildTemplateFile once, then take the
// problems. The order counter, the object count and the queue run on through all templates placed
// on the way.
class Builder {
public:
    // Also a problem: a Required field left unset (the check command wants these; a load does not,
    // code may set the field before it is used).
    explicit Builder(bool reportUnsetRequired = false) : reportUnsetRequired_(reportUnsetRequired) {}

    void buildFile(const json& doc, const std::string& file, Scene& scene) {
        scene_ = &scene;
        if (!doc.is_object()) {
            problem(file, "", expected("an object with \"scene\", \"objects\" and \"templates\"", doc));
            return;
        }
        Scope& scope = newScope(file);
        for (const auto& [key, value] : doc.items()) {
            if (key == "scene") {
                // Only the type is checked here; build has already read the name, because the
                // Scene is created with it.
                if (!value.is_string()) problem(file, at("", key), expected("the scene's name as a string", value));
            } else if (key == "objects" || key == "templates") {
                if (!value.is_array()) {
                    problem(file, at("", key), expected("a list of objects", value));
                    // Moves on to the next key, so one malformed list does not hide the problems
                    // of the other.
                    continue;
                }
                for (size_t i = 0; i < value.size(); ++i)
                    buildObject(value[i], at(at("", key), i), nullptr, key == "templates", scope, 0);
            } else {
                problem(file, at("", key), "unknown key " + quote(key) + "; a scene file has scene, objects, templates");
            }
        }
        // Has to follow the loop: a field in the first object may refer to an id in the last one.
        finish();
    }

    // A file of assets/templates/ on its own: one object, stored outside the tree.
    void buildTemplateFile(const json& doc, const std::string& file, Scene& scene) {
        scene_ = &scene;
        // The file counts as being placed itself, so a template that comes back to it, directly or
        // through others, is caught. For "templates/Tile.json" the entry is "Tile".
        placing_.push_back(std::filesystem::path(file).stem().string());
        buildObject(doc, "", nullptr, true, newScope(file), 0);
        finish();
    }

    void problem(const std::string& file, std::string where, std::string message) {
        // In the second pass a problem takes the place its field had in the queue; before that it
        // takes the next number. This lets finish sort late problems in among the early ones.
        problemAt(resolving_ ? resolvingOrder_ : order_++, file, std::move(where), std::move(message));
    }

    // Moves the messages out, so it is callable only on a Builder that is given up.
    std::vector<SceneProblem> problems() && {
        std::vector<SceneProblem> out;
        for (auto& p : problems_) out.push_back(std::move(p.second));
        return out;
    }

private:
    void problemAt(size_t order, const std::string& file, std::string where, std::string message) {
        SceneProblem p{file, std::move(where), std::move(message)};
        // a template placed several times reports its own faults once
        if (seen_.insert(p.text()).second) problems_.emplace_back(order, std::move(p));
    }

    void finish() {
        resolvePending();
        if (reportUnsetRequired_) reportUnsetRequired();
        // values are checked after the structure; report everything in file order
        std::stable_sort(problems_.begin(), problems_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }

    Scope& newScope(const std::string& file) {
        // Each template placement gets a scope of its own, so a template placed twice does not
        // clash with its own ids.
        scopes_.emplace_back();
        scopes_.back().file = file;
        return scopes_.back();
    }

    // Creates the object, or places the template that stands for it, then applies the entry's
    // properties, components, children and overrides in that order. Returns null when no object
    // came about; the reason has been recorded by then. Problems further inside the entry are
    // recorded too but still return the object, so the rest of the tree can be checked.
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
        const ObjectKeys keys = readKeys(e, path, file);
        if (keys.transform && keys.rect) problem(file, path, "an object has either \"transform\" or \"rect\", not both");

        GameObject* go = nullptr;
        if (keys.templateName) {
            go = placeTemplate(*keys.templateName, path, parent, stored, scope, depth);
            if (!go) return nullptr;
        } else {
            if (keys.overrides) problem(file, at(path, "overrides"), "overrides need a \"template\" to apply to");
            // The count goes on past the limit, so object 100001 reports the problem and later
            // ones return without a word. Placed templates are counted when their own root comes
            // through this branch.
            if (++objectCount_ > kMaxObjects) {
                if (objectCount_ == kMaxObjects + 1)
                    problem(file, path, "more than " + std::to_string(kMaxObjects) +
                                            " objects in one load; do templates place each other over and over?");
                return nullptr;
            }
            std::string name = "New Object";
            // The id serves as the name until applyProperties finds a written "name".
            if (keys.id && keys.id->is_string()) name = keys.id->get<std::string>();
            std::unique_ptr<Transform> kind;
            if (keys.rect) kind = std::make_unique<RectTransform>();
            // Only the root of a stored tree is created as a template; its descendants are
            // ordinary objects under that root.
            go = stored && !parent ? scene_->createTemplate(name, std::move(kind))
                                   : scene_->createObject(name, parent, std::move(kind));
            // a rect written without an anchored position sits at its anchors
            if (auto* rect = dynamic_cast<RectTransform*>(&go->transform())) rect->setAnchoredPosition({0, 0});
        }
        // Runs for a placed template too, so the placing entry can change the root's name, layer
        // or pose. Its id goes into the placing file's scope, beside the one the root may have in
        // the template's scope.
        applyProperties(keys, path, *go, scope);

        if (const json* list = keys.components) {
            const std::string listPath = at(path, "components");
            if (!list->is_array()) problem(file, listPath, expected("a list of components", *list));
            else
                for (size_t i = 0; i < list->size(); ++i) buildComponent((*list)[i], at(listPath, i), *go, scope);
        }
        if (const json* list = keys.children) {
            const std::string listPath = at(path, "children");
            if (!list->is_array()) problem(file, listPath, expected("a list of objects", *list));
            else
                for (size_t i = 0; i < list->size(); ++i)
                    buildObject((*list)[i], at(listPath, i), &go->transform(), stored, scope, depth + 1);
        }
        // Comes last so that overrides can reach components and children added by this same entry.
        // Their values are also queued behind the template's own, and since the queue is worked
        // through in order, the override is set last and wins.
        if (const json* overrides = keys.overrides; overrides && keys.templateName) {
            const std::string overridesPath = at(path, "overrides");
            if (!overrides->is_object()) problem(file, overridesPath, expected("an object of \"Type.field\" values", *overrides));
            else
                for (const auto& [key, value] : overrides->items())
                    addOverride(key, value, at(overridesPath, key), *go, scope);
        }
        return go;
    }

    // Each key of the entry found in one pass (an object is looked up by key a dozen times);
    // unknown keys are problems.
    ObjectKeys readKeys(const json& e, const std::string& path, const std::string& file) {
        // A new key needs a member in ObjectKeys, a row here and a mention in kObjectKeys, which
        // the message for unknown keys prints.
        static constexpr std::pair<std::string_view, const json* ObjectKeys::*> slots[] = {
            {"id", &ObjectKeys::id},           {"name", &ObjectKeys::name},
            {"active", &ObjectKeys::active},   {"layer", &ObjectKeys::layer},
            {"tag", &ObjectKeys::tag},         {"transform", &ObjectKeys::transform},
            {"rect", &ObjectKeys::rect},       {"components", &ObjectKeys::components},
            {"children", &ObjectKeys::children}, {"template", &ObjectKeys::templateName},
            {"overrides", &ObjectKeys::overrides}};
        ObjectKeys keys;
        for (const auto& [key, value] : e.items()) {
            // named, not captured: clang before 16 cannot capture a structured binding
            auto slot = std::find_if(std::begin(slots), std::end(slots), [&name = key](const auto& s) { return s.first == name; });
            if (slot == std::end(slots)) problem(file, at(path, key), "unknown key " + quote(key) + "; an object has " + kObjectKeys);
            else keys.*(slot->second) = &value;
        }
        return keys;
    }

    // The template file's root and its subtree, in the template's own id scope.
    GameObject* placeTemplate(const json& nameValue, const std::string& path, Transform* parent, bool stored, Scope& scope,
                              int depth) {
        const std::string where = at(path, "template");
        if (!nameValue.is_string()) {
            problem(scope.file, where, expected("a template name", nameValue));
            return nullptr;
        }
        const std::string name = nameValue.get<std::string>();
        const std::string reference = "templates/" + name + ".json";
        // a template read before is a file under templates/; resolving asks the file system
        if (!templateDocs_.count(reference)) {
            const std::filesystem::path file = AssetLibrary::global().resolve(reference);
            // Compares the path with its dots resolved: the name "../Main" gives
            // "templates/../Main.json", which becomes "Main.json" and no longer starts with
            // templates. A name in a subfolder, such as "ui/Tile", passes.
            const std::filesystem::path normal = std::filesystem::path(reference).lexically_normal();
            if (name.empty() || file.empty() || *normal.begin() != "templates") {
                problem(scope.file, where, "expected the name of a file under templates/, got " + shown(json(name)));
                return nullptr;
            }
        }
        // Looks only at templates still being placed, so A within B within A is refused while two
        // of A side by side are fine.
        for (const auto& placing : placing_)
            if (placing == name) {
                problem(scope.file, where, "template " + quote(name) + " places itself");
                return nullptr;
            }
        const json* doc = templateDocument(reference);
        if (!doc) {
            problem(scope.file, where, "template file " + quote(reference) + " not found");
            return nullptr;
        }
        // Null still tells the caller that nothing was placed, without a second problem for the
        // same cause.
        if (doc->is_discarded()) return nullptr; // its parse error is reported already
        // Push and pop must enclose the build exactly; a name left behind would make the next
        // placement of this template look like a cycle.
        placing_.push_back(name);
        // The fresh scope keeps ids apart: "#id" inside the template finds the template's own
        // objects, not those of the file placing it.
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
            // A missing file is remembered as null and an unparsable one as discarded, so neither
            // is read again. Documents stay here for the Builder's lifetime because queued fields
            // point into them.
            it = templateDocs_.emplace(reference, std::move(doc)).first;
        }
        return it->second.get();
    }

public:
    // A discarded value (with the problem recorded) when the text is not JSON.
    json parse(std::string_view text, const std::string& file) {
        // Public because build parses the main text through it as well, which puts syntax problems
        // and structural ones into one list.
        json doc;
        JsonTextError error;
        std::vector<std::vector<std::string>> duplicates;
        const bool ok = parseJsonText(text, doc, error, duplicates);
        // JSON lets a later key silently replace an earlier one; in a scene file that is a mistake
        for (const auto& keys : duplicates) {
            std::string path;
            // The last item is the repeated key itself and the ones before it lead there:
            // "transform", "position" means position was written twice within transform.
            for (size_t i = 0; i + 1 < keys.size(); ++i) path = at(path, keys[i]);
            problem(file, at(path, keys.back()), "duplicate key " + quote(keys.back()));
        }
        if (ok) return doc;
        // Without a parsed tree there is no JSON path to give, so the place is a line and a
        // column.
        problem(file, "line " + std::to_string(error.line) + ", column " + std::to_string(error.column),
                "malformed JSON: " + error.message);
        return json(json::value_t::discarded);
    }

private:
    void applyProperties(const ObjectKeys& keys, const std::string& path, GameObject& go, Scope& scope) {
        const std::string& file = scope.file;
        if (const json* it = keys.id) {
            // '#' and ':' are refused because references are written "#id:Type" and could not be
            // split clearly otherwise.
            if (!it->is_string() || it->get_ref<const std::string&>().empty() ||
                it->get_ref<const std::string&>().find_first_of("#:") != std::string::npos) {
                problem(file, at(path, "id"), expected("an id: a non-empty string without '#' or ':'", *it));
            } else {
                const std::string& id = it->get_ref<const std::string&>();
                go.setSceneId(id);
                // emplace leaves an existing entry alone, so for a duplicate the first object
                // keeps the id and its path can be named in the message.
                auto [entry, fresh] = scope.ids.emplace(id, Scope::Entry{&go, path});
                if (!fresh) problem(file, at(path, "id"), "duplicate id " + quote(id) + "; first used at " + entry->second.path);
            }
        }
        if (const json* it = keys.name) {
            if (it->is_string()) go.setName(it->get<std::string>());
            else problem(file, at(path, "name"), expected("a string", *it));
        }
        if (const json* it = keys.active) {
            if (it->is_boolean()) go.setActive(it->get<bool>());
            else problem(file, at(path, "active"), expected("a bool", *it));
        }
        if (const json* it = keys.layer) {
            // The range is tested on the wide integer before the cast, as a number like 4294967296
            // could turn into a valid layer when narrowed to int.
            if (it->is_number_integer() && it->get<long long>() >= 0 && it->get<long long>() <= 31)
                go.setLayer(static_cast<int>(it->get<long long>()));
            else problem(file, at(path, "layer"), expected("a layer number 0 to 31", *it));
        }
        if (const json* it = keys.tag) {
            if (it->is_string()) go.setTag(it->get<std::string>());
            else problem(file, at(path, "tag"), expected("a string", *it));
        }
        // The kind of transform was settled when the object was created. An entry that places a
        // template therefore has to use the key that suits the template's root.
        const bool rect = dynamic_cast<RectTransform*>(&go.transform()) != nullptr;
        if (const json* it = keys.transform) {
            if (rect) problem(file, at(path, "transform"), "the object has a rect layout; set it with \"rect\"");
            else applyLayout(*it, path, "transform", go.transform(), file);
        }
        if (const json* it = keys.rect) {
            if (!rect) problem(file, at(path, "rect"), "the object has a plain transform; set it with \"transform\"");
            else applyLayout(*it, path, "rect", go.transform(), file);
        }
    }

    // The keys of "transform" and "rect" are the registered fields of the transform's type, set in
    // registration order whatever order the file has: a rect's own fields, then the pose, so that a
    // written position is where the rect ends up. objectPath is the object's; the layout's own path
    // is made only for a problem.
    void applyLayout(const json& j, const std::string& objectPath, const char* noun, Transform& t, const std::string& file) {
        auto path = [&] { return at(objectPath, noun); };
        std::vector<const FieldInfo*> fields;
        // Goes from the object's own type up to its bases, which puts a rect's fields ahead of the
        // pose; a field's index in this list is its turn to be set.
        for (const TypeInfo* type = t.typeInfo(); type; type = type->base)
            for (const FieldInfo& f : type->fields) fields.push_back(&f);
        auto names = [&] {
            std::string all;
            for (const FieldInfo* f : fields) all += (all.empty() ? "" : ", ") + f->name;
            return all;
        };
        if (!j.is_object()) {
            problem(file, path(), expected("an object with " + names(), j));
            return;
        }
        std::vector<std::pair<size_t, Value>> values;
        for (const auto& [key, value] : j.items()) {
            // named, not captured: clang before 16 cannot capture a structured binding
            auto field = std::find_if(fields.begin(), fields.end(), [&name = key](const FieldInfo* f) { return f->name == name; });
            if (field == fields.end()) {
                problem(file, at(path(), key), "unknown key " + quote(key) + "; a " + noun + " has " + names());
                continue;
            }
            Value v;
            // Layout values are plain kinds without references, so they are read and set at once
            // instead of joining the queue.
            if (std::string err = readPlainValue(value, (*field)->type, v); !err.empty()) problem(file, at(path(), key), err);
            else values.emplace_back(field - fields.begin(), std::move(v));
        }
        // Restores the order of the fields list, since the values were gathered in the order of
        // the JSON keys. Setting them in that order could let an anchor written after the position
        // shift the rect again.
        std::sort(values.begin(), values.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [index, v] : values)
            if (std::string err = fields[index]->set(t, v); !err.empty()) problem(file, at(path(), fields[index]->name), err);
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
            problem(file, at(path, "type"), "unknown component type " + quote(typeName));
            return;
        }
        const TypeInfo* transformType = TypeRegistry::global().find(typeid(Transform));
        // An object gets its transform on creation, so a second one must not be added as a
        // component.
        if (transformType && type->isA(*transformType)) {
            problem(file, at(path, "type"), "a " + typeName + " is set with \"transform\" or \"rect\", not as a component");
            return;
        }
        if (!type->create) {
            problem(file, at(path, "type"), "component type " + quote(typeName) + " cannot be created");
            return;
        }
        // Added before any field is read, so references to the component can resolve even when its
        // own fields have problems.
        Component* component = go.addComponent(type->create());
        // Takes an order number now, so that a required field found unset at the end is reported
        // at the component's place in the file.
        if (reportUnsetRequired_) built_.push_back({component, &scope, path, order_++});
        const std::string* base = nullptr; // the component's path, kept once for all its fields
        for (const auto& [key, value] : c.items()) {
            if (key == "type") continue;
            if (key == "enabled") {
                // Applied at once, unlike the fields below, as it is a property of every component
                // and needs no lookup.
                if (value.is_boolean()) component->setEnabled(value.get<bool>());
                else problem(file, at(path, key), expected("a bool", value));
                continue;
            }
            const FieldInfo* field = type->findField(key);
            if (!field) {
                problem(file, at(path, key), "unknown field " + quote(key) + " of " + typeName);
                continue;
            }
            // The path is copied on the first field and shared by the rest. The queue needs a copy
            // that lasts, because the caller's string is gone by the second pass.
            if (!base) base = &paths_.emplace_back(path);
            // The key's address may be kept because c is an object, whose keys live in the
            // document.
            pending_.push_back({component, field, &value, base, &key, &scope, order_++});
        }
    }

    // "Type.field" on the placed root, "Child/Grandchild/Type.field" below it.
    void addOverride(const std::string& key, const json& value, const std::string& path, GameObject& root, Scope& scope) {
        const std::string& file = scope.file;
        // The last slash separates the child path from the field. "Panel/Title/Label.text" gives
        // the path "Panel/Title", the type "Label" and the field "text".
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
                // Descends one name at a time through the objects as already built, so a child
                // that the template has renamed is found by its new name.
                Transform* child = target->transform().find(name);
                if (!child) {
                    problem(file, path, "no child " + quote(name) + " under '" + target->name() + "'");
                    return;
                }
                target = &child->gameObject();
            }
        }
        const std::string typeName = last.substr(0, dot), fieldName = last.substr(dot + 1);
        if (!TypeRegistry::global().find(typeName)) {
            problem(file, path, "unknown component type " + quote(typeName));
            return;
        }
        Component* component = target->getComponent(typeName);
        if (!component) {
            problem(file, path, "'" + target->name() + "' has no " + typeName);
            return;
        }
        // Asks the component that was found for its type, not the registry by the written name, so
        // the field belongs to the real type.
        const FieldInfo* field = component->typeInfo()->findField(fieldName);
        if (!field) {
            problem(file, path, "unknown field " + quote(fieldName) + " of " + typeName);
            return;
        }
        // The path already ends in the override's key, hence the null key. The scope is that of
        // the placing file, so a "#id" in an override names an object there and not inside the
        // template.
        pending_.push_back({component, field, &value, &paths_.emplace_back(path), nullptr, &scope, order_++});
    }

    void resolvePending() {
        resolving_ = true;
        for (const PendingField& p : pending_) {
            // Set before each read, so whatever problem or its callers record meanwhile sorts at
            // this field's place.
            resolvingOrder_ = p.order;
            const JsonPath base(*p.base);
            const JsonPath path = p.key ? JsonPath(base, *p.key) : base;
            Value v;
            // The reader has reported the problem already; the field keeps the value it had.
            if (!fields_.read(*p.value, p.field->type, *p.scope, path, v)) continue;
            if (std::string err = p.field->set(*p.component, v); !err.empty()) problem(p.scope->file, path.str(), err);
        }
        pending_.clear();
        resolving_ = false;
    }

    // The callback holds this Builder's address, so a Builder must stay where it was constructed
    // for as long as it reads fields.
    FieldReader fields_{[this](const std::string& file, std::string where, std::string message) {
        problem(file, std::move(where), std::move(message));
    }};
    // Required references still unset once every value is in.
    void reportUnsetRequired() {
        for (const BuiltComponent& b : built_)
            for (const FieldInfo* f : b.component->typeInfo()->allFields()) {
                if (!f->required) continue;
                const Value v = f->get(*b.component);
                // Unset is an empty value, a null object or a null asset. Zero, false and an empty
                // string count as set.
                const bool unset = v.isNone() || (v.is<Object*>() && !v.as<Object*>()) ||
                                   (v.is<std::shared_ptr<Asset>>() && !v.as<std::shared_ptr<Asset>>());
                if (unset)
                    problemAt(b.order, b.scope->file, at(b.path, f->name),
                              "required " + b.component->typeName() + "." + f->name + " is not set");
            }
    }

    struct BuiltComponent {
        Component* component;
        const Scope* scope;
        std::string path;
        size_t order;
    };
    const bool reportUnsetRequired_;
    std::vector<BuiltComponent> built_;
    size_t objectCount_ = 0;
    Scene* scene_ = nullptr;
    // A deque, since a vector would move its scopes when it grows, and a template can open a new
    // scope while its parent's is in use.
    std::deque<Scope> scopes_; // stable addresses: pending fields point at their scope
    std::vector<PendingField> pending_;
    std::deque<std::string> paths_; // stable addresses: pending fields point at their components' paths
    std::map<std::string, std::unique_ptr<json>> templateDocs_;
    std::vector<std::string> placing_; // template files being placed, against cycles
    // The full texts of recorded problems, to drop repeats.
    std::set<std::string> seen_;
    std::vector<std::pair<size_t, SceneProblem>> problems_;
    size_t order_ = 0;
    bool resolving_ = false;
    size_t resolvingOrder_ = 0;
};

} // namespace

std::string SceneProblem::text() const {
    // Also the key by which problemAt recognises repeats, so leaving a part out of the text would
    // merge problems that differ only there.
    return where.empty() ? file + ": " + message : file + ": " + where + ": " + message;
}

namespace {

// Parses and builds one text and returns either a scene or a list of problems. For a template file
// the result is a scene that holds just the stored template.
SceneBuildResult build(std::string_view text, const std::string& fileName, bool templateFile, bool checking) {
    SceneBuildResult result;
    // a template file alone leaves references to its placements' overrides
    Builder builder(checking && !templateFile);
    // A local of this function so that it outlives the queued pointers, which are used up before
    // the build call returns.
    const json doc = builder.parse(text, fileName);
    std::unique_ptr<Scene> scene;
    if (!doc.is_discarded()) {
        // The file's stem is the fallback: "scenes/Main.json" is named "Main" unless it has a
        // string under "scene". The test for an object comes first because a file may hold any
        // JSON value at its top.
        std::string name = std::filesystem::path(fileName).stem().string();
        if (!templateFile && doc.is_object())
            if (auto it = doc.find("scene"); it != doc.end() && it->is_string()) name = it->get<std::string>();
        scene = std::make_unique<Scene>(std::move(name));
        if (templateFile) builder.buildTemplateFile(doc, fileName, *scene);
        else builder.buildFile(doc, fileName, *scene);
    }
    result.problems = std::move(builder).problems();
    // One problem is enough to withhold the scene; the half-built one is then destroyed on return.
    if (result.problems.empty() && !doc.is_discarded()) result.scene = std::move(scene);
    return result;
}

SceneBuildResult buildFromFile(const std::filesystem::path& file, bool templateFile, bool checking = false) {
    std::string text;
    if (!readFile(file, text)) {
        SceneBuildResult result;
        // A file that cannot be read becomes an ordinary problem with no place in it, so callers
        // have a single way to look for failures.
        result.problems.push_back({file.string(), "", "cannot open the file"});
        return result;
    }
    return build(text, file.string(), templateFile, checking);
}

} // namespace

SceneBuildResult buildScene(std::string_view text, const std::string& fileName) { return build(text, fileName, false, false); }

SceneBuildResult buildSceneFromFile(const std::filesystem::path& file) { return buildFromFile(file, false); }

std::string builtBeforeSceneNote(const std::filesystem::path& file) {
    // An empty text means there is nothing to note.
    if (!changedAfterProgramBuilt(file.string())) return {};
    return "this doorsight was built before " + file.string() +
           " last changed: if it names unknown types or fields, build it again (make build)";
}

std::vector<SceneProblem> checkSceneFiles(const std::vector<std::filesystem::path>& files) {
    std::vector<SceneProblem> all;
    for (const auto& f : files) {
        // The name of the containing folder decides how a file is read:
        // "assets/templates/Tile.json" is taken as a single object, other files as scenes.
        const bool templateFile = f.parent_path().filename() == "templates";
        SceneBuildResult r = buildFromFile(f, templateFile, true);
        // The scene itself is dropped after each round. Repeats are filtered within one build
        // only, so a fault in a template placed by two scene files is listed once for each.
        all.insert(all.end(), r.problems.begin(), r.problems.end());
    }
    return all;
}

} // namespace ds
