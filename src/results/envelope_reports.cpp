#include "results/envelope_reports.h"

#include "platform/paths.h"
#include "platform/record_file.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/report_page.h"
#include "store/temp_folder_use.h"
#include "results/section_results.h"
#include "store/helpers.h"
#include "store/kv_number.h"
#include "store/job.h"
#include "store/settings.h"
#include "store/structure.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>
#include <vector>

namespace orvex {

namespace {

namespace fs = std::filesystem;

// ---- Choosing the file ------------------------------------------------------------------

// The envelope file of the temporary-files folder that the results window's file list
// ("PN*.out" or "PN*.env", any letter case) shows under `fileName` in any letter case;
// of several spellings the first in name order. Nothing when there is none. A blank
// folder setting is reported here and gives nothing as well.
std::optional<fs::path> ChooseEnvelopeFile(const std::string& fileName, const std::string& extension)
{
    fs::path folder;
    try {
        folder = FolderSetting(gDefaults.TempDir, "TempDir");
    } catch (const EmptySettingError&) {
        MsgBox("ERROR! The envelope file " + fileName +
                   " cannot be reported: " + NoFolderSetText("temporary-files folder", "TempDir") + ".",
               vbCritical + vbOKOnly);
        return std::nullopt;
    }
    const std::string wanted = UCase(fileName);
    const std::string ext = UCase(extension);
    std::vector<std::string> matches;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        const std::string name = it->path().filename().string();
        const std::string upper = UCase(name);
        if (upper != wanted || upper.size() < 2 + ext.size() || upper.rfind("PN", 0) != 0 ||
            upper.compare(upper.size() - ext.size(), ext.size(), ext) != 0)
            continue;
        matches.push_back(name);
    }
    if (matches.empty()) {
        MsgBox("WARNING! There is no envelope file " + fileName + " in the temporary-files folder " + folder.string() +
                   "." + vbCrLf + "No report has been written.",
               vbExclamation + vbOKOnly);
        return std::nullopt;
    }
    std::sort(matches.begin(), matches.end());
    return folder / matches.front();
}

void ReportUnreadable(const fs::path& file, const std::string& why)
{
    MsgBox("ERROR! The envelope file " + file.string() + " cannot be reported." + vbCrLf + why + vbCrLf +
               "No report has been written.",
           vbCritical + vbOKOnly);
}

// ---- Reading the file ---------------------------------------------------------------------

// The analysis writes one record a line: the items of the next line of the file. Holding
// every record to its line is what shows a block that is short or long, which reading
// item by item would silently run past.
std::vector<Field> NextLine(RecordReader& reader)
{
    std::vector<Field> fields;
    for (;;) {
        const int before = reader.Line();
        Field field = reader.ReadField();
        int breaksInside = 0;
        if (field.quoted) {
            const std::string& t = field.text;
            for (size_t i = 0; i < t.size(); ++i)
                if (t[i] == '\n' || (t[i] == '\r' && (i + 1 >= t.size() || t[i + 1] != '\n'))) ++breaksInside;
        }
        fields.push_back(std::move(field));
        if (reader.AtEndStrict() || reader.Line() > before + breaksInside) return fields;
    }
}

std::vector<Field> ExpectLine(RecordReader& reader, size_t count, const std::string& what)
{
    if (reader.AtEnd()) reader.Fail(reader.Line(), "the file ends where " + what + " was expected");
    std::vector<Field> fields = NextLine(reader);
    if (fields.size() != count)
        reader.Fail(fields.front().line, what + " holds " + std::to_string(fields.size()) + " items, " +
                                             std::to_string(count) + " expected");
    return fields;
}

int16_t Integer16(const RecordReader& reader, const Field& field)
{
    const double value = reader.NumberOf(field);
    if (value != std::floor(value) || value < -32768.0 || value > 32767.0)
        reader.Fail(field.line, "\"" + field.text + "\" is not a whole number");
    return static_cast<int16_t>(value);
}

// A value stored in single precision, converted from its text as the single it names.
float Single(const RecordReader& reader, const Field& field)
{
    const double checked = reader.NumberOf(field); // strict: the whole field is a number
    std::string text = TrimSpacesAndTabs(field.text);
    if (!text.empty() && text[0] == '+') text.erase(0, 1);
    for (char& c : text)
        if (c == 'd' || c == 'D') c = 'e';
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) value = static_cast<float>(checked);
    if (!std::isfinite(value)) reader.Fail(field.line, "\"" + field.text + "\" is too large a value");
    return value;
}

// A span number standing alone on its line: a whole number from 1 to `spans`.
int SpanNumber(const RecordReader& reader, const Field& field, int spans)
{
    const auto number = StrictNumber(field.text);
    if (!number || *number != std::floor(*number))
        reader.Fail(field.line, "\"" + field.text + "\" is neither a block heading nor a span number");
    if (*number < 1 || *number > spans)
        reader.Fail(field.line, "span " + ShortestText(*number) + " is beyond the " + std::to_string(spans) +
                                    " spans of the structure");
    return static_cast<int>(*number);
}

// ---- Unfactored envelopes ---------------------------------------------------------------------

enum Block { Moments, Shears, Reactions };
const char* const kBlockNames[] = {"moment", "shear", "reaction"};

constexpr int kSections = 11; // the tenth points of a span, its ends included

// Largest and smallest value at each tenth point, span by span (index 0 unused).
struct Envelope {
    std::vector<std::array<float, kSections + 1>> largest, smallest;
    std::vector<bool> given; // per span: the file gave this block for it
    void Size(int spans)
    {
        largest.assign(static_cast<size_t>(spans) + 1, {});
        smallest.assign(static_cast<size_t>(spans) + 1, {});
        given.assign(static_cast<size_t>(spans) + 1, false);
    }
};

struct SolverEnvelopes {
    std::string planNo;
    std::string structureName;
    std::string label;
    std::string description;
    int16_t numSpans = 0;
    Envelope block[3];
};

SolverEnvelopes ReadSolverOutput(const fs::path& file)
{
    RecordReader reader(file);
    SolverEnvelopes out;
    const std::vector<Field> head = ExpectLine(reader, 6, "the heading record");
    out.planNo = head[0].text;
    out.structureName = head[1].text;
    out.label = head[2].text;
    out.description = head[3].text;
    out.numSpans = Integer16(reader, head[4]);
    Integer16(reader, head[5]); // the solver's number of result points: not used
    if (out.numSpans < 1) reader.Fail(head[4].line, "the structure has no spans");

    const std::vector<Field> status = ExpectLine(reader, 2, "the status record");
    // Shears and reactions follow exactly when the flag is 1.
    const bool shearsWanted = Integer16(reader, status[0]) == 1;
    const int16_t error = Integer16(reader, status[1]);
    if (error != 0)
        reader.Fail(status[1].line, "The solver could not analyse this structure (error code " + std::to_string(error) +
                                        "): the file holds no envelopes.");

    for (Envelope& e : out.block) e.Size(out.numSpans);
    Block kind = Moments;
    while (!reader.AtEnd()) {
        const std::vector<Field> line = NextLine(reader);
        if (line.size() != 1)
            reader.Fail(line.front().line,
                        "a span number was expected, the line holds " + std::to_string(line.size()) + " items");
        const std::string& word = line[0].text;
        if (word == "MOMENTS") {
            kind = Moments;
            continue;
        }
        if (word == "SHEARS") {
            kind = Shears;
            continue;
        }
        if (word == "REACTIONS") {
            kind = Reactions;
            continue;
        }
        const int span = SpanNumber(reader, line[0], out.numSpans);
        Envelope& e = out.block[kind];
        const std::string blockName = std::string(kBlockNames[kind]) + " block of span " + std::to_string(span);
        if (e.given[static_cast<size_t>(span)]) reader.Fail(line[0].line, "the " + blockName + " is given twice");
        const int rows = kind == Reactions ? 2 : kSections;
        for (int row = 1; row <= rows; ++row) {
            if (reader.AtEnd())
                reader.Fail(reader.Line(), "the " + blockName + " ends after " + std::to_string(row - 1) + " of " +
                                               std::to_string(rows) + " rows");
            const std::vector<Field> pair = NextLine(reader);
            if (pair.size() == 1)
                reader.Fail(pair.front().line, "the " + blockName + " holds " + std::to_string(row - 1) + " of " +
                                                   std::to_string(rows) + " rows");
            if (pair.size() != 2)
                reader.Fail(pair.front().line, "a row of the " + blockName + " holds " + std::to_string(pair.size()) +
                                                   " items, 2 expected");
            // Reactions stand at the two ends of the span: sections 1 and 11.
            const size_t section = kind == Reactions ? (row == 1 ? 1 : kSections) : static_cast<size_t>(row);
            e.largest[static_cast<size_t>(span)][section] = Single(reader, pair[0]);
            e.smallest[static_cast<size_t>(span)][section] = Single(reader, pair[1]);
        }
        e.given[static_cast<size_t>(span)] = true;
    }
    // Every span needs its moments; shears and reactions, which the solver writes only
    // on request, need every span once they are asked for or given at all, so that a
    // file cut short never shows as zero shears.
    for (int b = Moments; b <= Reactions; ++b) {
        const Envelope& e = out.block[b];
        const bool any = std::find(e.given.begin() + 1, e.given.end(), true) != e.given.end();
        if (b != Moments && !any && !shearsWanted) continue;
        for (int span = 1; span <= out.numSpans; ++span)
            if (!e.given[static_cast<size_t>(span)])
                reader.Fail(reader.Line(), std::string("the ") + kBlockNames[b] + " block of span " +
                                               std::to_string(span) + " is missing");
    }
    return out;
}

// The heading label of the vehicle, and its description, by the kind of file.
void HeadingLabel(const std::string& fileName, std::string& label, std::string& description)
{
    if (fileName.find('^') != std::string::npos) description += " (Moving in Reverse Direction)";
    if (label.empty() || (label[0] >= '0' && label[0] <= '9')) label = "KV" + label;
    else if (fileName.find("dv") != std::string::npos && UCase(description).find("DESIGN VEHICLE") == std::string::npos)
        label += " Design Vehicle";
    else if (fileName.find("lv") != std::string::npos && UCase(description).find("LEGAL VEHICLE") == std::string::npos)
        label += " Legal Vehicle";
}

void RawRuleRow(TextFileWriter& page)
{
    page.WriteLine("<tr>");
    page.WriteLine("     <td colspan=\"8\"><hr></td>");
    page.WriteLine("</tr>");
}

void RawValueCell(TextFileWriter& page, float value, const char* pattern)
{
    page.WriteLine("         <td align=\"center\">" + Format(static_cast<double>(value), pattern) + "</td>");
}

// The six value cells of an end section: moments, shears, reactions.
void RawEndCells(TextFileWriter& page, const SolverEnvelopes& env, size_t span, size_t section)
{
    RawValueCell(page, env.block[Moments].largest[span][section], "0.0");
    RawValueCell(page, env.block[Moments].smallest[span][section], "0.0");
    RawValueCell(page, env.block[Shears].largest[span][section], "0.00");
    RawValueCell(page, env.block[Shears].smallest[span][section], "0.00");
    RawValueCell(page, env.block[Reactions].largest[span][section], "0.00");
    RawValueCell(page, env.block[Reactions].smallest[span][section], "0.00");
}

void WriteRawPage(TextFileWriter& page, const SolverEnvelopes& env, const std::string& label,
                  const std::string& description)
{
    page.WriteLine("<center><h3>" + gPlan.PlanNo + ": " + gPlan.StructureName + "</h3>");
    page.WriteLine("<h4>" + label + ": " + description + "</h4>");
    page.WriteLine("<h4>ENVELOPES OF UNFACTORED MOMENTS</h4></center>");
    page.WriteLine("     <table width=\"100%\" border=\"0\">");
    RawRuleRow(page);
    page.WriteLine("     <tr>");
    for (const char* head : {"         Span</td>", "         Sectn<br>No.</td>"}) {
        page.WriteLine("         <td align=\"center\" rowspan=\"2\">");
        page.WriteLine(head);
    }
    for (const char* head :
         {"         MOMENTS (kN.m)</td>", "         SHEARS (kN)</td>", "         REACTIONS (kN)</td>"}) {
        page.WriteLine("         <td align=\"center\" colspan=\"2\">");
        page.WriteLine(head);
    }
    page.WriteLine("     </tr>");
    page.WriteLine("     <tr>");
    for (const char* head : {"         M (+)</td>", "         M (-)</td>", "         V (+)</td>", "         V (-)</td>",
                             "         R (+)</td>", "         R (-)</td>"}) {
        page.WriteLine("         <td align=\"center\">");
        page.WriteLine(head);
    }
    page.WriteLine("     </tr>");
    RawRuleRow(page);

    for (size_t i = 1; i <= static_cast<size_t>(env.numSpans); ++i) {
        page.WriteLine("     <tr>");
        page.WriteLine("         <td rowspan=\"11\" valign=\"top\" align=\"center\">" + std::to_string(i) + "</td>");
        page.WriteLine("         <td align=\"center\">1</td>");
        RawEndCells(page, env, i, 1);
        page.WriteLine("     </tr>");
        for (size_t j = 2; j <= 10; ++j) {
            page.WriteLine("     <tr>");
            page.WriteLine("         <td align=\"center\">" + std::to_string(j) + "</td>");
            RawValueCell(page, env.block[Moments].largest[i][j], "0.0");
            RawValueCell(page, env.block[Moments].smallest[i][j], "0.0");
            RawValueCell(page, env.block[Shears].largest[i][j], "0.00");
            RawValueCell(page, env.block[Shears].smallest[i][j], "0.00");
            page.WriteLine("         <td align=\"center\">&nbsp;</td>");
            page.WriteLine("         <td align=\"center\">&nbsp;</td>");
            page.WriteLine("     </tr>");
        }
        page.WriteLine("     <tr>");
        page.WriteLine("         <td align=\"center\">11</td>");
        RawEndCells(page, env, i, kSections);
        page.WriteLine("     </tr>");
        RawRuleRow(page);
    }
    page.WriteLine("     </td></tr></table><br><br>");
}

// ---- Factored envelopes -----------------------------------------------------------------------

enum class CapacityLayout { Single, FiveKph, SecondGirder };

struct FactoredSide {
    double m1 = 0, m2 = 0, m3 = 0;
    double capacity = 0;
    double capacity2 = 0; // two-set layouts only
    std::string note;
};

struct FactoredSection {
    double distance = 0;
    FactoredSide side[2]; // positive, negative
};

struct FactoredEnvelopes {
    std::string kvNumber;
    std::string vehicleName;
    std::string planNo;
    std::string structureName;
    CapacityLayout layout = CapacityLayout::Single;
    std::vector<std::vector<FactoredSection>> spans; // spans 1 to n, sections 1 to m (index 0 unused)
};

// A restriction note as the page names it: the 10 kph and 5 kph levels by the window's
// names of those levels.
std::string LevelNote(const std::string& note, const SectionResults& results)
{
    const std::string trimmed = TrimSpacesAndTabs(note);
    if (trimmed == "10 kph") return results.mM2Label;
    if (trimmed == "5 kph") return results.mM3Label;
    return note;
}

FactoredEnvelopes ReadFactoredEnvelope(const fs::path& file, const SectionResults& results)
{
    RecordReader reader(file);
    FactoredEnvelopes out;
    const std::vector<Field> job = ExpectLine(reader, 5, "the job record");
    out.kvNumber = job[1].text;
    out.vehicleName = job[2].text;
    const std::vector<Field> plan = ExpectLine(reader, 5, "the structure record");
    out.planNo = plan[0].text;
    out.structureName = plan[1].text;
    const std::string& location = plan[2].text;
    const int16_t numSpans = Integer16(reader, plan[3]);
    const int16_t numSections = Integer16(reader, plan[4]);
    if (numSpans < 1) reader.Fail(plan[3].line, "the structure has no spans");
    if (numSections < 1) reader.Fail(plan[4].line, "the spans have no sections");
    if (UCase(location).find("(2ND CAPACITY SET") != std::string::npos)
        out.layout = location.find("2nd Girder Check") != std::string::npos ? CapacityLayout::SecondGirder
                                                                            : CapacityLayout::FiveKph;
    const bool twoSets = out.layout != CapacityLayout::Single;
    const size_t items = twoSets ? 13 : 11;

    out.spans.resize(1);
    for (int s = 1; s <= numSpans; ++s) {
        if (reader.AtEnd())
            reader.Fail(reader.Line(),
                        "the file ends before span " + std::to_string(s) + " of " + std::to_string(numSpans));
        const std::vector<Field> spanLine = NextLine(reader);
        if (spanLine.size() != 1)
            reader.Fail(spanLine.front().line, "span " + std::to_string(s) + " holds more than " +
                                                   std::to_string(numSections) + " sections, or its number is missing");
        const int number = SpanNumber(reader, spanLine[0], numSpans);
        if (number != s)
            reader.Fail(spanLine[0].line,
                        "span " + std::to_string(number) + " stands where span " + std::to_string(s) + " was expected");
        std::vector<FactoredSection> sections(1);
        for (int n = 1; n <= numSections; ++n) {
            const std::string shortBlock = "span " + std::to_string(s) + " holds " + std::to_string(n - 1) + " of " +
                                           std::to_string(numSections) + " sections";
            if (reader.AtEnd()) reader.Fail(reader.Line(), shortBlock);
            const std::vector<Field> row = NextLine(reader);
            if (row.size() == 1) reader.Fail(row.front().line, shortBlock);
            if (row.size() != items)
                reader.Fail(row.front().line, "a section row of span " + std::to_string(s) + " holds " +
                                                  std::to_string(row.size()) + " items, " + std::to_string(items) +
                                                  " expected");
            FactoredSection section;
            size_t k = 0;
            // Rounded as they are stored: distances to two decimals, moments and capacities to one.
            auto value = [&](int decimals) { return RoundHalfAway(reader.NumberOf(row[k++]), decimals); };
            section.distance = value(2);
            for (FactoredSide& side : section.side) {
                side.m1 = value(1);
                side.m2 = value(1);
                side.m3 = value(1);
                side.capacity = value(1);
                if (twoSets) side.capacity2 = value(1);
                side.note = LevelNote(row[k++].text, results);
            }
            // Only the negative side spells an overload out in full.
            std::string& negative = section.side[1].note;
            if (UCase(TrimSpacesAndTabs(negative)) == "OVERLOAD") negative = "Overloaded";
            sections.push_back(std::move(section));
        }
        out.spans.push_back(std::move(sections));
    }
    if (!reader.AtEnd())
        reader.Fail(reader.Line(), "the file goes on after the last section of span " + std::to_string(numSpans));
    return out;
}

void FactoredRuleCell(TextFileWriter& page, bool twoSets)
{
    page.WriteLine(twoSets ? "     <td colspan=\"8\"><hr></td>" : "     <td colspan=\"7\"><hr></td>");
}

void FactoredRuleRow(TextFileWriter& page, bool twoSets)
{
    page.WriteLine("<tr>");
    FactoredRuleCell(page, twoSets);
    page.WriteLine("</tr>");
}

void FactoredHeadings(TextFileWriter& page, CapacityLayout layout, bool positive)
{
    if (layout == CapacityLayout::Single) {
        page.WriteLine("     <td rowspan=\"2\" align=\"center\"  width=\"10%\">Sectn<br>No.</td>");
        page.WriteLine(
            positive ? "     <td rowspan=\"2\" align=\"center\"  width=\"12%\">Distance<br>to<br>Section<br>(m)</td>"
                     : "     <td rowspan=\"2\" align=\"center\"width=\"12%\">Distance<br>to<br>Section<br>(m)</td>");
        page.WriteLine("     <td colspan=\"3\" align=\"center\">KV Moments (kN.m)</td>");
        page.WriteLine("     <td rowspan=\"2\"  align=\"right\"  width=\"12%\">Section<br>Capacity<br>(kN.m)</td>");
        page.WriteLine(
            positive ? "     <td wrowspan=\"2\"  align=\"center\" width=\"25%\">Notes &amp;<br>Restrictions</td>"
                     : "     <td rowspan=\"2\"  align=\"center\"  width=\"25%\" >Notes &amp;<br>Restrictions</td>");
        return;
    }
    const bool fiveKph = layout == CapacityLayout::FiveKph;
    page.WriteLine("     <td rowspan=\"2\" align=\"center\"  width=\"9%\">Sectn<br>No.</td>");
    page.WriteLine("     <td rowspan=\"2\" align=\"center\"  width=\"10%\">Distance<br>to<br>Section<br>(m)</td>");
    page.WriteLine("     <td colspan=\"3\" align=\"center\">KV Moments (kN.m)</td>");
    page.WriteLine("     <td rowspan=\"2\"  align=\"right\"  width=\"11%\">Section<br>Capacity<br>(kN.m)</td>");
    page.WriteLine(std::string("     <td rowspan=\"2\"  align=\"right\"  width=\"11%\">") +
                   (fiveKph ? "5 kph" : "Capacity") + "<br>" + (fiveKph ? "Capacity" : "Set 2") + "<br>(kN.m)</td>");
    page.WriteLine("     <td wrowspan=\"2\"  align=\"center\" width=\"23%\">Notes &amp;<br>Restrictions</td>");
}

void FactoredTable(TextFileWriter& page, const FactoredEnvelopes& env, int side)
{
    const bool twoSets = env.layout != CapacityLayout::Single;
    page.WriteLine("<table width=\"100%\" border=\"0\">");
    FactoredRuleRow(page, twoSets);
    page.WriteLine("<tr>");
    FactoredHeadings(page, env.layout, side == 0);
    page.WriteLine("</tr>");
    page.WriteLine("<tr>");
    page.WriteLine("     <td align=\"right\">M1</td>");
    page.WriteLine("     <td align=\"right\">M2</td>");
    page.WriteLine("     <td align=\"right\">M3</td>");
    page.WriteLine("</tr>");
    for (size_t s = 1; s < env.spans.size(); ++s) {
        FactoredRuleRow(page, twoSets);
        page.WriteLine("<tr>");
        page.WriteLine(std::string(twoSets ? "     <td colspan=\"8\">" : "     <td colspan=\"7\">") +
                       "<h3><center>Span " + std::to_string(s) + "</center></h3></td>");
        page.WriteLine("</tr>");
        FactoredRuleRow(page, twoSets);
        for (size_t n = 1; n < env.spans[s].size(); ++n) {
            const FactoredSection& section = env.spans[s][n];
            const FactoredSide& values = section.side[side];
            const bool plain = values.note.empty();
            const std::string open = plain ? "" : "<strong>";
            const std::string close = plain ? "</td>" : "</strong></td>";
            std::vector<double> numbers = {values.m1, values.m2, values.m3, values.capacity};
            if (twoSets) numbers.push_back(values.capacity2);
            page.WriteLine("<tr>");
            page.WriteLine("     <td align=\"center\">" + open + std::to_string(n) + close);
            page.WriteLine("     <td align=\"center\">" + open + Format(section.distance, "0.00") + close);
            for (const double number : numbers)
                page.WriteLine("     <td align=\"right\">" + open + Format(number, "0.0") + close);
            page.WriteLine((plain ? "     <td align=\"left\">" : "     <td align=\"center\">") + open + values.note +
                           close);
            page.WriteLine("</tr>");
        }
    }
    FactoredRuleRow(page, twoSets);
}

void WriteFactoredPage(TextFileWriter& page, const FactoredEnvelopes& env, const std::string& checkWord,
                       const std::string& directionNote)
{
    page.WriteLine("<center><h3>" + env.planNo + ": " + env.structureName + "</h3>");
    page.WriteLine("<h4>" + KVNumberText(env.kvNumber) + ": " + env.vehicleName + directionNote + "</h4>");
    page.WriteLine("<h3>(+)ve FACTORED " + checkWord + " MOMENTS</h3></center>");
    if (gJobOptions.WSF != 140) {
        page.WriteLine("<center>(Section capacities are based on a Working Overstress Factor of " +
                       StrText(gJobOptions.WSF) + "%)</center>");
        page.WriteLine("<br>");
    }
    if (gJobOptions.ApplyVehFactor) {
        page.WriteLine("<center>(Vehicle Reduction Factor is applied to the envelope)</center>");
        page.WriteLine("<br>");
    }
    FactoredTable(page, env, 0);
    page.WriteLine("</table><br><br><br>");
    page.WriteLine("<center><h3>(-)ve FACTORED " + checkWord + " MOMENTS</h3></center>");
    FactoredTable(page, env, 1);
    page.WriteLine("</table><br><br>");
}

// The current-structure records take the structure number and name of a reported
// file. When the file is another structure's, nothing of the structure held so far
// may stay beside its number.
void TakeStructureOfFile(const std::string& planNo, const std::string& structureName)
{
    if (UCase(TrimSpacesAndTabs(gPlan.PlanNo)) != UCase(TrimSpacesAndTabs(planNo))) {
        ResetPlanRecord();
        gPlan.ExcludeVehFactor = false;
        gPlan.LegalVehicle.clear();
        gPlan.TwoCapSets = false;
        gPlanDataOK = false;
    }
    gPlan.PlanNo = planNo;
    gPlan.StructureName = structureName;
}

} // namespace

void PrintRawMoment(SectionResults& results, const std::string& fileName)
{
    results.mFilePath.clear();
    if (fileName.empty()) return;
    // Another program's run may be writing the envelope files now.
    const TempFolderUse use("an envelope report");
    if (!use.HeldOrTold(kNoReportMade)) return;
    const std::optional<fs::path> file = ChooseEnvelopeFile(fileName, ".OUT");
    if (!file) return;
    results.mFilePath = file->filename().string();

    SolverEnvelopes env;
    try {
        env = ReadSolverOutput(*file);
    } catch (const RecordError& e) {
        ReportUnreadable(*file, "Line " + std::to_string(e.line) + ": " + e.problem);
        return;
    } catch (const FileOpenError& e) {
        ReportUnreadable(*file, e.what());
        return;
    }
    TakeStructureOfFile(env.planNo, env.structureName);
    std::string label = env.label;
    std::string description = env.description;
    HeadingLabel(results.mFilePath, label, description);
    WriteReportPage("UnfactoredMoments.html", "Unfactored Moment Envelopes",
                    [&](TextFileWriter& page) { WriteRawPage(page, env, label, description); });
}

void PrintFactoredMoment(const SectionResults& results, const std::string& fileName)
{
    if (fileName.empty()) return;
    const TempFolderUse use("an envelope report");
    if (!use.HeldOrTold(kNoReportMade)) return;
    const std::optional<fs::path> file = ChooseEnvelopeFile(fileName, ".ENV");
    if (!file) return;
    const std::string chosen = file->filename().string();
    const std::string checkWord = chosen.find('u') != std::string::npos ? "ULTIMATE" : "SERVICEABILITY";
    const std::string directionNote = chosen.find('^') != std::string::npos ? " - Reverse Direction" : "";

    FactoredEnvelopes env;
    try {
        env = ReadFactoredEnvelope(*file, results);
    } catch (const RecordError& e) {
        ReportUnreadable(*file, "Line " + std::to_string(e.line) + ": " + e.problem);
        return;
    } catch (const FileOpenError& e) {
        ReportUnreadable(*file, e.what());
        return;
    }
    WriteReportPage("FactoredMoments.html", "Factored Moment Envelopes",
                    [&](TextFileWriter& page) { WriteFactoredPage(page, env, checkWord, directionNote); });
}

} // namespace orvex
