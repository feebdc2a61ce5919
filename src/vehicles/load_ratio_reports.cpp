/*
 * Lays out a finished load ratio study as HTML pages, as a comma-separated text file and as the
 * strings of an AdHocDisplay. Simple spans show moment and shear ratios, continuous spans moment
 * ratios alone, and the two kinds have their own writers, labels and legends. The figures come
 * ready from SimpleStudyResult, whose ratios are indexed by span and then by comparison row. The
 * public report functions open the files, hand them to the private writers and commit them
 * together once all are written. Labels and legends share the same numbered DLA symbols, so a
 * change to one has to be matched in the other.
 */
#include "vehicles/load_ratio_reports.h"

#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/helpers.h"
#include "store/report_page.h"

#include <memory>

namespace orvex {

namespace {

// The symbol is a DLA mark such as "(4)" carried inside a column's name; the legends find out
// which marks are in use by looking for it there.
bool HasSymbol(const std::string& name, const char* symbol) { return Contains(name, symbol); }

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// A column's name in the results file's heading line, whose fields the workbook export
// cuts at commas outside quotes: a name holding a comma is quoted, as the vehicle library
// quotes it, so that it stays one heading over its own columns.
std::string HeadingName(const std::string& name) { return Contains(name, ",") ? Quoted(name) : name; }

// Gives the KV vehicle's part of a legend: a factor of 0 means the default curve, a positive one
// the user's value, and a negative one adds nothing. The curve text must bring its own closing ";
// ", while the user text gets it here after the number.
std::string KVDLAPart(double kvVehDLA, const char* curve, const char* user)
{
    if (kvVehDLA == 0) return curve;
    if (kvVehDLA > 0) return user + StrText(kvVehDLA) + "; ";
    return "";
}

std::string Cell(const std::string& value) { return "    <td align=\"center\"><h5>" + value + "</td></h5>"; }

// Writes one page for the comparison rows from firstColumn up to but not including lastColumn, so
// that a wide study can be split over pages. The span and KV columns are repeated on each page.
// The KV figures and ratios must have an element for each span, and each ratio row must reach
// lastColumn.
void WritePage(TextFileWriter& f, const SimpleStudyInput& input, const SimpleStudyResult& r, size_t firstColumn,
               size_t lastColumn)
{
    // The number of comparison columns on this page, not in the whole study; the table rules take
    // their width from it.
    const int C = static_cast<int>(lastColumn - firstColumn);
    WriteHtmlHeader(kLoadRatioPageTitle, f);
    if (!Trim(input.job.CompanyName).empty()) {
        f.WriteLine("<p align=\"center\"><center><strong><h3>");
        f.WriteLine(input.job.KVNumber + ":&nbsp;&nbsp;" + input.job.CompanyName + "</h3></strong>");
        f.WriteLine("</center></p>");
    }
    const std::string vehicleLine =
        LoadRatioVehicleLine(input.job.KVVDescription, input.useTwoVehicles, input.secondSameAsFirst, input.headway,
                             input.secondVehicle.Name);
    if (!vehicleLine.empty()) f.WriteLine("<strong><center>" + vehicleLine + "</strong></center>");
    f.WriteLine("<br><strong><center>Moment & Shear Ratios</strong></center><br>");
    f.WriteLine("<center><h5>" +
                LoadRatioOptionsText(input.includeDeadLoad, input.useReducedLoads, input.includeDLA, input.useVehFactor,
                                     input.vehFactor) +
                "</h5></center>");
    f.WriteLine("<p>");
    f.WriteLine("<table border=\"0\" width=\"100%\">");
    WriteRatioTableRule(f, C, true);
    f.WriteLine("<tr>");
    f.WriteLine("    <td align=\"center\"><h4>Span</td></h4>");
    f.WriteLine("    <td align=\"center\" colspan=\"2\"><h4>" + PageKVLabel(input.includeDLA, input.settings.KVVehDLA) +
                "</td></h4>");
    // Each name spans two cells, moment and shear. With four columns the row is 1 + 2 + 4 * 2 = 11
    // cells wide, which is the width WriteRatioTableRule gives for four.
    for (size_t c = firstColumn; c < lastColumn; ++c)
        f.WriteLine("    <td align=\"center\" colspan=\"2\"><h4>" + r.rows[c].name + "</td></h4>");
    f.WriteLine("</tr>");
    f.WriteLine("<tr>");
    f.WriteLine(Cell("(m)"));
    f.WriteLine(Cell("M (k.Nm)"));
    f.WriteLine(Cell("V (kN)"));
    for (size_t c = firstColumn; c < lastColumn; ++c) {
        f.WriteLine(Cell("Momt"));
        f.WriteLine(Cell("Shear"));
    }
    f.WriteLine("</tr>");
    WriteRatioTableRule(f, C, true);
    for (size_t i = 0; i < r.spans.size(); ++i) {
        f.WriteLine("<tr>");
        f.WriteLine(Cell(Format(r.spans[i], "0.000")));
        f.WriteLine(Cell(Format(r.kvMoment[i], "0.0")));
        f.WriteLine(Cell(Format(r.kvShear[i], "0.0")));
        for (size_t c = firstColumn; c < lastColumn; ++c) {
            // A ratio that has no value still gets its cell, left blank, so the cells after it
            // stay under their headings.
            f.WriteLine(Cell(RatioText(r.momentRatio[i][c])));
            f.WriteLine(Cell(RatioText(r.shearRatio[i][c])));
        }
        f.WriteLine("</tr>");
    }
    WriteRatioTableRule(f, C, true);
    f.WriteLine("</table>");
    if (input.includeDLA) {
        // Names are gathered from this page's columns alone, so the legend and the star note speak
        // of what this page shows.
        std::vector<std::string> names;
        bool starred = false;
        for (size_t c = firstColumn; c < lastColumn; ++c) {
            names.push_back(r.rows[c].name);
            if (Contains(r.rows[c].name, "*")) starred = true;
        }
        f.WriteLine("<center><h5>" + PageDLALegend(names, input.settings.KVVehDLA, r.desVehDLA) + "</h5></center>");
        // The note is part of the DLA block on this page; WriteText prints it with or without DLA.
        if (starred)
            f.WriteLine(
                "<center><h5>* Indicates that this T44 is based on AUSTROADS 1992 (the first is based on NAASRA "
                "1976)</h5></center>");
    }
    WriteHtmlFooter(f);
}

// Puts all comparison rows in one table, however many there are, where the HTML form splits them.
// Sentences are quoted so that a comma inside one does not cut it into several fields.
void WriteText(TextFileWriter& f, const SimpleStudyInput& input, const SimpleStudyResult& r)
{
    f.WriteLine(Quoted("ORVEX: Load Ratio Module"));
    if (!Trim(input.job.CompanyName).empty()) {
        f.WriteLine(Quoted(input.job.KVNumber + ": " + input.job.CompanyName));
        f.WriteLine("");
    }
    const std::string vehicleLine =
        LoadRatioVehicleLine(input.job.KVVDescription, input.useTwoVehicles, input.secondSameAsFirst, input.headway,
                             input.secondVehicle.Name);
    if (!vehicleLine.empty()) f.WriteLine(Quoted(vehicleLine));
    f.WriteLine("");
    f.WriteLine(Quoted("Moment & Shear Ratios"));
    f.WriteLine("");
    f.WriteLine(Quoted(LoadRatioOptionsText(input.includeDeadLoad, input.useReducedLoads, input.includeDLA,
                                            input.useVehFactor, input.vehFactor)));
    f.WriteLine("");
    // Three leading fields, to stand over the span, KV moment and KV shear of the units line and
    // the data lines.
    std::string heading = " Span, KAVARI, " + TextKVLabel(input.includeDLA, input.settings.KVVehDLA);
    std::string units = " (m), M(kN.m), V(kN)";
    std::vector<std::string> names;
    bool starred = false;
    for (const ComparisonRow& row : r.rows) {
        // Each comparison row takes two fields, a blank one and then the name, so the name stands
        // over Shear and the blank over Momt. The first row's name is therefore the fifth field of
        // the heading, as its Shear is the fifth of the units.
        heading += ", ," + HeadingName(row.name);
        units += ", Momt, Shear";
        names.push_back(row.name);
        if (Contains(row.name, "*")) starred = true;
    }
    f.WriteLine(heading);
    f.WriteLine(units);
    f.WriteLine("");
    for (size_t i = 0; i < r.spans.size(); ++i) {
        std::string line =
            Format(r.spans[i], "0.000") + ", " + Format(r.kvMoment[i], "0.0") + ", " + Format(r.kvShear[i], "0.0");
        // A missing ratio leaves an empty field between its commas, which keeps later figures in
        // their own columns.
        for (size_t c = 0; c < r.rows.size(); ++c)
            line += ", " + RatioText(r.momentRatio[i][c]) + ", " + RatioText(r.shearRatio[i][c]);
        f.WriteLine(line);
    }
    if (input.includeDLA) {
        f.WriteLine("");
        f.WriteLine(Quoted(TextDLALegend(names, input.settings.KVVehDLA, r.desVehDLA)));
    }
    // Tested apart from the DLA legend, so a starred column is explained even when DLA is left
    // out.
    if (starred) {
        f.WriteLine("");
        f.WriteLine("* Indicates that this T44 is based on AUSTROADS 1992 (the first is based on NAASRA 1976)");
    }
}

// Writes all comparison rows on one page with a single cell each, since this kind of study reports
// moments and no shears. autoHeadway only affects the options line.
void WriteContinuousPage(TextFileWriter& f, const SimpleStudyInput& in, bool autoHeadway, const SimpleStudyResult& r)
{
    const int C = static_cast<int>(r.rows.size());
    WriteHtmlHeader(kLoadRatioPageTitle, f);
    if (!Trim(in.job.CompanyName).empty()) {
        f.WriteLine("<p align=\"center\"><center><strong><h3>");
        f.WriteLine(in.job.KVNumber + ":&nbsp;&nbsp;" + in.job.CompanyName + "</h3></strong>");
        f.WriteLine("</center></p>");
    }
    const std::string vehicleLine = LoadRatioVehicleLine(in.job.KVVDescription, in.useTwoVehicles, in.secondSameAsFirst,
                                                         in.headway, in.secondVehicle.Name);
    if (!vehicleLine.empty()) f.WriteLine("<strong><center>" + vehicleLine + "</strong></center>");
    f.WriteLine("<br><strong><center>" + std::string(kContinuousTitle) + "</strong></center><br>");
    // Automatic headway is mentioned only when there are two vehicles, as one vehicle has no
    // headway. The closing false asks for the page's order of wording.
    f.WriteLine("<center><h5>" +
                ContOptionsText(in.includeDeadLoad, in.useReducedLoads, in.includeDLA, autoHeadway && in.useTwoVehicles,
                                in.useVehFactor, in.vehFactor, false) +
                "</h5></center>");
    f.WriteLine("<p>");
    f.WriteLine("<table border=\"0\" width=\"100%\">");
    WriteRatioTableRule(f, C, false);
    f.WriteLine("<tr>");
    f.WriteLine("    <td align=\"center\"><h4>Span</td></h4>");
    f.WriteLine("    <td align=\"center\"><h4>" + ContKVLabel(in.includeDLA, in.settings.KVVehDLA, false) +
                "</td></h4>");
    // The name is split at its first "(" over two heading rows: "T44 (2)" puts "T44" here and
    // "(2)" in the units row below. A name without a bracket appears whole here.
    for (const ComparisonRow& row : r.rows)
        f.WriteLine("    <td align=\"center\"><h4>" + Trim(row.name.substr(0, row.name.find('('))) + "</td></h4>");
    f.WriteLine("</tr>");
    f.WriteLine("<tr>");
    f.WriteLine(Cell("(m)"));
    f.WriteLine(Cell("M (kN.m)"));
    for (const ComparisonRow& row : r.rows) {
        const size_t open = row.name.find('(');
        // A name without a bracket gets an empty cell, so that the row keeps its full number of
        // cells.
        f.WriteLine(Cell(open == std::string::npos ? "" : Trim(row.name.substr(open))));
    }
    f.WriteLine("</tr>");
    WriteRatioTableRule(f, C, false);
    for (size_t i = 0; i < r.spans.size(); ++i) {
        f.WriteLine("<tr>");
        f.WriteLine(Cell(Format(r.spans[i], "0.000")));
        // The pattern itself puts a minus sign before the figure: 250 is shown as -250.0.
        // WriteContinuousText uses the same pattern, so the two outputs agree.
        f.WriteLine(Cell(Format(r.kvMoment[i], "-0.0")));
        for (size_t c = 0; c < r.rows.size(); ++c) f.WriteLine(Cell(RatioText(r.momentRatio[i][c])));
        f.WriteLine("</tr>");
    }
    WriteRatioTableRule(f, C, false);
    f.WriteLine("</table>");
    if (in.includeDLA) {
        std::vector<std::string> names;
        for (const ComparisonRow& row : r.rows) names.push_back(row.name);
        f.WriteLine("<center><h5>" + ContPageDLALegend(names, in.settings.KVVehDLA, r.desVehDLA) + "</h5></center>");
    }
    // Printed on each continuous page, whether or not a column name holds a star.
    f.WriteLine("<center><h5>* Indicates that this T44 is based on AUSTROADS 1992 (the first is based on NAASRA "
                "1976)</h5></center>");
    WriteHtmlFooter(f);
}

// The text twin of WriteContinuousPage, with the same figures and number patterns. Names are kept
// whole here instead of being split at the bracket, and go through HeadingName so that a comma in
// one does not shift the headings after it.
void WriteContinuousText(TextFileWriter& f, const SimpleStudyInput& in, bool autoHeadway, const SimpleStudyResult& r)
{
    f.WriteLine(Quoted("ORVEX: Load Ratio Module"));
    if (!Trim(in.job.CompanyName).empty()) {
        f.WriteLine(Quoted(in.job.KVNumber + ": " + in.job.CompanyName));
        f.WriteLine("");
    }
    const std::string vehicleLine = LoadRatioVehicleLine(in.job.KVVDescription, in.useTwoVehicles, in.secondSameAsFirst,
                                                         in.headway, in.secondVehicle.Name);
    if (!vehicleLine.empty()) f.WriteLine(Quoted(vehicleLine));
    f.WriteLine("");
    f.WriteLine(Quoted(kContinuousTitle));
    f.WriteLine("");
    f.WriteLine(Quoted(ContOptionsText(in.includeDeadLoad, in.useReducedLoads, in.includeDLA,
                                       autoHeadway && in.useTwoVehicles, in.useVehFactor, in.vehFactor, true)));
    f.WriteLine("");
    std::string heading = " Span, " + ContKVLabel(in.includeDLA, in.settings.KVVehDLA, true);
    // One field per comparison row, matching the single ratio that the data lines add for it.
    for (const ComparisonRow& row : r.rows) heading += "," + HeadingName(row.name);
    f.WriteLine(heading);
    // Units are given for the first two fields only; the ratios after them have none.
    f.WriteLine(" (m), M(kN.m)");
    f.WriteLine("");
    for (size_t i = 0; i < r.spans.size(); ++i) {
        std::string line = Format(r.spans[i], "0.000") + ", " + Format(r.kvMoment[i], "-0.0");
        for (size_t c = 0; c < r.rows.size(); ++c) line += ", " + RatioText(r.momentRatio[i][c]);
        f.WriteLine(line);
    }
    if (in.includeDLA) {
        f.WriteLine("");
        f.WriteLine(Quoted(ContTextDLALegend(in.settings.KVVehDLA, r.desVehDLA)));
    }
    f.WriteLine(" ");
    f.WriteLine(
        "*  Indicates that the analysis of this T44 is based on AUSTROADS 1992 (the first is based on NAASRA 1976)");
}

} // namespace

// Builds the bracketed options line from fixed phrases, each closed by a colon except the last,
// which closes the bracket.
std::string ContOptionsText(bool includeDeadLoad, bool useReducedLoads, bool includeDLA, bool autoHeadwayUsed,
                            bool useVehFactor, double vehFactor, bool forTextFile)
{
    std::string text = "(";
    text += includeDeadLoad ? "DL included: " : "DL not included: ";
    text += useReducedLoads ? "Reduced axle widths used: " : "Full axle widths used: ";
    const std::string dla = includeDLA ? "DLA applied: " : "DLA not applied: ";
    const std::string headway = autoHeadwayUsed ? "Auto headway calculated: " : "";
    // The two outputs differ in order: the text file names the headway before DLA, the page after
    // it.
    text += forTextFile ? headway + dla : dla + headway;
    // With the factor switched off, vehFactor is ignored and a fixed 1.0 is printed.
    text += useVehFactor ? "Vehicle Factor =" + StrText(vehFactor) + ")" : "Vehicle Factor = 1.0)";
    return text;
}

// The number is the key into the DLA legend: (1) for the default curve, (0) for a user factor.
// Without DLA, or with a negative factor, the label has no number. A page gets "KVV (1)" and the
// text file "KVV(1)".
std::string ContKVLabel(bool includeDLA, double kvVehDLA, bool forTextFile)
{
    const char* gap = forTextFile ? "" : " ";
    if (includeDLA && kvVehDLA == 0) return std::string("KVV") + gap + "(1)";
    if (includeDLA && kvVehDLA > 0) return std::string("KVV") + gap + "(0)";
    return "KVV";
}

// Symbols (2), (3) and (6) are listed whatever the columns are; (4) and (5) depend on the names.
std::string ContPageDLALegend(const std::vector<std::string>& names, double kvVehDLA, double desVehDLA)
{
    std::string legend = "DLA SYMBOLS: " + KVDLAPart(kvVehDLA, " (1) Default ORVEX Curve; ", " (0) User DLA =") +
                         " (2) NAASRA 1976; (3) AUSTROADS 1992";
    for (const std::string& name : names) {
        // A name is tested for (4) first, so one holding both marks adds the (4) entry alone.
        if (HasSymbol(name, "(4)")) legend += "; (4) None";
        else if (HasSymbol(name, "(5)")) legend += "; (5) User DLA =" + StrText(desVehDLA);
    }
    return legend + " (6) Fixed at 0.3";
}

// Needs no names, because it lists all the symbols whether or not a column uses them.
std::string ContTextDLALegend(double kvVehDLA, double desVehDLA)
{
    return "LEGEND for DLA: " + KVDLAPart(kvVehDLA, " (1) Default ORVEX Curve; ", " (0) User value =") +
           " (2) NAASRA 1976; (3) AUSTROADS 1992; (4) None; (5) User value =" + StrText(desVehDLA) +
           " (6) Fixed at 0.3";
}

bool WriteContinuousReports(const SimpleStudyInput& input, bool autoHeadway, const SimpleStudyResult& result)
{
    std::filesystem::path target;
    try {
        // Set before each file is opened, so that the error box below can name the file being
        // worked on.
        target = FileIn(input.tempDir, kVehicleRatiosPage, "TempDir");
        AtomicFile page(target, false);
        WriteContinuousPage(page.Writer(), input, autoHeadway, result);
        target = FileIn(input.tempDir, kLoadRatioResultsFile, "TempDir");
        AtomicFile text(target, false);
        WriteContinuousText(text.Writer(), input, autoHeadway, result);
        // Reached only when both files are written in full; an exception from either writer skips
        // the commit of both.
        CommitTogether({&page, &text});
    } catch (const EmptySettingError&) {
        // The path is still empty when the first FileIn refuses the folder, so this box names the
        // setting instead of a file.
        MsgBox("ERROR!  The load ratio reports cannot be written: the temporary files folder is not set.");
        return false;
    } catch (const std::runtime_error& e) {
        MsgBox("ERROR!  The load ratio reports could not be written (" + target.string() + ")." + vbCrLf + e.what());
        return false;
    }
    return true;
}

std::string LoadRatioOptionsText(bool includeDeadLoad, bool useReducedLoads, bool includeDLA, bool useVehFactor,
                                 double vehFactor)
{
    std::string text = "(";
    text += includeDeadLoad ? "DL included: " : "DL not included: ";
    text += useReducedLoads ? "Reduced axle widths used: " : "Full axle widths used: ";
    text += includeDLA ? "DLA applied: " : "DLA not applied: ";
    text += useVehFactor ? "Vehicle Factor =" + StrText(vehFactor) + ")" : "Vehicle Factor = 1.0)";
    return text;
}

// Describes the KV vehicle or the pair studied. Without a KVV description the result is empty and
// the writers leave the line out. The headway matters only for a pair, and the second name only
// when the vehicles differ: "A" and "B" at 12 give "A and B at headway of 12 m".
std::string LoadRatioVehicleLine(const std::string& kvvDescription, bool useTwoVehicles, bool secondSameAsFirst,
                                 double headway, const std::string& secondVehicleName)
{
    if (Trim(kvvDescription).empty()) return "";
    if (useTwoVehicles && secondSameAsFirst)
        return "Two " + kvvDescription + " vehicles at headway of " + ShortestText(headway) + " m";
    if (useTwoVehicles)
        return kvvDescription + " and " + secondVehicleName + " at headway of " + ShortestText(headway) + " m";
    return kvvDescription;
}

// The page form of the KV heading, with the same numbers as KVDLAPart uses in the legend below the
// table.
std::string PageKVLabel(bool includeDLA, double kvVehDLA)
{
    if (includeDLA && kvVehDLA == 0) return "KV VEHICLE (1)";
    if (includeDLA && kvVehDLA > 0) return "KV VEHICLE (0)";
    return "KV VEHICLE";
}

// Checks for DLA first, so the later tests see a factor that is in use; a negative one falls
// through to the label without a number.
std::string TextKVLabel(bool includeDLA, double kvVehDLA)
{
    if (!includeDLA) return "VEHICLE";
    if (kvVehDLA == 0) return "VEH (1)";
    if (kvVehDLA > 0) return "VEH (0)";
    return "KV VEHICLE";
}

// Lists (2) and (3) in all cases and the other column symbols as the names call for them.
std::string PageDLALegend(const std::vector<std::string>& names, double kvVehDLA, double desVehDLA)
{
    std::string legend = "DLA SYMBOLS: " + KVDLAPart(kvVehDLA, " (1) Default ORVEX Curve; ", " (0) User DLA =") +
                         " (2) NAASRA 1976; (3) AUSTROADS 1992";
    bool fixed = false;
    for (const std::string& name : names) {
        if (HasSymbol(name, "(4)")) legend += "; (4) None";
        else if (HasSymbol(name, "(5)")) legend += "; (5) User DLA =" + StrText(desVehDLA);
        // Tested apart from the chain above, since a name may carry (6) beside another symbol. The
        // flag holds the entry back to the end and prints it once, however many columns have it.
        if (HasSymbol(name, "(6)")) fixed = true;
    }
    if (fixed) legend += " (6) Fixed at 0.3";
    return legend;
}

// Here (4) belongs to the fixed part, and only (5) and (6) depend on the names, in the order of
// the columns.
std::string TextDLALegend(const std::vector<std::string>& names, double kvVehDLA, double desVehDLA)
{
    std::string legend = "LEGEND for DLA: " + KVDLAPart(kvVehDLA, " (1) Default ORVEX Curve; ", " (0) User value =") +
                         " (2) NAASRA 1976; (3) AUSTROADS 1992; (4) None;";
    for (const std::string& name : names) {
        if (HasSymbol(name, "(5)")) legend += " (5) User value =" + StrText(desVehDLA);
        if (HasSymbol(name, "(6)")) legend += " (6) Fixed at 0.3";
    }
    return legend;
}

// Like ContPageDLALegend in its choice of symbols, but with its own wording and spacing, so a
// change to one does not carry over to the other.
std::string AdHocDLALegend(const std::vector<std::string>& names, double kvVehDLA, double desVehDLA)
{
    std::string legend = "DLA SYMBOLS: " + KVDLAPart(kvVehDLA, " (1) Default Curve; ", " (0) User DLA =") +
                         " (2) NAASRA 1976;  (3) AUSTROADS 1992";
    for (const std::string& name : names) {
        if (HasSymbol(name, "(4)")) legend += ";  (4) None";
        else if (HasSymbol(name, "(5)")) legend += ";  (5) User DLA =" + StrText(desVehDLA);
    }
    return legend + " (6) Fixed at 0.3";
}

// Takes no DLA switch: BuildAdHocDisplay calls it only when DLA is included.
std::string AdHocKVLabel(double kvVehDLA)
{
    if (kvVehDLA == 0) return "KV VEH (1)";
    if (kvVehDLA > 0) return "KV VEH (0)";
    return "KV VEH ";
}

// No ratio gives empty text rather than 0.00, so a missing result cannot be read as a real ratio
// of zero.
std::string RatioText(const std::optional<double>& ratio) { return ratio ? Format(*ratio, "0.00") : ""; }

// Draws a line across the whole table, so its width must equal the cells of a data row. Four
// two-cell columns give 3 + 2 * 4 = 11, for the span, KV moment and KV shear plus the ratios; with
// single cells, four give 2 + 4 = 6. Outside the listed ranges the width is that of the largest
// count in the range, 13 or 10.
void WriteRatioTableRule(TextFileWriter& file, int columns, bool twoCellsPerColumn)
{
    int n;
    if (twoCellsPerColumn) n = columns >= 1 && columns <= 5 ? 3 + 2 * columns : 13;
    else n = columns >= 1 && columns <= 8 ? 2 + columns : 10;
    file.WriteLine("<tr>");
    file.WriteLine("    <td colspan=\"" + std::to_string(n) + "\"><hr></td>");
    file.WriteLine("</tr>");
}

bool WriteLoadRatioReports(const SimpleStudyInput& input, const SimpleStudyResult& result)
{
    std::filesystem::path target;
    try {
        const size_t count = result.rows.size();
        // Held by pointer so that each AtomicFile stays at its address when the vector grows, as
        // its writer is used by reference. The vector also keeps the files alive until the commit.
        std::vector<std::unique_ptr<AtomicFile>> files;
        const auto open = [&](const char* name) -> TextFileWriter& {
            target = FileIn(input.tempDir, name, "TempDir");
            files.push_back(std::make_unique<AtomicFile>(target, false));
            return files.back()->Writer();
        };
        // The first page takes up to four rows and the second the rest: six rows give columns 0 to
        // 3 here and 4 to 5 on the next. With four or fewer no second page is written.
        WritePage(open(kVehicleRatiosPage), input, result, 0, std::min<size_t>(count, 4));
        if (count > 4) WritePage(open(kEnvelopeRatiosPage), input, result, 4, count);
        WriteText(open(kLoadRatioResultsFile), input, result);
        std::vector<AtomicFile*> all;
        for (const auto& f : files) all.push_back(f.get());
        // One commit for all the files opened above, made after the last of them has been written.
        CommitTogether(all);
    } catch (const EmptySettingError&) {
        MsgBox("ERROR!  The load ratio reports cannot be written: the temporary files folder is not set.");
        return false;
    } catch (const std::runtime_error& e) {
        MsgBox("ERROR!  The load ratio reports could not be written (" + target.string() + ")." + vbCrLf + e.what());
        return false;
    }
    return true;
}

void OpenLoadRatioPages(const std::string& tempDir, const std::string& browser)
{
    // The envelope page is opened first and the vehicle page last.
    for (const char* name : {kEnvelopeRatiosPage, kVehicleRatiosPage}) {
        std::filesystem::path page;
        try {
            page = FileIn(tempDir, name, "TempDir");
        } catch (const EmptySettingError&) {
            // Leaves the function rather than going on to the next page, as the same empty folder
            // would fail there too.
            return;
        }
        // Starts from 0 for each page, so one page's absence does not carry over. A page that is
        // not there is passed over without a box.
        int missing = 0;
        CheckFileExists(page, missing, kNoWarning);
        if (missing) continue;
        OpenWithProgram(browser, page.string());
    }
}

// Shows the first span alone, whatever number the study holds. Without spans the display is
// returned as constructed, which also keeps the reads of element 0 below from running past empty
// vectors.
AdHocDisplay BuildAdHocDisplay(const SimpleStudyInput& input, const SimpleStudyResult& result)
{
    AdHocDisplay d;
    if (result.spans.empty()) return d;
    d.kvMoment = Format(result.kvMoment[0], "0.0");
    d.kvShear = Format(result.kvShear[0], "0.0");
    std::vector<std::string> names;
    for (size_t j = 0; j < result.rows.size(); ++j) {
        d.columns.push_back(
            {result.rows[j].name, RatioText(result.momentRatio[0][j]), RatioText(result.shearRatio[0][j])});
        names.push_back(result.rows[j].name);
    }
    // Without DLA the label and note keep the values AdHocDisplay starts with.
    if (input.includeDLA) {
        d.kvLabel = AdHocKVLabel(input.settings.KVVehDLA);
        d.note = AdHocDLALegend(names, input.settings.KVVehDLA, result.desVehDLA);
    }
    return d;
}

} // namespace orvex
