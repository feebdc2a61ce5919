/*
 * Checks how the structure list is read from the VAZ1 text file, sorted, captioned and laid out in
 * columns, and how a typed number is then found for loading, printing or deleting. The sorting
 * tests call free functions on plain vectors. The fixture tests write a database into a temporary
 * install, run Form_Load and then drive the click handlers. Settings, edit rights and the loaded
 * plan are globals, so they must be set before the call that uses them. Replies to message boxes
 * are queued with ui.Answer ahead of the call that shows the box.
 */
#include "platform/scripted_ui.h"
#include "platform/system.h"
#include "store/security.h"
#include "store/settings.h"
#include "store/structure.h"
#include "structures/structure_list.h"
#include "support/temp_install.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace orvex {
namespace {

// Builds one record of 27 quoted fields, the number and then 26 fillers for i = 1 to 26, closed by
// CRLF. The count matters: a file that ends inside a record makes the load report a read error.
std::string Vaz1Record(const std::string& number)
{
    std::string line = "\"" + number + "\"";
    for (int i = 1; i < 27; ++i) line += ",\"x\"";
    return line + "\r\n";
}

// The header is a full record of its own and comes first, so two numbers give three records. The
// list must leave it out of both its entries and its total.
std::string Vaz1(const std::vector<std::string>& numbers, const std::string& header = "Structure No")
{
    std::string text = Vaz1Record(header);
    for (const std::string& n : numbers) text += Vaz1Record(n);
    return text;
}

TEST(StructureListSort, NumericAndCharacterOrders)
{
    struct Case {
        std::vector<std::string> in;
        bool alphabetical;
        std::vector<std::string> out;
    };
    // Numeric order goes by value, with a trailing letter breaking ties: 12, then 12a, then 100.
    // It also rewrites the entries, so " 7 " becomes 7 and 0005 becomes 5. Character order keeps
    // 0010 as it stands and puts capitals before small letters, giving 10, A, B, a.
    const std::vector<Case> cases = {
        {{"9", "10", "100", "12A"}, false, {"9", "10", "12A", "100"}},
        {{"100", "12a", "12", " 7 ", "1234567", "99999999"}, false, {"7", "12", "12a", "100", "1234567", "99999999"}},
        {{"9", "0010"}, true, {"0010", "9"}},
        {{"B", "a", "A", "10"}, true, {"10", "A", "B", "a"}},
        // Equal padded numbers keep their order.
        {{"5", "05", "0005"}, false, {"5", "5", "5"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> entries = c.in;
        if (c.alphabetical) SortPlanNumbersAlphabetically(entries);
        else SortPlanNumbersNumerically(entries);
        // The first input entry labels a failure, so a case needs at least one entry for front()
        // to be valid.
        EXPECT_EQ(entries, c.out) << c.in.front();
    }
}

TEST(StructureListSort, ColumnRuleAndCaption)
{
    // The expected values fit count / 14 + 1 in whole numbers, capped at the second argument. For
    // 30 that is 2 + 1 = 3, for 181 it is 12 + 1 = 13, and for 182 it would be 14 but the cap
    // holds it at 13. An empty list still gets one column.
    EXPECT_EQ(ColumnsAfterRule(250, 13), 13);
    EXPECT_EQ(ColumnsAfterRule(182, 13), 13);
    EXPECT_EQ(ColumnsAfterRule(181, 13), 13);
    EXPECT_EQ(ColumnsAfterRule(30, 13), 3);
    EXPECT_EQ(ColumnsAfterRule(0, 13), 1);
    EXPECT_EQ(ColumnsAfterRule(20, 3), 2);
    // The argument counts the header record too, so 251 records are shown as 250 structures and a
    // header alone as 0.
    EXPECT_EQ(StructureListCaption(251), "Structure Database:   (Total of 250 structures)");
    EXPECT_EQ(StructureListCaption(1), "Structure Database:   (Total of 0 structures)");
}

TEST(StructureListSort, LoadLooksUpWithoutCasePrintWithIt)
{
    const std::vector<std::string> entries = {"9", "12a", "12A", "100"};
    // With the last argument true, case is ignored and the first match wins, so 12A stops at 12a
    // in position 1. With false it must match exactly and reaches position 2. Blanks around the
    // typed text don't count, and empty text finds nothing.
    EXPECT_EQ(FindPlanEntry(entries, " 12A ", true), 1u);
    EXPECT_EQ(FindPlanEntry(entries, "12A", false), 2u);
    EXPECT_EQ(FindPlanEntry({"12a"}, "12A", false), std::nullopt);
    EXPECT_EQ(FindPlanEntry(entries, "", true), std::nullopt);
    EXPECT_EQ(FindPlanEntry(entries, "13", true), std::nullopt);
}

class StructureListTest : public ::testing::Test {
protected:
    // These globals outlive a test, so they are set afresh each time. gEditPrivilege is not among
    // them; a test that turns it on has to turn it off again.
    void SetUp() override
    {
        gDefaults = ProgramDefaults{};
        gDefaults.DataDirectory = install.database.string();
        gDefaults.TempDir = install.temp.string();
        gShowLoadProgress = false;
    }
    // The demo database with a copy of structure 1021 under `number`.
    void DemoDatabaseWith(const std::string& number)
    {
        // Reads the demo files and writes only into the temporary install, so the source data
        // stays as it is.
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(ORVEX_DATA) / "Database")) {
            if (!entry.is_regular_file()) continue;
            std::string text = test::TempInstall::Read(entry.path());
            const std::string name = entry.path().filename().string();
            if (name.starts_with("VAZ")) {
                std::string added;
                size_t at = 0;
                while (at < text.size()) {
                    size_t end = text.find('\n', at);
                    end = end == std::string::npos ? text.size() : end + 1;
                    const std::string line = text.substr(at, end - at);
                    // The quoted number is six characters long, so substr(6) keeps the rest of the
                    // line from the first comma on. The closing quote in the prefix stops 10210
                    // from matching as well.
                    if (line.starts_with("\"1021\"")) added += "\"" + number + "\"" + line.substr(6);
                    at = end;
                }
                text += added;
            }
            test::TempInstall::Write(install.database / name, text);
        }
    }
    test::TempInstall install;
    ScriptedUi ui;
};

TEST_F(StructureListTest, LoadSortsCountsAndAppliesTheColumnRule)
{
    // Runs from 250 down to 1, so the load has to reorder it. The last 30 elements are therefore
    // 30 down to 1.
    std::vector<std::string> many;
    for (int i = 250; i >= 1; --i) many.push_back(std::to_string(i));
    struct Case {
        std::vector<std::string> numbers;
        std::string caption;
        int columns;
        std::vector<std::string> first;
    };
    // In the last case the single zero-led 0010 puts the whole list in character order, which
    // places 100 before 9.
    const std::vector<Case> cases = {
        {many, "Structure Database:   (Total of 250 structures)", 13, {"1", "2", "3"}},
        {std::vector<std::string>(many.end() - 30, many.end()),
         "Structure Database:   (Total of 30 structures)",
         3,
         {"1", "2", "3"}},
        {{}, "Structure Database:   (Total of 0 structures)", 1, {}},
        {{"9", "0010", "100"}, "Structure Database:   (Total of 3 structures)", 1, {"0010", "100", "9"}},
    };
    for (const Case& c : cases) {
        test::TempInstall::Write(install.database / "VAZ1.txt", Vaz1(c.numbers));
        StructureListModel list;
        list.Form_Load();
        EXPECT_EQ(list.caption, c.caption);
        EXPECT_EQ(list.columns, c.columns);
        EXPECT_EQ(list.lstPlans.size(), c.numbers.size());
        for (size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(list.lstPlans[i], c.first[i]);
    }
    // A zero-led header alone switches to character order.
    test::TempInstall::Write(install.database / "VAZ1.txt", Vaz1({"9", "100"}, "0 header"));
    StructureListModel list;
    list.Form_Load();
    EXPECT_EQ(list.lstPlans, (std::vector<std::string>{"100", "9"}));
    EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(StructureListTest, AFileEndingInsideARecordKeepsWhatWasReadAndTheCaption)
{
    std::string text = Vaz1({"5", "3"});
    // Two fields where 27 are needed, so the file runs out in the middle of this record.
    text += "\"7\",\"short\"\r\n";
    test::TempInstall::Write(install.database / "VAZ1.txt", text);
    StructureListModel list;
    ui.Answer(vbOK);
    list.Form_Load();
    EXPECT_EQ(list.caption, "Structure Database");
    // The entries are still in file order, 5 before 3, because the failed read leaves them
    // unsorted.
    EXPECT_EQ(list.lstPlans, (std::vector<std::string>{"5", "3"}));
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_EQ(ui.MessageTexts()[0], kStructureListReadError);

    // The same model is loaded again with no file there, which must also clear the entries kept
    // from the first load.
    std::filesystem::remove(install.database / "VAZ1.txt");
    ui.Answer(vbOK);
    list.Form_Load();
    EXPECT_TRUE(list.lstPlans.empty());
    EXPECT_EQ(ui.MessageTexts().back(), kStructureListReadError);
}

TEST_F(StructureListTest, LoadDataQuotesAZeroLedNumberAndIgnoresCase)
{
    DemoDatabaseWith("0123");
    StructureListModel list;
    list.Form_Load();
    ASSERT_FALSE(list.lstPlans.empty());
    EXPECT_EQ(list.lstPlans.front(), "0123"); // zero-led: character order
    list.txtPlanNumber = " 0123 ";
    EXPECT_EQ(list.cmdLoadPlan_Click(), StructureListModel::LoadOutcome::Loaded);
    // The list shows the number bare, but the plan record holds a zero-led number with its quotes.
    EXPECT_EQ(gPlan.PlanNo, "\"0123\"");
    EXPECT_EQ(gPlan.StructureName, "Tallow Creek Bridge");

    list.txtPlanNumber = "4444";
    ui.Answer(vbOK);
    EXPECT_EQ(list.cmdLoadPlan_Click(), StructureListModel::LoadOutcome::NotFound);
    EXPECT_EQ(ui.MessageTexts().back(), kPlanNotFound);
}

TEST_F(StructureListTest, PrintHeedsLetterCaseLoadDoesNot)
{
    DemoDatabaseWith("12a");
    RecordingLauncher launcher;
    StructureListModel list;
    list.Form_Load();
    list.txtPlanNumber = "12A";
    ui.Answer(vbOK);
    list.cmdPrint_Click();
    EXPECT_EQ(ui.MessageTexts().back(), kPlanNotFound);
    EXPECT_TRUE(launcher.launches.empty());

    // The click takes a row position, so the exact entry is looked up first and the click then
    // copies it into the text box.
    const auto row = FindPlanEntry(list.lstPlans, "12a", false);
    ASSERT_TRUE(row);
    list.lstPlans_Click(*row);
    EXPECT_EQ(list.txtPlanNumber, "12a");
    list.cmdPrint_Click();
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].back(), (install.temp / "Structure.html").string());
    EXPECT_NE(test::TempInstall::Read(install.temp / "Structure.html").find("<h3>12a</h3>"), std::string::npos);

    list.txtPlanNumber = "12A";
    EXPECT_EQ(list.cmdLoadPlan_Click(), StructureListModel::LoadOutcome::Loaded);
    // The plan takes the stored spelling, not the typed one.
    EXPECT_EQ(gPlan.PlanNo, "12a");
}

TEST_F(StructureListTest, DeleteChecksRightsAsksAndReadsTheListAgain)
{
    DemoDatabaseWith("12a");
    StructureListModel list;
    list.Form_Load();
    const size_t before = list.lstPlans.size();
    list.txtPlanNumber = "12A";
    gEditPrivilege = false;
    gAdminUserName = "boss";
    ui.Answer(vbOK);
    int busy = 0;
    // Stands in for the wait cursor wrapper and counts its calls, which shows whether the delete
    // got as far as doing any work.
    const auto underHourglass = [&busy](const std::function<void()>& work) {
        ++busy;
        work();
    };
    list.cmdDelete_Click(underHourglass);
    // Only the refusal is shown, so rights are checked before the user is asked to confirm.
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].title, "ORVEX:  Unauthorised Edit Privileges");
    EXPECT_EQ(ui.Shown()[0].text, "You are not authorised to make changes to the structure database!\r\n"
                                  "Please see your Database Administrator (UserName = boss)");
    // The mask keeps the icon bits of the message box style and drops the button bits.
    EXPECT_EQ(ui.Shown()[0].style & 0x70, vbExclamation);

    gEditPrivilege = true;
    ui.Answer(vbNo);
    list.cmdDelete_Click(underHourglass);
    // Neither the refusal nor the No answer has started the work.
    EXPECT_EQ(busy, 0);
    ui.Answer(vbYes);
    list.cmdDelete_Click(underHourglass);
    EXPECT_EQ(busy, 1);
    EXPECT_EQ(ui.Shown().back().text, "Are you sure that you want to delete this structure?");
    EXPECT_EQ(list.lstPlans.size(), before - 1);
    // The typed 12A removed the stored 12a, so deleting ignores case as loading does.
    EXPECT_FALSE(FindPlanEntry(list.lstPlans, "12a", true));
    EXPECT_EQ(test::TempInstall::Read(install.database / "VAZ2.txt").find("\"12a\""), std::string::npos);
    gEditPrivilege = false;
}

} // namespace
} // namespace orvex
