/*
 * Checks how one result record becomes the texts, colours and visibility of the review screen. A
 * test takes the record built by Moment, changes a few fields and passes it to Show, which loads
 * it into the shared results and returns the view from ReviewDisplay; the panel tests also call
 * FillStructurePanel directly. The parts of a control are optional values, and an unset one means
 * the display leaves that part as it was, so the tests keep unset apart from empty or false.
 * Factor texts also depend on gDefaults and gJobOptions, and link captions on the route globals,
 * which is why the fixtures reset and fill these before each test.
 */
#include "results/review_display.h"
#include "results/report_test_support.h"
#include "results/section_results.h"
#include "store/job.h"
#include "store/settings.h"
#include "store/store_globals.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace orvex {
namespace {

using test::LinkRow;
using test::SetRoute;

// Show replaces the list in results on each call, so a test may call it repeatedly. What a display
// or an override changes is found in results, not in the record the test passed in.
class ReviewDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ResetStoreGlobals();
        // The label and the factor agree at 140, which is what kFactor140 expects.
        // FactorTextFollowsTheOverloadLabel pulls them apart to show which of the two is used.
        gDefaults.WkOverStressLabel = "140% O/L";
        gJobOptions.WSF = 140;
        results.mM1Label = "Unrestricted speed";
        results.mM2Label = "10 kph left lane";
        results.mM3Label = "5 kph down centre";
    }
    void TearDown() override { test::ResetStoreGlobals(); }

    // A restricted moment result of a continuous structure.
    static ResultRecord Moment(const std::string& planNo = "1234")
    {
        // The number is stored both on the result and on its plan, so a test that wants another
        // number should pass it in here rather than set one field afterwards.
        ResultRecord r;
        r.PlanNo = planNo;
        r.Plan.PlanNo = planNo;
        r.Plan.StructureName = "Creek Bridge";
        r.Plan.DesignVehicle = "T44";
        r.Plan.DesignYear = "1975";
        r.Plan.NumSpans = 3;
        r.Plan.TypeGirder = 1;
        r.Plan.TypeSupport = 0;
        r.Plan.Comments = "Widened 1990";
        r.Span.SpanLength = 12.5;
        r.Span.GirderSpacing1 = 1.8;
        r.SpanNo = 2;
        r.SectionNo = 6;
        r.CheckKind = 0;
        r.ResultCode = 2;
        r.Restriction = "10 kph Edge";
        // The three capacities start out equal. A test that gives them different values can then
        // tell which one a layout reads.
        r.Capacity = r.WorkingCapacity = r.UltimateCapacity = 1100.5;
        // Different from Capacity on purpose, since that difference brings up the 5 kph line.
        r.Capacity5kph = 950;
        r.CapacitySet = 1;
        // These cover the rounding to whole numbers: 1234.6 shows as 1235, 1000.4 as 1000, and the
        // half in 800.5 goes up to 801.
        r.M1 = 1234.6;
        r.M2 = 1000.4;
        r.M3 = 800.5;
        r.ULF = 1.8;
        r.PlanIndex = 1;
        return r;
    }

    ReviewView Show(const std::vector<ResultRecord>& records, int16_t index = 1)
    {
        // Index 0 is a filler, so the first record stands at 1 and the count leaves the filler
        // out. The index is stored unchecked, which lets tests ask for places outside the list.
        results.mRestrictedResults.assign(1, ResultRecord{});
        for (const ResultRecord& r : records) results.mRestrictedResults.push_back(r);
        results.mRestrictedCount = static_cast<int16_t>(records.size());
        results.mCurrentIndex = index;
        return ReviewDisplay(results);
    }
    // The vector type is spelled out because a bare {r} can also be read as a single ResultRecord,
    // which would bring the call straight back to this overload.
    ReviewView Show(const ResultRecord& r) { return Show(std::vector<ResultRecord>{r}); }

    SectionResults results;
};

// ---- Layouts -----------------------------------------------------------------------

struct Texts {
    std::string head, mc, mc5, factor, uls, m1, m2, m3;
};

// The control texts are optional, and an unset one does not equal an empty string. An empty text
// in t therefore demands that the display cleared the control, not merely that it left it alone.
void ExpectTexts(const ReviewView& v, const Texts& t, const std::string& what)
{
    EXPECT_EQ(v.lblGSCHead.text, t.head) << what;
    EXPECT_EQ(v.lblMC.text, t.mc) << what;
    EXPECT_EQ(v.lblMC5.text, t.mc5) << what;
    EXPECT_EQ(v.lblFactor.text, t.factor) << what;
    EXPECT_EQ(v.lblULSfactor.text, t.uls) << what;
    EXPECT_EQ(v.lblM1.text, t.m1) << what;
    EXPECT_EQ(v.lblM2.text, t.m2) << what;
    EXPECT_EQ(v.lblM3.text, t.m3) << what;
}

const std::string kFactor140 = "Corresponding to a Working Overload Factor of 140 %";
const std::string kUls = "[Based on an ULS Load Factor of 1.8]";

// Each block keeps changing a single record r, and push_back copies it as it stands. Fields set
// for one case carry over into the next, so moving or removing a case changes the ones after it.
TEST_F(ReviewDisplayTest, EveryLayoutWritesItsLines)
{
    struct Case {
        const char* what;
        ResultRecord r;
        Texts t;
    };
    std::vector<Case> cases;
    {
        ResultRecord r = Moment();
        cases.push_back({"working-stress moment",
                         r,
                         {"Working Stress Moment(s)", "Mwk = 1100.5 kN.m", "Mwk = 950 kN.m (5 kph check)", kFactor140,
                          "", "M1 =  1235 kN.m  (Unrestricted speed)", "M2 =  1000 kN.m  (10 kph left lane)",
                          "M3 =  801 kN.m  (5 kph down centre)"}});
        // CheckKind 2 reads UltimateCapacity. Capacity is still 1100.5 and WorkingCapacity is 1,
        // so only the right field can give 2000. The load factor line takes the place of the
        // overload factor line.
        r.CheckKind = 2;
        r.UltimateCapacity = 2000;
        r.WorkingCapacity = 1;
        cases.push_back({"ultimate moment",
                         r,
                         {"Ultimate Moment(s)", "Mult = 2000 kN.m", "Mult = 950 kN.m  (5 kph down centre)", "", kUls,
                          "M1 =  1235 kN.m  (Unrestricted speed)", "M2 =  1000 kN.m  (10 kph left lane)",
                          "M3 =  801 kN.m  (5 kph down centre)"}});
    }
    {
        ResultRecord r = Moment();
        // A ratio has no heading and no unit, and its effects get two decimals: 1.455 shows as
        // 1.46. The 5 kph line stays empty although Capacity5kph is still 950 and differs from
        // 1.4.
        r.CheckKind = 1;
        r.Capacity = 1.4;
        r.M1 = 1.5;
        r.M2 = 1.455;
        r.M3 = 1.234;
        cases.push_back({"ratio",
                         r,
                         {"", "R(allowable) = 1.4", "", kFactor140, "", "R1 =  1.50  (Unrestricted speed)",
                          "R2 =  1.46  (10 kph left lane)", "R3 =  1.23  (5 kph down centre)"}});
        r.CheckKind = 0;
        r.Capacity = 1.25;
        // This span note turns a moment check into the ratio layout although CheckKind is 0. The
        // percentage comes from the capacity, 1.25 x 100 = 125, and not from the 140 in WSF.
        r.Span.Notes = "[*NMC]";
        cases.push_back({"moment without moment capacities",
                         r,
                         {"", "R(allowable) = 1.25", "", "Corresponding to a Working Overload Factor of 125 %", "",
                          "R1 =  1.50  (Unrestricted speed)", "R2 =  1.46  (10 kph left lane)",
                          "R3 =  1.23  (5 kph down centre)"}});
    }
    {
        ResultRecord r = Moment();
        // Code 62 selects the shear lines while CheckKind still says 0. The note then makes it an
        // ultimate shear; it is written in small letters here and in capitals in other tests, so
        // case must not matter.
        r.ResultCode = 62;
        r.Span.Notes = "*vu=300";
        r.Capacity = r.WorkingCapacity = r.UltimateCapacity = 300;
        r.Capacity5kph = 350;
        r.M1 = 400.4;
        r.M2 = 320.5;
        r.M3 = 280;
        cases.push_back({"ultimate shear by its span note",
                         r,
                         {"Ultimate Shear", "Vu = 300 kN", "Vu = 350 kN.m (5 kph check)", "", kUls,
                          "V1 =  400 kN  (Unrestricted speed)", "V2 =  321 kN  (10 kph left lane)",
                          "V3 =  280 kN  (5 kph down centre)"}});
        // With neither a note nor a mark in the restriction the same record is a working-stress
        // shear. Its 5 kph line goes away even though 350 still differs from 300.
        r.Span.Notes = "";
        cases.push_back(
            {"working-stress shear",
             r,
             {"Working Stress Shear", "V = 300 kN", "", kFactor140, "", "V1 =  400 kN  (Unrestricted speed)",
              "V2 =  321 kN  (10 kph left lane)", "V3 =  280 kN  (5 kph down centre)"}});
        // The mark at the end of the restriction does the same work as the span note, which is
        // empty here.
        r.Restriction = "10 kph Edge [Vu]";
        cases.push_back({"ultimate shear by its restriction",
                         r,
                         {"Ultimate Shear", "Vu = 300 kN", "Vu = 350 kN.m (5 kph check)", "", kUls,
                          "V1 =  400 kN  (Unrestricted speed)", "V2 =  321 kN  (10 kph left lane)",
                          "V3 =  280 kN  (5 kph down centre)"}});
        // A reaction writes its effects as R1 to R3, like a ratio, but in whole kN. The ultimate
        // form leaves both factor lines empty, where ultimate shear shows its load factor.
        r.ResultCode = 53;
        r.Restriction = "5 kph Centre [Ru]";
        cases.push_back({"ultimate reaction",
                         r,
                         {"Ultimate Reaction", "Ru = 300 kN", "Ru = 350 kN.m (5 kph check)", "", "",
                          "R1 =  400 kN  (Unrestricted speed)", "R2 =  321 kN  (10 kph left lane)",
                          "R3 =  280 kN  (5 kph down centre)"}});
        r.Restriction = "5 kph Centre";
        r.Span.Notes = "*Ru=300";
        cases.push_back({"ultimate reaction by its span note",
                         r,
                         {"Ultimate Reaction", "Ru = 300 kN", "Ru = 350 kN.m (5 kph check)", "", "",
                          "R1 =  400 kN  (Unrestricted speed)", "R2 =  321 kN  (10 kph left lane)",
                          "R3 =  280 kN  (5 kph down centre)"}});
        // The plain reaction note brings the overload factor line back and drops the 5 kph line.
        r.Span.Notes = "*R=300";
        cases.push_back({"reaction",
                         r,
                         {"Reaction", "R = 300 kN", "", kFactor140, "", "R1 =  400 kN  (Unrestricted speed)",
                          "R2 =  321 kN  (10 kph left lane)", "R3 =  280 kN  (5 kph down centre)"}});
    }
    for (const Case& c : cases) {
        const ReviewView v = Show(c.r);
        ASSERT_EQ(v.display, ReviewView::Display::Value) << c.what;
        ExpectTexts(v, c.t, c.what);
    }
}

TEST_F(ReviewDisplayTest, FactorTextFollowsTheOverloadLabel)
{
    ResultRecord r = Moment();
    r.Capacity = 1.4; // a capacity below 2 is a ratio: 1.4 x 100 reads 140
    r.CheckKind = 1;
    gJobOptions.WSF = 125;
    EXPECT_EQ(Show(r).lblFactor.text, kFactor140);
    // A negative capacity is not taken as a ratio, so the percentage falls back to WSF, now 125.
    r.Capacity = -2;
    EXPECT_EQ(Show(r).lblFactor.text, "Corresponding to a Working Overload Factor of 125 %");
    // The "140% O/L" label led to the full sentence with a worked-out percentage. These other
    // labels are copied as they are after "Corresponding to", and "14" shows that the start of 140
    // is not enough.
    gDefaults.WkOverStressLabel = "125% O/L";
    EXPECT_EQ(Show(r).lblFactor.text, "Corresponding to 125% O/L");
    gDefaults.WkOverStressLabel = "14";
    EXPECT_EQ(Show(r).lblFactor.text, "Corresponding to 14");
}

TEST_F(ReviewDisplayTest, FiveKphLineShowsADifferentCapacityOrTheSecondSet)
{
    ResultRecord r = Moment();
    EXPECT_EQ(Show(r).lblMC5.text, "Mwk = 950 kN.m (5 kph check)");
    // With equal capacities there is no separate 5 kph value to show, and the line is free to name
    // the second capacity set. With set 1 it is cleared.
    r.Capacity5kph = r.Capacity;
    r.CapacitySet = 2;
    EXPECT_EQ(Show(r).lblMC5.text, "Second capacity set");
    r.CapacitySet = 1;
    EXPECT_EQ(Show(r).lblMC5.text, "");
}

TEST_F(ReviewDisplayTest, SimpleSpanShearShowsNoFiveKphLineFromItsEndShear)
{
    // A simple span's shear row keeps the vehicle's unfactored end shear where the
    // 5 kph capacity would stand: it must not be shown as a capacity.
    ResultRecord r = Moment();
    r.Plan.TypeSupport = 1;
    r.ResultCode = 62;
    r.Span.Notes = "*VU=300";
    r.Capacity = r.WorkingCapacity = r.UltimateCapacity = 300;
    r.Capacity5kph = 180;
    const ReviewView v = Show(r);
    EXPECT_EQ(v.lblGSCHead.text, "Ultimate Shear");
    EXPECT_EQ(v.lblMC.text, "Vu = 300 kN");
    EXPECT_EQ(v.lblMC5.text, "");
    // A continuous structure's row is read as the 5 kph capacity.
    r.Plan.TypeSupport = 0;
    EXPECT_EQ(Show(r).lblMC5.text, "Vu = 180 kN.m (5 kph check)");
}

// An override changes the restriction a result carries, never the kind of check shown.
TEST_F(ReviewDisplayTest, AnOverrideKeepsTheKindOfCheck)
{
    // One record for each kind of check. As before, r is changed step by step, so the later
    // records keep the "Overloaded" restriction and the effects set for the shear.
    std::vector<std::pair<const char*, ResultRecord>> checks;
    checks.push_back({"moment", Moment()});
    ResultRecord r = Moment();
    r.ResultCode = 64;
    r.Restriction = "Overloaded";
    r.Capacity = r.WorkingCapacity = r.UltimateCapacity = 300;
    r.Capacity5kph = 350;
    r.M1 = 400.4;
    r.M2 = 320.5;
    r.M3 = 310;
    checks.push_back({"working-stress shear", r});
    r.ResultCode = 54;
    r.Span.Notes = "*R=300";
    checks.push_back({"reaction", r});
    r.ResultCode = 62;
    r.Plan.TypeSupport = 1; // a simple span's end shear is no 5 kph capacity
    r.Span.Notes = "*VU=300";
    checks.push_back({"ultimate shear of a simple span", r});

    for (const auto& [what, record] : checks) {
        for (int16_t code = 1; code <= 4; ++code) {
            // Show loads the untouched record again for each code, so an override never builds on
            // the one from the round before.
            const ReviewView before = Show(record);
            results.ChangeRestriction(code);
            const ReviewView after = ReviewDisplay(results);
            const std::string label = std::string(what) + " overridden to " + std::to_string(code);
            // Pointers to members let one loop compare the same eight controls in both views.
            for (const auto control :
                 {&ReviewView::lblGSCHead, &ReviewView::lblMC, &ReviewView::lblMC5, &ReviewView::lblFactor,
                  &ReviewView::lblULSfactor, &ReviewView::lblM1, &ReviewView::lblM2, &ReviewView::lblM3})
                EXPECT_EQ((after.*control).text, (before.*control).text) << label;
            // The override replaces the whole code: a shear of 64 holds 4 afterwards, and yet its
            // shear texts must stay. The code alone therefore cannot tell the display what was
            // checked.
            EXPECT_EQ(results.mRestrictedResults[1].ResultCode, code) << label;
            // Choosing the code a record already has leaves no override text, so the label stays
            // hidden. That happens for the moment with code 2; 64, 54 and 62 differ from all four
            // choices.
            EXPECT_EQ(after.lblRestriction.visible, code != record.ResultCode) << label;
            // A second override of the same visit still knows what was checked.
            results.ChangeRestriction(static_cast<int16_t>(code % 4 + 1));
            EXPECT_EQ(ReviewDisplay(results).lblGSCHead.text, before.lblGSCHead.text) << label;
        }
    }
}

// ---- Restrictions and their colours -------------------------------------------------

TEST_F(ReviewDisplayTest, RestrictionLabelsAndColours)
{
    struct Case {
        std::string restriction, shown;
        Rgb colour;
    };
    // "10 kph Edge" and "5 kph Centre" are replaced by the labels of the results before they are
    // shown. The match is on the whole text and its case, so a trailing mark or a small first
    // letter leaves the text unchanged on light grey.
    const Case recommended[] = {
        {"OK", "OK", kRgbGreen},
        {"10 kph Edge", "10 kph left lane", kRgbYellow},
        {"5 kph Centre", "5 kph down centre", kRgbOrange},
        {"Overloaded", "Overloaded", kRgbRed},
        {"10 kph Edge [Vu]", "10 kph Edge [Vu]", kRgbLightGrey},
        {"overloaded", "overloaded", kRgbLightGrey},
    };
    for (const Case& c : recommended) {
        ResultRecord r = Moment();
        // The result code stays at 2 for all these cases, so the colour has to come from the text.
        r.Restriction = c.restriction;
        const ReviewView v = Show(r);
        EXPECT_EQ(v.lblRecRestriction.text, c.shown) << c.restriction;
        EXPECT_EQ(v.lblRecRestriction.background, c.colour) << c.restriction;
        EXPECT_EQ(v.lblRestriction.visible, false);
        EXPECT_EQ(v.lblRecomendedRestriction.visible, false);
    }
    // An override text is shown as it stands. The colours belong to the label wording here, so "10
    // kph Edge", which is translated when recommended, stays as it is and gets grey.
    const Case overrides[] = {
        {"OK", "OK", kRgbGreen},
        {"10 kph left lane", "10 kph left lane", kRgbYellow},
        {"5 kph down centre", "5 kph down centre", kRgbOrange},
        {"Overloaded", "Overloaded", kRgbRed},
        {"10 kph Edge", "10 kph Edge", kRgbLightGrey},
    };
    for (const Case& c : overrides) {
        ResultRecord r = Moment();
        r.ChangedRestriction = c.restriction;
        const ReviewView v = Show(r);
        EXPECT_EQ(v.lblRestriction.visible, true);
        EXPECT_EQ(v.lblRecomendedRestriction.visible, true);
        EXPECT_EQ(v.lblRestriction.text, c.shown);
        EXPECT_EQ(v.lblRestriction.background, c.colour) << c.restriction;
    }
}

TEST_F(ReviewDisplayTest, ValueDisplayShowsItsControlsAndTheGraphic)
{
    const ReviewView v = Show(Moment());
    for (const ControlView* c :
         {&v.frmGirderSectionCapacities, &v.frmVehicleEffects, &v.Graphic, &v.cmdBACKSECTION, &v.cmdForwardSection,
          &v.cmdChangeRestriction, &v.lblPreviousNextSection, &v.lblSS, &v.frmlinkdetails, &v.cmdViewMVEnvelopes})
        EXPECT_EQ(c->visible, true);
    ASSERT_TRUE(v.graphic.has_value());
    EXPECT_TRUE(v.graphic->drawn);
    // The caption is M1 rounded to a whole number, 1234.6 to 1235.
    EXPECT_EQ(v.graphic->lblGreenCap.text, "1235");
    EXPECT_EQ(v.frmlinkdetails.text, ""); // on no link of the route
}

// Codes 10, 13 and 21 lead to the display without values. Hidden controls get visible = false but
// no new text, so what they showed before is still in them. The restriction is written as it
// stands, on white.
TEST_F(ReviewDisplayTest, NoValueDisplayHidesTheValuesAndLeavesTheirTexts)
{
    for (const int16_t code : {10, 13, 21}) {
        ResultRecord r = Moment();
        r.ResultCode = code;
        r.Restriction = "OVERHEAD RESTRICTION 4m";
        const ReviewView v = Show(r);
        ASSERT_EQ(v.display, ReviewView::Display::NoValue);
        for (const ControlView* c : {&v.frmGirderSectionCapacities, &v.frmVehicleEffects, &v.cmdChangeRestriction,
                                     &v.lblRecomendedRestriction, &v.lblRestriction, &v.Graphic, &v.cmdForwardSection,
                                     &v.cmdBACKSECTION, &v.lblPreviousNextSection, &v.lblSS})
            EXPECT_EQ(c->visible, false) << code;
        EXPECT_EQ(v.lblRecRestriction.text, "OVERHEAD RESTRICTION 4m");
        EXPECT_EQ(v.lblRecRestriction.background, kRgbWhite);
        for (const ControlView* c : {&v.lblGSCHead, &v.lblMC, &v.lblMC5, &v.lblFactor, &v.lblM1, &v.lblM2, &v.lblM3,
                                     &v.lblULSfactor, &v.frmlinkdetails})
            EXPECT_FALSE(c->text.has_value()) << code;
        EXPECT_FALSE(v.graphic.has_value());
        // The envelope button, hidden first, follows the support type (continuous here).
        EXPECT_EQ(v.cmdViewMVEnvelopes.visible, true);
        // The structure panel is filled in this display too, so the span text is written although
        // its label is hidden.
        EXPECT_EQ(v.lblSS.text, "Span:  2     Section:  6");
    }
}

TEST_F(ReviewDisplayTest, IndexOutsideTheListShowsTheFirstAndAnEmptyListShowsNothing)
{
    ResultRecord a = Moment("1");
    ResultRecord b = Moment("2");
    // Place 5 of 2 falls back to the first record, and the display writes that 1 into results, so
    // later steps start from what is on the screen.
    EXPECT_EQ(Show({a, b}, 5).lblSN.text, "Structure Number:  1");
    EXPECT_EQ(results.mCurrentIndex, 1);
    const ReviewView none = Show(std::vector<ResultRecord>{}, 3);
    EXPECT_EQ(none.display, ReviewView::Display::NoResults);
    // An empty list has no first record to fall back to, and the index stays as it was.
    EXPECT_EQ(results.mCurrentIndex, 3);
    for (const auto& e : none.Controls()) {
        const ControlView& c = *e.view;
        // This tests whether each part is set, not its value: a visible that was set to false
        // would fail here.
        EXPECT_FALSE(c.text || c.visible || c.enabled || c.background || c.alignment) << e.name;
    }
}

// Moment gives all its records PlanIndex 1, so the buttons can only tell the visits apart by their
// numbers. At 2 the next record is 1001^, a different number, so only back is on. The label
// between the buttons is on when either of them is.
TEST_F(ReviewDisplayTest, SectionButtonsStepWithinOneStructureVisit)
{
    // 1001 twice forwards, then its return pass (1001^), then 2002.
    const std::vector<ResultRecord> list = {Moment("1001"), Moment("1001"), Moment("1001^"), Moment("2002")};
    struct Case {
        int16_t index;
        bool back, forward;
    };
    for (const Case c : {Case{1, false, true}, Case{2, true, false}, Case{3, false, false}, Case{4, false, false}}) {
        const ReviewView v = Show(list, c.index);
        EXPECT_EQ(v.cmdBACKSECTION.enabled, c.back) << c.index;
        EXPECT_EQ(v.cmdForwardSection.enabled, c.forward) << c.index;
        EXPECT_EQ(v.lblPreviousNextSection.enabled, c.back || c.forward) << c.index;
    }
}

// ---- The structure panel -------------------------------------------------------------

class StructurePanelTest : public ReviewDisplayTest {
protected:
    void SetUp() override
    {
        // The base set-up resets the store globals, so the route has to be filled in after it.
        ReviewDisplayTest::SetUp();
        // 123 stands on both links, 1001 only on the first and 2002 only on the second, which is
        // what the caption cases below build on.
        SetRoute("R1", {
                           {"AAABBB", "Town - Creek", "", "R1", "", 1, true, {"1001", "123"}},
                           {"BBBCCC", "Creek - Port", "", "R1", "", 1, true, {"123", "2002"}},
                       });
    }
    // The panel alone over a view that already holds a caption.
    ReviewView Panel(const ResultRecord& r, const std::string& caption = "earlier caption")
    {
        // The caption set beforehand shows whether the panel wrote its own or left the control
        // alone.
        ReviewView v;
        v.frmlinkdetails.text = caption;
        FillStructurePanel(r, v);
        return v;
    }
};

// The ad hoc list in ExtraRoadEnd is tried first, then the "^" of a return pass, then the links in
// order. The ad hoc test looks for the number anywhere between the brackets, without regard to
// case, so 12 is found inside "123". Without an opening bracket followed by a closing one it finds
// nothing and the later rules decide: "Smith Rd [123" gives the caption of the first link.
TEST_F(StructurePanelTest, CaptionNamesTheFirstLinkTheReverseDirectionOrTheAdHocList)
{
    struct Case {
        const char* what;
        std::string planNo, endRoad;
        std::string caption;
    };
    const Case cases[] = {
        {"on two links: the first in travel order", "123", "", "Town - Creek"},
        {"on the second link only", "2002", "", "Creek - Port"},
        {"on no link: the caption stays", "999", "", "earlier caption"},
        {"return pass", "1001^", "", "REVERSE DIRECTION"},
        {"ad hoc", "123", "Smith Rd [123, 456] (C)", "ADDITIONAL AD-HOC STRUCTURES"},
        {"ad hoc, contained in a listed number", "12", "Smith Rd [123, 456]", "ADDITIONAL AD-HOC STRUCTURES"},
        {"ad hoc in small letters", "45A", "Smith Rd [123, 45a]", "ADDITIONAL AD-HOC STRUCTURES"},
        {"ad hoc wins over the return pass", "123^", "[123^]", "ADDITIONAL AD-HOC STRUCTURES"},
        {"text outside the brackets is not searched", "777", "Rd 777 [123] 777", "earlier caption"},
        {"no closing bracket", "123", "Smith Rd [123", "Town - Creek"},
        {"closing bracket first", "123", "Smith Rd ]123[", "Town - Creek"},
    };
    for (const Case& c : cases) {
        gRouteHeader.ExtraRoadEnd = c.endRoad;
        ResultRecord r = Moment(c.planNo);
        EXPECT_EQ(Panel(r).frmlinkdetails.text, c.caption) << c.what;
    }
    // The value display clears the caption first; the no-value display leaves it.
    gRouteHeader.ExtraRoadEnd.clear();
    EXPECT_EQ(Show(Moment("999")).frmlinkdetails.text, "");
    EXPECT_EQ(Show(Moment("123")).frmlinkdetails.text, "Town - Creek");
    ResultRecord noValue = Moment("123");
    // Code 10 takes the display without values, and the panel still writes the caption because 123
    // is on a link.
    noValue.ResultCode = 10;
    EXPECT_EQ(Show(noValue).frmlinkdetails.text, "Town - Creek");
}

TEST_F(StructurePanelTest, IdentityAndSpanLabels)
{
    ResultRecord r = Moment("1001^");
    r.Plan.TypeGirder = 4;
    r.Span.Notes = "[B] *VU=300";
    r.Span.GirderSpacing1 = 2.25;
    ReviewView v = Panel(r);
    EXPECT_EQ(v.lblSN.text, "Structure Number:  1001^");
    EXPECT_EQ(v.lblDY.text, "Design Year:  1975");
    EXPECT_EQ(v.lblDS.text, "Design Vehicle:  T44");
    EXPECT_EQ(v.lblSName.text, "Structure Name:  Creek Bridge");
    EXPECT_EQ(v.lblTOG.text, "Type of girder:  Box");
    EXPECT_EQ(v.lblTOS.text, "Type of Support:  Continuous");
    EXPECT_EQ(v.lblSS.text, "Span:  2     Section:  6");
    EXPECT_EQ(v.lblSS.alignment, TextAlign::Left);
    EXPECT_EQ(v.cmdViewMVEnvelopes.visible, true);
    EXPECT_EQ(v.lblSnote.text, "Span note:  [B] *VU=300");
    EXPECT_EQ(v.lblNOS.text, "No. of Spans:  3");
    EXPECT_EQ(v.lblSL.text, "Span length (m) :  12.5");
    EXPECT_EQ(v.lblGS.text, "Girder spacing (m) :  2.25");

    // A simple span is named without its section, centred, and the envelope button is hidden.
    // Girder type 9 has no word, so only the fixed part of that label remains.
    r.Plan.TypeSupport = 1;
    r.Plan.TypeGirder = 9;
    v = Panel(r);
    EXPECT_EQ(v.lblTOG.text, "Type of girder:  ");
    EXPECT_EQ(v.lblTOS.text, "Type of Support:  Simply Supported");
    EXPECT_EQ(v.lblSS.text, "Span:  2");
    EXPECT_EQ(v.lblSS.alignment, TextAlign::Centre);
    EXPECT_EQ(v.cmdViewMVEnvelopes.visible, false);

    // An unknown support type: no word, span alone centred, the envelope button as it was.
    r.Plan.TypeSupport = 2;
    v = Panel(r);
    EXPECT_EQ(v.lblTOS.text, "Type of Support:  ");
    EXPECT_EQ(v.lblSS.text, "Span:  2");
    EXPECT_EQ(v.lblSS.alignment, TextAlign::Centre);
    EXPECT_FALSE(v.cmdViewMVEnvelopes.visible.has_value());
    // The whole value display leaves the button unset as well, so it does not show the button
    // itself but relies on the panel to do so.
    EXPECT_FALSE(Show(r).cmdViewMVEnvelopes.visible.has_value());
    r.ResultCode = 12; // hidden by the no-value display, and left so
    EXPECT_EQ(Show(r).cmdViewMVEnvelopes.visible, false);
}

// Code 21 replaces both comment lines. Otherwise the text is Comments, a line break and Comments2,
// and a note on clearances or incomplete data appears only when both are blank. A forced
// restriction is added at the very end with no break of its own, so it runs straight on from a
// second line such as "Tied arch".
TEST_F(StructurePanelTest, CommentsNotesAndForcedRestrictions)
{
    struct Case {
        const char* what;
        std::string comments, comments2;
        int16_t code, forced;
        double clearance, barrier;
        std::string text;
    };
    // The number follows the equals sign with a space when it is not negative, and the minus sign
    // takes that place otherwise: "= 0.5" but "=-0.5".
    const std::string clearanceNote = "\n\nNOTE: Vertical or horizontal clearances exceeded!\n"
                                      "Vertical clearance under bridge =";
    const std::string incomplete =
        "\n\nIncomplete data may be due to unspecified vertical or horizontal clearances, missing or incomplete span "
        "data or design vehicle data, or missing moment or shear capacities.  Please check the structure data "
        "carefully.";
    // Leading blanks of the first line are dropped and trailing ones kept, as "  Old deck " shows.
    // The marks <LF>, <CR> and the pair <CR><LF> each become a single line break.
    const Case cases[] = {
        {"blank, code 11", "  ", "", 11, 0, 4.5, 7.25, clearanceNote + " 4.5 m;    Barrier width = 7.25 m"},
        {"blank, code 10, signed forms", "", " ", 10, 0, 0.5, -0.5, clearanceNote + " 0.5 m;    Barrier width =-0.5 m"},
        {"blank, code 13", "", "", 13, 0, 0, 0, incomplete},
        {"comments, code 11", "Low bridge", "", 11, 0, 4.5, 7, "Low bridge\n"},
        {"comments, code 13", "", "(2 Capacity sets defined)", 13, 0, 0, 0, "\n(2 Capacity sets defined)"},
        {"blank, code 4", "", "", 4, 0, 0, 0, "\n"},
        {"code 21", "Anything", "else", 21, 0, 0, 0, "Structure is not in the Orvex Database"},
        {"code 21, forced", "Anything", "", 21, 9, 0, 0,
         "Structure is not in the Orvex DatabaseFORCED RESTRICTION:- No Access"},
        {"forced 2, blank second line", "  Old deck ", "", 4, 2, 0, 0,
         "Old deck \nFORCED RESTRICTION:- 5kph down centre"},
        {"forced 1 after the second line", "Old deck", "Tied arch", 4, 1, 0, 0,
         "Old deck\nTied archFORCED RESTRICTION:- 10kph along edge"},
        {"forced 8", "", "x", 4, 8, 0, 0, "\nxFORCED RESTRICTION:- Bypass this bridge"},
        {"forced 3 adds nothing", "Old deck", "", 4, 3, 0, 0, "Old deck\n"},
        {"line marks", "One<LF>Two<CR>", "Three<CR><LF>Four", 4, 0, 0, 0, "One\nTwo\nThree\nFour"},
    };
    for (const Case& c : cases) {
        ResultRecord r = Moment();
        r.Plan.Comments = c.comments;
        r.Plan.Comments2 = c.comments2;
        r.ResultCode = c.code;
        r.Plan.TypeRestriction = c.forced;
        r.Plan.VertClearance = c.clearance;
        r.Plan.BarrierWidth = c.barrier;
        const ReviewView v = Panel(r);
        EXPECT_EQ(v.rtbComments.text, c.text) << c.what;
        // The forced text is set for any value above 0 in the table, including 3, which adds
        // nothing to the comments.
        if (c.forced > 0) EXPECT_TRUE(v.forcedRestrictionText.has_value()) << c.what;
        else EXPECT_FALSE(v.forcedRestrictionText.has_value()) << c.what;
    }
}

} // namespace
} // namespace orvex
