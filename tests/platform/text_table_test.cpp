// The compact table behind the large grids: cells as places in one text, edits, rows
// added and removed, and sorts through the order shown.
#include "platform/text_table.h"

#include "platform/vb_format.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvex {
namespace {

// A table filled from its texts as a reader fills it: every cell a place in one text.
TextTable Table(const std::vector<std::vector<std::string>>& rows)
{
    TextTable table(rows.front().size());
    std::string text;
    for (const auto& row : rows) {
        std::vector<std::pair<size_t, size_t>> places;
        for (const std::string& cell : row) {
            places.emplace_back(text.size(), cell.size());
            text += cell + ",";
        }
        table.AddRowOfPlaces(places);
    }
    table.AdoptText(text);
    return table;
}

std::vector<std::string> Column(const TextTable& table, size_t col)
{
    std::vector<std::string> texts;
    for (size_t r = 0; r < table.Rows(); ++r) texts.emplace_back(table.Text(r, col));
    return texts;
}

TEST(TextTable, CellsReadEditedAddedAndRemoved)
{
    TextTable table = Table({{"1022", "Tallow Creek"}, {"", "x"}, {"987", "Mill Race"}});
    EXPECT_EQ(table.Rows(), 3u);
    EXPECT_EQ(table.Cols(), 2u);
    EXPECT_EQ(table.RowTexts(0), (std::vector<std::string>{"1022", "Tallow Creek"}));
    EXPECT_EQ(table.Text(1, 0), "");

    table.SetText(1, 0, "0099");
    table.SetText(0, 1, "Tallow");
    EXPECT_EQ(Column(table, 0), (std::vector<std::string>{"1022", "0099", "987"}));
    EXPECT_EQ(Column(table, 1), (std::vector<std::string>{"Tallow", "x", "Mill Race"}));

    // Rows added are empty and shown last; removing takes those stored last.
    table.SortRows(0, SortKind::Text, true); // 0099, 1022, 987
    table.SetRows(4);
    EXPECT_EQ(Column(table, 0), (std::vector<std::string>{"0099", "1022", "987", ""}));
    EXPECT_EQ(table.StoredRow(3), 3u);
    table.SetRows(1); // only the row stored first stays, wherever it was shown
    EXPECT_EQ(table.RowTexts(0), (std::vector<std::string>{"1022", "Tallow"}));
}

// Most cells are short and keep their length in a byte; the lengths around that byte's
// end, read and set, must come back whole, through sorts and through rows removed and
// added again.
TEST(TextTable, CellsOfAnyLengthKeepTheirWholeText)
{
    const std::vector<size_t> lengths = {0, 1, 254, 255, 256, 70000};
    std::vector<std::vector<std::string>> rows;
    for (size_t i = 0; i < lengths.size(); ++i)
        rows.push_back({std::string(lengths[i], static_cast<char>('a' + i)), std::to_string(lengths.size() - i)});
    TextTable table = Table(rows);
    for (size_t i = 0; i < lengths.size(); ++i) EXPECT_EQ(table.Text(i, 0), rows[i][0]) << lengths[i];

    // Sorted on the second column the rows come in reverse, each with its own text.
    table.SortRows(1, SortKind::Number, true);
    for (size_t i = 0; i < lengths.size(); ++i) EXPECT_EQ(table.Text(i, 0), rows[lengths.size() - 1 - i][0]);

    // A long text set over a short one and a short one over a long one.
    table.SetText(0, 0, std::string(300, 'y')); // shown first: stored last (70000)
    table.SetText(5, 0, std::string(300, 'z')); // shown last: stored first (empty)
    table.SetText(2, 0, "short");               // stored 3 (255)
    EXPECT_EQ(table.Text(0, 0), std::string(300, 'y'));
    EXPECT_EQ(table.Text(5, 0), std::string(300, 'z'));
    EXPECT_EQ(table.Text(2, 0), "short");
    EXPECT_EQ(table.Text(1, 0), rows[4][0]);

    // Rows removed and added again come back empty, whatever they held.
    table.SetRows(3);
    table.SetRows(6);
    for (size_t row = 0; row < table.Rows(); ++row) {
        if (table.StoredRow(row) >= 3) {
            EXPECT_EQ(table.Text(row, 0), "") << table.StoredRow(row);
        }
    }
}

TEST(TextTable, SortsTextByCharacterCodeAndKeepsEqualRowsInOrder)
{
    // Column 1 tags the rows. Windows-1252 bytes above 127 sort after every letter.
    TextTable table =
        Table({{"b", "r1"}, {"B", "r2"}, {"\xE9", "r3"}, {"a", "r4"}, {"b", "r5"}, {"a", "r6"}, {" a", "r7"}});
    table.SortRows(0, SortKind::Text, true);
    EXPECT_EQ(Column(table, 1), (std::vector<std::string>{"r7", "r2", "r4", "r6", "r1", "r5", "r3"}));
    table.SortRows(0, SortKind::Text, false);
    EXPECT_EQ(Column(table, 1), (std::vector<std::string>{"r3", "r1", "r5", "r4", "r6", "r2", "r7"}));
}

TEST(TextTable, SortsNumbersByTheirLeadingValue)
{
    // Texts without a leading number count as 0; equal values keep the order shown.
    TextTable table = Table({{"10", "r1"},
                             {"9", "r2"},
                             {"abc", "r3"},
                             {"2.5", "r4"},
                             {" 3x", "r5"},
                             {"0", "r6"},
                             {"-650", "r7"},
                             {"1e3", "r8"},
                             {"", "r9"},
                             {"-0.25", "r10"}});
    table.SortRows(0, SortKind::Number, true);
    EXPECT_EQ(Column(table, 1),
              (std::vector<std::string>{"r7", "r10", "r3", "r6", "r9", "r4", "r5", "r2", "r1", "r8"}));
    table.SortRows(0, SortKind::Number, false);
    EXPECT_EQ(Column(table, 1),
              (std::vector<std::string>{"r8", "r1", "r2", "r5", "r4", "r3", "r6", "r9", "r10", "r7"}));
}

TEST(TextTable, SortsDatesByCalendarDay)
{
    TextTable table =
        Table({{"3/1/2024", "r1"}, {"25/12/23", "r2"}, {"not a date", "r3"}, {"2/1/2024", "r4"}, {"1/2/2023", "r5"}});
    table.SortRows(0, SortKind::Date, true);
    EXPECT_EQ(Column(table, 1), (std::vector<std::string>{"r3", "r5", "r2", "r4", "r1"}));
    EXPECT_EQ(DateKey("25/12/23"), 20231225.0);
    EXPECT_EQ(DateKey("1/2"), 0.0);
}

TEST(TextTable, NumberKeysAreValsOwnValues)
{
    for (const char* text : {"1430.25",
                             "-650",
                             "007",
                             "0.1",
                             "123456789012345678",
                             "2.",
                             ".5",
                             "-",
                             "1e3",
                             "1D2",
                             " 3x",
                             "1 000",
                             "&H1F",
                             "abc",
                             "",
                             "+4",
                             "-0",
                             "3.14159265358979323846",
                             "123456789012345",
                             "1234567890123456",
                             "0.000000000000001",
                             "-12.50",
                             "99999.9999999999",
                             "1.2.3",
                             "12-"}) {
        SCOPED_TRACE(text);
        const double expected = Val(text);
        const double key = NumberKey(text);
        EXPECT_EQ(key, expected);
        EXPECT_EQ(std::signbit(key), std::signbit(expected));
    }
}

} // namespace
} // namespace orvex
