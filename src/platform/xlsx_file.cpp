#include "platform/xlsx_file.h"

#include "platform/atomic_file.h"
#include "platform/encoding.h"
#include "platform/record_file.h"

#include <xlsxwriter.h>

#include <map>
#include <unistd.h>

namespace orvex {

namespace {

// The workbook is closed (and so written) exactly once, even when a cell fails.
class Workbook {
public:
    explicit Workbook(const std::filesystem::path& file) : book_(workbook_new(file.c_str())) {}
    ~Workbook()
    {
        if (book_) workbook_close(book_);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;
    lxw_workbook* get() const { return book_; }
    lxw_error Close()
    {
        lxw_workbook* book = book_;
        book_ = nullptr;
        return workbook_close(book);
    }

private:
    lxw_workbook* book_;
};

std::string NumberFormat(int decimals)
{
    return decimals > 0 ? "0." + std::string(static_cast<size_t>(decimals), '0') : "0";
}

} // namespace

void WriteXlsxFile(const std::filesystem::path& file, const XlsxSheet& sheet)
{
    const std::filesystem::path temp =
        file.parent_path() / (".~" + file.filename().string() + "." + std::to_string(getpid()) + ".xlsx");
    const auto fail = [&](const std::string& why) {
        std::error_code ec;
        std::filesystem::remove(temp, ec);
        throw FileWriteError(file, why);
    };
    {
        Workbook book(temp);
        if (!book.get()) fail("the workbook could not be created");
        lxw_worksheet* ws = workbook_add_worksheet(book.get(), Cp1252ToUtf8(sheet.name).c_str());
        if (!ws) fail("the sheet could not be added");
        std::map<int, lxw_format*> formats;
        const auto format = [&](int decimals) {
            lxw_format*& f = formats[decimals];
            if (!f) {
                f = workbook_add_format(book.get());
                format_set_num_format(f, NumberFormat(decimals).c_str());
                if (sheet.centreNumbers) format_set_align(f, LXW_ALIGN_CENTER);
            }
            return f;
        };
        if (sheet.columnWidth > 0) {
            size_t columns = 0;
            for (const auto& row : sheet.rows) columns = std::max(columns, row.size());
            if (columns > 0)
                worksheet_set_column(ws, 0, static_cast<lxw_col_t>(columns - 1), sheet.columnWidth, nullptr);
        }
        // Columns of their own: the width, and the alignment of their text cells.
        std::map<int, lxw_format*> columnFormats;
        for (const XlsxColumn& column : sheet.columns) {
            lxw_format* f = nullptr;
            if (column.align != XlsxAlign::None) {
                f = workbook_add_format(book.get());
                format_set_align(f, column.align == XlsxAlign::Left ? LXW_ALIGN_LEFT : LXW_ALIGN_CENTER);
                columnFormats[column.index] = f;
            }
            const auto col = static_cast<lxw_col_t>(column.index);
            worksheet_set_column(ws, col, col, column.width > 0 ? column.width : LXW_DEF_COL_WIDTH, f);
        }
        for (size_t r = 0; r < sheet.rows.size(); ++r) {
            for (size_t c = 0; c < sheet.rows[r].size(); ++c) {
                const XlsxCell& cell = sheet.rows[r][c];
                const auto row = static_cast<lxw_row_t>(r);
                const auto col = static_cast<lxw_col_t>(c);
                lxw_error error = LXW_NO_ERROR;
                if (cell.number) error = worksheet_write_number(ws, row, col, *cell.number, format(cell.decimals));
                else if (!cell.text.empty())
                    error = worksheet_write_string(
                        ws, row, col, Cp1252ToUtf8(cell.text).c_str(),
                        columnFormats.count(static_cast<int>(c)) ? columnFormats[static_cast<int>(c)] : nullptr);
                if (error != LXW_NO_ERROR) fail(lxw_strerror(error));
            }
        }
        const lxw_error closed = book.Close();
        if (closed != LXW_NO_ERROR) fail(lxw_strerror(closed));
    }
    // The workbook is the folder's to share, as every file the program makes, and keeps
    // the rights of the one it replaces.
    GiveFolderRights(temp);
    KeepRightsOf(file, temp);
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) fail("it could not take the place of the old file: " + ec.message());
}

} // namespace orvex
