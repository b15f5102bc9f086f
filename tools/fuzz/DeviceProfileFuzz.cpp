// libFuzzer target: device profile text. A profile that is accepted keeps within what a phone or
// tablet can have; one that is refused says why.
#include "platform/device/DeviceProfile.h"

#include <cmath>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> errors;
    const auto profile =
        ds::parseDeviceProfile(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", errors);
    if (!profile) {
        if (errors.empty()) __builtin_trap();
        return 0;
    }
    if (profile->screenWidth < 1 || profile->screenWidth > 4096 || profile->screenHeight < 1 ||
        profile->screenHeight > 4096 || !std::isfinite(profile->screenDensity))
        __builtin_trap();
    const ds::SimulatedRoom& room = profile->room;
    for (float v : {room.width, room.depth, room.height, room.behind})
        if (!std::isfinite(v) || v <= 0) __builtin_trap();
    if (room.behind >= room.depth) __builtin_trap();
    (void)ds::initialDeviceState(*profile);
    return 0;
}
