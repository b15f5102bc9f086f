// Builds the catalogue's generated assets from the tables in assets/catalogue/:
//   meshes/{doors,hardware,sliding}/*.obj         the models, made from their dimensions
//   materials/finishes/*.json                     one material per hardware finish
//   sprites/{doors,hardware,sliding}/*.png        tiles rendered from those models
//   templates/Catalogue.json                      the series registry with every series and door
//   templates/SlidingSystems.json                 the sliding-system chooser with the six systems
//   templates/Swatches.json                       the colour list with its colour manager
//   sprites/ui/circle.png, sprites/ui/ring.png    the UI theme's round shapes
// into OUTPUT (the build tree's assets/ folder, which the asset library reads after the sources).
//   doorsight-content CATALOGUE_FOLDER OUTPUT
#include "CatalogueScene.h"
#include "ObjWriter.h"
#include "OutputFolder.h"
#include "ThumbnailRenderer.h"
#include "UiSprites.h"

#include "platform/assets/AssetLibrary.h"
#include "player/AppTypes.h"

#include <cstdint>
#include <cstdio>
#include <map>

namespace fs = std::filesystem;
using namespace ds;
using namespace ds::content;

namespace {

// Written whole or not at all, so a build stopped half-way leaves no broken asset behind.
bool write(const OutputFolder& output, const std::string& reference, const void* data, size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    const std::string error = output.write(reference, Bytes(bytes, bytes + size));
    if (error.empty()) return true;
    std::fprintf(stderr, "doorsight-content: cannot write %s: %s\n", reference.c_str(), error.c_str());
    return false;
}
bool write(const OutputFolder& output, const std::string& reference, const std::string& text) {
    return write(output, reference, text.data(), text.size());
}

// Sizes in pixels. Door tiles are twice as high as wide, hardware tiles are square, and rails are
// drawn at double the hardware width.
constexpr int kDoorTileWidth = 220, kDoorTileHeight = 440;
constexpr int kHardwareTileSize = 256;

int build(const fs::path& tables, const OutputFolder& output) {
    std::vector<std::string> problems;
    const Catalogue cat = readCatalogue(tables, problems);
    // a table of a thousand bad rows says what is wrong in the first few
    constexpr size_t kShownProblems = 40;
    for (size_t i = 0; i < problems.size() && i < kShownProblems; ++i) std::fprintf(stderr, "%s\n", problems[i].c_str());
    if (problems.size() > kShownProblems)
        std::fprintf(stderr, "doorsight-content: %zu more problems\n", problems.size() - kShownProblems);
    if (!problems.empty()) return 1;

    registerAllTypes();
    AssetLibrary::global().setBuiltRoot(output.path());
    bool ok = true;
    for (const FinishRow& f : cat.finishes) ok &= write(output, finishMaterial(f.name), finishMaterialJson(f).dump(2) + "\n");

    std::map<std::string, Model> models; // by asset reference of the thumbnail, once each
    for (const DoorRow& d : cat.doors) {
        if (models.count(doorThumbnail(d.leaf))) continue;
        Model m = makeLeaf(d.leaf);
        ok &= write(output, doorMesh(d.leaf), objText(*m.mesh, "door leaf " + d.leaf.stem() + ", made by doorsight-content"));
        models.emplace(doorThumbnail(d.leaf), std::move(m));
    }
    std::map<std::string, Model> hardware;
    for (const HardwareRow& h : cat.hardware) {
        Model m{makeHardware(h.shape), {finishMaterial(h.finish)}};
        ok &= write(output, hardwareMesh(h.shape), objText(*m.mesh, "hardware " + h.shape + ", made by doorsight-content"));
        hardware.emplace(hardwareThumbnail(h), std::move(m));
    }
    std::map<std::string, Model> rails;
    for (const SlidingSystemRow& s : cat.slidingSystems) {
        Model m{makeRail(s.rail), {finishMaterial(s.finish)}};
        ok &= write(output, railMesh(s.rail), objText(*m.mesh, "sliding rail " + s.rail + ", made by doorsight-content"));
        rails.emplace(slidingThumbnail(s), std::move(m));
    }
    ok &= write(output, "templates/SlidingSystems.json",
                "// Made by doorsight-content from assets/catalogue/sliding.csv: edit the table, not this file.\n" +
                    slidingSystemsTemplate(cat).dump(1) + "\n");
    ok &= write(output, "templates/Swatches.json",
                "// Made by doorsight-content from assets/catalogue/swatches.csv: edit the table, not this file.\n" +
                    swatchesTemplate(cat).dump(1) + "\n");
    ok &= write(output, "templates/Catalogue.json",
                "// Made by doorsight-content from assets/catalogue/*.csv: edit the tables, not this file.\n" +
                    catalogueTemplate(cat).dump(1) + "\n");
    for (const auto& [file, ring] : {std::pair{"sprites/ui/circle.png", 0.0f}, {"sprites/ui/ring.png", 8.0f}}) {
        const std::vector<uint8_t> png = encodeThumbnail(roundSprite(144, ring));
        ok &= write(output, file, png.data(), png.size());
    }
    if (!ok) return 1;

    auto thumbnails = ThumbnailRenderer::start();
    if (!thumbnails) {
        std::fprintf(stderr, "doorsight-content: no GL ES context to render the tiles with\n");
        return 1;
    }
    auto renderAll = [&](const std::map<std::string, Model>& list, int width, int height) {
        for (const auto& [reference, model] : list) {
            std::string error;
            const Bitmap picture = thumbnails->render(model, width, height, error);
            if (picture.empty()) {
                std::fprintf(stderr, "doorsight-content: %s: %s\n", reference.c_str(), error.c_str());
                ok = false;
                continue;
            }
            const std::vector<uint8_t> png = encodeThumbnail(picture);
            ok &= write(output, reference, png.data(), png.size());
        }
    };
    renderAll(models, kDoorTileWidth, kDoorTileHeight);
    renderAll(hardware, kHardwareTileSize, kHardwareTileSize);
    renderAll(rails, kHardwareTileSize * 2, kHardwareTileSize);
    std::printf("doorsight-content: %zu series, %zu doors, %zu hardware items, %zu tiles into %s\n", cat.series.size(),
                cat.doors.size(), cat.hardware.size(), models.size() + hardware.size() + rails.size(), output.path().c_str());
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s CATALOGUE_FOLDER OUTPUT\n", argv[0]);
        return 2;
    }
    try {
        return build(argv[1], OutputFolder(argv[2]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "doorsight-content: stopped: %s\n", e.what());
        return 1;
    }
}
