/*
 * Writes one share record as indented JSON into a folder it creates when needed, reporting failure
 * through the error text.
 */
#include "platform/android/ShareRecordFile.h"

#include "platform/core/FileSystem.h"

#include <nlohmann/json.hpp>

namespace ds {

namespace {

std::string nextShareFile(const std::string& folder) {
    // With share-1 and share-3 present this returns share-2, so gaps left by deleted files are
    // filled again.
    for (int n = 1;; ++n) {
        const std::string path = folder + "/share-" + std::to_string(n) + ".json";
        if (!fileExists(path)) return path;
    }
}

} // namespace

std::string writeShareRecordFile(const ShareRecord& record, const std::string& folder, std::string& error) {
    if (!createDirectory(folder)) {
        error = "cannot create " + folder;
        return {};
    }
    // The ordered variant keeps the fields in this order instead of sorting them by name.
    nlohmann::ordered_json j{{"action", record.action},           {"type", record.type},
                             {"text", record.text},               {"stream", record.stream},
                             {"chooserTitle", record.chooserTitle}, {"throughChooser", record.throughChooser}};
    const std::string path = nextShareFile(folder);
    error = writeAllText(path, j.dump(2) + "\n");
    return error.empty() ? path : std::string();
}

} // namespace ds
