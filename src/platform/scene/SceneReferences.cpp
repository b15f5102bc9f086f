/*
 * Resolves a scene's reference strings to the objects or components they name. readReference
 * splits the text, finds the object through the ids in Scope, then picks what to store from the
 * type suffix or, without one, from the field's type. Each step returns an empty string on success
 * and otherwise the error message, so out parameters count only after an empty return. An id must
 * be in the Scope before a reference to it is read.
 */
#include "platform/scene/SceneReferences.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/scene/SceneValues.h"
#include "platform/text/Quoted.h"

namespace ds {

// id and typeName are views into ref, so the text must outlive them. "#lamp" leaves typeName
// empty.
std::string splitReference(std::string_view ref, std::string_view& id, std::string_view& typeName) {
    auto bad = [&] { return "expected a reference \"#id\" or \"#id:Type\", got " + shown(SceneJson(ref)); };
    if (ref.size() < 2 || ref[0] != '#') return bad();
    const size_t colon = ref.find(':');
    // The length leaves out the '#': in "#lamp:Light" the colon is at 5, so id takes 4 characters.
    id = ref.substr(1, colon == std::string_view::npos ? std::string_view::npos : colon - 1);
    typeName = colon == std::string_view::npos ? std::string_view() : ref.substr(colon + 1);
    if (id.empty() || (colon != std::string_view::npos && typeName.empty())) return bad();
    return {};
}

// "id/Child/Grandchild" reaches into a placed template, whose own ids the scene cannot see.
std::string findId(std::string_view id, const Scope& scope, GameObject*& out) {
    const size_t slash = id.find('/');
    auto it = scope.ids.find(id.substr(0, slash));
    if (it == scope.ids.end()) return "unknown id " + quote(id.substr(0, slash));
    Transform* at = &it->second.object->transform();
    // from is the slash before the next child name. For "door/Frame/Handle" it goes 4, 10, npos,
    // and a missing child ends the walk early with a null.
    for (size_t from = slash; from != std::string_view::npos && at;) {
        const size_t next = id.find('/', from + 1);
        at = at->find(id.substr(from + 1, next == std::string_view::npos ? std::string_view::npos : next - from - 1));
        from = next;
    }
    if (!at) return "no object at " + quote(id);
    out = &at->gameObject();
    return {};
}

std::string findComponent(GameObject& go, std::string_view id, std::string_view typeName, Component*& out) {
    // Checked first so that a misspelt type is reported differently from an object that lacks the
    // component.
    if (!TypeRegistry::global().find(typeName)) return "unknown component type " + quote(typeName);
    out = go.getComponent(typeName);
    if (!out) return "object '" + go.name() + "' (#" + std::string(id) + ") has no " + std::string(typeName);
    return {};
}

std::string readReference(const std::string& ref, const FieldType& t, const Scope& scope, Value& out) {
    std::string_view id, typeName;
    GameObject* go = nullptr;
    if (std::string err = splitReference(ref, id, typeName); !err.empty()) return err;
    if (std::string err = findId(id, scope, go); !err.empty()) return err;
    const TypeInfo* wanted = t.kind == FieldKind::Component ? TypeRegistry::global().find(t.refType) : nullptr;
    if (!typeName.empty()) {
        Component* c = nullptr;
        if (std::string err = findComponent(*go, id, typeName, c); !err.empty()) return err;
        if (t.kind == FieldKind::Transform && !dynamic_cast<Transform*>(c))
            return "expected a transform reference, got " + ref;
        // isA also accepts a component whose type derives from the wanted one.
        if (wanted && !(c->typeInfo() && c->typeInfo()->isA(*wanted)))
            return "expected " + t.describe() + ", got " + ref;
        // For an object field the suffix only demands that the component exists: "#lamp:Light"
        // stores the object lamp, not its Light.
        out = t.kind == FieldKind::Object ? Value(static_cast<Object*>(go)) : Value(static_cast<Object*>(c));
        return {};
    }
    if (t.kind == FieldKind::Transform) {
        out = Value(static_cast<Object*>(&go->transform()));
    } else if (wanted) {
        Component* c = go->getComponent(wanted->name);
        if (!c) return "object '" + go->name() + "' (#" + std::string(id) + ") has no " + wanted->name;
        out = Value(static_cast<Object*>(c));
    } else {
        out = Value(static_cast<Object*>(go));
    }
    return {};
}

} // namespace ds
