/*
 * Turns YAML nodes into checked C++ values and throws a FlowSyntaxError at the first one that does
 * not fit. The number readers share numberOf for parsing and add their own range, while vectors
 * and the rotation go through readFloats, which checks each element with readNumberIn. The map
 * helpers check the shape and the keys before values are read. toJson is the lenient way out: it
 * sorts scalars by the same plain-or-quoted rule, but text it does not recognise becomes a string
 * instead of an error.
 */
#include "flow/FlowYaml.h"

#include <cmath>
#include <cstdlib>

namespace ds {

namespace {

// yaml-cpp gives a quoted scalar the tag "!", so 5 can be a number while "5" in quotes stays a
// text.
bool isPlain(const YAML::Node& node) { return node.IsScalar() && node.Tag() != "!"; }

// A plain scalar that reads as a finite number.
bool numberOf(const YAML::Node& node, double& out) {
    if (!isPlain(node)) return false;
    const std::string& s = node.Scalar();
    // With an empty text strtod stops at the terminator without converting anything, so the test
    // below would accept it as 0.
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The whole text must be used up: "12px" stops at the p and is refused. "nan", "inf" and an
    // overflowing "1e999" parse to the end but are not finite. out may have been written even when
    // the result is false.
    return end && *end == '\0' && std::isfinite(out);
}

// "1e+06" is read as 1000000.
std::string numberText(double v) {
    char out[32];
    // With 15 significant digits an exponent appears only from 1e15 up or for very small values,
    // so the limits print as plain numbers. The longest result still fits in 32 characters.
    std::snprintf(out, sizeof out, "%.15g", v);
    return out;
}

// out needs room for N floats. The range is checked on the double before it is narrowed, and a bad
// element is reported at its own line.
template <int N> void readFloats(const YAML::Node& node, const std::string& what, double limit, float* out) {
    if (!node.IsSequence() || node.size() != N)
        syntaxError(node, what + ": expected a list of " + std::to_string(N) + " numbers, got " + shown(node));
    for (int i = 0; i < N; ++i) out[i] = float(readNumberIn(node[i], what, -limit, limit));
}

} // namespace

int lineOf(const YAML::Node& node) {
    const YAML::Mark mark = node.Mark();
    // Marks count lines from 0, so the first line gives 1. A node that was not parsed from text
    // has a null mark.
    return mark.is_null() ? 0 : mark.line + 1;
}

void syntaxError(const YAML::Node& node, const std::string& message) { throw FlowSyntaxError(lineOf(node), message); }

std::string flowText(const YAML::Node& node) {
    YAML::Emitter out;
    out << YAML::Flow << node;
    return out.c_str();
}

std::string shown(const YAML::Node& node) {
    // IsDefined comes first because yaml-cpp can throw when an undefined node is asked for its
    // type.
    if (!node.IsDefined() || node.IsNull()) return "nothing";
    if (node.IsSequence()) return "a list " + flowText(node);
    if (node.IsMap()) return "a map " + flowText(node);
    return "\"" + node.Scalar() + "\"";
}

YAML::Node required(const YAML::Node& arg, const std::string& what, const std::string& expected) {
    if (!arg.IsDefined() || arg.IsNull()) throw FlowSyntaxError(0, what + ": expected " + expected);
    return arg;
}

std::string inQuotes(const std::string& text) { return "\"" + text + "\""; }

void requireMap(const YAML::Node& node, const std::string& what) {
    if (!node.IsMap()) syntaxError(node, what + ": expected a map, got " + shown(node));
}

void onlyKeys(const YAML::Node& node, std::initializer_list<const char*> keys, const std::string& what) {
    requireMap(node, what);
    // Stops at the first unknown key in the map's order. A key that is absent is no error here;
    // member checks for that. With the keys text and id, a stray txt gives "unknown key 'txt';
    // expected text, id".
    for (const auto& entry : node) {
        const std::string key = entry.first.Scalar();
        bool known = false;
        for (const char* k : keys) known |= key == k;
        if (known) continue;
        std::string list;
        for (const char* k : keys) list += std::string(list.empty() ? "" : ", ") + k;
        syntaxError(entry.first, what + ": unknown key '" + key + "'; expected " + list);
    }
}

YAML::Node member(const YAML::Node& map, const char* key, const std::string& what) {
    requireMap(map, what);
    // The map is const, so looking up an absent key does not add it. The error then points at the
    // map, as the absent value has no line of its own.
    YAML::Node value = map[key];
    if (!value.IsDefined()) syntaxError(map, what + ": expected the key '" + key + "'");
    return value;
}

std::string readText(const YAML::Node& node, const std::string& what) {
    if (!node.IsScalar()) syntaxError(node, what + ": expected a text, got " + shown(node));
    return node.Scalar();
}

double readNumber(const YAML::Node& node, const std::string& what) {
    return readNumberIn(node, what, -kMaxFlowNumber, kMaxFlowNumber);
}

double readNumberIn(const YAML::Node& node, const std::string& what, double lowest, double highest) {
    double v = 0;
    if (!numberOf(node, v)) syntaxError(node, what + ": expected a number, got " + shown(node));
    // Both ends are allowed. numberOf has already refused NaN, which would slip through these
    // comparisons.
    if (v < lowest || v > highest)
        syntaxError(node, what + ": expected a number from " + numberText(lowest) + " to " + numberText(highest) + ", got " +
                              shown(node));
    return v;
}

double readSeconds(const YAML::Node& node, const std::string& what) {
    double v = 0;
    if (!numberOf(node, v) || v < 0 || v > kMaxFlowSeconds)
        syntaxError(node, what + ": expected seconds from 0 to " + numberText(kMaxFlowSeconds) + ", got " + shown(node));
    return v;
}

long long readCount(const YAML::Node& node, const std::string& what, long long most) {
    double v = 0;
    // Wholeness is judged by value, not spelling: 2.0 and 1e3 pass, 2.5 does not. The checks come
    // before the cast, which therefore drops no fraction.
    if (!numberOf(node, v) || v < 0 || std::floor(v) != v || v > double(most))
        syntaxError(node, what + ": expected a whole number from 0 to " + std::to_string(most) + ", got " + shown(node));
    return static_cast<long long>(v);
}

bool readBool(const YAML::Node& node, const std::string& what) {
    // Only these two lower-case spellings count; yes, True and a quoted "true" are errors.
    // syntaxError does not return, so the function needs no value after it.
    if (isPlain(node) && (node.Scalar() == "true" || node.Scalar() == "false")) return node.Scalar() == "true";
    syntaxError(node, what + ": expected true or false, got " + shown(node));
}

Vec2 readVec2(const YAML::Node& node, const std::string& what, double limit) {
    float f[2];
    readFloats<2>(node, what, limit, f);
    return {f[0], f[1]};
}

Vec3 readVec3(const YAML::Node& node, const std::string& what, double limit) {
    float f[3];
    readFloats<3>(node, what, limit, f);
    return {f[0], f[1], f[2]};
}

Quat readQuat(const YAML::Node& node, const std::string& what) {
    float f[4];
    readFloats<4>(node, what, 1, f);
    // Tested after narrowing to float, so components such as 1e-60 count as 0 as well.
    if (f[0] == 0 && f[1] == 0 && f[2] == 0 && f[3] == 0) syntaxError(node, what + ": a rotation [x, y, z, w] cannot be all 0");
    return makeQuat(f[0], f[1], f[2], f[3]);
}

nlohmann::json toJson(const YAML::Node& node) {
    if (!node.IsDefined() || node.IsNull()) return nullptr;
    if (node.IsSequence()) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& e : node) out.push_back(toJson(e));
        return out;
    }
    if (node.IsMap()) {
        nlohmann::json out = nlohmann::json::object();
        // Keys are taken as text, and when a key occurs twice the later value replaces the earlier
        // one.
        for (const auto& e : node) out[e.first.Scalar()] = toJson(e.second);
        return out;
    }
    double n = 0;
    if (isPlain(node) && (node.Scalar() == "true" || node.Scalar() == "false")) return node.Scalar() == "true";
    if (isPlain(node) && (node.Scalar() == "null" || node.Scalar() == "~")) return nullptr;
    // Numbers become doubles, whole ones too: 3 is stored as 3.0. This follows the plain words,
    // and whatever is left is a string.
    if (numberOf(node, n)) return n;
    return node.Scalar();
}

} // namespace ds
