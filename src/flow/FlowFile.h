#pragma once
// A flow file: a header (scene, device, data, assets, packaged, fps, roomPhoto, pictures), "---", then the
// list of steps.
// Loading checks all of it before anything runs; a malformed file gives one located error.
#include "flow/FlowSteps.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ds {

class DeviceProfile;

// What a flow file may hold: values (every alias counted as the values it stands for) and levels
// of nesting. Past either the file is malformed.
inline constexpr unsigned long long kMaxFlowValues = 1000000;
inline constexpr size_t kMaxFlowDepth = 64;

struct FlowFile {
    std::string file; // as named on the command line
    std::filesystem::path scene;
    std::shared_ptr<const DeviceProfile> device;
    std::string dataFolder; // empty: a fresh one for the run
    std::string assets;     // empty: none
    std::string packaged;   // empty: the built-in packaged data
    std::string roomPhoto;  // the photo the room shows, as --room-photo gives it; empty: none given
    std::string pictures;   // where the app's own picker opens, as the user's pictures folder; empty: that folder
    int fps = 60;
    std::vector<FlowStep> steps;
};

struct FlowFileLoad {
    std::optional<FlowFile> flow;
    std::string error; // "file:line: what was expected", when flow is empty
};

FlowFileLoad loadFlowFile(const std::string& file);

// A path the flow names: absolute, else from the flow file's folder, then the project root.
// Empty when it is in neither.
std::filesystem::path findFlowPath(const std::filesystem::path& flowFolder, const std::string& path);

} // namespace ds
