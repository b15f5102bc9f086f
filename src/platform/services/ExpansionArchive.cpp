/*
 * Lists the folder's regular files as relative paths, queues them as zip entries and lets libzip
 * write the lot when the archive is closed. The work goes to a temporary file beside the target,
 * so until the rename the target keeps what it had. count is set last, after the rename went
 * through.
 */
#include "platform/services/ExpansionArchive.h"

#include <zip.h>

#include <algorithm>
#include <vector>

namespace ds {

namespace fs = std::filesystem;

std::string packExpansionArchive(const fs::path& folder, const fs::path& archive, size_t* count) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return folder.string() + " is not a folder";
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder, ec))
        if (e.is_regular_file()) files.push_back(fs::relative(e.path(), folder).generic_string());
    if (ec) return "cannot read " + folder.string() + ": " + ec.message();
    // libzip writes no file for an archive without entries
    if (files.empty()) return folder.string() + " holds no files to pack";
    std::sort(files.begin(), files.end());

    const std::string temp = archive.string() + ".tmp";
    int error = 0;
    zip_t* zip = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) return "cannot create " + temp + " (libzip error " + std::to_string(error) + ")";
    for (const std::string& relative : files) {
        const std::string source = (folder / relative).string();
        const std::string entry = "assets/" + relative;
        zip_source_t* src = zip_source_file(zip, source.c_str(), 0, -1);
        const zip_int64_t index = src ? zip_file_add(zip, entry.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            const std::string why = "cannot add " + source + ": " + zip_strerror(zip);
            // The archive owns a source once zip_file_add has taken it; a refused one is still
            // ours to free, and null is accepted. why is built first because the discard frees the
            // error text with zip.
            zip_source_free(src);
            zip_discard(zip);
            return why;
        }
        zip_file_set_mtime(zip, static_cast<zip_uint64_t>(index), 315532800, 0); // 1980-01-01, the format's epoch
    }
    // libzip reads the queued files here, so an unreadable one fails the close; the handle then
    // stays open and needs the discard.
    if (zip_close(zip) != 0) {
        const std::string why = "cannot write " + temp + ": " + zip_strerror(zip);
        zip_discard(zip);
        return why;
    }
    fs::rename(temp, archive, ec);
    if (ec) return "cannot rename " + temp + ": " + ec.message();
    if (count) *count = files.size();
    return {};
}

} // namespace ds
