#pragma once
// Lets scene files name an enum's values: specialise EnumNames<E> with a names() returning the
// enumerators by value. All an enum's own header needs; the reflection reads it (FieldType.h).
#include <string>
#include <vector>

namespace ds {

template <class E> struct EnumNames;

} // namespace ds
