// Packs a folder into the expansion archive (see platform/services/ExpansionArchive.h).
//   doorsight-pack OUTPUT.obb FOLDER
#include "platform/services/ExpansionArchive.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT.obb FOLDER\n", argv[0]);
        return 2;
    }
    size_t files = 0;
    const std::string error = ds::packExpansionArchive(argv[2], argv[1], &files);
    if (!error.empty()) {
        std::fprintf(stderr, "doorsight-pack: %s\n", error.c_str());
        return 1;
    }
    std::printf("doorsight-pack: %zu files into %s\n", files, argv[1]);
    return 0;
}
