#pragma once
// Packs a folder into an expansion archive: every file under the folder becomes the entry
// "assets/<relative path>", in name order, with a fixed time stamp so equal input gives an equal
// archive. Written next to the target first, then renamed over it.
#include <filesystem>
#include <string>

namespace ds {

// Returns an error text, empty on success; files is set to the number of files packed.
std::string packExpansionArchive(const std::filesystem::path& folder, const std::filesystem::path& archive,
                                 size_t* files = nullptr);

} // namespace ds
