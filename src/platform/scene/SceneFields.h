#pragma once
// Reads a component field's value from scene JSON, of any kind the reflection knows: references
// resolve against a file's ids, assets load through the asset library. Only the scene loader's files
// include this.
#include "platform/scene/SceneReferences.h"
#include "platform/scene/SceneValues.h"

#include <functional>
#include <string>

namespace ds {

class FieldReader {
public:
    // Receives each problem: the file, the JSON pointer, the message.
    using Report = std::function<void(const std::string& file, std::string where, std::string message)>;
    explicit FieldReader(Report report) : report_(std::move(report)) {}

    // Reports every problem of the value and returns false when it does not fit the type.
    bool read(const SceneJson& j, const FieldType& t, const Scope& scope, const JsonPath& path, Value& out);

private:
    bool readBinding(const SceneJson& j, const Scope& scope, const JsonPath& path, Value& out);
    Report report_;
};

} // namespace ds
