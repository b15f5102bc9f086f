/*
 * Turns a JSON description of a phone or tablet into a DeviceProfile, and a profile into the
 * DeviceState a simulated phone starts with. Parsing fills a profile that already holds its
 * defaults, so a member the JSON leaves out keeps its default, and one error of any kind discards
 * the whole profile. Errors are gathered in a list with the source and member path, so one pass
 * reports several mistakes. A profile is looked up either as a file, read directly, or by plain
 * name through the asset library, whose registered loader ends in the same file reader. That
 * loader must be registered before plain names can be loaded.
 */
#include "platform/device/DeviceProfile.h"

#include "platform/assets/AssetLibrary.h"

#include "platform/assets/JsonText.h"
#include "platform/input/SimulatedPhone.h"
#include "platform/core/FileSystem.h"
#include "platform/text/Quoted.h"

#include <nlohmann/json.hpp>

#include <array>
#include <filesystem>
#include <sstream>

namespace ds {

namespace {

using Json = nlohmann::json;

// The position in this table is the enumerator's value: Reader::named casts the index to the enum
// and fusionProviderName indexes with it. "VISION_ONLY" is read as value 2, so reordering the enum
// means reordering this too.
constexpr std::array kFusionNames{"PLATFORM_SENSOR_FUSION", "TRACKER_SENSOR_FUSION", "VISION_ONLY",
                                  "INVALID_OPERATION"};
constexpr std::array kPlatformNames{"Android", "Desktop"};
// Built from screenOrientationName so that profiles accept the same spellings. The order must
// follow the values of ScreenOrientation, as the index found here is cast to it.
const std::array kOrientationNames{screenOrientationName(ScreenOrientation::Portrait),
                                   screenOrientationName(ScreenOrientation::PortraitUpsideDown),
                                   screenOrientationName(ScreenOrientation::LandscapeLeft),
                                   screenOrientationName(ScreenOrientation::LandscapeRight)};

// For error messages: the platform table gives "Android", "Desktop", each name in its own quotes.
template <size_t N> std::string listNames(const std::array<const char*, N>& names) {
    std::string out;
    for (size_t i = 0; i < N; ++i) out += (i ? ", \"" : "\"") + std::string(names[i]) + "\"";
    return out;
}

// What a phone or tablet can have; beyond these a profile is a mistake (and a screen read back
// whole would not fit in memory).
constexpr long long kMinScreenSide = 64, kMaxScreenSide = 4096;
// Both ends are included, so a density of exactly 50 or 1000 is accepted.
struct Range {
    double lo, hi;
};
constexpr Range kDensity{50, 1000};  // dots per inch
constexpr Range kRoomSide{0.5, 100}; // metres
constexpr Range kBehind{0.05, 100};

// Stream formatting drops trailing zeros: 0.5 gives "0.5", where std::to_string would give
// "0.500000".
std::string shortNumber(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Reads the members of one JSON object, reporting wrong types and unknown members by path.
class Reader {
public:
    // Keeps references to both arguments, which must outlive the reader.
    Reader(const std::string& source, std::vector<std::string>& errors) : source_(source), errors_(errors) {}

    void fail(const std::string& path, const std::string& what) { errors_.push_back(source_ + ": " + path + ": " + what); }

    // False only when j is not an object. Unknown members are reported but still give true, so the
    // caller goes on to check the known ones and their errors appear in the same run.
    bool object(const Json& j, const std::string& path, std::initializer_list<const char*> known) {
        if (!j.is_object()) {
            fail(path, "expected an object");
            return false;
        }
        for (const auto& [key, value] : j.items()) {
            bool ok = false;
            for (const char* k : known) ok = ok || key == k;
            if (!ok) fail(path + "." + shortened(key), "unknown member");
        }
        return true;
    }

    // As in the other readers below, an absent member or one of the wrong type leaves out as it
    // was. The contains check must come first, because operator[] on a const Json has no defined
    // result for a missing key.
    void boolean(const Json& parent, const std::string& path, const char* key, bool& out) {
        if (!parent.contains(key)) return;
        const Json& v = parent[key];
        if (v.is_boolean()) out = v.get<bool>();
        else fail(path + "." + key, "expected true or false");
    }

    void wholeNumber(const Json& parent, const std::string& path, const char* key, long long lo, long long hi, int& out) {
        if (!parent.contains(key)) return;
        const Json& v = parent[key];
        // 1080 passes but 1080.0 does not, as JSON numbers with a fraction are not integers here.
        // The range is checked as long long before the value is narrowed to int.
        if (v.is_number_integer() && v.get<long long>() >= lo && v.get<long long>() <= hi) out = v.get<int>();
        else fail(path + "." + key, "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    }

    void number(const Json& parent, const std::string& path, const char* key, Range range, float& out) {
        if (!parent.contains(key)) return;
        const Json& v = parent[key];
        // Whole numbers are accepted too. The comparison is made in double, before rounding to
        // float.
        if (v.is_number() && v.get<double>() >= range.lo && v.get<double>() <= range.hi) out = v.get<float>();
        else fail(path + "." + key, "expected a number from " + shortNumber(range.lo) + " to " + shortNumber(range.hi));
    }

    void text(const Json& parent, const std::string& path, const char* key, std::string& out) {
        if (!parent.contains(key)) return;
        const Json& v = parent[key];
        if (v.is_string() && !v.get<std::string>().empty()) out = v.get<std::string>();
        else fail(path + "." + key, "expected a non-empty string");
    }

    template <class E, size_t N>
    void named(const Json& parent, const std::string& path, const char* key, const std::array<const char*, N>& names,
               E& out) {
        if (!parent.contains(key)) return;
        const Json& v = parent[key];
        // The match is exact, case included. A value that is not a string ends in the same error
        // as an unknown name.
        if (v.is_string())
            for (size_t i = 0; i < N; ++i)
                if (v.get<std::string>() == names[i]) {
                    out = static_cast<E>(i);
                    return;
                }
        fail(path + "." + key, "expected one of " + listNames(names));
    }

private:
    const std::string& source_;
    std::vector<std::string>& errors_;
};

} // namespace

// at() throws std::out_of_range for a value outside the table.
const char* fusionProviderName(FusionProvider provider) { return kFusionNames.at(static_cast<size_t>(provider)); }
const char* runtimePlatformName(RuntimePlatform platform) { return kPlatformNames.at(static_cast<size_t>(platform)); }

std::shared_ptr<DeviceProfile> parseDeviceProfile(const std::string& text, const std::string& source,
                                                  std::vector<std::string>& errors) {
    Json j;
    if (std::string why; !parseJsonText(text, j, why)) {
        errors.push_back(source + ": not valid JSON: " + why);
        return nullptr;
    }
    // The caller's list may already hold errors from elsewhere, so failure is judged by growth:
    // entering with 2 entries and leaving with 2 is a success.
    const size_t before = errors.size();
    Reader r(source, errors);
    auto profile = std::make_shared<DeviceProfile>();
    if (!r.object(j, "$", {"screen", "orientation", "locale", "platform", "gyroscope", "androidSdkLevel",
                           "runsFromExpansionFile", "ar", "room"}))
        return nullptr;
    // j is not const, so j["screen"] on a missing key would insert a null member; contains is
    // asked first. The same holds for "ar" and "room" below.
    if (j.contains("screen") && r.object(j["screen"], "$.screen", {"width", "height", "density"})) {
        r.wholeNumber(j["screen"], "$.screen", "width", kMinScreenSide, kMaxScreenSide, profile->screenWidth);
        r.wholeNumber(j["screen"], "$.screen", "height", kMinScreenSide, kMaxScreenSide, profile->screenHeight);
        r.number(j["screen"], "$.screen", "density", kDensity, profile->screenDensity);
    }
    r.named(j, "$", "orientation", kOrientationNames, profile->orientation);
    r.text(j, "$", "locale", profile->locale);
    r.named(j, "$", "platform", kPlatformNames, profile->platform);
    r.boolean(j, "$", "gyroscope", profile->gyroscope);
    r.wholeNumber(j, "$", "androidSdkLevel", 1, 100, profile->androidSdkLevel);
    r.boolean(j, "$", "runsFromExpansionFile", profile->runsFromExpansionFile);
    if (j.contains("ar") && r.object(j["ar"], "$.ar", {"deviceTracker", "fusionProvider"})) {
        r.boolean(j["ar"], "$.ar", "deviceTracker", profile->deviceTracker);
        r.named(j["ar"], "$.ar", "fusionProvider", kFusionNames, profile->fusionProvider);
    }
    if (j.contains("room") && r.object(j["room"], "$.room", {"width", "depth", "height", "behind"})) {
        SimulatedRoom& room = profile->room;
        r.number(j["room"], "$.room", "width", kRoomSide, room.width);
        r.number(j["room"], "$.room", "depth", kRoomSide, room.depth);
        r.number(j["room"], "$.room", "height", kRoomSide, room.height);
        r.number(j["room"], "$.room", "behind", kBehind, room.behind);
        // Checked after both members are read, so it also covers a room that gives only one of
        // them, against the other's default. Equal values are refused.
        if (room.behind >= room.depth) r.fail("$.room.behind", "expected less than the room's depth");
    }
    if (errors.size() != before) return nullptr;
    return profile;
}

std::shared_ptr<DeviceProfile> loadDeviceProfileFile(const std::string& path, std::vector<std::string>& errors) {
    Bytes bytes;
    if (std::string why = readAllBytes(path, bytes); !why.empty()) {
        errors.push_back(path + ": cannot read the device profile: " + why);
        return nullptr;
    }
    auto profile = parseDeviceProfile(std::string(bytes.begin(), bytes.end()), path, errors);
    // The name comes from the file, not from the JSON: "devices/tablet.json" gives "tablet".
    if (profile) profile->name = std::filesystem::path(path).stem().string();
    return profile;
}

namespace {
// An empty list gives an empty string, which is how callers clear their error text on success.
std::string joined(const std::vector<std::string>& errors) {
    std::string out;
    for (const auto& e : errors) out += (out.empty() ? "" : "; ") + e;
    return out;
}
} // namespace

std::shared_ptr<DeviceProfile> findDeviceProfile(const std::string& nameOrFile, std::string& error) {
    if (namesFile(nameOrFile)) {
        std::vector<std::string> errors;
        auto profile = loadDeviceProfileFile(nameOrFile, errors);
        error = joined(errors);
        return profile;
    }
    // The name becomes part of an asset path; an empty one would ask for "devices/.json".
    if (nameOrFile.empty() || nameOrFile.starts_with(".")) {
        error = "'" + nameOrFile + "' is not a device profile name";
        return nullptr;
    }
    return AssetLibrary::global().load<DeviceProfile>("devices/" + nameOrFile + ".json", &error);
}

DeviceState initialDeviceState(const DeviceProfile& profile) {
    DeviceState state;
    state.screenWidth = profile.screenWidth;
    state.screenHeight = profile.screenHeight;
    state.screenDpi = profile.screenDensity;
    state.screenOrientation = profile.orientation;
    state.gyroSupported = profile.gyroscope;
    // Screen and device orientation are separate enums, so they are matched by enumerator and not
    // by casting the value.
    switch (profile.orientation) {
    case ScreenOrientation::Portrait: state.orientation = DeviceOrientation::Portrait; break;
    case ScreenOrientation::PortraitUpsideDown: state.orientation = DeviceOrientation::PortraitUpsideDown; break;
    case ScreenOrientation::LandscapeLeft: state.orientation = DeviceOrientation::LandscapeLeft; break;
    case ScreenOrientation::LandscapeRight: state.orientation = DeviceOrientation::LandscapeRight; break;
    }
    setPhoneOrientation(state, state.orientation);
    holdPhone(state, state.phone, 0); // upright, looking level
    return state;
}

// The loader holds the library by reference, so it must not be called after the library is gone.
void registerDeviceProfileLoader(AssetLibrary& library) {
    library.addLoader(DeviceProfile::kAssetType, [&library](const std::string& reference, std::string& error) {
        std::string why;
        const std::filesystem::path file = library.locate(reference, why);
        if (file.empty()) {
            // When something exists at the resolved path, the reason from locate is the useful
            // message; otherwise the profile is simply reported as absent.
            error = std::filesystem::exists(library.resolve(reference))
                        ? why
                        : "no device profile " + reference + " in " + library.root().string();
            // The lambda's return type is deduced, so this must have the same type as the return
            // at its end; a plain nullptr would not compile.
            return std::shared_ptr<Asset>();
        }
        std::vector<std::string> errors;
        std::shared_ptr<Asset> profile = loadDeviceProfileFile(file.string(), errors);
        if (profile) profile->name = std::filesystem::path(reference).stem().string(); // not a link target's
        error = joined(errors);
        return profile;
    });
}

} // namespace ds
