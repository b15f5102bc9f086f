#pragma once
// Object paths as dumps and scenario scripts write them: names from the root joined by '/', e.g.
// "Canvas/KiesSerie/Morrow". Where siblings share a name each gets its index among them: "Tile[1]".
// Stored templates are written "template:Name/Child".
#include <string>
#include <string_view>
#include <vector>

namespace ds {

class GameObject;
class Scene;
class Transform;

std::string objectPath(const GameObject& object);
// The object a path names, inactive ones included; null when none.
GameObject* findObjectByPath(const Scene& scene, std::string_view path);

// One path segment for each of siblings (the children of one parent, or the roots), in order.
std::vector<std::string> siblingSegments(const std::vector<Transform*>& siblings);

} // namespace ds
