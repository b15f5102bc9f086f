/*
 * Reads files and archive entries into memory one frame after they are asked for. start puts a
 * Download in the engine's DownloadQueue with the current frame number; the queue's hook in the
 * Input phase later calls complete, which does the whole read at once on that call. read chooses
 * by the form of the URL between a zip archive, opened with libzip, and a plain file. Failures
 * travel up as text, where empty means success, and end in the Download's error.
 */
#include "platform/services/Download.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/EngineLocal.h"

#include <sys/stat.h>
#include <zip.h>

#include <vector>

namespace ds {

// Downloads started in one frame complete at the start of the next.
class DownloadQueue {
public:
    explicit DownloadQueue(Engine& engine) : engine_(engine) {
        // The hook holds this, so the queue must not move and must exist as long as the engine can
        // call it.
        engine.addHook(FramePhase::Input, [this] { completeDue(); });
    }

    void add(std::shared_ptr<Download> download) {
        pending_.push_back({std::move(download), engine_.clock().frameCount()});
    }

private:
    struct Pending {
        std::shared_ptr<Download> download;
        long long frame;
    };

    // Takes out of pending_ what was started in an earlier frame: a download added in frame 7 is
    // left alone while the count is 7 and completes in frame 8.
    void completeDue() {
        const long long now = engine_.clock().frameCount();
        std::vector<Pending> due;
        std::erase_if(pending_, [&](Pending& p) {
            if (p.frame >= now) return false;
            due.push_back(std::move(p));
            return true;
        });
        // Runs on the local list once pending_ is settled again, so completing a download never
        // works on a list that is being erased from.
        for (Pending& p : due) p.download->complete();
    }

    Engine& engine_;
    std::vector<Pending> pending_;
};

namespace {

constexpr size_t kMaxEntryBytes = kMaxReadBytes; // one packaged file, unpacked

std::string zipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // The text belongs to the error object, so it is copied into a string before zip_error_fini
    // releases it.
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// Reads the open entry, which must unpack to exactly the size its header states: a forged header
// is not trusted, and no more than that size is ever held.
std::string readStatedSize(zip_file_t* file, const std::string& entry, zip_uint64_t stated, Bytes& out) {
    Bytes data;
    std::uint8_t buffer[65536];
    for (;;) {
        const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
        if (n < 0) return "cannot read " + entry + ": " + zip_file_strerror(file);
        if (n == 0) break; // the checksum is compared once a read meets the end of the entry
        // Tested before the block is added, so data never outgrows the stated size: with 100
        // stated, a first block of 4096 bytes is refused at once.
        if (data.size() + static_cast<size_t>(n) > stated)
            return "cannot read " + entry + ": it unpacks to more than the " + std::to_string(stated) +
                   " bytes its header states";
        data.insert(data.end(), buffer, buffer + n);
    }
    // An entry that ends early is an error too; out is set only when the count is exact.
    if (data.size() != stated)
        return "cannot read " + entry + ": it unpacks to " + std::to_string(data.size()) + " bytes, not the " +
               std::to_string(stated) + " its header states";
    out = std::move(data);
    return {};
}

std::string readArchiveEntry(const std::string& archivePath, const std::string& entry, Bytes& out) {
    // libzip would say "Operation not supported" of these, or wait on a pipe
    struct stat info {};
    // If stat itself fails, for instance because the file is missing, zip_open below gives the
    // reason.
    if (::stat(archivePath.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return "cannot open archive " + archivePath +
               (S_ISDIR(info.st_mode) ? ": it is a folder" : ": not a regular file (a device, pipe or socket)");
    int code = 0;
    // ZIP_CHECKCONS asks libzip for stricter consistency checks while opening, so a damaged
    // archive can be refused before any entry is read.
    zip_t* archive = zip_open(archivePath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive) {
        // These two codes mean the file could not be reached or opened; the others are reported as
        // a broken archive.
        if (code == ZIP_ER_NOENT || code == ZIP_ER_OPEN)
            return "cannot open archive " + archivePath + ": " + zipErrorText(code);
        if (code == ZIP_ER_EXISTS) return "broken archive " + archivePath + ": two entries have the same name";
        return "broken archive " + archivePath + ": " + zipErrorText(code);
    }
    std::string error;
    zip_stat_t st;
    const zip_int64_t index = zip_name_locate(archive, entry.c_str(), 0);
    if (index < 0 || zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &st) != 0) {
        error = "no entry " + entry + " in archive " + archivePath;
    } else if (!(st.valid & ZIP_STAT_SIZE) || st.size > kMaxEntryBytes) {
        // st.size means something only when its valid flag is set, so an entry of unknown size is
        // refused along with one above the limit.
        error = "entry " + entry + " in archive " + archivePath + " is too large (" +
                ((st.valid & ZIP_STAT_SIZE) ? std::to_string(st.size) + " bytes" : std::string("unknown size")) +
                ", at most " + std::to_string(kMaxEntryBytes) + ")";
    } else if (zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0)) {
        error = readStatedSize(file, entry, st.size, out);
        const int closed = zip_fclose(file);
        // The first error is kept, as it says more than a failed close after it. When only the
        // close fails, out is already filled; complete then clears the bytes.
        if (error.empty() && closed != 0) error = "cannot read " + entry + ": " + zipErrorText(closed);
        if (!error.empty()) error = "broken archive " + archivePath + ": " + error;
    } else {
        error = "broken archive " + archivePath + ": cannot read " + entry + ": " + zip_strerror(archive);
    }
    // Closes the archive without writing anything back. It comes after the messages are built,
    // because the text from zip_strerror belongs to the archive.
    zip_discard(archive);
    return error;
}

} // namespace

std::string Download::read(const std::string& url, Bytes& out) {
    static const std::string kJar = "jar:file://";
    static const std::string kFile = "file://";
    if (url.empty()) return "empty URL";
    if (url.starts_with(kJar)) {
        const size_t bang = url.find("!/", kJar.size());
        if (bang == std::string::npos || bang == kJar.size())
            return "malformed archive URL " + url + " (expected jar:file://<archive>!/<entry>)";
        return readArchiveEntry(url.substr(kJar.size(), bang - kJar.size()), url.substr(bang + 2), out);
    }
    std::string path;
    if (url.starts_with(kFile)) {
        path = url.substr(kFile.size());
        if (path.starts_with("localhost/")) path.erase(0, 9);
        if (!path.starts_with("/")) return "unsupported file URL " + url + " (expected file:///<absolute path>)";
    } else if (url.starts_with("/")) {
        path = url;
    } else {
        const size_t colon = url.find(':');
        if (colon != std::string::npos && colon > 0) return "unsupported URL scheme " + url.substr(0, colon) + " in " + url;
        return "not a URL or absolute path: " + url;
    }
    return readAllBytes(path, out);
}

std::shared_ptr<Download> Download::start(std::string url) {
    // make_shared cannot reach the private constructor, hence the plain new.
    std::shared_ptr<Download> download(new Download(std::move(url)));
    Engine* engine = Engine::currentOrNull();
    if (!engine) {
        logError("DOWNLOAD: no engine is running; " + download->url_ + " is never read");
        // This download is in no queue, so isDone stays false and error() stays empty; the log
        // line is the only sign.
        return download;
    }
    engineLocal<DownloadQueue>(*engine).add(download);
    return download;
}

void Download::complete() {
    try {
        error_ = read(url_, bytes_);
    } catch (const std::exception& e) { // it still completes, and so do the others due this frame
        error_ = std::string("cannot read ") + url_ + ": " + e.what();
    }
    // Part of a failed read may already be in bytes_, so it is dropped: a download with an error
    // has no data.
    if (!error_.empty()) bytes_.clear();
    // Set last, after the bytes and the error have their final values, and also when read threw,
    // so that whoever waits can go on.
    done_ = true;
}

} // namespace ds
