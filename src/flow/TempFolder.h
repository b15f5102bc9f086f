#pragma once
// A new empty folder under the system's temp folder, removed with everything in it at scope exit.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace ds {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "doorsight-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; } // empty when none could be made

private:
    std::string path_;
};

} // namespace ds
