/*
 * Maps asset references to files below one root and writes them there. The root is resolved once,
 * and pathInside measures each reference against it. write asks pathInside twice, before and after
 * creating folders, and reports failure as text.
 */
#include "OutputFolder.h"

namespace ds::content {

namespace fs = std::filesystem;

OutputFolder::OutputFolder(fs::path output) : output_(std::move(output)) {
    std::error_code ec;
    root_ = fs::weakly_canonical(output_, ec);
    // With an empty root pathInside refuses every reference, so nothing is written.
    if (ec) root_.clear();
}

fs::path OutputFolder::pathInside(const std::string& reference) const {
    // Normalising first lets "a/../b" pass as "b", while "a/../../b" becomes "../b" and is
    // refused.
    const fs::path relative = fs::path(reference).lexically_normal();
    if (reference.empty() || relative.is_absolute() || relative.empty() || *relative.begin() == "..") return {};
    if (root_.empty()) return {};
    std::error_code ec;
    const fs::path file = fs::weakly_canonical(root_ / relative, ec);
    if (ec) return {};
    const fs::path rest = file.lexically_relative(root_);
    if (rest.empty() || rest == "." || *rest.begin() == "..") return {};
    return file;
}

std::string OutputFolder::write(const std::string& reference, const Bytes& bytes) const {
    const std::string outside = "it would lie outside " + output_.string();
    const fs::path file = pathInside(reference);
    if (file.empty()) return outside;
    if (!createDirectory(file.parent_path().string())) return "cannot create its folder";
    // the folders exist now: a link among them that leads out shows
    if (pathInside(reference) != file) return outside;
    return writeAllBytes(file.string(), bytes);
}

} // namespace ds::content
