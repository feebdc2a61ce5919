// The checks a save of a structure would run first: the span-1 node against the link
// file, the span count, hinge codes, zero second moments, K-factor data and the flag of
// the second capacity set.
#include "platform/record_file.h"
#include "structures/structure_form_fixture.h"

namespace orvex {
namespace {

// Runs CheckPlanBeforeSave on a form whose node and span counts pass, so a test can spoil one part
// and read the outcome in mPlanNodeValid, mPlanDataValid and the messages.
class StructureChecks : public test::StructureFormTest {
protected:
    void SetUp() override
    {
        StructureFormTest::SetUp();
        // A link of six characters holds two nodes of three: 0A1B22 joins 0A1 and B22. The lookup
        // cases below rest on these four.
        Links({"ABCDEF", "XYZ007", "0A1B22", "012345"});
    }
    void Links(const std::vector<std::string>& links) const
    {
        std::string text = StoreRecord({"Link No", "Link Name", "Abbreviated Name", "No of Structures"}) + "\r\n";
        for (const std::string& link : links) text += StoreRecord({link, "name", "n", "1"}) + "\r\n";
        Put("KVL1.txt", text);
    }
    // A form on a structure whose node and span counts pass.
    StructureFormModel Checked(const std::string& node = "7")
    {
        // The display is filled first and the node typed afterwards, as a user would.
        // mPlanDataValid starts false, so a true found later was set by the check itself.
        StructureFormModel form = Loaded();
        form.UpdateDisplay();
        form.txtNode1Span = node;
        form.mPlanDataValid = false;
        return form;
    }
};

const char* const kHingeMessageTail = "!\r\n(Note that adjacent spans must each have a valid hinge code).\r\n"
                                      "Please navigate to the Span Details tab and correct the table or\r\n"
                                      "click the 'Hinges, cantilevers, drop-in spans' button for details.";

TEST_F(StructureChecks, NodeOfSpanOneIsLookedUpInTheLinkFile)
{
    struct Case {
        std::string typed, stored;
        bool found;
    };
    // The node is stored without outer blanks and leading zeros, in the case it was typed. For the
    // search it is made capital and filled with zeros to three characters, then compared with each
    // half of a link: A1B does occur inside 0A1B22, but across the two halves, so it fails.
    const std::vector<Case> cases = {
        {"7", "7", true},     // searched as 007, the end of XYZ007
        {" A1 ", "A1", true}, // as 0A1
        {"0012", "12", true}, // zeros gone, then 012
        {"abc", "abc", true}, // ABC, the start of ABCDEF
        {"def", "def", true},
        {"0a1b", "a1b", false},  // four characters before the zero went: three now, not a node of any link
        {"ABCD", "ABCD", false}, // four characters are never found
        {"55", "55", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ui.Clear();
        SetSimpleStructure();
        // Switches the K-factor analysis off, so the result depends on the node and not on
        // K-factor data.
        gPlan.KFactorFlag = 0;
        StructureFormModel form = Checked(c.typed);
        if (!c.found) ui.Answer(vbOK);
        form.CheckPlanBeforeSave();
        EXPECT_EQ(gPlan.Span1Node, c.stored);
        EXPECT_EQ(form.mPlanNodeValid, c.found);
        if (c.found) {
            EXPECT_TRUE(ui.Shown().empty());
            EXPECT_TRUE(form.mPlanDataValid);
        } else {
            EXPECT_EQ(ui.MessageTexts(),
                      std::vector<std::string>{
                          "The node number associated with Span 1 does not exist - enter another value"});
            EXPECT_FALSE(form.mPlanDataValid);
        }
    }
}

TEST_F(StructureChecks, NodeMatchesTheEndOfALink)
{
    // The fixture's ABCDEF would match ABC by its first half, so the file is replaced by one link
    // that has it in the second half alone.
    Links({"XYZABC"});
    SetSimpleStructure();
    gPlan.KFactorFlag = 0;
    StructureFormModel form = Checked("abc");
    form.CheckPlanBeforeSave();
    EXPECT_TRUE(form.mPlanNodeValid);
}

TEST_F(StructureChecks, EmptyNode)
{
    SetSimpleStructure();
    gPlan.KFactorFlag = 0;
    const std::string question =
        "NOTE! The node number associated with Span 1 has not yet been specified.  Do you wish to do so now?";
    // No: accepted empty, the checks go on.
    StructureFormModel form = Checked("  ");
    ui.Answer(vbNo);
    form.CheckPlanBeforeSave();
    EXPECT_TRUE(form.mPlanNodeValid);
    EXPECT_TRUE(form.mPlanDataValid);
    EXPECT_EQ(gPlan.Span1Node, "");
    EXPECT_EQ(ui.Shown().back().style, vbYesNo);
    // Yes: the user enters it first.
    form.mPlanDataValid = false;
    ui.Answer(vbYes);
    form.CheckPlanBeforeSave();
    EXPECT_FALSE(form.mPlanNodeValid);
    EXPECT_FALSE(form.mPlanDataValid);
    // Mandatory: no question.
    gDefaults.Mandatory = true;
    ui.Answer(vbOK);
    form.CheckPlanBeforeSave();
    EXPECT_FALSE(form.mPlanNodeValid);
    // The messages of the three runs add up, as nothing clears them between: two questions, then
    // the refusal that leaves no choice.
    EXPECT_EQ(ui.MessageTexts(),
              (std::vector<std::string>{question, question, "You must specify a node number associated with Span 1"}));
}

TEST_F(StructureChecks, MissingLinkFileIsNamedAndTheNodeFails)
{
    std::filesystem::remove(install.database / "KVL1.txt");
    SetSimpleStructure();
    StructureFormModel form = Checked("7");
    ui.Answer(vbOK);
    form.CheckPlanBeforeSave();
    EXPECT_FALSE(form.mPlanNodeValid);
    // The box about the file is the only one; the message that the node does not exist does not
    // follow it.
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_NE(ui.MessageTexts()[0].find("KVL1.txt"), std::string::npos);
}

TEST_F(StructureChecks, SpanTotalsMustAgree)
{
    // One total below the 6 spans and one above: both fail with the same text, since the two
    // numbers must be equal.
    for (const std::string total : {"5", "7"}) {
        SCOPED_TRACE(total);
        ui.Clear();
        SetSimpleStructure();
        StructureFormModel form = Checked();
        form.txtNumberOfSpans = " 6";
        form.txtSpansTotal = total;
        form.mPlanDataValid = true;
        ui.Answer(vbOK);
        form.CheckPlanBeforeSave();
        EXPECT_FALSE(form.mPlanDataValid);
        EXPECT_EQ(ui.MessageTexts(),
                  std::vector<std::string>{"The number of spans entered into the Span Details table exceeds the total "
                                           "number entered in the Structural Data tab!\r\nPlease navigate to the Span "
                                           "Details tab and correct the table."});
    }
}

TEST_F(StructureChecks, HingeCodesOfNeighbouringGroups)
{
    struct Case {
        std::vector<std::string> notes;
        int lacking; // -1: none
    };
    // An HR in one group needs an HL in the next, and an HL needs an HR in the group before. In
    // {[HR], [B], [HL]} span 1 asks span 2 for HL, which it lacks, so 2 is named. "ashlar"
    // contains "hl" and asks span 1 for HR; "thrust" contains "hr", and the "hl" after it answers.
    const std::vector<Case> cases = {
        {{"[HR]", "[HL]"}, -1},       {{"[HL]", ""}, 0},       // group 1 holding HL: span 0
        {{"[B]", "[HR]"}, 3},                                  // the last group holding HR: the span after it
        {{"[HR]", "[B]", "[HL]"}, 2}, {{"", "ashlar", ""}, 1}, // the letters in any word count
        {{"thrust", "hl"}, -1},       {{"[HL]", "[HR]"}, 0},   // the scan ends at the first span lacking its code
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notes[0] + "|" + c.notes[1]);
        ui.Clear();
        SetSimpleStructure();
        gPlan.KFactorFlag = 0;
        gPlan.NumGroups = static_cast<int16_t>(c.notes.size());
        // The arrays are made anew for the changed group count, so they are filled after this
        // call. Groups count from 1, the notes of a case from 0.
        RecreateSpanArrays(gPlan.NumGroups);
        for (size_t g = 1; g <= c.notes.size(); ++g) gSpanGroups[g] = {1, 10, 0, 0, 0, c.notes[g - 1], 0};
        StructureFormModel form = Checked();
        if (c.lacking >= 0) ui.Answer(vbOK);
        form.CheckPlanBeforeSave();
        EXPECT_EQ(form.mPlanDataValid, c.lacking < 0);
        if (c.lacking >= 0) {
            EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"A key hinge code is missing in span " +
                                                                  std::to_string(c.lacking) + kHingeMessageTail});
        }
    }
    // One group: no hinge check.
    SetSimpleStructure();
    gPlan.KFactorFlag = 0;
    gPlan.NumGroups = 1;
    gSpanGroups[1].Notes = "[HL]";
    StructureFormModel form = Checked();
    // The group count was changed by hand, so the two span numbers are made equal to get past the
    // span check.
    form.txtSpansTotal = form.txtNumberOfSpans;
    form.CheckPlanBeforeSave();
    EXPECT_TRUE(form.mPlanDataValid);
}

TEST_F(StructureChecks, ZeroSecondMomentsOfAContinuousStructure)
{
    SetContinuousStructure(3);
    // Spans 2 and 3 both hold a zero in the first set, but the question names span 2 alone: the
    // scan ends at the first one found. Were the second set read too, span 1 would be named.
    gContCapacities(2, 7, 1).Ix = 0;
    gContCapacities(3, 1, 1).Ix = 0;
    gContCapacities(1, 1, 2).Ix = 0; // the second set is not looked at
    StructureFormModel form = Checked();
    ui.Answer(vbNo);
    form.CheckPlanBeforeSave();
    EXPECT_FALSE(form.mPlanDataValid);
    EXPECT_EQ(
        ui.MessageTexts(),
        std::vector<std::string>{"Zero Ixx values detected in Span 2!  Do you still want to continue saving data?"});
    // The zeros are still there, so the same question returns on this second check; Yes accepts
    // them.
    ui.Answer(vbYes);
    form.CheckPlanBeforeSave();
    EXPECT_TRUE(form.mPlanDataValid);

    // A simply supported structure is never asked.
    ui.Clear();
    SetSimpleStructure();
    gPlan.KFactorFlag = 0;
    StructureFormModel simple = Checked();
    simple.CheckPlanBeforeSave();
    EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(StructureChecks, KFactorAnalysisNeedsKFactorsAndCapacities)
{
    SetSimpleStructure(); // K-factor analysis, group 1 K-factor 0.02, capacities given
    StructureFormModel form = Checked();
    form.CheckPlanBeforeSave();
    EXPECT_TRUE(form.mPlanDataValid);
    EXPECT_EQ(gPlan.KFactorFlag, 1);

    RecreateSpanArrays(2); // K-factors and capacities gone
    // One group with a K-factor is enough to pass that check, which leaves the missing capacities
    // to be reported.
    gSpanGroups[1].KFactor = 0.5;
    ui.Answer(vbOK);
    form.CheckPlanBeforeSave();
    EXPECT_FALSE(form.mPlanDataValid);
    EXPECT_EQ(ui.MessageTexts().back(),
              "Capacity data has not been entered!  Please go to the Capacity Set tab and supply it.");

    // Both kinds of data are missing now, and the K-factor message comes: that check runs before
    // the one for capacities.
    gSpanGroups[1].KFactor = 0;
    ui.Answer(vbOK);
    form.CheckPlanBeforeSave();
    EXPECT_EQ(ui.MessageTexts().back(),
              "K-Factor data has not been entered!  Please go to the Span Details tab and supply it.");
    EXPECT_FALSE(form.mPlanDataValid);
}

TEST_F(StructureChecks, SecondCapacitySetMarksTheKFactorFlag)
{
    for (bool data : {true, false}) {
        SCOPED_TRACE(data);
        SetContinuousStructure();
        gSecondSetHasData = data;
        StructureFormModel form = Checked();
        form.CheckPlanBeforeSave();
        EXPECT_TRUE(form.mPlanDataValid);
        // The sign tells whether the second set holds data: -2 with it, 2 without.
        EXPECT_EQ(gPlan.KFactorFlag, data ? -2 : 2);
        // Shown again, a continuous structure has no K-factor flag.
        form.UpdateDisplay();
        EXPECT_EQ(gPlan.KFactorFlag, 0);
        EXPECT_FALSE(form.chkKfactorAnalysis);
    }
    SetContinuousStructure();
    // With a single capacity set there is nothing to mark, and the flag is 0 after the check.
    gPlan.OneCapacitySet = true;
    StructureFormModel form = Checked();
    form.CheckPlanBeforeSave();
    EXPECT_EQ(gPlan.KFactorFlag, 0);
}

} // namespace
} // namespace orvex
