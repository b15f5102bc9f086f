#include "platform/assets/AssetText.h"

#include "platform/assets/AssetLibrary.h"

#include <fstream>
#include <sstream>

namespace ds {

bool readAssetText(const AssetLibrary& library, const std::string& kind, const std::string& reference,
                   std::string& text, std::string& error) {
    const std::filesystem::path file = library.resolve(reference);
    if (file.empty()) {
        error = kind + ": '" + reference + "' is not a path inside the assets folder";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = kind + ": cannot open '" + reference + "'";
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

std::string atReference(const std::string& message, const std::string& reference) {
    const size_t colon = message.find(": ");
    if (colon == std::string::npos) return reference + ": " + message;
    return message.substr(0, colon + 2) + reference + ": " + message.substr(colon + 2);
}

} // namespace ds
