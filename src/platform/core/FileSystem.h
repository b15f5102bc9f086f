#pragma once
// Files on the device. Failures return false (or an error text) and never throw.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ds {

using Bytes = std::vector<std::uint8_t>;

bool fileExists(const std::string& path);      // a regular file (not a folder) is there
bool deleteFile(const std::string& path);      // true when no file is left at path
bool createDirectory(const std::string& path); // with its missing parents; true when the folder exists after
bool folderExists(const std::string& path);
// The file changed after the running program was written (built): such a program may not know
// what the file now names. False when either time cannot be read.
bool changedAfterProgramBuilt(const std::string& path);

struct FolderEntry {
    std::string name;
    bool isFolder = false; // else a regular file; links count as what they point at
};
// The sub-folders and regular files of a folder, in no particular order (sockets, FIFOs, devices and
// broken links left out); empty with error set when the folder cannot be read.
std::vector<FolderEntry> listFolder(const std::string& path, std::string* error = nullptr);
constexpr size_t kMaxReadBytes = size_t(64) << 20; // larger files are refused, not read into memory

// Reads a whole regular file of at most maxBytes into out; returns an error text, empty on success.
// A FIFO, device or folder is refused without waiting on it.
std::string readAllBytes(const std::string& path, Bytes& out, size_t maxBytes = kMaxReadBytes);
// Writes a temporary file in the same folder, flushes it to disk, then renames it over path, so a
// reader sees the old file or the new one, never a part. Returns an error text, empty on success.
std::string writeAllBytes(const std::string& path, const Bytes& bytes);
std::string writeAllText(const std::string& path, const std::string& text);
// Deletes the temporaries of writes that were killed before their rename, when no write is under
// way in the folder (writes hold its lock from before their temporary exists until after the
// rename); else it leaves them to a later call. writeAllBytes does this for its folder each time.
void removeStaleTemporaries(const std::string& folder);

// A folder shared between processes takes turns through its own lock (flock on the folder opened
// read-only): whoever works in it holds the lock shared, and what a killed user left behind is
// cleared only under the exclusive lock, which is free only when no one works there.
// clearWhenAlone runs clear under the exclusive lock when it can take it at once, and returns
// whether it did; the lock is held until changed or the descriptor is closed.
bool clearWhenAlone(int folderFd, const std::function<void()>& clear);
// clearWhenAlone, then returns holding the shared lock.
void enterSharedFolder(int folderFd, const std::function<void()>& clear);

namespace testing_hooks {
// Called after the temporary file is complete and before the rename; lets a test crash there.
void setBeforeRename(std::function<void()> hook);
} // namespace testing_hooks

} // namespace ds
