#pragma once
// The ids of the buttons and edits of the memory utilities' dialogs
// (averaging, difference, sum, shift and smoothing), memory 1 first. Their
// templates are resources::DialogTemplate's.

#include <array>
#include <initializer_list>
#include <utility>

namespace resources {

using MemoryButtons = std::array<int, 20>;

// Ids of consecutive runs (first id, count), in memory order.
constexpr MemoryButtons ButtonRuns(std::initializer_list<std::pair<int, int>> runs) {
    MemoryButtons ids{};
    std::size_t k = 0;
    for (const auto& [first, count] : runs)
        for (int i = 0; i < count; ++i) ids[k++] = first + i;
    return ids;
}

// A radio button that stands for a shift in dB.
struct ShiftButton {
    int id;
    int db;
};
using ShiftButtons = std::array<ShiftButton, 5>;

inline constexpr MemoryButtons kAverageInputBoxes = ButtonRuns({{1135, 20}});
inline constexpr MemoryButtons kAverageResultButtons = ButtonRuns({{1532, 10}, {1185, 1}, {1542, 1}, {1187, 8}});
inline constexpr ShiftButtons kAverageShiftButtons{{{1197, 0}, {1196, 5}, {1195, 10}, {1543, -5}, {1544, -10}}};

// The difference and sum dialogs share their ids.
inline constexpr MemoryButtons kFirstMemoryButtons = ButtonRuns({{1546, 1}, {1548, 2}, {1551, 1}, {1553, 16}});
inline constexpr MemoryButtons kSecondMemoryButtons = ButtonRuns({{1569, 12}, {1232, 3}, {1581, 5}});
inline constexpr MemoryButtons kCombineResultButtons = ButtonRuns({{1259, 20}});

inline constexpr MemoryButtons kShiftMemoryButtons = ButtonRuns({{1235, 20}});
inline constexpr int kShiftEdit = 1255;

inline constexpr MemoryButtons kSmoothMemoryButtons = ButtonRuns({{1204, 20}});
inline constexpr int kSmoothRangeEdit = 1203;
inline constexpr ShiftButtons kSmoothShiftButtons{{{1224, 0}, {1225, 5}, {1227, 10}, {1226, -5}, {1228, -10}}};

}  // namespace resources
