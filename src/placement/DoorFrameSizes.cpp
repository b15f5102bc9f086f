/*
 * Converts a leaf size from millimetres to metres; the other measures keep their defaults.
 */
#include "placement/DoorFrameSizes.h"

namespace ds {

DoorFrameSizes frameSizesFor(const DoorSize& size) {
    DoorFrameSizes f;
    f.leafWidth = float(size.width) / 1000;
    f.leafHeight = float(size.height) / 1000;
    return f;
}

} // namespace ds
