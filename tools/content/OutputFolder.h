#pragma once
// Where the catalogue build writes: only inside its output folder, whatever a table's names say.
#include "platform/core/FileSystem.h"

#include <filesystem>
#include <string>

namespace ds::content {

class OutputFolder {
public:
    // The folder is resolved (its links followed) once, here; it need not exist yet.
    explicit OutputFolder(std::filesystem::path output);

    const std::filesystem::path& path() const { return output_; }
    // The file at reference (an asset reference such as "sprites/hardware/Lyra.png") in the folder,
    // or empty when it would lie outside: an absolute reference, one that climbs out with "..", or
    // a link on the way that leads out.
    std::filesystem::path pathInside(const std::string& reference) const;
    // Writes the file at reference whole or not at all (with its missing folders); returns an error
    // text, empty on success. Nothing is written outside the folder.
    std::string write(const std::string& reference, const Bytes& bytes) const;

private:
    std::filesystem::path output_;
    std::filesystem::path root_; // output_ resolved; empty when it cannot be
};

} // namespace ds::content
