#pragma once
// The screenshots shares leave in the data folder: each share takes one, and only the newest are kept.
#include <cstddef>
#include <string>

namespace ds {

inline constexpr size_t kScreenshotsKept = 10;

// Removes the oldest "<baseName>*.png" files directly in folder until `keep` are left, never
// inFlight (the picture a share is waiting for, which may not be written yet and counts as one of
// them). Other files are left alone; a file that cannot be removed is logged and skipped.
void keepNewestScreenshots(const std::string& folder, const std::string& baseName, const std::string& inFlight,
                           size_t keep = kScreenshotsKept);

// The name a saved picture gets: "deur-<door>-<yyyy-mm-dd>.png", the door's name in lower case
// letters and digits joined by dashes; "deur-<date>.png" without a door.
std::string savedPictureName(const std::string& doorName, const std::string& date);
std::string todayAsDate(); // the local date, "yyyy-mm-dd"

} // namespace ds
