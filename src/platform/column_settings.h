// A setting kept for each column of a grid, in a list that grows only as far as the
// columns given one: a column past its end has the setting `none`.
#pragma once

#include <utility>
#include <vector>

namespace orvex {

template <typename T> T ColSetting(const std::vector<T>& settings, int col, T none)
{
    return col >= 0 && col < static_cast<int>(settings.size()) ? settings[static_cast<size_t>(col)] : none;
}

template <typename T> void SetColSetting(std::vector<T>& settings, int col, T value, T none)
{
    if (col < 0) return;
    if (col >= static_cast<int>(settings.size())) settings.resize(static_cast<size_t>(col) + 1, none);
    settings[static_cast<size_t>(col)] = std::move(value);
}

} // namespace orvex
