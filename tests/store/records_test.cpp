/*
 * Checks the state that the shared global records hold after a reset, and the hooks through which
 * the core calls a form. Both record tests call ResetStoreGlobals first, because the globals
 * outlive a test and would carry values over. An empty list here still has its element zero, so
 * its size is 1, not 0. The hook test registers a form, calls through it and takes it off again.
 */
#include "platform/bounded_array.h"
#include "store/form_hooks.h"
#include "store/job.h"
#include "store/store_globals.h"
#include "store/structure.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

TEST(StructureRecords, ResetLeavesAnEmptyStructureOfGroupZero)
{
    test::ResetStoreGlobals();
    // These values differ from the ones a reset should give, so a field the reset skips shows up
    // in the comparison.
    gPlan.PlanNo = "1234";
    gPlan.NumGroups = 3;
    gPlan.TypeSupport = 0;
    gPlan.DesignVehFactor = 0.5;
    gPlan.OneCapacitySet = false;
    gPlan.Skew = 30;
    gPlan.ExcludeVehFactor = true;
    gPlan.LegalVehicle = "LV19";
    gPlan.TwoCapSets = true;
    gSpanGroups.assign(4, SpanGroup{});
    gContCapacities.ReDim({{0, 3}, {0, 11}, {1, 2}});
    gPlanDFs.assign(5, DistFactor{});

    ResetPlanRecord();

    // Fields not set below, such as PlanNo, NumGroups and Skew, are expected back at their
    // defaults.
    PlanHeader expected;
    expected.DesignVehFactor = 1.0;
    expected.TypeGirder = 1;
    expected.TypeMaterial = 1;
    expected.TypeStructure = 1;
    expected.TypeSupport = 1;
    expected.OneCapacitySet = true;
    expected.ExcludeVehFactor = true; // left to the loader
    expected.LegalVehicle = "LV19";   // left to the loader
    expected.TwoCapSets = true;       // left to the new-application reset
    EXPECT_EQ(gPlan, expected);

    EXPECT_EQ(gSpanGroups.size(), 1u);
    EXPECT_EQ(gPlanDFs.size(), 1u);
    // The middle dimension started at 0 before the reset and must now start at 1, which is why
    // subscript (0, 0, 1) throws below.
    const int contBounds[3][2] = {{0, 0}, {1, 11}, {1, 2}};
    for (size_t d = 0; d < 3; ++d) {
        EXPECT_EQ(gContCapacities.Lower(d), contBounds[d][0]);
        EXPECT_EQ(gContCapacities.Upper(d), contBounds[d][1]);
    }
    EXPECT_EQ(gSSCapacities.Size(), 2u); // group 0, sets 1 and 2
    EXPECT_EQ(gSpanNotes.Size(), 2u);
    EXPECT_EQ(gSSCapacities(0, 2), SSCapacity{});
    EXPECT_EQ(gSpanNotes(0, 1), SpanNote{});
    EXPECT_EQ(gContCapacities(0, 11, 2), ContCapacity{});
    EXPECT_THROW(gContCapacities(0, 0, 1), SubscriptError);
    EXPECT_THROW(gSSCapacities(1, 1), SubscriptError);
}

TEST(JobRecords, StartEmptyWithElementZeroInPlace)
{
    test::ResetStoreGlobals();
    EXPECT_EQ(gRouteHeader.NumLinks, 0);
    EXPECT_EQ(gRouteLinks.size(), 1u);
    EXPECT_EQ(gLinkPlans(0, 0), "");
    EXPECT_EQ(gCurrentKVV.NumberOfAxles, 0);
    EXPECT_EQ(gCurrentKVV.AxleLoad, std::vector<double>{0.0});
    // Vehicles copy as wholes, arrays included.
    gCurrentKVV.NumberOfAxles = 2;
    gCurrentKVV.AxleLoad = {0, 12.5, 20};
    gPreviewKVV = gCurrentKVV;
    // Changing the source after the copy proves the arrays are separate: shared storage would give
    // 1 here, not 12.5.
    gCurrentKVV.AxleLoad[1] = 1;
    EXPECT_EQ(gPreviewKVV.AxleLoad[1], 12.5);
    test::ResetStoreGlobals();
}

TEST(FormHooks, TheCoreTalksToTheRegisteredFormOrToNobody)
{
    struct Job : JobEntryHooks {
        bool Visible() override { return true; }
        void LoadRouteData() override { ++loads; }
        int loads = 0;
    } job;
    EXPECT_FALSE(JobEntryForm().Visible());
    JobEntryForm().LoadRouteData(); // nothing to do, nothing fails
    RegisterJobEntryForm(&job);
    EXPECT_TRUE(JobEntryForm().Visible());
    JobEntryForm().LoadRouteData();
    EXPECT_EQ(job.loads, 1);
    // The registered form is a local of this test, so it must be unregistered before it goes out
    // of scope.
    RegisterJobEntryForm(nullptr);
    EXPECT_FALSE(JobEntryForm().Visible());
    EXPECT_FALSE(KVAExistsPrompt().OverwriteKVapp);
}

} // namespace
} // namespace orvex
