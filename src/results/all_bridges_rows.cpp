#include "results/all_bridges_rows.h"

#include "platform/record_file.h"
#include "platform/vb_format.h"
#include "results/section_results.h"
#include "store/helpers.h"
#include "store/job.h"

#include <cmath>
#include <optional>

namespace orvex::all_bridges {

namespace {

bool Continuous(const PlanHeader& plan) { return plan.TypeSupport != 1; }

std::string Number(double value) { return ShortestText(value); }
std::string Number(int value) { return std::to_string(value); }

// A cell of X: centred at the top, X in a small heading.
void Cell(TextFileWriter& page, const std::string& text)
{
    page.WriteLine("    <td align=\"center\" valign=\"top\">");
    page.WriteLine("    <h5>" + text);
    page.WriteLine("    </td>");
}

// An empty cell `columns` wide.
void BlankCell(TextFileWriter& page, int columns)
{
    page.WriteLine(columns == 1
                       ? std::string("    <td align=\"center\" valign=\"top\">")
                       : "    <td align=\"center\" valign=\"top\" colspan=\"" + std::to_string(columns) + "\">");
    page.WriteLine("    &nbsp;");
    page.WriteLine("    </td>");
}

void LabelCell(TextFileWriter& page, const std::string& line1, const std::string& line2)
{
    page.WriteLine("    <td align=\"right\" valign=\"top\">");
    page.WriteLine("    <h5>" + line1 + "<br>" + line2);
    page.WriteLine("    </td>");
}

void ValueCell(TextFileWriter& page, const std::string& line)
{
    page.WriteLine("    <td align=\"left\" valign=\"top\">");
    page.WriteLine(line);
    page.WriteLine("    </td>");
}

void RedStatusCell(TextFileWriter& page, const std::string& line1, const std::string& line2)
{
    page.WriteLine("    <td align=\"center\" valign=\"top\">");
    page.WriteLine("    <FONT COLOR=\"Red\">");
    page.WriteLine("    <h5>" + line1 + "<br>" + line2 + "</FONT>");
    page.WriteLine("    </td>");
}

// The texts under "Ult/Wk", "5 kph", the type of check and "1", "2", "3".
struct ValueTexts {
    std::string ultWk, fiveKph, check, m1, m2, m3;
};

enum class RowKind { Restricted, Unrestricted };

// Capacities above 5 in magnitude are moments, shears or reactions, shown as whole
// numbers; smaller ones are the allowed ratios of a ratio check, shown as they stand.
// Other records get no value texts (a continuation row then shows "RESTRICTION").
ValueTexts TakeValueTexts(const ResultRecord& r, RowKind kind)
{
    ValueTexts v;
    if (std::fabs(r.WorkingCapacity) > 5 && std::fabs(r.Capacity) > 5) {
        v.ultWk = Format(r.WorkingCapacity, "0");
        v.fiveKph = Format(r.Capacity5kph, "0");
        v.m1 = Format(r.M1, "0");
        v.m2 = Format(r.M2, "0");
        v.m3 = Format(r.M3, "0");
        if (r.CheckCode() >= 50) {
            v.check = r.CheckCode() >= 60 ? "Shear" : "Reaction";
            v.fiveKph = v.ultWk;
        } else {
            v.check = r.CheckKind >= 2 ? "Mult" : "Mwk";
            if (r.CapacitySet == 2) v.check += "(2)";
        }
    } else if (r.CheckCode() < (kind == RowKind::Restricted ? 9 : 10)) {
        v.ultWk = Number(r.Capacity);
        v.fiveKph = Number(r.Capacity);
        v.m1 = Number(r.M1);
        v.m2 = Number(r.M2);
        v.m3 = Number(r.M3);
        if (kind == RowKind::Restricted && r.Plan.NumGroups > 1) v.ultWk = Format(r.Span.SpanLength, "0.00");
        v.check = "Ratio";
    }
    return v;
}

// The note that the vehicle reduction factor was not applied, and why; nothing when it
// was applied or the job does not apply it.
std::optional<std::string> ReductionNote(const ResultRecord& r)
{
    if (!gJobOptions.ApplyVehFactor) return std::nullopt;
    const bool narrow = Contains(r.Span.Notes, "[VRF=1]");
    if (r.Plan.KerbWidth == 0) return std::string("Width=0");
    if (r.Plan.ExcludeVehFactor || narrow) return std::string(narrow ? "(Narrow)" : "(DBase)");
    return std::nullopt;
}

void MarkExcludedFactor(ResultRecord& r)
{
    if (Contains(r.Plan.Comments2, "* Vehicle Reduction Factor excluded")) r.Plan.ExcludeVehFactor = true;
}

void StructureCellLines(TextFileWriter& page, const PlanHeader& plan)
{
    static const char* const structures[] = {"", "<h5>Bridge", "<h5>Culvert", "<h5>Conc Pipe", "<h5>Armco"};
    static const char* const girders[] = {"",        "<br>Beam", "<br>Truss", "<br>Slab",
                                          "<br>Box", "<br>Arch", "<br>Cable", "<br>Plank"};
    if (plan.TypeStructure >= 1 && plan.TypeStructure <= 4) page.WriteLine(structures[plan.TypeStructure]);
    if (plan.TypeGirder >= 1 && plan.TypeGirder <= 7) page.WriteLine(girders[plan.TypeGirder]);
}

// The material line; RC+Steel (code 10) only where `withComposite`.
void MaterialLine(TextFileWriter& page, const PlanHeader& plan, bool withComposite)
{
    static const char* const materials[] = {"", "<h5>PSC", "<h5>RC", "<h5>Steel", "<h5>Timber", "<h5>Masonry"};
    if (plan.TypeMaterial >= 1 && plan.TypeMaterial <= 5) page.WriteLine(materials[plan.TypeMaterial]);
    else if (withComposite && plan.TypeMaterial == 10) page.WriteLine("<h5>RC+Steel");
}

void SupportCell(TextFileWriter& page, const PlanHeader& plan)
{
    page.WriteLine("    <td align=\"center\" valign=\"top\">");
    page.WriteLine(plan.TypeSupport == 1 ? "<h5>SS" : "<h5>Cont.");
    if (plan.TwoCapSets) page.WriteLine("<br>2 Caps");
    page.WriteLine("    </td>");
}

// Columns 8 to 12 without distribution factors: the factor of the check, and the
// reduction note in two bottom-aligned cells.
void FactorCellsWithoutDFs(TextFileWriter& page, const ResultRecord& r, const std::optional<std::string>& note)
{
    const bool ultimate = r.CheckKind >= 2;
    page.WriteLine("    <td align=\"right\" valign=\"bottom\">");
    page.WriteLine(ultimate ? "<h5>LSF =" : "<h5>WSF =");
    page.WriteLine("    </td>");
    page.WriteLine("    <td align=\"left\" valign=\"bottom\">");
    page.WriteLine(ultimate ? "<h5>" + Number(r.ULF) : "<h5>" + Number(r.WSF) + "%");
    page.WriteLine("    </td>");
    page.WriteLine("    <td align=\"center\" valign=\"top\">&nbsp;</td>");
    if (note) {
        page.WriteLine("    <td align=\"center\" valign=\"bottom\">");
        page.WriteLine("<h5>VRF=1");
        page.WriteLine("    </td>");
        page.WriteLine("    <td align=\"center\" valign=\"bottom\">");
        page.WriteLine("<h5>" + *note);
        page.WriteLine("    </td>");
    } else {
        page.WriteLine("    <td align=\"center\" valign=\"top\">&nbsp;</td>");
        page.WriteLine("    <td align=\"center\" valign=\"top\">&nbsp;</td>");
    }
}

void SpanCell(TextFileWriter& page, const ResultRecord& r)
{
    page.WriteLine("    <td align=\"center\" valign=\"top\">");
    page.WriteLine("    <h5>Span " + Number(r.SpanNo));
    if (Continuous(r.Plan)) page.WriteLine(" - " + Number(r.SectionNo));
    page.WriteLine("    </td>");
}

void ValueCells(TextFileWriter& page, const ValueTexts& v)
{
    Cell(page, v.ultWk);
    Cell(page, v.fiveKph);
    page.WriteLine("    <td align=\"center\" valign=\"top\" colspan=\"2\">");
    page.WriteLine("    <h5>" + v.check);
    page.WriteLine("    </td>");
    Cell(page, v.m1);
    Cell(page, v.m2);
    Cell(page, v.m3);
}

// The restriction of a values row: overloads in red, overrides between asterisks in
// blue, the 10 kph and 5 kph results by the names of their load levels. A continuation
// row upper-cases only a text that is exactly an overload or "RESTRICTION", and names
// the levels as the settings do now.
void RestrictionCell(TextFileWriter& page, const ResultRecord& r, const std::string& text, bool continuation,
                     const LevelLabels& labels)
{
    const bool changed = !r.ChangedRestriction.empty();
    const std::string upper = UCase(text);
    const bool exactlyRed = upper == "OVERLOADED" || upper == "RESTRICTION";
    std::string line;
    if (Contains(upper, "OVERLOADED") || (continuation && upper == "RESTRICTION")) {
        std::string shown = !continuation || exactlyRed ? upper : text;
        if (changed) shown = "*" + shown + "*";
        line = "    <h5><FONT COLOR=\"Red\">" + shown + "</FONT>";
    } else if (changed) {
        const std::string shown = TrimSpacesAndTabs(text) == "OK" ? " OK " : text;
        line = "    <h5><FONT COLOR=\"Blue\">*" + shown + "*</FONT>";
    } else {
        std::string shown = text;
        if (r.ResultCode == 2 || r.ResultCode == 52 || r.ResultCode == 62)
            shown = continuation ? labels.settingsM2 : labels.windowM2;
        else if (r.ResultCode == 3 || r.ResultCode == 53 || r.ResultCode == 63)
            shown = continuation ? labels.settingsM3 : labels.windowM3;
        line = "    <h5>" + shown;
    }
    page.WriteLine("    <td align=\"center\" valign=\"top\">");
    page.WriteLine(line);
    page.WriteLine("    </td>");
}

std::string RestrictionText(const ResultRecord& r)
{
    return r.ChangedRestriction.empty() ? r.Restriction : r.ChangedRestriction;
}

// The texts of a first row that shows a status instead of values.
struct StatusTexts {
    std::string line1, line2, label1, label2;
    double value1 = 0, value2 = 0;
};

StatusTexts StatusOf(const ResultRecord& r)
{
    switch (r.ResultCode) {
    case 10: return {"Over Head", "RESTRICTION", "VertClr =", "KVV =", r.Plan.VertClearance, gCurrentKVV.OverallHeight};
    case 11: return {"Width", "RESTRICTION", "Width =", "KVV =", r.Plan.BarrierWidth, gCurrentKVV.OverallWidth};
    case 12: return {"H/W check", "RESTRICTION", "Heigth=", "Width="};
    case 13: return {"Incomplete", "structure data", "", ""};
    case 18: return {"Not", "Analysed", "Wrong", Contains(r.Restriction, "C/W") ? "C/W" : "Type"};
    case 19: return {"Forced Restrn", "(Absolute)", "", ""};
    case 21: return {"Structure", "Not in DBase", "", ""};
    case 22: return {"No Design", "Vehicle Data", "", ""};
    case 30: return {"No ZELKOR", "Input Data", "", ""};
    case 31: return {"ZELKOR", "Calcn Error", "", ""};
    case 32: return {"No DESIGN", "VEH data", "", ""};
    default: return {r.Restriction, "RESTRICTION", "Heigth=", "Width="}; // another status: its own message
    }
}

void StartRow(TextFileWriter& page, const ResultRecord& r)
{
    page.WriteLine("<tr>");
    Cell(page, r.Plan.PlanNo);
}

} // namespace

void ParseDistributionFactors(const std::string& note, std::string& df1Text, std::string& df2Text, std::string& df3Text)
{
    df1Text.clear();
    df2Text.clear();
    df3Text.clear();
    if (!Contains(note, "{DF1=")) return;
    // The text after the first "=" of `text` up to its first `end`; the text runs to
    // its end when `end` is missing, and is empty when `end` comes before the "=".
    auto factor = [](const std::string& text, char end) {
        const size_t equals = text.find('=');
        const size_t start = equals == std::string::npos ? 0 : equals + 1;
        const size_t stop = std::min(text.find(end), text.size());
        return stop < start ? std::string() : text.substr(start, stop - start);
    };
    // The trimmed text after the first ";"; empty without one.
    auto rest = [](const std::string& text) {
        const size_t semicolon = text.find(';');
        return semicolon == std::string::npos ? std::string() : TrimSpacesAndTabs(text.substr(semicolon + 1));
    };
    df1Text = factor(note, ';');
    const std::string rest1 = rest(note);
    if (rest1.empty()) return;
    df2Text = TrimSpacesAndTabs(factor(rest1, ';'));
    const std::string rest2 = rest(rest1);
    if (rest2.empty()) return;
    df3Text = TrimSpacesAndTabs(factor(rest2, '}'));
}

void WriteFirstRows(TextFileWriter& page, ResultRecord& r, const LevelLabels& labels)
{
    std::string df1, df2, df3;
    ParseDistributionFactors(r.Plan.Comments2, df1, df2, df3);
    StartRow(page, r);
    const PlanHeader& plan = r.Plan;

    if (r.ResultCode >= 10 && r.ResultCode <= 49) {
        const StatusTexts status = StatusOf(r);
        BlankCell(page, 6);
        LabelCell(page, status.label1, status.label2);
        ValueCell(page, status.value1 > 0 || status.value2 > 0
                            ? "    <h5>" + Number(status.value1) + "<br>" + Number(status.value2)
                            : "&nbsp;");
        BlankCell(page, 3);
        RedStatusCell(page, status.line1, status.line2);
        page.WriteLine("</tr>");
        return;
    }

    // Description, columns 2 to 6.
    Cell(page, plan.DesignYear + "<br>" + plan.DesignVehicle);
    Cell(page, Number(plan.NumSpans) + "<br>" + Number(r.Span.SpanLength));
    page.WriteLine("    <td align=\"center\" valign=\"top\">");
    MaterialLine(page, plan, true);
    page.WriteLine("    <br>" + Number(r.Span.GirderSpacing1));
    page.WriteLine("    </td>");
    page.WriteLine("    <td align=\"center\" valign=\"top\">");
    StructureCellLines(page, plan);
    page.WriteLine("    </td>");
    SupportCell(page, plan);

    if (r.ResultCode == 9) { // no moment capacities
        BlankCell(page, 1);
        LabelCell(page, "Mcap=", "Vcap=");
        ValueCell(page, "    <h5>0<br>0");
        BlankCell(page, 3);
        RedStatusCell(page, "No Moment", "Capacities");
        page.WriteLine("</tr>");
        return;
    }

    // Column 7: what shapes a continuous structure.
    page.WriteLine("    <td align=\"center\" valign=\"top\">");
    if (Continuous(plan) && Contains(plan.Comments, "has a HINGE")) page.WriteLine("    <h5>Hinged");
    else if (Continuous(plan) && Contains(plan.Comments, "has a DROP-IN")) page.WriteLine("    <h5>Drop-in");
    else if (Continuous(plan) && Contains(plan.Comments, "more CANTILEVER")) page.WriteLine("    <h5>(Cant.)");
    else page.WriteLine("    &nbsp;");
    page.WriteLine("    </td>");

    MarkExcludedFactor(r);
    const std::optional<std::string> note = ReductionNote(r);

    // Columns 8 to 12: the check's factor and the girder distribution factors.
    if (!df1.empty()) {
        const bool ultimate = r.CheckKind >= 2;
        page.WriteLine("    <td align=\"right\" valign=\"top\">");
        page.WriteLine("    <h5>Girder");
        page.WriteLine(ultimate ? "<br>LSF =" : "<br>WSF =");
        page.WriteLine("    </td>");
        page.WriteLine("    <td align=\"left\" valign=\"top\">");
        page.WriteLine("    <h5> DFs");
        page.WriteLine(ultimate ? "<br>" + Number(r.ULF) : "<br>" + Number(r.WSF) + "%");
        page.WriteLine("    </td>");
        page.WriteLine("    <td align=\"center\" valign=\"top\"><h5>" + df1 + "</td>");
        if (note) {
            page.WriteLine("    <td align=\"center\" valign=\"top\"><h5>" + df2 + "<br>VRF=1</td>");
            page.WriteLine("    <td align=\"center\" valign=\"top\"><h5>" + df3 + "<br>" + *note);
            page.WriteLine("    </td>");
        } else {
            page.WriteLine("    <td align=\"center\" valign=\"top\"><h5>" + df2 + "</td>");
            page.WriteLine("    <td align=\"center\" valign=\"top\"><h5>" + df3 + "</td>");
        }
    } else {
        FactorCellsWithoutDFs(page, r, note);
    }

    // Column 13: notes.
    page.WriteLine("    <td align=\"center\" valign=\"top\">");
    if (Contains(plan.Comments2, "K-Factor Analysis")) {
        page.WriteLine("<h5>K-factors");
    } else if (Contains(plan.Comments2, "no moment capacities") && Continuous(plan)) {
        page.WriteLine("<h5><FONT COLOR=\"Red\">No capacities</FONT>");
    } else if (!r.Span.Notes.empty()) {
        const std::string notes = r.Span.Notes.substr(0, r.Span.Notes.find("[VRF=1]"));
        page.WriteLine("<h5>" + TrimSpacesAndTabs(notes).substr(0, 14));
    } else {
        page.WriteLine("    &nbsp;");
    }
    page.WriteLine("    </td>");
    page.WriteLine("</tr>");

    // The values row.
    const ValueTexts values = TakeValueTexts(r, RowKind::Restricted);
    page.WriteLine("<tr>");
    BlankCell(page, 4);
    SpanCell(page, r);
    ValueCells(page, values);
    RestrictionCell(page, r, RestrictionText(r), false, labels);
    page.WriteLine("</tr>");
}

void WriteContinuationRow(TextFileWriter& page, ResultRecord& r, const LevelLabels& labels, bool lastOfList,
                          bool notLastPosition)
{
    const ValueTexts values = TakeValueTexts(r, RowKind::Restricted);
    page.WriteLine("<tr>");
    if (values.check.empty()) {
        BlankCell(page, 12);
        RestrictionCell(page, r, "RESTRICTION", true, labels);
    } else {
        if (values.check == "Ratio" || r.Plan.NumGroups == 1 || Continuous(r.Plan)) {
            BlankCell(page, 4);
        } else { // a simply supported structure of several span groups: the group's span length
            BlankCell(page, 3);
            page.WriteLine("    <td align=\"center\" valign=\"top\">");
            page.WriteLine("    <h5>" + Format(r.Span.SpanLength, "0.00"));
            page.WriteLine("    &nbsp;");
            page.WriteLine("    </td>");
        }
        SpanCell(page, r);
        ValueCells(page, values);
        RestrictionCell(page, r, RestrictionText(r), true, labels);
    }
    page.WriteLine("</tr>");
    if (lastOfList && notLastPosition) {
        page.WriteLine("<tr>");
        page.WriteLine("    <td align=\"center\" valign=\"top\" colspan=\"13\" &nbsp;</td>");
        page.WriteLine("</tr>");
    }
}

void WriteUnrestrictedRows(TextFileWriter& page, ResultRecord& k, bool matched)
{
    std::string df1, df2, df3;
    ParseDistributionFactors(k.Plan.Comments2, df1, df2, df3);
    StartRow(page, k);
    const PlanHeader& plan = k.Plan;

    if (k.ResultCode >= 10 && k.ResultCode <= 19) {
        StatusTexts status;
        if (k.ResultCode <= 12) {
            status.line1 = "Height/Width";
            if (plan.BarrierWidth > 0)
                status = {status.line1, "", "O/Wdth =", "KVV =", plan.BarrierWidth, gCurrentKVV.OverallWidth};
            else if (plan.VertClearance > 0)
                status = {status.line1, "", "VertClr =", "KVV =", plan.VertClearance, gCurrentKVV.OverallHeight};
        } else if (k.ResultCode == 18) {
            status.line1 = "Bypass";
        } else if (k.ResultCode == 19) {
            status.line1 = "Restricted";
        } else if (k.ResultCode == 13) {
            status.line1 = "Incomplete";
        }
        BlankCell(page, 6);
        LabelCell(page, status.label1, status.label2);
        ValueCell(page, "    <h5>" + Number(status.value1) + "<br>" + Number(status.value2));
        BlankCell(page, 3);
        page.WriteLine("    <td align=\"center\" valign=\"top\">");
        page.WriteLine("    <h5>" + status.line1 + "<br>" + k.Restriction);
        page.WriteLine("    </td>");
        page.WriteLine("</tr>");
        return;
    }

    const ValueTexts values = TakeValueTexts(k, RowKind::Unrestricted);
    if (!matched) {
        page.WriteLine("</tr>");
        return;
    }

    // Description, columns 2 to 7.
    Cell(page, plan.DesignYear + "<br>" + plan.DesignVehicle);
    page.WriteLine("    <td align=\"center\" valign=\"top\">");
    page.WriteLine(plan.NumSpans != 0 ? "<h5>" + Number(plan.NumSpans) + "<br>" + Number(k.Span.SpanLength)
                                      : "<h5>" + Number(plan.NumSpans));
    page.WriteLine("    </td>");
    page.WriteLine("    <td align=\"center\" valign=\"top\">");
    MaterialLine(page, plan, false);
    if (plan.NumSpans > 0) page.WriteLine("<br>" + Number(k.Span.GirderSpacing1));
    page.WriteLine("</td>");
    page.WriteLine("<td align=\"center\" valign=\"top\">");
    StructureCellLines(page, plan);
    page.WriteLine("    </td>");
    SupportCell(page, plan);
    BlankCell(page, 1);
    MarkExcludedFactor(k);
    const std::optional<std::string> note = ReductionNote(k);

    if (Continuous(plan)) {
        if (!df1.empty()) {
            page.WriteLine("    <td align=\"right\" valign=\"top\">");
            page.WriteLine("    <h5>Girder<br>All Spans");
            page.WriteLine("    </td>");
            page.WriteLine("    <td align=\"center\" valign=\"top\">");
            page.WriteLine("    <h5>DFs");
            page.WriteLine("    </td>");
            Cell(page, df1);
            if (note) {
                page.WriteLine("    <td align=\"center\" valign=\"top\"><h5>" + df2 + "<br>VRF=1");
                page.WriteLine("    </td>");
                page.WriteLine("    <td align=\"center\" valign=\"top\"><h5>" + df3 + "<br>" + *note);
                page.WriteLine("    </td>");
            } else {
                Cell(page, df2);
                Cell(page, df3);
            }
        } else {
            page.WriteLine("    <td align=\"right\" valign=\"bottom\">");
            page.WriteLine("    <h5>All Spans");
            page.WriteLine("    </td>");
            if (note) {
                page.WriteLine("    <td align=\"center\" valign=\"top\">&nbsp;</td>");
                page.WriteLine("    <td align=\"center\" valign=\"top\">&nbsp;</td>");
                page.WriteLine("    <td align=\"center\" valign=\"bottom\">");
                page.WriteLine("<h5>VRF=1");
                page.WriteLine("    </td>");
                page.WriteLine("    <td align=\"center\" valign=\"bottom\">");
                page.WriteLine("<h5>" + *note);
                page.WriteLine("    </td>");
            } else {
                page.WriteLine("    <td align=\"center\" valign=\"bottom\" colspan=\"4\">");
                page.WriteLine("    &nbsp;</td>");
            }
        }
        page.WriteLine("    <td align=\"center\" valign=\"bottom\">");
        page.WriteLine("    <h5>" + k.Restriction.substr(0, 14));
        page.WriteLine("    </td>");
        page.WriteLine("</tr>");
        return;
    }

    // A simply supported structure: its description and factors, a blank row, the values of span 1.
    if (!df1.empty()) {
        const bool ultimate = k.CheckKind >= 2;
        page.WriteLine("    <td align=\"right\" valign=\"top\">");
        page.WriteLine("    <h5>Girder");
        page.WriteLine(ultimate ? "<br>LSF =" : "<br>WSF =");
        page.WriteLine("    </td>");
        page.WriteLine("    <td align=\"left\" valign=\"top\">");
        page.WriteLine("    <h5> DFs");
        page.WriteLine("<br>" + Number(ultimate ? k.ULF : k.WSF));
        page.WriteLine("    </td>");
        page.WriteLine("    <td align=\"center\" valign=\"top\"><h5>" + df1 + "</td>");
        if (note) {
            page.WriteLine("    <td align=\"center\" valign=\"top\"><h5>" + df2 + "<br>VRF=1");
            page.WriteLine("    </td>");
        } else {
            Cell(page, df2);
        }
        page.WriteLine("    <td align=\"center\" valign=\"top\"><h5>" + df3 + "</td>");
    } else {
        FactorCellsWithoutDFs(page, k, note);
    }
    page.WriteLine("    <td align=\"center\" valign=\"top\">");
    if (Contains(plan.Comments2, "K-Factor Analysis")) page.WriteLine("<h5>K-factors");
    else if (!k.Span.Notes.empty()) page.WriteLine("<h5>" + k.Span.Notes.substr(0, 14));
    else page.WriteLine("    &nbsp;");
    page.WriteLine("    </td>");
    page.WriteLine("</tr>");

    page.WriteLine("<tr>");
    page.WriteLine("    <td align=\"center\" valign=\"top\" colspan=\"13\" &nbsp;</td>");
    page.WriteLine("</tr>");

    page.WriteLine("<tr>");
    BlankCell(page, 4);
    page.WriteLine("    <td align=\"center\" valign=\"top\">");
    page.WriteLine("    <h5>Span 1");
    page.WriteLine("    </td>");
    ValueCells(page, values);
    page.WriteLine("    <td align=\"center\" valign=\"top\">");
    page.WriteLine("    <h5>" + k.Restriction.substr(0, 14));
    page.WriteLine("    </td>");
    page.WriteLine("</tr>");
}

} // namespace orvex::all_bridges
