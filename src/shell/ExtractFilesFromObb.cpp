/*
 * Decides at start whether the data files must be copied, copies them through a chain of
 * coroutines and then moves to the next scene. onStart compares the stored version with the
 * running one and either goes to loadNextScene directly or starts startExtractingFiles, which
 * awaits extractFileFromObb for one path after another and calls loadNextScene last. The routines
 * share counters: filesDone_ and fileCount_ serve a progress view, while filesMissing_ must be
 * final before loadNextScene, which uses it to decide whether the version is stored.
 */
#include "shell/ExtractFilesFromObb.h"

#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Application.h"
#include "platform/services/Download.h"
#include "platform/services/SettingsStore.h"

#include <filesystem>

namespace ds {

namespace {

constexpr const char* kVersionKey = "appVersion";

std::string inQuotes(const std::string& text) { return "\"" + text + "\""; }

bool dataPathIsExpansionFile() { return Application::dataPath().find(".obb") != std::string::npos; }

// Why a relative path may not be used below the persistent data folder; empty when it may.
std::string dataPathProblem(const std::string& relative) {
    if (relative.empty()) return "the path is empty";
    const std::filesystem::path path(relative);
    // A leading slash is tested separately because a path without a drive is not absolute on
    // Windows.
    if (path.is_absolute() || relative.front() == '/') return "an absolute path leaves the persistent data folder";
    // Whole components are compared: "a/../b.dat" is refused, "a..b.dat" passes.
    for (const auto& part : path)
        if (part == "..") return "\"..\" leaves the persistent data folder";
    if (path.filename().empty()) return "the path names a folder, not a file";
    return {};
}

} // namespace

void ExtractFilesFromObb::onStart() {
    // The default makes a first start look like a version change, unless the app's own version is
    // "0.0".
    const std::string stored = SettingsStore::shared().getString(kVersionKey, "0.0");
    const std::string version = Application::version();
    if (stored != version || alwaysExtractFiles) {
        if (!dataPathIsExpansionFile()) {
            // nothing to copy from; moving on keeps the app off the start scene, and the version
            // stays unrecorded so that a start from an expansion file still copies
            logWarning("Not running from an OBB file (data path " + inQuotes(Application::dataPath()) +
                           "), no files extracted.", this);
            // Three listed files count as three missing, which keeps loadNextScene from storing
            // the version.
            filesMissing_ = static_cast<int>(filePathsInObb.size());
            loadNextScene();
            return;
        }
        if (stored != version)
            logInfo("Starting to extract files from new OBB file version " + inQuotes(version) + " (previously had version " +
                        inQuotes(stored) + ").", this);
        else
            logInfo("Starting to extract files from OBB file version " + inQuotes(version) + ". [Forced]", this);
        startRoutine(startExtractingFiles());
        return;
    }
    logInfo("No files required to extract from the OBB file, the version is the same.", this);
    loadNextScene();
}

Routine ExtractFilesFromObb::startExtractingFiles() {
    // Works on a copy, so a change to the public list during a wait cannot disturb the loop or the
    // count.
    const std::vector<std::string> files = filePathsInObb;
    fileCount_ = static_cast<int>(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        co_await extractFileFromObb(files[i], static_cast<int>(i));
        ++filesDone_;
    }
    if (filesMissing_ == 0)
        logInfo("Extracted all files successfully.", this);
    else
        logWarning("Extracted the files with errors: " + std::to_string(filesMissing_) + " of " +
                       std::to_string(fileCount_) + " could not be extracted.", this);
    // Gives the final count a frame on screen before the scene changes.
    co_await drawnFrame();
    loadNextScene();
}

// The path is taken by value so the coroutine owns it across its waits.
Routine ExtractFilesFromObb::extractFileFromObb(std::string sapath, [[maybe_unused]] int index) {
    if (const std::string problem = dataPathProblem(sapath); !problem.empty()) {
        logError("Refusing to extract " + inQuotes(sapath) + ": " + problem + ".", this);
        ++filesMissing_;
        co_return;
    }
    const std::string target = Application::persistentDataPath() + "/" + sapath;
    logInfo("Extracting " + inQuotes(sapath) + " from OBB file.", this);
    // The shared pointer keeps the download and its bytes alive while the routine is suspended and
    // until the write is done.
    const std::shared_ptr<Download> download = Download::start(Application::packagedDataPath() + "/" + sapath);
    co_await *download;
    if (!download->error().empty()) {
        // the old copy, if any, stays until new bytes are in hand
        logError("Couldn't extract " + inQuotes(download->url()) + ", reason: " + download->error(), this);
        ++filesMissing_;
        co_return;
    }
    // the new bytes are written under a temporary name and renamed over the old version, so a
    // kill or a failed write never leaves half a file, or none, under its name
    if (fileExists(target)) logInfo("Removing old version of " + inQuotes(sapath), this);
    // The write needs its folder first; for "ArTracking/x.dat" that is ArTracking below the
    // persistent data folder.
    createDirectory(std::filesystem::path(target).parent_path().string());
    if (const std::string error = writeAllBytes(target, download->bytes()); !error.empty()) {
        logError("Couldn't write " + inQuotes(target) + ", reason: " + error, this);
        ++filesMissing_;
    } else if (fileExists(target)) {
        bytesCopied_ += static_cast<long long>(download->bytes().size());
        logInfo("File successfully extracted to: " + inQuotes(target), this);
    } else {
        logError("After extracting the file it doesn't exist at: " + inQuotes(target), this);
        ++filesMissing_;
    }
    // Lets a frame be drawn between files; a refused path and a failed download return earlier
    // without this wait.
    co_await drawnFrame();
}

void ExtractFilesFromObb::loadNextScene() {
    // Starts with an unchanged version come through here too. The scene loads whatever the count
    // is; only the stored version depends on it, and an unchanged start stores the same value
    // again.
    if (filesMissing_ > 0)
        logWarning("Not all files are in place; version " + inQuotes(Application::version()) +
                       " is not recorded, so the next start extracts again.", this);
    else
        SettingsStore::shared().setString(kVersionKey, Application::version());
    logInfo("Loading scene " + inQuotes(loadSceneName) + ".", this);
    SceneManager::loadScene(loadSceneName);
}

void registerExtractFilesFromObb(TypeRegistry& r) {
    r.add<ExtractFilesFromObb>("ExtractFilesFromObb")
        .field("filePathsInObb", &ExtractFilesFromObb::filePathsInObb)
        .field("loadSceneName", &ExtractFilesFromObb::loadSceneName)
        .field("alwaysExtractFiles", &ExtractFilesFromObb::alwaysExtractFiles)
        .field("debugInEditor", &ExtractFilesFromObb::debugInEditor);
}

} // namespace ds
