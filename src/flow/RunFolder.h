#pragma once
// A folder of this run's own under its data folder (DATA/.runs/XXXXXX), for what lives as long as
// the run: the expansion file packed from --packaged. It is removed when the RunFolder goes; what a
// killed run left there is removed by the next run that makes one.
//
// A run holds its folder's lock, shared, for its whole life (shared: writes into the folder take it
// too); folders nobody holds are stale. The .runs folder's own lock keeps the clean-up away while a
// new folder is made and before it is locked.
#include <string>

namespace ds {

class RunFolder {
public:
    explicit RunFolder(const std::string& dataFolder);
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    const std::string& path() const { return path_; } // empty when none could be made
    const std::string& error() const { return error_; } // why not
    // Packs packagedFolder into an expansion file here; returns its path, or empty with error set.
    std::string packExpansionFile(const std::string& packagedFolder, std::string& error) const;

private:
    std::string path_, error_;
    int lock_ = -1;
};

} // namespace ds
