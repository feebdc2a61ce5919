// The span table of the structure form: what its after-edit refuses and where it moves,
// and the totals of its rows.
#include "structures/structure_form_fixture.h"

namespace orvex {
namespace {

using test::StructureFormTest;

const std::string kNotesWarning = "WARNING!  Shear & reaction capacities for bridges with 2 capacity sets must\r\n"
                                  "be entered in the 'Span Comment' field of the 'Capacity Set ...' tabs.";

// The edit is checked in column 3 of row 2. A refused value is reset to 0 and the cursor stays
// there with the editor open; an accepted one stays as typed and the cursor goes on to column 4.
TEST_F(StructureFormTest, SpanTableRefusesADlaOfOneOrMore)
{
    struct Case {
        std::string dla;
        bool refused;
    };
    // 0.9995 is refused although it is below 1, so the limit lies above 0.999 and no higher than
    // 0.9995.
    for (const Case& c : {Case{"0.999", false}, Case{"0.9995", true}, Case{"1", true}, Case{".5", false}}) {
        SCOPED_TRACE(c.dla);
        // One scripted ui serves the whole loop; without this, the box of a refused case would
        // still be listed when the next case is checked.
        ui.Clear();
        SetSimpleStructure();
        StructureFormModel form = Loaded();
        form.UpdateDisplay();
        GridModel& grid = form.itGridSpanDetails;
        grid.SetTextMatrix(2, 3, c.dla);
        grid.Row = 2;
        grid.Col = 3;
        // Scripted only where a box is due, since TearDown fails on an answer that was never used.
        if (c.refused) ui.Answer(vbOK);
        form.itGridSpanDetails_AfterEdit(2);
        if (c.refused) {
            EXPECT_EQ(ui.MessageTexts(),
                      std::vector<std::string>{"ERROR!  The DLA value for span  2 must be less than 1.0"});
            EXPECT_EQ(grid.TextMatrix(2, 3), "0");
            EXPECT_EQ(grid.Col, 3);
            EXPECT_TRUE(grid.EditorOpen);
        } else {
            EXPECT_TRUE(ui.Shown().empty());
            EXPECT_EQ(grid.TextMatrix(2, 3), c.dla);
            EXPECT_EQ(grid.Col, 4);
            EXPECT_FALSE(grid.EditorOpen);
        }
    }
}

TEST_F(StructureFormTest, SpanTableCutsShearMarkersOfTwoCapacitySets)
{
    struct Case {
        std::string notes, kept;
    };
    // The cut takes everything from the marker on, so "[B]" after "*R=20" goes too, and so do the
    // blanks before the marker. Lower-case markers count as well.
    const std::vector<Case> cases = {
        {"[HL] *V=300", "[HL]"},
        {"*R=20 [B]", ""},
        {"[C]  *v=5 *R=4", "[C]"},
        {"[D] *r=1 *V=2", "[D] *r=1"}, // cut at the first "*V" when there is one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notes);
        ui.Clear();
        SetContinuousStructure();
        StructureFormModel form = Loaded();
        form.UpdateDisplay();
        GridModel& grid = form.itGridSpanDetails;
        grid.SetTextMatrix(1, 6, c.notes);
        // A DLA of 2 would be refused on its own, so a second message would show up in the list
        // compared below.
        grid.SetTextMatrix(1, 3, "2"); // not tested after the warning
        grid.Row = 1;
        grid.Col = 6;
        ui.Answer(vbOK);
        form.itGridSpanDetails_AfterEdit(1);
        EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{kNotesWarning});
        EXPECT_EQ(grid.TextMatrix(1, 6), c.kept);
        EXPECT_EQ(grid.Col, 6);
        EXPECT_TRUE(grid.EditorOpen);
    }
}

TEST_F(StructureFormTest, SpanTableKeepsShearMarkersOfOneCapacitySet)
{
    // The support type makes no difference here: with one capacity set the marker stays and no box
    // is shown.
    for (bool simple : {true, false}) {
        SCOPED_TRACE(simple);
        if (simple) {
            SetSimpleStructure();
        } else {
            SetContinuousStructure();
            gPlan.OneCapacitySet = true;
        }
        StructureFormModel form = Loaded();
        form.UpdateDisplay();
        form.itGridSpanDetails.SetTextMatrix(1, 6, "[B] *V=300");
        form.itGridSpanDetails.Col = 6;
        form.itGridSpanDetails_AfterEdit(1);
        EXPECT_EQ(form.itGridSpanDetails.TextMatrix(1, 6), "[B] *V=300");
        EXPECT_TRUE(ui.Shown().empty());
    }
}

TEST_F(StructureFormTest, SpanTableMovesToTheNextCell)
{
    SetSimpleStructure();
    StructureFormModel form = Loaded();
    form.UpdateDisplay();
    GridModel& grid = form.itGridSpanDetails;
    struct Case {
        int row, col, nextRow, nextCol;
    };
    // Column 6 is the last: from there the cursor goes to column 1 of the next row, or of the same
    // row when it is already the last, as in 2,6 to 2,1.
    for (const Case& c : {Case{1, 1, 1, 2}, Case{1, 6, 2, 1}, Case{2, 6, 2, 1}, Case{2, 4, 2, 5}}) {
        grid.Row = c.row;
        grid.Col = c.col;
        form.itGridSpanDetails_AfterEdit(c.row);
        EXPECT_EQ(grid.Row, c.nextRow) << c.row << "," << c.col;
        EXPECT_EQ(grid.Col, c.nextCol) << c.row << "," << c.col;
    }
    // The last case left the cursor in column 5, which is what the check after this call relies
    // on.
    form.itGridSpanDetails_AfterEdit(-1); // no row: nothing
    EXPECT_EQ(grid.Col, 5);
}

TEST_F(StructureFormTest, SpanTotalsOfTheTable)
{
    SetSimpleStructure();
    StructureFormModel form = Loaded();
    form.UpdateDisplay();
    GridModel& grid = form.itGridSpanDetails;
    // The heading row, the structure's two groups and one added row.
    grid.SetRows(4);
    grid.SetTextMatrix(3, 1, "2");
    grid.SetTextMatrix(3, 2, ""); // spans without a length: counted, no group
    form.txtNumberOfSpans = "5";
    form.UpdateSpanDetails();
    EXPECT_EQ(form.txtSpansTotal, "5");
    // 2 x 12.5 + 1 x 20.1 = 45.1; the added row brings the spans to 2 + 1 + 2 = 5 but adds no
    // length.
    EXPECT_EQ(form.txtLengthTotal, "45.1");
    EXPECT_EQ(form.txtGroupTotal, "2");
    // The record started with 3 spans, so this shows that the update reaches it too.
    EXPECT_EQ(gPlan.NumSpans, 5);
}

} // namespace
} // namespace orvex
