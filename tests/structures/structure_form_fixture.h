// A structure form over a throw-away database: settings pointing at it, scripted boxes,
// small vehicle libraries, and two structures (one simply supported, one continuous with
// two capacity sets) put straight into the current-structure records.
#pragma once

#include "platform/scripted_ui.h"
#include "store/settings.h"
#include "store/store_globals.h"
#include "store/structure.h"
#include "structures/structure_form.h"
#include "support/temp_install.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex::test {

// Sorted as the form shows them: A160, a160, HS20, T44, ts14, Unknown.
inline const char* const kDesignList = "\"Vehicle Name\",\"Description\",\"Number of Axles\",\"UDL (kN/m)\"\r\n"
                                       "\"T44\",\"T44 truck\",\"3\",\"0\"\r\n"
                                       "\"ts14\",\"old truck\",\"2\",\"0\"\r\n"
                                       "\"Unknown\",\"not known\",\"1\",\"0\"\r\n"
                                       "\"a160\",\"single axle\",\"1\",\"0\"\r\n"
                                       "\"HS20\",\"highway\",\"3\",\"0\"\r\n"
                                       "\"A160\",\"single axle\",\"1\",\"0\"\r\n";
// Sorted: " ", "B-double", "HML".
inline const char* const kLegalList = "Legal vehicles of the network\r\n"
                                      "\"Vehicle Name\",\"Description\",\"Number of Axles\"\r\n"
                                      "\"HML\",\"higher mass\",\"6\"\r\n"
                                      "\" \",\"none\",\"0\"\r\n"
                                      "\"B-double\",\"two trailers\",\"9\"\r\n";

class StructureFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStoreGlobals();
        gDefaults.DataDirectory = install.database.string();
        gDefaults.TempDir = install.temp.string();
        gDefaults.WkOverStressLabel = "140% O/L";
        gPlan = {};
        ResetPlanRecord();
        gSecondSetHasData = false;
        Put("Design Vehicles.txt", kDesignList);
        Put("Legal Vehicles.txt", kLegalList);
    }
    void TearDown() override
    {
        EXPECT_EQ(ui.Pending(), 0u) << "scripted boxes were not shown";
        ResetStoreGlobals();
    }

    void Put(const std::string& name, const std::string& content) const
    {
        TempInstall::Write(install.database / name, content);
    }

    // A loaded form, as its first caller finds it.
    static StructureFormModel Loaded()
    {
        StructureFormModel form;
        form.Load();
        return form;
    }

    // Structure 1021: simply supported, one capacity set, two span groups (2 x 12.5 m, 1 x 20.1 m).
    static void SetSimpleStructure()
    {
        ResetPlanRecord();
        gPlan.PlanNo = "1021";
        gPlan.StructureName = "Tarra Creek Bridge";
        gPlan.Location = "Tarra  (GPS: -38.41, 146.52)";
        gPlan.RoadNo = "M31";
        gPlan.RoadName = "Hume Highway";
        gPlan.DesignVehicle = "T44";
        gPlan.DesignYear = "1972";
        gPlan.NumSpans = 3;
        gPlan.NumGroups = 2;
        gPlan.Span1Node = "A12";
        gPlan.TypeCW = 1;
        gPlan.TypeGirder = 3;
        gPlan.TypeMaterial = 2;
        gPlan.TypeStructure = 1;
        gPlan.TypeSupport = 1;
        gPlan.KFactorFlag = 1;
        gPlan.TypeRestriction = 8;
        gPlan.VertClearance = 5.4;
        gPlan.BarrierWidth = 9.75;
        gPlan.KerbWidth = 8.5;
        gPlan.Skew = 15;
        gPlan.Comments = "Deck widened";
        gPlan.DesignVehFactor = 0.9;
        gPlan.CheckWorkingStress = true;
        gPlan.OneCapacitySet = true;
        gPlan.LegalVehicle = "HML";
        gPlan.ExcludeVehFactor = true;
        RecreateSpanArrays(2);
        gSpanGroups[1] = {2, 12.5, 1.2, 1.4, 0.02, "[B]", 0.25};
        gSpanGroups[2] = {1, 20.1, 1.5, 0, 0, "[C]*E5=2", 0.3};
        gSSCapacities(1, 1) = {800, 1500, 1100.5};
        gSSCapacities(2, 1) = {1200, 2300, 1650};
        gPlanDFs.assign(3, DistFactor{});
        gPlanDFs[1] = {2.5, 4, 0.46, 0.5, 0.6};
        gPlanDFs[2] = {3.2, 8, 0.52, 0.55, 0.66};
    }

    // Structure 456: structure 1021's spans with values the form's lists have no item for: no
    // design vehicle, a legal vehicle that the library lacks, forced restriction 4, girder 8
    // and material 6.
    static void SetStructureWithoutItems()
    {
        SetSimpleStructure();
        gPlan.PlanNo = "456";
        gPlan.StructureName = "Coach Creek Timber Bridge";
        gPlan.DesignVehicle = "";
        gPlan.LegalVehicle = "Road train";
        gPlan.TypeRestriction = 4;
        gPlan.TypeGirder = 8;
        gPlan.TypeMaterial = 6;
    }
    // The record still holds structure 456's own values of those lists.
    static void ExpectValuesOfStructureWithoutItems()
    {
        EXPECT_EQ(gPlan.DesignVehicle, "");
        EXPECT_EQ(gPlan.LegalVehicle, "Road train");
        EXPECT_EQ(gPlan.TypeRestriction, 4);
        EXPECT_EQ(gPlan.TypeGirder, 8);
        EXPECT_EQ(gPlan.TypeMaterial, 6);
    }

    // The capacity of a section, made from its group, section, set and field so that any
    // mix-up shows.
    static double Cap(int group, int section, int set, int field)
    {
        return group * 10000 + section * 100 + set * 10 + field;
    }

    // Structure 2040: continuous, two capacity sets, groups of 3 spans (18 m) and 1 span (24 m).
    static void SetContinuousStructure(int groups = 2)
    {
        ResetPlanRecord();
        gPlan.PlanNo = "2040";
        gPlan.StructureName = "Mill Road Overpass";
        gPlan.Location = "Corrin";
        gPlan.RoadNo = "A7";
        gPlan.RoadName = "Mill Road";
        gPlan.DesignVehicle = "HS20";
        gPlan.DesignYear = "1985";
        gPlan.NumSpans = 4;
        gPlan.NumGroups = static_cast<int16_t>(groups);
        gPlan.TypeCW = 0;
        gPlan.TypeGirder = 4;
        gPlan.TypeMaterial = 1;
        gPlan.TypeStructure = 1;
        gPlan.TypeSupport = 0;
        gPlan.TypeRestriction = 0;
        gPlan.DesignVehFactor = 1;
        gPlan.OneCapacitySet = false;
        gPlan.SecondSetPurpose = false;
        gPlan.LegalVehicle = "B-double";
        gPlan.ExcludeVehFactor = false;
        RecreateSpanArrays(groups);
        for (int g = 1; g <= groups; ++g) {
            gSpanGroups[static_cast<size_t>(g)] = {
                static_cast<int16_t>(g == 1 ? 3 : 1), g == 1 ? 18.0 : 24.0, 2.1, 0, 0, "[C]", 0};
            for (int set = 1; set <= 2; ++set) {
                for (int s = 1; s <= 11; ++s) {
                    ContCapacity& c = gContCapacities(g, s, set);
                    c.MwkMax = Cap(g, s, set, 1);
                    c.MwkMin = -Cap(g, s, set, 2);
                    c.M140Max = Cap(g, s, set, 3);
                    c.M140Min = -Cap(g, s, set, 4);
                    c.MuMax = Cap(g, s, set, 5);
                    c.MuMin = -Cap(g, s, set, 6);
                    c.Ix = Cap(g, s, set, 7) + 0.5;
                }
                gSpanNotes(g, set).Comment = "group " + std::to_string(g) + " set " + std::to_string(set);
            }
        }
        gSpanNotes(1, 1).SymmetricTo = 3;
        gSpanNotes(1, 1).SymmetryOrder = 2;
    }

    TempInstall install;
    ScriptedUi ui;
};

} // namespace orvex::test
