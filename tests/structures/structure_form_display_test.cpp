// The structure form's two data movers: what a display shows in every control, what it
// writes back into the record, and what a read of the controls stores.
#include "platform/vb_format.h"
#include "structures/structure_form_fixture.h"
#include "structures/vehicle_lists.h"

namespace orvex {
namespace {

using test::StructureFormTest;

// Compared with the message boxes word for word, line break included, so a change to the form's
// wording has to be made here too.
const std::string kCommentsWarning = "WARNING!  Shear & reaction capacities for bridges with 2 capacity sets\r\n"
                                     "must be entered in the 'Span Comment' field of the 'Capacity Set Two' tab.";

TEST_F(StructureFormTest, VehicleListsSortLetterCaseAsideAndSkipTheirHeaders)
{
    const StructureFormModel form = Loaded();
    // "A160" and "a160" differ only in case; both stay in the list, side by side.
    EXPECT_EQ(form.cboDesignVehicleItems, (std::vector<std::string>{"A160", "a160", "HS20", "T44", "ts14", "Unknown"}));
    EXPECT_EQ(form.cboLegalVehicleItems, (std::vector<std::string>{" ", "B-double", "HML"}));
    // Loading fills the lists but selects nothing, and the span table has only its heading row
    // until a display adds the groups.
    EXPECT_EQ(form.cboDesignVehicle, -1);
    EXPECT_EQ(form.itGridSpanDetails.Rows(), 1);
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(form.itGridSpanDetails.TextMatrix(0, c), kSpanTableHeadings[static_cast<size_t>(c)]);
}

TEST_F(StructureFormTest, VehicleListsWithoutTheirFiles)
{
    // The two libraries fail differently: a missing legal library is passed over in silence and
    // leaves one empty entry, while a missing design library is reported and leaves no entry at
    // all.
    std::filesystem::remove(install.database / "Legal Vehicles.txt");
    EXPECT_EQ(LoadLegalVehicleList(), std::vector<std::string>{""}); // one empty entry, no box

    std::filesystem::remove(install.database / "Design Vehicles.txt");
    ui.Answer(vbOK);
    EXPECT_TRUE(LoadDesignVehicleList().empty());
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_NE(ui.MessageTexts()[0].find("Design Vehicles.txt"), std::string::npos);

    // A legal library that ends inside a record is reported and gives no names.
    Put("Legal Vehicles.txt", "head 1\r\nhead 2\r\n\"HML\",\"x\"");
    ui.Answer(vbOK);
    // The record breaks off after its second field, so not even its name "HML" is listed. The
    // message of the design library is still at index 0, which puts this one at index 1.
    EXPECT_TRUE(LoadLegalVehicleList().empty());
    EXPECT_NE(ui.MessageTexts()[1].find("Legal Vehicles.txt"), std::string::npos);
}

TEST_F(StructureFormTest, SimplySupportedStructureFillsEveryControl)
{
    // Two groups with 2 and 1 spans, one capacity set. The totals, the grid sizes and the disabled
    // options below all follow from this.
    SetSimpleStructure();
    StructureFormModel form = Loaded();
    form.UpdateDisplay();

    EXPECT_EQ(form.Caption, "Structure No:  1021");
    EXPECT_EQ(form.txtPlanNumber, "1021");
    EXPECT_EQ(form.txtRoadNumber, "M31");
    EXPECT_EQ(form.txtRoadName, "Hume Highway");
    EXPECT_EQ(form.txtStructureName, "Tarra Creek Bridge");
    EXPECT_EQ(form.txtLocation, "Tarra  (GPS: -38.41, 146.52)");
    EXPECT_EQ(form.cboTypeCarriageway, 1);
    EXPECT_EQ(form.txtNode1Span, "A12");
    // The box holds an index into kRestrictionItems, not the code the record stores, so the test
    // looks up the text. The girder and material boxes work the same way.
    EXPECT_STREQ(kRestrictionItems[static_cast<size_t>(form.cboRestriction)].text, "Bypass");
    EXPECT_TRUE(form.optSimplySupported);
    EXPECT_FALSE(form.optContinuous);
    EXPECT_TRUE(form.chkKfactorAnalysis);
    EXPECT_TRUE(form.cmdEnterKfactorsEnabled);
    EXPECT_TRUE(form.optOneCapSet);
    EXPECT_TRUE(form.optLowSpeedCheckOnly);
    // With one capacity set there is no second set whose purpose could be chosen: the low speed
    // option shows as selected, but both options are disabled.
    EXPECT_FALSE(form.optLowSpeedCheckOnlyEnabled);
    EXPECT_FALSE(form.optSecondGirderCheckEnabled);

    // The count is the sum over the groups, 2 + 1, and is shown with a blank in the sign's place.
    EXPECT_EQ(form.txtNumberOfSpans, " 3");
    EXPECT_EQ(form.txtDesignYear, "1972");
    EXPECT_EQ(form.cboDesignVehicleItems[static_cast<size_t>(form.cboDesignVehicle)], "T44");
    EXPECT_EQ(form.cboLegalVehicleItems[static_cast<size_t>(form.cboLegalVehicle)], "HML");
    EXPECT_EQ(form.txtPrecentageDesignVehicle, "90"); // 0.9 x 100 in 15 digits
    EXPECT_EQ(form.txtSkew, "15");
    EXPECT_EQ(form.txtWidth, "8.5");
    EXPECT_EQ(form.txtBarrierWidth, "9.75");
    EXPECT_EQ(form.txtClearance, "5.4");
    EXPECT_TRUE(form.optBridge);
    EXPECT_STREQ(kGirderItems[static_cast<size_t>(form.cboGirder)].text, "Slab");
    EXPECT_STREQ(kMaterialItems[static_cast<size_t>(form.cboMaterial)].text, "RC");
    EXPECT_TRUE(form.chkServicability);
    EXPECT_TRUE(form.chkExcludeVehFactor);
    EXPECT_FALSE(form.chkClearancesOnly);
    EXPECT_EQ(form.rtbComments, "Deck widened");
    EXPECT_TRUE(form.cmdShearReactEnabled);

    ASSERT_EQ(form.itGridSpanDetails.Rows(), 3);
    const std::vector<std::vector<std::string>> rows = {{"1", "2", "12.5", "0.25", "1.2", "1.4", "[B]"},
                                                        {"2", "1", "20.1", "0.3", "1.5", "0", "[C]*E5=2"}};
    for (int r = 1; r <= 2; ++r)
        for (int c = 0; c < 7; ++c)
            EXPECT_EQ(form.itGridSpanDetails.TextMatrix(r, c), rows[static_cast<size_t>(r - 1)][static_cast<size_t>(c)])
                << r << "," << c;
    EXPECT_EQ(form.txtGroupTotal, "2");
    EXPECT_EQ(form.txtSpansTotal, "3");
    EXPECT_EQ(form.txtLengthTotal, "45.1"); // 2 x 12.5 + 20.1
    EXPECT_TRUE(form.lblDistnFactorsNoteVisible);

    const CapacityPage& one = form.Cap[0];
    EXPECT_TRUE(one.frameSSVisible);
    EXPECT_FALSE(one.frameCSVisible);
    EXPECT_FALSE(one.cmdShearReactCheckVisible);
    EXPECT_FALSE(one.cmdPrevSpanTabVisible);
    EXPECT_FALSE(one.cmdNextSpanTabVisible);
    EXPECT_FALSE(form.Cap[1].cmdNextSpanTabVisible);
    const std::vector<std::vector<std::string>> ss = {
        {"Span Group Number", "Working Stress", "140% O/L", "Ultimate State"},
        {"1", "800", "1100.5", "1500"},
        {"2", "1200", "1650", "2300"}};
    // A simply supported structure has one row for each group under the heading, where the grid of
    // a continuous one has a row for each section of a single group.
    ASSERT_EQ(one.grdSS.Rows(), 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(one.grdSS.TextMatrix(r, c), ss[static_cast<size_t>(r)][static_cast<size_t>(c)]);
    // One capacity set: the second page is left as it was.
    EXPECT_FALSE(form.Cap[1].frameSSVisible);
    EXPECT_FALSE(form.Cap[1].frameCSVisible);
    EXPECT_EQ(form.Cap[1].grdSS.Rows(), 1);
}

TEST_F(StructureFormTest, ContinuousStructureShowsItsSectionPages)
{
    SetContinuousStructure(3);
    // Set on purpose to a value this structure may not keep: the display has to correct the record
    // and not just the check box.
    gPlan.KFactorFlag = 1;
    StructureFormModel form = Loaded();
    form.UpdateDisplay();

    EXPECT_EQ(gPlan.KFactorFlag, 0); // a continuous structure has no K-factor analysis
    EXPECT_TRUE(form.optContinuous);
    EXPECT_FALSE(form.chkKfactorAnalysis);
    EXPECT_FALSE(form.cmdEnterKfactorsEnabled);
    EXPECT_TRUE(form.optTwoCapSet);
    EXPECT_TRUE(form.optSecondGirderCheck);
    EXPECT_TRUE(form.optSecondGirderCheckEnabled);
    // With two capacity sets the shear and reaction values belong in the span comments of each
    // page, so the button for the structure's comments is off. A continuous structure with one set
    // has it enabled.
    EXPECT_FALSE(form.cmdShearReactEnabled);
    EXPECT_FALSE(form.lblDistnFactorsNoteVisible);
    EXPECT_EQ(form.cboLegalVehicleItems[static_cast<size_t>(form.cboLegalVehicle)], "B-double");

    for (int set = 1; set <= 2; ++set) {
        const CapacityPage& page = form.Page(set);
        SCOPED_TRACE(set);
        EXPECT_TRUE(page.frameCSVisible);
        EXPECT_FALSE(page.frameSSVisible);
        EXPECT_TRUE(page.cmdShearReactCheckVisible);
        EXPECT_TRUE(page.cmdPrevSpanTabVisible && page.cmdNextSpanTabVisible);
        EXPECT_TRUE(page.cmdPrevSpanVisible && page.cmdNextSpanVisible);
        EXPECT_EQ(page.txtSpanNo, "1");
        // Two heading rows and the 11 sections of the shown group, so section s stands in row s +
        // 1.
        EXPECT_EQ(page.grdCS.Rows(), 13);
        const std::vector<std::string> row0 = {"10th Point", "Working",  "Working",  "140% O/L",
                                               "140% O/L",   "Ultimate", "Ultimate", "Ixx"};
        const std::vector<std::string> row1 = {"Sections", "(+) M", "(-) M", "(+) M",
                                               "(-) M",    "(+) M", "(-) M", "(mm4)x10^6"};
        for (int c = 0; c < 8; ++c) {
            EXPECT_EQ(page.grdCS.TextMatrix(0, c), row0[static_cast<size_t>(c)]);
            EXPECT_EQ(page.grdCS.TextMatrix(1, c), row1[static_cast<size_t>(c)]);
        }
        // Row s + 1: section s, MwkMax, MwkMin, M140Max, M140Min, MuMax, MuMin, Ix.
        for (int s = 1; s <= 11; ++s) {
            // Cap takes group, section, set and column and gives the value the fixture stored
            // there. The three (-) M columns show its negative, and Ixx is 0.5 more than Cap
            // gives. Passing the set checks that each page shows its own capacities.
            EXPECT_EQ(page.grdCS.TextMatrix(s + 1, 0), std::to_string(s));
            EXPECT_EQ(page.grdCS.TextMatrix(s + 1, 1), ShortestText(Cap(1, s, set, 1)));
            EXPECT_EQ(page.grdCS.TextMatrix(s + 1, 2), ShortestText(-Cap(1, s, set, 2)));
            EXPECT_EQ(page.grdCS.TextMatrix(s + 1, 3), ShortestText(Cap(1, s, set, 3)));
            EXPECT_EQ(page.grdCS.TextMatrix(s + 1, 4), ShortestText(-Cap(1, s, set, 4)));
            EXPECT_EQ(page.grdCS.TextMatrix(s + 1, 5), ShortestText(Cap(1, s, set, 5)));
            EXPECT_EQ(page.grdCS.TextMatrix(s + 1, 6), ShortestText(-Cap(1, s, set, 6)));
            EXPECT_EQ(page.grdCS.TextMatrix(s + 1, 7), ShortestText(Cap(1, s, set, 7) + 0.5));
        }
        EXPECT_EQ(page.txtSpanComment, "group 1 set " + std::to_string(set));
    }
    EXPECT_EQ(form.Cap[0].txtSym, "3");
    EXPECT_EQ(form.Cap[0].cboSym, 1);  // "Mirrored"
    EXPECT_EQ(form.Cap[1].cboSym, -1); // order 0 selects nothing
}

TEST_F(StructureFormTest, ClearedRecordShowsANewStructure)
{
    StructureFormModel form = Loaded();
    // The record is reset only after the lists are loaded, so the defaults checked below are
    // picked by the display from lists that hold "Unknown" and the blank entry.
    ResetPlanRecord();
    form.UpdateDisplay();
    EXPECT_EQ(form.txtNumberOfSpans, " 0");
    EXPECT_EQ(form.itGridSpanDetails.Rows(), 1);
    EXPECT_EQ(form.txtSpansTotal, "0");
    EXPECT_EQ(form.txtLengthTotal, "0");
    EXPECT_EQ(form.txtGroupTotal, "0");
    EXPECT_EQ(form.cboDesignVehicleItems[static_cast<size_t>(form.cboDesignVehicle)], "Unknown");
    // The display writes its default back into the record, so the design vehicle becomes "Unknown"
    // there too. The blank legal entry is different: it is selected, but the record keeps an empty
    // name and not the entry's " ".
    EXPECT_EQ(gPlan.DesignVehicle, "Unknown");
    EXPECT_EQ(form.cboLegalVehicle, 0); // the blank entry
    EXPECT_EQ(gPlan.LegalVehicle, "");
    EXPECT_TRUE(form.optBridge);
    EXPECT_EQ(form.Caption, "Structure No:  ");
    EXPECT_EQ(form.txtPrecentageDesignVehicle, "100");

    // Type code 0 also shows "Bridge".
    form.optBridge = false;
    form.optArmco = true;
    gPlan.TypeStructure = 0;
    form.UpdateDisplay();
    EXPECT_TRUE(form.optBridge);
    EXPECT_FALSE(form.optArmco);

    // Lists without "Unknown" and without a blank entry: a new structure shown after
    // structure 1021 selects no vehicle rather than 1021's.
    Put("Design Vehicles.txt", "\"Vehicle Name\",\"D\",\"N\",\"U\"\r\n\"T44\",\"x\",\"3\",\"0\"\r\n");
    Put("Legal Vehicles.txt", "head 1\r\nhead 2\r\n\"HML\",\"x\",\"6\"\r\n");
    form.FillDesignVehicleList();
    form.FillLegalVehicleList();
    SetSimpleStructure();
    form.UpdateDisplay();
    // These two make sure that there is a selection to lose; without it the checks for -1 below
    // would prove nothing.
    ASSERT_EQ(form.cboDesignVehicle, 0);
    ASSERT_EQ(form.cboLegalVehicle, 0);
    ClearStructureRecord();
    form.UpdateDisplay();
    EXPECT_EQ(form.cboDesignVehicle, -1);
    EXPECT_EQ(form.cboLegalVehicle, -1);
    // A tab change reads the form into the record and shows it again. A selection left over from
    // structure 1021 would be stored here as the new structure's vehicle.
    form.SetTab(1);
    EXPECT_EQ(gPlan.DesignVehicle, "");
    EXPECT_EQ(gPlan.LegalVehicle, "");
}

TEST_F(StructureFormTest, NumberOfSpansMakesOneGroupPerSpan)
{
    StructureFormModel form = Loaded();
    form.UpdateDisplay();
    // The record has no groups at this point. A count typed in makes the read create them, one
    // span each, and size the capacity and note arrays to match.
    form.txtNumberOfSpans = "4";
    form.ReadFromDisplay();
    EXPECT_EQ(gPlan.NumGroups, 4);
    // Element 0 is unused, so four groups make five elements. Upper(0) gives the highest group
    // number and is therefore 4.
    EXPECT_EQ(gSpanGroups.size(), 5u);
    EXPECT_EQ(gSSCapacities.Upper(0), 4);
    EXPECT_EQ(gContCapacities.Upper(0), 4);
    EXPECT_EQ(gSpanNotes.Upper(0), 4);
    // The read also redraws the span table: a heading and four rows, without a call of
    // UpdateDisplay.
    EXPECT_EQ(form.itGridSpanDetails.Rows(), 5);
    EXPECT_EQ(gPlan.NumSpans, 4);
}

TEST_F(StructureFormTest, EmptiedNumberOfSpansLosesEveryGroup)
{
    // An empty box counts as zero, so both texts must remove the two groups together with their
    // capacities and notes.
    for (const std::string text : {"", "0"}) {
        SCOPED_TRACE(text);
        SetContinuousStructure();
        StructureFormModel form = Loaded();
        form.UpdateDisplay();
        form.txtNumberOfSpans = text;
        form.ReadFromDisplay();
        EXPECT_EQ(gPlan.NumGroups, 0);
        EXPECT_EQ(gSpanGroups.size(), 1u);
        EXPECT_EQ(gContCapacities.Upper(0), 0);
        // The arrays shrink to element 0 and not to nothing, so index 0 can still be read; it must
        // not hold a comment of a removed group.
        EXPECT_EQ(gSpanNotes(0, 1).Comment, "");
        EXPECT_FALSE(form.mSpanDataPresent);
    }
}

TEST_F(StructureFormTest, GroupsWithoutLengthOrSpansCountOneSpanEach)
{
    SetSimpleStructure();
    gSpanGroups[1].SpanLength = 0;
    gSpanGroups[2].NumSpans = 0;
    // A stale total: the display must count the groups afresh, 1 + 1 = 2, and not show the 7.
    gPlan.NumSpans = 7;
    StructureFormModel form = Loaded();
    form.UpdateDisplay();
    // Group 1 had two spans but now has no length, and group 2 has a length but no spans. Either
    // gap makes the display set the span count to 1, in the table and in the record.
    EXPECT_EQ(form.itGridSpanDetails.TextMatrix(1, 1), "1");
    EXPECT_EQ(form.itGridSpanDetails.TextMatrix(2, 1), "1");
    EXPECT_EQ(form.txtNumberOfSpans, " 2");
    EXPECT_EQ(gSpanGroups[1].NumSpans, 1);
    EXPECT_EQ(gSpanGroups[2].NumSpans, 1);
    EXPECT_FALSE(form.mSpanDataPresent);
}

TEST_F(StructureFormTest, RowsWithoutLengthDropTheirGroups)
{
    // Four one-span groups; the table is then edited so that only two rows have a length.
    SetContinuousStructure(4);
    // The lengths are 11, 12, 13 and 14, one span each, so the total of 4 below equals the number
    // of groups.
    for (int g = 1; g <= 4; ++g) gSpanGroups[static_cast<size_t>(g)] = {1, 10.0 + g, 0, 0, 0, "", 0};
    StructureFormModel form = Loaded();
    form.UpdateDisplay();
    ASSERT_EQ(form.txtNumberOfSpans, " 4");
    form.itGridSpanDetails.SetTextMatrix(1, 1, "3");
    form.itGridSpanDetails.SetTextMatrix(2, 1, "0"); // a row with a length but no spans counts one
    form.itGridSpanDetails.SetTextMatrix(3, 2, "0");
    form.itGridSpanDetails.SetTextMatrix(4, 2, "");
    // Rows 3 and 4 have no length and go, which leaves two groups. Row 1 has three spans, and row
    // 2 keeps its length of 12 with its 0 spans raised to 1.
    form.ReadFromDisplay();

    EXPECT_EQ(gPlan.NumGroups, 2);
    EXPECT_EQ(form.Cap[0].lblSpanLabel, "Span Group");
    EXPECT_EQ(form.Cap[1].lblSpanLabel, "Span Group");
    EXPECT_EQ(form.itGridSpanDetails.TextMatrix(2, 1), "1");
    // The capacities and notes have to shrink with the groups, since they share the group number
    // as their first index. Two groups give three elements in gSpanGroups, element 0 included.
    EXPECT_EQ(gSpanGroups.size(), 3u);
    EXPECT_EQ(gContCapacities.Upper(0), 2);
    EXPECT_EQ(gSSCapacities.Upper(0), 2);
    EXPECT_EQ(gSpanNotes.Upper(0), 2);
    EXPECT_EQ(gContCapacities(2, 5, 2).MuMax, Cap(2, 5, 2, 5)); // groups 1 and 2 keep their capacities
    EXPECT_EQ(gSpanGroups[1].NumSpans, 3);
    EXPECT_EQ(gSpanGroups[2].NumSpans, 1);
    // Group 1's comment is marked on both pages, from the span count the record held
    // before the table was read.
    EXPECT_EQ(gSpanNotes(1, 1).Comment, "group 1 set 1 (Capacities for span  1)");
    EXPECT_EQ(gSpanNotes(1, 2).Comment, "group 1 set 2 (Capacities for span  1)");
}

TEST_F(StructureFormTest, CommentsKeepTheirLineBreaksAsMarkers)
{
    struct Case {
        std::string stored, shown, readBack;
    };
    // The record keeps line breaks as the markers <CR> and <LF>, each replaced on its own when
    // shown and put back when read. That is why a single <LF> comes back as <LF> and not as a
    // pair.
    const std::vector<Case> cases = {
        {"First<CR><LF>Second", "First\r\nSecond", "First<CR><LF>Second"},
        {"a<cr><lf>b", "a<cr><lf>b", "a<cr><lf>b"}, // markers are case-sensitive
        {"one<LF>two", "one\ntwo", "one<LF>two"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        SetSimpleStructure();
        gPlan.Comments = c.stored;
        StructureFormModel form = Loaded();
        form.UpdateDisplay();
        EXPECT_EQ(form.rtbComments, c.shown);
        // Emptied so that the value checked afterwards can only come from the box.
        gPlan.Comments.clear();
        form.ReadFromDisplay();
        EXPECT_EQ(gPlan.Comments, c.readBack);
    }
    // An edited box gives CR LF per line break, which reads back as both markers.
    StructureFormModel form = Loaded();
    // The field is assigned directly, which skips the check that SetCommentsText makes for shear
    // markers.
    form.rtbComments = "a\r\nb";
    form.ReadFromDisplay();
    EXPECT_EQ(gPlan.Comments, "a<CR><LF>b");
}

TEST_F(StructureFormTest, SecondCommentsAreMergedIntoTheFirst)
{
    SetSimpleStructure();
    gPlan.Comments = "alpha";
    gPlan.Comments2 = "beta";
    StructureFormModel form = Loaded();
    form.UpdateDisplay();
    EXPECT_EQ(form.rtbComments, "alpha beta");
    // The record changes along with the box. Because Comments2 is empty afterwards, a second
    // display cannot append "beta" again.
    EXPECT_EQ(gPlan.Comments, "alpha beta");
    EXPECT_EQ(gPlan.Comments2, "");
}

TEST_F(StructureFormTest, CommentsWarnOfShearMarkersOnEveryChangeOfTheBox)
{
    // Continuous with two sets: each step of the display that changes the box warns once.
    SetContinuousStructure();
    gPlan.Comments = "*V=450<CR><LF>next";
    // One answer for each expected message: the stored text goes into the box, then <CR> is
    // replaced, then <LF>. Each step leaves "*V=" in the box and so warns.
    for (int i = 0; i < 3; ++i) ui.Answer(vbOK);
    StructureFormModel form = Loaded();
    form.UpdateDisplay();
    EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>(3, kCommentsWarning));
    // Shown again: the box gets the stored text and then its line breaks, three changes.
    for (int i = 0; i < 3; ++i) ui.Answer(vbOK);
    // The box holds real line breaks by now while the record holds markers, so putting in the
    // stored text is a change again. Three more messages make six.
    form.UpdateDisplay();
    EXPECT_EQ(ui.MessageTexts().size(), 6u);
    // Without line breaks the first display warns once and the next one not at all.
    gPlan.Comments = "*V=450";
    ui.Answer(vbOK);
    form.UpdateDisplay();
    // The box already shows "*V=450", so nothing changes and no answer is queued. The total is 6 +
    // 1 = 7.
    form.UpdateDisplay();
    EXPECT_EQ(ui.MessageTexts().size(), 7u);
    // A lower-case marker counts too; a typed change warns.
    ui.Answer(vbOK);
    form.SetCommentsText("see *r=20");
    EXPECT_EQ(ui.MessageTexts().size(), 8u);

    // One capacity set, or simply supported: no warning.
    ui.Clear();
    // The warning needs both a continuous structure and two capacity sets. First the second set is
    // taken away, then the continuous support, each time with a marker in the text.
    gPlan.OneCapacitySet = true;
    form.SetCommentsText("*V=1");
    SetSimpleStructure();
    form.SetCommentsText("*R=2");
    EXPECT_TRUE(ui.Shown().empty());
}

// Covers the five lists whose values are kept when nothing is selected. The carriageway list is
// left out because a read stores its -1.
void ExpectNoItemSelected(const StructureFormModel& form)
{
    EXPECT_EQ(form.cboDesignVehicle, -1);
    EXPECT_EQ(form.cboLegalVehicle, -1);
    EXPECT_EQ(form.cboRestriction, -1);
    EXPECT_EQ(form.cboGirder, -1);
    EXPECT_EQ(form.cboMaterial, -1);
}

// A structure whose values have no item, shown after one whose values all have items, shows
// none of the first one's items, and every read of the form (tab changes, OK buttons) keeps
// its own values; the first structure shown again selects its own items.
TEST_F(StructureFormTest, ValuesWithoutAnItemShowNoItemAndAreKept)
{
    SetSimpleStructure(); // T44, HML, Bypass, Slab, RC
    StructureFormModel form = Loaded();
    form.UpdateDisplay();
    // The order matters: the lists still show the items of the first structure, and the display
    // has to clear each of them. Otherwise the next read would store T44 or Slab for the second
    // structure.
    SetStructureWithoutItems();
    form.UpdateDisplay();
    ExpectNoItemSelected(form);
    EXPECT_EQ(form.cboDesignVehicleText, ""); // not the box's initial "T44"
    EXPECT_FALSE(form.chkClearancesOnly);
    ExpectValuesOfStructureWithoutItems();

    // Visits every tab from 0 to 3 and also goes backwards and skips one. Each change is a read
    // followed by a display, so a value lost in one step would show in the next.
    for (int tab : {1, 2, 3, 0, 2}) {
        SCOPED_TRACE("tab " + std::to_string(tab));
        form.SetTab(tab);
        ExpectNoItemSelected(form);
        ExpectValuesOfStructureWithoutItems();
    }
    // The OK buttons read the form as well. Starting at tab 0 and pressing all four ends at tab 0
    // again.
    form.SetTab(0);
    form.cmdPlanDataOk_Click();
    form.cmdStructureDataOk_Click();
    form.cmdSpanDetailsOk_Click();
    form.cmdMomentCapacitiesOk_Click();
    EXPECT_EQ(form.SSTabMain, 0);
    ExpectNoItemSelected(form);
    ExpectValuesOfStructureWithoutItems();

    SetSimpleStructure();
    form.UpdateDisplay();
    EXPECT_EQ(form.cboDesignVehicleItems[static_cast<size_t>(form.cboDesignVehicle)], "T44");
    EXPECT_EQ(form.cboLegalVehicleItems[static_cast<size_t>(form.cboLegalVehicle)], "HML");
    EXPECT_STREQ(kRestrictionItems[static_cast<size_t>(form.cboRestriction)].text, "Bypass");
    EXPECT_STREQ(kGirderItems[static_cast<size_t>(form.cboGirder)].text, "Slab");
    EXPECT_STREQ(kMaterialItems[static_cast<size_t>(form.cboMaterial)].text, "RC");
}

// An item chosen in a list that showed none is stored as any choice is.
TEST_F(StructureFormTest, ItemChosenWhereTheListShowedNoneIsStored)
{
    SetStructureWithoutItems();
    StructureFormModel form = Loaded();
    form.UpdateDisplay();
    // The numbers are positions in the lists. For girder and material the stored code differs from
    // the position: girder 6 is stored as 7 and material 4 as 5, through the item tables.
    form.cboDesignVehicle = 2; // "HS20"
    form.cboLegalVehicle = 1;  // "B-double"
    form.cboRestriction = 2;   // "5 kph down centre"
    form.cboGirder = 6;        // "Plank"
    form.cboMaterial = 4;      // "Masonry"
    form.SetTab(1);
    EXPECT_EQ(gPlan.DesignVehicle, "HS20");
    EXPECT_EQ(gPlan.LegalVehicle, "B-double");
    EXPECT_EQ(gPlan.TypeRestriction, 2);
    EXPECT_EQ(gPlan.TypeGirder, 7);
    EXPECT_EQ(gPlan.TypeMaterial, 5);
    // The display after the tab change selects the stored items again.
    EXPECT_EQ(form.cboDesignVehicle, 2);
    EXPECT_EQ(form.cboGirder, 6);
}

// An empty design or legal vehicle of a numbered structure is a value like any other: it
// selects an entry only when the list holds exactly that entry.
TEST_F(StructureFormTest, EmptyVehicleNamesOfAStructureSelectTheirOwnEntryOnly)
{
    SetSimpleStructure();
    StructureFormModel form = Loaded();
    form.UpdateDisplay();
    // The structure number stays, so the defaults of a new structure do not apply: neither
    // "Unknown" nor the blank entry may be selected for these empty names.
    gPlan.DesignVehicle = "";
    gPlan.LegalVehicle = ""; // the library's blank entry is " "
    form.UpdateDisplay();
    EXPECT_EQ(form.cboDesignVehicle, -1);
    EXPECT_EQ(form.cboLegalVehicle, -1);
    // With nothing selected the read keeps the record's names. Had the blank entry been selected,
    // LegalVehicle could have turned from "" into " ".
    form.SetTab(1);
    EXPECT_EQ(gPlan.DesignVehicle, "");
    EXPECT_EQ(gPlan.LegalVehicle, "");

    // A library whose file is missing holds one empty entry: that is the structure's.
    std::filesystem::remove(install.database / "Legal Vehicles.txt");
    form.FillLegalVehicleList();
    // The same empty name now matches, because the only entry of the list is "" and not " ".
    form.UpdateDisplay();
    EXPECT_EQ(form.cboLegalVehicle, 0);
}

TEST_F(StructureFormTest, CarriagewayOutsideItsListSelectsNothing)
{
    SetSimpleStructure();
    gPlan.TypeCW = 5;
    StructureFormModel form = Loaded();
    form.UpdateDisplay();
    EXPECT_EQ(form.cboTypeCarriageway, -1);
    form.ReadFromDisplay();
    // The carriageway box stores its position as it stands, without a table of codes. Having no
    // selection is therefore written as -1 and the 5 is not kept, unlike in the vehicle,
    // restriction, girder and material lists.
    EXPECT_EQ(gPlan.TypeCW, -1);
}

TEST_F(StructureFormTest, PercentageOfTheDesignVehicle)
{
    struct Case {
        std::string typed, shownAfter;
        double factor;
    };
    // Empty and zero both mean the full vehicle, and the box is rewritten as "100". A number is
    // divided by 100 and the box keeps what was typed, blanks included: " 62.5 " gives 0.625.
    // Other text changes neither the box nor the 0.9 the structure came with.
    const std::vector<Case> cases = {
        {"", "100", 1.0},    {" 0 ", "100", 1.0}, {"75", "75", 0.75}, {" 62.5 ", " 62.5 ", 0.625},
        {"abc", "abc", 0.9}, // not a number: the factor stays
        {"80%", "80%", 0.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        SetSimpleStructure();
        StructureFormModel form = Loaded();
        form.UpdateDisplay();
        form.txtPrecentageDesignVehicle = c.typed;
        form.ReadFromDisplay();
        EXPECT_EQ(form.txtPrecentageDesignVehicle, c.shownAfter);
        EXPECT_DOUBLE_EQ(gPlan.DesignVehFactor, c.factor);
    }
}

TEST_F(StructureFormTest, ContinuousWithOneGroupAndOneSet)
{
    SetContinuousStructure(1);
    gPlan.OneCapacitySet = true;
    StructureFormModel form = Loaded();
    // A mark put in before the display: it survives only if the display leaves the second page
    // alone when there is one capacity set.
    form.Cap[1].txtSpanComment = "untouched";
    form.UpdateDisplay();
    EXPECT_TRUE(form.Cap[0].cmdPrevSpanTabVisible);
    EXPECT_TRUE(form.Cap[0].cmdNextSpanTabVisible);
    // The buttons that step between groups are hidden because there is only one group, while those
    // that change the tab stay.
    EXPECT_FALSE(form.Cap[0].cmdPrevSpanVisible);
    EXPECT_FALSE(form.Cap[0].cmdNextSpanVisible);
    EXPECT_EQ(form.Cap[1].txtSpanComment, "untouched");
    EXPECT_FALSE(form.Cap[1].frameCSVisible);
    EXPECT_TRUE(form.cmdShearReactEnabled);
}

TEST_F(StructureFormTest, EmptySpanBoxShowsGroupOne)
{
    for (const std::string text : {"", "0", "-3"}) {
        SCOPED_TRACE(text);
        SetContinuousStructure();
        StructureFormModel form = Loaded();
        // Set before the first display, which has to turn an empty, zero or negative group number
        // into 1 before it uses the number to look up capacities.
        form.Cap[0].txtSpanNo = text;
        form.UpdateDisplay();
        EXPECT_EQ(form.Cap[0].txtSpanNo, "1");
        // Row 2 is the first row under the two headings, so this is section 1 of group 1 in set 1.
        EXPECT_EQ(form.Cap[0].grdCS.TextMatrix(2, 1), ShortestText(Cap(1, 1, 1, 1)));
    }
}

TEST_F(StructureFormTest, NegativeGroupCountLeavesTheTablesAsTheyWere)
{
    SetContinuousStructure();
    StructureFormModel form = Loaded();
    form.UpdateDisplay();
    // The table and the page are copied by value, so the display below cannot change what it is
    // compared with.
    const GridModel table = form.itGridSpanDetails;
    const CapacityPage page = form.Cap[0];
    gPlan.NumGroups = -1;
    // Changed together with the group count to show that the display does run: the header boxes
    // follow the record, and only the tables stay as they were.
    gPlan.PlanNo = "2041";
    form.UpdateDisplay();
    EXPECT_EQ(form.txtPlanNumber, "2041");
    EXPECT_EQ(form.itGridSpanDetails.Rows(), table.Rows());
    EXPECT_EQ(form.itGridSpanDetails.TextMatrix(2, 2), table.TextMatrix(2, 2));
    EXPECT_EQ(form.Cap[0].txtSpanNo, page.txtSpanNo);
    EXPECT_EQ(form.Cap[0].grdCS.TextMatrix(5, 5), page.grdCS.TextMatrix(5, 5));
}

TEST_F(StructureFormTest, ReadStoresEveryControl)
{
    StructureFormModel form = Loaded();
    form.UpdateDisplay();
    form.txtPlanNumber = "  00470 ";
    form.txtRoadNumber = " B12";
    form.txtRoadName = "Coast Road ";
    form.txtStructureName = "Eel Creek";
    form.txtLocation = "Eel  (GPS: 1, 2)";
    form.cboTypeCarriageway = 3;
    form.txtNode1Span = " 233 ";
    form.cboRestriction = 5;
    form.optSimplySupported = true;
    form.optContinuous = false;
    form.chkKfactorAnalysis = true;
    // The click handler is called here, where the other options are set as plain fields.
    form.optTwoCapSet_Click();
    form.optSecondGirderCheck = true;
    form.optLowSpeedCheckOnly = false;
    form.txtNumberOfSpans = "2";
    form.txtDesignYear = " 1990";
    form.cboDesignVehicle = 3;
    form.cboLegalVehicle = 2;
    form.txtSkew = " 12.5 ";
    form.txtWidth = "7.3";
    form.txtBarrierWidth = "";
    form.txtClearance = "4.6";
    form.optBridge = false;
    form.optConcretePipe = true;
    form.cboGirder = 7;
    form.cboMaterial = 5;
    form.chkServicability = true;
    form.chkExcludeVehFactor = true;
    form.rtbComments = "note";
    // The first read is needed to create the two groups from the typed count. Cells written before
    // it would belong to rows that do not exist yet.
    form.ReadFromDisplay(); // makes two groups
    // Now the groups exist: fill the span table and the capacity grids and read again.
    form.UpdateDisplay();
    form.itGridSpanDetails.SetTextMatrix(1, 1, "1");
    form.itGridSpanDetails.SetTextMatrix(1, 2, "14.2");
    form.itGridSpanDetails.SetTextMatrix(1, 3, ".3");
    form.itGridSpanDetails.SetTextMatrix(1, 4, "1.1");
    form.itGridSpanDetails.SetTextMatrix(1, 5, "1.3m");
    form.itGridSpanDetails.SetTextMatrix(1, 6, "[B] *V=300");
    form.itGridSpanDetails.SetTextMatrix(2, 1, "1");
    form.itGridSpanDetails.SetTextMatrix(2, 2, "9");
    form.Cap[1].grdSS.SetTextMatrix(2, 1, "500");
    form.Cap[1].grdSS.SetTextMatrix(2, 3, "900");
    form.Cap[0].grdSS.SetTextMatrix(1, 2, "750");
    form.ReadFromDisplay();

    EXPECT_EQ(form.Caption, "Structure No:  470");
    // The structure number loses its blanks and leading zeros, "  00470 " becoming "470". The node
    // loses only its blanks, and the road number, road name and design year are stored exactly as
    // typed.
    EXPECT_EQ(gPlan.PlanNo, "470");
    EXPECT_EQ(gPlan.RoadNo, " B12");
    EXPECT_EQ(gPlan.RoadName, "Coast Road ");
    EXPECT_EQ(gPlan.StructureName, "Eel Creek");
    EXPECT_EQ(gPlan.Location, "Eel  (GPS: 1, 2)");
    EXPECT_EQ(gPlan.TypeCW, 3);
    EXPECT_EQ(gPlan.Span1Node, "233");
    // Positions become codes: restriction 5 is stored as 9, girder 7 as 9 and material 5 as 10.
    // The carriageway is stored as its position, 3.
    EXPECT_EQ(gPlan.TypeRestriction, 9);
    EXPECT_EQ(gPlan.TypeSupport, 1);
    EXPECT_EQ(gPlan.KFactorFlag, 1);
    EXPECT_TRUE(form.cmdEnterKfactorsEnabled);
    EXPECT_FALSE(gPlan.OneCapacitySet);
    // False stands for the second girder check and not for the low speed check; the two options
    // are one flag in the record.
    EXPECT_FALSE(gPlan.SecondSetPurpose);
    EXPECT_EQ(gPlan.NumSpans, 2);
    EXPECT_EQ(gPlan.DesignYear, " 1990");
    EXPECT_EQ(gPlan.DesignVehicle, "T44");
    EXPECT_EQ(gPlan.LegalVehicle, "HML");
    EXPECT_EQ(gPlan.Skew, 12.5);
    EXPECT_EQ(gPlan.KerbWidth, 7.3);
    // An empty measure is stored as 0 and gives no message.
    EXPECT_EQ(gPlan.BarrierWidth, 0);
    EXPECT_EQ(gPlan.VertClearance, 4.6);
    EXPECT_EQ(gPlan.TypeStructure, 3);
    EXPECT_EQ(gPlan.TypeGirder, 9);
    EXPECT_EQ(gPlan.TypeMaterial, 10);
    EXPECT_TRUE(gPlan.CheckWorkingStress);
    EXPECT_TRUE(gPlan.ExcludeVehFactor);
    EXPECT_EQ(gPlan.Comments, "note");
    // The table's column order is not the field order: column 3 (".3") goes into the last field,
    // after the comment. "1.3m" in column 5 is stored as 1.3.
    EXPECT_EQ(gSpanGroups[1], (SpanGroup{1, 14.2, 1.1, 1.3, 0, "[B] *V=300", 0.3}));
    EXPECT_EQ(gSpanGroups[2].SpanLength, 9);
    // The grid's row is the group and the page is the set: row 1 of the first page is (1, 1), row
    // 2 of the second page is (2, 2). Columns 1, 2 and 3 are WorkingStress, Overload and Ultimate.
    EXPECT_EQ(gSSCapacities(1, 1).Overload, 750);
    EXPECT_EQ(gSSCapacities(2, 2).WorkingStress, 500);
    EXPECT_EQ(gSSCapacities(2, 2).Ultimate, 900);
    EXPECT_TRUE(gSecondSetHasData);
    EXPECT_TRUE(form.mSpanDataPresent);
}

// A form that has shown no structure selects nothing: reading it keeps the record's
// values, and the design vehicle box still shows its initial text.
TEST_F(StructureFormTest, ReadBeforeAnyStructureWasShownKeepsTheListValues)
{
    StructureFormModel form = Loaded();
    gPlan.TypeGirder = 5;
    gPlan.TypeMaterial = 10;
    gPlan.TypeRestriction = 9;
    gPlan.DesignVehicle = "HS20";
    gPlan.LegalVehicle = "HML";
    // No display has run, so each of these lists is at -1, which a read takes as "keep the
    // record's value". The text "T44" in the design box must not count as a choice.
    form.ReadFromDisplay();
    EXPECT_EQ(gPlan.TypeGirder, 5);
    EXPECT_EQ(gPlan.TypeMaterial, 10);
    EXPECT_EQ(gPlan.TypeRestriction, 9);
    EXPECT_EQ(gPlan.DesignVehicle, "HS20");
    EXPECT_EQ(gPlan.LegalVehicle, "HML");
    EXPECT_EQ(form.cboDesignVehicle, -1);
    EXPECT_EQ(form.cboDesignVehicleText, "T44");
}

TEST_F(StructureFormTest, SecondSetDataOfAContinuousStructureSpeaksOfItsPage)
{
    SetContinuousStructure();
    StructureFormModel form = Loaded();
    form.UpdateDisplay();
    form.ReadFromDisplay();
    EXPECT_TRUE(gSecondSetHasData);
    // Rows 2 to 12 are sections 1 to 11 and columns 1 to 6 are the moments. Column 7, Ixx, keeps
    // its values and must not count as data of the second set.
    for (int s = 2; s <= 12; ++s)
        for (int c = 1; c <= 6; ++c) form.Cap[1].grdCS.SetTextMatrix(s, c, "0");
    form.ReadFromDisplay();
    // The flag is worked out anew by the read, so it goes back to false once the last capacity is
    // zero.
    EXPECT_FALSE(gSecondSetHasData);
    EXPECT_EQ(gContCapacities(1, 4, 2).Ix, Cap(1, 4, 2, 7) + 0.5); // the Ixx column is no capacity
}

TEST_F(StructureFormTest, NumbersOfSixteenBitsAreRefused)
{
    SetContinuousStructure();
    StructureFormModel form = Loaded();
    form.UpdateDisplay();
    // Each value lies just or far outside 16 bits: 40000 is above 32767, -32769 is one below the
    // lowest, 99999 is above again. The messages come in the order count, table, page.
    form.txtNumberOfSpans = "40000";
    form.itGridSpanDetails.SetTextMatrix(2, 1, "-32769");
    form.Cap[1].txtSpanNo = "99999";
    ui.Answer(vbOK).Answer(vbOK).Answer(vbOK);
    form.ReadFromDisplay();
    EXPECT_EQ(ui.MessageTexts(),
              (std::vector<std::string>{"ERROR!  The number of spans must be a whole number from 0 to 32767.",
                                        "ERROR!  The number of spans of a span group must be a whole number from "
                                        "-32768 to 32767.",
                                        "ERROR!  The span group number must be a whole number from -32768 to 32767."}));
    // A refused box goes back to what the record holds and the read carries on. The total of 4 is
    // made of group 2's single span and the three of group 1.
    EXPECT_EQ(form.txtNumberOfSpans, " 4");
    EXPECT_EQ(form.itGridSpanDetails.TextMatrix(2, 1), "1");
    EXPECT_EQ(form.Cap[1].txtSpanNo, "1");
    EXPECT_EQ(gPlan.NumGroups, 2);
    EXPECT_EQ(gSpanGroups[2].NumSpans, 1);

    // A negative number of spans is refused as well; 32767 is taken.
    ui.Answer(vbOK);
    form.txtNumberOfSpans = "-1";
    form.ReadFromDisplay();
    EXPECT_EQ(form.txtNumberOfSpans, " 4");
    form.itGridSpanDetails.SetTextMatrix(1, 1, "32767");
    form.ReadFromDisplay();
    EXPECT_EQ(gSpanGroups[1].NumSpans, 32767);
}

// A box of a count or a measure that holds a text that is not a number as a whole is
// refused naming it and goes back to what the record holds: its leading digits would be
// written to the structure files ("1x3" as one span, "15x" as a skew of 15).
TEST_F(StructureFormTest, TextsThatAreNotNumbersAreRefusedAndTheBoxesShowTheRecord)
{
    SetContinuousStructure();
    StructureFormModel form = Loaded();
    form.UpdateDisplay();
    // A copy of the whole header, since the read writes into gPlan itself.
    const PlanHeader before = gPlan;
    form.txtNumberOfSpans = "1x3";
    // The last character is the letter O and not a zero, so taking only the leading digits would
    // give 1.
    form.itGridSpanDetails.SetTextMatrix(2, 1, "1O");
    form.txtSkew = "15x";
    form.txtClearance = "4,6";
    ui.Answer(vbOK).Answer(vbOK).Answer(vbOK).Answer(vbOK);
    form.ReadFromDisplay();
    EXPECT_EQ(ui.MessageTexts(),
              (std::vector<std::string>{
                  "ERROR!  The number of spans must be a whole number from 0 to 32767.",
                  "ERROR!  The number of spans of a span group must be a whole number from -32768 to 32767.",
                  "ERROR!  The value \"15x\" of \"Skew (Degrees):\" is not a number.",
                  "ERROR!  The value \"4,6\" of \"Overhead Clearance  (m):\" is not a number."}));
    // Counts and measures are both restored from the record. Each refused box has its own message,
    // and one refusal does not stop the boxes after it from being checked.
    EXPECT_EQ(form.txtNumberOfSpans, " 4");
    EXPECT_EQ(form.itGridSpanDetails.TextMatrix(2, 1), "1");
    EXPECT_EQ(form.txtSkew, ShortestText(before.Skew));
    EXPECT_EQ(form.txtClearance, ShortestText(before.VertClearance));
    EXPECT_EQ(gPlan.Skew, before.Skew);
    EXPECT_EQ(gPlan.VertClearance, before.VertClearance);
    EXPECT_EQ(gPlan.NumSpans, before.NumSpans);

    // Numbers as ever are taken as ever.
    form.txtSkew = " 22.5 ";
    form.ReadFromDisplay();
    EXPECT_EQ(gPlan.Skew, 22.5);
}

} // namespace
} // namespace orvex
