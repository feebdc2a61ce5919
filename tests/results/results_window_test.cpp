/*
 * Drives the results list, its override and the file lookups around it, without opening a window.
 * List builds a SectionResults in memory; a test puts mCurrentIndex on a record, makes the call
 * and compares the index, the records or the returned text. Records count from 1, and an index
 * outside the list is a legal state in which calls leave the list alone or return empty names. The
 * caption comes from gJobID and the file lookups search the folder in gDefaults.TempDir, so the
 * tests that touch these globals reset them before and after. The file tests must write their
 * files before they ask for a list or a text.
 */
#include "results/results_window.h"
#include "results/section_results.h"
#include "store/job.h"
#include "store/settings.h"
#include "store/store_globals.h"
#include "support/temp_install.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex {
namespace {

// A restricted list of the structure numbers given, visits numbered as they change.
SectionResults List(const std::vector<std::string>& planNos, const std::vector<int16_t>& codes = {})
{
    // The tests read the first number's record at index 1, so the pushes below rely on a new
    // SectionResults already holding a filler record at index 0.
    SectionResults s;
    s.mM2Label = "10 kph left lane";
    s.mM3Label = "5 kph down centre";
    int32_t visit = 0;
    for (size_t k = 0; k < planNos.size(); ++k) {
        ResultRecord r;
        r.PlanNo = planNos[k];
        // A number that comes back later counts as a new visit: A, A, B gives 1, 1, 2, while A, B,
        // A gives 1, 2, 3.
        if (k == 0 || planNos[k] != planNos[k - 1]) ++visit;
        r.PlanIndex = visit;
        // When codes are given there must be one for each number, since codes[k] is read without a
        // bounds check. Without codes each record gets 4, the code that goes with "Overloaded".
        r.ResultCode = codes.empty() ? 4 : codes[k];
        r.Restriction = "Overloaded";
        s.mRestrictedResults.push_back(r);
    }
    s.mRestrictedCount = static_cast<int16_t>(planNos.size());
    s.mCurrentIndex = 1;
    return s;
}

using Step = SectionResults::Step;

// Next goes to the first result of the following structure, Previous to the last result of the one
// before. Where there is no such structure they stop at the end of the list, so Previous from 2
// gives 1. The section steps move by one result and stay put rather than cross into another
// structure.
TEST(ResultsNavigation, StepsThroughStructuresAndTheirSections)
{
    struct Case {
        int16_t from;
        Step step;
        int16_t to;
    };
    // A, A, B, B, B.
    const Case cases[] = {
        {4, Step::Next, 5},     // last of B: no structure after it
        {4, Step::Previous, 2}, // the last result of A
        {4, Step::BackSection, 3},    {4, Step::ForwardSection, 5}, {1, Step::BackSection, 1},
        {2, Step::ForwardSection, 2}, // the next result is another structure
        {3, Step::BackSection, 3},    {1, Step::Next, 3},           {2, Step::Next, 3},
        {5, Step::Previous, 2},       {2, Step::Previous, 1},       {3, Step::First, 1},
        {1, Step::Last, 5},
    };
    for (const Case& c : cases) {
        // A fresh list for each case keeps one move from becoming the next one's starting point.
        SectionResults s = List({"A", "A", "B", "B", "B"});
        s.mCurrentIndex = c.from;
        s.Navigate(c.step);
        EXPECT_EQ(s.mCurrentIndex, c.to) << "from " << c.from << " step " << static_cast<int>(c.step);
    }

    // A list of one: every step stays on it.
    for (const Step step :
         {Step::First, Step::Previous, Step::Next, Step::Last, Step::BackSection, Step::ForwardSection}) {
        SectionResults one = List({"A"});
        one.Navigate(step);
        EXPECT_EQ(one.mCurrentIndex, 1);
    }
    // Outside the list nothing moves.
    for (const int16_t index : {0, 6}) {
        // 0 and 6 lie just outside the valid 1 to 5. Last would land on 5 if it did not check the
        // starting index first.
        SectionResults s = List({"A", "A", "B", "B", "B"});
        s.mCurrentIndex = index;
        s.Navigate(Step::Last);
        s.Navigate(Step::Next);
        EXPECT_EQ(s.mCurrentIndex, index);
    }
}

// The flags stand for first, previous, next and last. They go by place in the list, not by
// structure: at 2 in A, A, B previous is on although no structure comes before A, because the step
// can still reach 1. In a list of one the rule for the first place wins over the rule for the
// last.
TEST(ResultsNavigation, ButtonsFollowThePosition)
{
    using B = SectionResults::NavigationButtons;
    SectionResults s = List({"A", "A", "B"});
    EXPECT_EQ(s.UpdateNavigationButtons(), (B{false, false, true, true}));
    s.mCurrentIndex = 2;
    EXPECT_EQ(s.UpdateNavigationButtons(), (B{true, true, true, true}));
    s.mCurrentIndex = 3;
    EXPECT_EQ(s.UpdateNavigationButtons(), (B{true, true, false, false}));
    // A list of one: first and previous off, next and last on.
    EXPECT_EQ(List({"A"}).UpdateNavigationButtons(), (B{false, false, true, true}));
}

// The prefix is left out only when the number already begins with both letters, in capitals or
// small letters, and the number keeps its own spelling. A single "K" is not enough, so it gives
// "KVK".
TEST(ResultsWindowCaption, NamesTheKvNumberOnce)
{
    test::ResetStoreGlobals();
    const std::pair<const char*, const char*> cases[] = {
        {"123", "Analysis Results:  KV123"}, {"kv123", "Analysis Results:  kv123"}, {"", "Analysis Results:  KV"},
        {"Kv9", "Analysis Results:  Kv9"},   {"K", "Analysis Results:  KVK"},
    };
    for (const auto& [number, caption] : cases) {
        gJobID.KVNumber = number;
        EXPECT_EQ(ResultsWindowCaption(), caption);
    }
    test::ResetStoreGlobals();
}

// ---- Override -------------------------------------------------------------------------

TEST(RestrictionOverride, AppliesToEveryResultOfTheVisitOnShow)
{
    // 1001 visit 1 (three sections), 1001^ visit 2, 2002 visit 3.
    SectionResults s = List({"1001", "1001", "1001", "1001^", "2002"});
    // The middle of the visit is on show, so the change has to reach the record before it as well
    // as the one after.
    s.mCurrentIndex = 2;
    s.ChangeRestriction(2);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(s.mRestrictedResults[k].ResultCode, 2);
        EXPECT_EQ(s.mRestrictedResults[k].ChangedRestriction, "10 kph left lane");
        EXPECT_EQ(s.mRestrictedResults[k].Restriction, "Overloaded");
    }
    for (int k = 4; k <= 5; ++k) {
        EXPECT_EQ(s.mRestrictedResults[k].ResultCode, 4) << k;
        EXPECT_EQ(s.mRestrictedResults[k].ChangedRestriction, "") << k;
    }
    // The same choice again clears the text; the code stays.
    s.ChangeRestriction(2);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(s.mRestrictedResults[k].ResultCode, 2);
        EXPECT_EQ(s.mRestrictedResults[k].ChangedRestriction, "");
    }
    // The return pass keeps its own results.
    s.mCurrentIndex = 4;
    s.ChangeRestriction(1);
    EXPECT_EQ(s.mRestrictedResults[4].ChangedRestriction, "OK");
    EXPECT_EQ(s.mRestrictedResults[4].ResultCode, 1);
    // Record 3 is the direct neighbour of the changed one and still has the code from the earlier
    // override.
    EXPECT_EQ(s.mRestrictedResults[3].ResultCode, 2);
    EXPECT_EQ(s.mCurrentIndex, 4);
}

// The text depends on the code a record had before the call. Choosing 2 on codes 2 and 4 leaves
// the first text empty and gives the second "10 kph left lane", and both end with code 2. The
// texts for 2 and 3 are the list's own labels; those for 1 and 4 are fixed words.
TEST(RestrictionOverride, CodesAndTexts)
{
    struct Case {
        int16_t code;
        const char* text;
    };
    for (const Case c :
         {Case{1, "OK"}, Case{2, "10 kph left lane"}, Case{3, "5 kph down centre"}, Case{4, "Overloaded"}}) {
        // A visit with a section of code 2 and one of code 4.
        SectionResults s = List({"7", "7"}, {2, 4});
        s.ChangeRestriction(c.code);
        for (int k = 1; k <= 2; ++k) {
            const ResultRecord& r = s.mRestrictedResults[k];
            const int16_t before = k == 1 ? 2 : 4;
            EXPECT_EQ(r.ResultCode, c.code);
            EXPECT_EQ(r.ChangedRestriction, before == c.code ? "" : c.text) << c.code << " " << k;
        }
    }
}

TEST(RestrictionOverride, NothingChangesWithoutAResultWithValuesOnShow)
{
    // Code 13 marks the record without values. Whole records are compared below, so a change to
    // any compared field would fail the test, not just one to the code.
    const SectionResults original = List({"7", "7"}, {13, 4});
    for (const int16_t index : {0, 1, 3}) { // outside the list, or an incomplete-data result
        SectionResults s = original;
        s.mCurrentIndex = index;
        s.ChangeRestriction(1);
        EXPECT_EQ(s.mRestrictedResults, original.mRestrictedResults) << index;
    }
    // The value result of that visit does change it, the no-value record included.
    SectionResults s = original;
    s.mCurrentIndex = 2;
    s.ChangeRestriction(3);
    EXPECT_EQ(s.mRestrictedResults[1].ResultCode, 3);
    EXPECT_EQ(s.mRestrictedResults[2].ChangedRestriction, "5 kph down centre");
}

// ---- Files of the temporary-files folder -----------------------------------------------

class ResultsWindowFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ResetStoreGlobals();
        gDefaults.TempDir = install.temp.string();
    }
    void TearDown() override { test::ResetStoreGlobals(); }
    void Write(const std::string& name, const std::string& content = "x")
    {
        test::TempInstall::Write(install.temp / name, content);
    }
    test::TempInstall install;
};

// Names match on the leading PN and the extension in either case, and come back as the disk spells
// them. The order puts "PN12^" before "PN12dv"; a comparison in capitals would turn these two
// round, because "D" sorts before "^" and "d" after it.
TEST_F(ResultsWindowFiles, EnvelopeListsTakeTheirFilesInNameOrder)
{
    for (const char* name : {"PN12.OUT", "pn13.out", "PN12dv.OUT", "PN12^.OUT", "PN12u^.ENV", "PN12.env", "XPN1.OUT",
                             "PN1.txt", "PN.out.bak"})
        Write(name);
    std::filesystem::create_directories(install.temp / "PN9.OUT"); // a folder is no file
    EXPECT_EQ(TempFileList(kRawEnvelopePattern),
              (std::vector<std::string>{"PN12.OUT", "PN12^.OUT", "PN12dv.OUT", "pn13.out"}));
    EXPECT_EQ(TempFileList(kFactoredEnvelopePattern), (std::vector<std::string>{"PN12.env", "PN12u^.ENV"}));

    gDefaults.TempDir = "";
    EXPECT_TRUE(TempFileList(kRawEnvelopePattern).empty());
    // A folder that does not exist gives an empty list, not an exception.
    gDefaults.TempDir = (install.temp / "missing").string();
    EXPECT_TRUE(TempFileList(kRawEnvelopePattern).empty());
}

// The file name is PN, the number and the extension, matched whole and without regard to case.
// "PN12u.ENV" and "PN12dv.OUT" are near misses in the lists that number 12 must not pick up.
TEST_F(ResultsWindowFiles, EnvelopesOfTheResultOnShowComeFromTheLists)
{
    const std::vector<std::string> factored = {"PN12.ENV", "pn12^.env", "PN12u.ENV"};
    const std::vector<std::string> raw = {"PN12.OUT", "PN12^.OUT", "PN12dv.OUT"};
    SectionResults s = List({"12", "12^", "13", "AB/1"});
    EnvelopePair p = EnvelopesOfResultOnShow(s, factored, raw);
    EXPECT_EQ(p.factored, "PN12.ENV");
    EXPECT_EQ(p.raw, "PN12.OUT");
    s.mCurrentIndex = 2; // the return pass: its own files, as the lists spell them
    p = EnvelopesOfResultOnShow(s, factored, raw);
    EXPECT_EQ(p.factored, "pn12^.env");
    EXPECT_EQ(p.raw, "PN12^.OUT");
    s.mCurrentIndex = 3; // no files: nothing to show
    p = EnvelopesOfResultOnShow(s, factored, raw);
    EXPECT_EQ(p.factored, "");
    EXPECT_EQ(p.raw, "");
    s.mCurrentIndex = 4; // a "/" of the number stands as "_" in the file name
    EXPECT_EQ(EnvelopesOfResultOnShow(s, {"PNAB_1.ENV"}, {}).factored, "PNAB_1.ENV");
    s.mCurrentIndex = 9;
    EXPECT_EQ(EnvelopesOfResultOnShow(s, factored, raw).factored, "");
}

TEST_F(ResultsWindowFiles, ExtraDataViewerFindsEveryRecordOfTheNumber)
{
    // No file has been written yet, so this also shows that a blank number is turned away before
    // the file is looked for.
    EXPECT_EQ(ExtraPlanDataText("   "), "Enter a structure number!");
    EXPECT_EQ(ExtraPlanDataText("ab12"), "No additional structure data saved to the log file.");

    // Number and search text are both trimmed and compared without regard to case, but as a whole:
    // 100 does not find 1001. A comma inside the quotes belongs to the text, and the empty last
    // line is passed over.
    Write(kExtraPlanDataFileName, "\"AB12\",\"Span 1: DLA 0.25\"\r\n"
                                  "\"1001\",\"Drop-in span 2\"\r\n"
                                  "\" ab12 \",\"Span 2: DLA 0.3, from the table\"\r\n"
                                  "\r\n");
    EXPECT_EQ(ExtraPlanDataText(" ab12 "), "Span 1: DLA 0.25\r\nSpan 2: DLA 0.3, from the table");
    EXPECT_EQ(ExtraPlanDataText("1001"), "Drop-in span 2");
    EXPECT_EQ(ExtraPlanDataText("100"), "No data for this structure number!");

    // A broken record ends the search: what came before it, then file and line.
    Write(kExtraPlanDataFileName, "\"AB12\",\"First\"\r\n\"AB12\",\"Second\r\n");
    const std::string text = ExtraPlanDataText("AB12");
    // rfind from position 0 that returns 0 means "starts with".
    EXPECT_EQ(text.rfind("First\r\nWARNING! ", 0), 0u) << text;
    EXPECT_NE(text.find(kExtraPlanDataFileName), std::string::npos) << text;
    EXPECT_NE(text.find("line 2"), std::string::npos) << text;
}

} // namespace
} // namespace orvex
