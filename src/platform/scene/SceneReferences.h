#pragma once
// References in scene files: "#id" names an object of the file, "#id:Type" its component of that
// type. Only the scene loader's files include this.
#include "platform/core/StringHash.h"
#include "platform/reflection/FieldType.h"
#include "platform/reflection/Value.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace ds {

class Component;
class GameObject;

// The ids of one file: a scene, or one placement of a template file.
struct Scope {
    std::string file;
    struct Entry {
        GameObject* object;
        std::string path; // where the id was given
    };
    std::unordered_map<std::string, Entry, StringHash, std::equal_to<>> ids;
};

// Each returns an empty text on success, else what was wrong.
// id and typeName are views into ref.
std::string splitReference(std::string_view ref, std::string_view& id, std::string_view& typeName);
std::string findId(std::string_view id, const Scope& scope, GameObject*& out);
std::string findComponent(GameObject& go, std::string_view id, std::string_view typeName, Component*& out);
// The object, transform or component a reference field of type t points at.
std::string readReference(const std::string& ref, const FieldType& t, const Scope& scope, Value& out);

} // namespace ds
