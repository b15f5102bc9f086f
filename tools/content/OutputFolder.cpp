#include "OutputFolder.h"

namespace ds::content {

namespace fs = std::filesystem;

fs::path pathInside(const fs::path& output, const std::string& reference) {
    const fs::path relative = fs::path(reference).lexically_normal();
    if (reference.empty() || relative.is_absolute() || relative.empty() || *relative.begin() == "..") return {};
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(output, ec);
    if (ec || root.empty()) return {};
    const fs::path file = fs::weakly_canonical(output / relative, ec);
    if (ec) return {};
    const fs::path rest = file.lexically_relative(root);
    if (rest.empty() || rest == "." || *rest.begin() == "..") return {};
    return file;
}

std::string writeInside(const fs::path& output, const std::string& reference, const Bytes& bytes) {
    const std::string outside = "it would lie outside " + output.string();
    const fs::path file = pathInside(output, reference);
    if (file.empty()) return outside;
    if (!createDirectory(file.parent_path().string())) return "cannot create its folder";
    // the folders exist now: a link among them that leads out shows
    if (pathInside(output, reference) != file) return outside;
    return writeAllBytes(file.string(), bytes);
}

} // namespace ds::content
