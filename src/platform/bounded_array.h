// A table of two or more dimensions whose indices run between bounds of the caller's
// choosing (groups 0 to n, sections 1 to 11, capacity sets 1 to 2), as the program's
// records are laid out. Every index is checked: one outside its bounds throws
// SubscriptError instead of reading or writing beside the table.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvex {

class SubscriptError : public std::out_of_range {
public:
    SubscriptError() : std::out_of_range("Subscript out of range") {}
};

template <class T, size_t Rank>
class BoundedArray {
    static_assert(Rank >= 2, "a single dimension is a std::vector indexed from 0");

public:
    struct Bounds {
        int lower = 0;
        int upper = -1; // upper below lower: the dimension is empty
        size_t Count() const { return upper < lower ? 0 : static_cast<size_t>(upper - lower + 1); }
        bool operator==(const Bounds&) const = default;
    };

    BoundedArray() = default;

    // A fresh table of default values (ReDim), one {lower, upper} per dimension:
    // capacities.ReDim({{0, groups}, {1, 11}, {1, 2}}).
    void ReDim(std::initializer_list<Bounds> bounds)
    {
        if (bounds.size() != Rank) throw std::invalid_argument("one pair of bounds per dimension");
        std::copy(bounds.begin(), bounds.end(), bounds_.begin());
        data_.assign(Total(bounds_), T{});
    }

    // A new upper bound of the last dimension keeping every element that stays within
    // the bounds (ReDim Preserve).
    void ReDimPreserveLast(int upper)
    {
        std::array<Bounds, Rank> grown = bounds_;
        grown[Rank - 1].upper = upper;
        std::vector<T> data(Total(grown), T{});
        const size_t oldInner = bounds_[Rank - 1].Count();
        const size_t newInner = grown[Rank - 1].Count();
        const size_t keep = std::min(oldInner, newInner);
        const size_t outer = oldInner == 0 ? 0 : data_.size() / oldInner;
        for (size_t o = 0; o < outer; ++o)
            for (size_t k = 0; k < keep; ++k) data[o * newInner + k] = std::move(data_[o * oldInner + k]);
        bounds_ = grown;
        data_ = std::move(data);
    }

    template <class... Index>
    T& operator()(Index... index)
    {
        return data_[Offset({static_cast<int>(index)...})];
    }
    template <class... Index>
    const T& operator()(Index... index) const
    {
        return data_[Offset({static_cast<int>(index)...})];
    }

    // Bounds of a dimension, counted from 0 (LBound and UBound).
    int Lower(size_t dimension) const { return bounds_.at(dimension).lower; }
    int Upper(size_t dimension) const { return bounds_.at(dimension).upper; }
    bool Empty() const { return data_.empty(); }
    size_t Size() const { return data_.size(); }

    bool operator==(const BoundedArray& other) const = default;

private:
    static size_t Total(const std::array<Bounds, Rank>& bounds)
    {
        size_t total = 1;
        for (const Bounds& b : bounds) total *= b.Count();
        return total;
    }
    size_t Offset(const std::array<int, Rank>& index) const
    {
        size_t offset = 0;
        for (size_t d = 0; d < Rank; ++d) {
            const Bounds& b = bounds_[d];
            if (index[d] < b.lower || index[d] > b.upper) throw SubscriptError();
            offset = offset * b.Count() + static_cast<size_t>(index[d] - b.lower);
        }
        return offset;
    }

    std::array<Bounds, Rank> bounds_{};
    std::vector<T> data_;
};

} // namespace orvex
