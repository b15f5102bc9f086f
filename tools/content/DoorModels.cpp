/*
 * Turns the short texts of the catalogue tables into meshes. A leaf text is parsed into a
 * LeafDesign, and makeLeaf picks the helper for its kind, which adds boxes and facets to a
 * MeshBuilder with one submesh per Part. Parts that stay empty are dropped at the end, so
 * submeshes and materials keep matching. Hardware and rails skip the design step: their name goes
 * straight to a maker, which fills a single submesh or returns null for a name the matching check
 * refuses.
 */
#include "DoorModels.h"

#include "MeshBuilder.h"

#include "platform/text/Quoted.h"

#include <charconv>

namespace ds::content {

namespace {

// Each value is both a submesh number and an index into kPartMaterials, so the two lists must keep
// the same order and PartCount must stay last.
enum Part : size_t { Paint, Glass, Metal, Came, PartCount };
const char* const kPartMaterials[PartCount] = {"materials/doorPaint.json", "materials/glass.json",
                                               "materials/chrome.json", "materials/came.json"};

constexpr float kHalfWidth = kLeafWidth / 2;
constexpr float kHalfThick = kLeafThickness / 2;
constexpr float kStile = 0.12f;      // frame width beside the glass or panels
constexpr float kTopRail = 0.12f;
constexpr float kBottomRail = 0.25f;
constexpr float kRelief = 0.004f;    // how far mouldings stand proud of, or grooves sink into, a face

struct KindName {
    std::string_view name;
    LeafKind kind;
    bool counted;
};
// Parsing and file naming both read this table, so a stem begins with the same word the door table
// uses.
constexpr KindName kKinds[] = {{"flat", LeafKind::Flat, false},       {"panels", LeafKind::Panels, true},
                               {"grooves", LeafKind::Grooves, true},  {"glass", LeafKind::Glass, true},
                               {"leaded", LeafKind::Leaded, true},    {"sliding", LeafKind::Sliding, false}};

const KindName& nameOf(LeafKind kind) {
    for (const KindName& k : kKinds)
        if (k.kind == kind) return k;
    // A kind without a row would be named flat and share the flat leaf's files, so a new LeafKind
    // needs its row above.
    return kKinds[0];
}

// The frame around an opening, full thickness; returns the opening (min x, min y, max x, max y).
glm::vec4 frame(MeshBuilder& b) {
    const float top = kLeafHeight - kTopRail;
    b.box(Paint, {-kHalfWidth, 0, -kHalfThick}, {-kHalfWidth + kStile, kLeafHeight, kHalfThick});
    b.box(Paint, {kHalfWidth - kStile, 0, -kHalfThick}, {kHalfWidth, kLeafHeight, kHalfThick});
    // The bottom and top rails fit between the full-height stiles, so the four boxes meet without
    // overlapping.
    b.box(Paint, {-kHalfWidth + kStile, 0, -kHalfThick}, {kHalfWidth - kStile, kBottomRail, kHalfThick});
    b.box(Paint, {-kHalfWidth + kStile, top, -kHalfThick}, {kHalfWidth - kStile, kLeafHeight, kHalfThick});
    return {-kHalfWidth + kStile, kBottomRail, kHalfWidth - kStile, top};
}

// The pane is 6 mm thick about the mid-plane, thinner than the rods (24 mm) and the cames (10 mm),
// so both stand out on its two faces.
void glassPane(MeshBuilder& b, const glm::vec4& o) {
    b.box(Glass, {o.x, o.y, -0.003f}, {o.z, o.w, 0.003f});
}

// A raised field on both faces: a flat top inside four bevels that catch the light differently.
void raisedField(MeshBuilder& b, float x0, float y0, float x1, float y1) {
    const float bevel = 0.03f;
    for (float side : {-1.0f, 1.0f}) {
        const float base = side * kHalfThick, top = side * (kHalfThick + kRelief * 1.5f);
        const Vec3 o[4] = {{x0, y0, base}, {x0, y1, base}, {x1, y1, base}, {x1, y0, base}};
        const Vec3 i[4] = {{x0 + bevel, y0 + bevel, top}, {x0 + bevel, y1 - bevel, top}, {x1 - bevel, y1 - bevel, top},
                           {x1 - bevel, y0 + bevel, top}};
        // The same corner order serves front and back, because facet only takes the side from this
        // vector; each sloping bevel gets its own normal from its corners.
        const Vec3 out(0, 0, side);
        b.facet(Paint, {i[0], i[1], i[2], i[3]}, out);
        b.facet(Paint, {o[0], o[1], i[1], i[0]}, out);
        b.facet(Paint, {o[1], o[2], i[2], i[1]}, out);
        b.facet(Paint, {o[2], o[3], i[3], i[2]}, out);
        b.facet(Paint, {o[3], o[0], i[0], i[3]}, out);
    }
}

void panels(MeshBuilder& b, int count) {
    b.box(Paint, {-kHalfWidth, 0, -kHalfThick}, {kHalfWidth, kLeafHeight, kHalfThick});
    const float gap = 0.1f;
    const float bottom = kBottomRail, top = kLeafHeight - kTopRail;
    // The gaps between fields come off first and the rest is shared out: three panels leave two
    // gaps, 0.2 m, and split the remaining height in three. The count must be at least 1.
    const float each = (top - bottom - gap * float(count - 1)) / float(count);
    for (int i = 0; i < count; ++i) {
        const float y0 = bottom + float(i) * (each + gap);
        raisedField(b, -kHalfWidth + kStile, y0, kHalfWidth - kStile, y0 + each);
    }
}

// Bands of full thickness with V-shaped grooves between them, on both faces.
void grooves(MeshBuilder& b, int count) {
    const float groove = 0.016f, depth = 0.005f;
    // N grooves separate N + 1 bands, so three grooves are centred at a quarter, half and three
    // quarters of the height.
    const float pitch = kLeafHeight / float(count + 1);
    float y = 0;
    for (int i = 1; i <= count; ++i) {
        const float g = pitch * float(i), lo = g - groove / 2, hi = g + groove / 2;
        b.box(Paint, {-kHalfWidth, y, -kHalfThick}, {kHalfWidth, lo, kHalfThick});
        for (float side : {-1.0f, 1.0f}) {
            const float face = side * kHalfThick, bottomOfV = side * (kHalfThick - depth);
            const Vec3 out(0, 0, side);
            b.facet(Paint, {Vec3(-kHalfWidth, lo, face), Vec3(kHalfWidth, lo, face), Vec3(kHalfWidth, g, bottomOfV),
                            Vec3(-kHalfWidth, g, bottomOfV)}, out);
            b.facet(Paint, {Vec3(-kHalfWidth, g, bottomOfV), Vec3(kHalfWidth, g, bottomOfV), Vec3(kHalfWidth, hi, face),
                            Vec3(-kHalfWidth, hi, face)}, out);
        }
        // the leaf's edges across the groove
        for (float x : {-kHalfWidth, kHalfWidth})
            b.quad(Paint, {Vec3(x, lo, -kHalfThick), Vec3(x, hi, -kHalfThick), Vec3(x, hi, kHalfThick), Vec3(x, lo, kHalfThick)},
                   {x < 0 ? -1.0f : 1.0f, 0, 0});
        // y carries the upper lip of the last groove, where the next band starts; the box after
        // the loop closes the leaf from there to the top.
        y = hi;
    }
    b.box(Paint, {-kHalfWidth, y, -kHalfThick}, {kHalfWidth, kLeafHeight, kHalfThick});
}

void rods(MeshBuilder& b, const glm::vec4& o, int count, int rodWidthMm) {
    // The 20 mm default must agree with the one in LeafDesign::stem, or the file name would state
    // another width than the mesh has.
    const float width = float(rodWidthMm > 0 ? rodWidthMm : 20) / 1000;
    const float pitch = (o.w - o.y) / float(count + 1);
    for (int i = 1; i <= count; ++i) {
        const float y = o.y + pitch * float(i);
        b.box(Paint, {o.x, y - width / 2, -0.012f}, {o.z, y + width / 2, 0.012f});
    }
}

void leading(MeshBuilder& b, const glm::vec4& o, int across) {
    const float w = 0.006f;
    const float paneWidth = (o.z - o.x) / float(across);
    // Rows are chosen to make the panes nearly square. An opening 0.6 m wide and 1.66 m high with
    // 3 across has panes 0.2 m wide; 8.3 rounds to 8 rows, each 0.2075 m high. At least one row
    // keeps the next division valid.
    const int down = std::max(1, int((o.w - o.y) / paneWidth + 0.5f));
    const float paneHeight = (o.w - o.y) / float(down);
    // Cames lie only between panes, as the frame borders the outer ones: one pane across gets no
    // upright.
    for (int i = 1; i < across; ++i) {
        const float x = o.x + paneWidth * float(i);
        b.box(Came, {x - w / 2, o.y, -0.005f}, {x + w / 2, o.w, 0.005f});
    }
    for (int j = 1; j < down; ++j) {
        const float y = o.y + paneHeight * float(j);
        b.box(Came, {o.x, y - w / 2, -0.005f}, {o.z, y + w / 2, 0.005f});
    }
}

// A flat leaf raised a little on its rollers under a wall-mounted rail that runs past both sides.
void slidingLeaf(MeshBuilder& b) {
    const float lift = 0.01f;
    // Only the bottom edge is lifted; the top stays at kLeafHeight, so this leaf is 10 mm shorter
    // than the others.
    b.box(Paint, {-kHalfWidth, lift, -kHalfThick}, {kHalfWidth, kLeafHeight, kHalfThick});
    const float railY = kLeafHeight + 0.03f;
    b.box(Metal, {-kLeafWidth, railY, kHalfThick + 0.005f}, {kLeafWidth, railY + 0.04f, kHalfThick + 0.035f});
    for (float x : {-kHalfWidth + 0.12f, kHalfWidth - 0.12f}) {
        // The hanger starts 40 mm down inside the leaf, at its mid-plane, and ends at half the
        // rail's height, where the roller bridges the gap back to the rail.
        b.box(Metal, {x - 0.015f, kLeafHeight - 0.04f, -0.004f}, {x + 0.015f, railY + 0.02f, 0.004f});
        b.cylinder(Metal, {x, railY + 0.02f, -0.004f}, {x, railY + 0.02f, kHalfThick + 0.005f}, 0.022f, 16);
    }
}

// The whole text must be a number: "3x" and an empty text fail. A number out of range, such as 21,
// is still left in out, so out counts only when this returns true.
bool readCount(std::string_view text, int& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= 1 && out <= 20;
}

} // namespace

std::string LeafDesign::stem() const {
    std::string s(nameOf(kind).name);
    if (nameOf(kind).counted) s += std::to_string(count);
    // The width is written after the default is applied, so designs with 0 and 20 share one stem,
    // as in "glass3-r20", and one mesh.
    if (kind == LeafKind::Glass) s += "-r" + std::to_string(rodWidth > 0 ? rodWidth : 20);
    return s;
}

std::optional<LeafDesign> parseLeafDesign(std::string_view text, int rodWidth, std::string& error) {
    const size_t colon = text.find(':');
    const std::string_view name = text.substr(0, colon);
    for (const KindName& k : kKinds) {
        if (k.name != name) continue;
        // A rod width given for another kind is dropped here, so it cannot make equal leaves
        // differ.
        LeafDesign design{k.kind, 0, k.kind == LeafKind::Glass ? rodWidth : 0};
        // Even a bare colon counts as a count: "flat:" is refused like "flat:3".
        if (!k.counted && colon == text.npos) return design;
        if (k.counted && colon != text.npos && readCount(text.substr(colon + 1), design.count)) return design;
        error = k.counted ? "leaf " + quote(text) + " needs a count from 1 to 20, as in " + std::string(name) + ":3"
                          : "leaf " + quote(text) + " takes no count";
        return std::nullopt;
    }
    error = "unknown leaf " + quote(text) + " (flat, panels:N, grooves:N, glass:N, leaded:N, sliding)";
    return std::nullopt;
}

// Counted kinds need a count of at least 1, which parseLeafDesign ensures; panels and leading
// divide by it.
Model makeLeaf(const LeafDesign& design) {
    MeshBuilder b(PartCount);
    switch (design.kind) {
    case LeafKind::Flat: b.box(Paint, {-kHalfWidth, 0, -kHalfThick}, {kHalfWidth, kLeafHeight, kHalfThick}); break;
    case LeafKind::Panels: panels(b, design.count); break;
    case LeafKind::Grooves: grooves(b, design.count); break;
    case LeafKind::Glass: {
        const glm::vec4 opening = frame(b);
        glassPane(b, opening);
        rods(b, opening, design.count, design.rodWidth);
        break;
    }
    case LeafKind::Leaded: {
        const glm::vec4 opening = frame(b);
        glassPane(b, opening);
        leading(b, opening, design.count);
        break;
    }
    case LeafKind::Sliding: slidingLeaf(b); break;
    }
    // Only the parts the leaf has become submeshes, so the material list matches a reload from OBJ.
    std::shared_ptr<Mesh> full = b.build();
    Model model;
    std::vector<std::vector<uint32_t>> used;
    for (size_t part = 0; part < PartCount; ++part)
        if (!full->triangles(part).empty()) {
            // Later parts move up when one is missing: a leaded leaf has no Metal, so Came, part
            // 3, becomes submesh 2 and its material takes the same place.
            used.push_back(full->triangles(part));
            model.materials.push_back(kPartMaterials[part]);
        }
    model.mesh = std::make_shared<Mesh>();
    // All vertices are kept, so the index lists stay valid without renumbering.
    model.mesh->setGeometry(full->vertices(), full->normals(), full->uvs(), std::move(used));
    return model;
}

namespace {

void lever(MeshBuilder& b, bool square) {
    if (square) b.box(0, {-0.026f, -0.026f, -0.009f}, {0.026f, 0.026f, 0});
    else b.cylinder(0, {0, 0, 0}, {0, 0, -0.009f}, 0.026f);
    // The neck ends inside the arm of either style, so no gap shows between them.
    b.cylinder(0, {0, 0, -0.009f}, {0, 0, -0.055f}, 0.009f, 16);
    if (square) b.box(0, {-0.008f, -0.008f, -0.065f}, {0.13f, 0.008f, -0.047f});
    else b.cylinder(0, {-0.006f, 0, -0.058f}, {0.13f, 0, -0.058f}, 0.0095f, 16);
}

// A flush pull: a rim around a shallow bowl, set into the leaf's face.
void grip(MeshBuilder& b) {
    // w and h are half sizes: the pull measures 50 by 200 mm. The side strips fit between the top
    // and bottom ones.
    const float w = 0.025f, h = 0.1f, rim = 0.006f;
    b.box(0, {-w, -h, -0.002f}, {w, -h + rim, 0});
    b.box(0, {-w, h - rim, -0.002f}, {w, h, 0});
    b.box(0, {-w, -h + rim, -0.002f}, {-w + rim, h - rim, 0});
    b.box(0, {w - rim, -h + rim, -0.002f}, {w, h - rim, 0});
    b.box(0, {-w + rim, -h + rim, 0.008f}, {w - rim, h - rim, 0.01f});
}

void bar(MeshBuilder& b, float length) {
    const float half = length / 2;
    // The posts stand 30 mm in from the ends and run to the bar's axis: a 300 mm bar has them at
    // 0.12 m above and below its centre.
    for (float y : {-half + 0.03f, half - 0.03f}) b.cylinder(0, {0, y, 0}, {0, y, -0.05f}, 0.008f, 16);
    b.cylinder(0, {0, -half, -0.05f}, {0, half, -0.05f}, 0.0125f, 20);
}

void rosette(MeshBuilder& b) {
    b.cylinder(0, {0, 0, 0}, {0, 0, -0.008f}, 0.025f);
    b.box(0, {-0.003f, -0.012f, -0.0095f}, {0.003f, 0.004f, -0.008f}); // the key slot's shadowed rim
}

// Gives metres: "bar:300" becomes 0.3, while "bar:99" and "bar:300mm" give none. The check and the
// maker both use it, so they accept the same lengths.
std::optional<float> barLength(std::string_view shape) {
    if (!shape.starts_with("bar:")) return std::nullopt;
    int mm = 0;
    const std::string_view digits = shape.substr(4);
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), mm);
    if (ec != std::errc() || end != digits.data() + digits.size() || mm < 100 || mm > 2000) return std::nullopt;
    return float(mm) / 1000;
}

} // namespace

std::optional<std::string> hardwareShapeProblem(std::string_view shape) {
    if (shape == "lever" || shape == "leverSquare" || shape == "grip" || shape == "rosette" || barLength(shape))
        return std::nullopt;
    return "unknown hardware shape " + quote(shape) + " (lever, leverSquare, grip, bar:LENGTH_MM from 100 to 2000, rosette)";
}

// The content build dereferences the result without a test, so every shape hardwareShapeProblem
// accepts needs a branch here.
std::shared_ptr<Mesh> makeHardware(std::string_view shape) {
    MeshBuilder b(1);
    if (shape == "lever" || shape == "leverSquare") lever(b, shape == "leverSquare");
    else if (shape == "grip") grip(b);
    else if (shape == "rosette") rosette(b);
    else if (auto length = barLength(shape)) bar(b, *length);
    else return nullptr;
    return b.build();
}

namespace {

constexpr std::string_view kRails[] = {"flat", "square", "round", "covered"};

} // namespace

std::optional<std::string> railProblem(std::string_view profile) {
    for (std::string_view r : kRails)
        if (r == profile) return std::nullopt;
    return "unknown rail " + quote(profile) + " (flat, square, round, covered)";
}

std::shared_ptr<Mesh> makeRail(std::string_view profile) {
    // A returned text means the profile is unknown. Past this point the last else stands for
    // "covered", so a name added to kRails would be drawn as a pelmet until it gets its own
    // branch.
    if (railProblem(profile)) return nullptr;
    MeshBuilder b(1);
    const float y = kLeafHeight + 0.04f, z = kHalfThick + 0.03f; // the rail's axis
    const float half = kLeafWidth; // twice the leaf: room to slide it open
    if (profile == "flat") b.box(0, {-half, y - 0.02f, z - 0.005f}, {half, y + 0.02f, z + 0.005f});
    else if (profile == "square") b.box(0, {-half, y - 0.015f, z - 0.015f}, {half, y + 0.015f, z + 0.015f});
    else if (profile == "round") {
        b.cylinder(0, {-half, y, z}, {half, y, z}, 0.014f, 20);
        for (float x : {-half, half}) b.cylinder(0, {x, y, z}, {x, y, z + 0.04f}, 0.01f, 12); // wall brackets
    } else b.box(0, {-half, y - 0.04f, z - 0.03f}, {half, y + 0.05f, z + 0.03f});
    // two hangers from the leaf's top edge up to the rail
    for (float x : {-kHalfWidth + 0.12f, kHalfWidth - 0.12f}) {
        // Each hanger is a strap on the leaf's front face up to the height of the rail's axis; the
        // second box then reaches back over the leaf's top edge to that axis.
        b.box(0, {x - 0.015f, kLeafHeight - 0.05f, -kHalfThick - 0.004f}, {x + 0.015f, y, -kHalfThick});
        b.box(0, {x - 0.015f, y - 0.01f, -kHalfThick - 0.004f}, {x + 0.015f, y + 0.01f, z});
    }
    return b.build();
}

} // namespace ds::content
