/*
 * Exercises the rules that tie the text boxes of a job entry form to the stored records, and those
 * that build its labels, warnings and questions. The box rules take strings by reference together
 * with the record structs, so a test sets both, makes one call and reads both back; no window is
 * involved. Most tests work on local objects. The direction and extra structures tests first reset
 * the shared store globals, and the latter also fills them and clears them again at its end.
 */
#include "app/job_entry.h"

#include "store/store_globals.h"

#include <gtest/gtest.h>

#include <map>

namespace orvex {
namespace {

// The prefix is added unless the text already begins with KV in either case. The text is not
// trimmed first, so " KV1" does not count as prefixed and becomes "KV KV1", while an empty number
// leaves the bare "KV".
TEST(JobEntryRules, Caption)
{
    EXPECT_EQ(EntryFormCaption("kv123"), "Application Data Entry:  kv123");
    EXPECT_EQ(EntryFormCaption("KV123"), "Application Data Entry:  KV123");
    EXPECT_EQ(EntryFormCaption("123"), "Application Data Entry:  KV123");
    EXPECT_EQ(EntryFormCaption(""), "Application Data Entry:  KV");
    EXPECT_EQ(EntryFormCaption(" KV1"), "Application Data Entry:  KV KV1");
}

// A box counts as changed when it differs from its record. A changed description beats a changed
// name, a changed name beats an untouched description, and a blank box takes the other's value.
// For example, boxes "Dolly" and "Low loader" over records "Crane" and "Crane" all end as "Low
// loader".
TEST(JobEntryRules, VehicleNameAndDescriptionAreOneValue)
{
    // The first four strings are the state before the call, boxes and then records; the four After
    // strings are the expected state in the same order.
    struct Case {
        const char* what;
        std::string nameBox, descriptionBox, recordName, recordDescription;
        std::string nameBoxAfter, descriptionBoxAfter, nameAfter, descriptionAfter;
    };
    // Whichever box wins, both boxes then show the value the records hold.
    const Case cases[] = {
        {"both blank", "", "  ", "Old", "Old", "", "", "", ""},
        {"name blank takes the description", "", "Crane", "Crane", "Crane", "Crane", "Crane", "Crane", "Crane"},
        {"only the description changed", "Crane", "Low loader", "Crane", "Crane", "Low loader", "Low loader",
         "Low loader", "Low loader"},
        {"only the name changed", "Low loader", "Crane", "Crane", "Crane", "Low loader", "Low loader", "Low loader",
         "Low loader"},
        {"both changed: the description wins", "Dolly", "Low loader", "Crane", "Crane", "Low loader", "Low loader",
         "Low loader", "Low loader"},
        {"description blank takes the trimmed name", " Dolly ", "", "Crane", "Crane", "Dolly", "Dolly", "Dolly",
         "Dolly"},
        {"nothing changed", "Crane", "Crane", "Crane", "Crane", "Crane", "Crane", "Crane", "Crane"},
        // A vehicle whose name differs from the job's description (picked from the library
        // after the description was typed): neither box changed, so neither record does.
        {"nothing changed, two values", "Crane", "Low loader", "Crane", "Low loader", "Crane", "Low loader", "Crane",
         "Low loader"},
    };
    for (const Case& c : cases) {
        std::string name = c.nameBox, description = c.descriptionBox;
        KVVehicle vehicle;
        vehicle.Name = c.recordName;
        JobIdentification job;
        job.KVVDescription = c.recordDescription;
        ApplyVehicleRule(name, description, vehicle, job);
        EXPECT_EQ(name, c.nameBoxAfter) << c.what;
        EXPECT_EQ(description, c.descriptionBoxAfter) << c.what;
        EXPECT_EQ(vehicle.Name, c.nameAfter) << c.what;
        EXPECT_EQ(job.KVVDescription, c.descriptionAfter) << c.what;

        // Read again as the boxes were left, any number of times: nothing moves.
        for (int read = 2; read <= 3; ++read) {
            // The first call left the boxes equal to the records, so neither box counts as changed
            // now. A rule that still copied one value over the other would break the two-value
            // case, where "Crane" and "Low loader" must both survive.
            ApplyVehicleRule(name, description, vehicle, job);
            EXPECT_EQ(name, c.nameBoxAfter) << c.what << ", read " << read;
            EXPECT_EQ(description, c.descriptionBoxAfter) << c.what << ", read " << read;
            EXPECT_EQ(vehicle.Name, c.nameAfter) << c.what << ", read " << read;
            EXPECT_EQ(job.KVVDescription, c.descriptionAfter) << c.what << ", read " << read;
        }
    }
}

// A blank box is filled from the other one, but the name takes the description only when the route
// has links. With 0 links and "Main Rd" as description the name stays empty. A box holding only
// spaces counts as blank and ends as an empty string.
TEST(JobEntryRules, RouteNameAndDescription)
{
    struct Case {
        const char* what;
        int16_t links;
        std::string nameBox, descriptionBox, nameAfter, descriptionAfter;
    };
    const Case cases[] = {
        {"links, description, no name: the name takes it", 2, " ", "Main Rd", "Main Rd", "Main Rd"},
        {"no links: the name stays blank", 0, "", "Main Rd", "", "Main Rd"},
        {"blank description takes the name", 2, "Route 5", "  ", "Route 5", "Route 5"},
        {"blank description takes a blank name too", 0, "", " ", "", ""},
        {"both given: each kept", 2, "Route 5", "Main Rd", "Route 5", "Main Rd"},
    };
    for (const Case& c : cases) {
        std::string name = c.nameBox, description = c.descriptionBox;
        RouteHeader header;
        header.NumLinks = c.links;
        JobIdentification job;
        ApplyRouteRule(name, description, header, job);
        EXPECT_EQ(name, c.nameAfter) << c.what;
        EXPECT_EQ(description, c.descriptionAfter) << c.what;
        EXPECT_EQ(header.RouteName, c.nameAfter) << c.what;
        EXPECT_EQ(job.RouteDescription, c.descriptionAfter) << c.what;
    }
}

TEST(JobEntryRules, VehicleNumber)
{
    // The suggested number is used only while the box and the record are both empty, as they are
    // for this new vehicle.
    KVVehicle v;
    std::string box;
    ApplyVehicleNumberRule(box, v, "KV107");
    EXPECT_EQ(box, "KV107");
    EXPECT_EQ(v.Number, "KV107");
    box = "";
    ApplyVehicleNumberRule(box, v, "KV108"); // the vehicle had a number: the empty box wins
    EXPECT_EQ(v.Number, "");
    // The record is blank again after the step above, so this shows that typed text also beats the
    // suggestion.
    box = "MC2";
    ApplyVehicleNumberRule(box, v, "KV108");
    EXPECT_EQ(v.Number, "MC2");
}

// Text that reads as zero gives the fallback: the 1.5 passed in for the factor, 4 for the tyres.
// Otherwise the leading number counts, with blanks skipped, so " 1 .2" reads as 1.2 and "8 tyres"
// as 8. Tyre counts round halves to the even number (2.5 gives 2, 3.5 gives 4) and are held within
// the int16_t range, so 99999 becomes 32767.
TEST(JobEntryRules, NumberBoxes)
{
    struct Case {
        const char* text;
        double factor;
        int16_t tyres;
    };
    const Case cases[] = {
        {"0", 1.5, 4},     {"a", 1.5, 4},           {"", 1.5, 4},
        {"2.5", 2.5, 2},   {"3.5", 3.5, 4},         {" 1 .2", 1.2, 1},
        {"8 tyres", 8, 8}, {"99999", 99999, 32767}, {"-40000", -40000, -32768},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FactorFromBox(c.text, 1.5), c.factor) << c.text;
        EXPECT_EQ(TyreCountFromBox(c.text), c.tyres) << c.text;
    }
}

TEST(JobEntryRules, Direction)
{
    test::ResetStoreGlobals();
    // Links are numbered from 1, so slot 0 is a filler and four elements hold three links.
    std::vector<RouteLink> links(4);
    links[1] = {"012034", "", "", 0, "R1", "", 1, true};
    links[2] = {"034056", "", "", 0, "R1", "", 1, true};
    // This link is not included, so the route ends at link 2. The label must therefore show 056,
    // the last three characters of "034056", and not 078.
    links[3] = {"056078", "", "", 0, "R1", "", 1, false};
    struct Case {
        int option;
        int numLinks;
        bool included;
        const char* label;
    };
    const Case cases[] = {
        {0, 3, true, "From node 012 to node 056"},
        {1, 3, true, "From node 056 to node 012"},
        {2, 3, true, ""},
        {0, 0, true, ""},
        {1, 0, true, ""},
        {0, 3, false, "From node  to node "},
    };
    for (const Case& c : cases) {
        // Work on a copy, because the last case clears the Included flags and the shared list must
        // keep them. With no link included the label keeps its wording but both node numbers are
        // empty.
        std::vector<RouteLink> route = links;
        if (!c.included)
            for (RouteLink& l : route) l.Included = false;
        JobOptions options;
        SetDirection(c.option, options);
        EXPECT_EQ(DirectionOption(options), c.option);
        EXPECT_EQ(DirectionLabel(options, route, c.numLinks), c.label) << c.option << " " << c.numLinks;
    }
    JobOptions options;
    SetDirection(1, options);
    EXPECT_FALSE(options.ForwardPass);
    EXPECT_EQ(options.TravelDirection, 1);
    // The same object is reused on purpose: option 1 has just cleared ForwardPass, so this proves
    // that option 2 sets it again.
    SetDirection(2, options);
    EXPECT_TRUE(options.ForwardPass);
    EXPECT_EQ(options.TravelDirection, 2);
}

TEST(JobEntryRules, ExtraStructuresAndRoads)
{
    test::ResetStoreGlobals();
    gRouteHeader.NumLinks = 2;
    gRouteLinks.assign(3, RouteLink{});
    gRouteLinks[1].LinkNumber = "100200";
    gRouteLinks[2].LinkNumber = "XXXYYY";
    // The plans are not passed to the function under test, so they must be placed in the global
    // array, with the link number as first index and the plan position as second.
    gLinkPlans.ReDim({{0, 2}, {0, 4}});
    gLinkPlans(2, 1) = "1234";
    gLinkPlans(2, 2) = "5678";
    // The blank entry ends the list, which is why "9999" behind it is missing from the expected
    // text.
    gLinkPlans(2, 3) = " ";
    gLinkPlans(2, 4) = "9999";
    EXPECT_EQ(ExtraStructuresOfRoute(gRouteHeader, gRouteLinks), "1234, 5678");
    gRouteLinks[2].LinkNumber = "YYYXXX";
    EXPECT_EQ(ExtraStructuresOfRoute(gRouteHeader, gRouteLinks), "1234, 5678");
    // The plans stay as they were; only the link number changes. An ordinary number in place of
    // XXXYYY or YYYXXX means that the route has no extra structures.
    gRouteLinks[2].LinkNumber = "200300";
    EXPECT_EQ(ExtraStructuresOfRoute(gRouteHeader, gRouteLinks), "");
    // The dummy link alone is no extra.
    gRouteHeader.NumLinks = 1;
    gRouteLinks[1].LinkNumber = "XXXYYY";
    // Give the dummy link a plan, so that the empty result comes from the rule and not from a lack
    // of data.
    gLinkPlans(1, 1) = "1234";
    EXPECT_EQ(ExtraStructuresOfRoute(gRouteHeader, gRouteLinks), "");

    RouteHeader header;
    header.ExtraRoadStart = "  Depot Rd ";
    header.ExtraRoadEnd = " Site track";
    EXPECT_EQ(ExtraRoadsText(header), "Depot Rd Site track");
    // The two trimmed parts are joined by one space even when both are empty, so an empty header
    // gives a single space and not an empty string.
    EXPECT_EQ(ExtraRoadsText(RouteHeader{}), " ");
    test::ResetStoreGlobals();
}

TEST(JobEntryRules, WidthFactorLabels)
{
    // A factor of 1 yields no label here, whereas the label for wider axles below is still written
    // when factor and width are both 3.
    EXPECT_EQ(WMFSmallerLabel(1, 3), "");
    EXPECT_EQ(WMFSmallerLabel(0.9, 2.5), "WMF = 0.9 if axle width <= 2.5");
    EXPECT_EQ(WMFExceedsLabel(3, 3), "WMF = 3/Wa  if axle width > 3");
    EXPECT_EQ(WMFExceedsLabel(3.25, 2.75), "WMF = 3.25/Wa  if axle width > 2.75");
}

// The first argument switches the check on. When it is false, empty fields pass; when it is true,
// both texts must hold at least one character, and they are not trimmed.
TEST(JobEntryRules, MandatoryData)
{
    EXPECT_TRUE(MandatoryDataPresent(false, "", ""));
    EXPECT_TRUE(MandatoryDataPresent(true, "KV1", "Corrin"));
    EXPECT_TRUE(MandatoryDataPresent(true, " ", " ")); // blanks count
    EXPECT_FALSE(MandatoryDataPresent(true, "", "Corrin"));
    EXPECT_FALSE(MandatoryDataPresent(true, "KV1", ""));
}

// CR LF has to be taken as one break, or every such line end would show an extra empty line. Going
// back, any kind of break is written as CR LF, and an existing pair is not doubled.
TEST(JobEntryRules, CommentsShowOneBreakPerLineAndComeBackWithCrLf)
{
    EXPECT_EQ(CommentsForDisplay("a\r\nb\rc\nd"), "a\nb\nc\nd");
    EXPECT_EQ(CommentsForDisplay("old\f\rbar"), "old\nbar"); // a stored "|"
    EXPECT_EQ(CommentsFromDisplay("a\nb"), "a\r\nb");
    EXPECT_EQ(CommentsFromDisplay("a\r\nb\rc"), "a\r\nb\r\nc");
    // Stable: shown and read back, the record does not change again.
    const std::string record = CommentsFromDisplay(CommentsForDisplay("x\f\ry\r\nz"));
    // The form feed pair is lost on the first trip, since it is shown as a plain break and comes
    // back as CR LF. From then on the text is in its final form.
    EXPECT_EQ(record, "x\r\ny\r\nz");
    EXPECT_EQ(CommentsFromDisplay(CommentsForDisplay(record)), record);
}

// The comparison ignores case and outer blanks, so an empty description equals one made of spaces.
// In the question the first argument is quoted as the Job ID text and the second as the Route
// text, so their order matters.
TEST(JobEntryRules, RouteDescriptionQuestion)
{
    EXPECT_FALSE(RouteDescriptionsDiffer("Main Road", " MAIN ROAD "));
    EXPECT_TRUE(RouteDescriptionsDiffer("Main Road", "Main Rd"));
    EXPECT_FALSE(RouteDescriptionsDiffer("", "  "));
    EXPECT_EQ(RouteDescriptionQuestion("Main Road", "Main Rd"),
              "The route description on the Job ID tab is:\r\n  Main Road\r\n\r\n"
              "This is different to the description on the Route tab:\r\n  Main Rd\r\n\r\n"
              "Use the route description on the Job ID tab in all reports?\r\n"
              "(If you click 'No' ORVEX will use the name on the Route tab)");
}

TEST(JobEntryRules, RangeWarningsAndTheWorkingStressLimit)
{
    // One text is fed to both checks. The factor bounds 0.8 and 1 are themselves accepted, and 20
    // tyres pass while 21 warn. Empty, zero and negative entries raise no warning in either check.
    struct Case {
        const char* text;
        bool factorWarns, tyresWarn;
    };
    const Case cases[] = {{"0", false, false},   {"", false, false},  {"0.7", true, false},  {"0.75", true, false},
                          {"0.8", false, false}, {"1", false, false}, {"1.0", false, false}, {"1.05", true, false},
                          {"2", true, false},    {"20", true, false}, {"21", true, true},    {"-1", false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(!VehicleFactorWarning(c.text).empty(), c.factorWarns) << c.text;
        EXPECT_EQ(!TyreCountWarning(c.text).empty(), c.tyresWarn) << c.text;
    }
    EXPECT_EQ(VehicleFactorWarning("0.5"), "WARNING! The Vehicle Reduction Factor lies outside the acceptable range "
                                           "of 0.8 - 1.  Check that you have entered the correct value.");
    EXPECT_EQ(TyreCountWarning("21"), "WARNING! Are you sure the maximum number of tyres is correct?");
    EXPECT_EQ(ChangeFactorRefusal("140"), "");
    EXPECT_EQ(ChangeFactorRefusal("0"), "");
    EXPECT_EQ(ChangeFactorRefusal(" 1.2e2 "), "");

    // The number boxes of the Analysis Options tab: the first that is not a number is named.
    std::map<std::string, std::string> boxes = {
        {"txtULF", "1.5"}, {"txtVehicleFactor", "0.9"}, {"txtDFAxleWidth", ""}, {"txtDFNumbTyres", " 8 "}};
    // The function under test asks for box texts by name through this callback. The map is
    // captured by reference, so later edits are seen, and at() throws if a name is requested that
    // the map lacks.
    const auto fault = [&] { return AnalysisOptionsNumberFault([&](const char* box) { return boxes.at(box); }); };
    // An empty box and a number padded with blanks both pass as numbers.
    EXPECT_EQ(fault(), "");
    const std::pair<const char*, const char*> damaged[] = {
        {"txtDFNumbTyres", "8O"}, {"txtDFAxleWidth", "2,5"}, {"txtVehicleFactor", "O.9"}, {"txtULF", "1x5"}};
    const std::map<std::string, std::string> captions = {{"txtULF", "Ultimate Load Factor"},
                                                         {"txtVehicleFactor", "Apply a Veh Reduction Factor of:"},
                                                         {"txtDFAxleWidth", "Axle width to use for the KV vehicle"},
                                                         {"txtDFNumbTyres", "Maximum number of tyres in the axle"}};
    // Earlier damage stays in the map, and the boxes are spoiled from the last one checked to the
    // first. The newest fault must therefore be the one named in each round, which fixes the
    // checking order: txtULF, txtVehicleFactor, txtDFAxleWidth, txtDFNumbTyres.
    for (const auto& [box, text] : damaged) {
        boxes[box] = text;
        EXPECT_EQ(fault(), "WARNING! The value \"" + std::string(text) + "\" of \"" + captions.at(box) +
                               "\" on the Analysis Options tab is not a number.");
    }
    // The limit itself is allowed: 140 gave an empty text above, and 140.5 is refused.
    EXPECT_EQ(ChangeFactorRefusal("140.5"), "Warning! The factor you have just entered exceeds 140%.\r\n"
                                            "A factor larger than 140 is not permitted.  Refer to the on-\r\n"
                                            "line User Guide for further details (click the 'Help' button).");
}

TEST(JobEntryRules, NewApplicationOptions)
{
    // The fields start with values unlike the expected ones, so a field that the reset skipped
    // would show up. ULF is the exception and must keep its 1.3.
    JobOptions o;
    o.SpareCode = 7;
    o.TravelDirection = 2;
    o.ForwardPass = false;
    o.StopAtRestricted = true;
    o.DFAxleWidth = 3.5;
    o.MaxTyres = 8;
    o.ULF = 1.3; // the settings set it again
    ResetOptionsForNewApplication(o);
    EXPECT_EQ(o.SpareCode, 1);
    EXPECT_EQ(o.TravelDirection, 0);
    EXPECT_TRUE(o.ForwardPass);
    EXPECT_FALSE(o.StopAtRestricted);
    EXPECT_EQ(o.DFAxleWidth, 0);
    EXPECT_EQ(o.MaxTyres, 4);
    EXPECT_EQ(o.ULF, 1.3);
}

} // namespace
} // namespace orvex
