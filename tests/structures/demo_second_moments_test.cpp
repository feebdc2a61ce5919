// The demo database's second moments of area: "VAZ4.txt" holds mm4, and the table view,
// the structure loader (and so the forms, the reports and the solver's input) all give
// them in units of 10^6 mm4, so one structure reads the same everywhere.
#include "platform/scripted_ui.h"
#include "platform/vb_format.h"
#include "store/settings.h"
#include "store/store_globals.h"
#include "store/structure.h"
#include "store/structure_db.h"
#include "store/table_cache.h"
#include "structures/structure_table.h"
#include "support/temp_install.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>

namespace orvex {
namespace {

class DemoSecondMoments : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ResetStoreGlobals();
        // A copy: reading the database takes its folder's lock, whose file stays in the folder.
        std::filesystem::copy(std::filesystem::path(ORVEX_DATA) / "Database", demoDatabase,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        gDefaults.DataDirectory = demoDatabase.string();
        StructureTables().Clear();
    }
    void TearDown() override
    {
        StructureTables().Clear();
        test::ResetStoreGlobals();
    }
    test::TempInstall install;
    const std::filesystem::path demoDatabase = install.database;
    ScriptedUi ui;
};

std::vector<TableRow> RowsOf(const StructureTableRead& read)
{
    std::vector<TableRow> rows;
    for (size_t r = 0; r < read.table.Rows(); ++r) rows.push_back(read.table.RowTexts(r));
    return rows;
}

// Continuous girders of 6 to 32 m spans: T-beams and slabs of some 10^10 to 10^11 mm4, the
// box girder of the gorge bridge up to about 1.4 x 10^12 mm4; 0 leaves a section to the
// loader's stand-in value.
TEST_F(DemoSecondMoments, ArePlausibleForTheirGirdersAndShownIn10To6Mm4)
{
    const StructureTableRead table = ReadStructureTable(StructureTable(4), demoDatabase / "VAZ4.txt");
    ASSERT_TRUE(table.complete) << table.error;
    ASSERT_FALSE(RowsOf(table).empty());
    int zeros = 0;
    for (const TableRow& row : RowsOf(table)) {
        const double shown = Val(row[kIxColumn]); // 10^6 mm4
        if (shown == 0) {
            ++zeros;
            continue;
        }
        EXPECT_GE(shown, 1.0e4) << row[0] << " group " << row[1] << " section " << row[3];
        EXPECT_LE(shown, 1.5e6) << row[0] << " group " << row[1] << " section " << row[3];
    }
    EXPECT_LT(zeros, static_cast<int>(RowsOf(table).size()) / 4);
}

// The bypass bridge's two 24 m spans: 4.2 x 10^10 mm4 at every tenth point, read as 42000
// by the loader and shown as 42000 by the table view; every row of the table agrees with
// what the loader makes of it.
TEST_F(DemoSecondMoments, TheLoaderAndTheTableViewReadTheSameNumbers)
{
    const StructureTableRead table = ReadStructureTable(StructureTable(4), demoDatabase / "VAZ4.txt");
    ASSERT_TRUE(table.complete) << table.error;
    std::map<std::string, std::map<std::tuple<int, int, int>, double>> shown;
    for (const TableRow& row : RowsOf(table))
        shown[row[0]][{static_cast<int>(Val(row[1])), static_cast<int>(Val(row[3])), static_cast<int>(Val(row[2]))}] =
            Val(row[kIxColumn]);

    LoadPlanFromDatabase("8101");
    ASSERT_FALSE(gLoadError);
    for (int section = 1; section <= 11; ++section) EXPECT_EQ(gContCapacities(1, section, 1).Ix, 42000.0) << section;

    for (const auto& [plan, sections] : shown) {
        LoadPlanFromDatabase(plan);
        ASSERT_FALSE(gLoadError) << plan;
        for (const auto& [where, ix] : sections) {
            const auto [group, section, set] = where;
            // A section left at 0 takes the loader's stand-in.
            EXPECT_EQ(gContCapacities(group, section, set).Ix, ix == 0 ? 1000000.0 : ix)
                << plan << " group " << group << " section " << section << " set " << set;
        }
    }
}

} // namespace
} // namespace orvex
