#pragma once
// The persistent key-value store of integers, floats and strings, on SQLite. Every write is its own
// committed transaction, so a value survives a restart or a killed process (in the browser, a
// reload once the write has been persisted with the data folder). A database that cannot
// be opened or is corrupt is logged at error level, moved aside and replaced by a fresh one.
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace ds {

class SettingsStore {
public:
    static constexpr const char* kFileName = "settings.db";

    explicit SettingsStore(std::string path); // ":memory:" for a store that lives only in memory
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The store in the application's persistent data folder, reopened when that folder changes.
    static SettingsStore& shared();

    bool hasKey(const std::string& key) const;
    // A getter returns fallback when the key is absent or holds a value of another kind.
    int getInt(const std::string& key, int fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value); // NaN is refused (logged) and the old value kept
    void setString(const std::string& key, const std::string& value);
    void deleteKey(const std::string& key);
    // Stores every pair in one transaction: after a kill the store holds all of them or none.
    void setStrings(const std::vector<std::pair<std::string, std::string>>& entries);
    std::vector<std::string> keysWithPrefix(const std::string& prefix) const; // in byte order

    const std::string& path() const { return path_; }
    // Where a broken database was moved when this store opened; empty when none was.
    const std::string& movedAsidePath() const { return movedAside_; }

private:
    enum class Kind { Int = 1, Float = 2, String = 3 };
    struct Stored;
    std::string open(); // error text, empty when the store is usable
    void moveAside(const std::string& reason);
    bool read(const std::string& key, Kind kind, Stored& out) const;
    void write(const std::string& key, Kind kind, const Stored& value);

    std::string path_;
    std::string movedAside_;
    sqlite3* db_ = nullptr;
};

} // namespace ds
