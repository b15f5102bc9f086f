#pragma once
// A share record as a file the user can open: <folder>/share-N.json, N the first number not taken,
// the record's fields as JSON. Apart from the emulated classes, so only this unit parses the JSON
// library's headers.
#include "platform/android/AndroidBridge.h"

#include <string>

namespace ds {

// The file written; empty with error set when the folder cannot be made or the file written.
std::string writeShareRecordFile(const ShareRecord& record, const std::string& folder, std::string& error);

} // namespace ds
