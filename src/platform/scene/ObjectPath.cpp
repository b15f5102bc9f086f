/*
 * Translates between objects and their text paths in both directions. Writing climbs from the
 * object to its root and puts each parent's segment in front; finding starts at the roots or
 * templates and descends one segment at a time. Both number siblings through the same helper, so a
 * path leads back to its object only while names and sibling order stay as they were.
 */
#include "platform/scene/ObjectPath.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

#include <algorithm>
#include <unordered_map>

namespace ds {
namespace {

constexpr std::string_view kTemplatePrefix = "template:";

// Counts the names first, because the first of several namesakes needs an index too. Siblings
// Tile, Door, Tile become "Tile[0]", "Door", "Tile[1]".
template <class Siblings, class NameOf>
std::vector<std::string> segments(const Siblings& siblings, NameOf nameOf) {
    std::unordered_map<std::string, int> total, seen;
    for (const auto* s : siblings) ++total[nameOf(s)];
    std::vector<std::string> out;
    out.reserve(siblings.size());
    for (const auto* s : siblings) {
        const std::string& name = nameOf(s);
        out.push_back(total[name] > 1 ? name + "[" + std::to_string(seen[name]++) + "]" : name);
    }
    return out;
}

// The parent is checked first, so a child inside a template is numbered among its siblings and not
// among the templates. An object with neither parent nor scene, or one not found in its list,
// falls back to its bare name.
std::string segmentOf(const GameObject& object) {
    const Transform* parent = object.transform().parent();
    const Scene* scene = object.scene();
    std::vector<std::string> names;
    size_t index = 0;
    if (parent) {
        names = siblingSegments(parent->children());
        index = static_cast<size_t>(object.transform().siblingIndex());
    } else if (scene && object.isTemplate()) {
        const auto& all = scene->templates();
        names = segments(all, [](const GameObject* g) -> const std::string& { return g->name(); });
        index = static_cast<size_t>(std::find(all.begin(), all.end(), &object) - all.begin());
    } else if (scene) {
        names = siblingSegments(scene->roots());
        index = static_cast<size_t>(std::find(scene->roots().begin(), scene->roots().end(), &object.transform()) -
                                    scene->roots().begin());
    }
    return index < names.size() ? names[index] : object.name();
}

} // namespace

std::vector<std::string> siblingSegments(const std::vector<Transform*>& siblings) {
    return segments(siblings, [](const Transform* t) -> const std::string& { return t->gameObject().name(); });
}

std::string objectPath(const GameObject& object) {
    std::string path = segmentOf(object);
    const GameObject* top = &object;
    for (const Transform* t = object.transform().parent(); t; t = t->parent()) {
        path = segmentOf(t->gameObject()) + "/" + path;
        top = &t->gameObject();
    }
    // Only the topmost object decides on the prefix, which therefore appears once, at the front of
    // the whole path.
    if (top->isTemplate() && !top->transform().parent()) path = std::string(kTemplatePrefix) + path;
    return path;
}

GameObject* findObjectByPath(const Scene& scene, std::string_view path) {
    const bool stored = path.substr(0, kTemplatePrefix.size()) == kTemplatePrefix;
    if (stored) path.remove_prefix(kTemplatePrefix.size());
    std::vector<Transform*> level;
    if (stored)
        for (GameObject* t : scene.templates()) level.push_back(&t->transform());
    else
        level = scene.roots();
    GameObject* found = nullptr;
    while (true) {
        const size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        const std::vector<std::string> names = siblingSegments(level);
        // Segments must match exactly: with two siblings called Tile, plain "Tile" finds nothing
        // and "Tile[0]" is needed.
        auto it = std::find(names.begin(), names.end(), segment);
        if (it == names.end()) return nullptr;
        found = &level[static_cast<size_t>(it - names.begin())]->gameObject();
        // Without a slash this was the last segment. For "A/B" the first round finds A, cuts the
        // path to "B" and goes on among A's children.
        if (slash == std::string_view::npos) return found;
        path.remove_prefix(slash + 1);
        level = found->transform().children();
    }
}

} // namespace ds
