// libFuzzer target: the bytes are an expansion archive. Its first entries, and one it does not
// have, are downloaded in one frame: every download completes, with the entry's bytes or an error
// text, and none takes more memory than the entry limit.
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Download.h"

#include <zip.h>

#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

// The archive lives in memory; libzip opens it by path like any other.
const std::string& archivePath(int& fd) {
    static int file = -1;
    static const std::string path = [] {
        ds::setStderrLogging(false);
        file = memfd_create("archive-fuzz", MFD_CLOEXEC);
        if (file < 0) __builtin_trap();
        return "/proc/self/fd/" + std::to_string(file);
    }();
    fd = file;
    return path;
}

std::vector<std::string> firstEntryNames(const uint8_t* data, size_t size) {
    std::vector<std::string> names;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(data, size, 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!archive) {
        zip_source_free(source);
    } else {
        const zip_int64_t count = zip_get_num_entries(archive, 0);
        for (zip_int64_t i = 0; i < count && names.size() < 4; ++i)
            if (const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0)) names.push_back(name);
        zip_discard(archive);
    }
    zip_error_fini(&error);
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int fd = -1;
    const std::string& path = archivePath(fd);
    if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) __builtin_trap();
    std::vector<std::string> names = firstEntryNames(data, size);
    names.push_back("assets/not-in-the-archive");
    ds::Engine engine;
    std::vector<std::shared_ptr<ds::Download>> downloads;
    for (const std::string& name : names) downloads.push_back(ds::Download::start("jar:file://" + path + "!/" + name));
    engine.step();
    for (const auto& d : downloads) {
        if (!d->isDone()) __builtin_trap(); // one failing download must not hold up the others
        if (d->error().empty() == false && !d->bytes().empty()) __builtin_trap();
        if (d->bytes().size() > ds::kMaxReadBytes) __builtin_trap();
    }
    return 0;
}
