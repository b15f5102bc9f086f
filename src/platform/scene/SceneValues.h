#pragma once
// The scene loader's readers of field values: JSON in, a reflected Value out, or a message saying
// what was expected. Only the scene loader's files include this.
#include "platform/reflection/FieldType.h"
#include "platform/reflection/Value.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace ds {

// ordered: problems are reported in file order
using SceneJson = nlohmann::ordered_json;

// JSON pointers: at("/objects", 3) is "/objects/3"; '~' and '/' in keys are escaped.
std::string at(const std::string& path, std::string_view key);
std::string at(const std::string& path, size_t index);

// A JSON pointer spelled out only when a problem names it: a written path, or a parent and one
// more key or index. A parent must outlive the paths made from it.
class JsonPath {
public:
    explicit JsonPath(const std::string& path) : text_(&path) {}
    JsonPath(const JsonPath& parent, std::string_view key) : parent_(&parent), key_(key) {}
    JsonPath(const JsonPath& parent, size_t index) : parent_(&parent), index_(index), isIndex_(true) {}
    std::string str() const;

private:
    const std::string* text_ = nullptr;
    const JsonPath* parent_ = nullptr;
    std::string_view key_;
    size_t index_ = 0;
    bool isIndex_ = false;
};

// "expected <what>, got a list [1,2]": the value as written, shortened.
std::string expected(const std::string& what, const SceneJson& got);
std::string shown(const SceneJson& j);

// Kinds that need nothing but the JSON itself: everything except references, assets, lists and
// bindings.
bool isPlainKind(FieldKind kind);
// Reads a value of a plain kind; empty on success, else what was wrong.
std::string readPlainValue(const SceneJson& j, const FieldType& t, Value& out);

} // namespace ds
