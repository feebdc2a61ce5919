/*
 * Checks that the functions which switch menus and buttons reach the registered windows with the
 * expected control names and states. Those functions take no window argument, so the fixture
 * registers two recording windows before a test and the calls find them through that registration.
 * A recorder maps a control's name to the last state it was given. The tests compare whole maps,
 * or a map's size together with its names, so a control that is missed shows up as well as one too
 * many.
 */
#include "store/form_helpers.h"
#include "store/form_hooks.h"
#include "store/job.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace orvex {
namespace {

// A main window and job form that remember the last state set for each control.
struct RecordingMainWindow : MainWindowHooks {
    std::map<std::string, bool> enabled;
    void SetMenuEnabled(const std::string& name, bool on) override { enabled[name] = on; }
};
struct RecordingJobForm : JobEntryHooks {
    std::map<std::string, bool> enabled, visible;
    void SetButtonEnabled(const std::string& name, bool on) override { enabled[name] = on; }
    void SetButtonVisible(const std::string& name, bool on) override { visible[name] = on; }
};

class FormSwitches : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterMainWindow(&main);
        RegisterJobEntryForm(&job);
    }
    // The registration holds plain pointers to the two members below, so it is cleared here,
    // before the fixture destroys them.
    void TearDown() override
    {
        RegisterMainWindow(nullptr);
        RegisterJobEntryForm(nullptr);
    }
    RecordingMainWindow main;
    RecordingJobForm job;
};

TEST_F(FormSwitches, ResultMenusSwitchTheTwentyFourJobMenusTogether)
{
    DisableResultMenus();
    ASSERT_EQ(main.enabled.size(), 24u); // 24 distinct names
    for (const auto& [name, on] : main.enabled) EXPECT_FALSE(on) << name;
    for (const char* name : {"mnuSaveCurrentKVApplication", "mnuReviewRestrictions", "mnuPrintRouteData",
                             "mnuEditVehicleData", "mnuViewRouteBridgeDetails", "mnuEditLogFile"})
        EXPECT_TRUE(main.enabled.count(name)) << name;
    // Items that need no job stay out of the list.
    for (const char* name : {"mnuCreateBlankMinute", "mnuExit", "mnuBeginAnalysis"})
        EXPECT_FALSE(main.enabled.count(name)) << name;
    // The map is not cleared before this call. A size that is still 24 and no entry left false
    // together show that enabling covers exactly the names that disabling did.
    EnableResultMenus();
    ASSERT_EQ(main.enabled.size(), 24u);
    for (const auto& [name, on] : main.enabled) EXPECT_TRUE(on) << name;
}

TEST_F(FormSwitches, RouteButtonsFollowTheirTables)
{
    DisableRouteEntryButtons();
    const std::set<std::string> entry = {"cmdAppendLink",     "cmdDispFullRoute", "cmdInsertSection",
                                         "cmdInsAfter",       "cmdManually",      "cmdRouteDelete",
                                         "cmdSelectFromMaps", "cmdStandardRoute", "cmdTogglePlanNumbers"};
    // Equal sizes, with each recorded name found in the set, prove that the two sets of names are
    // the same.
    ASSERT_EQ(job.enabled.size(), entry.size());
    for (const auto& [name, on] : job.enabled) {
        EXPECT_TRUE(entry.count(name)) << name;
        EXPECT_FALSE(on) << name;
    }
    EXPECT_TRUE(job.visible.empty());
    EnableRouteEntryButtons();
    for (const auto& [name, on] : job.enabled) EXPECT_TRUE(on) << name;

    // Without this, names left from the entry buttons, such as cmdManually, would make the
    // whole-map comparison below fail.
    job.enabled.clear();
    EnableRouteEditButtons();
    const std::map<std::string, bool> editEnabled = {{"cmdAppendLink", true},         {"cmdInsertSection", true},
                                                     {"cmdInsAfter", true},           {"cmdRouteDelete", true},
                                                     {"cmdStandardRoute", true},      {"cmdNewRoute", true},
                                                     {"cmdSelectedStructures", true}, {"cmdEditAnotherRoute", false}};
    EXPECT_EQ(job.enabled, editEnabled);
    const std::map<std::string, bool> editVisible = {{"cmdSelectedStructures", true}, {"cmdEditAnotherRoute", false}};
    EXPECT_EQ(job.visible, editVisible);
}

} // namespace
} // namespace orvex
