#pragma once
// The app's uniform random numbers and GUIDs.
#include <cstdint>
#include <string>

namespace ds {

float randomValue();                      // uniform in [0, 1], both ends included
void setRandomSeed(std::uint64_t seed);   // repeatable sequences for scripted runs
std::string newGuid();                    // random (version 4), "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx" in lower case

} // namespace ds
