#pragma once
// std::from_chars / std::to_chars for float, also where the standard library lacks them (libc++ 13
// has the integer forms only). Same contract as the standard's: C-locale text, no leading blanks
// or '+'; to_chars writes the shortest text that reads back as the same float.
#include <charconv>

namespace ds {

std::from_chars_result floatFromChars(const char* first, const char* last, float& value);
std::to_chars_result floatToChars(char* first, char* last, float value);

// The forms built on the C library, used where the standard ones are missing; public so that
// tests can hold them to the standard ones.
std::from_chars_result portableFloatFromChars(const char* first, const char* last, float& value);
std::to_chars_result portableFloatToChars(char* first, char* last, float value);

} // namespace ds
