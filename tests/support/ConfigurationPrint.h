#pragma once
// How a failing check shows a door configuration. Every test file that compares configurations
// includes this, so all of them print alike.
#include "sharing/DoorConfiguration.h"

#include <ostream>

namespace ds {

inline void PrintTo(const DoorConfiguration& c, std::ostream* out) {
    *out << c.serie << "/" << c.door << " " << c.kleur << " " << c.beslag << " " << c.draairichting
         << (c.schuifdeur ? " schuifdeur " : " ") << c.schuifsysteem << " " << c.maat.width << "x" << c.maat.height;
}

} // namespace ds
