// Small helpers every subsystem shares: the file-exists check, the error box of the
// database readers, date and number texts, the help-page launcher (the page frame of
// the HTML reports is store/report_page.h); the letter-case helpers of the program's Windows-1252 texts come
// with it from platform/encoding.h.
#pragma once

#include "platform/encoding.h"
#include "platform/record_file.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orvex {

inline constexpr const char* vbCrLf = "\r\n";

// UCase, LCase and EqualNoCase come from platform/encoding.h.
// Whether `text` holds `part` (letter case counts, as the forms engine's InStr).
inline bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// CheckFileExists's `warn`: whether a missing file is also reported in a box.
inline constexpr int kNoWarning = 0;
inline constexpr int kWarnIfMissing = 1;
// `missing` becomes 0 when the file can be opened for reading, else 1 (no such file, a
// folder, no access); with kWarnIfMissing (any `warn` above 0) a missing file is also
// reported in a box ("WARNING! File <path> does not exist."). Never fails itself.
void CheckFileExists(const std::filesystem::path& path, int& missing, int warn);
// The warning CheckFileExists gives for a file that is not there.
void WarnFileMissing(const std::filesystem::path& path);

// ShowDatabaseError's `mode`.
inline constexpr int kCloseFilesOnly = 0;
inline constexpr int kStructureLoadFailed = 1;
// The database error box: closes every open file; with kStructureLoadFailed also hides
// the load progress (when shown) and marks the structure data invalid; then shows
// `message` (OK, `title` or, when it is empty, the program's title). A failed read or
// write is reported through it in one of two ways: a structure that could not be loaded
// with kStructureLoadFailed, any other file of the store through ReportStoreError
// (store/database_files.h).
void ShowDatabaseError(const std::string& message, int mode, const std::string& title = "");

// A day/month/year text as the whole number yyyymmdd, so that dates compare in order
// (5/3/07 and 05/03/07 both give 20070305). False, with `number` 0, for a text with
// fewer than two "/" or one whose number does not fit.
bool DateToNumber(const std::string& dateText, int32_t& number);

// Deletes the regular files directly in the temporary-files folder whose extension is one
// of `extensions` (".ENV", in any letter case). A blank setting deletes nothing; a file
// that cannot be removed is left. Never fails itself. With `asSpares`, the files are taken
// away from their names as spares the files written next in the folder may take
// (RemoveAsSpareForAnyName), until DiscardSpareWorkingFiles. While another program on the
// installation holds the folder (an analysis run there), nothing is deleted.
void DeleteTempFiles(const std::vector<std::string>& extensions, bool asSpares = false);

// The display format that shows values 1 to `count` (element 0 unused) to the decimals
// they need: "0", "0.0" or "0.00".
void GetNumberFormat(int count, const std::vector<double>& values, std::string& format);

// Opens a page of the help folder in the browser; a browser that cannot be started or
// a page that is not there is reported in a box.
void ShowHelpFile(const std::string& fileName);

} // namespace orvex
