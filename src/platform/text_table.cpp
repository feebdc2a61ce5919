#include "platform/text_table.h"

#include "platform/vb_format.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <stdexcept>
#include <type_traits>

namespace orvex {

double NumberKey(std::string_view text)
{
    // Plain decimals (the great majority of cells) need none of Val's rules. Up to 15
    // digits with at most 22 after the point, the digits as a whole number divided by a
    // power of ten is the correctly rounded value, as the full conversion gives it.
    static constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    {
        size_t j = !text.empty() && text.front() == '-' ? 1 : 0;
        uint64_t digits = 0;
        int count = 0, fraction = -1;
        for (; j < text.size() && count <= 15; ++j) {
            const char c = text[j];
            if (c >= '0' && c <= '9') {
                digits = digits * 10 + static_cast<uint64_t>(c - '0');
                ++count;
                if (fraction >= 0) ++fraction;
            } else if (c == '.' && fraction < 0) {
                fraction = 0;
            } else {
                break;
            }
        }
        const bool leadingDigit = count > 0 && text[text.front() == '-' ? 1 : 0] != '.';
        if (j == text.size() && leadingDigit && count <= 15 && fraction != 0) {
            const double value = static_cast<double>(digits) / kTens[fraction < 0 ? 0 : fraction];
            return text.front() == '-' ? -value : value;
        }
    }
    size_t i = !text.empty() && text.front() == '-' ? 1 : 0;
    const size_t digitsFrom = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    bool plain = i > digitsFrom;
    if (plain && i < text.size() && text[i] == '.') {
        const size_t fractionFrom = ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        plain = i > fractionFrom;
    }
    if (plain && i == text.size()) {
        double value = 0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        if (result.ec == std::errc() && result.ptr == text.data() + text.size()) return value;
    }
    return Val(std::string(text));
}

double DateKey(std::string_view text)
{
    const size_t a = text.find('/');
    const size_t b = a == std::string_view::npos ? a : text.find('/', a + 1);
    if (b == std::string_view::npos) return 0;
    try {
        const double day = Val(std::string(text.substr(0, a))), month = Val(std::string(text.substr(a + 1, b - a - 1)));
        const std::string yearText = Trim(std::string(text.substr(b + 1)));
        double year = Val(yearText);
        if (yearText.size() == 2) year += 2000;
        return year * 10000 + month * 100 + day;
    } catch (const NumberOverflow&) {
        return 0;
    }
}

void TextTable::Place(size_t cell, size_t offset, size_t length, uint32_t buffer)
{
    if (offset >= kSetLater || length >= kSetLater - offset) throw std::length_error("a table's texts exceed 2 GB");
    offsets_[cell] = static_cast<uint32_t>(offset) | buffer;
    if (lengths_[cell] == kLong) longLengths_.erase(cell);
    if (length < kLong) {
        lengths_[cell] = static_cast<uint8_t>(length);
    } else {
        lengths_[cell] = kLong;
        longLengths_[cell] = static_cast<uint32_t>(length);
    }
}

std::vector<std::string> TextTable::RowTexts(size_t row) const
{
    std::vector<std::string> texts;
    texts.reserve(cols_);
    for (size_t c = 0; c < cols_; ++c) texts.emplace_back(Text(row, c));
    return texts;
}

void TextTable::SetText(size_t row, size_t col, std::string_view text)
{
    const size_t cell = order_[row] * cols_ + col;
    if (TextAt(cell) == text) return;
    // The old text stays behind unused: edits are few beside the texts read.
    Place(cell, set_.size(), text.size(), kSetLater);
    set_.append(text);
}

void TextTable::SetRows(size_t rows)
{
    const size_t stored = order_.size();
    if (rows < stored) {
        // Rows stored at `rows` and after go, wherever they are shown.
        std::erase_if(order_, [rows](uint32_t r) { return r >= rows; });
    } else {
        for (size_t r = stored; r < rows; ++r) order_.push_back(static_cast<uint32_t>(r));
    }
    const size_t cells = rows * cols_;
    std::erase_if(longLengths_, [cells](const auto& entry) { return entry.first >= cells; });
    offsets_.resize(cells);
    lengths_.resize(cells);
}

void TextTable::AddRowOfPlaces(const std::vector<std::pair<size_t, size_t>>& places)
{
    const size_t first = offsets_.size();
    offsets_.resize(first + cols_);
    lengths_.resize(first + cols_);
    order_.push_back(static_cast<uint32_t>(order_.size()));
    for (size_t c = 0; c < cols_ && c < places.size(); ++c) Place(first + c, places[c].first, places[c].second, 0);
}

void TextTable::AdoptText(std::string text)
{
    if (!text_.empty()) throw std::logic_error("a table's text is adopted once");
    text_ = std::move(text);
}

namespace {
// Sorts (key, stored row) pairs given in the order shown and writes the new order.
template <typename Key>
void SortOrder(std::vector<std::pair<Key, uint32_t>>& keys, bool ascending, std::vector<uint32_t>& order)
{
    if (ascending)
        std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    else std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return b.first < a.first; });
    for (size_t i = 0; i < keys.size(); ++i) order[i] = keys[i].second;
}
} // namespace

std::vector<uint32_t> SortedOrder(const std::vector<std::string>& texts, SortKind kind, bool ascending)
{
    std::vector<uint32_t> order(texts.size());
    if (kind == SortKind::Text) {
        std::vector<std::pair<std::string_view, uint32_t>> keys(texts.size());
        for (uint32_t i = 0; i < texts.size(); ++i) keys[i] = {texts[i], i};
        SortOrder(keys, ascending, order);
    } else {
        std::vector<std::pair<double, uint32_t>> keys(texts.size());
        for (uint32_t i = 0; i < texts.size(); ++i)
            keys[i] = {kind == SortKind::Date ? DateKey(texts[i]) : NumberKey(texts[i]), i};
        SortOrder(keys, ascending, order);
    }
    return order;
}

void TextTable::SortRows(size_t col, SortKind kind, bool ascending)
{
    if (col >= cols_ || order_.size() < 2) return;
    // The keys are taken in storage order, where the cells lie one after another, and
    // then gathered in the order shown, which the sort keeps among equal keys. The keys
    // by storage go before the sort, whose own buffer needs the room: a sort of a table
    // of many rows holds no more than the pairs and that buffer at once.
    const size_t stored = offsets_.size() / cols_;
    const auto sort = [this, ascending](auto byStored) {
        using Key = typename decltype(byStored)::value_type;
        std::vector<std::pair<Key, uint32_t>> keys(order_.size());
        for (size_t i = 0; i < order_.size(); ++i) keys[i] = {byStored[order_[i]], order_[i]};
        byStored = {};
        SortOrder(keys, ascending, order_);
    };
    if (kind == SortKind::Text) {
        // Texts as bytes: Windows-1252 character codes.
        std::vector<std::string_view> texts(stored);
        for (size_t r = 0; r < stored; ++r) texts[r] = TextAt(r * cols_ + col);
        sort(std::move(texts));
    } else {
        std::vector<double> values(stored);
        for (size_t r = 0; r < stored; ++r) {
            const std::string_view text = TextAt(r * cols_ + col);
            values[r] = kind == SortKind::Date ? DateKey(text) : NumberKey(text);
        }
        sort(std::move(values));
    }
}

} // namespace orvex
