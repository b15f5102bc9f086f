#pragma once
// Which way up a photo was taken, from the orientation tag (0x0112) of its EXIF data: phones store
// the sensor's rows as they came and say how to turn them.
#include "platform/image/Bitmap.h"

#include <cstdint>
#include <span>

namespace ds {

// The orientation, 1..8 as EXIF numbers them (1: as stored), of a JPEG (its APP1 segment) or a PNG
// (its eXIf chunk); 1 when there is none or it cannot be read.
int readExifOrientation(std::span<const std::uint8_t> file);

// The orientation of TIFF-structured EXIF data (from its "II"/"MM" header on); 1 when none.
int readTiffOrientation(std::span<const std::uint8_t> tiff);

// The picture turned and mirrored so that it shows upright; 1 and unknown values leave it as is.
Bitmap applyExifOrientation(Bitmap picture, int orientation);

} // namespace ds
