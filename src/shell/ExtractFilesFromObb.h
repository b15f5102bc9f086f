#pragma once
// Copies the app's data files out of the packaged data into the persistent data folder once per
// app version (or at every start when forced), one file at a time, then loads the next scene.
// The version is recorded only when every file is in place, so a start that failed tries again.
#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace ds {

class TypeRegistry;

class ExtractFilesFromObb : public Component {
public:
    // relative to the packaged data folder; the same path below the persistent data folder
    std::vector<std::string> filePathsInObb = {"ArTracking/YourDataSetNameHere.dat", "ArTracking/YourDataSetNameHere.xml",
                                               "YourMovieFileNameHere.m4v"};
    std::string loadSceneName;
    bool alwaysExtractFiles = false;
    bool debugInEditor = false; // for the authoring tool; the running app never reads it

    // Progress of the running copy, for a progress view.
    int filesDone() const { return filesDone_; }   // entries handled so far, failed ones included
    int fileCount() const { return fileCount_; }   // entries of the running copy; 0 before it starts
    long long bytesCopied() const { return bytesCopied_; }

protected:
    void onStart() override;

private:
    // runtime state
    int filesDone_ = 0;
    int fileCount_ = 0;
    long long bytesCopied_ = 0;
    int filesMissing_ = 0; // files not in place: the version stays unrecorded while there are any

    Routine startExtractingFiles();
    Routine extractFileFromObb(std::string sapath, int index);
    void loadNextScene();
};

void registerExtractFilesFromObb(TypeRegistry& registry);

} // namespace ds
