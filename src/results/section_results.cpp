#include "results/section_results.h"

#include "analysis/analysis_log.h"
#include "platform/paths.h"
#include "platform/record_file.h"
#include "platform/vb_format.h"
#include "store/helpers.h"
#include "store/job.h"
#include "store/settings.h"
#include "store/temp_folder_use.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string_view>

namespace orvex {

namespace {

// List input of one field into a 16-bit whole number: an empty field is 0; a field that
// is no number, or too large, ends the read (the error names the line).
int16_t ReadInteger16(RecordReader& reader)
{
    const Field field = reader.ReadField();
    if (TrimSpacesAndTabs(field.text).empty()) return 0;
    const double rounded = RoundHalfEven(reader.NumberOf(field));
    if (!(rounded >= -32768.0 && rounded <= 32767.0))
        reader.Fail(field.line, "\"" + field.text + "\" is too large for its field");
    return static_cast<int16_t>(rounded);
}

// List input of one field into a real number: an empty field is 0. Numbers may come
// quoted (the continuous checks write their values as formatted texts).
double ReadReal(RecordReader& reader)
{
    const Field field = reader.ReadField();
    if (TrimSpacesAndTabs(field.text).empty()) return 0;
    return reader.NumberOf(field);
}

std::string ReadText(RecordReader& reader) { return reader.ReadField().text; }

// The note a continuous structure's span codes call for; empty when there is none.
std::string StructureNoteFor(const std::string& spanNotes)
{
    if (Contains(spanNotes, "[DI]")) return "NOTE: This structure has a DROP-IN span";
    if (Contains(spanNotes, "[CR]") || Contains(spanNotes, "[CL]"))
        return "NOTE: This structure has one or more CANTILEVER spans";
    if (Contains(spanNotes, "[HR]") || Contains(spanNotes, "[HL]"))
        return "NOTE: This structure has a HINGE in one of its spans";
    return {};
}

// How many structure visits and result records a log's text holds, counted from its
// marker lines: the lists are given room for them before the read, so that a log of many
// thousands of visits is never moved record by record into ever larger lists. A count
// that misses (a marker inside a quoted field) only costs room or a later move.
struct LogSize {
    size_t visits = 0;
    size_t records = 0;
};

LogSize MarkersIn(std::string_view text)
{
    LogSize size;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        if (line == "NEXT PLAN") ++size.visits;
        else if (line == "SPAN GROUP" || line == "RESTRICTION" || line == "LINK ERROR" || line == "PLAN ERROR")
            ++size.records;
        start = end + 1;
    }
    return size;
}

// The findings of the clearance check: over the structure's height (10) or its width
// between barriers (11), or both passed on a clearance-only structure (12).
bool IsClearanceFinding(int code) { return code == 10 || code == 11 || code == 12; }

} // namespace

SectionResults::SectionResults()
    : mRestrictedResults(1), mOKResults(1), mM1Label(gDefaults.M1Label), mM2Label(gDefaults.M2Label),
      mM3Label(gDefaults.M3Label)
{
}

void SectionResults::LoadLogFile()
{
    CloseAllOpenFiles();
    mRestrictedCount = 0;
    mPlanVisitCount = 0;
    // A row met before any structure block must not depend on an earlier read.
    mHasMomentCapacities = false;
    mRestrictedResults.assign(1, ResultRecord{});
    mOKResults.assign(1, ResultRecord{});
    mOKVisits.clear();
    mOtherErrors.clear();
    mLogState = LogReadState::Unreadable;
    mLogPath = kLogFile;
    mLogStopLine = 0;
    mLogProblem.clear();
    mRunStopped = false;
    mRunStopReason.clear();
    mJob = AnalysedJobText();
    mPlansAssessed = RunCount();
    mPlansAssessedByMinute = false;

    // A log another program's run is writing now is not read: it holds half of that run.
    const TempFolderUse use("a read of the analysis log");
    if (!use.Held()) {
        mLogProblem = use.InUseText();
        return;
    }
    std::filesystem::path path;
    try {
        path = FileIn(gDefaults.TempDir, kLogFile, "TempDir");
    } catch (const EmptySettingError&) {
        mLogProblem = NoFolderSetText("temporary-files folder", "TempDir");
        return;
    }
    mLogPath = path.string();
    std::string content;
    try {
        content = ReadWholeFile(path);
    } catch (const FileOpenError&) {
        mLogProblem = "the file does not exist or cannot be opened";
        return;
    }
    if (content.empty()) {
        mLogProblem = "the file is empty";
        return;
    }
    {
        // Neither list can count beyond a 16-bit number: a larger log is not given room for more.
        const size_t most = std::numeric_limits<int16_t>::max();
        const LogSize size = MarkersIn(content);
        const size_t records = std::min(size.records, most), visits = std::min(size.visits, most);
        mRestrictedResults.reserve(records + 1);
        mOKResults.reserve(std::min(records, visits + 1) + 1);
        mOKVisits.reserve(visits + 1);
    }
    RecordReader reader(std::move(content), path);
    // Every run writes this line first; a file without it is no analysis log.
    std::string firstLine = reader.ReadLine();
    firstLine.erase(firstLine.find_last_not_of(" \t") + 1);
    if (firstLine != "LOG FILE") {
        mLogProblem = "its first line is not \"LOG FILE \", so it is not an analysis log";
        return;
    }

    bool readToTheEnd = true;
    try {
        ReadLog(reader);
        mLogState = LogReadState::Complete;
    } catch (const RecordError& e) {
        // Keep what was read before the fault, and say where the read stopped.
        mLogState = LogReadState::Partial;
        mLogStopLine = e.line;
        mLogProblem = e.problem;
        readToTheEnd = false;
    }
    // A run stopped before the end of its route wrote a log that reads as whole.
    if (RunLeftIncomplete(mRunStopReason)) {
        mRunStopped = true;
        mLogState = LogReadState::Partial;
    }

    // The end-of-file steps belong to a read that reached the end: after one that
    // stopped, a note shared over a run would reach records of a span group it was never
    // found for. The display puts an index beyond the list back to 1 itself.
    if (!readToTheEnd) return;
    if (mRestrictedCount > 0) mCurrentIndex = 1;
    ShareStructureNotes();
}

void SectionResults::ReadLog(RecordReader& reader)
{
    PlanHeader work; // the structure of the latest NEXT PLAN block
    bool noteGiven = false;

    // Appends `record` as the latest restricted result, or to the passed list when it
    // passed.
    const auto keep = [&](ResultRecord&& record, bool passed, int line) {
        if (mRestrictedCount == std::numeric_limits<int16_t>::max())
            reader.Fail(line, "the log holds more restricted results than the list can take");
        if (passed) {
            AddToUnrestrictedList(std::move(record));
            return;
        }
        mRestrictedResults.push_back(std::move(record));
        ++mRestrictedCount;
    };

    while (!reader.AtEndStrict()) {
        const int markerLine = reader.Line();
        const std::string line = reader.ReadLine();

        if (line == "NEXT PLAN") {
            work.PlanNo = UCase(TrimSpacesAndTabs(ReadText(reader)));
            work.StructureName = ReadText(reader);
            work.Location = ReadText(reader);
            work.RoadNo = ReadText(reader);
            work.RoadName = ReadText(reader);
            work.DesignVehicle = ReadText(reader);
            work.DesignYear = ReadText(reader);
            work.NumSpans = ReadInteger16(reader);
            work.NumGroups = ReadInteger16(reader);
            work.TypeGirder = ReadInteger16(reader);
            work.TypeMaterial = ReadInteger16(reader);
            work.TypeStructure = ReadInteger16(reader);
            work.TypeSupport = ReadInteger16(reader);
            work.TypeRestriction = ReadInteger16(reader);
            work.VertClearance = ReadReal(reader);
            work.BarrierWidth = ReadReal(reader);
            work.Skew = ReadReal(reader);
            work.KerbWidth = ReadReal(reader);
            work.Comments = ReadText(reader);
            work.Comments2 = ReadText(reader);
            work.TwoCapSets = Contains(work.Comments2, "(2 Capacity sets defined)");
            mHasMomentCapacities =
                !(Contains(work.Comments2, "Structure has no moment capacities") && work.TypeSupport == 0);
            noteGiven = false;
            if (mPlanVisitCount == std::numeric_limits<int16_t>::max())
                reader.Fail(markerLine, "the log holds more structure visits than can be counted");
            ++mPlanVisitCount;

        } else if (line == "SPAN GROUP") {
            ResultRecord r;
            r.SpanNo = ReadInteger16(reader);
            r.PlanIndex = mPlanVisitCount;
            r.CheckKind = ReadInteger16(reader);
            r.Span.SpanLength = ReadReal(reader);
            r.Span.GirderSpacing1 = ReadReal(reader);
            r.Span.Notes = ReadText(reader);

            if (!noteGiven) {
                const std::string note = StructureNoteFor(r.Span.Notes);
                if (!note.empty()) {
                    work.Comments += vbCrLf + note;
                    noteGiven = true;
                }
            }

            const int rowLine = reader.Line();
            r.ResultCode = ReadInteger16(reader);
            r.SectionNo = ReadInteger16(reader);
            double v[6] = {};
            for (int k = 1; k <= 5; ++k) v[k] = ReadReal(reader);
            r.WSF = ReadReal(reader);
            r.Restriction = ReadText(reader);
            r.CapacitySet = ReadInteger16(reader);
            r.Plan = work;
            r.ULF = gJobOptions.ULF;
            r.PlanNo = TrimSpacesAndTabs(r.Plan.PlanNo);

            const bool simple = work.TypeSupport == 1;
            if (simple && r.CheckKind == 1) {
                // Ratio row: allowed ratio, three ratios, the vehicle's unfactored moment.
                r.WorkingCapacity = r.UltimateCapacity = v[5];
                r.Capacity = v[1];
                r.M1 = v[2];
                r.M2 = v[3];
                r.M3 = v[4];
            } else if (simple && r.ResultCode >= 50) {
                // Shear or reaction row of a simple span: capacity, three factored
                // effects, then a fifth value kept as the 5 kph capacity.
                r.WorkingCapacity = r.UltimateCapacity = r.Capacity = v[1];
                r.Capacity5kph = v[5];
                r.M1 = v[2];
                r.M2 = v[3];
                r.M3 = v[4];
            } else if (!simple && r.ResultCode >= 50) {
                // Continuous shear or reaction row: capacity, three effects, 5 kph capacity.
                r.WorkingCapacity = r.UltimateCapacity = r.Capacity = v[1];
                r.Capacity5kph = v[5];
                r.M1 = v[2];
                r.M2 = v[3];
                r.M3 = v[4];
            } else if (simple || mHasMomentCapacities) {
                // Moment row: capacity, 5 kph capacity, three factored moments.
                r.WorkingCapacity = r.UltimateCapacity = r.Capacity = v[1];
                r.Capacity5kph = v[2];
                r.M1 = v[3];
                r.M2 = v[4];
                r.M3 = v[5];
            } else {
                // Continuous structure without moment capacities, judged by ratios:
                // allowed ratio, three ratios, then the ratio over 100.
                r.WorkingCapacity = r.UltimateCapacity = v[5];
                r.Capacity = v[1];
                r.M1 = v[2];
                r.M2 = v[3];
                r.M3 = v[4];
                r.Span.Notes = TrimSpacesAndTabs(r.Span.Notes).empty() ? "[*NMC]" : r.Span.Notes + " [*NMC]";
            }

            const bool passed = r.Restriction == "OK" || r.ResultCode == 1 ||
                                (r.SectionNo == 0 && (r.ResultCode < 50 || r.ResultCode > 70));
            keep(std::move(r), passed, rowLine);

        } else if (line == "RESTRICTION" || line == "LINK ERROR" || line == "PLAN ERROR" || line == "OTHER ERROR") {
            ResultRecord r;
            r.Restriction = ReadText(reader);
            r.ResultCode = ReadInteger16(reader);
            r.Plan = work;
            r.PlanNo = TrimSpacesAndTabs(r.Plan.PlanNo);
            if (line != "LINK ERROR") r.PlanIndex = mPlanVisitCount;
            else r.LoggedVisit = mPlanVisitCount;
            const bool passed = r.Restriction == "OK" || r.ResultCode == 1;
            // Other errors stay out of the lists the review and the bridge reports show;
            // the minute still names the structure whose check ended in one.
            if (line == "OTHER ERROR") {
                if (!passed) mOtherErrors.push_back(std::move(r));
            } else {
                keep(std::move(r), passed, markerLine);
            }
        }
    }
}

void SectionResults::AddToUnrestrictedList(ResultRecord&& record)
{
    // The first passed result of a structure visit (its number in capitals and its visit
    // index) is the one kept; the visits already kept are looked up, not searched for,
    // so a log of many thousands of visits reads in time that grows with its length.
    if (!mOKVisits.insert(std::to_string(record.PlanIndex) + '\n' + UCase(record.PlanNo)).second) return;
    mOKResults.push_back(std::move(record));
}

void SectionResults::ShareStructureNotes()
{
    // Runs of neighbouring records of one structure number: the longest comments of a
    // run (the first of equally long ones) reach every record of it, so a note found on
    // a later span also shows with the records read before it.
    const size_t count = static_cast<size_t>(mRestrictedCount);
    size_t first = 1;
    while (first <= count) {
        size_t last = first;
        while (last + 1 <= count && mRestrictedResults[last + 1].PlanNo == mRestrictedResults[first].PlanNo) ++last;
        if (last > first) {
            size_t longest = first;
            for (size_t i = first + 1; i <= last; ++i)
                if (mRestrictedResults[i].Plan.Comments.size() > mRestrictedResults[longest].Plan.Comments.size())
                    longest = i;
            const std::string comments = mRestrictedResults[longest].Plan.Comments;
            for (size_t i = first; i <= last; ++i) mRestrictedResults[i].Plan.Comments = comments;
        }
        first = last + 1;
    }
}

std::string SectionResults::ChangeRefusal() const
{
    if (mCurrentIndex < 1 || mCurrentIndex > mRestrictedCount)
        return "No restricted result is on show, so no restriction can be changed. Nothing was changed.";
    const ResultRecord& shown = mRestrictedResults[static_cast<size_t>(mCurrentIndex)];
    if (shown.ResultCode < 6 || shown.ResultCode > 49) return {};
    return "The result of structure " + shown.PlanNo + " now on show, \"" + shown.Restriction +
           "\", cannot be changed: only a restriction worked out from the structure's load effects can be." + vbCrLf +
           "Nothing was changed.";
}

void SectionResults::ChangeRestriction(int16_t code)
{
    if (!ChangeRefusal().empty()) return;
    const ResultRecord& shown = mRestrictedResults[static_cast<size_t>(mCurrentIndex)];
    const std::string planNo = UCase(shown.PlanNo);
    const int32_t visit = shown.PlanIndex;

    std::string text;
    switch (code) {
    case 1: text = "OK"; break;
    case 2: text = mM2Label; break;
    case 3: text = mM3Label; break;
    case 4: text = "Overloaded"; break;
    default: break;
    }
    // Every record of the visit: its link errors (logged in it, with no visit of their
    // own) and its other errors too, so the minute follows the change whatever the code.
    // Its clearance findings excepted: a vehicle too high or too wide for the structure
    // stays so whatever the engineer makes of its load effects.
    const auto change = [&](ResultRecord& r) {
        const int32_t logged = r.PlanIndex != 0 ? r.PlanIndex : r.LoggedVisit;
        if (UCase(r.PlanNo) != planNo || logged != visit || IsClearanceFinding(r.CheckCode())) return;
        if (r.ResultCode == code) {
            r.ChangedRestriction.clear();
        } else {
            r.ChangedRestriction = text;
            r.AnalysedCode = r.CheckCode();
            r.ResultCode = code;
        }
    };
    for (size_t k = 1; k <= static_cast<size_t>(mRestrictedCount); ++k) change(mRestrictedResults[k]);
    for (ResultRecord& r : mOtherErrors) change(r);
}

void SectionResults::Navigate(Step step)
{
    if (mCurrentIndex < 1 || mCurrentIndex > mRestrictedCount) return;
    const auto planNo = [this](int16_t k) -> const std::string& {
        return mRestrictedResults[static_cast<size_t>(k)].PlanNo;
    };
    const std::string shown = planNo(mCurrentIndex);
    int16_t& i = mCurrentIndex;
    switch (step) {
    case Step::First: i = 1; break;
    case Step::Last: i = mRestrictedCount; break;
    case Step::Next:
        while (i < mRestrictedCount && planNo(i) == shown) ++i;
        break;
    case Step::Previous:
        while (i > 1 && planNo(i) == shown) --i;
        break;
    case Step::BackSection:
        if (i > 1 && planNo(static_cast<int16_t>(i - 1)) == shown) --i;
        break;
    case Step::ForwardSection:
        if (i < mRestrictedCount && planNo(static_cast<int16_t>(i + 1)) == shown) ++i;
        break;
    }
}

SectionResults::NavigationButtons SectionResults::UpdateNavigationButtons() const
{
    if (mCurrentIndex == 1) return {false, false, true, true};
    if (mCurrentIndex == mRestrictedCount) return {true, true, false, false};
    return {true, true, true, true};
}

std::string SectionResults::LogReadWarning() const
{
    switch (mLogState) {
    case LogReadState::Unreadable:
        return "WARNING! The analysis log " + mLogPath + " could not be read: " + mLogProblem + "." + vbCrLf +
               "No results are shown. This does not mean that the route has no restrictions.";
    case LogReadState::Partial: {
        std::string text;
        if (mRunStopped)
            text = "WARNING! The analysis run that wrote " + mLogPath + " was stopped before the end of the route" +
                   (mRunStopReason.empty() ? "" : " (" + mRunStopReason + ")") + "." + vbCrLf +
                   "The structures after the stop were not assessed, so their restrictions are missing.";
        if (mLogStopLine > 0)
            text += (text.empty() ? "WARNING! " : std::string(vbCrLf)) + "The analysis log " + mLogPath +
                    " could only be read up to line " + std::to_string(mLogStopLine) + ": " + mLogProblem + "." +
                    vbCrLf + "The results after that line are missing.";
        return text;
    }
    case LogReadState::NotRead:
    case LogReadState::Complete: break;
    }
    return {};
}

} // namespace orvex
