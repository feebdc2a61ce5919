// The frame of every HTML report page, and writing one page into the temporary-files
// folder and opening it in the browser: the atomic replacement of an older page, and
// the launch.
#pragma once

#include "platform/record_file.h"

#include <filesystem>
#include <functional>
#include <string>

namespace orvex {

// The head and tail of every HTML report; write errors pass on to the report writer.
void WriteHtmlHeader(const std::string& title, TextFileWriter& file);
void WriteHtmlFooter(TextFileWriter& file);

// Writes the page `page` whole: the head with `title`, what `writeBody` writes, and the
// tail. An older page is replaced only once the new one is whole; any failure (what
// the writer or `writeBody` throws) leaves it as it was and passes on to the caller.
void WritePageFile(const std::filesystem::path& page, const std::string& title,
                   const std::function<void(TextFileWriter&)>& writeBody);

// Writes `fileName` in the temporary-files folder: the page head with `title`, what
// `writeBody` writes, and the page tail. The new page replaces an older one only once
// it is whole. Then the browser is started on the page (a browser that does not start
// is ignored, unless `browserFailure` gives the box to show). A page that cannot be
// written is reported in a box, an older page is left as it was, and nothing is started.
// Returns whether the page was written.
bool WriteReportPage(const std::string& fileName, const std::string& title,
                     const std::function<void(TextFileWriter&)>& writeBody, const char* browserFailure = nullptr);

} // namespace orvex
