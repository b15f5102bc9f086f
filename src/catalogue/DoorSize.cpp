/*
 * Holds the lists of common door sizes and turns millimetres into centimetre text.
 */
#include "catalogue/DoorSize.h"

#include "platform/services/Culture.h"

#include <algorithm>
#include <cstdlib>

namespace ds {

const std::vector<int>& commonDoorWidths() {
    static const std::vector<int> widths{730, 780, 830, 880, 930};
    return widths;
}

const std::vector<int>& commonDoorHeights() {
    static const std::vector<int> heights{2015, 2115, 2315};
    return heights;
}

// Width and height are looked up separately, so any listed width goes with any listed height.
bool isCommonDoorSize(const DoorSize& size) {
    const auto& w = commonDoorWidths();
    const auto& h = commonDoorHeights();
    return std::find(w.begin(), w.end(), size.width) != w.end() && std::find(h.begin(), h.end(), size.height) != h.end();
}

// 2115 gives 211.5 with one decimal; 830 gives 83 with none, as it divides evenly by ten.
std::string centimetresText(int millimetres) {
    // whole centimetres without a decimal sign; millimetres as one decimal
    return Culture::current().formatNumber(millimetres / 10.0, std::abs(millimetres) % 10 ? 1 : 0);
}

std::string doorSizeText(const DoorSize& size) {
    return centimetresText(size.width) + " \xC3\x97 " + centimetresText(size.height) + " cm";
}

} // namespace ds
