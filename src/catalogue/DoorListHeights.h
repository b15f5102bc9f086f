#pragma once
// The door list's content heights, one per featured series: DeurScrollViewManager's handlers set
// them, and the content tool checks each against its series' doors in doors.csv. A featured series
// that gains or loses a row of doors changes its height here, and only here.
#include <array>
#include <optional>
#include <string_view>

namespace ds {

struct DoorListHeight {
    std::string_view handler; // the DeurScrollViewManager operation
    float height;             // the content height it sets
};

inline constexpr std::array<DoorListHeight, 8> kDoorListHeights{{
    {"morrowGekozen", 1724.5f},
    {"lindenGekozen", 8862.3f},
    {"quillGekozen", 1724.5f},
    {"sorrelGekozen", 2501.6f},
    {"halyardGekozen", 2503.2f},
    {"kestrelGekozen", 4909.1f},
    {"emberGekozen", 5662.3f},
    {"pewterGekozen", 2505.2f},
}};

// The door tiles' grid as SeriesManager lays it out by default.
inline constexpr float kDoorTileRowPitch = 422;
// The row pitch the main scene's door list sets (its SeriesManager.itemHeight: tiles of 400 on the
// 8 px grid, 24 apart), which the list heights above must show whole.
inline constexpr float kMainDoorListRowPitch = 424;
inline constexpr float kDoorTileColumnPitch = 561;
inline constexpr int kDoorTilesPerRow = 2;

// The height the handler of that name sets; none for a name no handler has.
constexpr std::optional<float> doorListHeight(std::string_view handler) {
    for (const DoorListHeight& h : kDoorListHeights)
        if (h.handler == handler) return h.height;
    return std::nullopt;
}

} // namespace ds
