#pragma once
// The state dump: every object of a scene's tree, flat in tree order, with its flags, pose and each
// component's reflected field values, as JSON:
//   {"scene": "Main", "objects": [{"path": "Canvas/Title", "active": true, "activeInScene": true,
//    "layer": 5, "localPosition": [x, y, z], "position": [..], "localRotation": [..], "rotation": [..],
//    "localScale": [..], "components": [{"type": "Label", "enabled": true, "fields": {"text": "..."}}]}]}
// Rotations are Euler degrees, references object paths (see ObjectPath.h), assets their names.
// Numbers are rounded to 4 decimals so dumps compare across runs.
#include <filesystem>
#include <string>

namespace ds {

class Scene;
struct FieldType;
struct Value;

std::string dumpScene(const Scene& scene);
bool writeSceneDump(const Scene& scene, const std::filesystem::path& file, std::string* error = nullptr);
// One field value as the dump writes it, as JSON text: "\"Morrow\"", "[0, 1, 0]", "\"Canvas/Panel\"".
std::string dumpValue(const Value& value, const FieldType& type);

} // namespace ds
