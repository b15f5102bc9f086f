#include "platform/image/RoomPhoto.h"

#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"
#include "platform/image/Photo.h"
#include "platform/services/Application.h"

namespace ds {

namespace {

struct KeptPhoto {
    std::string path; // the file the texture was read from
    std::shared_ptr<Texture> texture;
    bool read = false;
};

KeptPhoto& kept() {
    static KeptPhoto photo;
    return photo;
}

} // namespace

std::string keptRoomPhotoPath() {
    const std::string& folder = Application::persistentDataPath();
    return folder.empty() ? std::string() : folder + "/room-photo";
}

std::string keepRoomPhoto(const std::string& file) {
    const std::string target = keptRoomPhotoPath();
    if (target.empty()) return "no data folder to keep the photo in";
    Bytes bytes;
    if (std::string error = readAllBytes(file, bytes, kMaxPhotoFileBytes); !error.empty()) return error;
    std::string error;
    std::optional<Bitmap> photo = decodePhoto(bytes, &error);
    if (!photo) return file + ": " + error;
    if (!createDirectory(Application::persistentDataPath()))
        return "cannot make the data folder " + Application::persistentDataPath();
    if (std::string failed = writeAllBytes(target, bytes); !failed.empty()) return failed;
    kept() = {target, Texture::fromBitmap(std::move(*photo), "room photo"), true};
    return {};
}

std::shared_ptr<Texture> keptRoomPhoto() {
    const std::string path = keptRoomPhotoPath();
    KeptPhoto& photo = kept();
    if (photo.read && photo.path == path) return photo.texture;
    photo = {path, nullptr, true};
    if (path.empty() || !fileExists(path)) return nullptr;
    std::string error;
    if (std::optional<Bitmap> picture = loadPhotoFile(path, &error))
        photo.texture = Texture::fromBitmap(std::move(*picture), "room photo");
    else
        logError("ROOM: the kept room photo does not read (" + error + "); the simulated room shows");
    return photo.texture;
}

} // namespace ds
