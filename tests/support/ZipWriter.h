#pragma once
// Writes a real zip archive for tests.
#include <string>
#include <utility>
#include <vector>

#include <zip.h>

namespace ds::test {

// entries: (name, content). Returns false when libzip could not write the archive.
inline bool writeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) return false;
    for (const auto& [name, content] : entries) {
        // libzip reads the buffers on close; they belong to entries, which outlives it
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

} // namespace ds::test
