/*
 * Checks how SectionResults turns an analysis log into result lists, by writing a Log.dat into a
 * temporary install, calling LoadLogFile and comparing the public members it leaves behind. Small
 * builders make up the log text from lines and structure blocks, while another set of builders
 * makes the expected records for the two-way run. The reader takes its folder and its ULF from
 * process-wide settings, so the fixture sets these before a test body runs and resets them
 * afterwards. Both result lists keep a blank record at position 0, which is why expected sizes are
 * one more than the number of records.
 */
#include "platform/record_file.h"
#include "results/section_results.h"
#include "store/helpers.h"
#include "store/job.h"
#include "store/settings.h"
#include "store/store_globals.h"
#include "support/temp_install.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace orvex {

// Readable failures: the fields a reviewer needs to see which record went wrong.
static void PrintTo(const ResultRecord& r, std::ostream* os)
{
    *os << "{PlanNo=" << r.PlanNo << " PlanIndex=" << r.PlanIndex << " Span=" << r.SpanNo << " Section=" << r.SectionNo
        << " Kind=" << r.CheckKind << " Code=" << r.ResultCode << " Cap=" << r.Capacity << " Cap5=" << r.Capacity5kph
        << " Wk=" << r.WorkingCapacity << " Ult=" << r.UltimateCapacity << " M1=" << r.M1 << " M2=" << r.M2
        << " M3=" << r.M3 << " WSF=" << r.WSF << " ULF=" << r.ULF << " Set=" << r.CapacitySet
        << " Restriction=" << r.Restriction << " Notes=" << r.Span.Notes << " Length=" << r.Span.SpanLength
        << " Spacing=" << r.Span.GirderSpacing1 << " Comments=" << r.Plan.Comments << " Plan.PlanNo=" << r.Plan.PlanNo
        << "}";
}

namespace {

// Puts the line end after the last line too, so two results can be joined with + and still form a
// well-ordered log. The default is CRLF; one test passes a bare line feed instead.
std::string Lines(const std::vector<std::string>& lines, const char* eol = "\r\n")
{
    std::string out;
    for (const std::string& line : lines) out += line + eol;
    return out;
}

// A structure block as the analysis writes it.
std::vector<std::string> PlanBlock(const std::string& planNo, int support, const std::string& comments2 = "",
                                   const std::string& comments = "")
{
    // Gives nine lines, a count that the line numbers expected from a part read depend on. The
    // support value is the fourth number of the seventh line and is read into TypeSupport. On the
    // last line comments comes before comments2, the reverse of the parameter order.
    return {"NEXT PLAN",
            "\"" + planNo + "\"",
            "\"Bridge " + planNo + "\"",
            "\"Somewhere\"",
            "\"R1\",\"Road One\"",
            "\"T44\",\"1970\",3,3",
            "1,2,1," + std::to_string(support) + ",0",
            "5,8,0,8",
            "\"" + comments + "\",\"" + comments2 + "\""};
}

// Joins two line lists, taking the left one by value so that it can grow without touching the
// caller's. A braced list cannot be an operand of +, so callers spell out
// std::vector<std::string>{...} at the start of a chain.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Gives each test its own temporary install and known settings. GoogleTest builds a new fixture
// object for each test, so a log written by one test is not found by the next.
class ResultsLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes first so that it cannot undo the two settings made after it. TempDir is
        // where LoadLogFile looks for Log.dat, and the 1.8 is the ULF that Row expects on rows
        // from the log.
        test::ResetStoreGlobals();
        gDefaults.TempDir = install.temp.string();
        gJobOptions.ULF = 1.8;
    }
    // The settings are globals that outlive the fixture, so without this reset the folder and ULF
    // of one test would still be in force for whatever runs next in the process.
    void TearDown() override { test::ResetStoreGlobals(); }

    void WriteLog(const std::string& content) { test::TempInstall::Write(install.temp / "Log.dat", content); }
    // Copies a stored log into the install, so the reader meets it under the one name it looks
    // for. ORVEX_FIXTURES has to be defined by the build as a path, or this does not compile.
    void UseFixture(const std::string& name)
    {
        WriteLog(test::TempInstall::Read(std::filesystem::path(ORVEX_FIXTURES) / "results" / name));
    }
    // Rebuilds the path the reader is expected to quote in its warnings, from the same folder that
    // SetUp puts in TempDir.
    std::string LogPath() const { return (install.temp / "Log.dat").string(); }

    test::TempInstall install;
};

// ---- The whole of a two-way run --------------------------------------------------------

PlanHeader Plan1001()
{
    // Fields not set here keep PlanHeader's own defaults, and the same holds for the other header
    // builders. TypeSupport 1 marks a simple span, which decides where the fifth value of this
    // structure's shear row is stored.
    PlanHeader p;
    p.PlanNo = "1001";
    p.StructureName = "Creek Bridge";
    p.Location = "2 km N of Town";
    p.RoadNo = "A12";
    p.RoadName = "Main Road";
    p.DesignVehicle = "T44";
    p.DesignYear = "1975";
    p.NumSpans = 2;
    p.NumGroups = 2;
    p.TypeGirder = 1;
    p.TypeMaterial = 2;
    p.TypeStructure = 1;
    p.TypeSupport = 1;
    p.VertClearance = 5.5;
    p.BarrierWidth = 8.2;
    p.KerbWidth = 8.6;
    p.Comments2 = "{DF1=0.5; DF2=0.55; DF3=0.6}";
    return p;
}

PlanHeader Plan5005()
{
    // The 4.3 clearance belongs with the "OVERHEAD RESTRICTION 4.3m" record, code 10, expected for
    // this structure. Plan7007 starts from this header, so a change here alters both.
    PlanHeader p;
    p.PlanNo = "5005";
    p.StructureName = "Rail Overpass";
    p.Location = "Station Rd";
    p.RoadNo = "A12";
    p.RoadName = "Main Road";
    p.NumSpans = 1;
    p.NumGroups = 1;
    p.TypeGirder = 1;
    p.TypeMaterial = 2;
    p.TypeStructure = 1;
    p.TypeSupport = 1;
    p.TypeRestriction = 3;
    p.VertClearance = 4.3;
    p.BarrierWidth = 9;
    p.KerbWidth = 9;
    return p;
}

PlanHeader Plan6006()
{
    // The "*WSF=125" text is expected to stay in Comments as written. The WSF of 125 on this
    // structure's row is given separately in the expected list, so the two must be changed
    // together.
    PlanHeader p;
    p.PlanNo = "6006";
    p.StructureName = "Old Timber Bridge";
    p.Location = "Bay Road";
    p.RoadNo = "B3";
    p.RoadName = "Bay Road";
    p.DesignVehicle = "T44";
    p.DesignYear = "1950";
    p.NumSpans = 1;
    p.NumGroups = 1;
    p.TypeGirder = 1;
    p.TypeMaterial = 4;
    p.TypeStructure = 1;
    p.TypeSupport = 1;
    p.BarrierWidth = 6.5;
    p.Skew = 15;
    p.KerbWidth = 6.6;
    p.Comments = "*WSF=125";
    return p;
}

PlanHeader Plan7007()
{
    // Takes the counts, types and widths of Plan5005 and replaces the identity, road and
    // clearance. With 5.2 instead of 4.3 the log reports "OK" with code 12, so this structure is
    // expected in the passed list.
    PlanHeader p = Plan5005();
    p.PlanNo = "7007";
    p.StructureName = "Low Bridge";
    p.Location = "Bay Road";
    p.RoadNo = "B3";
    p.RoadName = "Bay Road";
    p.VertClearance = 5.2;
    return p;
}

PlanHeader Plan3003()
{
    // TypeSupport 0 together with the "no moment capacities" text in Comments2 is the combination
    // that changes how rows are stored. Its two rows therefore expect a zero 5 kph capacity, a
    // separate working capacity and the [*NMC] mark in their notes.
    PlanHeader p;
    p.PlanNo = "3003";
    p.StructureName = "Box Culvert";
    p.Location = "Hill St";
    p.RoadNo = "B7";
    p.RoadName = "Hill Street";
    p.DesignVehicle = "T44 (0.8)";
    p.DesignYear = "1960";
    p.NumSpans = 2;
    p.NumGroups = 2;
    p.TypeGirder = 4;
    p.TypeMaterial = 2;
    p.TypeStructure = 2;
    p.TypeSupport = 0;
    p.BarrierWidth = 7.4;
    p.Skew = 10;
    p.KerbWidth = 7.4;
    p.Comments = "Built 1960";
    p.Comments2 = ".  Structure has no moment capacities";
    return p;
}

PlanHeader Plan4004()
{
    // Only the number is set, because the structure is reported as invalid and its other fields
    // are expected at their defaults.
    PlanHeader p;
    p.PlanNo = "4004";
    return p;
}

// Builds the header for both directions, since the return pass carries its own number, "2002^",
// and its own note. The note follows the logged comments after a line break, giving "Old deck",
// CRLF, "NOTE: ...", while an empty note leaves just "Old deck". TwoCapSets is expected to be true
// because Comments2 holds the capacity set text.
PlanHeader Plan2002(const std::string& planNo, const std::string& note)
{
    PlanHeader p;
    p.PlanNo = planNo;
    p.StructureName = "River Viaduct";
    p.Location = "Town Centre";
    p.RoadNo = "A12";
    p.RoadName = "Main Road";
    p.DesignVehicle = "T44";
    p.DesignYear = "1980";
    p.NumSpans = 3;
    p.NumGroups = 3;
    p.TypeGirder = 1;
    p.TypeMaterial = 1;
    p.TypeStructure = 1;
    p.TypeSupport = 0;
    p.VertClearance = 6;
    p.BarrierWidth = 9;
    p.Skew = 15;
    p.KerbWidth = 9.2;
    p.Comments = "Old deck" + (note.empty() ? std::string() : "\r\n" + note);
    p.Comments2 = "  (2 Capacity sets defined)";
    p.TwoCapSets = true;
    return p;
}

// Filled by position from braced lists, so the order of the members matters. It is the order of
// the stored fields, not of the log: there the five values come straight after the section and
// their meaning depends on the check, while here cap5 and working already hold the sorted-out
// results.
struct RowValues {
    int16_t code, section;
    double cap, cap5, m1, m2, m3, working, wsf;
    const char* restriction;
    int16_t set;
};

// Builds the record expected from one span group and its row. The plan header is stored whole as
// well as by number, because the notes added during the read end up in the header's comments. The
// visit is the running count of structure blocks, so a structure met twice has two different
// values.
ResultRecord Row(const PlanHeader& plan, int32_t visit, int16_t span, int16_t kind, double length, double spacing,
                 const std::string& notes, const RowValues& v)
{
    ResultRecord r;
    r.PlanNo = plan.PlanNo;
    r.Plan = plan;
    r.PlanIndex = visit;
    r.SpanNo = span;
    r.CheckKind = kind;
    r.Span.SpanLength = length;
    r.Span.GirderSpacing1 = spacing;
    r.Span.Notes = notes;
    r.ResultCode = v.code;
    r.SectionNo = v.section;
    r.Capacity = v.cap;
    r.Capacity5kph = v.cap5;
    r.M1 = v.m1;
    r.M2 = v.m2;
    r.M3 = v.m3;
    // One expected value serves both fields, as the reader is expected to give them the same
    // number in each layout.
    r.WorkingCapacity = r.UltimateCapacity = v.working;
    r.WSF = v.wsf;
    r.Restriction = v.restriction;
    r.CapacitySet = v.set;
    // Matches the ULF that SetUp puts in gJobOptions; change one and the other must follow.
    r.ULF = 1.8;
    return r;
}

// Builds the record expected from a message entry, which has no span or row. The message goes into
// Restriction and the code into ResultCode, and ULF is left at its default of 0 instead of the
// job's 1.8. A visit of 0 stands for an entry logged before the first structure.
ResultRecord ErrorRecord(const PlanHeader& plan, int32_t visit, const std::string& message, int16_t code)
{
    ResultRecord r;
    r.PlanNo = plan.PlanNo;
    r.Plan = plan;
    r.PlanIndex = visit;
    r.Restriction = message;
    r.ResultCode = code;
    return r;
}

void ExpectList(const std::vector<ResultRecord>& actual, const std::vector<ResultRecord>& expected)
{
    // Stops here on a wrong size, so the loop below cannot index past the end. An ASSERT inside a
    // helper leaves only the helper: the calling test goes on to its next check.
    ASSERT_EQ(actual.size(), expected.size() + 1);
    EXPECT_EQ(actual[0], ResultRecord{}) << "position 0 stays empty";
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(actual[i + 1], expected[i]) << "position " << i + 1;
}

TEST_F(ResultsLog, ReadsATwoWayRunIntoRestrictedAndPassedLists)
{
    UseFixture("two_way_route.dat");
    SectionResults results;
    results.LoadLogFile();

    EXPECT_EQ(results.mLogState, LogReadState::Complete);
    EXPECT_EQ(results.LogReadWarning(), "");
    // Each structure block counts, not each distinct number: 1001 is visit 1 and again visit 4 on
    // the way back, and the forward and return blocks of the viaduct are visits 8 and 9.
    EXPECT_EQ(results.mPlanVisitCount, 9);
    // A complete read that finds restrictions puts the index on the first of them, which is
    // position 1 because position 0 is blank.
    EXPECT_EQ(results.mCurrentIndex, 1);

    const std::string dropIn = "NOTE: This structure has a DROP-IN span";
    const std::string cantilever = "NOTE: This structure has one or more CANTILEVER spans";
    const PlanHeader p2002 = Plan2002("2002", dropIn);
    const PlanHeader p2002r = Plan2002("2002^", cantilever);

    // The simple span's shear row keeps its fifth value as the 5 kph capacity.
    const RowValues shear1001{62, 0, 300, 200.1, 310.5, 290, 250.25, 300, 120, "10 kph Edge", 1};
    // Records stay in log order, with messages and rows mixed. Both notes put "[HL] [DI]" to use:
    // on the forward pass the drop-in code wins over the hinge code, while on the return the
    // cantilever note is already in place when span 2 is reached.
    ExpectList(
        results.mRestrictedResults,
        {
            ErrorRecord(PlanHeader{}, 0, "Link ABCXYZ is not in the link file", 22),
            Row(Plan1001(), 1, 2, 0, 10, 1.8, "*V=300", shear1001),
            ErrorRecord(Plan5005(), 2, "OVERHEAD RESTRICTION 4.3m", 10),
            Row(Plan6006(), 3, 1, 1, 8, 1.5, "[B]", {2, 1, 1.25, 0, 1.3, 1.2, 1.1, 350.75, 125, "10 kph Edge", 1}),
            Row(Plan1001(), 4, 2, 0, 10, 1.8, "*V=300", shear1001),
            Row(Plan3003(), 6, 1, 0, 6, 0, "[*NMC]", {4, 3, 1.2, 0, 1.35, 1.3, 1.25, 0.01, 120, "Overloaded", 1}),
            Row(Plan3003(), 6, 2, 0, 6, 0, "[B] [*NMC]",
                {3, 9, -1.2, 0, -1.25, -1.22, -1.15, -0.01, 120, "5 kph Centre", 1}),
            ErrorRecord(Plan4004(), 7, "Invalid structure", 21),
            // The drop-in note is found on span 2 and reaches span 1 only by the
            // sharing at the end of the read.
            Row(p2002, 8, 1, 2, 20, 2.1, "",
                {2, 11, -2500, -2500, -2650.4, -2400.1, -2300, -2500, 0, "10 kph Edge", 1}),
            Row(p2002, 8, 2, 2, 8, 2.1, "[HL] [DI]", {3, 6, 1800, 1900, 2100, 1850, 1750, 1800, 0, "5 kph Centre", 1}),
            Row(p2002, 8, 1, 0, 20, 2.1, "*R=900", {54, 11, 900, 910, 1000, 950, 920, 900, 120, "Overloaded", 1}),
            // The return pass meets span 3 first, so its note is the cantilever one,
            // and it never shares with the forward visit beside it.
            Row(p2002r, 9, 2, 2, 8, 2.1, "[HL] [DI]", {3, 6, 1800, 1900, 2100, 1850, 1750, 1800, 0, "5 kph Centre", 1}),
            Row(p2002r, 9, 1, 2, 20, 2.1, "",
                {2, 11, -2500, -2500, -2650.4, -2400.1, -2300, -2500, 0, "10 kph Edge", 1}),
        });
    // The count leaves out the blank record, so the list itself holds 14.
    EXPECT_EQ(results.mRestrictedCount, 13);

    const RowValues ultimateOK1001{1, 1, 1500, 1500, 1120.33, 980.5, 870.25, 1500, 0, "OK", 1};
    const RowValues spanOK2002{1, 0, 0, 0, 0, 0, 0, 0, 0, "OK", 1};
    ExpectList(results.mOKResults, {
                                       Row(Plan1001(), 1, 1, 2, 12.5, 1.8, "", ultimateOK1001),
                                       Row(Plan1001(), 4, 1, 2, 12.5, 1.8, "", ultimateOK1001),
                                       ErrorRecord(Plan7007(), 5, "OK", 12),
                                       Row(p2002, 8, 3, 2, 20, 2.1, "[CR]", spanOK2002),
                                       Row(p2002r, 9, 3, 2, 20, 2.1, "[CR]", spanOK2002),
                                   });
}

TEST_F(ResultsLog, ReadsLogsWithBareLineFeedsAndNumbersWithoutLeadingZero)
{
    // The same records whichever line ends and number forms the writer used.
    WriteLog(Lines(std::vector<std::string>{"LOG FILE "} + PlanBlock("77", 0) +
                       std::vector<std::string>{"SPAN GROUP", "1,2,.5,1.8,\"\"",
                                                "2,3,\" 100.00\",100,-.5,\"50\",25,0,\"10 kph Edge\",1"},
                   "\n"));
    // With support 0 and a moment code the five values go to capacity, 5 kph capacity, M1, M2 and
    // M3 in turn. So the quoted and padded " 100.00" must read as 100, "-.5" as -0.5 and the
    // quoted "50" as 50, while the ".5" of the span group becomes the length.
    SectionResults results;
    results.LoadLogFile();
    ASSERT_EQ(results.mLogState, LogReadState::Complete);
    ASSERT_EQ(results.mRestrictedCount, 1);
    const ResultRecord& r = results.mRestrictedResults[1];
    EXPECT_EQ(r.Span.SpanLength, 0.5);
    EXPECT_EQ(r.Capacity, 100);
    EXPECT_EQ(r.M1, -0.5);
    EXPECT_EQ(r.M2, 50);
    EXPECT_EQ(r.M3, 25);
}

// ---- How the five values of a row are stored ----------------------------------------------

TEST_F(ResultsLog, StoresTheFiveValuesByStructureCheckAndCode)
{
    // Three layouts are covered. A ratio check stores 11 as capacity, 22, 33 and 44 as M1 to M3,
    // and 55 as working capacity, with no 5 kph value. Shear and reaction codes store the middle
    // three alike but use 11 as working capacity too and 55 as the 5 kph capacity. Moment rows
    // store 11, then 22 as the 5 kph capacity and 33, 44, 55 as M1 to M3.
    struct Case {
        const char* what;
        // 1 is a simple span; both 0 and 2 are treated as continuous. This matters for a structure
        // without moment capacities: only when continuous does its moment row take the ratio
        // layout and the [*NMC] mark. Its reaction row, code 52, keeps the reaction layout and
        // gets no mark.
        int support;
        const char* comments2;
        int kind;
        int code;
        double working, capacity, cap5, m1, m2, m3;
        const char* notes;
    };
    // The row's values are 11, 22, 33, 44, 55 in that order.
    const Case cases[] = {
        {"simple span, ratio check", 1, "", 1, 2, 55, 11, 0, 22, 33, 44, "[B]"},
        {"simple span, shear", 1, "", 0, 62, 11, 11, 55, 22, 33, 44, "[B]"},
        {"simple span, reaction", 1, "", 2, 53, 11, 11, 55, 22, 33, 44, "[B]"},
        {"simple span, moment", 1, "", 2, 3, 11, 11, 22, 33, 44, 55, "[B]"},
        {"simple span without moment capacities is read as usual", 1, "Structure has no moment capacities", 0, 3, 11,
         11, 22, 33, 44, 55, "[B]"},
        {"continuous, moment", 0, "", 2, 3, 11, 11, 22, 33, 44, 55, "[B]"},
        {"continuous, shear", 0, "", 0, 63, 11, 11, 55, 22, 33, 44, "[B]"},
        {"continuous, reaction, no moment capacities", 0, "Structure has no moment capacities", 0, 52, 11, 11, 55, 22,
         33, 44, "[B]"},
        {"continuous, no moment capacities", 0, "Structure has no moment capacities", 0, 3, 55, 11, 0, 22, 33, 44,
         "[B] [*NMC]"},
        {"continuous, no moment capacities, ratio kind", 0, "Structure has no moment capacities", 1, 3, 55, 11, 0, 22,
         33, 44, "[B] [*NMC]"},
        {"other support type counts as continuous", 2, "", 0, 3, 11, 11, 22, 33, 44, 55, "[B]"},
    };
    // Each round overwrites the log and uses a fresh SectionResults, so a case cannot pass on
    // values left by the one before. The c.what text names the failing case, as the checks share
    // their line numbers.
    for (const Case& c : cases) {
        WriteLog(Lines(std::vector<std::string>{"LOG FILE "} + PlanBlock("9", c.support, c.comments2) +
                       std::vector<std::string>{"SPAN GROUP", "1," + std::to_string(c.kind) + ",10,2,\"[B]\"",
                                                std::to_string(c.code) + ",4,11,22,33,44,55,120,\"5 kph Centre\",1"}));
        SectionResults results;
        results.LoadLogFile();
        ASSERT_EQ(results.mRestrictedCount, 1) << c.what;
        const ResultRecord& r = results.mRestrictedResults[1];
        EXPECT_EQ(r.WorkingCapacity, c.working) << c.what;
        EXPECT_EQ(r.UltimateCapacity, c.working) << c.what;
        EXPECT_EQ(r.Capacity, c.capacity) << c.what;
        EXPECT_EQ(r.Capacity5kph, c.cap5) << c.what;
        EXPECT_EQ(r.M1, c.m1) << c.what;
        EXPECT_EQ(r.M2, c.m2) << c.what;
        EXPECT_EQ(r.M3, c.m3) << c.what;
        EXPECT_EQ(r.Span.Notes, c.notes) << c.what;
        EXPECT_EQ(r.WSF, 120) << c.what;
        EXPECT_EQ(r.CheckKind, c.kind) << c.what;
    }
}

TEST_F(ResultsLog, MarksBlankSpanNotesOfAStructureWithoutMomentCapacities)
{
    // Notes of blanks alone count as empty, so the mark stands by itself. With notes present it
    // follows after a space, as in "[B] [*NMC]", and a reader that skipped the trimming would
    // leave stray blanks in front here.
    for (const char* notes : {"", "   "}) {
        WriteLog(Lines(std::vector<std::string>{"LOG FILE "} + PlanBlock("9", 0, "Structure has no moment capacities") +
                       std::vector<std::string>{"SPAN GROUP", std::string("1,0,10,2,\"") + notes + "\"",
                                                "4,4,1.4,1.5,1.45,1.42,0.01,140,\"Overloaded\",1"}));
        SectionResults results;
        results.LoadLogFile();
        ASSERT_EQ(results.mRestrictedCount, 1);
        EXPECT_EQ(results.mRestrictedResults[1].Span.Notes, "[*NMC]") << "notes \"" << notes << "\"";
    }
}

// ---- Which records pass ------------------------------------------------------------------

TEST_F(ResultsLog, PassesRowsByTextCodeAndSection)
{
    // A row passes on the exact text "OK", on code 1, or on section 0 unless its code is a shear
    // or reaction one. The last rule is checked at its edges: 50, 55 and 70 stay restricted
    // without a section, while 4 and 71 pass. It belongs to rows, since a RESTRICTION entry has no
    // section and still stays restricted with a code such as 19.
    struct Case {
        const char* restriction;
        int code;
        int section;
        bool passed;
    };
    const Case cases[] = {
        {"OK", 4, 3, true},           // the text wins over the code
        {"Overloaded", 1, 3, true},   // code 1 passes whatever the text
        {"Overloaded", 4, 0, true},   // no section, a moment code
        {"Overloaded", 55, 0, false}, // no section, but a reaction check
        {"Overloaded", 50, 0, false},
        {"Overloaded", 70, 0, false},
        {"Overloaded", 71, 0, true},
        {"ok", 2, 3, false}, // the text is compared exactly
        {"No Capacities", 9, 1, false},
        {"10 kph Edge", 2, 3, false},
    };
    // A row must land in exactly one list, so both are checked. A passed row gives a passed list
    // of 2, the blank and the row, and a restricted count of 0; a restricted row gives 1 and 1.
    for (const Case& c : cases) {
        WriteLog(Lines(std::vector<std::string>{"LOG FILE "} + PlanBlock("9", 0) +
                       std::vector<std::string>{"SPAN GROUP", "1,2,10,2,\"\"",
                                                std::to_string(c.code) + "," + std::to_string(c.section) +
                                                    ",1,1,1,1,1,0,\"" + c.restriction + "\",1"}));
        SectionResults results;
        results.LoadLogFile();
        const std::string what =
            std::string(c.restriction) + " " + std::to_string(c.code) + " section " + std::to_string(c.section);
        EXPECT_EQ(results.mRestrictedCount, c.passed ? 0 : 1) << what;
        EXPECT_EQ(results.mOKResults.size(), c.passed ? 2u : 1u) << what;
        EXPECT_EQ(results.mRestrictedResults.size(), static_cast<size_t>(results.mRestrictedCount) + 1) << what;
    }
}

TEST_F(ResultsLog, KeepsErrorRecordsWithTheVisitTheyFollow)
{
    // One message precedes the structure and the rest follow it, so they fall in visit 0 and visit
    // 1. Of the visit's entries, two pass, three are restricted and two are other errors, which
    // lets one log show both the sorting and the rule that a visit keeps one passed message.
    WriteLog(Lines({"LOG FILE ", "RESTRICTION", "\"Before any structure\",19"}) + Lines(PlanBlock("  ab12 ", 1)) +
             Lines({"RESTRICTION", "\"OK\",12", "RESTRICTION", "\"Left C/W-Ignore\",1", "PLAN ERROR",
                    "\"ZELKOR2: Calculation error\",31", "LINK ERROR", "\"Link not found\",22", "RESTRICTION",
                    "\"Absolute Restriction\",19", "OTHER ERROR", "\"Out of memory\",40", "OTHER ERROR", "\"OK\",45"}));
    SectionResults results;
    results.LoadLogFile();
    ASSERT_EQ(results.mLogState, LogReadState::Complete);

    ASSERT_EQ(results.mRestrictedCount, 4);
    const auto& list = results.mRestrictedResults;
    EXPECT_EQ(list[1].PlanNo, "");
    EXPECT_EQ(list[1].PlanIndex, 0);
    EXPECT_EQ(list[1].ResultCode, 19);
    // The structure number is trimmed and put in capitals.
    EXPECT_EQ(list[2].PlanNo, "AB12");
    EXPECT_EQ(list[2].Plan.PlanNo, "AB12");
    EXPECT_EQ(list[2].PlanIndex, 1);
    EXPECT_EQ(list[2].Restriction, "ZELKOR2: Calculation error");
    EXPECT_EQ(list[2].ResultCode, 31);
    // Message records do not take the job's ULF, although SetUp has set it to 1.8.
    EXPECT_EQ(list[2].ULF, 0);
    // A link error names the structure before it and keeps no visit number of its own;
    // the visit it was logged in is kept apart.
    EXPECT_EQ(list[3].PlanNo, "AB12");
    EXPECT_EQ(list[3].PlanIndex, 0);
    EXPECT_EQ(list[3].LoggedVisit, 1);
    EXPECT_EQ(list[4].Restriction, "Absolute Restriction");
    EXPECT_EQ(list[4].PlanIndex, 1);

    // "OK" by its text and code 1 by its code; only the first of the visit is kept.
    ASSERT_EQ(results.mOKResults.size(), 2u);
    EXPECT_EQ(results.mOKResults[1].Restriction, "OK");
    EXPECT_EQ(results.mOKResults[1].ResultCode, 12);
    EXPECT_EQ(results.mOKResults[1].PlanIndex, 1);

    // Other errors stay out of both lists, kept with their visit unless they passed.
    ASSERT_EQ(results.mOtherErrors.size(), 1u);
    EXPECT_EQ(results.mOtherErrors[0].PlanNo, "AB12");
    EXPECT_EQ(results.mOtherErrors[0].PlanIndex, 1);
    EXPECT_EQ(results.mOtherErrors[0].ResultCode, 40);
    EXPECT_EQ(results.mOtherErrors[0].Restriction, "Out of memory");

    // A later read starts them afresh.
    WriteLog(Lines({"LOG FILE "}) + Lines(PlanBlock("7", 1)));
    // Uses the same object again on purpose: the new log has a structure but no errors, so an
    // entry still present would have come from the first read.
    results.LoadLogFile();
    EXPECT_TRUE(results.mOtherErrors.empty());
}

TEST_F(ResultsLog, SkipsLinesThatOnlyLookLikeMarkers)
{
    // Markers have to match to the letter: lower or mixed case, a leading blank or a trailing
    // blank makes a line plain text, and the lines after it are then passed over as well. The
    // OTHER ERROR line is an exact marker, but its records go to neither of the lists checked
    // here. The first line differs in that its trailing blank is required.
    WriteLog(Lines({"LOG FILE ", "next plan", "\"X\"", "SPAN GROUP ", "1,2,10,2,\"\"", "2,3,1,1,1,1,1,0,\"x\",1",
                    " RESTRICTION", "\"Overloaded\",4", "Restriction", "\"Overloaded\",4", "OTHER ERROR",
                    "\"Not read\",45", "NEXT LINK", "\"a\",\"b\",\"ABC\",\"DEF\""}));
    SectionResults results;
    results.LoadLogFile();
    EXPECT_EQ(results.mLogState, LogReadState::Complete);
    EXPECT_EQ(results.mRestrictedCount, 0);
    EXPECT_EQ(results.mOKResults.size(), 1u);
    EXPECT_EQ(results.mPlanVisitCount, 0);
}

// ---- Structure notes ----------------------------------------------------------------------

TEST_F(ResultsLog, GivesEachVisitOneStructureNoteByPriority)
{
    // When one row's notes hold several codes, drop-in wins over hinge, and so does cantilever.
    // Between rows the order of arrival decides instead: "[HL]" followed by "[DI]" keeps the hinge
    // note, as a visit that already has a note is not given a second one.
    struct Case {
        std::vector<std::string> spanNotes; // the notes of the visit's rows, in order
        const char* note;                   // expected on every record of the visit
    };
    const Case cases[] = {
        {{"[HL] [DI]"}, "NOTE: This structure has a DROP-IN span"},
        {{"[HR]"}, "NOTE: This structure has a HINGE in one of its spans"},
        {{"[CL] [HR]"}, "NOTE: This structure has one or more CANTILEVER spans"},
        {{"[HL]", "[DI]"}, "NOTE: This structure has a HINGE in one of its spans"}, // the first note given stays
        {{"", "[CR]"}, "NOTE: This structure has one or more CANTILEVER spans"},    // shared back to the first row
        {{"[di] [hl]"}, ""},                                                        // codes are case-sensitive
    };
    for (const Case& c : cases) {
        // Each notes entry becomes its own span group with a restricted row, so the restricted
        // count must equal the number of notes. The structure starts with the comment "Deck",
        // which shows that a note is added to the comments and does not replace them.
        std::vector<std::string> log = std::vector<std::string>{"LOG FILE "} + PlanBlock("9", 0, "", "Deck");
        for (const std::string& notes : c.spanNotes)
            log = log + std::vector<std::string>{"SPAN GROUP", "1,2,10,2,\"" + notes + "\"",
                                                 "2,3,1,1,1,1,1,0,\"10 kph Edge\",1"};
        WriteLog(Lines(log));
        SectionResults results;
        results.LoadLogFile();
        ASSERT_EQ(results.mRestrictedCount, static_cast<int16_t>(c.spanNotes.size()));
        // The note is expected after a line break, and without a note there is no break either:
        // the comments stay "Deck".
        const std::string expected = *c.note ? std::string("Deck") + vbCrLf + c.note : std::string("Deck");
        for (int i = 1; i <= results.mRestrictedCount; ++i)
            EXPECT_EQ(results.mRestrictedResults[i].Plan.Comments, expected) << c.spanNotes[0] << " record " << i;
    }
}

TEST_F(ResultsLog, SharesNotesAcrossNeighbouringVisitsOfOneNumberButNotWithThePassedList)
{
    // One structure met on two links one after the other: the runs are cut by number
    // alone, so the second visit's records take the longer comments of the first.
    const auto row = [](const std::string& notes, const std::string& restriction) {
        // Chooses the code to suit the text, 1 for "OK" and 2 otherwise, so that text and code
        // agree on which list the row goes to.
        return std::vector<std::string>{"SPAN GROUP", "1,2,10,2,\"" + notes + "\"",
                                        (restriction == "OK" ? "1" : "2") + std::string(",3,1,1,1,1,1,0,\"") +
                                            restriction + "\",1"};
    };
    // The first visit has a plain row and then a drop-in row, both restricted; the second has a
    // passed row and a restricted one without codes. Just one of the three restricted rows brings
    // a note, so the other two can have it only through sharing, once within a visit and once
    // across visits.
    WriteLog(Lines(std::vector<std::string>{"LOG FILE "} + PlanBlock("9", 0, "", "Deck") + row("", "10 kph Edge") +
                   row("[DI]", "10 kph Edge") + PlanBlock("9", 0, "", "Deck") + row("", "OK") +
                   row("", "10 kph Edge")));
    SectionResults results;
    results.LoadLogFile();
    ASSERT_EQ(results.mRestrictedCount, 3);
    const std::string withNote = std::string("Deck") + vbCrLf + "NOTE: This structure has a DROP-IN span";
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(results.mRestrictedResults[i].Plan.Comments, withNote) << i;
    EXPECT_EQ(results.mRestrictedResults[3].PlanIndex, 2);
    ASSERT_EQ(results.mOKResults.size(), 2u);
    // The passed row belongs to the same structure number, yet sharing works on the restricted
    // list alone, so it keeps the comments it had when it was read.
    EXPECT_EQ(results.mOKResults[1].Plan.Comments, "Deck");
}

TEST_F(ResultsLog, ReadsTheTwoCapacitySetMark)
{
    // The mark is looked for inside the second comment text, here after "Old". The second
    // structure comes without it, which shows that the flag is set afresh for each block and not
    // carried over. The RESTRICTION entries are there because a header is visible only through a
    // record that holds it.
    WriteLog(Lines(std::vector<std::string>{"LOG FILE "} + PlanBlock("9", 1, "Old  (2 Capacity sets defined)") +
                   std::vector<std::string>{"RESTRICTION", "\"Absolute Restriction\",19"} + PlanBlock("8", 1, "Old") +
                   std::vector<std::string>{"RESTRICTION", "\"Absolute Restriction\",19"}));
    SectionResults results;
    results.LoadLogFile();
    ASSERT_EQ(results.mRestrictedCount, 2);
    EXPECT_TRUE(results.mRestrictedResults[1].Plan.TwoCapSets);
    EXPECT_FALSE(results.mRestrictedResults[2].Plan.TwoCapSets);
}

// ---- Logs that cannot be read, or only in part -----------------------------------------------

TEST_F(ResultsLog, AnUnreadableLogIsNeverACleanRun)
{
    // Each case puts a different obstacle where Log.dat should be. prepare is a function so that
    // it runs inside the loop, after the previous case has been cleared away, and not when the
    // table is built.
    struct Case {
        const char* what;
        std::function<void()> prepare;
        const char* problem;
    };
    const Case cases[] = {
        {"missing", [] {}, "the file does not exist or cannot be opened"},
        {"empty", [this] { WriteLog(""); }, "the file is empty"},
        {"a folder", [this] { std::filesystem::create_directories(install.temp / "Log.dat"); },
         "the file does not exist or cannot be opened"},
        {"no first line",
         [this] {
             WriteLog(Lines({"RESTRICTION", "\"Overloaded\",4"}));
         },
         "its first line is not \"LOG FILE \", so it is not an analysis log"},
    };
    for (const Case& c : cases) {
        std::error_code ec;
        // One case leaves a folder called Log.dat, which has to go before the next can write a
        // file of that name. The error code overload keeps a removal problem from throwing out of
        // the test.
        std::filesystem::remove_all(install.temp / "Log.dat", ec);
        c.prepare();
        SectionResults results;
        // A good read first, so that the failing one must empty the lists.
        test::TempInstall::Write(install.temp / "Good" / "Log.dat",
                                 Lines({"LOG FILE ", "RESTRICTION", "\"Absolute Restriction\",19"}));
        gDefaults.TempDir = (install.temp / "Good").string();
        results.LoadLogFile();
        ASSERT_EQ(results.mRestrictedCount, 1);
        // The good read has just set the index to 1, so a different value is needed to show that
        // the failing read leaves it alone.
        results.mCurrentIndex = 5;

        gDefaults.TempDir = install.temp.string();
        results.LoadLogFile();
        EXPECT_EQ(results.mLogState, LogReadState::Unreadable) << c.what;
        EXPECT_EQ(results.mLogProblem, c.problem) << c.what;
        EXPECT_EQ(results.mRestrictedCount, 0) << c.what;
        // Emptied lists still hold their blank record, so code that counts from position 1 keeps
        // working after a failed read.
        EXPECT_EQ(results.mRestrictedResults.size(), 1u) << c.what;
        EXPECT_EQ(results.mOKResults.size(), 1u) << c.what;
        EXPECT_EQ(results.mCurrentIndex, 5) << c.what;
        // The full text is compared because it must say that an empty list is not a finding:
        // without that sentence, a failed read would look just like a route with no restrictions.
        EXPECT_EQ(results.LogReadWarning(), "WARNING! The analysis log " + LogPath() +
                                                " could not be read: " + c.problem + "." + vbCrLf +
                                                "No results are shown. This does not mean that the route has no "
                                                "restrictions.")
            << c.what;
    }
}

TEST_F(ResultsLog, WithoutATemporaryFilesFolderNothingIsRead)
{
    // A folder name of blanks alone counts as not set. The read must then stop with this message,
    // not go looking for Log.dat in some other place.
    gDefaults.TempDir = "  ";
    SectionResults results;
    results.LoadLogFile();
    EXPECT_EQ(results.mLogState, LogReadState::Unreadable);
    EXPECT_EQ(results.mLogProblem, "no temporary-files folder (TempDir) is set in Defaults.txt");
}

TEST_F(ResultsLog, APartReadKeepsTheRecordsBeforeTheFaultAndSaysWhere)
{
    // The tails put the fault in different kinds of entry. A bad value is reported on its own
    // line, and an unclosed quote on the line where the text begins, 18. A file that ends too soon
    // is reported on the line after its last one: with three tail lines, 17 to 19, the stop is at
    // 20.
    struct Case {
        const char* what;
        std::vector<std::string> tail; // lines after two good records of structure 9
        int line;                      // where the read stops
        const char* problem;
    };
    // Lines 1 to 16 hold the start line, structure 9 and two restricted rows; the tail
    // begins on line 17.
    const Case cases[] = {
        {"a value that is no number",
         {"SPAN GROUP", "1,2,10,2,\"\"", "2,3,1,abc,1,1,1,0,\"10 kph Edge\",1"},
         19,
         "\"abc\" is not a number"},
        {"a span number that is no number",
         {"SPAN GROUP", "x,2,10,2,\"\"", "2,3,1,1,1,1,1,0,\"10 kph Edge\",1"},
         18,
         "\"x\" is not a number"},
        {"a code too large for its field",
         {"RESTRICTION", "\"Overloaded\",70000"},
         18,
         "\"70000\" is too large for its field"},
        {"a structure block cut short",
         {"NEXT PLAN", "\"8\"", "\"Name\""},
         20,
         "the file ends where a field was expected"},
        {"a span group without its row (a run stopped at a prompt)",
         {"SPAN GROUP", "1,0,10,2,\"\""},
         19,
         "the file ends where a field was expected"},
        {"a quoted text not closed",
         {"RESTRICTION", "\"Overloaded,4"},
         18,
         "a quoted field is not closed before the end of the file"},
    };
    const std::vector<std::string> good =
        std::vector<std::string>{"LOG FILE "} + PlanBlock("9", 0) +
        std::vector<std::string>{"SPAN GROUP", "1,2,10,2,\"\"",     "2,3,1,1,1,1,1,0,\"10 kph Edge\",1",
                                 "SPAN GROUP", "2,2,10,2,\"[DI]\"", "3,4,1,1,1,1,1,0,\"5 kph Centre\",1"};
    // Guards the line numbers in the table: if PlanBlock gained or lost a line, they would all be
    // wrong, and this says so before any case runs.
    ASSERT_EQ(good.size(), 16u);
    for (const Case& c : cases) {
        WriteLog(Lines(good + c.tail));
        SectionResults results;
        // Set before the read, so that the value found later shows whether the step that moves the
        // index to 1 was done.
        results.mCurrentIndex = 5;
        results.LoadLogFile();
        EXPECT_EQ(results.mLogState, LogReadState::Partial) << c.what;
        EXPECT_EQ(results.mLogStopLine, c.line) << c.what;
        EXPECT_EQ(results.mLogProblem, c.problem) << c.what;
        // The half-read record is not kept; the two before it are. The end-of-file steps
        // are not done: the index keeps its value, and the drop-in note found with the
        // second span group does not reach the first one's row.
        ASSERT_EQ(results.mRestrictedCount, 2) << c.what;
        EXPECT_EQ(results.mRestrictedResults.size(), 3u) << c.what;
        EXPECT_EQ(results.mCurrentIndex, 5) << c.what;
        EXPECT_EQ(results.mRestrictedResults[1].Plan.Comments, "") << c.what;
        // The line break stands at the front because the structure's own comments are empty; the
        // note is joined in the same way as to existing text. It is present on this record since
        // it is added while the row is read, not at the end.
        EXPECT_EQ(results.mRestrictedResults[2].Plan.Comments,
                  std::string(vbCrLf) + "NOTE: This structure has a DROP-IN span")
            << c.what;
        EXPECT_EQ(results.LogReadWarning(), "WARNING! The analysis log " + LogPath() +
                                                " could only be read up to line " + std::to_string(c.line) + ": " +
                                                c.problem + "." + vbCrLf + "The results after that line are missing.")
            << c.what;
    }
}

TEST_F(ResultsLog, EmptyFieldsReadAsZeroAndEmptyText)
{
    // Commas alone keep the fields in place here: a bare "," is two empty fields, and an empty
    // line is one. The row still gives code 2 and section 3, so it is restricted, and the
    // RESTRICTION entry with empty text and code 0 is kept as restricted too, because it is
    // neither "OK" nor code 1.
    WriteLog(Lines({"LOG FILE ", "NEXT PLAN", "\"9\"", "", "", ",", ",,,", ",,,,", ",,,", ",", "SPAN GROUP", "1,,,,",
                    "2,3,,,,,,,,", "RESTRICTION", "\"\","}));
    SectionResults results;
    results.LoadLogFile();
    ASSERT_EQ(results.mLogState, LogReadState::Complete) << results.mLogProblem;
    ASSERT_EQ(results.mRestrictedCount, 2);
    const ResultRecord& row = results.mRestrictedResults[1];
    EXPECT_EQ(row.PlanNo, "9");
    EXPECT_EQ(row.Plan.TypeSupport, 0);
    EXPECT_EQ(row.ResultCode, 2);
    EXPECT_EQ(row.SectionNo, 3);
    EXPECT_EQ(row.Capacity, 0);
    EXPECT_EQ(row.Restriction, "");
    EXPECT_EQ(row.CapacitySet, 0);
    EXPECT_EQ(results.mRestrictedResults[2].ResultCode, 0);
}

// ---- The window's state around a read ----------------------------------------------------------

TEST_F(ResultsLog, TakesTheLevelNamesWhenMadeAndKeepsTheIndexWithoutRestrictions)
{
    gDefaults.M1Label = "Unrestricted speed";
    gDefaults.M2Label = "10 kph left lane";
    gDefaults.M3Label = "5 kph down centre";
    // The names are copied when the object is made, so the change to gDefaults on the next line
    // must not show through. A test or caller has to set them before this point.
    SectionResults results;
    gDefaults.M1Label = "changed later";
    EXPECT_EQ(results.mM1Label, "Unrestricted speed");
    EXPECT_EQ(results.mM2Label, "10 kph left lane");
    EXPECT_EQ(results.mM3Label, "5 kph down centre");

    // The log below has one row and it passes. With no restricted record to point at, even a
    // complete read leaves the index as it was, where a log with restrictions would set it to 1.
    results.mCurrentIndex = 3;
    WriteLog(Lines(std::vector<std::string>{"LOG FILE "} + PlanBlock("9", 1) +
                   std::vector<std::string>{"SPAN GROUP", "1,2,10,2,\"\"", "1,1,9,9,1,1,1,0,\"OK\",1"}));
    results.LoadLogFile();
    EXPECT_EQ(results.mLogState, LogReadState::Complete);
    EXPECT_EQ(results.mRestrictedCount, 0);
    EXPECT_EQ(results.mCurrentIndex, 3);
    EXPECT_EQ(results.mOKResults.size(), 2u);
}

TEST_F(ResultsLog, AReadReplacesOverridesAndEarlierResults)
{
    UseFixture("two_way_route.dat");
    SectionResults results;
    results.LoadLogFile();
    // Imitates a change made to a result after the read: position 2 is the shear row of structure
    // 1001, logged with code 62. Reading the same log again must bring back 62 and clear the
    // override, so changes made to the records do not survive a reload.
    results.mRestrictedResults[2].ChangedRestriction = "OK";
    results.mRestrictedResults[2].ResultCode = 1;
    results.mCurrentIndex = 7;
    results.LoadLogFile();
    EXPECT_EQ(results.mRestrictedCount, 13);
    // Five passed records and the blank one; had the second read added to the first, both totals
    // would have grown.
    EXPECT_EQ(results.mOKResults.size(), 6u);
    EXPECT_EQ(results.mRestrictedResults[2].ChangedRestriction, "");
    EXPECT_EQ(results.mRestrictedResults[2].ResultCode, 62);
    EXPECT_EQ(results.mCurrentIndex, 1);
}

TEST_F(ResultsLog, ClosesOpenFilesBeforeReading)
{
    UseFixture("two_way_route.dat");
    // Has nothing to do with the log, and is still in scope when the read runs. The read is
    // expected to close it all the same, so a caller must finish with its own files before calling
    // LoadLogFile.
    TextFileWriter open(install.temp / "other.txt");
    SectionResults results;
    results.LoadLogFile();
    EXPECT_FALSE(open.IsOpen());
    // The count covers the log as well, so the reader must not leave its own file open when it
    // returns.
    EXPECT_EQ(OpenFileCount(), 0u);
}

} // namespace
} // namespace orvex
