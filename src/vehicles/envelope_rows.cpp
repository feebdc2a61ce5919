#include "vehicles/envelope_rows.h"

#include "platform/vb_format.h"
#include "store/helpers.h"
#include "vehicles/load_ratio_files.h"

#include <algorithm>

namespace orvex {

namespace {

struct RowFields {
    std::vector<std::string> fields;
    size_t openField = 0; // the field whose opening quote no closing quote follows
    bool open = false;
};

// The fields of a row as list input cuts them: at commas outside quotes, a quoted field
// running to its closing quote, a bare field trimmed.
RowFields FieldsOf(const std::string& text)
{
    RowFields row;
    size_t pos = 0;
    while (true) {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
        if (pos < text.size() && text[pos] == '"') {
            const size_t close = text.find('"', pos + 1);
            if (close == std::string::npos) {
                row.open = true;
                row.openField = row.fields.size();
                row.fields.push_back(text.substr(pos + 1));
                return row;
            }
            row.fields.push_back(text.substr(pos + 1, close - pos - 1));
            pos = text.find(',', close);
        } else {
            const size_t end = std::min(text.find(',', pos), text.size());
            row.fields.push_back(TrimSpacesAndTabs(text.substr(pos, end - pos)));
            pos = end;
        }
        if (pos >= text.size()) return row;
        ++pos; // the comma
    }
}

// A field that is a number as a whole, the blanks list input passes over aside.
std::optional<double> NumberOf(const std::string& field)
{
    std::string digits;
    for (const char c : field)
        if (c != ' ' && c != '\t') digits += c;
    return StrictNumber(digits);
}

bool IsBlank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

// The lines of a new envelope's template below its heading that hold text.
const std::vector<std::string>& TemplateLines()
{
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> body;
        const std::vector<std::string> all = EnvelopeTemplateLines("", "");
        for (size_t k = 2; k < all.size(); ++k)
            if (!IsBlank(all[k])) body.push_back(TrimSpacesAndTabs(all[k]));
        return body;
    }();
    return lines;
}

bool IsTemplateLine(const std::string& line)
{
    const std::vector<std::string>& lines = TemplateLines();
    return std::find(lines.begin(), lines.end(), TrimSpacesAndTabs(line)) != lines.end();
}

// At most `most` bytes of a text for a box, cut between characters.
std::string Shortened(const std::string& text, size_t most)
{
    if (text.size() <= most) return text;
    size_t end = most;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end) + "...";
}

std::string ProblemOf(EnvelopeRow& row, const std::vector<std::string>& fields)
{
    static const char* const names[] = {"span", "moment", "shear"};
    std::optional<double>* values[] = {&row.span, &row.moment, &row.shear};
    for (size_t i = 0; i < 3; ++i) {
        if (i >= fields.size() || IsBlank(fields[i])) {
            std::string missing = names[i];
            if (i == 0 && fields.size() < 2) missing = "span, moment or shear";
            else if (i == 1 && fields.size() < 3) missing = "moment or shear";
            return "it has no " + missing;
        }
        *values[i] = NumberOf(fields[i]);
        if (!*values[i])
            return std::string("its ") + names[i] + " \"" + Shortened(fields[i], 30) + "\" is not a number";
    }
    return "";
}

// Why a row of three numbers holds a moment or shear below 0, or "".
std::string SignProblemOf(const EnvelopeRow& row, const std::vector<std::string>& fields)
{
    if (*row.moment < 0) return "its moment \"" + Shortened(fields[1], 30) + "\" is below 0";
    if (*row.shear < 0) return "its shear \"" + Shortened(fields[2], 30) + "\" is below 0";
    return "";
}

// Why a row of three numbers at a span above 0 holds a moment or shear of 0 (however
// written), or "". No vehicle's largest effect over a span is 0: the engineer had no value
// for it. That effect is no value; the other one stands.
std::string ZeroProblemOf(const EnvelopeRow& row, const std::vector<std::string>& fields)
{
    if (!(*row.span > 0)) return "";
    const bool moment = *row.moment == 0, shear = *row.shear == 0;
    const auto quoted = [&](size_t i) { return "\"" + Shortened(fields[i], 30) + "\""; };
    if (moment && shear) return "its moment " + quoted(1) + " and its shear " + quoted(2) + " are no values";
    if (moment) return "its moment " + quoted(1) + " is no value; its shear is used";
    if (shear) return "its shear " + quoted(2) + " is no value; its moment is used";
    return "";
}

// A line that is a sound row by itself.
bool IsSoundRow(const std::string& line)
{
    EnvelopeRow row;
    return !IsTemplateLine(line) && ProblemOf(row, FieldsOf(line).fields).empty();
}

} // namespace

size_t EnvelopeRows::SoundCount() const
{
    return static_cast<size_t>(std::count_if(rows.begin(), rows.end(), [](const EnvelopeRow& r) { return r.Sound(); }));
}

EnvelopeRows ReadEnvelopeRows(const std::vector<std::string>& lines)
{
    EnvelopeRows result;
    bool onlyTemplate = true, anyText = false;
    std::vector<EnvelopeRow> blanks; // empty lines not yet followed by a row
    for (size_t k = 2; k < lines.size(); ++k) {
        if (IsBlank(lines[k])) {
            blanks.push_back({static_cast<int>(k + 1), lines[k], {}, {}, {}, "empty, not a row"});
            continue;
        }
        anyText = true;
        EnvelopeRow row;
        row.line = static_cast<int>(k + 1);
        row.text = lines[k];
        if (IsTemplateLine(lines[k])) {
            row.problem = "a line of the template, not a row";
            result.passedOver.push_back(std::move(row));
            continue;
        }
        onlyTemplate = false;
        // An empty line before a row holds no row's place, but the box names it: the
        // engineer may have emptied a row meaning its span to have no value.
        result.passedOver.insert(result.passedOver.end(), blanks.begin(), blanks.end());
        blanks.clear();
        RowFields fields = FieldsOf(lines[k]);
        // A comment whose quote this line leaves open runs on to the line that closes it,
        // as the other readers of the program's files read a quoted field; but a closing
        // quote forgotten is likelier than a row inside a comment, so the comment never
        // takes in a line that is a row of its own.
        if (fields.open && fields.openField >= 3) {
            size_t close = k + 1;
            while (close < lines.size() && lines[close].find('"') == std::string::npos) ++close;
            bool takesARow = false;
            for (size_t j = k + 1; j <= close && j < lines.size(); ++j) takesARow = takesARow || IsSoundRow(lines[j]);
            if (close < lines.size() && !takesARow) {
                std::string text = lines[k];
                for (size_t j = k + 1; j <= close; ++j) text += "\r\n" + lines[j];
                fields = FieldsOf(text);
                k = close;
            }
        }
        row.problem = ProblemOf(row, fields.fields);
        // An envelope holds the largest effects of real vehicles: a value below 0 is a
        // slipped sign, and a ratio against it would read as a vehicle far below the
        // reference. Such a row is still a row of its own for a comment left open.
        if (row.Sound()) row.problem = SignProblemOf(row, fields.fields);
        if (row.Sound()) {
            row.problem = ZeroProblemOf(row, fields.fields);
            if (*row.moment == 0 && !row.Sound()) row.moment = std::nullopt;
            if (*row.shear == 0 && !row.Sound()) row.shear = std::nullopt;
        } else {
            row.span = row.moment = row.shear = std::nullopt;
        }
        if (!row.Sound()) result.passedOver.push_back(row);
        result.rows.push_back(std::move(row));
    }
    if (anyText && onlyTemplate) {
        result.unfilledTemplate = true;
        result.passedOver.clear();
    }
    std::stable_sort(result.passedOver.begin(), result.passedOver.end(),
                     [](const EnvelopeRow& a, const EnvelopeRow& b) { return a.line < b.line; });
    return result;
}

void PassOverRowsOfOtherSpans(EnvelopeRows& rows, const std::vector<double>& standardSpans)
{
    bool passed = false;
    for (size_t k = 0; k < rows.rows.size() && k < standardSpans.size(); ++k) {
        EnvelopeRow& row = rows.rows[k];
        if (!row.span || !IsStudySpan(standardSpans[k]) || *row.span == standardSpans[k]) continue;
        // A row named already for an effect of 0 is named once, for its span.
        std::erase_if(rows.passedOver, [&](const EnvelopeRow& named) { return named.line == row.line; });
        row.problem = "its span of " + ShortestText(*row.span) + " m is not the standard span of " +
                      ShortestText(standardSpans[k]) + " m in its place";
        row.span = row.moment = row.shear = std::nullopt;
        rows.passedOver.push_back(row);
        passed = true;
    }
    if (passed)
        std::stable_sort(rows.passedOver.begin(), rows.passedOver.end(),
                         [](const EnvelopeRow& a, const EnvelopeRow& b) { return a.line < b.line; });
}

std::string PassedOverRowsText(const EnvelopeRows& rows, size_t most)
{
    std::string text;
    size_t shown = 0, more = 0;
    for (const EnvelopeRow& row : rows.passedOver) {
        if (shown == most) {
            ++more;
            continue;
        }
        if (shown++) text += vbCrLf;
        text += "line " + std::to_string(row.line);
        if (!IsBlank(row.text)) text += " (\"" + Shortened(row.text, 60) + "\")";
        text += ": " + row.problem;
    }
    if (more) text += std::string(vbCrLf) + "and " + std::to_string(more) + (more == 1 ? " more line" : " more lines");
    return text;
}

} // namespace orvex
