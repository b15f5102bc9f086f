/*
 * Keeps typed values in one SQLite table, each row holding a key, the number of its kind and the
 * value. The constructor settles what db_ points to: the file at path_, a fresh file after a
 * broken one was moved aside, or a table in memory when neither works. The getters go through read
 * and the single setters through write. Failed writes are logged and not reported to the caller; a
 * successful change is followed by persistDataFolder.
 */
#include "platform/services/SettingsStore.h"

#include "platform/core/Log.h"
#include "platform/services/Application.h"
#include "platform/services/DataFolderSync.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>

namespace ds {

// Carries one value between the typed methods and SQL; the kind passed along says which member
// counts. The setters fill it by position, so the order i, f, s matters.
struct SettingsStore::Stored {
    long long i = 0;
    double f = 0;
    std::string s;
};

namespace {

// A prepared statement closed on scope exit.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (db) sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    // Finalizing null does nothing. sqlite3_close refuses while a statement is still alive, so a
    // Statement has to end before its database is closed.
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

std::string timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

bool isMemory(const std::string& path) { return path.empty() || path == ":memory:"; }

} // namespace

SettingsStore::SettingsStore(std::string path) : path_(isMemory(path) ? ":memory:" : std::move(path)) {
    std::error_code ec;
    // what this start found, so that a store it could not make leaves nothing behind
    const bool existed = !isMemory(path_) && std::filesystem::exists(std::filesystem::symlink_status(path_, ec));
    const bool journalExisted = !isMemory(path_) && std::filesystem::exists(path_ + "-journal", ec);
    // Closes first, then deletes just the files that were absent at the start. A symbolic link at
    // path_ counts as present even when its target is missing, so it is not deleted.
    auto removeWhatThisStartMade = [&] {
        sqlite3_close(db_);
        db_ = nullptr;
        if (!existed) std::filesystem::remove(path_, ec);
        if (!journalExisted) std::filesystem::remove(path_ + "-journal", ec);
    };
    std::string error = open();
    if (error.empty()) return;
    // open leaves its handle in db_ on failure, so the code can still be read; a null handle means
    // SQLite had no memory for one.
    const int code = db_ ? sqlite3_errcode(db_) : SQLITE_NOMEM;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
        logError("SETTINGS: " + path_ + " is locked by another process; settings of this run are not kept");
    } else if (code == SQLITE_FULL) {
        // the store is not broken: moving it aside would lose it
        removeWhatThisStartMade();
        logError("SETTINGS: the disk is full: cannot " + std::string(existed ? "open " : "create ") + path_ +
                 "; settings of this run are not kept");
    } else {
        // Anything else counts as broken, a failed integrity check included. If the move fails,
        // open tries the same file once more.
        moveAside(error);
        error = open();
        if (error.empty()) return;
        const bool full = db_ && sqlite3_errcode(db_) == SQLITE_FULL;
        sqlite3_close(db_);
        db_ = nullptr;
        // Without a move, path_ still names the old file, which must not be deleted.
        if (!movedAside_.empty()) std::filesystem::remove(path_, ec); // the fresh store that could not be made
        logError("SETTINGS: cannot create a fresh store at " + path_ + " (" + (full ? "the disk is full" : error) +
                 "); settings of this run are not kept");
    }
    // The fallback for the run. path_ keeps the file's name, so shared finds a match and stays
    // with this store instead of retrying the file on each call.
    sqlite3_close(db_);
    db_ = nullptr;
    sqlite3_open(":memory:", &db_);
    sqlite3_exec(db_, "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)", nullptr,
                 nullptr, nullptr);
}

SettingsStore::~SettingsStore() { sqlite3_close(db_); }

std::string SettingsStore::open() {
    sqlite3_close(db_);
    db_ = nullptr;
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return db_ ? sqlite3_errmsg(db_) : "out of memory";
    // Waits up to 2 seconds for another process's lock before SQLITE_BUSY comes back.
    sqlite3_busy_timeout(db_, 2000);
    // synchronous FULL: a committed write is on disk before the call returns
    if (sqlite3_exec(db_,
                     "PRAGMA synchronous=FULL;"
                     "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
        return sqlite3_errmsg(db_);
    Statement check(db_, "PRAGMA quick_check");
    if (!check || sqlite3_step(check.get()) != SQLITE_ROW) return sqlite3_errmsg(db_);
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    std::string text = verdict ? verdict : "no answer";
    if (text == "ok") return {};
    std::replace(text.begin(), text.end(), '\n', ' ');
    return "integrity check: " + text.substr(0, 160);
}

void SettingsStore::moveAside(const std::string& reason) {
    sqlite3_close(db_);
    db_ = nullptr;
    std::error_code ec;
    std::string aside = path_ + ".broken-" + timestamp();
    // The time has whole seconds, so a second move within one second would hit the same name; it
    // gets the suffix -2, the next one -3.
    for (int n = 2; std::filesystem::exists(aside, ec); ++n) aside = path_ + ".broken-" + timestamp() + "-" + std::to_string(n);
    std::filesystem::rename(path_, aside, ec);
    if (ec) {
        logError("SETTINGS: cannot open " + path_ + " (" + reason + ") and cannot move it aside: " + ec.message());
        return;
    }
    // a journal belongs to the broken file, never to the fresh one
    std::filesystem::rename(path_ + "-journal", aside + "-journal", ec);
    // Set only after the rename worked: the constructor reads it as leave to delete the file at
    // path_.
    movedAside_ = aside;
    logError("SETTINGS: cannot open " + path_ + " (" + reason + "); moved it to " + aside + " and started a fresh store");
}

bool SettingsStore::read(const std::string& key, Kind kind, Stored& out) const {
    Statement q(db_, "SELECT kind, value FROM settings WHERE key = ?1");
    if (!q) return false;
    sqlite3_bind_text(q.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(q.get()) != SQLITE_ROW) return false;
    // The kind must match exactly, with no conversion: a key stored by setInt as 5 makes getFloat
    // return its fallback. The numbers sit in existing stores, so changing the values of Kind
    // would make old rows unreadable or misread.
    if (sqlite3_column_int(q.get(), 0) != static_cast<int>(kind)) return false;
    switch (kind) {
    case Kind::Int: out.i = sqlite3_column_int64(q.get(), 1); break;
    case Kind::Float: out.f = sqlite3_column_double(q.get(), 1); break;
    case Kind::String: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 1));
        // The byte count, asked for after the text, keeps zero bytes inside the string; for null
        // text it is 0.
        out.s.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(q.get(), 1)));
        break;
    }
    }
    return true;
}

// Without BEGIN the statement commits by itself when stepped. REPLACE drops an existing row, so a
// key can change its kind.
void SettingsStore::write(const std::string& key, Kind kind, const Stored& value) {
    Statement q(db_, "INSERT OR REPLACE INTO settings(key, kind, value) VALUES(?1, ?2, ?3)");
    if (q) {
        sqlite3_bind_text(q.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(q.get(), 2, static_cast<int>(kind));
        switch (kind) {
        case Kind::Int: sqlite3_bind_int64(q.get(), 3, value.i); break;
        case Kind::Float: sqlite3_bind_double(q.get(), 3, value.f); break;
        case Kind::String:
            sqlite3_bind_text(q.get(), 3, value.s.data(), static_cast<int>(value.s.size()), SQLITE_TRANSIENT);
            break;
        }
        if (sqlite3_step(q.get()) == SQLITE_DONE) {
            persistDataFolder();
            return;
        }
    }
    logError("SETTINGS: cannot store '" + key + "' in " + path_ + ": " + sqlite3_errmsg(db_));
}

bool SettingsStore::hasKey(const std::string& key) const {
    Statement q(db_, "SELECT 1 FROM settings WHERE key = ?1");
    if (!q) return false;
    sqlite3_bind_text(q.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    return sqlite3_step(q.get()) == SQLITE_ROW;
}

int SettingsStore::getInt(const std::string& key, int fallback) const {
    Stored v;
    return read(key, Kind::Int, v) ? static_cast<int>(v.i) : fallback;
}

float SettingsStore::getFloat(const std::string& key, float fallback) const {
    Stored v;
    return read(key, Kind::Float, v) ? static_cast<float>(v.f) : fallback;
}

std::string SettingsStore::getString(const std::string& key, const std::string& fallback) const {
    Stored v;
    return read(key, Kind::String, v) ? v.s : fallback;
}

void SettingsStore::setInt(const std::string& key, int value) { write(key, Kind::Int, Stored{value, 0, {}}); }
void SettingsStore::setFloat(const std::string& key, float value) {
    // SQLite would store NaN as NULL, which reads back as 0
    if (std::isnan(value)) {
        logWarning("SETTINGS: '" + key + "' not stored: NaN is not a value; it keeps what it had");
        return;
    }
    // A float fits a double exactly, so getFloat gives back the same value.
    write(key, Kind::Float, Stored{0, value, {}});
}
void SettingsStore::setString(const std::string& key, const std::string& value) {
    write(key, Kind::String, Stored{0, 0, value});
}

// Deleting an absent key also ends in SQLITE_DONE and counts as success.
void SettingsStore::deleteKey(const std::string& key) {
    Statement q(db_, "DELETE FROM settings WHERE key = ?1");
    if (q) {
        sqlite3_bind_text(q.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(q.get()) == SQLITE_DONE) {
            persistDataFolder();
            return;
        }
    }
    logError("SETTINGS: cannot delete '" + key + "' from " + path_ + ": " + sqlite3_errmsg(db_));
}

// With a key given twice, the later pair wins, as its insert replaces the earlier row.
void SettingsStore::setStrings(const std::vector<std::pair<std::string, std::string>>& entries) {
    if (entries.empty()) return;
    // IMMEDIATE takes the write lock now, so a lock held elsewhere shows before a row is touched.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        logError("SETTINGS: cannot store " + entries.front().first + " and the rest in " + path_ + ": " + sqlite3_errmsg(db_));
        return;
    }
    Statement q(db_, "INSERT OR REPLACE INTO settings(key, kind, value) VALUES(?1, ?2, ?3)");
    bool ok = static_cast<bool>(q);
    for (size_t i = 0; ok && i < entries.size(); ++i) {
        const auto& [key, value] = entries[i];
        // A stepped statement takes no new bindings until it is reset.
        sqlite3_reset(q.get());
        sqlite3_bind_text(q.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(q.get(), 2, static_cast<int>(Kind::String));
        sqlite3_bind_text(q.get(), 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(q.get()) == SQLITE_DONE;
    }
    if (ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
        persistDataFolder();
        return;
    }
    // Logged before the rollback, which would replace the error text.
    logError("SETTINGS: cannot store " + entries.front().first + " and the rest in " + path_ + ": " + sqlite3_errmsg(db_) +
             "; none of them changed");
    // Ends the transaction also after a failed COMMIT; left open, later writes would join it.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

std::vector<std::string> SettingsStore::keysWithPrefix(const std::string& prefix) const {
    std::vector<std::string> out;
    // Both sides are blobs so that substr counts bytes, as ?2 does: the prefix é has 2 bytes, and
    // substr on text would take 2 characters, ét from été, and miss the key. Unlike with LIKE, %
    // and _ in a prefix match only themselves.
    Statement q(db_, "SELECT key FROM settings WHERE substr(CAST(key AS BLOB), 1, ?2) = CAST(?1 AS BLOB) ORDER BY key");
    if (!q) return out;
    sqlite3_bind_text(q.get(), 1, prefix.data(), static_cast<int>(prefix.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(q.get(), 2, static_cast<int>(prefix.size()));
    while (sqlite3_step(q.get()) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 0));
        out.emplace_back(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(q.get(), 0)));
    }
    return out;
}

SettingsStore& SettingsStore::shared() {
    static std::unique_ptr<SettingsStore> store;
    const std::string& folder = Application::persistentDataPath();
    const std::string path = folder.empty() ? ":memory:" : folder + "/" + kFileName;
    // A changed folder gives a new path; the old database is closed before the new one opens.
    // References from earlier calls end with it, so fetch the store again after a change.
    if (!store || store->path() != path) {
        store.reset();
        store = std::make_unique<SettingsStore>(path);
    }
    return *store;
}

} // namespace ds
