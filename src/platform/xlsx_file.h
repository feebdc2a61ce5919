// A workbook of one sheet written with libxlsxwriter: where the program hands results to
// a spreadsheet program, it writes them as an .xlsx file and opens that.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvex {

// A cell: a text, or a number shown with a fixed count of decimals.
struct XlsxCell {
    std::string text; // Windows-1252, as the program's files hold it
    std::optional<double> number;
    int decimals = 0;
    bool operator==(const XlsxCell&) const = default;

    static XlsxCell Text(std::string text) { return {std::move(text), std::nullopt, 0}; }
    static XlsxCell Number(double value, int decimals) { return {"", value, decimals}; }
};

enum class XlsxAlign { None, Left, Centre };

// The width (characters; 0 keeps the default) and alignment of one column, from 0.
struct XlsxColumn {
    int index = 0;
    double width = 0;
    XlsxAlign align = XlsxAlign::None;
};

struct XlsxSheet {
    std::string name = "Sheet1";
    std::vector<std::vector<XlsxCell>> rows;
    double columnWidth = 0; // characters; 0 keeps the spreadsheet's default
    bool centreNumbers = false;
    std::vector<XlsxColumn> columns; // set after columnWidth, column by column
};

// Writes the workbook whole: into a temporary file beside `file`, renamed over it when
// complete. Throws FileWriteError naming the file.
void WriteXlsxFile(const std::filesystem::path& file, const XlsxSheet& sheet);

} // namespace orvex
