// A table of cell texts kept compactly for grids of many rows: every text lies in one
// character buffer and a cell is a place in it, so a table read from a file can keep
// the file's own text instead of a string for each cell. The rows are shown through an
// order of their own, so a sort moves indexes, never texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvex {

// How a sort compares the cells of a column: texts by character code; numbers by the
// leading number of each text (Val: 0 when there is none); dates by calendar day.
enum class SortKind { Text, Number, Date };

// The leading number of a text, exactly as Val reads it.
double NumberKey(std::string_view text);
// A day/month/year text as yyyymmdd (a two-digit year is 20yy); 0 when it is no such date.
double DateKey(std::string_view text);
// The order that sorts `texts` by `kind`: the index of the first text, then of the next;
// texts that compare equal keep their order.
std::vector<uint32_t> SortedOrder(const std::vector<std::string>& texts, SortKind kind, bool ascending);

class TextTable {
public:
    TextTable() = default;
    explicit TextTable(size_t cols) : cols_(cols) {}

    size_t Rows() const { return order_.size(); }
    size_t Cols() const { return cols_; }

    // The text a cell shows; `row` counts in the order shown.
    std::string_view Text(size_t row, size_t col) const { return TextAt(order_[row] * cols_ + col); }
    std::vector<std::string> RowTexts(size_t row) const;
    void SetText(size_t row, size_t col, std::string_view text);
    // More or fewer rows: new rows (empty) go to the end of the order, and the rows
    // removed are those stored last.
    void SetRows(size_t rows);
    // The row's place in storage: it stays with the row through every sort.
    size_t StoredRow(size_t row) const { return order_[row]; }

    // Sorts the rows on a column; rows that compare equal keep their order.
    void SortRows(size_t col, SortKind kind, bool ascending);

    // ---- Filling from a text in memory -------------------------------------------------
    // Room for this many rows in all.
    void ReserveRows(size_t rows)
    {
        offsets_.reserve(rows * cols_), lengths_.reserve(rows * cols_), order_.reserve(rows);
    }
    // A row at the end whose cells are places (offset, length) in the text that AdoptText
    // hands over afterwards; `places` holds one pair a column.
    void AddRowOfPlaces(const std::vector<std::pair<size_t, size_t>>& places);
    // Takes the text the places refer to, once.
    void AdoptText(std::string text);

private:
    // A text set after the table was filled lies in a buffer of its own, so that the
    // large text read is never copied to make room.
    static constexpr uint32_t kSetLater = 0x80000000u;
    // A cell's place is its offset (with kSetLater: in set_) and its length. Cells are
    // short, so a length below kLong takes a byte; a longer one is kept aside by cell:
    // a table of a million cells holds five bytes a cell beside its text.
    static constexpr uint8_t kLong = 0xFF;
    std::string_view TextAt(size_t cell) const
    {
        const uint32_t offset = offsets_[cell];
        const std::string& buffer = offset & kSetLater ? set_ : text_;
        const size_t length = lengths_[cell] == kLong ? longLengths_.at(cell) : lengths_[cell];
        return {buffer.data() + (offset & ~kSetLater), length};
    }
    // Puts a place into a cell that exists; throws std::length_error beyond 2 GB of text.
    void Place(size_t cell, size_t offset, size_t length, uint32_t buffer);

    size_t cols_ = 0;
    std::string text_; // the text read
    std::string set_;  // texts set afterwards
    // Stored row by stored row.
    std::vector<uint32_t> offsets_;
    std::vector<uint8_t> lengths_;
    std::unordered_map<size_t, uint32_t> longLengths_;
    std::vector<uint32_t> order_; // the stored row shown in each row
};

} // namespace orvex
