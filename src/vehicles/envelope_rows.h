// The rows of a design envelope's data file, read line by line: the engineer types them
// in the report editor, so a row may be cut short, hold a mistyped number or still be a
// line of the template. Such a row keeps its place (row k stands for standard span k)
// and carries no values (a moment or shear of 0 alone leaves that effect without one), so
// that no row after it moves up into its place. A line of the template (its example row,
// its instructions) is no row at all, as a blank line is not.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orvex {

struct EnvelopeRow {
    int line = 0;     // of the file, from 1
    std::string text; // the line as the file holds it (a comment across line ends: its first line)
    // The three values; all set exactly when the row is sound. A row passed over for an
    // effect of 0 keeps its span and the other effect; any other row passed over keeps none.
    std::optional<double> span, moment, shear;
    std::string problem; // why the row was passed over (whole or for an effect), or ""
    bool Sound() const { return problem.empty(); }
};

struct EnvelopeRows {
    std::vector<EnvelopeRow> rows; // in file order, one a place: sound rows and rows passed over
    // The rows passed over, the lines of the template and the empty lines before a row,
    // in file order.
    std::vector<EnvelopeRow> passedOver;
    // Every line from line 3 on is blank or a line of the template as created: the file
    // has not been filled in, and holds no rows.
    bool unfilledTemplate = false;
    size_t SoundCount() const;
};

// The rows of a data file given as its lines; lines 1 and 2 are the heading.
// A row is one line: span, moment and shear, each a number as a whole (blanks in it
// aside), the moment and shear not below 0, then a comment. A quoted comment left open
// runs on to the line that closes it. A moment or shear of 0 at a span above 0 is no
// value: the row is passed over for that effect alone.
EnvelopeRows ReadEnvelopeRows(const std::vector<std::string>& lines);

// A row with a span in the place of a standard span above 0 whose span is not that
// standard span holds the values of another span: it is passed over whole, named with
// both spans, and keeps its place. Rows beyond the standard spans are left as they are.
void PassOverRowsOfOtherSpans(EnvelopeRows& rows, const std::vector<double>& standardSpans);

// The rows passed over, one line each for a message box ("line 5 ("20, 1800.0"): it has
// no shear"); the first `most` of them, then how many more there are.
std::string PassedOverRowsText(const EnvelopeRows& rows, size_t most = 10);

} // namespace orvex
