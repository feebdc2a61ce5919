// A small job for the analysis engine: structures written to the structure files of a
// temporary database, links written to "KVL1.txt"/"KVL2.txt" and put on the job route,
// a vehicle, and recorders standing in for the forms the engine talks to.
#pragma once

#include "analysis/analysis_hooks.h"
#include "analysis/result.h"
#include "platform/record_file.h"
#include "platform/scripted_ui.h"
#include "platform/system.h"
#include "store/factor_tables.h"
#include "store/form_hooks.h"
#include "store/store_globals.h"
#include "store/structure_db.h"
#include "store/table_cache.h"
#include "support/temp_install.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace orvex::test {

// One span group of a structure ("VAZ2.txt") with its simply supported capacities of set 1
// and, when given, of set 2 ("VAZ3.txt").
struct TestGroup {
    // Goes into the record as text, but must parse as an integer, because WriteStructures adds up
    // the spans of the groups with std::stoi, which throws on an empty string.
    std::string spans = "1";
    std::string length = "20";
    std::string spacing1 = "2.1";
    std::string spacing2 = "0";
    std::string kFactor = "0";
    std::string notes{};
    std::string dla = "0";
    std::string ultimate = "2000";                   // set 1
    // Empty leaves the set 2 record out of "VAZ3.txt"; "0" still writes the record, with a
    // capacity of zero, which is a different case for the engine.
    std::string ultimate2{};                         // set 2, when the structure has one
    std::string overload = "1400", working = "1000"; // set 1
    std::string overload2 = "900", working2 = "700"; // set 2
    std::string comment1{}, comment2{};              // continuous: the group's comments of sets 1 and 2 ("VAZ5.txt")
};

// One structure: its general record ("VAZ1.txt") and its groups. Continuous structures
// (support "0") get eleven sections of set 1 (and of set 2 when asked) in "VAZ4.txt".
struct TestPlan {
    std::string no{};
    std::string name{};     // "Bridge " + no when empty
    std::string location{}; // "Loc " + no when empty
    // The node at which span 1 lies. On a link entered at node 100, "100" has the groups crossed
    // in their written order, while "200" has them crossed from the last group to the first.
    std::string span1 = "100";
    std::string cw = "0";
    // `support` also chooses the files: "1" sends the capacities to "VAZ3.txt", and any other text
    // sends sections to "VAZ4.txt" and comments to "VAZ5.txt".
    std::string girder = "1", material = "2", structure = "1", support = "1";
    std::string kFactor = "0";
    std::string forced = "0";
    std::string clearance = "0", barrier = "0", skew = "0", kerb = "0";
    std::string comments{}, comments2{};
    std::string designVehicle = "T44", designYear = "1980", designFactor = "1";
    std::string secondSetPurpose = "False";
    // Compared with the exact text "True" to decide how many sets a continuous structure gets. A
    // simply supported one takes its set 2 record from TestGroup::ultimate2 instead, so a
    // consistent two-set structure of that kind needs "False" here and a value there.
    std::string oneSet = "True";
    std::string checkWS = "True";
    std::vector<TestGroup> groups = {TestGroup{}};
    std::string contUltimate = "2500"; // continuous: MuMax at every section (0: no capacities)
    // When false, the general record still states the number of spans and groups, so the structure
    // announces groups for which no records exist.
    bool writeGroups = true;           // false: no span groups or capacities (unusable data)
};

// A link of the route as SetRoute takes it. The order of `plans` gives the positions of the
// structures on the link, counted from 1.
struct TestLink {
    std::string number{};
    std::string fullName{};
    std::string abbrevName{};
    std::vector<std::string> plans{};
    bool included = true;
    // False keeps the link out of "KVL1.txt" and "KVL2.txt" but still on the job route, giving a
    // route link that the link files do not know.
    bool inLinkFile = true;
};

// Notes what the engine asks of the progress form. Window calls, drawings and pointers go to
// separate lists, so order can be checked within a list but not between two of them.
class ProgressRecorder : public ProgressViewHooks {
public:
    void CentreForm() override { calls.push_back("CentreForm"); }
    void Show() override { calls.push_back("Show"); }
    void Hide() override { calls.push_back("Hide"); }
    void Unload() override { calls.push_back("Unload"); }
    // A later text replaces the earlier one, so after a run the map holds the last text of each
    // control and not its history.
    void SetLabel(const std::string& control, const std::string& text) override { labels[control] = text; }
    void DrawRoute(int firstItem) override { drawn.push_back(firstItem); }
    void SetMousePointer(MousePointer pointer) override { pointers.push_back(pointer); }
    std::vector<std::string> calls;
    std::map<std::string, std::string> labels;
    std::vector<int> drawn;
    std::vector<MousePointer> pointers;
};

class ResultsRecorder : public ResultsWindowHooks {
public:
    void Hide() override { calls.push_back("Hide"); }
    void LoadLogFile() override { calls.push_back("LoadLogFile"); }
    // The tab number is part of the entry, so SetTab(2) is noted as "SetTab 2" and keeps its place
    // among the other calls.
    void SetTab(int tab) override { calls.push_back("SetTab " + std::to_string(tab)); }
    void Show() override { calls.push_back("Show"); }
    void DisplayResults() override { calls.push_back("DisplayResults"); }
    void ZOrder() override { calls.push_back("ZOrder"); }
    void Refresh() override { calls.push_back("Refresh"); }
    std::vector<std::string> calls;
};

class MainWindowRecorder : public MainWindowHooks {
public:
    void SetWindowState(WindowState state) override { states.push_back(state); }
    std::vector<WindowState> states;
};

// Records the texts shown by the restriction prompt. The answer is not given here: a scripted
// dialog sets the inherited `Result` while the prompt is up, and true quits the analysis.
class PromptRecorder : public RestrictionPromptHooks {
public:
    void SetText(const std::string& text) override
    {
        // The base class still receives the text, so recording adds to its behaviour and does not
        // replace it.
        RestrictionPromptHooks::SetText(text);
        texts.push_back(text);
    }
    void Unload() override { ++unloads; }
    std::vector<std::string> texts;
    int unloads = 0;
};

// Escape: `held` stays down through a flush; `pressedBefore` is forgotten by a flush;
// `pressAtPoll` answers yes from that poll on (1 = the first structure).
class EscapeScript : public EscapeKeySource {
public:
    bool Poll() override
    {
        // Counted before the comparison below, so that the first poll is number 1 and `pressAtPoll
        // = 1` answers yes at once.
        ++polls;
        // Zero switches `pressAtPoll` off. With 3 the answers are no, no, yes, and yes from then
        // on, because `polls` only grows and a flush does not reset it.
        return held || pressedBefore || (pressAtPoll > 0 && polls >= pressAtPoll);
    }
    void Flush() override
    {
        pressedBefore = false;
        ++flushes;
    }
    bool held = false, pressedBefore = false;
    int pressAtPoll = 0, polls = 0, flushes = 0;
};

// A Result that notes which structures reach the checks, with the run state they see.
class CheckRecorder : public Result {
public:
    // Values copied at the moment of the call, since the current structure and the run state
    // change as the run moves on. The two recording methods fill it by position, so a change in
    // the order of these fields must be made there too.
    struct Seen {
        std::string plan;
        bool simple;
        int numCapSets, secondSetMirror, kFactorMode, reverseSpans;
    };
    // Replaces the simply supported check without calling Result's own, so no check is calculated
    // and only the path of the run up to this point is exercised.
    void SimpleAnalysis(int& status) override
    {
        seen.push_back({gPlan.PlanNo, true, NumCapSets, SecondSetMirror, KFactorMode, ReverseSpans});
        // Runs after the entry is noted, so a structure is listed even when the callback throws.
        // It can change `status` to imitate an outcome of the check; without a callback the
        // caller's value stays.
        if (onSimple) onSimple(status);
    }
    void ContBeamAnalysis(int Dflag, double, double, const std::string&, const std::string&, const std::string&, int,
                          int, int, int, int&) override
    {
        // The direction comes from the `Dflag` argument here, whereas the simple check takes it
        // from ReverseSpans. The status argument is left untouched.
        seen.push_back({gPlan.PlanNo, false, NumCapSets, SecondSetMirror, KFactorMode, Dflag});
    }
    // Keeps the order of the calls and any repeats, so a structure checked twice appears twice.
    std::vector<std::string> Plans() const
    {
        std::vector<std::string> plans;
        for (const Seen& s : seen) plans.push_back(s.plan);
        return plans;
    }
    std::vector<Seen> seen;
    std::function<void(int&)> onSimple;
};

// Sets up the global state that the engine reads and points its hooks at recorders. A test adjusts
// the globals, calls WriteStructures and SetRoute, runs an engine, then compares LogLines and the
// recorders with what it expects. A derived fixture that overrides SetUp must call this one first
// and put its own values on top.
class AnalysisRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes before the assignments below, which would otherwise be lost. The store
        // is global, so values left by an earlier test in the same process would carry over
        // without it.
        ResetStoreGlobals();
        gTotalPlansAssessed = 0;
        StructureTables().Clear();
        // Both directories lie in the temporary installation, the same places to which the write
        // helpers send their files and from which LogLines reads.
        gDefaults.DataDirectory = install.database.string();
        gDefaults.TempDir = install.temp.string();
        gDefaults.NumVehMovementIncs = 50; // as the settings reader leaves it
        gDefaults.C1 = 1;                  // the width factors as the settings reader leaves them
        gDefaults.C2 = 3;
        gShowLoadProgress = true;
        gJobID.KVNumber = "KV0042";
        gJobID.CompanyName = "Hauliers Pty Ltd";
        gJobOptions.ForwardPass = true;
        gJobOptions.TravelDirection = 0;
        gJobOptions.WSF = 140;
        gJobOptions.ULF = 1.5;
        gJobOptions.DFAxleWidth = 2.5;
        gJobOptions.MaxTyres = 8;
        SetVehicle(3.0, 4.2);
        // The demo installation's factor tables, without which no run starts.
        for (const char* table : {kDLATableFile, kPhiTableFile, kNTTableFile})
            std::filesystem::copy_file(std::filesystem::path(ORVEX_DATA) / table, install.program / table,
                                       std::filesystem::copy_options::overwrite_existing);
        // The hooks receive addresses of this fixture's members, so TearDown has to take them back
        // before the fixture is destroyed.
        RegisterProgressView(&progress);
        RegisterResultsWindow(&results);
        RegisterMainWindow(&mainWindow);
        RegisterRestrictionPrompt(&prompt);
        SetEscapeKeySource(&escape);
    }
    void TearDown() override
    {
        RegisterProgressView(nullptr);
        RegisterResultsWindow(nullptr);
        RegisterMainWindow(nullptr);
        RegisterRestrictionPrompt(nullptr);
        SetEscapeKeySource(nullptr);
        CloseAllOpenFiles();
        // An answer left over means that the run never reached a dialog the test had scripted,
        // which fails the test even if its other expectations hold.
        EXPECT_EQ(ui.Pending(), 0u) << "a scripted answer was not asked for";
    }

    // A three-axle vehicle of the given overall width and height.
    static void SetVehicle(double width, double height)
    {
        // Cleared first so that nothing of an earlier vehicle survives in fields not set below.
        gCurrentKVV = {};
        gCurrentKVV.Name = "Crane 3";
        gCurrentKVV.OverallWidth = width;
        gCurrentKVV.OverallHeight = height;
        gCurrentKVV.NumberOfAxles = 3;
        // Axles count from 1 and entry 0 is a filler, so each list is one longer than
        // NumberOfAxles. Entry 1 of the spacings is 0, as no axle comes before the first: here 3
        // axles of 12 t stand 1.6 m apart.
        gCurrentKVV.AxleLoad = {0, 12, 12, 12};
        gCurrentKVV.AxleSpacing = {0, 0, 1.6, 1.6};
        gCurrentKVV.AxleWidth = {0, 2.5, 2.5, 2.5};
        gCurrentKVV.ModifiedLoad = {0, 12, 12, 12};
    }

    // Builds the structure files in memory, one pass over the structures, then writes them into
    // the temporary database. A non-empty `dfFile` becomes the whole content of "VAZ6-DF.txt".
    void WriteStructures(const std::vector<TestPlan>& plans, const std::string& dfFile = "")
    {
        // Each file opens with a title record. The counts match the number of fields in the
        // records below (27, 9, 6, 11 and 7), so a field added to a record needs its title here.
        std::string vaz1 = StoreRecord(Titles(27)) + "\r\n", vaz2 = StoreRecord(Titles(9)) + "\r\n";
        std::string vaz3 = StoreRecord(Titles(6)) + "\r\n", vaz4 = StoreRecord(Titles(11)) + "\r\n";
        std::string vaz5 = StoreRecord(Titles(7)) + "\r\n";
        for (const TestPlan& p : plans) {
            const std::string groups = std::to_string(p.groups.size());
            int spans = 0;
            // The general record states the total over the groups: groups of "2" and "3" spans
            // give 5. It is counted even when `writeGroups` is false.
            for (const TestGroup& g : p.groups) spans += std::stoi(g.spans);
            vaz1 += StoreRecord({p.no,
                                 p.name.empty() ? "Bridge " + p.no : p.name,
                                 p.location.empty() ? "Loc " + p.no : p.location,
                                 "A1",
                                 "Main Rd",
                                 p.designVehicle,
                                 p.designYear,
                                 std::to_string(spans),
                                 groups,
                                 p.span1,
                                 p.cw,
                                 p.girder,
                                 p.material,
                                 p.structure,
                                 p.support,
                                 p.kFactor,
                                 p.forced,
                                 p.clearance,
                                 p.barrier,
                                 p.skew,
                                 p.kerb,
                                 p.comments,
                                 p.comments2,
                                 p.oneSet,
                                 p.secondSetPurpose,
                                 p.designFactor,
                                 p.checkWS}) +
                    "\r\n";
            for (size_t i = 0; i < p.groups.size(); ++i) {
                const TestGroup& g = p.groups[i];
                const std::string n = std::to_string(i + 1);
                if (!p.writeGroups) continue;
                vaz2 += StoreRecord({p.no, n, g.spans, g.length, g.spacing1, g.spacing2, g.kFactor, g.notes, g.dla}) +
                        "\r\n";
                if (p.support == "1") {
                    vaz3 += StoreRecord({p.no, n, "1", g.overload, g.ultimate, g.working}) + "\r\n";
                    if (!g.ultimate2.empty())
                        vaz3 += StoreRecord({p.no, n, "2", g.overload2, g.ultimate2, g.working2}) + "\r\n";
                } else {
                    // Two sets for a group make 2 x 11 = 22 records. The sections share the same
                    // values, apart from their set and section numbers, so the result does not
                    // depend on which section governs.
                    for (int set = 1; set <= (p.oneSet == "True" ? 1 : 2); ++set)
                        for (int s = 1; s <= 11; ++s)
                            vaz4 += StoreRecord({p.no, n, std::to_string(set), std::to_string(s), "50000000000", "1500",
                                                 "-900", p.contUltimate, "0", "0", "0"}) +
                                    "\r\n";
                    vaz5 += StoreRecord({p.no, n, "1", "text", g.comment1, "0", "0"}) + "\r\n";
                    if (p.oneSet != "True") vaz5 += StoreRecord({p.no, n, "2", "text", g.comment2, "0", "0"}) + "\r\n";
                }
            }
        }
        TempInstall::Write(install.database / "VAZ1.txt", vaz1);
        TempInstall::Write(install.database / "VAZ2.txt", vaz2);
        TempInstall::Write(install.database / "VAZ3.txt", vaz3);
        TempInstall::Write(install.database / "VAZ4.txt", vaz4);
        TempInstall::Write(install.database / "VAZ5.txt", vaz5);
        if (!dfFile.empty()) TempInstall::Write(install.database / "VAZ6-DF.txt", dfFile);
    }

    // Writes the links to the link files and makes them the job route.
    void SetRoute(const std::string& routeNumber, const std::string& routeName, const std::vector<TestLink>& links)
    {
        std::string kvl1 = StoreRecord({"Link No", "Full Name", "Abbreviated Name", "No of Structures"}) + "\r\n";
        std::string kvl2 = StoreRecord({"Link No", "Position", "Structure No"}) + "\r\n";
        size_t widest = 0;
        for (const TestLink& l : links) {
            // Measured before links absent from the link files are skipped, because their
            // structures still go into gLinkPlans below and need room there.
            widest = std::max(widest, l.plans.size());
            if (!l.inLinkFile) continue;
            kvl1 += StoreRecord({l.number, l.fullName, l.abbrevName, std::to_string(l.plans.size())}) + "\r\n";
            for (size_t i = 0; i < l.plans.size(); ++i)
                kvl2 += StoreRecord({l.number, std::to_string(i + 1), l.plans[i]}) + "\r\n";
        }
        TempInstall::Write(install.database / "KVL1.txt", kvl1);
        TempInstall::Write(install.database / "KVL2.txt", kvl2);

        gRouteHeader.RouteNumber = routeNumber;
        gRouteHeader.RouteName = routeName;
        gRouteHeader.NumLinks = static_cast<int16_t>(links.size());
        // Drops any earlier route and leaves a filler at index 0, so that the links pushed below
        // take the indexes 1 to NumLinks.
        gRouteLinks.assign(1, RouteLink{});
        // Bounds are inclusive and index 0 is unused in both directions. Two links with 2 and 3
        // structures give 0 to 2 by 0 to 3, and the shorter link does not fill its row.
        gLinkPlans.ReDim({{0, static_cast<int>(links.size())}, {0, static_cast<int>(widest)}});
        for (size_t i = 0; i < links.size(); ++i) {
            RouteLink r;
            r.LinkNumber = links[i].number;
            r.FullName = links[i].fullName;
            r.AbbrevName = links[i].abbrevName;
            r.NumStructures = static_cast<int16_t>(links[i].plans.size());
            r.SectionRouteNumber = routeNumber;
            r.SectionNumber = 1;
            r.Included = links[i].included;
            gRouteLinks.push_back(r);
            for (size_t k = 0; k < links[i].plans.size(); ++k)
                gLinkPlans(static_cast<int>(i + 1), static_cast<int>(k + 1)) = links[i].plans[k];
        }
    }

    // Reads the file afresh at each call, so it is meant for after the run; lines copied earlier
    // do not follow later output.
    std::vector<std::string> LogLines() const { return ReadAllLines(install.temp / "Log.dat"); }

    static std::vector<std::string> Titles(size_t count)
    {
        std::vector<std::string> titles;
        for (size_t i = 1; i <= count; ++i) titles.push_back("Column " + std::to_string(i));
        return titles;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    TempInstall install;
    ScriptedUi ui;
    ProgressRecorder progress;
    ResultsRecorder results;
    MainWindowRecorder mainWindow;
    PromptRecorder prompt;
    EscapeScript escape;
};

// Log lines, written out by hand in the tests.
using Lines = std::vector<std::string>;

// Takes the left side by value and appends to that copy, so constants such as a shared heading can
// begin a chain without being changed.
inline Lines operator+(Lines a, const Lines& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The structure block of a structure written with the fixture's defaults: one group,
// types 1, 2, 1, the given support and forced restriction, no clearance or widths.
inline Lines Block(const std::string& number, const std::string& shownNumber = "",
                   const std::string& types = "1,2,1,1,0", const std::string& comments = R"("","")",
                   const std::string& spansGroups = "1,1", const std::string& widths = "0,0,0,0")
{
    // Nine lines, a number on which SimpleCheckRun::After relies when it skips a block.
    // `shownNumber` changes only the number line; the name and location still follow `number`, as
    // WriteStructures derives them.
    return {"NEXT PLAN",
            "\"" + (shownNumber.empty() ? number : shownNumber) + "\"",
            "\"Bridge " + number + "\"",
            "\"Loc " + number + "\"",
            R"("A1","Main Rd")",
            R"("T44","1980",)" + spansGroups,
            types,
            widths,
            comments};
}

// The record is taken as it stands, so the caller writes its quotes and commas.
inline Lines NextLink(const std::string& record) { return {"NEXT LINK", record}; }

} // namespace orvex::test
