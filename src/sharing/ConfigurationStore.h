#pragma once
// Door configurations in the settings store: the last one the app showed, under one key per
// choice, and up to kMaxKept kept ones, each under its own key. Every change is one committed
// transaction, so a kill leaves the old or the new state, never a mix.
#include "sharing/DoorConfiguration.h"

#include <optional>
#include <string>
#include <vector>

namespace ds {

class SettingsStore;

struct KeptConfiguration {
    std::string key;  // its settings-store key; the list is in key order, oldest first
    std::string name; // the user's name for it
    DoorConfiguration configuration;
};

class ConfigurationStore {
public:
    static constexpr size_t kMaxKept = 100;

    explicit ConfigurationStore(SettingsStore& store) : store_(store) {}

    void saveLast(const DoorConfiguration& configuration);
    // The last configuration as stored: a choice that was never stored is empty (draairichting too),
    // so it keeps the app's default.
    DoorConfiguration loadLast() const;
    bool hasLast() const;

    std::vector<KeptConfiguration> kept() const;
    std::optional<KeptConfiguration> find(const std::string& key) const;
    // Keeps it under name (line breaks become blanks); the key, or empty with error set when
    // kMaxKept are kept already.
    std::string keep(const std::string& name, const DoorConfiguration& configuration, std::string& error);
    void remove(const std::string& key);
    void rename(const std::string& key, const std::string& name);

private:
    SettingsStore& store_;
};

} // namespace ds
