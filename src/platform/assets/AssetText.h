#pragma once
// Reads the text of an asset file for a loader.
#include <string>

namespace ds {

class AssetLibrary;

// The whole file the reference names under the library's root. False, with error "<kind>: ...",
// when the reference leaves the assets folder or the file cannot be read.
bool readAssetText(const AssetLibrary& library, const std::string& kind, const std::string& reference,
                   std::string& text, std::string& error);

// Names the file in a loader's message: "OBJ: line 3: ..." becomes "OBJ: meshes/door.obj: line 3: ...".
std::string atReference(const std::string& message, const std::string& reference);

} // namespace ds
