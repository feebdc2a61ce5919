// The Vehicle tab's axle grid without a window: key sequences typed on the grid and into
// its edit box, clicks, the row commands and the axle-count box, checked against the cell
// texts, totals, current cell and vehicle record they must leave.
#include "app/job_entry_model.h"
#include "platform/vb_format.h"
#include "store/database_fixture.h"
#include "store/helpers.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

// One row of the grid as a test states it. The spacing of the first axle counts in the overall
// length like the others: twelve axles at 1.5 give 18.00, not 16.50.
struct Axle {
    double load, spacing, width;
};

class AxleGridTest : public test::DatabaseTest {
protected:
    // The defaults are global, so they are set again for each test once the base fixture is up. W1
    // decides the modified loads: a width up to 3.0 leaves the load as it is, a wider one scales
    // it by W1 / width.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        gDefaults.C1 = 1.0;
        gDefaults.C2 = 3.0;
        gDefaults.W1 = 3.0;
    }

    AxleGridModel& Grid() { return model.grdAxleLoadData; }
    // Row 0 is the heading and column 0 the axle number; columns 1 to 4 hold load, spacing, width
    // and modified load.
    std::string Cell(int r, int c) { return Grid().Text(r, c); }
    std::pair<int, int> Current() { return {Grid().row, Grid().col}; }
    std::string Label(const char* name) { return model.Controls().Text(name); }

    // The job's vehicle shown on the tab.
    void Show(const std::vector<Axle>& axles)
    {
        KVVehicle& v = gCurrentKVV;
        // Cleared first, as the record is global and would otherwise carry fields over from the
        // vehicle shown before.
        v = KVVehicle{};
        v.Name = "Test train";
        v.NumberOfAxles = static_cast<int16_t>(axles.size());
        // The arrays count axles from 1, so each has one element more than there are axles and
        // element 0 stays 0. A vehicle without axles still gets arrays of length one.
        v.AxleLoad.assign(axles.size() + 1, 0.0);
        v.AxleSpacing.assign(axles.size() + 1, 0.0);
        v.AxleWidth.assign(axles.size() + 1, 0.0);
        for (size_t i = 0; i < axles.size(); ++i) {
            v.AxleLoad[i + 1] = axles[i].load;
            v.AxleSpacing[i + 1] = axles[i].spacing;
            v.AxleWidth[i + 1] = axles[i].width;
        }
        // The display is rebuilt from the record, but the grid's remembered cell survives from
        // earlier edits and influences which cell becomes current. Tests that need a given start
        // cell therefore call SetCurrent afterwards.
        model.UpdateDisplay();
    }

    // Keys as a user types them: on the grid while no edit is open, into the edit box
    // while one is; "\n" is Enter, "\b" Backspace, "@r,c;" a click on a cell. The box
    // loses the focus when Enter hides it or a click goes elsewhere, and commits.
    void Keys(const std::string& keys)
    {
        for (size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == '@') {
                // A click must be written in full, with both comma and semicolon: "@2,3;" gives
                // row 2 and column 3, and i then stands on the semicolon, which the loop steps
                // over.
                const size_t comma = keys.find(',', i), end = keys.find(';', i);
                Grid().SetCurrent(std::stoi(keys.substr(i + 1, comma - i - 1)),
                                  std::stoi(keys.substr(comma + 1, end - comma - 1)));
                // The current cell has already moved to the clicked one when the box commits, so
                // the commit has to go by the cell being edited and not by the current one.
                if (Grid().editorOpen) model.txtGridInformation_LostFocus(Grid().editText);
                i = end;
                continue;
            }
            // The cast keeps characters above 127 from becoming negative key codes where char is
            // signed.
            const int key = keys[i] == '\n' ? 13 : keys[i] == '\b' ? 8 : static_cast<unsigned char>(keys[i]);
            if (!Grid().editorOpen) {
                // The key that opens the box goes to the grid alone and is not sent again to the
                // box. In "12\n" the grid gets the 1, the box gets the 2 and the Enter.
                model.grdAxleLoadData_KeyPress(key);
                continue;
            }
            bool closed = false;
            model.txtGridInformation_KeyPress(key, closed);
            // Enter only reports that the box closed; the text reaches the cell through the lost
            // focus, so leaving this call out would lose the edit.
            if (closed) model.txtGridInformation_LostFocus(Grid().editText);
        }
    }

    // The count typed into the axle-count box, which then loses the focus.
    bool AxleCount(const std::string& count)
    {
        model.SetText("txtKVVNumberOfAxles", count);
        return model.txtKVVNumberOfAxles_LostFocus();
    }

    JobEntryModel model;
};

TEST_F(AxleGridTest, ANewVehicleIsTypedAxleByAxle)
{
    Show({});
    EXPECT_EQ(Grid().Rows(), 1);
    EXPECT_EQ(Current(), std::make_pair(0, 1)); // the remembered cell (0, 0), advanced
    EXPECT_FALSE(AxleCount("3"));
    EXPECT_EQ(Grid().Rows(), 4);
    EXPECT_EQ(Current(), std::make_pair(1, 1));
    EXPECT_EQ(Cell(3, 0), "3");

    // Load, spacing and width of axle 1. Each Enter moves one column to the right, and the one
    // after the width goes to the load of the next row.
    Keys("12\n0\n2.5\n");
    EXPECT_EQ(Current(), std::make_pair(2, 1));
    EXPECT_EQ(Cell(2, 1), "12"); // pre-filled from the axle above
    EXPECT_EQ(Cell(1, 4), "12.00");
    // On a pre-filled cell the first Enter opens the box and the second accepts its text, so the
    // 12 is taken over without retyping.
    Keys("\n\n");
    EXPECT_EQ(Current(), std::make_pair(2, 2));
    EXPECT_EQ(Cell(2, 2), "0");
    Keys("1.5\n4\n");
    EXPECT_EQ(Current(), std::make_pair(3, 1));
    EXPECT_EQ(Cell(2, 4), "9.00"); // 12 x 3 / 4
    Keys("10\n3.2\n2.5\n");
    // The last row's width leaves its load current; no row is added.
    EXPECT_EQ(Current(), std::make_pair(3, 1));
    EXPECT_EQ(Grid().Rows(), 4);
    // Mass is 12 + 12 + 10 = 34, weight 34 x 9.8 = 333.20 and length 0 + 1.5 + 3.2 = 4.70.
    EXPECT_EQ(Label("lblGrossMassTxt"), "34.00");
    EXPECT_EQ(Label("lblGrossWeightTxt"), "333.20");
    EXPECT_EQ(Label("lblOverallLengthTxt"), "4.70");
    // The remembered cell is the last one committed, (3, 3), which here differs from the current
    // cell (3, 1).
    EXPECT_EQ(Grid().mAxleGridRow, 3);
    EXPECT_EQ(Grid().mAxleGridCol, 3);

    // The typed cells are read back into the record before it is checked. The overall width is the
    // widest axle's, 4, and not a sum.
    model.ReadFromDisplay();
    EXPECT_EQ(gCurrentKVV.NumberOfAxles, 3);
    EXPECT_EQ(gCurrentKVV.AxleLoad, (std::vector<double>{0, 12, 12, 10}));
    EXPECT_EQ(gCurrentKVV.AxleSpacing, (std::vector<double>{0, 0, 1.5, 3.2}));
    EXPECT_EQ(gCurrentKVV.AxleWidth, (std::vector<double>{0, 2.5, 4, 2.5}));
    EXPECT_EQ(gCurrentKVV.OverallLength, 4.7);
    EXPECT_EQ(gCurrentKVV.OverallWidth, 4);
}

// One key sequence and the state it must leave. A case that omits topRow expects the grid
// unscrolled, at row 1.
struct KeyCase {
    const char* name;
    std::vector<Axle> axles;
    std::pair<int, int> start;
    std::string keys;
    std::vector<std::tuple<int, int, std::string>> cells; // row, column, text
    std::pair<int, int> current;
    std::string mass, length;
    int topRow = 1;
};

TEST_F(AxleGridTest, KeySequencesLeaveTheCellsTotalsAndCurrentCellPrescribed)
{
    // Untouched, these two give a mass of 25.50 and a length of 1.20, so a case expecting other
    // totals shows what its keys changed.
    const std::vector<Axle> two{{10, 0, 2.5}, {15.5, 1.2, 2.5}};
    // Eleven loads of 8 make the 88.00 and twelve spacings of 1.5 the 18.00 expected below.
    std::vector<Axle> twelve(12, Axle{8, 1.5, 2.5});
    twelve[11].load = 0; // the last axle has no load yet
    // In the first case the click goes to (2, 3), yet the 5 lands in (1, 1) and the current cell
    // ends on (1, 2), the one after the edited cell; the mass is 5 + 15.5 = 20.50. In the wide
    // case the modified load is 15.5 x 3 / 4 = 11.625, shown as 11.63, while the mass keeps the
    // unmodified 15.5.
    const KeyCase cases[] = {
        {"a click elsewhere commits into the edited cell and moves on from it",
         two,
         {1, 1},
         "5@2,3;",
         {{1, 1, "5"}, {2, 3, "2.50"}},
         {1, 2},
         "20.50",
         "1.20"},
        {"a dropped letter opens the box on the cell's text, all selected",
         two,
         {1, 1},
         "e",
         {{1, 1, "10.00"}},
         {1, 1},
         "25.50",
         "1.20"},
        {"the letter is dropped and the text typed after it replaces the selection",
         two,
         {1, 1},
         "ex7\n",
         {{1, 1, "7"}, {1, 4, "7.00"}},
         {1, 2},
         "22.50",
         "1.20"},
        {"backspace empties the selected text: an empty cell reads 0",
         two,
         {2, 1},
         "\b\n",
         {{2, 1, ""}, {2, 4, "0.00"}},
         {2, 2},
         "10.00",
         "1.20"},
        {"a spacing is shown as typed until the next refresh",
         two,
         {2, 2},
         "1.255\n",
         {{2, 2, "1.255"}},
         {2, 3},
         "25.50",
         "1.25"},
        {"text typed into the modified load is replaced by the computed value",
         two,
         {1, 4},
         "99\n",
         {{1, 4, "10.00"}},
         {1, 4},
         "25.50",
         "1.20"},
        {"Enter opens and Enter accepts: the cell keeps its text and the cell moves on",
         two,
         {1, 2},
         "\n\n",
         {{1, 2, "0.00"}},
         {1, 3},
         "25.50",
         "1.20"},
        {"a width wider than W1 renews the row's modified load at once",
         two,
         {2, 3},
         "4\n",
         {{2, 3, "4"}, {2, 4, "11.63"}, {2, 0, "2"}},
         {2, 1},
         "25.50",
         "1.20"},
        {"1.2.3 stays as typed, adds nothing to the mass and has no modified load",
         two,
         {1, 1},
         "1.2.3\n",
         {{1, 1, "1.2.3"}, {1, 4, ""}},
         {1, 2},
         "15.50",
         "1.20"},
        {"a long train scrolls once the width of an axle beyond the tenth is in",
         twelve,
         {11, 3},
         "2.5\n",
         {{11, 3, "2.5"}},
         {12, 1},
         "88.00",
         "18.00",
         2},
        {"no scroll from the tenth axle", twelve, {10, 3}, "2.5\n", {{10, 3, "2.5"}}, {11, 1}, "88.00", "18.00", 1},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Show(c.axles);
        Grid().SetCurrent(c.start.first, c.start.second);
        Keys(c.keys);
        for (const auto& [r, col, text] : c.cells) EXPECT_EQ(Cell(r, col), text) << r << "," << col;
        EXPECT_EQ(Current(), c.current);
        EXPECT_EQ(Label("lblGrossMassTxt"), c.mass);
        EXPECT_EQ(Label("lblOverallLengthTxt"), c.length);
        EXPECT_EQ(Grid().topRow, c.topRow);
        // The case that types a lone letter ends with the box open. Enter closes it, so that the
        // next case's first key goes to the grid again.
        if (Grid().editorOpen) Keys("\n");
    }
    // After a refresh the spacing typed as 1.255 shows with two decimals.
    Show({{10, 0, 2.5}, {15.5, 1.2, 2.5}});
    Grid().SetCurrent(2, 2);
    Keys("1.255\n");
    model.ReadFromDisplay();
    model.UpdateDisplay();
    // The expected text comes from Format itself, so the check does not depend on which way 1.255
    // rounds; the length of four pins the two decimals.
    EXPECT_EQ(Cell(2, 2), Format(1.255, "0.00"));
    EXPECT_EQ(Cell(2, 2).size(), 4u);
}

TEST_F(AxleGridTest, InsertDeleteAndReplicateOnTheHeadingMiddleAndLastRows)
{
    const std::vector<Axle> three{{10, 0, 2.5}, {12, 1.5, 2.5}, {14, 3, 4}};
    struct RowCase {
        const char* command;
        int row;
        std::vector<std::string> loads; // column 1 of rows 1..n
        std::vector<std::string> numbers;
        std::string mass;
    };
    // Insert puts an empty row below the current one, so on the heading it becomes row 1, and it
    // adds nothing to the mass. Replicate overwrites the row below: from row 2 the 14 becomes 12
    // and the mass 10 + 12 + 12 = 34.00. On the last row it has no target and adds none. Delete
    // and replicate leave the grid alone on the heading.
    const RowCase cases[] = {
        {"insert", 0, {"", "10.00", "12.00", "14.00"}, {"1", "2", "3", "4"}, "36.00"},
        {"insert", 2, {"10.00", "12.00", "", "14.00"}, {"1", "2", "3", "4"}, "36.00"},
        {"insert", 3, {"10.00", "12.00", "14.00", ""}, {"1", "2", "3", "4"}, "36.00"},
        {"delete", 0, {"10.00", "12.00", "14.00"}, {"1", "2", "3"}, "36.00"},
        {"delete", 2, {"10.00", "14.00"}, {"1", "2"}, "24.00"},
        {"delete", 3, {"10.00", "12.00"}, {"1", "2"}, "22.00"},
        {"replicate", 0, {"10.00", "12.00", "14.00"}, {"1", "2", "3"}, "36.00"},
        {"replicate", 2, {"10.00", "12.00", "12.00"}, {"1", "2", "3"}, "34.00"},
        {"replicate", 3, {"10.00", "12.00", "14.00"}, {"1", "2", "3"}, "36.00"},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " on row " + std::to_string(c.row));
        model.SetText("txtKVVNumber", "");
        Show(three);
        Grid().SetCurrent(c.row, 1);
        const std::string command = c.command;
        if (command == "insert") {
            model.cmdKVVDataInsertAxle_Click();
            EXPECT_EQ(model.Controls().Text("txtKVVNumberOfAxles"), "4");
            EXPECT_EQ(Current().first, 4); // the last row
        } else if (command == "delete") {
            model.cmdKVVDataDelete_Click();
        } else {
            model.cmdReplicateRow_Click();
        }
        // Has to stop the test on a mismatch, since the loop below indexes the expected lists by
        // grid row.
        ASSERT_EQ(Grid().AxleRows(), static_cast<int>(c.loads.size()));
        for (int r = 1; r < Grid().Rows(); ++r) {
            EXPECT_EQ(Cell(r, 1), c.loads[r - 1]) << r;
            EXPECT_EQ(Cell(r, 0), c.numbers[r - 1]) << r;
        }
        EXPECT_EQ(Label("lblGrossMassTxt"), c.mass);
        // The whole row is copied, not just the load. The length becomes 0 + 1.5 + 1.5 = 3.00, and
        // with the copied width of 2.5 the modified load equals the load.
        if (command == "replicate" && c.row == 2) {
            EXPECT_EQ(Cell(3, 2), "1.50");
            EXPECT_EQ(Cell(3, 4), "12.00");
            EXPECT_EQ(Label("lblOverallLengthTxt"), "3.00");
        }
        // Deleting brings the record's count into line at once, without a ReadFromDisplay; on the
        // heading both stay at 3.
        if (command == "delete") {
            EXPECT_EQ(gCurrentKVV.NumberOfAxles, Grid().AxleRows());
        }
    }
    // Deleting the only axle leaves the heading row and totals of 0.00.
    Show({{10, 2, 2.5}});
    Grid().SetCurrent(1, 2);
    model.cmdKVVDataDelete_Click();
    EXPECT_EQ(Grid().Rows(), 1);
    EXPECT_EQ(Label("lblGrossMassTxt"), "0.00");
    EXPECT_EQ(Label("lblGrossWeightTxt"), "0.00");
    EXPECT_EQ(Label("lblOverallLengthTxt"), "0.00");
    EXPECT_EQ(Current(), std::make_pair(0, 1));
}

TEST_F(AxleGridTest, TheSaveButtonFollowsInsertAndTheBoxesEnter)
{
    Show({{10, 0, 2.5}});
    model.SetText("txtKVVNumber", "");
    // The box's handler turns the Enter, 13, into 0, and with an empty number the save button must
    // be disabled.
    EXPECT_EQ(model.VehicleBoxKeyPress("txtKVVNumber", 13), 0);
    EXPECT_FALSE(model.Controls().Enabled("cmdKVVDataSaveToDB"));
    model.SetText("txtKVVNumber", "V7");
    model.cmdKVVDataInsertAxle_Click();
    EXPECT_TRUE(model.Controls().Enabled("cmdKVVDataSaveToDB"));
}

TEST_F(AxleGridTest, ColumnWidthsNarrowFromTwelveAxles)
{
    Show(std::vector<Axle>(11, Axle{8, 1, 2.5}));
    EXPECT_EQ(Grid().colWidths, (std::array<int, 5>{900, 1250, 1250, 1250, 1400}));
    // Changing the count narrows the columns at once; columns 1 to 3 give up 90, 85 and 80 while
    // the outer two keep their widths.
    EXPECT_FALSE(AxleCount("12"));
    EXPECT_EQ(Grid().colWidths, (std::array<int, 5>{900, 1160, 1165, 1170, 1400}));
    // The set-up takes the widths of the grid as it stands before it empties it.
    Show(std::vector<Axle>(12, Axle{8, 1, 2.5}));
    EXPECT_EQ(Grid().colWidths, (std::array<int, 5>{900, 1160, 1165, 1170, 1400}));
    // The grid still has twelve axles when this begins, so the narrow widths stay for one more
    // display. The same call repeated starts from eleven and brings the wide ones back.
    Show(std::vector<Axle>(11, Axle{8, 1, 2.5}));
    EXPECT_EQ(Grid().colWidths, (std::array<int, 5>{900, 1160, 1165, 1170, 1400}));
    Show(std::vector<Axle>(11, Axle{8, 1, 2.5}));
    EXPECT_EQ(Grid().colWidths, (std::array<int, 5>{900, 1250, 1250, 1250, 1400}));
}

TEST_F(AxleGridTest, TheAxleCountBoxRefusesAsksAppliesAndRestores)
{
    const std::string refusal =
        std::string("The maximum number of axles allowed is 100.") + vbCrLf + "Please enter another value.";
    const std::string question = "You have specified more than 50 axles.  Is this what you want?";
    struct CountCase {
        std::string typed;
        int answer; // 0: no box expected
        std::string message;
        bool focusBack;
        int axleRows;
        std::string box;
    };
    // Above 100 is refused, 51 to 100 needs a yes, and 50 passes unasked. A refusal or a no leaves
    // the typed text in the box, whereas 1, 0 and empty are silently replaced by the grid's own
    // count of 6.
    const CountCase cases[] = {
        {"101", vbOK, refusal, true, 6, "101"},
        {"51", vbNo, question, true, 6, "51"},
        {"51", vbYes, question, false, 51, "51"},
        {"50", 0, "", false, 50, "50"},
        {"4", 0, "", false, 4, "4"},
        {"1", 0, "", false, 6, "6"},
        {"0", 0, "", false, 6, "6"},
        {"", 0, "", false, 6, "6"},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.typed);
        // Shown afresh for each case, because an accepted count leaves the grid with 51, 50 or 4
        // axles.
        Show(std::vector<Axle>(6, Axle{8, 1, 2.5}));
        ui.Clear();
        if (c.answer) ui.Answer(c.answer);
        EXPECT_EQ(AxleCount(c.typed), c.focusBack);
        // The whole list is compared, so an unexpected or repeated message fails as well as a
        // missing one.
        EXPECT_EQ(ui.MessageTexts(),
                  c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
        EXPECT_EQ(Grid().AxleRows(), c.axleRows);
        EXPECT_EQ(model.Controls().Text("txtKVVNumberOfAxles"), c.box);
        if (!c.focusBack) {
            EXPECT_EQ(Current(), std::make_pair(1, 1));
        }
    }
    // Four on a grid of six removes the last two rows and keeps the first four.
    Show({{1, 0, 2}, {2, 1, 2}, {3, 1, 2}, {4, 1, 2}, {5, 1, 2}, {6, 1, 2}});
    AxleCount("4");
    // The loads run from 1 to 6, so the text of row 4 tells that rows went from the end.
    EXPECT_EQ(Cell(4, 1), "4.00");
    EXPECT_EQ(Grid().Rows(), 5);
}

TEST_F(AxleGridTest, ARememberedCellBeyondAShorterVehicleIsHeldAtItsLastRow)
{
    Show(std::vector<Axle>(6, Axle{8, 1, 2.5}));
    Grid().SetCurrent(5, 2);
    // Opening and accepting the edit on (5, 2) makes it the remembered cell, a row the two-axle
    // vehicle shown next does not have.
    Keys("\n\n");
    ASSERT_EQ(Grid().mAxleGridRow, 5);
    Show({{10, 0, 2.5}, {15.5, 1.2, 2.5}});
    // The totals put it back on (2, 2), and the length's advance moves it on.
    EXPECT_EQ(Current(), std::make_pair(2, 3));
    EXPECT_EQ(Label("lblGrossMassTxt"), "25.50");
}

} // namespace
} // namespace orvex
