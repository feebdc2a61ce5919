// The structure report: the printable page "Structure.html" of the current structure
// (identification, codes in words, design data, span groups, distribution factors and
// the moment capacities of one or two sets), opened in the web browser.
#pragma once

#include <string>

namespace orvex {

class TextFileWriter;

// The body of the page between its head and tail, from the current-structure records.
void WriteStructureReportBody(TextFileWriter& out);

// Writes "Structure.html" into the temporary-files folder (a page is replaced only once
// the new one is whole) and starts the browser on it. A page that cannot be written is
// reported in a box and nothing is started; a browser that does not start gets the
// browser box. Returns whether the page was written.
bool PrintStructure();

} // namespace orvex
