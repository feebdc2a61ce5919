#include "results/summary_report.h"

#include "analysis/analysis_log.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/record_file.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "results/report_headings.h"
#include "results/results_window.h"
#include "store/report_page.h"
#include "store/temp_folder_use.h"
#include "results/section_results.h"
#include "results/travel_conditions.h"
#include "store/form_hooks.h"
#include "store/helpers.h"
#include "store/kv_number.h"
#include "store/job.h"
#include "store/job_route.h"
#include "store/routes.h"
#include "store/saved_applications.h"
#include "store/settings.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <vector>

namespace orvex {

namespace {

constexpr const char* kPageName = "Restrictions.html";
constexpr const char* kPageTitle = "Kavari Analysis Report";
constexpr const char* kRouteListName = "KVR1.txt";

constexpr const char* kCouncilNote =
    "NOTE: Roads marked (C) are council responsibility.  This permit does not give permission to travel over "
    "structures on these roads.";
// Stands where the permission and closing sentences would: a minute made from a log that
// was not read whole must not read as a permit.
constexpr const char* kLogWarning =
    "<dd><b>WARNING!  The analysis log could not be read completely.  This summary is not valid.</b></dd>";

// Why the minute cannot be written; the text follows "WARNING! " in the failure box.
class MinuteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

bool SelectedStructures() { return gRouteHeader.RouteNumber == "NA"; }

// The text cut at every occurrence of `separator` (found in any letter case).
std::vector<std::string> SplitNoCase(const std::string& text, const std::string& separator)
{
    const std::string upper = UCase(text);
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at = upper.find(separator); at != std::string::npos; at = upper.find(separator, from)) {
        parts.push_back(text.substr(from, at - from));
        from = at + separator.size();
    }
    parts.push_back(text.substr(from));
    return parts;
}

// The separator of a place description: "," before "-" before " TO ", whichever the
// text holds first in that order (any letter case); empty when it holds none.
std::string DescriptionSeparator(const std::string& text)
{
    const std::string upper = UCase(text);
    for (const char* separator : {",", "-", " TO "})
        if (Contains(upper, separator)) return separator;
    return {};
}

// A place description in the reverse order: "A, B, C" -> "C, B, A", "A - B" -> "B - A".
std::string ReversedDescription(std::string text)
{
    ReverseDescriptionText(text);
    return text;
}

// The route line of a standard route of several links: each included link's full name,
// shortened to what is new when it starts where the previous one ended.
std::string LinkedRouteLine()
{
    std::string line;
    std::string previousEnd; // empty before the first included link
    for (int i = 1; i <= RouteLinkCount(); ++i) {
        const RouteLink& link = RouteLinkAt(i);
        if (!link.Included) continue;
        const std::string& name = link.FullName;
        std::string start = name;
        std::string end = name;
        std::string remainder;
        const std::string separator = DescriptionSeparator(name);
        if (!separator.empty()) {
            const std::vector<std::string> parts = SplitNoCase(name, separator);
            start = TrimSpacesAndTabs(parts.front());
            end = TrimSpacesAndTabs(parts.back());
            remainder = TrimSpacesAndTabs(name.substr(parts.front().size() + separator.size()));
        }
        if (i == 1) line = name;
        else if (UCase(start) != UCase(previousEnd)) line += ", " + name;
        else if (!remainder.empty()) line += ", " + remainder;
        previousEnd = end;
    }
    if (!gJobOptions.ForwardPass) {
        const std::vector<std::string> items = SplitNoCase(line, ",");
        std::string reversed;
        for (auto item = items.rbegin(); item != items.rend(); ++item)
            reversed += (item == items.rbegin() ? "" : ", ") + TrimSpacesAndTabs(*item);
        line = reversed;
    }
    return line;
}

// A structure's record whose result keeps the vehicle from simply travelling the route.
bool RestrictiveResultExists(const SectionResults& results)
{
    const int count = std::min<int>(results.mRestrictedCount, static_cast<int>(results.mRestrictedResults.size()) - 1);
    for (int k = 1; k <= count; ++k) {
        switch (results.mRestrictedResults[static_cast<size_t>(k)].ResultCode) {
        case 4:
        case 10:
        case 11:
        case 12:
        case 19:
        case 54:
        case 64: return true;
        default: break;
        }
    }
    return false;
}

std::string PermissionSentence(bool restrictive)
{
    if (restrictive)
        return "<dt>&nbsp;<br>The conditions given below may restrict or prohibit travel along this route:</dt>";
    if (!SelectedStructures())
        return "<dt>&nbsp;<br>The above vehicle and load is permitted to travel over bridge structures on the "
               "following "
               "route:</dt>";
    return "<dt>&nbsp;<br>The above vehicle and load is permitted to travel over the following bridge structures:</dt>";
}

bool CouncilNoteApplies()
{
    return !SelectedStructures() &&
           (Contains(UCase(gRouteHeader.ExtraRoadStart), "(C)") || Contains(UCase(gRouteHeader.ExtraRoadEnd), "(C)"));
}

// Gives every route link the name of its standard route as the standard-route list
// holds it now.
void RefreshSectionRouteNames()
{
    std::filesystem::path path = kRouteListName;
    try {
        path = FileIn(gDefaults.DataDirectory, kRouteListName, "DataDirectory");
        RecordReader reader(path);
        while (!reader.AtEnd()) {
            const std::string number = reader.Text();
            const std::string name = reader.Text();
            reader.ReadField(); // number of links
            for (int i = 1; i <= RouteLinkCount(); ++i)
                if (gRouteLinks[static_cast<size_t>(i)].SectionRouteNumber == number)
                    gRouteLinks[static_cast<size_t>(i)].SectionRouteName = name;
        }
    } catch (const EmptySettingError&) {
        throw MinuteError("The standard route list " + std::string(kRouteListName) +
                          " cannot be read: " + NoFolderSetText("database folder", "DataDirectory") + ".");
    } catch (const UnfinishedChangeError& e) {
        throw MinuteError("The standard route list " + path.string() + " cannot be read. " + e.why);
    } catch (const FileOpenError&) {
        throw MinuteError("The standard route list " + path.string() + " does not exist or cannot be read.");
    } catch (const RecordError& e) {
        throw MinuteError("The standard route list " + path.string() + " cannot be read: line " +
                          std::to_string(e.line) + ": " + e.problem + ".");
    }
}

void WriteSignatureBlock(TextFileWriter& page)
{
    page.WriteLine(R"(<table width="100%" border="0" cellspacing="20">)");
    page.WriteLine("<tr>");
    for (const char* who : {"Assessed:", "Checked:"}) {
        page.WriteLine(R"(    <td align="left" width="50%"><table border="2" width="100%"><tr>)");
        page.WriteLine(
            std::string("        <td><strong>&nbsp;") + who +
            R"(</strong><br><br><br><p align="right">....../......./......&nbsp;&nbsp;&nbsp;</p></td></tr></table>)");
        page.WriteLine("    </td>");
    }
    page.WriteLine("</tr>");
    page.WriteLine("</table>");
}

// Everything between the page head and its tail.
void WriteMinute(TextFileWriter& page, const std::array<std::string, 9>& heading, SectionResults& results)
{
    page.WriteLine("<h3><center>");
    page.WriteLine(heading[1] + "<br>" + heading[2] + "<br>" + heading[3] + "<br>" + heading[4]);
    page.WriteLine("</center></h3>");
    if (!heading[5].empty()) page.WriteLine("<h3><center>" + heading[5] + "</center></h3>");
    page.WriteLine(R"(<br><table width="100%" border="0">)");
    page.WriteLine("<tr>");
    const size_t mark = heading[6].find("</>");
    page.WriteLine(R"(    <td align="left"><strong>)" + heading[6].substr(0, mark) + "</strong> " + gJobID.KVNumber +
                   "</td>");
    page.WriteLine(R"(    <td align="right"><strong>)" + heading[6].substr(mark + 3) + "</strong> " +
                   gJobID.ApplicationNumber + "</td>");
    page.WriteLine("</tr>");
    page.WriteLine("</table><br>");
    page.WriteLine("<dl>");
    if (!heading[7].empty()) page.WriteLine("    <dt><strong><h3>" + heading[7] + "</h3></strong></dt>");
    page.WriteLine("    <dt><strong>" + heading[8] + "</strong></dt>");
    page.WriteLine("    <dd><br>");
    page.WriteLine("    " + gJobID.CompanyName + "<br>");
    page.WriteLine("    " + gJobID.KVVDescription + "<br>");
    page.WriteLine("    " + gJobID.RouteDescription + "<br>");
    if (gIncludeJobComments && !TrimSpacesAndTabs(gJobID.JobIDComments).empty())
        page.WriteLine("    <strong><em>" + gJobID.JobIDComments + "</em></strong><br>");

    const bool logIncomplete =
        !gBlankMinute && (results.mLogState == LogReadState::Unreadable || results.mLogState == LogReadState::Partial);
    const int structures = RouteStructureCount();
    const bool twoWay = gJobOptions.TravelDirection == 2;
    int16_t visits = 0;

    // A structure closed to the vehicle, to be bypassed or not assessed on either trip: the
    // page must neither permit the route nor say that no restrictions apply.
    bool uncrossable = false;
    std::array<TripTally, 2> tallies{};
    for (int trip = 1; trip <= (twoWay ? 2 : 1); ++trip) {
        if (twoWay) gJobOptions.ForwardPass = trip == 1;
        TripTally& tally = tallies[static_cast<size_t>(trip - 1)];
        tally = TallyTrip(trip == 1, results, visits);
        if (tally.closedOrNotAssessed || tally.bypassNamed) uncrossable = true;
    }

    bool listed = false;
    for (int trip = 1; trip <= (twoWay ? 2 : 1); ++trip) {
        const bool first = trip == 1;
        if (twoWay) gJobOptions.ForwardPass = first;

        if (first) {
            const bool restrictive =
                !gBlankMinute && gRouteHeader.NumLinks > 0 && (RestrictiveResultExists(results) || uncrossable);
            page.WriteLine(logIncomplete ? kLogWarning : PermissionSentence(restrictive));
            page.WriteLine("<br>");
        }
        const std::string before = gJobOptions.ForwardPass ? gRouteHeader.ExtraRoadStart : TrimmedEndRoad();
        const std::string after = gJobOptions.ForwardPass ? TrimmedEndRoad() : gRouteHeader.ExtraRoadStart;
        const std::string routeLine = SummaryRouteLine();
        if (first) {
            if (!before.empty() && !SelectedStructures()) page.WriteLine("<dd>" + before + "</dd>");
            page.WriteLine("<dd>" + routeLine + "</dd>");
            if (!after.empty() && !SelectedStructures()) page.WriteLine("<dd>" + after + "</dd>");
            if (CouncilNoteApplies()) page.WriteLine(std::string("<dt>&nbsp;<br>") + kCouncilNote + "&nbsp;</dt>");
        }
        if (!gBlankMinute && gRouteHeader.NumLinks != 0) RefreshSectionRouteNames();

        if (!twoWay) page.WriteLine("<dt>&nbsp;<br><br><strong><u>CONDITIONS of TRAVEL</u></strong><br>&nbsp;</dt>");
        else if (first) page.WriteLine("<br><h3><strong><u>CONDITIONS of TRAVEL - OUTWARD TRIP</u></strong></h3>");
        else page.WriteLine("<h3><u>RETURN TRIP</u></h3>");
        listed = WriteConditionsOfTravel(page, first, results, visits);
    }

    // The last trip decides how the conditions close; a structure closed, to be bypassed or
    // not assessed on either trip leaves out "No restrictions apply".
    if (logIncomplete) page.WriteLine(kLogWarning);
    else if (gBlankMinute || (!listed && !uncrossable && structures > 0))
        page.WriteLine("<dd>No restrictions apply</dd>");
    else if (structures == 0) page.WriteLine("<dd>No structures were found on this route</dd>");
    page.WriteLine("</dl>");

    if (gIncludeTotalNumPlans) {
        // The total is the count of the run these results came from, which left out every
        // visit it could not assess, closed or bypassed. A visit that a changed restriction
        // has taken off the not-assessed list has been assessed by the engineer, and counts.
        int total = 0;
        if (results.mPlansAssessed != kNoRunCount && !results.mPlansAssessedByMinute) {
            total = results.mPlansAssessed + tallies[0].takenOffTheList + tallies[1].takenOffTheList;
        } else {
            // Without the run's count, the same rule over the log's own records: every visit
            // of each trip the log holds, less those the run would not have counted, as the
            // page's lines now stand (so a visit taken off the list counts again). Without a
            // log read (a blank minute, another job's), the route's structures.
            const bool fromLog = !gBlankMinute && (results.mLogState == LogReadState::Complete ||
                                                   results.mLogState == LogReadState::Partial);
            if (!fromLog && structures > std::numeric_limits<int16_t>::max())
                throw MinuteError("The route has more structures than the total line can count (" +
                                  std::to_string(std::numeric_limits<int16_t>::max()) + ").");
            const int16_t visited = fromLog ? results.mPlanVisitCount : static_cast<int16_t>(structures);
            if (!gBlankMinute) {
                results.mPlansAssessed = visited;
                results.mPlansAssessedByMinute = true;
            }
            total = std::max(0, visited - tallies[0].notCounted - tallies[1].notCounted);
        }
        page.WriteLine("<br>");
        page.WriteLine("<center><strong>Total number of structures assessed = " + std::to_string(total) +
                       "</strong></center>");
    }
    page.WriteLine("<br><br>");
    WriteSignatureBlock(page);
    if (twoWay) gJobOptions.ForwardPass = true;
}

// A file the system refused to open or replace: on the desktop this is the page held
// open in the report editor.
bool AccessRefused(const std::exception& e)
{
    const std::string what = e.what();
    for (int code : {EACCES, EPERM}) {
        const std::string reason = std::strerror(code);
        if (what.size() >= reason.size() && what.compare(what.size() - reason.size(), reason.size(), reason) == 0)
            return true;
    }
    return false;
}

// Copies the fresh page over the minute's copy in the Reports folder of the database
// (which the report never creates). The copy under a number is the minute of the job saved
// under it, or with none saved, of the job that wrote it: while another job is saved there
// (another program was offered the same number and saved it), or another job's unsaved
// minute is kept there, the copy stays and `kept` says whose it is. False, with the reason
// or whose the copy is, when the copy was not made.
bool ArchiveMinute(const std::filesystem::path& page, std::filesystem::path& copy, std::string& why,
                   SavedUnderJobNumber& kept)
{
    const std::string name = MinuteCopyName(gJobID.KVNumber);
    if (name == "." || name == ".." || Contains(name, std::string(1, '\0'))) {
        why = "the KV number \"" + gJobID.KVNumber + "\" cannot be used as a file name";
        return false;
    }
    std::filesystem::path reports;
    try {
        reports = FileIn(gDefaults.DataDirectory, "Reports", "DataDirectory");
    } catch (const EmptySettingError&) {
        why = NoFolderSetText("database folder", "DataDirectory");
        return false;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(reports, ec)) {
        why = "the folder " + reports.string() + " does not exist";
        return false;
    }
    copy = FindExistingCase(reports / name);
    try {
        kept = KeepCopyUnlessAnotherJobs(copy, ReadWholeFile(page));
    } catch (const std::exception& e) {
        why = e.what();
        return false;
    }
    return kept.what == SavedUnderJobNumber::Nothing || kept.what == SavedUnderJobNumber::ThisJob;
}

void ReportFailure(const std::string& description) { MsgBox("WARNING! " + description, vbOKOnly); }

} // namespace

std::string MinuteCopyName(const std::string& kvNumber)
{
    std::string name = UCase(KVNumberText(kvNumber));
    for (char& c : name)
        if (c == '/' || c == '\\') c = '_';
    return name + ".html";
}

std::string TrimmedEndRoad()
{
    const std::string& road = gRouteHeader.ExtraRoadEnd;
    const size_t open = road.find('[');
    const size_t close = road.find(']');
    if (open == std::string::npos || close == std::string::npos) return road;
    if (open == 0 && close == road.size() - 1) return {};
    if (open == 0) return road.substr(close + 1);
    return road.substr(0, open) + road.substr(close + 1);
}

std::string SummaryRouteLine()
{
    const int links = RouteLinkCount();
    std::string line;
    if (SelectedStructures()) {
        // Every structure the vehicle crosses, not only those of the first link.
        std::vector<std::string> numbers = RouteStructureNumbers();
        const char* separator = ", ";
        if (!gJobOptions.ForwardPass) {
            std::reverse(numbers.begin(), numbers.end());
            separator = " , ";
        }
        for (size_t k = 0; k < numbers.size(); ++k) line += (k == 0 ? "" : separator) + numbers[k];
    } else if (links > 1) {
        line = LinkedRouteLine();
    } else if (links == 1) {
        const RouteLink& link = RouteLinkAt(1);
        line = link.FullName;
        if (!gJobOptions.ForwardPass)
            line = DescriptionSeparator(line).empty() ? link.SectionRouteName : ReversedDescription(line);
    }

    line = TrimSpacesAndTabs(line);
    if (!line.empty() && line.front() == ',') line = TrimSpacesAndTabs(line.substr(1));
    if (!line.empty() && line.back() == ',') line.pop_back();
    return line;
}

void PrintSummaryReport(SectionResults& results)
{
    // Never while another program's run writes the log and the run's files beside the page.
    const TempFolderUse use("a minute of " + KVNumberText(Trim(gJobID.KVNumber)));
    if (!use.HeldOrTold(kNoReportMade)) return;
    const bool forwardBefore = gJobOptions.ForwardPass;
    std::filesystem::path page = kPageName;
    std::string failure;
    try {
        const std::array<std::string, 9> heading = ReadSummaryHeadings();
        page = FileIn(gDefaults.TempDir, kPageName, "TempDir");
        WritePageFile(page, kPageTitle, [&](TextFileWriter& file) { WriteMinute(file, heading, results); });
    } catch (const HeadingFileError& e) {
        failure = e.what();
    } catch (const MinuteError& e) {
        failure = e.what();
    } catch (const TravelConditionsError& e) {
        failure = e.what();
    } catch (const EmptySettingError&) {
        failure = "The summary report cannot be written: " + NoFolderSetText("temporary-files folder", "TempDir") + ".";
    } catch (const std::exception& e) {
        if (AccessRefused(e))
            failure = std::string("The Summary Report is already open.") + vbCrLf +
                      "You must close it first before performing another run.";
        else failure = "The summary report " + page.string() + " could not be written." + vbCrLf + e.what();
    }
    if (!failure.empty()) {
        gJobOptions.ForwardPass = forwardBefore;
        ReportFailure(failure);
        return;
    }

    // The page is whole. An engineer must never be shown an older minute as this one:
    // when the copy fails, the fresh page opens from the temporary-files folder.
    std::filesystem::path copy;
    std::string why;
    SavedUnderJobNumber kept;
    std::filesystem::path shown = page;
    if (ArchiveMinute(page, copy, why, kept)) shown = copy;
    else if (kept.what == SavedUnderJobNumber::AnotherJobsCopy)
        MsgBox("The summary report has not been kept in the Reports folder as " + MinuteCopyName(gJobID.KVNumber) +
                   ": no application is saved in the database as " + UCase(KVNumberText(Trim(gJobID.KVNumber))) +
                   ", and the copy kept there is the minute of another job under that number, not the one this "
                   "program last made of this job; it stays that job's minute. To keep this job's minute, save it "
                   "under a number of its own." +
                   vbCrLf + "The report opens from " + page.string() + " instead.",
               vbExclamation + vbOKOnly);
    else if (kept.what == SavedUnderJobNumber::AnotherJob)
        MsgBox("The summary report has not been kept in the Reports folder as " + MinuteCopyName(gJobID.KVNumber) +
                   ": another job is saved in the database as the application " + kept.named +
                   ", and the copy kept there stays that application's minute. This job's records differ from those "
                   "saved as that application, and it was not read from it or saved as it by this program, or it has "
                   "been saved over since. To keep this job's minute, save "
                   "it under a number of its own." +
                   vbCrLf + "The report opens from " + page.string() + " instead.",
               vbExclamation + vbOKOnly);
    else
        MsgBox("The summary report could not be kept in the Reports folder as " + MinuteCopyName(gJobID.KVNumber) +
                   ": " + why + "." + vbCrLf + "The report opens from " + page.string() + " instead.",
               vbExclamation + vbOKOnly);
    OpenWithProgram(gDefaults.ReportEditor, shown.string());
}

void PrintBlankMinute()
{
    JobEntryForm().ReadFromDisplay();
    SectionResults noResults;
    // A blank minute of the job the last run analysed totals what that run assessed; any
    // other job has no run, and its route is counted.
    if (LogPresent() && LogIsOfJobAsItStands()) noResults.mPlansAssessed = RunCount();
    gBlankMinute = true;
    PrintSummaryReport(noResults);
    gBlankMinute = false;
}

} // namespace orvex
