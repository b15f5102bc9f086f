/*
 * Copies picked pictures into a list of kept photos and serves the chosen one, and small versions
 * of them, as textures. A photo counts as kept when the settings store has an entry for its id;
 * the file alone is not enough. Keeping and listing begin with shownId(), which brings in an older
 * single photo before the list is used. The choice and the textures are cached in function-local
 * statics, so code that changes the store has to keep these in step.
 */
#include "platform/image/RoomPhoto.h"

#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"
#include "platform/image/Photo.h"
#include "platform/image/PhotoMarks.h"
#include "platform/services/Application.h"
#include "platform/services/SettingsStore.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace ds {

namespace {

constexpr const char* kShownKey = "kamerfoto";
// The dot keeps kShownKey itself out of searches by this prefix, so the choice is not counted or
// listed as a photo.
constexpr const char* kNamePrefix = "kamerfoto.";

struct ReadPicture {
    std::string path; // the file the texture was read from
    std::shared_ptr<Texture> texture;
    bool read = false;
};

ReadPicture& shownPicture() {
    static ReadPicture picture;
    return picture;
}

std::map<std::string, std::shared_ptr<Texture>>& thumbnails() { // by the photo's file
    static std::map<std::string, std::shared_ptr<Texture>> read;
    return read;
}

std::string folder() {
    const std::string& data = Application::persistentDataPath();
    return data.empty() ? std::string() : data + "/room-photos";
}

std::string photoPath(const std::string& id) { return folder() + "/" + id; }

bool isKnown(const std::string& id) { return !id.empty() && SettingsStore::shared().hasKey(kNamePrefix + id); }

std::string baseName(const std::string& file) {
    const std::string name = std::filesystem::path(file).filename().string();
    return name.empty() ? file : name;
}

// Takes one more than the highest number listed: 000001 and 000004 give 000005, and an empty list
// gives 000001. Gaps are not refilled, but deleting the highest photo frees its number for the
// next one. Padding to six digits makes text order equal number order.
std::string nextId() {
    int next = 1;
    for (const std::string& key : SettingsStore::shared().keysWithPrefix(kNamePrefix))
        next = std::max(next, std::atoi(key.c_str() + std::char_traits<char>::length(kNamePrefix)) + 1);
    char id[16];
    std::snprintf(id, sizeof id, "%06d", next);
    return id;
}

// An earlier version kept one photo as "room-photo" in the data folder: it becomes the first of the
// list and stays the room.
void adoptSinglePhoto() {
    const std::string& data = Application::persistentDataPath();
    if (data.empty()) return;
    const std::string single = data + "/room-photo";
    if (!fileExists(single) || !createDirectory(folder())) return;
    const std::string id = nextId();
    std::error_code ec;
    std::filesystem::rename(single, photoPath(id), ec);
    if (ec) {
        logWarning("ROOM: cannot move " + single + " into the list of photos: " + ec.message());
        return;
    }
    if (fileExists(photoMarksPath(single))) std::filesystem::rename(photoMarksPath(single), photoMarksPath(photoPath(id)), ec);
    SettingsStore::shared().setStrings({{kNamePrefix + id, "Foto"}, {kShownKey, id}});
}

// Which photo is the room, read from the store once per data folder: the renderer asks every frame.
struct Shown {
    std::string dataFolder;
    std::string id;
    bool read = false;
};

Shown& shown() {
    static Shown state;
    return state;
}

const std::string& shownId() {
    Shown& state = shown();
    const std::string& data = Application::persistentDataPath();
    if (!state.read || state.dataFolder != data) {
        // Adoption comes before the read because it may write the very key that is read next.
        adoptSinglePhoto();
        const std::string id = SettingsStore::shared().getString(kShownKey);
        state = {data, isKnown(id) ? id : std::string(), true};
    }
    return state.id;
}

// Needed after writing kShownKey outside shownId(), which would otherwise keep answering with the
// cached id.
void setShown(const std::string& id) { shown() = {Application::persistentDataPath(), id, true}; }

} // namespace

std::string keptRoomPhotoPath() {
    const std::string& id = shownId();
    return id.empty() ? std::string() : photoPath(id);
}

std::string keepRoomPhoto(const std::string& file, std::string* id) {
    if (folder().empty()) return "no data folder to keep the photo in";
    shownId(); // a photo an earlier version kept is listed first
    SettingsStore& store = SettingsStore::shared();
    if (store.keysWithPrefix(kNamePrefix).size() >= kMaxRoomPhotos)
        return "Er zijn al " + std::to_string(kMaxRoomPhotos) + " foto's bewaard; verwijder er eerst een.";
    Bytes bytes;
    if (std::string error = readAllBytes(file, bytes, kMaxPhotoFileBytes); !error.empty()) return error;
    std::string error;
    // Decoding comes before anything is written, so a file that is not a usable picture changes
    // neither the folder nor the store.
    std::optional<Bitmap> photo = decodePhoto(bytes, &error);
    if (!photo) return baseName(file) + ": " + error;
    if (!createDirectory(folder())) return "cannot make the folder " + folder();
    const std::string newId = nextId();
    // The picked file's own bytes are stored, not the decoded pixels. A kill before the store
    // entry is made leaves an unlisted file; nextId() looks only at entries, so the next photo
    // gets the same id and path.
    if (std::string failed = writeAllBytes(photoPath(newId), bytes); !failed.empty()) return failed;
    thumbnails()[photoPath(newId)] = Texture::fromBitmap(fitWithin(*photo, kRoomPhotoThumbSide), "room photo thumbnail");
    // the name and the choice in one transaction: a kill leaves the old list and room, or the new
    store.setStrings({{kNamePrefix + newId, baseName(file)}, {kShownKey, newId}});
    setShown(newId);
    // Fills the cache with the bitmap already decoded, so keptRoomPhoto() need not read the file
    // again. The thumbnail has to be made before this, as the pixels are moved away here.
    shownPicture() = {photoPath(newId), Texture::fromBitmap(std::move(*photo), "room photo"), true};
    if (id) *id = newId;
    return {};
}

std::vector<KeptRoomPhoto> keptRoomPhotos() {
    shownId(); // a photo an earlier version kept is listed too
    std::vector<KeptRoomPhoto> out;
    const SettingsStore& store = SettingsStore::shared();
    for (const std::string& key : store.keysWithPrefix(kNamePrefix))
        out.push_back({key.substr(std::char_traits<char>::length(kNamePrefix)), store.getString(key)});
    return out;
}

void showRoomPhoto(const std::string& id) {
    const std::string chosen = isKnown(id) ? id : std::string();
    SettingsStore::shared().setString(kShownKey, chosen);
    setShown(chosen);
}

std::string shownRoomPhotoId() { return shownId(); }

// Removes the entry before the files, so a photo file that cannot be deleted is merely unlisted.
// The marks must go too, because nextId() can give this id out again and the new photo would find
// them under its path.
void deleteRoomPhoto(const std::string& id) {
    if (!isKnown(id)) return;
    if (shownId() == id) showRoomPhoto("");
    SettingsStore::shared().deleteKey(kNamePrefix + id);
    thumbnails().erase(photoPath(id));
    deletePhotoMarks(photoPath(id));
    if (!deleteFile(photoPath(id))) logWarning("ROOM: the file of photo " + id + " stays in " + folder() + "; it is no longer listed");
}

std::shared_ptr<Texture> keptRoomPhoto() {
    const std::string path = keptRoomPhotoPath();
    ReadPicture& picture = shownPicture();
    if (picture.read && picture.path == path) return picture.texture;
    // The slot is marked read before decoding, so a failure stays cached as null and is logged
    // once, not on each frame, until another path is asked for.
    picture = {path, nullptr, true};
    if (path.empty()) return nullptr;
    std::string error;
    if (std::optional<Bitmap> photo = loadPhotoFile(path, &error))
        picture.texture = Texture::fromBitmap(std::move(*photo), "room photo");
    else
        logError("ROOM: the kept room photo does not read (" + error + "); the simulated room shows");
    return picture.texture;
}

std::shared_ptr<Texture> roomPhotoThumbnail(const std::string& id) {
    if (!isKnown(id)) return nullptr;
    // A reference to the map's own slot, made empty on the first request, so assigning to kept
    // below fills the cache.
    std::shared_ptr<Texture>& kept = thumbnails()[photoPath(id)];
    if (kept) return kept;
    std::string error;
    if (std::optional<Bitmap> small = loadPhotoFile(photoPath(id), &error, kRoomPhotoThumbSide))
        kept = Texture::fromBitmap(std::move(*small), "room photo thumbnail");
    else
        logWarning("ROOM: photo " + id + " does not read (" + error + ")");
    return kept;
}

} // namespace ds
