/*
 * Helpers for loaders of text assets: one reads a file through the library, the other puts the
 * file's name into an error message.
 */
#include "platform/assets/AssetText.h"

#include "platform/assets/AssetLibrary.h"

namespace ds {

bool readAssetText(const AssetLibrary& library, const std::string& kind, const std::string& reference,
                   std::string& text, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (std::string why = library.readFile(reference, bytes); !why.empty()) {
        error = kind + ": " + why;
        return false;
    }
    text.assign(bytes.begin(), bytes.end());
    return true;
}

std::string atReference(const std::string& message, const std::string& reference) {
    const size_t colon = message.find(": ");
    // Without a ": " there is no kind to keep in front: "no faces" for a.obj becomes "a.obj: no
    // faces".
    if (colon == std::string::npos) return reference + ": " + message;
    return message.substr(0, colon + 2) + reference + ": " + message.substr(colon + 2);
}

} // namespace ds
