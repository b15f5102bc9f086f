#include "platform/assets/JsonText.h"

#include <nlohmann/json.hpp>

namespace ds {

bool parseJsonText(std::string_view text, nlohmann::json& out, std::string& error) {
    try {
        out = nlohmann::json::parse(text, nullptr, true, true);
        return true;
    } catch (const nlohmann::json::exception& e) { // parse errors, and out_of_range for overflowing numbers
        error = e.what();
        return false;
    }
}

} // namespace ds
