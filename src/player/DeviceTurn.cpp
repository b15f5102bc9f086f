#include "player/DeviceTurn.h"

#include <algorithm>
#include <cmath>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace ds {
namespace {

std::optional<float> g_firstAlpha;
std::optional<DeviceTurn> g_turn;

// Degrees folded into (-180, 180].
float folded(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

} // namespace

void feedDeviceOrientation(float alpha, float beta, float /*gamma*/) {
    if (!std::isfinite(alpha) || !std::isfinite(beta)) return;
    if (!g_firstAlpha) g_firstAlpha = alpha;
    // the phone's camera looks out of its back: upright (beta 90) it looks ahead, tilted back
    // (beta above 90) it looks up; alpha grows turning left
    g_turn = DeviceTurn{folded(*g_firstAlpha - alpha), std::clamp(beta - 90.0f, -80.0f, 80.0f)};
}

std::optional<DeviceTurn> deviceTurn() { return g_turn; }

void resetDeviceTurn() {
    g_firstAlpha.reset();
    g_turn.reset();
}

} // namespace ds

#ifdef __EMSCRIPTEN__
// Called by the page (web/doorsight-pre.js) on each deviceorientation event; here, beside what it
// feeds, so that the linker keeps it.
extern "C" EMSCRIPTEN_KEEPALIVE void doorsightDeviceOrientation(double alpha, double beta, double gamma) {
    ds::feedDeviceOrientation(float(alpha), float(beta), float(gamma));
}
#endif
