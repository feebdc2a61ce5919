// The structure form's tabs, OK buttons, option buttons, structure-number check and the
// span-group navigation of its capacity pages.
#include "platform/vb_format.h"
#include "structures/structure_form_fixture.h"

namespace orvex {
namespace {

using test::StructureFormTest;

const char* const kSaveNote = "Note! Other data cannot be edited after a failed <Save> procedure.\r\n"
                              "First save this data with a valid node number then continue editing.";

int RestrictionPosition(const char* text)
{
    for (size_t i = 0; i < kRestrictionItems.size(); ++i)
        if (std::string(kRestrictionItems[i].text) == text) return static_cast<int>(i);
    return -1;
}

TEST_F(StructureFormTest, OneCapacitySetNeverShowsTheSecondTab)
{
    SetSimpleStructure();
    StructureFormModel form = Loaded();
    form.UpdateDisplay();
    form.SetTab(4);
    EXPECT_EQ(form.SSTabMain, 3);
    form.cmdMomentCapacitiesOk_Click();
    EXPECT_EQ(form.SSTabMain, 0);

    // With two sets the tab-3 OK goes on to tab 4, and the tab-4 OK back to 0.
    SetContinuousStructure();
    form.UpdateDisplay();
    form.SetTab(3);
    form.cmdMomentCapacitiesOk_Click();
    EXPECT_EQ(form.SSTabMain, 4);
    form.cmdSecondCap_Click();
    EXPECT_EQ(form.SSTabMain, 0);
}

TEST_F(StructureFormTest, TabChangeReadsTheControlsAndShowsTheRecord)
{
    SetSimpleStructure();
    StructureFormModel form = Loaded();
    form.UpdateDisplay();
    form.txtRoadName = "New Road";
    form.txtSkew = "30";
    form.SetTab(2);
    EXPECT_EQ(gPlan.RoadName, "New Road");
    EXPECT_EQ(gPlan.Skew, 30);
    EXPECT_EQ(form.txtSkew, "30");
    // Setting the tab it already shows runs nothing; a double click runs the procedure.
    form.txtRoadName = "Other";
    form.SetTab(2);
    EXPECT_EQ(gPlan.RoadName, "New Road");
    form.SSTabMain_DblClick();
    EXPECT_EQ(gPlan.RoadName, "Other");
}

TEST_F(StructureFormTest, FailedSaveNoteComesOncePerAttempt)
{
    SetSimpleStructure();
    StructureFormModel form = Loaded();
    form.UpdateDisplay();
    form.mPlanNodeValid = false;
    for (int attempt : {2, 3, 1}) {
        SCOPED_TRACE(attempt);
        ui.Answer(vbOK);
        form.SetTab(attempt);
        EXPECT_EQ(form.SSTabMain, 0);
        EXPECT_FALSE(form.mSaveNoteShown);
    }
    EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>(3, kSaveNote));
    // A double click on tab 0 itself is an attempt too, and the next click still speaks.
    ui.Answer(vbOK).Answer(vbOK);
    form.SSTabMain_DblClick();
    form.SetTab(4);
    EXPECT_EQ(ui.MessageTexts().size(), 5u);
    // The tab-0 OK stays on tab 0 without a note.
    form.cmdPlanDataOk_Click();
    EXPECT_EQ(form.SSTabMain, 0);
    EXPECT_EQ(ui.MessageTexts().size(), 5u);
}

TEST_F(StructureFormTest, StructureIdOkStoresItsTab)
{
    struct Case {
        const char* restriction;
        int16_t code;
    };
    for (const Case& c : {Case{"Bypass", 8}, Case{"No access", 9}, Case{"5 kph down centre", 2}}) {
        SCOPED_TRACE(c.restriction);
        SetSimpleStructure();
        gPlan.TypeRestriction = 0;
        StructureFormModel form = Loaded();
        form.UpdateDisplay();
        form.cboRestriction = RestrictionPosition(c.restriction);
        form.txtPlanNumber = " 001021 ";
        form.txtRoadName = "  Hume Highway  ";
        form.cboTypeCarriageway = 2;
        form.cmdPlanDataOk_Click();
        EXPECT_EQ(gPlan.TypeRestriction, c.code);
        EXPECT_EQ(gPlan.PlanNo, "1021");
        EXPECT_EQ(gPlan.RoadName, "  Hume Highway  "); // the tab change's read stores the box as it is
        EXPECT_EQ(gPlan.TypeCW, 2);
        EXPECT_EQ(form.SSTabMain, 1);
        EXPECT_EQ(form.cboRestriction, RestrictionPosition(c.restriction));
    }
    // Where no tab change follows, the OK's own trimmed texts stay.
    StructureFormModel form = Loaded();
    form.UpdateDisplay();
    form.mPlanNodeValid = false;
    form.txtRoadName = "  Hume Highway  ";
    form.txtLocation = " Tarra ";
    form.cmdPlanDataOk_Click();
    EXPECT_EQ(form.SSTabMain, 0);
    EXPECT_EQ(gPlan.RoadName, "Hume Highway");
    EXPECT_EQ(gPlan.Location, "Tarra");
}

TEST_F(StructureFormTest, ChangeOfSupportTypeEmptiesTheNewTypesCapacities)
{
    // Continuous to simply supported: the simply supported capacities start empty.
    SetContinuousStructure();
    gSSCapacities(1, 1).Ultimate = 99;
    StructureFormModel form = Loaded();
    form.UpdateDisplay();
    ui.Answer(vbOK);
    form.optSimplySupported_Click(); // the structure has span data: the Tessery note
    EXPECT_EQ(ui.MessageTexts().back(), "Structure data can only be changed in Tessery!");
    EXPECT_EQ(gPlan.TypeSupport, 0); // the option alone changes nothing
    form.cmdPlanDataOk_Click();
    EXPECT_EQ(gPlan.TypeSupport, 1);
    EXPECT_EQ(gSSCapacities(1, 1).Ultimate, 0);
    EXPECT_EQ(gSSCapacities.Upper(0), 2);

    // Simply supported to continuous: section capacities and span comments start empty.
    SetSimpleStructure();
    gContCapacities(2, 3, 1).MuMax = 5;
    gSpanNotes(2, 1).Comment = "old";
    form.UpdateDisplay();
    ui.Answer(vbOK);
    form.optContinuous_Click();
    form.cmdPlanDataOk_Click();
    EXPECT_EQ(gPlan.TypeSupport, 0);
    EXPECT_EQ(gContCapacities(2, 3, 1).MuMax, 0);
    EXPECT_EQ(gSpanNotes(2, 1).Comment, "");

    // Without span data the options say nothing.
    StructureFormModel fresh = Loaded();
    ResetPlanRecord();
    fresh.UpdateDisplay();
    fresh.optContinuous_Click();
    fresh.optSimplySupported_Click();
    EXPECT_EQ(ui.MessageTexts().size(), 2u);
}

TEST_F(StructureFormTest, CapacitySetOptionsSwitchThePurposeOptions)
{
    StructureFormModel form = Loaded();
    form.optTwoCapSet_Click();
    EXPECT_TRUE(form.optLowSpeedCheckOnlyEnabled && form.optSecondGirderCheckEnabled);
    EXPECT_FALSE(form.optOneCapSet);
    form.optOneCapSet_Click();
    EXPECT_FALSE(form.optLowSpeedCheckOnlyEnabled || form.optSecondGirderCheckEnabled);
    EXPECT_FALSE(form.optTwoCapSet);
}

TEST_F(StructureFormTest, StructuralDataOkStoresItsTab)
{
    SetSimpleStructure();
    StructureFormModel form = Loaded();
    form.UpdateDisplay();
    form.SSTabMain = 1;
    form.optBridge = false;
    form.optCulvert = true;
    form.txtBarrierWidth = "10.2";
    form.txtDesignYear = " 1999 ";
    form.txtPrecentageDesignVehicle = "80";
    form.rtbComments = "line one\r\nline two";
    form.chkServicability = false;
    form.cboDesignVehicle = 0;
    form.cmdStructureDataOk_Click();
    EXPECT_EQ(gPlan.TypeStructure, 2);
    EXPECT_TRUE(form.optCulvert);
    EXPECT_FALSE(form.optBridge);
    EXPECT_EQ(gPlan.BarrierWidth, 10.2);
    EXPECT_EQ(gPlan.DesignYear, " 1999 "); // the tab change's read then stores the box as it is
    EXPECT_DOUBLE_EQ(gPlan.DesignVehFactor, 0.8);
    EXPECT_FALSE(gPlan.CheckWorkingStress);
    EXPECT_EQ(gPlan.DesignVehicle, "A160");
    EXPECT_EQ(form.SSTabMain, 2);
    EXPECT_EQ(form.mClearanceSyncMode, StructureFormModel::kRestrictionFromBox);

    // Nothing selected and a percentage that is no number: both fields stay.
    form.SSTabMain = 1;
    form.cboDesignVehicle = -1;
    form.cboLegalVehicle = -1;
    form.txtPrecentageDesignVehicle = "lots";
    gPlan.DesignVehicle = "kept";
    gPlan.LegalVehicle = "kept too";
    form.cmdStructureDataOk_Click();
    EXPECT_DOUBLE_EQ(gPlan.DesignVehFactor, 0.8);
    EXPECT_EQ(gPlan.DesignVehicle, "kept");
    EXPECT_EQ(gPlan.LegalVehicle, "kept too");
}

TEST_F(StructureFormTest, StructuralDataOkOfANewStructureMakesOneGroupPerSpan)
{
    StructureFormModel form = Loaded();
    ResetPlanRecord();
    form.UpdateDisplay();
    form.SSTabMain = 1;
    form.txtNumberOfSpans = "3";
    form.cmdStructureDataOk_Click();
    EXPECT_EQ(gPlan.NumGroups, 3);
    EXPECT_EQ(form.itGridSpanDetails.Rows(), 4);
    EXPECT_EQ(gSpanGroups.size(), 4u);
    EXPECT_EQ(form.SSTabMain, 2);
}

TEST_F(StructureFormTest, ClearanceCheckAndForcedRestrictionAreOneSetting)
{
    SetSimpleStructure();
    gPlan.TypeRestriction = 0;
    StructureFormModel form = Loaded();
    form.UpdateDisplay();
    form.SSTabMain = 1;
    form.chkClearancesOnly = true;
    form.cmdStructureDataOk_Click();
    EXPECT_EQ(gPlan.TypeRestriction, 3);
    EXPECT_EQ(form.cboRestriction, RestrictionPosition("Height or Width"));

    form.SSTabMain = 1;
    form.chkClearancesOnly = false;
    form.cmdStructureDataOk_Click();
    EXPECT_EQ(gPlan.TypeRestriction, 0);
    EXPECT_EQ(form.cboRestriction, RestrictionPosition("None"));

    // Cleared while another restriction stands: that restriction stays.
    form.cboRestriction = RestrictionPosition("Bypass");
    form.ReadFromDisplay();
    form.SSTabMain = 1;
    form.cmdStructureDataOk_Click();
    EXPECT_EQ(gPlan.TypeRestriction, 8);

    // The coupling keeps its direction across structures until the tab-0 OK: a structure
    // shown in between leaves the box as it was.
    EXPECT_EQ(form.mClearanceSyncMode, StructureFormModel::kRestrictionFromBox);
    SetSimpleStructure();
    gPlan.TypeRestriction = 3;
    form.UpdateDisplay();
    EXPECT_FALSE(form.chkClearancesOnly);
    form.SSTabMain = 0;
    form.cmdPlanDataOk_Click();
    EXPECT_EQ(form.mClearanceSyncMode, StructureFormModel::kBoxFromRestriction);
    EXPECT_TRUE(form.chkClearancesOnly);
}

TEST_F(StructureFormTest, ClearAndReadFromDatabaseSetTheCouplingBack)
{
    SetSimpleStructure();
    StructureFormModel form = Loaded();
    form.UpdateDisplay();
    form.mClearanceSyncMode = StructureFormModel::kRestrictionFromBox;
    form.cmdLookUp_Click();
    EXPECT_EQ(form.mClearanceSyncMode, StructureFormModel::kBoxFromRestriction);

    form.mClearanceSyncMode = StructureFormModel::kRestrictionFromBox;
    form.txtNumberOfSpansEnabled = false;
    form.cmdClearPlan_Click();
    EXPECT_EQ(form.mClearanceSyncMode, StructureFormModel::kBoxFromRestriction);
    EXPECT_TRUE(form.txtNumberOfSpansEnabled);
    EXPECT_FALSE(form.mSpanDataPresent);
    EXPECT_FALSE(form.chkClearancesOnly);
    EXPECT_FALSE(form.chkExcludeVehFactor); // the last structure's exclusion does not carry over
    EXPECT_FALSE(gPlan.ExcludeVehFactor);
    EXPECT_EQ(gPlan.LegalVehicle, "");
    EXPECT_EQ(gPlan.PlanNo, "");
    EXPECT_EQ(gPlan.NumGroups, 0);
    EXPECT_EQ(form.txtPlanNumber, "");
    EXPECT_EQ(form.itGridSpanDetails.Rows(), 1);
}

TEST_F(StructureFormTest, SpanDetailsOkTakesTheGroupsAndSpans)
{
    SetContinuousStructure();
    StructureFormModel form = Loaded();
    form.UpdateDisplay();
    form.SSTabMain = 2;
    gPlan.NumSpans = 0;
    form.cmdSpanDetailsOk_Click();
    EXPECT_EQ(gPlan.NumGroups, 2);
    EXPECT_EQ(gPlan.NumSpans, 4);
    EXPECT_EQ(form.SSTabMain, 3);
}

TEST_F(StructureFormTest, StructureNumberCheckOfABlankRecord)
{
    std::string vaz1 = StoreRecord(std::vector<std::string>(27, "Structure No")) + "\r\n";
    std::vector<std::string> record(27, "0");
    record[0] = " ab12 ";
    vaz1 += StoreRecord(record) + "\r\n";
    record[0] = "0012";
    vaz1 += StoreRecord(record) + "\r\n";
    Put("VAZ1.txt", vaz1);
    const std::string warning = "WARNING! This structure number already exists!";

    struct Case {
        std::string typed, planNo;
        bool warns;
    };
    const std::vector<Case> cases = {
        {"AB12", "AB12", true},                 // trimmed, letter case aside
        {" 0012 ", "12", false},                // leading zeros go
        {"\"0012\"", "0012", true},             // quoted: the zeros stay
        {"structure no", "structure no", true}, // the header record is compared too
        {"000", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ui.Clear();
        ResetPlanRecord();
        StructureFormModel form = Loaded();
        form.txtPlanNumber = c.typed;
        if (c.warns) ui.Answer(vbOK);
        form.txtPlanNumber_LostFocus();
        EXPECT_EQ(gPlan.PlanNo, c.planNo);
        EXPECT_EQ(ui.MessageTexts(), c.warns ? std::vector<std::string>{warning} : std::vector<std::string>{});
    }

    // A structure with a name is no blank record: nothing is checked.
    ui.Clear();
    SetSimpleStructure();
    StructureFormModel form = Loaded();
    form.txtPlanNumber = "AB12";
    form.txtPlanNumber_LostFocus();
    EXPECT_EQ(gPlan.PlanNo, "1021");

    // Without the file the number counts as new, and the file is named.
    std::filesystem::remove(install.database / "VAZ1.txt");
    ResetPlanRecord();
    form.txtPlanNumber = "77";
    ui.Answer(vbOK);
    form.txtPlanNumber_LostFocus();
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_NE(ui.MessageTexts()[0].find("VAZ1.txt"), std::string::npos);
    EXPECT_EQ(gPlan.PlanNo, "77");
}

TEST_F(StructureFormTest, PlanNumberExistsTakesTheQuotesOffTheCallersNumber)
{
    Put("VAZ1.txt", StoreRecord(std::vector<std::string>(27, "X9")) + "\r\n");
    StructureFormModel form = Loaded();
    std::string number = "\"x9\"";
    bool found = false;
    form.PlanNumberExists(number, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(number, "x9");
    EXPECT_EQ(gPlan.PlanNo, "x9");
}

TEST_F(StructureFormTest, SpanGroupNavigationStaysWithinTheGroups)
{
    SetContinuousStructure(3);
    StructureFormModel form = Loaded();
    form.UpdateDisplay();
    form.SetTab(3);
    form.PrevSpan(1);
    EXPECT_EQ(form.Cap[0].txtSpanNo, "1");
    form.NextSpan(1);
    form.NextSpan(1);
    EXPECT_EQ(form.Cap[0].txtSpanNo, "3");
    EXPECT_EQ(form.Cap[0].grdCS.TextMatrix(4, 5), ShortestText(Cap(3, 3, 1, 5)));
    form.NextSpan(1);
    EXPECT_EQ(form.Cap[0].txtSpanNo, "3");

    // The page is read before it moves: an edit of group 3 is kept.
    form.Cap[0].grdCS.SetTextMatrix(2, 3, "4321");
    form.PrevSpan(1);
    EXPECT_EQ(form.Cap[0].txtSpanNo, "2");
    EXPECT_EQ(gContCapacities(3, 1, 1).M140Max, 4321);

    // The second set moves on its own.
    form.NextSpan(2);
    EXPECT_EQ(form.Cap[1].txtSpanNo, "2");
    EXPECT_EQ(form.Cap[0].txtSpanNo, "2");
    EXPECT_EQ(form.Cap[1].txtSpanComment, "group 2 set 2 (Capacities for span  4)");
}

TEST_F(StructureFormTest, NextSpanMarksTheSpansOfTheGroupOnce)
{
    SetContinuousStructure(2); // group 1: spans 1 to 3, group 2: span 4
    StructureFormModel form = Loaded();
    form.UpdateDisplay();
    form.NextSpan(1);
    EXPECT_EQ(form.Cap[0].txtSpanComment, "group 2 set 1 (Capacities for span  4)");
    form.PrevSpan(1);
    EXPECT_EQ(gSpanNotes(2, 1).Comment, "group 2 set 1 (Capacities for span  4)");
    EXPECT_EQ(form.Cap[0].txtSpanComment, "group 1 set 1 (Capacities for spans  1 -  3)"); // marked by the reads
    form.NextSpan(1);
    EXPECT_EQ(form.Cap[0].txtSpanComment, "group 2 set 1 (Capacities for span  4)");

    // A read while the page shows another group leaves that group's comment without
    // group 1's spans.
    gSpanNotes(2, 2).Comment = "plain";
    form.SetSpanNoText(2, "2");
    form.ReadFromDisplay();
    EXPECT_EQ(gSpanNotes(2, 2).Comment, "plain");

    // A group of several spans; nothing is marked when every group is one span.
    gSpanGroups[1].NumSpans = 1;
    gSpanGroups[2].NumSpans = 3;
    form.Cap[0].txtSpanComment = "c";
    form.MarkGroupCapacityComments(2, 1);
    EXPECT_EQ(form.Cap[0].txtSpanComment, "c (Capacities for spans  2 -  4)");
    form.txtNumberOfSpans = "2";
    form.Cap[1].txtSpanComment = "d";
    form.MarkGroupCapacityComments(2, 2);
    EXPECT_EQ(form.Cap[1].txtSpanComment, "d");
}

TEST_F(StructureFormTest, SpanBoxShowsAGroupOfTheRecord)
{
    SetContinuousStructure(4);
    StructureFormModel form = Loaded();
    form.UpdateDisplay();
    form.SetSpanNoText(1, "9");
    EXPECT_EQ(form.Cap[0].txtSpanNo, "4");
    EXPECT_EQ(form.Cap[0].grdCS.TextMatrix(12, 7), ShortestText(Cap(4, 11, 1, 7) + 0.5));
    EXPECT_EQ(form.Cap[0].txtSpanComment, "group 4 set 1");

    // Emptied: the first set shows every section with zeros, the second keeps its page.
    form.SetSpanNoText(1, "");
    for (int s = 1; s <= 11; ++s) {
        EXPECT_EQ(form.Cap[0].grdCS.TextMatrix(s + 1, 0), std::to_string(s));
        for (int c = 1; c <= 7; ++c) EXPECT_EQ(form.Cap[0].grdCS.TextMatrix(s + 1, c), "0");
    }
    const std::string before = form.Cap[1].grdCS.TextMatrix(6, 2);
    form.SetSpanNoText(2, "");
    EXPECT_EQ(form.Cap[1].grdCS.TextMatrix(6, 2), before);

    // A page whose group is beyond the record's groups is not read.
    gPlan.NumGroups = 3;
    ResizeSpanArrays(3);
    form.SetSpanNoText(1, "4");
    form.Cap[0].txtSpanNo = "4";
    form.ReadFromDisplay();
    EXPECT_EQ(gContCapacities.Upper(0), 3);
}

TEST_F(StructureFormTest, FirstCapacityOkStoresItsPage)
{
    SetContinuousStructure();
    StructureFormModel form = Loaded();
    form.UpdateDisplay();
    form.SetTab(3);
    form.NextSpan(1);
    form.Cap[0].grdCS.SetTextMatrix(7, 3, "1111");
    form.Cap[0].grdCS.SetTextMatrix(7, 4, "-2222");
    form.Cap[0].grdCS.SetTextMatrix(7, 7, "");
    form.Cap[0].txtSpanComment = "*V=300";
    form.cmdMomentCapacitiesOk_Click();
    const ContCapacity& c = gContCapacities(2, 6, 1);
    EXPECT_EQ(c.M140Max, 1111);
    EXPECT_EQ(c.M140Min, -2222);
    EXPECT_EQ(c.Ix, 0); // an emptied cell has no number
    EXPECT_EQ(c.MwkMax, Cap(2, 6, 1, 1));
    EXPECT_EQ(gSpanNotes(2, 1).Comment, "*V=300");

    SetSimpleStructure();
    form.UpdateDisplay();
    form.SSTabMain = 3;
    form.Cap[0].grdSS.SetTextMatrix(2, 1, "1250");
    form.Cap[0].grdSS.SetTextMatrix(2, 2, "-");
    form.Cap[0].grdSS.SetTextMatrix(2, 3, "2400.5");
    form.cmdMomentCapacitiesOk_Click();
    EXPECT_EQ(gSSCapacities(2, 1), (SSCapacity{1250, 2400.5, 0}));
    EXPECT_EQ(form.SSTabMain, 0);
}

TEST_F(StructureFormTest, SectionEditorReadsTheFormAfterEveryKey)
{
    SetContinuousStructure();
    StructureFormModel form = Loaded();
    form.UpdateDisplay();
    form.Cap[1].grdCS.SetTextMatrix(3, 6, "-17");
    form.txtCS_KeyPress(2);
    EXPECT_EQ(gContCapacities(1, 2, 2).MuMin, -17);
}

TEST_F(StructureFormTest, OptionsOfTheLoadedStructureOnly)
{
    SetContinuousStructure();
    StructureFormModel form = Loaded();
    form.EnableMatchingTypeOptions();
    EXPECT_FALSE(form.optSimplySupportedEnabled);
    EXPECT_TRUE(form.optContinuousEnabled);
    EXPECT_FALSE(form.optOneCapSetEnabled);
    EXPECT_TRUE(form.optTwoCapSetEnabled);
}

TEST_F(StructureFormTest, AddingADesignVehicleReadsTheListAgain)
{
    SetSimpleStructure(); // design vehicle T44
    StructureFormModel form = Loaded();
    form.UpdateDisplay();
    form.txtRoadName = "typed before";
    bool ran = false;
    form.AddDesignVehicle([&] {
        EXPECT_TRUE(gNewDesignVehicle);
        EXPECT_EQ(gPlan.RoadName, "typed before"); // the form was read first
        Put("Design Vehicles.txt", std::string(test::kDesignList) + "\"M1600\",\"new\",\"6\",\"6\"\r\n");
        ran = true;
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(form.cboDesignVehicleItems.size(), 7u);
    EXPECT_EQ(form.cboDesignVehicleItems[static_cast<size_t>(form.cboDesignVehicle)], "T44");

    form.AddLegalVehicle([] { EXPECT_TRUE(gNewLegalVehicle); });
    EXPECT_EQ(form.cboLegalVehicleItems.size(), 3u);
}

} // namespace
} // namespace orvex
