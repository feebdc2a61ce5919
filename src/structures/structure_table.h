// The structure table view without its widgets: the four main structure files as tables
// of cell texts, the layouts of their columns, the reordering and grouping of the
// structure numbers, the field-definitions text and the save with its backup.
//
// Every cell keeps the text read from the file, so that a save writes back exactly what
// was read; only the second moment of area of the continuous capacities is shown in
// units of 10^6 mm4 and converted back to mm4 on the save.
#pragma once

#include "platform/file_stamp.h"
#include "platform/text_table.h"
#include "store/structure.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orvex {

enum class TableColumnType { Text, Single, Double };
enum class TableAlign { Left, Centre, Right };

struct TableColumn {
    const char* title;
    TableAlign align;
    TableColumnType type;
    int width;          // twips; 0: the last column, which fills the grid to its right edge
    const char* format; // display format of the numbers ("0.00"), "" for none
    int field;          // the field's position in the file record, from 1
};

struct StructureTableLayout {
    int tableNo;            // 1 to 4
    const char* fileName;   // "VAZ1.txt"
    const char* backupName; // "VAZ1-BkUp.txt"
    const char* title;      // the window's caption
    const char* countWord;  // " structures" or " records" in the caption's total
    std::vector<TableColumn> columns;
    size_t FieldCount() const { return columns.size(); }
};

// The layout of table 1 (general data), 2 (span details), 3 (simply supported
// capacities) or 4 (continuous capacities); std::out_of_range for any other number.
const StructureTableLayout& StructureTable(int tableNo);

// Table 4's column of the second moment of area, shown in units of 10^6 mm4.
inline constexpr int kIxColumn = 4;
inline constexpr double kIxUnit = kMm4PerIxUnit;

inline constexpr const char* kFieldDefinitionsFile = "VAZ1-Database Definitions.txt";
inline constexpr const char* kDefinitionsUnavailable = "DATABASE DEFINITIONS UNAVAILABLE";
inline constexpr const char* kTableSaveFailed =
    "WARNING!  Cannot save this table to the database - it is being accessed by another user.";
inline constexpr const char* kTableSaved = "The database has been saved and a backup created";
inline constexpr const char* kTableSaveTitle = "ORVEX: Saving Structure Database Warning";

// The table file in the database folder (its backup lies beside it).
std::filesystem::path StructureTableFile(const StructureTableLayout& layout);

using TableRow = std::vector<std::string>; // cell texts in column order

// A table file as the view read it.
struct StructureTableRead {
    std::filesystem::path file;
    TextTable table;                // the rows in file order; on a failure the rows read before it
    bool complete = false;          // every record was read
    bool leadingZeros = false;      // a structure number read begins with "0"
    std::string error;              // the error box's text when not complete
    std::optional<FileStamp> stamp; // the file as it stood when read (nothing: missing)
};

// Finishes or undoes a change of several files cut off in the folder of a table file, and
// tells it once (folder_lock.h), before the view shows anything; where that cannot be done,
// the error box's text, and the view shows no row.
std::optional<std::string> SettleTableFolder(const std::filesystem::path& file);

// Reads the header line and then records of the layout's field count, each on a line
// of its own. A missing file, a file ending inside a record or a line holding more or
// fewer fields than a record stops the reading (error and the rows read so far). A change
// cut off in the folder is settled first (SettleTableFolder).
StructureTableRead ReadStructureTable(const StructureTableLayout& layout, const std::filesystem::path& file);

// "Error in database file   <file>", CR LF, and the likely causes.
std::string TableReadErrorText(const std::filesystem::path& file);

// "General Structure Data:  (Total of 12 structures in database)".
std::string TableCaption(const StructureTableLayout& layout, size_t count);

// A number as plain decimal text: at most 15 significant digits, no exponent, no blank.
std::string PlainDecimal(double value);

// ---- The structure numbers (column 0) -------------------------------------------------
// Numeric order: numbers that begin with a digit are filled with zeros to the length of
// the longest of them (a shortfall of 1 to 5; more leaves the number as it is), and a
// number ending in a letter gets one zero more, so that text order is numeric order.
void ToNumericOrder(std::vector<std::string>& numbers);
// Alphabetical order: the numbers trimmed and without leading zeros.
void ToAlphabeticalOrder(std::vector<std::string>& numbers);
// The same one number at a time, for a column too long to copy out whole: numeric order
// takes every number of the column first, then gives each its new text.
class NumericOrder {
public:
    void Take(std::string_view number);
    std::string Of(std::string_view number) const;

private:
    size_t longest_ = 0; // the longest trimmed number that begins with a digit
};
std::string AlphabeticalOrderOf(std::string_view number);

// A maximal run of adjacent rows whose trimmed numbers are equal (letter case counts);
// indexes into the list given, `last` included.
struct RowRun {
    size_t first;
    size_t last;
    bool operator==(const RowRun&) const = default;
};
std::vector<RowRun> EqualRuns(const std::vector<std::string>& numbers);
// The runs painted in the alternate colour: the 2nd, 4th, 6th and so on.
std::vector<RowRun> PaintedRuns(const std::vector<std::string>& numbers);

// ---- Field definitions ---------------------------------------------------------------
// The box's text: leading blank lines dropped, the first line with text trimmed, every
// later line as read, joined by CR LF.
std::string FieldDefinitionsText(const std::vector<std::string>& lines);
// The definitions beside the general data: a missing file is warned of and gives
// kDefinitionsUnavailable; a file that cannot be read is reported by the table error
// box, naming `tableFile`, and gives an empty text.
std::string LoadFieldDefinitions(const std::filesystem::path& tableFile);

// ---- The save ---------------------------------------------------------------------------
// One row as a record of the file, fields in file order: each cell trimmed; the number
// only of its leading blanks and, unless some number in the file began with "0", of
// its leading zeros; table 4's second moment of area back in mm4.
std::vector<std::string> TableRecord(const StructureTableLayout& layout, const TableRow& row, bool leadingZeros);

// Writes the backup (a line copy of the table file as it stands) and the table rewritten
// from `rows` (the header line kept; tables 2 to 4 sorted on the structure number, table
// 1 in the order given), and puts both in place together. Throws, with both files as they
// were, when the table was not read whole, has changed since it was read (`read.stamp`),
// is empty or cannot be read, or a file cannot be written.
void SaveStructureTable(const StructureTableLayout& layout, const StructureTableRead& read,
                        const std::vector<TableRow>& rows);

class TableSaveRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace orvex
