#pragma once
// Photos of the user's own room, kept in the persistent data folder so the next start has them
// again: each file's own bytes under "room-photos/<id>", its name in the settings store
// ("kamerfoto.<id>"), and which one is the room ("kamerfoto"; none: the simulated room). A photo is
// read upright and fitted each start.
#include "platform/image/Texture.h"

#include <memory>
#include <string>
#include <vector>

namespace ds {

inline constexpr size_t kMaxRoomPhotos = 30; // a room photo is megabytes: a list, not an archive
inline constexpr int kRoomPhotoThumbSide = 256;

struct KeptRoomPhoto {
    std::string id;   // "000001", ...; the list is in id order, oldest first
    std::string name; // the file's name when it was chosen
};

// Reads the photo file and, when it is a usable picture, keeps a copy as a new photo in the list
// and makes it the room. Returns an error text fit to show, empty on success (then *id, when
// given, is the new photo's); on failure the list and the room stay as they were.
std::string keepRoomPhoto(const std::string& file, std::string* id = nullptr);

std::vector<KeptRoomPhoto> keptRoomPhotos();
// Makes the kept photo the room; an empty or unknown id makes the simulated room the room.
void showRoomPhoto(const std::string& id);
std::string shownRoomPhotoId(); // empty: the simulated room
// Forgets the photo and its files (its marks too: PhotoMarks); when it was the room, the simulated room is the room again.
void deleteRoomPhoto(const std::string& id);

// The room's photo as a texture, read once per photo shown; null when the simulated room is the
// room or the photo no longer reads (logged).
std::shared_ptr<Texture> keptRoomPhoto();
// A kept photo's small picture (at most kRoomPhotoThumbSide a side), read once per photo; null when
// the photo no longer reads (logged).
std::shared_ptr<Texture> roomPhotoThumbnail(const std::string& id);

// The room's photo file; empty when the simulated room is the room or there is no data folder.
std::string keptRoomPhotoPath();

} // namespace ds
