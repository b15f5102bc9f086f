#include "sharing/ConfigurationStore.h"

#include "platform/services/SettingsStore.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace ds {
namespace {

constexpr const char* kLast = "configuratie.";
constexpr const char* kKept = "bewaard.";

std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

// A kept entry's value: its name, then the choices, one a line.
std::string keptValue(const std::string& name, const DoorConfiguration& c) {
    return oneLine(name) + "\n" + c.serie + "\n" + c.door + "\n" + c.kleur + "\n" + c.beslag + "\n" + c.draairichting +
           "\n" + (c.schuifdeur ? "ja" : "nee") + "\n" + c.schuifsysteem + "\n" + std::to_string(c.maat.width) + "\n" +
           std::to_string(c.maat.height);
}

KeptConfiguration readKept(const std::string& key, const std::string& value) {
    std::istringstream in(value);
    std::string lines[10];
    for (std::string& line : lines)
        if (!std::getline(in, line)) break;
    KeptConfiguration k{key, lines[0], {}};
    k.configuration = {lines[1], lines[2], lines[3], lines[4], lines[5].empty() ? "links" : lines[5], lines[6] == "ja", lines[7],
                       {std::atoi(lines[8].c_str()), std::atoi(lines[9].c_str())}};
    return k;
}

} // namespace

void ConfigurationStore::saveLast(const DoorConfiguration& c) {
    const std::string p = kLast;
    store_.setStrings({{p + "serie", c.serie},
                       {p + "deur", c.door},
                       {p + "kleur", c.kleur},
                       {p + "beslag", c.beslag},
                       {p + "draairichting", c.draairichting},
                       {p + "schuifdeur", c.schuifdeur ? "ja" : "nee"},
                       {p + "schuifsysteem", c.schuifsysteem},
                       {p + "breedte", std::to_string(c.maat.width)},
                       {p + "hoogte", std::to_string(c.maat.height)}});
}

DoorConfiguration ConfigurationStore::loadLast() const {
    const std::string p = kLast;
    DoorConfiguration c;
    c.serie = store_.getString(p + "serie");
    c.door = store_.getString(p + "deur");
    c.kleur = store_.getString(p + "kleur");
    c.beslag = store_.getString(p + "beslag");
    c.draairichting = store_.getString(p + "draairichting");
    c.schuifdeur = store_.getString(p + "schuifdeur") == "ja";
    c.schuifsysteem = store_.getString(p + "schuifsysteem");
    c.maat = {std::atoi(store_.getString(p + "breedte").c_str()), std::atoi(store_.getString(p + "hoogte").c_str())};
    return c;
}

bool ConfigurationStore::hasLast() const { return !store_.keysWithPrefix(kLast).empty(); }

std::vector<KeptConfiguration> ConfigurationStore::kept() const {
    std::vector<KeptConfiguration> out;
    for (const std::string& key : store_.keysWithPrefix(kKept)) out.push_back(readKept(key, store_.getString(key)));
    return out;
}

std::optional<KeptConfiguration> ConfigurationStore::find(const std::string& key) const {
    if (!key.starts_with(kKept) || !store_.hasKey(key)) return std::nullopt;
    return readKept(key, store_.getString(key));
}

std::string ConfigurationStore::keep(const std::string& name, const DoorConfiguration& configuration, std::string& error) {
    const std::vector<std::string> keys = store_.keysWithPrefix(kKept);
    if (keys.size() >= kMaxKept) {
        error = "Er zijn al " + std::to_string(kMaxKept) + " deuren bewaard; verwijder er eerst een.";
        return {};
    }
    // one past the highest number in use, so the list stays in the order things were kept
    int next = 1;
    for (const std::string& key : keys) next = std::max(next, std::atoi(key.c_str() + std::char_traits<char>::length(kKept)) + 1);
    char key[32];
    std::snprintf(key, sizeof key, "%s%06d", kKept, next);
    store_.setString(key, keptValue(name, configuration));
    return key;
}

void ConfigurationStore::remove(const std::string& key) { store_.deleteKey(key); }

void ConfigurationStore::rename(const std::string& key, const std::string& name) {
    if (const std::optional<KeptConfiguration> kept = find(key)) store_.setString(key, keptValue(name, kept->configuration));
}

} // namespace ds
