// What the grids share about their columns: a setting kept for each column, in a list
// that grows only as far as the columns given one (a column past its end has the setting
// `none`), and the columns that fit at the right end.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

namespace orvex {

template <typename T>
T ColSetting(const std::vector<T>& settings, int col, T none)
{
    return col >= 0 && col < static_cast<int>(settings.size()) ? settings[static_cast<size_t>(col)] : none;
}

template <typename T>
void SetColSetting(std::vector<T>& settings, int col, T value, T none)
{
    if (col < 0) return;
    if (col >= static_cast<int>(settings.size())) settings.resize(static_cast<size_t>(col) + 1, none);
    settings[static_cast<size_t>(col)] = std::move(value);
}

// The leftmost column a grid scrolled to its right end shows after its columns that never
// scroll: the columns from it to the last one fit in `room` pixels. `start` is the first
// column that scrolls; `width(col)` a column's width.
template <typename Width>
int FirstFittingCol(int room, int start, int cols, Width width)
{
    int used = 0, left = cols;
    while (left > start && used + width(left - 1) <= room) used += width(--left);
    return std::clamp(left, start, std::max(start, cols - 1));
}

} // namespace orvex
