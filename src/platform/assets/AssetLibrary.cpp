/*
 * Finds asset files in an overlay, a main and a built folder, and loads assets through loaders
 * registered by asset type. load() answers repeated requests from cache_ and uses loading_ to stop
 * an asset that depends on itself. readFile() goes through locate(), which first resolves the
 * reference as text and then checks the real path against the roots. Changing a root empties both
 * the cache and the remembered real roots, since either may rest on the old folder.
 */
#include "platform/assets/AssetLibrary.h"

#include "platform/core/FileSystem.h"

#include <algorithm>

#include <exception>

#ifndef DOORSIGHT_ASSETS_DIR
#define DOORSIGHT_ASSETS_DIR "assets"
#endif

namespace ds {

#ifndef DOORSIGHT_BUILT_ASSETS_DIR
#define DOORSIGHT_BUILT_ASSETS_DIR ""
#endif

AssetLibrary::AssetLibrary() : root_(DOORSIGHT_ASSETS_DIR), builtRoot_(DOORSIGHT_BUILT_ASSETS_DIR) {}

AssetLibrary& AssetLibrary::global() {
    static AssetLibrary library;
    return library;
}

// Drops the built root as well, so setBuiltRoot() has to come after this call. The overlay stays.
void AssetLibrary::setRoot(std::filesystem::path assetsDir) {
    root_ = std::move(assetsDir);
    builtRoot_.clear();
    cache_.clear();
    realRoots_.clear();
}

void AssetLibrary::setBuiltRoot(std::filesystem::path builtDir) {
    builtRoot_ = std::move(builtDir);
    cache_.clear();
    realRoots_.clear();
}

void AssetLibrary::setOverlay(std::filesystem::path assetsDir) {
    overlay_ = std::move(assetsDir);
    cache_.clear();
    realRoots_.clear();
}

std::filesystem::path AssetLibrary::resolve(const std::string& reference) const {
    const std::filesystem::path relative(reference);
    if (reference.empty() || relative.is_absolute() || relative.has_root_name() || relative.has_root_directory())
        return {};
    // Normalizing first lets "a/../b.json" through as "b.json", while "a/../../b.json" becomes
    // "../b.json" and is refused.
    const std::filesystem::path normal = relative.lexically_normal();
    if (normal.empty() || normal == "." || *normal.begin() == "..") return {};
    std::error_code ec;
    // The overlay wins over both other folders; the built folder serves only files that the main
    // root lacks.
    if (!overlay_.empty() && std::filesystem::exists(overlay_ / normal, ec)) return overlay_ / normal;
    if (!builtRoot_.empty() && !std::filesystem::exists(root_ / normal, ec) && std::filesystem::exists(builtRoot_ / normal, ec))
        return builtRoot_ / normal;
    // Returned even when the file does not exist, so that locate() reports it as one that cannot
    // be opened.
    return root_ / normal;
}

std::filesystem::path AssetLibrary::locate(const std::string& reference, std::string& error) const {
    const std::filesystem::path file = resolve(reference);
    if (file.empty()) {
        error = "'" + reference + "' is not a path inside the assets folder";
        return {};
    }
    std::error_code ec;
    // Follows symbolic links, so the check below sees where the file really lies; it fails for a
    // missing file.
    const std::filesystem::path real = std::filesystem::canonical(file, ec);
    if (ec) {
        error = "cannot open '" + reference + "'";
        return {};
    }
    auto inside = [&](const std::filesystem::path& root) {
        const std::filesystem::path* realRootPath = realRoot(root);
        if (!realRootPath) return false;
        // Compares whole path components, so a root /x/assets does not match /x/assets2/a.json as
        // a plain text prefix would.
        return std::mismatch(realRootPath->begin(), realRootPath->end(), real.begin(), real.end()).first == realRootPath->end();
    };
    if (!inside(root_) && !inside(builtRoot_) && !inside(overlay_)) {
        error = "'" + reference + "' leads outside the assets folder";
        return {};
    }
    if (!std::filesystem::is_regular_file(real, ec)) {
        error = "'" + reference + "' is not a regular file";
        return {};
    }
    return real;
}

// Failures are not remembered, so a folder created later is still picked up. The returned pointer
// refers into realRoots_ and must not be kept across a change of roots.
const std::filesystem::path* AssetLibrary::realRoot(const std::filesystem::path& root) const {
    if (root.empty()) return nullptr;
    if (auto known = realRoots_.find(root); known != realRoots_.end()) return &known->second;
    std::error_code error;
    std::filesystem::path real = std::filesystem::canonical(root, error);
    if (error) return nullptr;
    return &realRoots_.emplace(root, std::move(real)).first->second;
}

std::string AssetLibrary::readFile(const std::string& reference, std::vector<std::uint8_t>& out) const {
    std::string error;
    const std::filesystem::path file = locate(reference, error);
    if (file.empty()) return error;
    // Reads the real path that locate() checked rather than resolving the reference again.
    return readAllBytes(file.string(), out);
}

void AssetLibrary::addLoader(std::string assetType, Loader loader) { loaders_[std::move(assetType)] = std::move(loader); }

bool AssetLibrary::hasLoader(const std::string& assetType) const { return loaders_.count(assetType) != 0; }

std::shared_ptr<Asset> AssetLibrary::load(const std::string& assetType, const std::string& reference,
                                          std::string* error) {
    auto fail = [&](std::string message) -> std::shared_ptr<Asset> {
        if (error) *error = std::move(message);
        return nullptr;
    };
    Key key{assetType, reference};
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    auto loader = loaders_.find(assetType);
    if (loader == loaders_.end()) return fail("no loader for assets of kind " + assetType);
    // If A's loader loads B and B's loads A, the second request for A finds its key here and fails
    // instead of recursing without end.
    if (loading_.count(key)) return fail(assetType + " '" + reference + "' refers to itself");

    loading_.insert(key);
    std::string why;
    // a copy: the loader may register loaders or load other assets
    const Loader fn = loader->second;
    std::shared_ptr<Asset> asset;
    try {
        asset = fn(reference, why);
    } catch (const std::exception& e) {
        // a faulty loader must not take the scene loading down with it
        asset = nullptr;
        why = assetType + " '" + reference + "': " + e.what();
    }
    // Needed after a failure too: a key left behind would make every later load of this asset fail
    // as referring to itself.
    loading_.erase(key);
    if (!asset) return fail(why.empty() ? assetType + " '" + reference + "' could not be loaded" : why);

    if (asset->path.empty()) asset->path = reference;
    // "ui/door.json" gets the name "door"; a reference with a colon is kept whole. A name set by
    // the loader stands.
    if (asset->name.empty())
        asset->name = reference.find(':') == std::string::npos ? std::filesystem::path(reference).stem().string()
                                                                : reference;
    // Only successes are stored, so a failed load is tried again on the next request.
    cache_[key] = asset;
    return asset;
}

// Assets still held elsewhere live on, but the next load makes a new object.
void AssetLibrary::clearCache() { cache_.clear(); }

// Drops the loaders and the overlay too and returns to the built-in roots, so loaders must be
// added again before the next load.
void AssetLibrary::reset() { *this = AssetLibrary(); }

// "ui/door" and "door.json" count as files, "Door" as a name.
bool namesFile(std::string_view fileOrName) {
    return fileOrName.find('/') != std::string_view::npos || fileOrName.ends_with(".json");
}

} // namespace ds
