#pragma once
// The material finish of a hardware item. Scene files name the finishes.
#include "platform/reflection/EnumNames.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ds {

enum class BeslagMateriaal : std::int32_t {
    matChroom = 0,
    inox = 1,
    antiqueBrons = 2,
    chroom = 3,
    oldYellow = 4,
    matNikkel = 5,
    messing = 6,
    brons = 7,
    bruno = 8,
    matZwart = 9,
    nero = 10,
    ijzer = 11,
    roestVastStaal = 12, // stainless steel: the only finish a stainless-steel sliding system takes
    oldSilver = 13,
};

template <> struct EnumNames<BeslagMateriaal> {
    static std::vector<std::string> names() {
        return {"matChroom", "inox", "antiqueBrons", "chroom", "oldYellow", "matNikkel", "messing",
                "brons", "bruno", "matZwart", "nero", "ijzer", "roestVastStaal", "oldSilver"};
    }
};

} // namespace ds
