// Packs a folder into the expansion archive: every file under FOLDER becomes the entry
// "assets/<relative path>", in name order, with a fixed time stamp so equal input gives an equal
// archive. Written next to the target first, then renamed over it.
//   doorsight-pack OUTPUT.obb FOLDER
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT.obb FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path output = argv[1];
    const fs::path folder = argv[2];
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        std::fprintf(stderr, "doorsight-pack: %s is not a folder\n", folder.c_str());
        return 1;
    }
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder, ec))
        if (e.is_regular_file()) files.push_back(fs::relative(e.path(), folder).generic_string());
    std::sort(files.begin(), files.end());

    const std::string temp = output.string() + ".tmp";
    int error = 0;
    zip_t* archive = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) {
        std::fprintf(stderr, "doorsight-pack: cannot create %s (libzip error %d)\n", temp.c_str(), error);
        return 1;
    }
    for (const std::string& relative : files) {
        const std::string source = (folder / relative).string();
        const std::string entry = "assets/" + relative;
        zip_source_t* src = zip_source_file(archive, source.c_str(), 0, -1);
        const zip_int64_t index = src ? zip_file_add(archive, entry.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            std::fprintf(stderr, "doorsight-pack: cannot add %s: %s\n", source.c_str(), zip_strerror(archive));
            zip_source_free(src);
            zip_discard(archive);
            return 1;
        }
        zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), 315532800, 0); // 1980-01-01, the format's epoch
    }
    if (zip_close(archive) != 0) {
        std::fprintf(stderr, "doorsight-pack: cannot write %s: %s\n", temp.c_str(), zip_strerror(archive));
        zip_discard(archive);
        return 1;
    }
    fs::rename(temp, output, ec);
    if (ec) {
        std::fprintf(stderr, "doorsight-pack: cannot rename %s: %s\n", temp.c_str(), ec.message().c_str());
        return 1;
    }
    std::printf("doorsight-pack: %zu files into %s\n", files.size(), output.c_str());
    return 0;
}
