/*
 * Turns OBJ text into a Mesh in one pass over its lines, stopping at the first bad one. Positions,
 * uvs and normals collect in lists, and faces refer back to what has been read so far. Each
 * distinct position/uv/normal combination becomes one mesh vertex, and each material name gets its
 * own triangle list. At the end the collected corners are expanded into vertex arrays and handed
 * to the mesh, which checks them.
 */
#include "platform/graphics/ObjLoader.h"

#include "platform/text/FloatChars.h"
#include "platform/text/Quoted.h"

#include <charconv>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace ds {

namespace {

// The words are views into the line, so they are valid only as long as the parsed text is.
std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Far beyond any room, yet small enough that normals computed from such points stay finite.
constexpr float kMaxCoordinate = 1e6f;

enum class NumberRead { Ok, NotANumber, NotFinite, OutOfRange };

// The whole word must be a number: "1.5x" is refused because reading stops before its end.
NumberRead parseFloat(std::string_view s, float& out) {
    const auto [end, ec] = floatFromChars(s.data(), s.data() + s.size(), out);
    if (end != s.data() + s.size() || (ec != std::errc() && ec != std::errc::result_out_of_range)) return NumberRead::NotANumber;
    if (ec == std::errc() && !std::isfinite(out)) return NumberRead::NotFinite; // "nan", "inf"
    if (ec == std::errc::result_out_of_range || !(std::fabs(out) <= kMaxCoordinate)) return NumberRead::OutOfRange;
    return NumberRead::Ok;
}

// Reads the numbers after the keyword; the problem text, empty when all are fine.
std::string parseNumbers(const std::vector<std::string_view>& w, size_t needed, size_t optional, float* out,
                         const char* need) {
    if (w.size() < 1 + needed) return std::string(w[0]) + " needs " + need;
    // Words beyond the optional ones are ignored, and an optional number that is absent leaves the
    // caller's default in out.
    for (size_t i = 0; i < needed + optional && i + 1 < w.size(); ++i) {
        const NumberRead r = parseFloat(w[i + 1], out[i]);
        if (r == NumberRead::NotANumber) return std::string(w[0]) + " needs " + need;
        if (r == NumberRead::NotFinite) return std::string(w[0]) + ": " + quote(w[i + 1]) + " is not a finite number";
        if (r == NumberRead::OutOfRange)
            return std::string(w[0]) + ": " + quote(w[i + 1]) + " is out of range (at most 1e6 either way)";
    }
    return {};
}

bool parseInt(std::string_view s, long& out) {
    // from_chars accepts a minus sign but no plus sign, so a leading plus is dropped first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

class ObjParser {
public:
    // Line numbers in errors start at 1 and count blank and comment lines too.
    std::shared_ptr<Mesh> parse(std::string_view text, std::string& error) {
        size_t lineNo = 0;
        while (!text.empty()) {
            ++lineNo;
            const size_t eol = text.find('\n');
            std::string_view line = text.substr(0, eol);
            text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
            if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
            // Lines ending in CRLF leave a '\r' after the split at '\n'; left in place it would
            // stick to the last word and make its number unreadable.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            const auto words = splitWords(line);
            if (words.empty()) continue;
            std::string problem = statement(words);
            if (!problem.empty()) {
                error = "OBJ: line " + std::to_string(lineNo) + ": " + problem;
                return nullptr;
            }
        }
        return finish(error);
    }

private:
    using Corner = std::tuple<long, long, long>; // position, uv, normal; -1 when absent

    // Returns the problem text, empty when the line is fine. Keywords not handled here are skipped
    // without an error.
    std::string statement(const std::vector<std::string_view>& w) {
        const std::string_view key = w[0];
        if (key == "v" || key == "vn") {
            float p[3];
            if (std::string problem = parseNumbers(w, 3, 0, p, "three numbers"); !problem.empty()) return problem;
            (key == "v" ? positions_ : normals_).push_back(Vec3(-p[0], p[1], p[2])); // right- to left-handed
        } else if (key == "vt") {
            float t[2] = {0, 0};
            if (std::string problem = parseNumbers(w, 1, 1, t, "one or two numbers"); !problem.empty()) return problem;
            uvs_.push_back(Vec2(t[0], t[1]));
        } else if (key == "usemtl") {
            const std::string name = w.size() > 1 ? std::string(w[1]) : std::string();
            // A name seen before leads back to its earlier submesh, so faces of one material end
            // up in one list even when the file switches back and forth.
            auto [it, added] = submeshOfMaterial_.try_emplace(name, submeshes_.size());
            if (added) submeshes_.emplace_back();
            current_ = it->second;
        } else if (key == "f") {
            return face(w);
        }
        return {};
    }

    // Resolves a 1-based or negative (relative to the end) index into [0, count).
    static bool resolve(std::string_view s, size_t count, long& out) {
        long i = 0;
        if (!parseInt(s, i) || i == 0) return false;
        // With 8 entries so far, "1" gives 0, "8" gives 7 and "-1" gives 7, while "9" and "-9"
        // fall outside and are refused. Negative indices depend on the count at this point of the
        // file, so they have to be resolved while reading.
        out = i > 0 ? i - 1 : static_cast<long>(count) + i;
        return out >= 0 && out < static_cast<long>(count);
    }

    std::string corner(std::string_view s, Corner& out) {
        std::string_view parts[3];
        size_t n = 0;
        // Splits at the slashes: "3" gives one part, and "3//2" gives "3", an empty uv and "2". A
        // slash after the third part is an error.
        while (n < 3) {
            const size_t slash = s.find('/');
            parts[n++] = s.substr(0, slash);
            if (slash == std::string_view::npos) break;
            s.remove_prefix(slash + 1);
            if (n == 3) return "face corner has more than three parts";
        }
        // An empty or absent uv or normal keeps -1, which finish() reads as missing; the position
        // is required.
        long v = -1, t = -1, nn = -1;
        if (!resolve(parts[0], positions_.size(), v))
            return "vertex '" + std::string(parts[0]) + "' is not one of the " + std::to_string(positions_.size()) +
                   " vertices so far";
        if (n > 1 && !parts[1].empty() && !resolve(parts[1], uvs_.size(), t))
            return "uv '" + std::string(parts[1]) + "' is not one of the " + std::to_string(uvs_.size()) + " uvs so far";
        if (n > 2 && !parts[2].empty() && !resolve(parts[2], normals_.size(), nn))
            return "normal '" + std::string(parts[2]) + "' is not one of the " + std::to_string(normals_.size()) +
                   " normals so far";
        out = {v, t, nn};
        return {};
    }

    std::string face(const std::vector<std::string_view>& w) {
        if (w.size() < 4) return "a face needs at least three corners";
        std::vector<uint32_t> indices;
        for (size_t i = 1; i < w.size(); ++i) {
            Corner c;
            std::string problem = corner(w[i], c);
            if (!problem.empty()) return problem;
            // One corner without a normal is enough to have the normals of the whole mesh
            // computed, since the mesh takes one per vertex or none.
            if (std::get<2>(c) < 0) missingNormals_ = true;
            // The next free vertex number is the size of corners_, so a new corner's number is
            // also its place in that list. Corners that share a position but differ in uv or
            // normal become separate vertices.
            auto [it, added] = vertexOfCorner_.try_emplace(c, static_cast<uint32_t>(corners_.size()));
            if (added) corners_.push_back(c);
            indices.push_back(it->second);
        }
        // Faces before the first usemtl go into a submesh without a map entry, at index 0 where
        // current_ starts; the first named material then gets index 1.
        if (submeshes_.empty()) submeshes_.emplace_back();
        auto& tris = submeshes_[current_];
        // fan, with the winding reversed for the mirrored x
        for (size_t i = 1; i + 1 < indices.size(); ++i) {
            // A four-cornered face 0 1 2 3 becomes the triangles 0 2 1 and 0 3 2. Negating x
            // mirrors the shape, so without this swap the triangles would face the wrong way.
            tris.push_back(indices[0]);
            tris.push_back(indices[i + 1]);
            tris.push_back(indices[i]);
        }
        return {};
    }

    std::shared_ptr<Mesh> finish(std::string& error) {
        std::vector<std::vector<uint32_t>> lists;
        // Leaving out empty lists moves later ones down: if the first of two materials has no
        // faces, the second becomes submesh 0. A renderer's material list must follow the order of
        // the materials that have faces.
        for (auto& s : submeshes_)
            if (!s.empty()) lists.push_back(std::move(s)); // a material without faces draws nothing
        if (lists.empty()) {
            error = "OBJ: the file has no faces";
            return nullptr;
        }
        std::vector<Vec3> v, n;
        std::vector<Vec2> uv;
        // Runs in vertex number order, so the indices stored in the triangle lists fit the arrays
        // built here.
        for (const auto& [pi, ti, ni] : corners_) {
            v.push_back(positions_[pi]);
            uv.push_back(ti >= 0 ? uvs_[ti] : Vec2(0, 0));
            // Once a normal is missing only the normals stop; positions and uvs must still be
            // added for every corner.
            if (missingNormals_) continue;
            const float len = glm::length(normals_[ni]);
            if (len > 0) n.push_back(normals_[ni] / len);
            else missingNormals_ = true; // a zero normal: compute them all instead
        }
        // The list may be partly filled when a zero normal turns up midway, and the mesh accepts
        // only a full list or an empty one; empty makes it compute them.
        if (missingNormals_) n.clear();
        auto mesh = std::make_shared<Mesh>();
        // On success this also empties error, clearing any text the caller had left in it.
        error = mesh->setGeometry(std::move(v), std::move(n), std::move(uv), std::move(lists));
        if (!error.empty()) return nullptr;
        return mesh;
    }

    std::vector<Vec3> positions_, normals_;
    std::vector<Vec2> uvs_;
    // Indexed by mesh vertex number; vertexOfCorner_ is the reverse lookup, and both grow together
    // in face().
    std::vector<Corner> corners_;
    std::map<Corner, uint32_t> vertexOfCorner_;
    std::map<std::string, size_t> submeshOfMaterial_;
    std::vector<std::vector<uint32_t>> submeshes_;
    // Index into submeshes_ that receives the next faces, changed only by usemtl.
    size_t current_ = 0;
    bool missingNormals_ = false;
};

} // namespace

// A new parser for each call, because the lists, the current material and the missing-normals flag
// are not reset between texts.
std::shared_ptr<Mesh> parseObj(std::string_view text, std::string& error) { return ObjParser().parse(text, error); }

} // namespace ds
