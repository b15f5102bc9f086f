/*
 * Builds display names by plain text replacement. Both name functions first turn underscores into
 * spaces and then apply their own replacements; only door names also have their blanks tidied at
 * the end.
 */
#include "catalogue/DisplayNames.h"

#include "platform/services/Culture.h"

#include <array>
#include <utility>

namespace ds {
namespace {

// The search resumes behind the inserted text, so "VTM" becoming "VTM " is not found again. The
// text to find must not be empty, since it would match at every position and the loop would not
// end.
void replaceAll(std::string& text, std::string_view find, std::string_view with) {
    for (size_t at = text.find(find); at != std::string::npos; at = text.find(find, at + with.size()))
        text.replace(at, find.size(), with);
}

// Applied in this order, each to every occurrence.
constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kDoorNameRules{{
    {"VTM", "VTM "},
    {"VTN", "VTN "},
    {"VTP", "VTP "},
    {"E0", "E 0"},
    {"GIL", "glas-in-lood "},
    {"FacetBlank", "Facet Blank"},
    {"FacetSatinato", "Facet Satinato"},
    {"CanaleMat", "Canal\u00e9 Mat"},
    {"CanaleBlank", "Canal\u00e9 Blank"},
    {"BV30min", " BV 30 min."},
}};

std::string collapseBlanks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out.push_back(c);
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

} // namespace

std::string friendlyDoorName(std::string_view sceneObjectName) {
    // "VTM_BV30min" becomes "VTM BV30min", then "VTM   BV 30 min." with three blanks, which the
    // last step reduces to one.
    std::string name = removeUnderscores(sceneObjectName);
    for (const auto& [find, with] : kDoorNameRules) replaceAll(name, find, with);
    return collapseBlanks(name);
}

std::string removeUnderscores(std::string_view text) {
    std::string out(text);
    replaceAll(out, "_", " ");
    return out;
}

std::string friendlyBeslagName(std::string_view sceneObjectName) {
    std::string name = removeUnderscores(sceneObjectName);
    replaceAll(name, "Tamsin30", "Tamsin 30 cm");
    replaceAll(name, "Tamsin50", "Tamsin 50 cm");
    return name;
}

// Only the name is upper-cased. No blank is added between the parts, so the prefix has to bring
// its own.
std::string serieLabelText(std::string_view prefix, std::string_view serieName, bool upperCase, const Culture& culture) {
    const std::string name(serieName);
    return std::string(prefix) + (upperCase ? culture.toUpper(name) : name);
}

} // namespace ds
