/*
 * Gives a run a private folder and keeps a lock on it until the object goes. The constructor opens
 * .runs, clears stale folders, then makes and locks the new one before it lets go of .runs.
 * Failures are kept in error_ rather than thrown, and packExpansionFile passes that text on.
 */
#include "flow/RunFolder.h"

#include "platform/core/FileSystem.h"
#include "platform/services/ExpansionArchive.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace ds {

namespace {

namespace fs = std::filesystem;

// A plain file or a symbolic link fails to open, so removeStale skips it. Close-on-exec matters
// because a started program would otherwise inherit the descriptor and keep the lock held.
int openFolder(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW); }

// Under the exclusive lock of runs: no run is making its folder now, so one that nobody holds is stale.
void removeStale(const std::string& runs) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(runs, ec)) {
        const int fd = openFolder(entry.path().string());
        if (fd < 0) continue;
        clearWhenAlone(fd, [&] { fs::remove_all(entry.path(), ec); });
        ::close(fd);
    }
}

} // namespace

RunFolder::RunFolder(const std::string& dataFolder) {
    const std::string runs = dataFolder + "/.runs";
    if (!createDirectory(runs)) {
        error_ = "cannot create " + runs;
        return;
    }
    const int runsLock = openFolder(runs);
    if (runsLock < 0) {
        error_ = "cannot open " + runs + ": " + std::strerror(errno);
        return;
    }
    // runsLock stays open until the end of the constructor, because closing it gives up the lock.
    enterSharedFolder(runsLock, [&] { removeStale(runs); });
    std::string pattern = runs + "/XXXXXX";
    // mkdtemp replaces the X's in place, so from here on pattern is the real folder name.
    if (!::mkdtemp(pattern.data())) {
        error_ = "cannot create a folder in " + runs + ": " + std::strerror(errno);
    } else if ((lock_ = openFolder(pattern)) < 0 || ::flock(lock_, LOCK_SH) != 0) {
        // The message is built before the removal, which could change errno.
        error_ = "cannot lock " + pattern + ": " + std::strerror(errno);
        std::error_code ec;
        fs::remove_all(pattern, ec);
    } else {
        // Set only once the folder is locked, so an empty path means no usable folder.
        path_ = pattern;
    }
    ::close(runsLock);
}

std::string RunFolder::packExpansionFile(const std::string& packagedFolder, std::string& error) const {
    if (path_.empty()) {
        error = error_;
        return {};
    }
    const std::string archive = path_ + "/packaged.obb";
    error = packExpansionArchive(packagedFolder, archive);
    return error.empty() ? archive : std::string();
}

RunFolder::~RunFolder() {
    std::error_code ec;
    // The folder is removed while its lock is still held; closing comes last.
    if (!path_.empty()) fs::remove_all(path_, ec);
    if (lock_ >= 0) ::close(lock_);
}

} // namespace ds
