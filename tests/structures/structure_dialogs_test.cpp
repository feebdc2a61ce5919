// The structure form's dialogs without their windows: the shear/reaction text, the
// K-factor grid and the distribution-factor table, what each shows and what OK stores.
#include "structures/structure_dialogs.h"
#include "structures/structure_form_fixture.h"

namespace orvex {
namespace {

using test::StructureFormTest;

// OK writes the edited text to two places, the group's note in the record and the comment box of
// that set's page, so the page is right without another display. Load only copies text into the
// dialog, which is why one dropped without OK leaves the record alone.
TEST_F(StructureFormTest, ShearReactionDialogEditsASpanComment)
{
    SetContinuousStructure(1);
    StructureFormModel form = Loaded();
    form.UpdateDisplay();
    for (int set = 1; set <= 2; ++set) {
        SCOPED_TRACE(set);
        ASSERT_TRUE(ShearReactionModel::CanOpen(set, 1));
        ShearReactionModel dialog;
        dialog.Load(set, ShearReactionModel::SpanOfBox(form.Page(set).txtSpanNo), form.rtbComments);
        EXPECT_EQ(dialog.txtComments, "group 1 set " + std::to_string(set));
        dialog.txtComments = "*V=450 *R=300";
        dialog.OK(form);
        EXPECT_EQ(gSpanNotes(1, set).Comment, "*V=450 *R=300");
        EXPECT_EQ(form.Page(set).txtSpanComment, "*V=450 *R=300");
    }
    // Cancel: the edits are dropped.
    ShearReactionModel dialog;
    dialog.Load(1, 1, form.rtbComments);
    dialog.txtComments = "edited";
    EXPECT_EQ(gSpanNotes(1, 1).Comment, "*V=450 *R=300");
}

TEST_F(StructureFormTest, ShearReactionDialogOpensOnlyForAGroupOfTheRecord)
{
    // With two groups, 1 and 2 are the numbers that open. Set 0 with group 0 stands for the
    // structure's own comments and needs no group.
    SetContinuousStructure(2);
    EXPECT_TRUE(ShearReactionModel::CanOpen(0, 0));
    EXPECT_TRUE(ShearReactionModel::CanOpen(2, 2));
    EXPECT_FALSE(ShearReactionModel::CanOpen(1, 3));
    EXPECT_FALSE(ShearReactionModel::CanOpen(1, 0));
    EXPECT_FALSE(ShearReactionModel::CanOpen(2, -1));
    // Halves round to the even number: 2.5 gives 2 and 3.5 gives 4. An empty box gives 0 and a
    // number beyond 16 bits gives -1, both of which CanOpen refuses for a capacity set.
    EXPECT_EQ(ShearReactionModel::SpanOfBox("2.5"), 2);
    EXPECT_EQ(ShearReactionModel::SpanOfBox("3.5"), 4);
    EXPECT_EQ(ShearReactionModel::SpanOfBox(""), 0);
    EXPECT_EQ(ShearReactionModel::SpanOfBox("99999"), -1);
}

TEST_F(StructureFormTest, ShearReactionDialogEditsTheStructureComments)
{
    SetSimpleStructure();
    gPlan.Comments = "one<CR><LF>two";
    gPlan.Comments2 = "three";
    StructureFormModel form = Loaded();
    form.UpdateDisplay();
    ShearReactionModel dialog;
    dialog.Load(0, 0, form.rtbComments);
    EXPECT_EQ(dialog.txtComments, "one\r\ntwo three");
    dialog.txtComments = "one\r\ntwo *V=12";
    // The dialog already holds the merged text, so OK must empty Comments2; otherwise the next
    // display would append "left over" to the comments.
    gPlan.Comments2 = "left over";
    dialog.OK(form);
    EXPECT_EQ(gPlan.Comments, "one\r\ntwo *V=12");
    EXPECT_EQ(gPlan.Comments2, "");
    EXPECT_EQ(form.rtbComments, "one\r\ntwo *V=12");

    // On a continuous structure with two sets the comments box warns of the marker.
    SetContinuousStructure();
    form.UpdateDisplay();
    dialog.Load(0, 0, form.rtbComments);
    dialog.txtComments = "*R=90";
    ui.Answer(vbOK);
    dialog.OK(form);
    EXPECT_EQ(ui.MessageTexts().size(), 1u);
}

TEST_F(StructureFormTest, KFactorGridAndItsFlag)
{
    SetSimpleStructure(); // K-factors 0.02 and 0
    GridModel grid;
    FillKFactorGrid(grid);
    ASSERT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.TextMatrix(0, 0), "Span Group Number");
    EXPECT_EQ(grid.TextMatrix(0, 1), "K-Factor");
    EXPECT_EQ(grid.TextMatrix(1, 0), "1     ");
    // K-factors show four decimals, padded with blanks to ten characters. StoreKFactors takes such
    // padded text back, as the "1.25    " case shows.
    EXPECT_EQ(grid.TextMatrix(1, 1), "0.0200    ");
    EXPECT_EQ(grid.TextMatrix(2, 1), "0.0000    ");

    struct Case {
        std::string k1, k2;
        double v1, v2;
        int16_t flag;
    };
    // The flag is 1 when either group's K-factor is above 0.01. An empty cell, "-" and "." count
    // as 0. The cases share one record, so the third also proves that a flag set by the second is
    // cleared again.
    const std::vector<Case> cases = {
        {"0.005", "0.005", 0.005, 0.005, 0},
        {"0.02", "0.005", 0.02, 0.005, 1},
        {"0.01", "", 0.01, 0, 0}, // 0.01 is not above 0.01
        {"-", ".", 0, 0, 0},
        {"1.25    ", "0", 1.25, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k1 + "|" + c.k2);
        grid.SetTextMatrix(1, 1, c.k1);
        grid.SetTextMatrix(2, 1, c.k2);
        StoreKFactors(grid);
        EXPECT_EQ(gSpanGroups[1].KFactor, c.v1);
        EXPECT_EQ(gSpanGroups[2].KFactor, c.v2);
        EXPECT_EQ(gPlan.KFactorFlag, c.flag);
    }
}

TEST_F(StructureFormTest, DistributionFactorTableShowsTheStoredRows)
{
    SetSimpleStructure();
    gPlan.PlanNo = " 1021 ";
    EXPECT_EQ(DistributionFactorsCaption(), "Distribution Factors for Structure No:  1021");
    GridModel grid;
    FillDistributionFactorGrid(grid);
    ASSERT_EQ(grid.Rows(), 15);
    for (int c = 0; c < 5; ++c) EXPECT_EQ(grid.TextMatrix(0, c), kDistributionFactorHeadings[static_cast<size_t>(c)]);
    // Numbers come with a blank in the sign's place and without a zero before the point: 0.46
    // shows as " .46".
    const std::vector<std::string> row1 = {" 2.5", " 4", " .46", " .5", " .6"};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(grid.TextMatrix(1, c), row1[static_cast<size_t>(c)]);
    EXPECT_EQ(grid.TextMatrix(3, 0), "");
}

TEST_F(StructureFormTest, DistributionFactorOkStoresEveryRowBack)
{
    // No rows, a partly filled table, exactly the 14 rows of the smallest table, and 20 rows, for
    // which the grid grows to 21 with its heading.
    for (int rows : {0, 3, 14, 20}) {
        SCOPED_TRACE(rows);
        // Element 0 is not a row: stored rows start at 1, hence the extra element here and in the
        // sizes checked below.
        gPlanDFs.assign(static_cast<size_t>(rows) + 1, DistFactor{});
        for (int i = 1; i <= rows; ++i)
            gPlanDFs[static_cast<size_t>(i)] = {2.5 + 0.25 * i, static_cast<int16_t>(i % 3 * 4), 0.46, 0.5 + 0.001 * i,
                                                0.6};
        const std::vector<DistFactor> stored = gPlanDFs;
        GridModel grid;
        FillDistributionFactorGrid(grid);
        EXPECT_EQ(grid.Rows(), std::max(15, rows + 1));
        EXPECT_TRUE(StoreDistributionFactors(grid));
        EXPECT_EQ(gPlanDFs, stored);
    }
    // A blank axle width ends the table.
    GridModel grid;
    FillDistributionFactorGrid(grid);
    // The loop left 20 rows. The blank in row 5 keeps rows 1 to 4 and drops the filled ones after
    // it, so the size is 4 plus the unused element 0.
    grid.SetTextMatrix(5, 0, "  ");
    StoreDistributionFactors(grid);
    EXPECT_EQ(gPlanDFs.size(), 5u);
}

TEST_F(StructureFormTest, NegativeDistributionFactorIsStoredAndWarnedOf)
{
    gPlanDFs.assign(4, DistFactor{});
    gPlanDFs[1] = {2.5, 4, 0.46, 0.5, 0.6};
    gPlanDFs[2] = {3, 8, 0.5, -0.55, 0.66};
    // Two negative factors in one row still give one message, which names the row and not the
    // factor.
    gPlanDFs[3] = {3.5, 8, -0.1, 0.5, -0.6};
    GridModel grid;
    FillDistributionFactorGrid(grid);
    ui.Answer(vbOK).Answer(vbOK);
    // False reports the negative factors, but the rows are stored all the same.
    EXPECT_FALSE(StoreDistributionFactors(grid));
    EXPECT_EQ(
        ui.MessageTexts(),
        (std::vector<std::string>{
            "WARNING!  A negative DF has been found in axle  2.\r\nNegative factors are not allowed - please correct.",
            "WARNING!  A negative DF has been found in axle  3.\r\nNegative factors are not allowed - please "
            "correct."}));
    EXPECT_EQ(gPlanDFs.size(), 4u);
    EXPECT_EQ(gPlanDFs[2].DF2, -0.55);
}

} // namespace
} // namespace orvex
