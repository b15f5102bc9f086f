/*
 * Writes all positions, uvs and normals first, then the faces of each submesh, which refer to them
 * by index.
 */
#include "ObjWriter.h"

#include <cstdio>

namespace ds::content {

namespace {

void line(std::string& out, const char* format, float a, float b, float c) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format, double(a), double(b), double(c));
    out += buffer;
}

} // namespace

std::string objText(const Mesh& mesh, const std::string& comment) {
    // The comment must be a single line, as the # covers only the line it starts.
    std::string out = "# " + comment + "\n";
    for (const Vec3& v : mesh.vertices()) line(out, "v %.5f %.5f %.5f\n", -v.x, v.y, v.z);
    for (const Vec2& t : mesh.uvs()) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "vt %.5f %.5f\n", double(t.x), double(t.y));
        out += buffer;
    }
    for (const Vec3& n : mesh.normals()) line(out, "vn %.5f %.5f %.5f\n", -n.x, n.y, n.z);
    for (size_t s = 0; s < mesh.submeshCount(); ++s) {
        out += "usemtl part" + std::to_string(s) + "\n";
        const std::vector<uint32_t>& t = mesh.triangles(s);
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            // OBJ counts from 1, and one index serves position, uv and normal because the three
            // lists run in parallel. Triangle 0, 1, 2 comes out as f 1/1/1 3/3/3 2/2/2, the
            // swapped order matching the mirrored x.
            const uint32_t a = t[i] + 1, b = t[i + 1] + 1, c = t[i + 2] + 1;
            out += "f " + std::to_string(a) + "/" + std::to_string(a) + "/" + std::to_string(a) + " " +
                   std::to_string(c) + "/" + std::to_string(c) + "/" + std::to_string(c) + " " +
                   std::to_string(b) + "/" + std::to_string(b) + "/" + std::to_string(b) + "\n";
        }
    }
    return out;
}

} // namespace ds::content
