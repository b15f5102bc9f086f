#pragma once
// JPEG pictures through libjpeg-turbo, decoded already scaled down so that no more pixels than are
// kept are ever held: memory stays bounded by the side a caller asks for, whatever the file says.
#include "platform/image/Bitmap.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace ds {

inline constexpr int kMaxJpegSide = 8192; // larger files are refused before their pixels are read

// Decodes a baseline or progressive JPEG (RGB, grey or CMYK) into RGBA, scaled by the largest of
// libjpeg's eighths that fits maxSide (so it may be somewhat smaller). Truncated or damaged data,
// a picture over kMaxJpegSide a side, and anything that is not a JPEG are refused: none, with the
// reason in error.
std::optional<Bitmap> decodeJpeg(std::span<const std::uint8_t> bytes, int maxSide, std::string* error = nullptr);

// True when the bytes start as a JPEG does.
bool looksLikeJpeg(std::span<const std::uint8_t> bytes);

} // namespace ds
