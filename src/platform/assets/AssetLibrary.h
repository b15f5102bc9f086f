#pragma once
// Shared assets by type and reference. Each subsystem registers a loader for its asset types
// (sprites, meshes, materials, ...); scene loading and code then ask the library, which loads every
// (type, reference) once and hands the same object to every user.
#include "platform/core/Asset.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ds {

class AssetLibrary {
public:
    AssetLibrary();
    static AssetLibrary& global();

    // Default: the source tree's assets/ folder. Changing it forgets the loaded assets and the
    // built folder.
    void setRoot(std::filesystem::path assetsDir);
    const std::filesystem::path& root() const { return root_; }
    // Assets the build generates (meshes, thumbnails, catalogue templates) live in the build tree's
    // assets/ folder; a reference missing under the root is looked for there. Default: the build's.
    void setBuiltRoot(std::filesystem::path builtDir);
    const std::filesystem::path& builtRoot() const { return builtRoot_; }
    // A folder searched before the others (a scene that brings its own assets); empty: none.
    // Changing it forgets the loaded assets.
    void setOverlay(std::filesystem::path assetsDir);
    const std::filesystem::path& overlay() const { return overlay_; }
    // overlay / reference when that exists, else root / reference, or built root / reference when
    // only that exists. Empty when the reference is absolute or leaves the root through "..".
    std::filesystem::path resolve(const std::string& reference) const;
    // The real path of the regular file the reference names, once symlinks are followed, when it
    // lies inside the root; else empty with error set.
    std::filesystem::path locate(const std::string& reference, std::string& error) const;
    // The bytes of that file, at most kMaxReadBytes; returns an error text, empty on success.
    std::string readFile(const std::string& reference, std::vector<std::uint8_t>& out) const;

    // A loader turns a reference (usually a path relative to assets/, e.g. "meshes/door.obj"; some
    // types also accept built-in names such as "box:0.9,2.1,0.04") into an asset, or sets error.
    // Loaders of files go through resolve() and report an empty result as an error.
    using Loader = std::function<std::shared_ptr<Asset>(const std::string& reference, std::string& error)>;
    void addLoader(std::string assetType, Loader loader); // replaces an earlier loader of the type
    bool hasLoader(const std::string& assetType) const;

    // Loaded once per (type, reference) and shared. Null with *error set when it cannot be loaded;
    // failures are not remembered, so a file that appears later loads then.
    // An asset without a name gets its file name without folder and extension; path is the reference.
    std::shared_ptr<Asset> load(const std::string& assetType, const std::string& reference,
                                std::string* error = nullptr);
    template <class T> std::shared_ptr<T> load(const std::string& reference, std::string* error = nullptr);

    void clearCache(); // loaders stay registered
    void reset();      // the default root, no loaders, nothing loaded: how test fixtures start

private:
    using Key = std::pair<std::string, std::string>; // (type, reference)
    std::filesystem::path root_;
    std::filesystem::path builtRoot_;
    std::filesystem::path overlay_;
    std::map<std::string, Loader> loaders_;
    std::map<Key, std::shared_ptr<Asset>> cache_;
    std::set<Key> loading_; // guards against assets that refer to themselves
    // The roots as real paths, made when first asked for: every file read checks that it lies
    // inside one. A root that does not exist yet is not kept.
    const std::filesystem::path* realRoot(const std::filesystem::path& root) const;
    mutable std::map<std::filesystem::path, std::filesystem::path> realRoots_;
};

// Whether an argument of the command line or a flow file names a file ("my/Scene.json",
// "phone.json") rather than a built-in asset by its name ("Main"): it holds a '/' or ends in ".json".
bool namesFile(std::string_view fileOrName);

template <class T> std::shared_ptr<T> AssetLibrary::load(const std::string& reference, std::string* error) {
    std::shared_ptr<Asset> asset = load(T::kAssetType, reference, error);
    if (!asset) return nullptr;
    auto typed = std::dynamic_pointer_cast<T>(asset);
    if (!typed && error)
        *error = "'" + reference + "' is a " + asset->assetType() + ", not a " + T::kAssetType;
    return typed;
}

} // namespace ds
