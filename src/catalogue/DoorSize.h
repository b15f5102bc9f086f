#pragma once
// A door leaf's size as it is ordered: width and height in millimetres, from the common sizes.
#include <string>
#include <vector>

namespace ds {

struct DoorSize {
    int width = 930;  // mm
    int height = 2115; // mm
    bool operator==(const DoorSize&) const = default;
};

// The door models are made at this size, in metres; the room shows a door at its own size by
// scaling its model's leaf.
inline constexpr float kModelLeafWidth = 0.93f;
inline constexpr float kModelLeafHeight = 2.115f;
inline constexpr float kModelLeafThickness = 0.04f;

const std::vector<int>& commonDoorWidths();  // 730 ... 930, narrow to wide
const std::vector<int>& commonDoorHeights(); // 2015, 2115, 2315
bool isCommonDoorSize(const DoorSize& size);

// Centimetres as the customer reads them: "83", "211,5" (the current culture's decimal sign).
std::string centimetresText(int millimetres);
// "83 × 211,5 cm": width by height.
std::string doorSizeText(const DoorSize& size);

} // namespace ds
