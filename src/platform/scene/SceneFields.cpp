/*
 * Converts one JSON value into the reflected type of a field. Plain kinds, references and assets
 * are each handed to their own reader, lists recurse element by element, and a binding becomes a
 * three-part list. A value that does not fit is reported with its file and JSON path and gives
 * false, so callers need not report it again. References are looked up in the scope's ids, which
 * therefore have to be complete before a value is read.
 */
#include "platform/scene/SceneFields.h"

#include "platform/assets/AssetLibrary.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/text/Quoted.h"

namespace ds {

using json = SceneJson;

namespace {

// Whether the written argument (none when left out) can be of the operation's argument type.
bool argumentFits(const json* arg, const OperationInfo& op) {
    if (!op.hasArgument) return !arg || arg->is_null();
    const FieldKind k = op.argumentType.kind;
    const bool reference = k == FieldKind::Object || k == FieldKind::Transform || k == FieldKind::Component;
    // A reference may be left out or null. The leading "#" just tells it from a plain string;
    // whether it resolves is found out later by read.
    if (reference) return !arg || arg->is_null() || (arg->is_string() && arg->get_ref<const std::string&>().starts_with("#"));
    if (!arg) return false;
    // A coarse match: 1.5 passes for an Int here, since this test chooses an overload and read
    // judges the value afterwards.
    if (arg->is_number()) return k == FieldKind::Int || k == FieldKind::UInt || k == FieldKind::Float || k == FieldKind::Enum;
    if (arg->is_boolean()) return k == FieldKind::Bool;
    if (arg->is_string()) return k == FieldKind::String || k == FieldKind::Enum || k == FieldKind::Asset;
    return arg->is_array();
}

// Of the operations sharing a name, the first that takes the written argument; else the first.
const OperationInfo* overloadFor(const TypeInfo& type, const std::string& operation, const json* arg,
                                 const OperationInfo* first) {
    for (const OperationInfo* op : type.findOperations(operation))
        if (argumentFits(arg, *op)) return op;
    // Falling back to the first overload lets the caller report the mismatch against a concrete
    // argument type.
    return first;
}

} // namespace

bool FieldReader::read(const json& j, const FieldType& t, const Scope& scope, const JsonPath& path, Value& out) {
    std::string err;
    if (isPlainKind(t.kind)) {
        if ((err = readPlainValue(j, t, out)).empty()) return true;
        report_(scope.file, path.str(), err);
        return false;
    }
    switch (t.kind) {
    case FieldKind::Object:
    case FieldKind::Transform:
    case FieldKind::Component:
        if (j.is_null()) out = Value();
        else if (!j.is_string()) err = expected(t.describe() + " \"#id\" or \"#id:Type\"", j);
        else err = readReference(j.get_ref<const std::string&>(), t, scope, out);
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
            else err = "cannot load " + t.assetType + " " + quote(ref) + ": " + why;
        }
        break;
    case FieldKind::List: {
        if (!j.is_array() || !t.element) {
            err = expected(t.describe(), j);
            break;
        }
        // Elements go into a list of their own, so out keeps its old value when one of them fails.
        Value::List list(j.size());
        bool ok = true;
        // The call stands before "&& ok" so that later elements are still read after a failure:
        // with the first and third of three wrong, both are reported.
        for (size_t i = 0; i < j.size(); ++i) ok = read(j[i], *t.element, scope, JsonPath(path, i), list[i]) && ok;
        if (!ok) return false;
        out = Value(std::move(list));
        break;
    }
    // Returns directly because readBinding has already reported its problems, with paths more
    // exact than the one here.
    case FieldKind::Binding: return readBinding(j, scope, path, out);
    default: err = expected(t.describe(), j); break;
    }
    if (!err.empty()) report_(scope.file, path.str(), err);
    return err.empty();
}

// {"target": "#id:Type" or "#id", "call": "operation", "arg": value} as [component, operation, argument].
bool FieldReader::readBinding(const json& j, const Scope& scope, const JsonPath& lazyPath, Value& out) {
    const std::string& file = scope.file;
    const std::string path = lazyPath.str(); // bindings are few: spelled out once
    if (!j.is_object()) {
        report_(file, path, expected("a binding {\"target\": \"#id:Type\", \"call\": \"operation\", \"arg\": ...}", j));
        return false;
    }
    // An unknown key does not end the reading; the flag fails the binding at the end, after its
    // other parts have had their say.
    bool ok = true;
    for (const auto& [key, value] : j.items())
        if (key != "target" && key != "call" && key != "arg") {
            report_(file, at(path, key), "unknown key " + quote(key) + "; a binding has target, call, arg");
            ok = false;
        }
    auto target = j.find("target");
    auto call = j.find("call");
    if (target == j.end() || !target->is_string()) {
        // A missing key is reported at the binding itself, a key of the wrong type at that key.
        report_(file, target == j.end() ? path : at(path, "target"),
                target == j.end() ? "a binding needs a \"target\"" : expected("a reference \"#id:Type\"", *target));
        return false;
    }
    if (call == j.end() || !call->is_string()) {
        report_(file, call == j.end() ? path : at(path, "call"),
                call == j.end() ? "a binding needs a \"call\"" : expected("an operation name", *call));
        return false;
    }
    const std::string& operation = call->get_ref<const std::string&>();
    const std::string& ref = target->get_ref<const std::string&>();

    std::string_view id, typeName;
    std::string err = splitReference(ref, id, typeName);
    GameObject* go = nullptr;
    // Each lookup runs only while err is empty, so the first failure is the one reported and go is
    // not used before findId has succeeded.
    if (err.empty()) err = findId(id, scope, go);
    Component* component = nullptr;
    if (err.empty() && !typeName.empty()) err = findComponent(*go, id, typeName, component);
    if (!err.empty()) {
        report_(file, at(path, "target"), err);
        return false;
    }
    const OperationInfo* op = nullptr;
    if (component) {
        op = component->typeInfo()->findOperation(operation);
        if (!op) {
            report_(file, at(path, "call"), std::string(typeName) + " has no operation " + quote(operation));
            return false;
        }
    } else {
        // Without a type in the reference, the first component in the object's order with an
        // operation of that name is taken. Overloads are then compared within this component
        // alone, so write "#id:Type" to reach a later one.
        for (const auto& c : go->components())
            if (const TypeInfo* t = c->typeInfo(); t && (op = t->findOperation(operation))) {
                component = c.get();
                break;
            }
        if (!component) {
            report_(file, at(path, "call"),
                    "object '" + go->name() + "' (#" + std::string(id) + ") has no component with an operation " + quote(operation));
            return false;
        }
    }

    Value argument;
    auto arg = j.find("arg");
    // Up to here op only proves that the name exists; the written argument now picks among its
    // overloads. An absent argument is passed as null, since the end iterator must not be
    // dereferenced.
    op = overloadFor(*component->typeInfo(), operation, arg == j.end() ? nullptr : &*arg, op);
    if (op->hasArgument) {
        const bool reference = op->argumentType.kind == FieldKind::Object ||
                               op->argumentType.kind == FieldKind::Transform ||
                               op->argumentType.kind == FieldKind::Component;
        // a reference left out is none
        if (!reference && (arg == j.end() || arg->is_null())) {
            report_(file, path, quote(operation) + " needs an argument: " + op->argumentType.describe());
            return false;
        }
        if (arg != j.end() && !read(*arg, op->argumentType, scope, JsonPath(lazyPath, "arg"), argument)) return false;
    } else if (arg != j.end() && !arg->is_null()) {
        report_(file, at(path, "arg"), quote(operation) + " takes no argument");
        return false;
    }
    if (!ok) return false;
    // The component is stored as an Object pointer, the form other object references have in a
    // Value. The third item stays an empty Value when the operation takes no argument or a
    // reference was left out.
    out = Value(Value::List{Value(static_cast<Object*>(component)), Value(operation), std::move(argument)});
    return true;
}

} // namespace ds
