#pragma once
// Where the catalogue build writes: only inside its output folder, whatever a table's names say.
#include "platform/core/FileSystem.h"

#include <filesystem>
#include <string>

namespace ds::content {

// The file at reference (an asset reference such as "sprites/hardware/Lyra.png") under output, or
// empty when it would lie outside: an absolute reference, one that climbs out with "..", or a link
// on the way that leads out.
std::filesystem::path pathInside(const std::filesystem::path& output, const std::string& reference);

// Writes the file at reference under output whole or not at all (with its missing folders); returns
// an error text, empty on success. Nothing is written outside output.
std::string writeInside(const std::filesystem::path& output, const std::string& reference, const Bytes& bytes);

} // namespace ds::content
