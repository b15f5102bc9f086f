#pragma once
// The photo of the user's own room, kept in the persistent data folder so the next start shows it
// again. The file's own bytes are kept (as "room-photo" there), read upright and fitted each start.
#include "platform/image/Texture.h"

#include <memory>
#include <string>

namespace ds {

// Reads the photo file and, when it is a usable picture, keeps a copy in the data folder in place
// of the last one. Returns an error text fit to show, empty on success; on failure the last kept
// photo stays.
std::string keepRoomPhoto(const std::string& file);

// The kept photo as a texture, read once per kept file; null when none is kept or it no longer
// reads (logged).
std::shared_ptr<Texture> keptRoomPhoto();

// Where the photo is kept: the data folder's "room-photo"; empty without a data folder.
std::string keptRoomPhotoPath();

} // namespace ds
