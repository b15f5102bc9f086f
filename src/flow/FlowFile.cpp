/*
 * Turns a flow file into a FlowFile, or into one error text that gives the file and, where known,
 * the line. loadFlowFile makes two passes over the file: documentStarts sends it through
 * FlowShape, which counts documents, nesting and expanded values without building nodes, and
 * yaml-cpp loads it into nodes once those limits hold. The first document then goes to readHeader
 * and each entry of the second to parseStep. Errors below loadFlowFile travel as exceptions and
 * are turned into text there, so a caller gets either a complete flow or an error.
 */
#include "flow/FlowFile.h"

#include "flow/FlowYaml.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/device/DeviceProfile.h"

#include <yaml-cpp/eventhandler.h>

#include <fstream>
#include <unordered_map>

#ifndef DOORSIGHT_SOURCE_DIR
// When the build gives no project root, the second place findFlowPath searches is the current
// directory.
#define DOORSIGHT_SOURCE_DIR "."
#endif

namespace ds {

namespace fs = std::filesystem;

namespace {

constexpr const char* kShape = "a flow file is a header (scene, device, ...), a line \"---\", then the list of steps";

// Resolves a path that has to exist already and has to be of the wanted sort. A file where a
// folder is expected fails with the same message as a missing path. The error_code overload makes
// a failed lookup count as "not a folder" instead of throwing.
fs::path existing(const fs::path& folder, const YAML::Node& node, const std::string& what, bool isFolder) {
    const std::string name = readText(node, what);
    const fs::path found = findFlowPath(folder, name);
    std::error_code ec;
    if (found.empty() || fs::is_directory(found, ec) != isFolder)
        syntaxError(node, what + ": no " + (isFolder ? "folder " : "file ") + name +
                              " next to the flow file or in the project");
    return found;
}

void readHeader(const YAML::Node& header, const fs::path& folder, FlowFile& flow) {
    if (!header.IsMap()) syntaxError(header, std::string("expected the header (a map with scene, device, ...); ") + kShape);
    onlyKeys(header, {"scene", "device", "data", "assets", "packaged", "fps", "roomPhoto", "pictures"}, "the header");
    flow.scene = existing(folder, member(header, "scene", "the header"), "scene", false);

    std::string device = "phone-ground";
    fs::path deviceFile;
    // The key is looked up on a const node, so asking for a missing one gives an undefined node
    // and adds nothing to the header.
    if (const YAML::Node d = header["device"]; d.IsDefined()) {
        device = readText(d, "device");
        // a profile file next to the flow, else a built-in name
        if (namesFile(device)) device = existing(folder, d, "device", false);
    }
    std::string error;
    // A null profile is the sign of failure, with the reason left in error. The message points at
    // the device value, or at the header when the default name was used.
    flow.device = findDeviceProfile(device, error);
    if (!flow.device) syntaxError(header["device"].IsDefined() ? header["device"] : header, "device: " + error);

    if (const YAML::Node d = header["data"]; d.IsDefined()) {
        const std::string data = readText(d, "data");
        // Not resolved through existing(), because this folder may be missing still. A relative
        // name is taken from the flow file's folder alone: "out" in flows/a.yaml becomes
        // flows/out. The word "fresh" leaves dataFolder empty, the same as leaving the key out.
        if (data != "fresh") flow.dataFolder = (fs::path(data).is_absolute() ? fs::path(data) : folder / data).string();
        // made when missing; anything else already there cannot hold the app's files
        std::error_code ec;
        if (!flow.dataFolder.empty() && fs::exists(flow.dataFolder, ec) && !fs::is_directory(flow.dataFolder, ec))
            syntaxError(d, "data: " + data + " is not a folder");
    }
    if (const YAML::Node a = header["assets"]; a.IsDefined()) flow.assets = existing(folder, a, "assets", true).string();
    if (const YAML::Node p = header["packaged"]; p.IsDefined()) flow.packaged = existing(folder, p, "packaged", true).string();
    if (const YAML::Node r = header["roomPhoto"]; r.IsDefined()) flow.roomPhoto = existing(folder, r, "roomPhoto", false).string();
    if (const YAML::Node p = header["pictures"]; p.IsDefined()) flow.pictures = existing(folder, p, "pictures", true).string();
    if (const YAML::Node f = header["fps"]; f.IsDefined()) {
        // The narrower range on the next line is what makes the cast to int lossless. Without the
        // key, flow.fps keeps its default of 60.
        const long long fps = readCount(f, "fps", kMaxFlowFrames);
        if (fps < 1 || fps > 1000) syntaxError(f, "fps: expected frames per second from 1 to 1000, got " + shown(f));
        flow.fps = int(fps);
    }
}

// The shape of a YAML text read with yaml-cpp's event parser before its documents are loaded:
// where each document starts (for at most `most` of them: LoadAll never ends on a stray ',' at the
// top level, each round yields one more empty document), how deep it nests and how many values it
// holds with every alias counted as the values it stands for. Loading keeps an alias as one shared
// node, but reading the steps expands it, so a few lines of aliases of aliases would be billions.
class FlowShape : public YAML::EventHandler {
public:
    std::vector<YAML::Mark> starts;

    void OnDocumentStart(const YAML::Mark& mark) override { starts.push_back(mark); }
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override { leaf(mark, anchor); }
    void OnScalar(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor, const std::string&) override {
        leaf(mark, anchor);
    }
    // Adds the size recorded for the anchor. With &a [1, 2, 3] the list counts 4 (itself and three
    // scalars), so a later *a adds 4 more. An alias inside the collection it names finds no size
    // yet, since close() records it, and counts as 1.
    void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override {
        const auto found = anchored_.find(anchor);
        count(mark, found == anchored_.end() ? 1 : found->second);
    }
    void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor, YAML::EmitterStyle::value) override {
        open(mark, anchor);
    }
    // Keys arrive as scalars of their own, so {a: 1} counts as 3 values: the map, the key and the
    // value.
    void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor, YAML::EmitterStyle::value) override {
        open(mark, anchor);
    }
    void OnSequenceEnd() override { close(); }
    void OnMapEnd() override { close(); }

private:
    struct Open {
        // Zero is yaml-cpp's value for "no anchor".
        YAML::anchor_t anchor;
        unsigned long long values; // this collection and everything in it, aliases expanded
    };
    // Adds to the running total and to the innermost open collection; outer ones get their share
    // when the inner one closes. A recorded size cannot exceed the limit, because the total would
    // have passed it first, so the sum stays far from overflow even when an alias is added. Marks
    // count lines from 0, hence the + 1.
    void count(const YAML::Mark& mark, unsigned long long values) {
        total_ += values;
        if (!open_.empty()) open_.back().values += values;
        if (total_ > kMaxFlowValues)
            throw FlowSyntaxError(mark.line + 1, "more than " + std::to_string(kMaxFlowValues) +
                                                     " values (an alias counts as all the values it stands for)");
    }
    void leaf(const YAML::Mark& mark, YAML::anchor_t anchor) {
        count(mark, 1);
        if (anchor) anchored_[anchor] = 1;
    }
    void open(const YAML::Mark& mark, YAML::anchor_t anchor) {
        // Tested before the push: the 64th level still opens and the 65th throws.
        if (open_.size() >= kMaxFlowDepth)
            throw FlowSyntaxError(mark.line + 1, "nested too deeply (more than " + std::to_string(kMaxFlowDepth) + " levels)");
        // Must come before the push, so that this 1 goes to the parent. The new entry starts with
        // its own 1, which close() takes off again when it hands the rest up.
        count(mark, 1);
        open_.push_back({anchor, 1});
    }
    void close() {
        const Open done = open_.back();
        open_.pop_back();
        if (!open_.empty()) open_.back().values += done.values - 1; // its own 1 was counted when it opened
        if (done.anchor) anchored_[done.anchor] = done.values;
    }

    std::vector<Open> open_;
    std::unordered_map<YAML::anchor_t, unsigned long long> anchored_;
    // Not reset between documents, so the limit holds for header and steps together.
    unsigned long long total_ = 0;
};

std::vector<YAML::Mark> documentStarts(const std::string& file, size_t most) {
    std::ifstream in(file, std::ios::binary);
    YAML::Parser parser(in);
    FlowShape shape;
    // Stops as soon as `most` documents have started, which bounds the work on input that would
    // yield documents without end. Limits broken on the way leave as FlowSyntaxError.
    while (shape.starts.size() < most && parser.HandleNextDocument(shape)) {}
    return shape.starts;
}

} // namespace

fs::path findFlowPath(const fs::path& flowFolder, const std::string& path) {
    if (path.empty()) return {};
    const fs::path p(path);
    std::error_code ec;
    if (p.is_absolute()) return fs::exists(p, ec) ? p : fs::path();
    // The flow's own folder is tried first, so a file there hides one of the same name under the
    // project root.
    for (const fs::path& base : {flowFolder, fs::path(DOORSIGHT_SOURCE_DIR)})
        if (fs::exists(base / p, ec)) return (base / p).lexically_normal();
    return {};
}

FlowFileLoad loadFlowFile(const std::string& file) {
    FlowFileLoad out;
    auto located = [&](int line, const std::string& message) {
        out.error = file + (line > 0 ? ':' + std::to_string(line) : "") + ": " + message;
        return out;
    };
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return located(0, "cannot open the file");
    std::vector<YAML::Node> documents;
    try {
        // Asking for three starts is enough to tell a surplus document and to name its line. This
        // has to run before LoadAllFromFile, which has no such bounds.
        if (const auto starts = documentStarts(file, 3); starts.size() > 2)
            return located(starts[2].line + 1, "more than a header and a list of steps; " + std::string(kShape));
        documents = YAML::LoadAllFromFile(file);
    } catch (const FlowSyntaxError& e) {
        return located(e.line, "malformed YAML: " + std::string(e.what()));
    } catch (const YAML::Exception& e) {
        return located(e.mark.is_null() ? 0 : e.mark.line + 1, "malformed YAML: " + e.msg);
    }
    if (documents.size() != 2) return located(documents.empty() ? 0 : 1, kShape);
    FlowFile flow;
    flow.file = file;
    const fs::path folder = fs::path(file).parent_path();
    try {
        // A file named without a folder has an empty parent path, which is replaced by the current
        // directory.
        readHeader(documents[0], folder.empty() ? fs::path(".") : folder, flow);
        const YAML::Node& steps = documents[1];
        if (!steps.IsSequence()) syntaxError(steps, std::string("expected the list of steps after \"---\"; ") + kShape);
        for (const YAML::Node& entry : steps) flow.steps.push_back(parseStep(entry));
    } catch (const FlowSyntaxError& e) {
        return located(e.line, e.what());
    } catch (const YAML::Exception& e) {
        return located(e.mark.is_null() ? 0 : e.mark.line + 1, e.msg);
    }
    // Moved in last, so a failure halfway through the steps cannot leave a partly filled flow in
    // the result.
    out.flow = std::move(flow);
    return out;
}

} // namespace ds
