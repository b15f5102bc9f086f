/*
 * Turns door configurations into strings for the settings store and back. The table kChoices
 * serves both layouts: saveLast() and loadLast() go by each row's key, while keptValue() and
 * readKept() go by the order of the rows. Kept entries are recognised by their key prefix, and
 * keep() numbers them upwards.
 */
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

// A line break inside a name would push every choice after it one line down, into the wrong field.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

// The nine choices as text, in the order a kept entry's lines hold them; the last configuration
// stores each under its own key.
struct StoredChoice {
    const char* key;
    std::string (*write)(const DoorConfiguration&);
    void (*read)(DoorConfiguration&, const std::string&);
};
using C = DoorConfiguration;
using Text = const std::string&;
// The order is part of the stored format: a row put in the middle would shift the lines of entries
// already kept, while one added at the end reads as empty from them. An empty size reads as 0, and
// anything but "ja" as not sliding.
const StoredChoice kChoices[] = {
    {"serie", [](const C& c) { return c.serie; }, [](C& c, Text t) { c.serie = t; }},
    {"deur", [](const C& c) { return c.door; }, [](C& c, Text t) { c.door = t; }},
    {"kleur", [](const C& c) { return c.kleur; }, [](C& c, Text t) { c.kleur = t; }},
    {"beslag", [](const C& c) { return c.beslag; }, [](C& c, Text t) { c.beslag = t; }},
    {"draairichting", [](const C& c) { return c.draairichting; }, [](C& c, Text t) { c.draairichting = t; }},
    {"schuifdeur", [](const C& c) { return std::string(c.schuifdeur ? "ja" : "nee"); }, [](C& c, Text t) { c.schuifdeur = t == "ja"; }},
    {"schuifsysteem", [](const C& c) { return c.schuifsysteem; }, [](C& c, Text t) { c.schuifsysteem = t; }},
    {"breedte", [](const C& c) { return std::to_string(c.maat.width); }, [](C& c, Text t) { c.maat.width = std::atoi(t.c_str()); }},
    {"hoogte", [](const C& c) { return std::to_string(c.maat.height); }, [](C& c, Text t) { c.maat.height = std::atoi(t.c_str()); }},
};

// A kept entry's value: its name, then the choices, one a line.
std::string keptValue(const std::string& name, const DoorConfiguration& c) {
    std::string value = oneLine(name);
    for (const StoredChoice& choice : kChoices) value += '\n' + choice.write(c);
    return value;
}

KeptConfiguration readKept(const std::string& key, const std::string& value) {
    std::istringstream in(value);
    KeptConfiguration k{key, {}, {}};
    std::getline(in, k.name);
    std::string line;
    // When the text runs out, getline can leave the previous line in place, so an empty string is
    // passed instead of repeating it.
    for (const StoredChoice& choice : kChoices) choice.read(k.configuration, std::getline(in, line) ? line : std::string());
    // Only kept entries get this default; loadLast() leaves the field empty to show that nothing
    // was stored.
    if (k.configuration.draairichting.empty()) k.configuration.draairichting = "links";
    return k;
}

} // namespace

void ConfigurationStore::saveLast(const DoorConfiguration& c) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const StoredChoice& choice : kChoices) entries.emplace_back(kLast + std::string(choice.key), choice.write(c));
    store_.setStrings(entries);
}

DoorConfiguration ConfigurationStore::loadLast() const {
    DoorConfiguration c;
    // Found by key, not position, so unlike a kept entry this layout does not depend on the
    // table's order.
    for (const StoredChoice& choice : kChoices) choice.read(c, store_.getString(kLast + std::string(choice.key)));
    return c;
}

bool ConfigurationStore::hasLast() const { return !store_.keysWithPrefix(kLast).empty(); }

std::vector<KeptConfiguration> ConfigurationStore::kept() const {
    std::vector<KeptConfiguration> out;
    for (const std::string& key : store_.keysWithPrefix(kKept)) out.push_back(readKept(key, store_.getString(key)));
    return out;
}

std::optional<KeptConfiguration> ConfigurationStore::find(const std::string& key) const {
    // The prefix test keeps other settings, such as "configuratie.kleur", from being read as kept
    // entries; rename() relies on it too.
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
    // atoi starts after the prefix: with "bewaard.000003" and "bewaard.000007" in use, next
    // becomes 8 and the gap stays unfilled.
    for (const std::string& key : keys) next = std::max(next, std::atoi(key.c_str() + std::char_traits<char>::length(kKept)) + 1);
    char key[32];
    // The zeros make text order equal number order up to 999999: without them "10" would sort
    // before "9".
    std::snprintf(key, sizeof key, "%s%06d", kKept, next);
    store_.setString(key, keptValue(name, configuration));
    return key;
}

void ConfigurationStore::remove(const std::string& key) { store_.deleteKey(key); }

void ConfigurationStore::rename(const std::string& key, const std::string& name) {
    // The name is the first line of the value, so the whole entry is read and written again; an
    // unknown key changes nothing.
    if (const std::optional<KeptConfiguration> kept = find(key)) store_.setString(key, keptValue(name, kept->configuration));
}

} // namespace ds
