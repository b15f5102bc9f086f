/*
 * Holds the waiting paths and the chooser callback in function-local statics, made on first use.
 * Paths are appended up to the limit and taken out together.
 */
#include "platform/services/HandedFiles.h"

#include "platform/core/Log.h"

namespace ds {
namespace {

// a drop of a whole folder's worth is cut here, not held
constexpr size_t kMaxWaiting = 32;

std::vector<std::string>& waiting() {
    static std::vector<std::string> files;
    return files;
}

std::function<void()>& chooser() {
    static std::function<void()> open;
    return open;
}

} // namespace

void handFileToApp(std::string path) {
    // The oldest stay: with 32 waiting, the 33rd is logged and dropped.
    if (waiting().size() >= kMaxWaiting) {
        logWarning("FILES: " + path + " is left out: " + std::to_string(kMaxWaiting) + " files wait already");
        return;
    }
    logInfo("FILES: handed " + path);
    waiting().push_back(std::move(path));
}

std::vector<std::string> takeHandedFiles() {
    std::vector<std::string> out;
    out.swap(waiting());
    return out;
}

void forgetHandedFiles() { waiting().clear(); }

void setSystemPictureChooser(std::function<void()> open) { chooser() = std::move(open); }

bool openSystemPictureChooser() {
    // Calling an empty std::function would throw.
    if (!chooser()) return false;
    chooser()();
    return true;
}

} // namespace ds
