/*
 * Wraps POSIX and std::filesystem calls so that failures come back as a value or a message. Its
 * core is replacing a file whole: the data goes to a temporary beside the target, is flushed, and
 * is then renamed over it. A shared flock on the folder spans that work, and leftovers of killed
 * writers are deleted only under the exclusive lock. Error texts are made from errno, so they have
 * to be built before another system call changes it.
 */
#include "platform/core/FileSystem.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ds {

namespace {

std::function<void()>& beforeRename() {
    static std::function<void()> hook;
    return hook;
}

std::string errnoText(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// write may take fewer bytes than asked: if 60 of 100 go through, the next turn writes the 40 from
// offset 60. A call interrupted by a signal is repeated.
bool writeFully(int fd, const std::uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// ".NAME.tmp-XXXXXX", as writeAllBytes names its temporaries
bool isTemporaryName(const std::string& name) {
    const size_t tag = name.rfind(".tmp-");
    // The tag is five characters and the suffix six, hence 11: ".a.png.tmp-Ab12Cd" has its tag at
    // 6 and is 17 long. A tag beyond 1 means at least one character of the target's name follows
    // the dot.
    return name.size() > 1 && name[0] == '.' && tag != std::string::npos && tag > 1 && name.size() == tag + 11;
}

} // namespace

bool fileExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool deleteFile(const std::string& path) {
    if (::unlink(path.c_str()) == 0) return true;
    return errno == ENOENT;
}

bool createDirectory(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // create_directories also returns false when the folder already existed, so the answer comes
    // from looking at the folder.
    return std::filesystem::is_directory(path, ec);
}

bool folderExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool changedAfterProgramBuilt(const std::string& path) {
    struct stat program {}, file {};
    if (stat("/proc/self/exe", &program) != 0 || stat(path.c_str(), &file) != 0) return false;
    // Whole seconds are compared: a file changed within the same second as the program counts as
    // unchanged.
    return file.st_mtim.tv_sec > program.st_mtim.tv_sec;
}

std::vector<FolderEntry> listFolder(const std::string& path, std::string* error) {
    std::vector<FolderEntry> out;
    std::error_code ec;
    std::filesystem::directory_iterator it(path, std::filesystem::directory_options::skip_permission_denied, ec);
    if (ec) {
        if (error) *error = "cannot read the folder " + path + ": " + ec.message();
        return out;
    }
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        std::error_code kind;
        const std::filesystem::file_status status = it->status(kind); // follows links
        if (kind) continue;
        if (std::filesystem::is_directory(status)) out.push_back({it->path().filename().string(), true});
        else if (std::filesystem::is_regular_file(status)) out.push_back({it->path().filename().string(), false});
    }
    // An error part way leaves ec set, and the entries found so far are returned along with the
    // text.
    if (ec && error) *error = "cannot read all of the folder " + path + ": " + ec.message();
    return out;
}

// Bytes collect in a local buffer, so out is untouched on failure. maxBytes is inclusive: with
// 100, a file of 100 bytes is read and one of 101 refused.
std::string readAllBytes(const std::string& path, Bytes& out, size_t maxBytes) {
    // non-blocking: opening a FIFO for reading would otherwise wait for a writer
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errnoText("cannot open", path);
    struct stat st {};
    // Checked on the open descriptor, so the file examined is the one read, even if path is
    // replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return "not a file: " + path;
    }
    const std::string tooLarge = "too large: " + path + " (more than " + std::to_string(maxBytes) + " bytes)";
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        return tooLarge;
    }
    Bytes data;
    data.reserve(static_cast<size_t>(st.st_size));
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Built before close, which may change errno.
            std::string err = errnoText("cannot read", path);
            ::close(fd);
            return err;
        }
        if (n == 0) break;
        // the size stated at open is not trusted: the file may grow while it is read
        if (data.size() + static_cast<size_t>(n) > maxBytes) {
            ::close(fd);
            return tooLarge;
        }
        data.insert(data.end(), buffer, buffer + n);
    }
    ::close(fd);
    out = std::move(data);
    return {};
}

namespace {

// Every write in a folder holds the folder's shared lock from before its temporary exists until
// after the rename; the clean-up runs only under the exclusive lock, when no write is under way, so
// a temporary is stale exactly when it is there to be seen. A killed writer lets go of its lock.
void removeTemporariesLocked(const std::string& folder) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (isTemporaryName(name) && entry.is_regular_file(ec)) ::unlink(entry.path().c_str());
    }
}

} // namespace

// The lock belongs to the opened folder, not the process, so two threads that each opened it
// exclude one another as two processes do.
bool clearWhenAlone(int folderFd, const std::function<void()>& clear) {
    if (::flock(folderFd, LOCK_EX | LOCK_NB) != 0) return false;
    clear();
    return true;
}

void enterSharedFolder(int folderFd, const std::function<void()>& clear) {
    clearWhenAlone(folderFd, clear);
    // Turns an exclusive lock taken above into a shared one, or waits while another user holds the
    // exclusive one. The change need not be atomic, as writeAllBytes creates its temporary only
    // afterwards.
    while (::flock(folderFd, LOCK_SH) != 0 && errno == EINTR) {
    }
}

void removeStaleTemporaries(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    clearWhenAlone(fd, [&] { removeTemporariesLocked(folder); });
    ::close(fd);
}

std::string writeAllBytes(const std::string& path, const Bytes& bytes) {
    const std::filesystem::path target(path);
    if (target.filename().empty()) return "not a file path: " + path;
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    // a folder that cannot be opened for its lock (one without read permission) is written unlocked
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) enterSharedFolder(folderFd, [&] { removeTemporariesLocked(folder.string()); });
    // In the target's folder because rename cannot cross file systems; "shots/a.png" gives
    // "shots/.a.png.tmp-XXXXXX", the form isTemporaryName accepts.
    std::string temp = (folder / ('.' + target.filename().string() + ".tmp-XXXXXX")).string();
    auto fail = [&](const std::string& what, bool created) {
        // errno is read before unlink and close can overwrite it.
        std::string err = errnoText(what, path);
        if (created) ::unlink(temp.c_str());
        if (folderFd >= 0) ::close(folderFd);
        return err;
    };
    // mkostemp writes the chosen suffix into temp, so the later steps use the real name. It
    // creates the file for its owner alone, hence the wider mode set next.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return fail("cannot create a temporary file for", false);
    ::fchmod(fd, 0644);
    // Flushed before the rename: otherwise a power cut could leave the target's name on data that
    // never reached the disk.
    if (!writeFully(fd, bytes.data(), bytes.size()) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return fail("cannot write", true);
    }
    ::close(fd);
    if (beforeRename()) beforeRename()();
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot replace", true);
    // the rename itself survives a power cut only once the folder is on disk
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return {};
}

std::string writeAllText(const std::string& path, const std::string& text) {
    return writeAllBytes(path, Bytes(text.begin(), text.end()));
}

namespace testing_hooks {
void setBeforeRename(std::function<void()> hook) { beforeRename() = std::move(hook); }
} // namespace testing_hooks

} // namespace ds
