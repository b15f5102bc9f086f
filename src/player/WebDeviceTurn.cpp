#include "player/DeviceTurn.h"

#include <emscripten.h>

// Called by the page (web/doorsight-pre.js) on each deviceorientation event.
extern "C" EMSCRIPTEN_KEEPALIVE void doorsightDeviceOrientation(double alpha, double beta, double gamma) {
    ds::feedDeviceOrientation(float(alpha), float(beta), float(gamma));
}
