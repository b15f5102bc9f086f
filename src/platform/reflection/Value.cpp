/*
 * Reads a number out of a reflected value and names its kind for messages, both by looking at
 * which alternative the variant holds.
 */
#include "platform/reflection/Value.h"

namespace ds {

double Value::number() const {
    if (auto* i = std::get_if<long long>(&data)) return static_cast<double>(*i);
    if (auto* d = std::get_if<double>(&data)) return *d;
    return 0;
}

const char* Value::kindName() const {
    // The cases follow the order of the alternatives in Value::Data, counted from 0, so both must
    // change together.
    switch (data.index()) {
    case 0: return "nothing";
    case 1: return "a bool";
    case 2: return "an integer";
    case 3: return "a number";
    case 4: return "a string";
    case 5: return "a 2D vector";
    case 6: return "a 3D vector";
    case 7: return "a colour";
    case 8: return "a quaternion";
    case 9: return "a reference";
    case 10: return "an asset";
    case 11: return "a list";
    }
    return "a value";
}

} // namespace ds
