#pragma once
// A photo from outside the app (a user's room): JPEG or PNG, turned upright by its EXIF
// orientation and made at most kMaxPhotoSide pixels a side. Bad files are refused with a message
// fit to show the user; nothing is taken on a forged header's word.
#include "platform/image/Bitmap.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace ds {

inline constexpr int kMaxPhotoSide = 4096;
inline constexpr size_t kMaxPhotoFileBytes = size_t(64) << 20;

// The photo in the bytes, upright and fitted within maxSide (at most kMaxPhotoSide); none, with the
// reason in error. A JPEG asked for small is decoded small, not decoded whole and scaled.
std::optional<Bitmap> decodePhoto(std::span<const std::uint8_t> bytes, std::string* error = nullptr,
                                  int maxSide = kMaxPhotoSide);
// The same for a file; files over kMaxPhotoFileBytes are refused unread.
std::optional<Bitmap> loadPhotoFile(const std::string& path, std::string* error = nullptr, int maxSide = kMaxPhotoSide);

// The picture scaled down by averaging so that neither side exceeds maxSide, keeping its shape.
Bitmap fitWithin(Bitmap picture, int maxSide);

} // namespace ds
