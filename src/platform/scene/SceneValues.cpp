/*
 * Turns one JSON value into a reflected Value for a field type, or into text saying why it does
 * not fit. readPlainValue picks a reader by the field's kind; the reader checks the JSON's type
 * before taking the value, sets out only on success and returns an empty text then. Vectors,
 * rotations and colour lists share readFloats. Messages quote the offending value through expected
 * and shown, which limit how much of it is written, while at and JsonPath build the pointer that
 * says where in the file it stands.
 */
#include "platform/scene/SceneValues.h"

#include "platform/text/Quoted.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>

namespace ds {
namespace {

constexpr size_t kShownLength = kQuotedLength; // of a value or name quoted in a message

// The article is part of each text because expected puts it straight before the value, as in "an
// integer 5".
const char* jsonKind(const SceneJson& j) {
    switch (j.type()) {
    case SceneJson::value_t::null: return "null";
    case SceneJson::value_t::boolean: return "a bool";
    case SceneJson::value_t::number_integer:
    case SceneJson::value_t::number_unsigned: return "an integer";
    case SceneJson::value_t::number_float: return "a number";
    case SceneJson::value_t::string: return "a string";
    case SceneJson::value_t::array: return "a list";
    case SceneJson::value_t::object: return "an object";
    default: return "a value";
    }
}

// Cuts before dumping, so a long string is not escaped in full. The cut counts bytes and can split
// a UTF-8 character; the replace handler writes a substitute character for the broken rest, where
// the default handler would throw.
std::string dumped(std::string_view s) {
    return SceneJson(std::string(s.substr(0, kShownLength))).dump(-1, ' ', false, SceneJson::error_handler_t::replace);
}

// Writes j compactly until out is longer than the shown length: a huge or deep value costs no more
// than a short one, and the recursion is as deep as the text shown at most.
void writeShort(const SceneJson& j, std::string& out) {
    // Every level of nesting adds its opening bracket before it recurses, so this test also ends
    // the descent into deeply nested lists.
    if (out.size() > kShownLength) return;
    if (j.is_array()) {
        out += '[';
        for (size_t i = 0; i < j.size() && out.size() <= kShownLength; ++i) {
            if (i) out += ',';
            writeShort(j[i], out);
        }
        // Added even when the loop stopped early; out is then already past the shown length.
        out += ']';
    } else if (j.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = j.begin(); it != j.end() && out.size() <= kShownLength; ++it) {
            if (!first) out += ',';
            first = false;
            out += dumped(it.key());
            out += ':';
            writeShort(it.value(), out);
        }
        out += '}';
    } else if (j.is_string()) {
        out += dumped(j.get_ref<const std::string&>());
    } else {
        out += j.dump(-1, ' ', false, SceneJson::error_handler_t::replace);
    }
}

// Numbers outside float range would overflow when stored in float fields.
std::string readFloats(const SceneJson& j, size_t minCount, size_t maxCount, float* out, const std::string& what) {
    // The size is checked before anything is written, so out needs room for maxCount floats and no
    // more.
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return expected(what, j);
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return expected(what, j);
        const double d = j[i].get<double>();
        // Written as a negated comparison so that NaN, for which every comparison is false, is
        // refused as well. 1e39 is a valid double but above FLT_MAX (about 3.4e38), so it stops
        // here.
        if (!(std::fabs(d) <= FLT_MAX)) return "number out of range in " + shown(j);
        out[i] = static_cast<float>(d);
    }
    return {};
}

std::string readVec2(const SceneJson& j, Value& out) {
    float f[2];
    std::string err = readFloats(j, 2, 2, f, "a 2D vector [x, y]");
    if (err.empty()) out = Value(Vec2(f[0], f[1]));
    return err;
}

std::string readVec3(const SceneJson& j, Value& out) {
    float f[3];
    std::string err = readFloats(j, 3, 3, f, "a 3D vector [x, y, z]");
    if (err.empty()) out = Value(Vec3(f[0], f[1], f[2]));
    return err;
}

// The number of elements decides the meaning: three are Euler angles, four a quaternion, which is
// scaled to unit length. [0, 0, 0, 2] has length 2 and is stored as [0, 0, 0, 1].
std::string readRotation(const SceneJson& j, Value& out) {
    float f[4];
    std::string err = readFloats(j, 3, 4, f, "Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
    if (!err.empty()) return err;
    if (j.size() == 3) {
        out = Value(euler(Vec3(f[0], f[1], f[2])));
        return {};
    }
    const Quat q = makeQuat(f[0], f[1], f[2], f[3]);
    const float length = glm::length(q);
    // Dividing by a length near zero would give huge or undefined components. The length can also
    // be infinite although each element fits a float: 1e30 squared overflows.
    if (!(length > 1e-6f) || !std::isfinite(length)) return "expected a quaternion of non-zero length, got " + shown(j);
    out = Value(q / length);
    return {};
}

// -1 marks a character that is no hex digit, which the caller must test before using the result.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string readColor(const SceneJson& j, Value& out) {
    const std::string what = "a colour [r, g, b], [r, g, b, a] or \"#rrggbb\", \"#rrggbbaa\"";
    // Alpha starts at 1, so the forms without it give an opaque colour.
    float c[4] = {1, 1, 1, 1};
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        // '#' plus three or four pairs of digits: with these two sizes s[i + 1] below stays inside
        // the string.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return expected(what, j);
        for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
            const int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
            if (hi < 0 || lo < 0) return expected(what, j);
            // "#ff8000" gives 255/255 = 1, 128/255 = about 0.502 and 0.
            c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
    } else if (std::string err = readFloats(j, 3, 4, c, what); !err.empty()) {
        return err;
    }
    // Components from a list are stored as given, not clamped to 0..1; the hex form cannot leave
    // that range.
    out = Value(Color{c[0], c[1], c[2], c[3]});
    return {};
}

// Accepts a number by its value, not its spelling: 3.0 is read as 3, while 3.5 is a mismatch.
std::string readInteger(const SceneJson& j, const FieldType& t, Value& out) {
    const std::string mismatch = expected(t.describe(), j);
    long long n = 0;
    // Must come before the is_number_integer test, which is true for unsigned numbers too: there a
    // value above LLONG_MAX would turn negative instead of being reported.
    if (j.is_number_unsigned()) {
        if (j.get<unsigned long long>() > static_cast<unsigned long long>(LLONG_MAX)) return "number out of range: " + shown(j);
        n = static_cast<long long>(j.get<unsigned long long>());
    } else if (j.is_number_integer()) {
        n = j.get<long long>();
    } else if (j.is_number_float()) {
        const double d = j.get<double>();
        // The bound lies just below 2^63 (about 9.223e18), which keeps the cast below defined. NaN
        // fails the floor comparison, infinity the bound.
        if (std::floor(d) != d || std::fabs(d) >= 9.2e18) return mismatch;
        n = static_cast<long long>(d);
    } else {
        return mismatch;
    }
    // Unsigned fields also travel as a signed long long, so their largest readable value is
    // LLONG_MAX.
    if (t.kind == FieldKind::UInt && n < 0) return mismatch;
    out = Value(n);
    return {};
}

// A name must match exactly, including case, and is stored as text; a number is stored as an
// index. With three names, 0 to 2 pass and 3 is refused. A type without names takes any
// non-negative integer that fits a long long, but no string.
std::string readEnum(const SceneJson& j, const FieldType& t, Value& out) {
    if (j.is_string() && !t.enumNames.empty()) {
        const std::string& s = j.get_ref<const std::string&>();
        for (const auto& name : t.enumNames)
            if (name == s) {
                out = Value(s);
                return {};
            }
    } else if (j.is_number_integer()) {
        const long long n = j.get<long long>();
        // An unsigned number above LLONG_MAX arrives here as a negative one and is refused by the
        // first test.
        if (n >= 0 && (t.enumNames.empty() || n < static_cast<long long>(t.enumNames.size()))) {
            out = Value(n);
            return {};
        }
    }
    return expected(t.describe(), j);
}

} // namespace

std::string at(const std::string& path, std::string_view key) {
    const bool longKey = key.size() > kShownLength;
    // Cut before escaping, so that an escape pair is never split; the room for the three dots is
    // taken off here.
    if (longKey) key = key.substr(0, kShownLength - 3);
    std::string out;
    // every field value gets its path: keys without '~' or '/' are copied in one piece
    out.reserve(path.size() + 1 + key.size() + (longKey ? 3 : 0));
    out += path;
    out += '/';
    if (key.find_first_of("~/") == std::string_view::npos) {
        out += key;
    } else {
        // Each character is translated once, so the '~' of a fresh escape is not escaped again:
        // "a/b~c" becomes "a~1b~0c".
        for (char c : key) {
            if (c == '~') out += "~0";
            else if (c == '/') out += "~1";
            else out += c;
        }
    }
    if (longKey) out += "...";
    return out;
}

std::string at(const std::string& path, size_t index) {
    // A 64-bit index has at most 20 digits, so to_chars cannot run out of room and its error code
    // needs no check.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
    std::string out;
    out.reserve(path.size() + 1 + static_cast<size_t>(end - digits));
    out += path;
    out += '/';
    out.append(digits, end);
    return out;
}

// Climbs through the parents to the path that holds written text, then adds one key or index per
// level on the way back. key_ is only a view, so the key's characters must still exist when this
// is called, just like the parents.
std::string JsonPath::str() const {
    if (text_) return *text_;
    return isIndex_ ? at(parent_->str(), index_) : at(parent_->str(), key_);
}

std::string shown(const SceneJson& j) {
    std::string s;
    writeShort(j, s);
    return shortened(s);
}

// null is handled apart because its kind and its text are the same word, which would otherwise
// appear twice.
std::string expected(const std::string& what, const SceneJson& got) {
    return "expected " + what + ", got " + (got.is_null() ? std::string("null") : std::string(jsonKind(got)) + " " + shown(got));
}

// The kinds that are not plain are listed, so a newly added kind counts as plain until it is named
// here; readPlainValue then reports a mismatch for it until it gets a case there.
bool isPlainKind(FieldKind kind) {
    switch (kind) {
    case FieldKind::Object:
    case FieldKind::Transform:
    case FieldKind::Component:
    case FieldKind::Asset:
    case FieldKind::List:
    case FieldKind::Binding: return false;
    default: return true;
    }
}

std::string readPlainValue(const SceneJson& j, const FieldType& t, Value& out) {
    switch (t.kind) {
    case FieldKind::Bool:
        if (!j.is_boolean()) return expected(t.describe(), j);
        out = Value(j.get<bool>());
        return {};
    case FieldKind::Int:
    case FieldKind::UInt: return readInteger(j, t, out);
    case FieldKind::Float:
        if (!j.is_number()) return expected(t.describe(), j);
        // The value is passed on as a double, but its range is checked against float, as in
        // readFloats.
        if (!(std::fabs(j.get<double>()) <= FLT_MAX)) return "number out of range: " + shown(j);
        out = Value(j.get<double>());
        return {};
    case FieldKind::String:
        if (!j.is_string()) return expected(t.describe(), j);
        out = Value(j.get<std::string>());
        return {};
    case FieldKind::Enum: return readEnum(j, t, out);
    case FieldKind::Vec2: return readVec2(j, out);
    case FieldKind::Vec3: return readVec3(j, out);
    case FieldKind::Color: return readColor(j, out);
    case FieldKind::Quat: return readRotation(j, out);
    // The kinds for which isPlainKind is false end here, so calling this for one of them gives a
    // message and leaves out untouched.
    default: return expected(t.describe(), j);
    }
}

} // namespace ds
