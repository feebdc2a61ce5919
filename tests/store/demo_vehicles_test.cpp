// The demo installation's factor tables and vehicle libraries serve every demo structure.
#include "platform/record_file.h"
#include "platform/vb_format.h"
#include "store/design_vehicles.h"
#include "store/factor_tables.h"
#include "store/helpers.h"
#include "store/settings.h"
#include "store/store_globals.h"
#include "store/structure.h"
#include "store/structure_db.h"
#include "support/temp_install.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

namespace orvex {
namespace {

class DemoVehicles : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ResetStoreGlobals();
        std::filesystem::copy(ORVEX_DATA, install.program, std::filesystem::copy_options::recursive);
        // Read after the copy is in place, since lookups called without a folder use the database
        // folder of these settings.
        ReadDefaultsFile();
    }
    void TearDown() override { test::ResetStoreGlobals(); }
    std::filesystem::path Database() const { return install.program / "Database"; }
    test::TempInstall install;
};

TEST_F(DemoVehicles, FactorTablesAreUsable)
{
    const auto fault = CheckFactorTables();
    // The message is evaluated only when the expectation fails, which is just when fault holds a
    // value.
    EXPECT_FALSE(fault.has_value()) << fault->message;
    // The demo DLA table is the curve of the 1992 code, the same as the built-in one.
    for (double frequency : {0.5, 1.0, 1.75, 2.5, 3.5, 4.5, 5.25, 6.0, 9.0})
        EXPECT_NEAR(GetDLAFromFrequency(frequency), GetDefaultDLA(frequency), 1e-12) << frequency;

    // Every girder type code (1 to 7, and 9 for NT timber) has a block listing the same vehicles.
    const std::vector<PhiTableType> phi = ReadPhiTable(install.program / kPhiTableFile);
    ASSERT_EQ(phi.size(), 9u);
    for (size_t t = 0; t < phi.size(); ++t) {
        // A block's position fixes its number, so the file must list 1 to 9 in order without a
        // gap, code 8 included.
        EXPECT_EQ(phi[t].number, static_cast<int>(t) + 1);
        // The first block is the reference for all the others. The sizes are asserted first
        // because the loop indexes both lists with v.
        ASSERT_EQ(phi[t].factors.size(), phi[0].factors.size());
        for (size_t v = 0; v < phi[t].factors.size(); ++v) {
            EXPECT_EQ(phi[t].factors[v].first, phi[0].factors[v].first);
            EXPECT_GT(phi[t].factors[v].second, 0);
        }
    }
    EXPECT_GT(ReadNTTable(install.program / kNTTableFile).size(), 1u);
}

TEST_F(DemoVehicles, EveryDesignAndLegalVehicleOfTheDemoStructuresIsInTheLibraries)
{
    RecordReader vaz1(Database() / "VAZ1.txt");
    // Passes over the heading record.
    vaz1.ReadRecord(27);
    std::set<std::string> designCodes, legalNames;
    while (!vaz1.AtEnd()) {
        const std::string planNo = vaz1.ReadRecord(27)[0].text;
        // The file is walked only for the plan numbers. The vehicle names are taken from gPlan, so
        // the test sees them as the program loads them.
        LoadPlanFromDatabase(planNo);
        // After a failed load gPlan cannot be relied on to describe this structure, so the test
        // stops.
        ASSERT_FALSE(gLoadError) << planNo;
        std::string code = UCase(TrimSpacesAndTabs(gPlan.DesignVehicle));
        // A remark in brackets is cut off: "T44 (1992)" becomes "T44 " and the second trim takes
        // the blank.
        if (code.find('(') != std::string::npos) code = TrimSpacesAndTabs(code.substr(0, code.find('(')));
        if (!code.empty()) {
            designCodes.insert(code);
            const VehicleLookup lookup = FindDesignVehicle(code);
            // UNKNOWN is a code the structures may carry, and the library must not list a vehicle
            // under it.
            if (code == "UNKNOWN") {
                EXPECT_EQ(lookup.status, VehicleLookup::NotListed) << planNo;
            } else {
                EXPECT_TRUE(lookup.found()) << planNo << " " << code << ": " << lookup.problem;
                // The factor is looked up under the library's spelling, so TS-14 is asked for as
                // TS14.
                const double phi = GetPhiFactor(DesignVehicleLookupName(code), gPlan.TypeGirder);
                EXPECT_GT(phi, 0) << planNo;
                EXPECT_LT(phi, 10000) << planNo << " " << code << " girder " << gPlan.TypeGirder;
            }
        }
        if (!gPlan.LegalVehicle.empty()) {
            legalNames.insert(gPlan.LegalVehicle);
            const VehicleLookup legal = FindLegalVehicle(gPlan.LegalVehicle);
            EXPECT_TRUE(legal.found()) << planNo << " " << gPlan.LegalVehicle << ": " << legal.problem;
        }
    }
    // Exact sets also catch a loop that found too little, such as an empty database. The codes are
    // collected before renaming, hence TS-14 with its dash.
    EXPECT_EQ(designCodes, (std::set<std::string>{"A160", "HS20", "MS18", "SM1600", "T44", "TS-14", "UNKNOWN"}));
    EXPECT_EQ(legalNames, (std::set<std::string>{"B-DOUBLE", "SEMI-TRAILER"}));
}

TEST_F(DemoVehicles, LoadModels)
{
    struct Model {
        const char* name;
        int axles;
        double grossKN;
        // Distance from the first axle to the last, so 0 for the single axle of A160.
        double lengthM;
    };
    const Model models[] = {
        {"T44", 5, 432, 9.1},   {"MS18", 3, 325, 8.6},    {"HS20", 3, 320.2, 8.54},
        {"TS14", 3, 280, 8.54}, {"SM1600", 12, 1440, 25}, {"A160", 1, 160, 0},
    };
    for (const Model& m : models) {
        const VehicleLookup lookup = FindDesignVehicle(m.name);
        ASSERT_TRUE(lookup.found()) << m.name << ": " << lookup.problem;
        const LibraryVehicle& v = lookup.vehicle;
        EXPECT_EQ(v.NumAxles, m.axles) << m.name;
        // Axles are numbered from 1 and element 0 is a filler of 0, so summing the whole vector
        // still gives the gross load.
        EXPECT_NEAR(std::accumulate(v.AxleLoad.begin(), v.AxleLoad.end(), 0.0), m.grossKN, 1e-9) << m.name;
        EXPECT_EQ(v.AxleDistance[1], 0) << m.name;
        EXPECT_EQ(v.AxleDistance.back(), m.lengthM) << m.name;
        // Equal neighbours pass, so two axles may stand at one place.
        EXPECT_TRUE(std::is_sorted(v.AxleDistance.begin(), v.AxleDistance.end())) << m.name;
        EXPECT_FALSE(DLATypeOf(v.Description).empty()) << m.name;
    }
    EXPECT_EQ(FindDesignVehicle("SM1600").vehicle.UDL, 6);
    for (const char* name : {"B-DOUBLE", "SEMI-TRAILER"}) {
        const VehicleLookup legal = FindLegalVehicle(name);
        ASSERT_TRUE(legal.found()) << name << ": " << legal.problem;
        EXPECT_TRUE(std::is_sorted(legal.vehicle.AxleDistance.begin(), legal.vehicle.AxleDistance.end()));
    }
    // Copied, because the lookup result is a temporary that is gone after this statement.
    const std::vector<double> bDouble = FindLegalVehicle("B-DOUBLE").vehicle.AxleLoad;
    // The loads are in kN: 612.5 / 9.8 = 62.5.
    EXPECT_NEAR(std::accumulate(bDouble.begin(), bDouble.end(), 0.0) / 9.8, 62.5, 0.01); // tonnes
}

// The lane reduction factors are read by the continuous check: three free lines, the
// label and upper bound, three free lines, then rows of kind, year, label and six factors.
TEST_F(DemoVehicles, LaneReductionFactorsFileHasItsLayout)
{
    RecordReader file(Database() / "Design Vehicle Lane Reduction Factors.txt");
    for (int i = 0; i < 3; ++i) file.ReadLine();
    file.ReadField();
    // The upper bound must cover the six factors read from each row below.
    EXPECT_GE(file.Integer(), 6);
    for (int i = 0; i < 3; ++i) file.ReadLine();
    std::vector<long> kinds;
    while (!file.AtEnd()) {
        kinds.push_back(file.Integer());
        EXPECT_GT(file.Integer(), -1);
        // The label is not checked, but it must be read to reach the factors behind it. Each call
        // takes the next field, so the order of the calls is itself the test of the layout.
        file.Text();
        for (int lanes = 1; lanes <= 6; ++lanes) {
            const double factor = file.Number();
            EXPECT_GT(factor, 0);
            EXPECT_LE(factor, 1);
        }
    }
    // Exactly one row of each kind, in this order; a repeated or missing row fails.
    EXPECT_EQ(kinds, (std::vector<long>{1, 2, 3, 4}));
}

} // namespace
} // namespace orvex
