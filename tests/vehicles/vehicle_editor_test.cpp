// The vehicle editors and the delete dialog without their windows: loading, the checks
// in their order, saving, closing, clearing and deleting, with every box they show.
#include "vehicles/vehicle_editor.h"

#include "store/database_fixture.h"
#include "store/design_vehicles.h"
#include "platform/vb_format.h"
#include "store/security.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orvex {
namespace {

using Texts = std::vector<std::string>;

// Heading line of the design list. SetUp writes it and the tests compare whole lines against it,
// so it must match the heading the editor writes when it creates the file, as
// TheFirstSaveCreatesMissingLibraryFiles checks.
const char* const kDesignHeader = "\"Vehicle Name\",\"Description\",\"Number of Axles\",\"UDL (kN/m)\"";
// The user name in the second line is gAdminUserName, which SetUp sets to "boss". Saving, closing
// with a save and deleting are expected to show this same text.
const char* const kNotAuthorised = "You are not authorised to make changes to the ORVEX database!\r\n"
                                   "Please see your Database Administrator (UserName = boss)";
// Expected for a load left empty or typed as 0, and for a spacing of 0 on an axle after the first.
// Axle 1 must have a spacing of 0, so a wrong spacing there has a message of its own.
const char* const kZeroAxles = "Zero loads or spacings have been entered for one or more axles.  Please correct.";

// Gives each test a fresh library of two design and three legal vehicles. The tests queue replies
// with ui.Answer before the call that shows the boxes, one reply per box in the order the boxes
// come, and afterwards compare the texts shown and the lines of the files.
class VehicleEditors : public test::DatabaseTest {
protected:
    // Called by the framework before a test, and once more per case by the damaged-number test,
    // which needs the files whole again after spoiling a line.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // These are globals that outlive a test. OnlyEditorsSave turns the privilege off, so it
        // has to be set here again or later tests would be refused their saves.
        gEditPrivilege = true;
        gAdminUserName = "boss";
        // The mixed case of the two names makes the sort order visible: ignoring case, a160 comes
        // before HS20, while plain character order would put the capital H first.
        WriteLines(Db(kDesignVehiclesFile),
                   {kDesignHeader, "\"HS20\",\"HS20 truck  [DLA Type = AUSTROADS]\",\"2\",\"0\"",
                    "\"a160\",\"old single axle\",\"1\",\"12.5\""});
        // The fields are name, axle number, load and distance from axle 1. The last is a running
        // distance, not the spacing typed in the editor; for HS20 the two agree because it has
        // just two axles.
        WriteLines(Db(kDesignVehicleDetailsFile),
                   {"\"HS20\",\"1\",\"36\",\"0\"", "\"HS20\",\"2\",\"144\",\"4.3\"", "\"a160\",\"1\",\"160\",\"0\""});
        // The legal files have two heading lines where the design list has one. LV1 and lv1 differ
        // only in case, and "Vehicle 7" begins with the word kept for headings; the tests on name
        // matching and on deleting rest on these three records.
        WriteLines(Db(kLegalVehiclesFile),
                   {"LEGAL VEHICLES", "\"Vehicle Name\",\"Description\",\"Number of Axles\"", "\"LV1\",\"first\",\"2\"",
                    "\"Vehicle 7\",\"odd\",\"1\"", "\"lv1\",\"second\",\"1\""});
        // The axle rows show which of the two like-named vehicles was taken: LV1 has two axles of
        // 10 and 20, lv1 a single one of 30.
        WriteLines(Db(kLegalVehicleDetailsFile),
                   {"LEGAL VEHICLE AXLES", "heading", "\"LV1\",\"1\",\"10\",\"0\"", "\"LV1\",\"2\",\"20\",\"1.5\"",
                    "\"Vehicle 7\",\"1\",\"5\",\"0\"", "\"lv1\",\"1\",\"30\",\"0\""});
    }

    // The T44 of the design editor's own example, typed in.
    static void TypeT44(VehicleEditor& editor)
    {
        editor.Name = "T44";
        // The asterisk at the end is the default mark. A save moves it behind the DLA marker, and
        // a load puts it back at the end of the description and sets DefaultMark.
        editor.Description = "T44 truck*";
        editor.DLAType = "NAASRA";
        editor.UDL = "0";
        editor.AxleCountText = "3";
        // Takes the count from its box, numbers the rows and puts 0 in the first spacing. The T44
        // test expects both results though nothing here types them.
        editor.AxleCountEntered();
        // Rows is indexed by axle number, so axle 1 is Rows[1]. A spacing is measured from the
        // axle before: 3.6 and 1.2 place the axles at 0, 3.6 and 4.8.
        editor.Rows[2].Spacing = "3.6";
        editor.Rows[3].Spacing = "1.2";
        editor.Rows[1].Load = "50";
        editor.Rows[2].Load = "100";
        editor.Rows[3].Load = "100";
    }

    // Boxes shown while the hourglass was on.
    std::function<void(bool)> BusyWatch()
    {
        // Meant for the Busy member of an editor or a delete list. Switching on records how many
        // boxes have been shown so far, and switching off expects the same number, so a box in
        // between fails the test while one shown after the hourglass is gone does not. The
        // callback captures the fixture and must not outlive it.
        return [this](bool on) {
            if (on) boxesAtBusy = ui.Shown().size();
            else EXPECT_EQ(ui.Shown().size(), boxesAtBusy) << "a box was shown under the hourglass";
            busyOn = on;
        };
    }
    size_t boxesAtBusy = 0;
    // The last state reported. A test reads it at the end to see that the hourglass was not left
    // on.
    bool busyOn = false;
};

// Follows one vehicle the whole way round: typed in, saved, compared as raw lines, looked up as
// the studies would, and loaded into a second editor. The second editor shares nothing with the
// first but the files, so what it shows must come from them.
TEST_F(VehicleEditors, T44IsSavedAndLoadedAsTheLibraryHoldsIt)
{
    VehicleEditor editor(VehicleLibrary::Design);
    editor.Busy = BusyWatch();
    // Open returns false for a new vehicle and true when an existing one still has to be picked
    // from the list.
    EXPECT_FALSE(editor.Open(true));
    TypeT44(editor);
    EXPECT_EQ(editor.Rows[1].Spacing, "0");
    EXPECT_EQ(editor.Rows[3].Number, "3");
    ui.Answer(vbOK);
    EXPECT_TRUE(editor.SaveClicked());
    EXPECT_EQ(ui.MessageTexts(), Texts{"Design Vehicle data has been saved"});
    EXPECT_TRUE(editor.Saved);
    EXPECT_FALSE(busyOn);
    // The DLA type has no field of its own: it is written into the description as a marker after
    // two blanks, with the default asterisk last.
    EXPECT_EQ(Lines(Db(kDesignVehiclesFile)).back(), "\"T44\",\"T44 truck  [DLA Type = NAASRA]*\",\"3\",\"0\"");
    // New axle rows go to the end of the file, so the last three are T44's. Axle 3 is written at
    // 3.6 + 1.2 = 4.8, the distance from axle 1.
    const Texts details = Lines(Db(kDesignVehicleDetailsFile));
    EXPECT_EQ(Texts(details.end() - 3, details.end()),
              (Texts{"\"T44\",\"1\",\"50\",\"0\"", "\"T44\",\"2\",\"100\",\"3.6\"", "\"T44\",\"3\",\"100\",\"4.8\""}));
    const VehicleLookup found = FindDesignVehicle("T44");
    ASSERT_TRUE(found.found()) << found.problem;
    // Element 0 is a filler, so that the index is the axle number.
    EXPECT_EQ(found.vehicle.AxleLoad, (std::vector<double>{0, 50, 100, 100}));

    VehicleEditor reopened(VehicleLibrary::Design);
    EXPECT_TRUE(reopened.Open(false));
    EXPECT_EQ(reopened.ListNames(), (Texts{"a160", "HS20", "T44"}));
    // The name differs from the stored one in case and by a trailing blank and must still be
    // found. The name box keeps the text as it was given instead of the stored spelling.
    reopened.Load("t44 ");
    EXPECT_EQ(reopened.Name, "t44 ");
    EXPECT_EQ(reopened.Description, "T44 truck*");
    EXPECT_EQ(reopened.DLAType, "NAASRA");
    EXPECT_TRUE(reopened.DefaultMark);
    // A stored UDL of 0 is shown as "None", so the text differs from the "0" typed before the
    // save.
    EXPECT_EQ(reopened.UDL, "None");
    EXPECT_EQ(reopened.AxleCount, 3);
    EXPECT_EQ(reopened.AxleCountText, "3");
    EXPECT_EQ(reopened.Rows[1], (AxleCells{"1", "0", "50"}));
    EXPECT_EQ(reopened.Rows[2], (AxleCells{"2", "3.6", "100"}));
    // The spacing is worked back from the stored distances. In doubles 4.8 - 3.6 comes out
    // slightly below 1.2, so the cell must be formatted to fewer digits to show "1.2" again.
    EXPECT_EQ(reopened.Rows[3], (AxleCells{"3", "1.2", "100"}));
    EXPECT_TRUE(reopened.Saved);

    // A vehicle without a marker, loaded after a default one, shows no asterisk.
    reopened.Load("A160");
    EXPECT_EQ(reopened.Description, "old single axle");
    EXPECT_EQ(reopened.DLAType, "None");
    EXPECT_FALSE(reopened.DefaultMark);
    EXPECT_EQ(reopened.UDL, "12.5");
    // The T44 loaded before had three axles and a160 has one. The rows beyond the new count must
    // be emptied, or axles of the former vehicle would remain on show.
    EXPECT_EQ(reopened.Rows[2], AxleCells{});
}

// An overwrite takes the old record out of its place and appends the new one, so a160 moves up and
// hs20 comes last. The name is stored in the case just typed.
TEST_F(VehicleEditors, OverwritingMovesTheVehicleAndWritesTheNewCount)
{
    VehicleEditor editor(VehicleLibrary::Design);
    editor.Open(false);
    int refills = 0;
    // Counts how often the editor asks for its list to be filled again. It must stay at 0 for the
    // load and the declined overwrite and reach 1 with the save that goes through.
    editor.ListChanged = [&] { ++refills; };
    editor.Load("HS20");
    editor.Name = "hs20";
    editor.AxleCountText = "1";
    editor.AxleCountEntered();
    editor.UDL = "0.5";

    ui.Answer(vbNo); // the overwrite declined: nothing is written
    // Taken just before the save and compared just after it, so that a change to the stored files
    // by a refused save is caught.
    const auto before = Snapshot();
    EXPECT_FALSE(editor.SaveClicked());
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(editor.Saved);

    ui.Answer(vbYes).Answer(vbOK);
    EXPECT_TRUE(editor.SaveClicked());
    EXPECT_EQ(ui.MessageTexts(),
              (Texts{"The design vehicle already exists - do you wish to overwrite it with this new data?",
                     "The design vehicle already exists - do you wish to overwrite it with this new data?",
                     "Design Vehicle data has been saved"}));
    EXPECT_EQ(refills, 1);
    // The UDL typed as 0.5 is written as ".5", the way VB turns a number into text, without the
    // leading zero.
    EXPECT_EQ(Lines(Db(kDesignVehiclesFile)), (Texts{kDesignHeader, "\"a160\",\"old single axle\",\"1\",\"12.5\"",
                                                     "\"hs20\",\"HS20 truck  [DLA Type = AUSTROADS]\",\"1\",\".5\""}));
    // The count went from 2 to 1, so the old row of axle 2 must be gone. A leftover row would
    // belong to a vehicle whose list record says it has one axle.
    EXPECT_EQ(Lines(Db(kDesignVehicleDetailsFile)),
              (Texts{"\"a160\",\"1\",\"160\",\"0\"", "\"hs20\",\"1\",\"36\",\"0\""}));
}

// A double quote would end a quoted field early, so the name T"9 is stored as T'9. The search for
// an existing vehicle has to use the stored form as well; comparing the typed name would find no
// match and add a second record on the next save.
TEST_F(VehicleEditors, ANameWithADoubleQuoteIsSavedOnceAndAskedAboutTheSecondTime)
{
    VehicleEditor editor(VehicleLibrary::Design);
    editor.Open(false);
    TypeT44(editor);
    editor.Name = "T\"9";
    // A record is one line of the file, so the line break is expected to be written as a blank.
    editor.Description = "Two\nlines";
    ui.Answer(vbOK);
    ASSERT_TRUE(editor.SaveClicked());
    EXPECT_EQ(Lines(Db(kDesignVehiclesFile)).back(), "\"T'9\",\"Two lines  [DLA Type = NAASRA]\",\"3\",\"0\"");
    const auto once = Snapshot();

    // The same name again: the question, and "No" writes nothing.
    ui.Answer(vbNo);
    EXPECT_FALSE(editor.SaveClicked());
    EXPECT_EQ(ui.MessageTexts().back(),
              "The design vehicle already exists - do you wish to overwrite it with this new data?");
    EXPECT_EQ(Snapshot(), once);

    // "Yes" leaves one vehicle of the name, its axles once.
    ui.Answer(vbYes).Answer(vbOK);
    ASSERT_TRUE(editor.SaveClicked());
    const Texts list = Lines(Db(kDesignVehiclesFile));
    const Texts axles = Lines(Db(kDesignVehicleDetailsFile));
    // rfind with start position 0 can match only at the beginning of the line, which makes this a
    // test for a prefix.
    const auto named = [](const std::string& line) { return line.rfind("\"T'9\",", 0) == 0; };
    EXPECT_EQ(std::count_if(list.begin(), list.end(), named), 1);
    // Three rows for three axles. Six would mean that the overwrite had left the old ones in
    // place.
    EXPECT_EQ(std::count_if(axles.begin(), axles.end(), named), 3);
}

// Tests the checks without saving, through CheckFailure. Several cases carry two faults at once,
// and the message expected shows which check runs first: name, reserved name, description, UDL,
// first spacing, then zero loads and spacings.
TEST_F(VehicleEditors, ChecksInTheirOrder)
{
    // An empty message is not the same as nullptr: it stands for a check that fails without a text
    // to show, as for an editor in which nothing has been entered.
    struct Case {
        const char* what;
        std::function<void(VehicleEditor&)> change;
        const char* message; // nullptr: the check passes
    };
    const char* const noName = "A vehicle name must be provided!";
    // The design editor compares without regard to case or surrounding blanks, so " vehicle NAME "
    // is refused too. The word counts only at the beginning: "My Vehicle" passes.
    const char* const headerName = "A vehicle name may not begin with 'Vehicle' or repeat the heading of the vehicle "
                                   "list: the library keeps such names for its heading.  Please choose another name.";
    const char* const noDescription = "A vehicle description must be provided!";
    // The limit itself is allowed: 50 passes and 50.01 is refused.
    const char* const highUDL = "The associated vehicle UDL appears very high!  Please check it.";
    const char* const countRange = "The number of axles must be a whole number from 0 to 49.  Please correct.";
    const char* const firstSpacing = "Axle spacing for the first axle must be 0!  Please correct.";
    const Case cases[] = {
        {"as typed", [](VehicleEditor&) {}, nullptr},
        {"nothing at all", [](VehicleEditor& e) { e = VehicleEditor(VehicleLibrary::Design); }, ""},
        {"no name",
         [](VehicleEditor& e) {
             // The description is cleared as well, so getting the name message shows that the name
             // is checked first.
             e.Name.clear();
             e.Description.clear();
         },
         noName},
        {"blank name", [](VehicleEditor& e) { e.Name = "   "; }, noName},
        {"blank name, no axles",
         [](VehicleEditor& e) {
             // With no axles and a blank name the record still has its description, so it does not
             // count as empty and the missing name is reported.
             e.Name = " ";
             e.AxleCount = 0;
         },
         noName},
        {"header-like name",
         [](VehicleEditor& e) {
             e.Name = "Vehicle 2";
             e.Description.clear();
         },
         headerName},
        {"the heading's name", [](VehicleEditor& e) { e.Name = " vehicle NAME "; }, headerName},
        {"a name with vehicle inside", [](VehicleEditor& e) { e.Name = "My Vehicle"; }, nullptr},
        {"no description",
         [](VehicleEditor& e) {
             // The UDL of 60 is too high as well, but the description is checked before it.
             e.Description.clear();
             e.UDL = "60";
         },
         noDescription},
        {"UDL 50", [](VehicleEditor& e) { e.UDL = "50"; }, nullptr},
        {"UDL 50.01",
         [](VehicleEditor& e) {
             // The spacing of 1 on axle 1 is a second fault, which must wait until the UDL has
             // been dealt with.
             e.UDL = "50.01";
             e.Rows[1].Spacing = "1";
         },
         highUDL},
        {"UDL None", [](VehicleEditor& e) { e.UDL = "None"; }, nullptr},
        // A UDL below 0 is refused as an axle load below 0 is.
        {"UDL -6", [](VehicleEditor& e) { e.UDL = "-6"; },
         "Vehicle T44 has a UDL of -6 kN/m.  A vehicle UDL cannot be below 0.  Please correct."},
        {"UDL a hundredth below 0", [](VehicleEditor& e) { e.UDL = " -0.01 "; },
         "Vehicle T44 has a UDL of -0.01 kN/m.  A vehicle UDL cannot be below 0.  Please correct."},
        {"UDL 6", [](VehicleEditor& e) { e.UDL = "6"; }, nullptr},
        {"50 axles",
         [](VehicleEditor& e) {
             e.AxleCountText = "50";
             e.AxleCountEntered();
         },
         countRange},
        {"-1 axles",
         [](VehicleEditor& e) {
             e.AxleCountText = "-1";
             e.AxleCountEntered();
         },
         countRange},
        {"49 axles",
         [](VehicleEditor& e) {
             // 49 is the highest count allowed, so the range check passes. Just three rows have
             // been filled in, and the empty rows from axle 4 on then give the message about
             // zeros.
             e.AxleCountText = "49";
             e.AxleCountEntered();
         },
         kZeroAxles},
        {"no axles",
         [](VehicleEditor& e) {
             // A count of 0 is in range and leaves no axle to check, so the vehicle passes
             // although the rows still held figures when the count was typed.
             e.AxleCountText = "0";
             e.AxleCountEntered();
         },
         nullptr},
        {"first spacing 0.1",
         [](VehicleEditor& e) {
             // The load of 0 on axle 2 would give the message about zeros; the first spacing is
             // looked at before it.
             e.Rows[1].Spacing = "0.1";
             e.Rows[2].Load = "0";
         },
         firstSpacing},
        // A spacing below 0 is refused as one of 0 is: axle 1 stands at 0, and a later
        // axle ahead of the one before it would fold the train back over itself.
        {"first spacing -1", [](VehicleEditor& e) { e.Rows[1].Spacing = "-1"; }, firstSpacing},
        {"spacing -4.27 on axle 3", [](VehicleEditor& e) { e.Rows[3].Spacing = "-4.27"; },
         "Axle 3 of vehicle T44 has a spacing of -4.27 m.  An axle spacing cannot be below 0.  Please correct."},
        {"a hundredth below 0 on axle 2", [](VehicleEditor& e) { e.Rows[2].Spacing = "-0.01 "; },
         "Axle 2 of vehicle T44 has a spacing of -0.01 m.  An axle spacing cannot be below 0.  Please correct."},
        {"spacing 0 on axle 2", [](VehicleEditor& e) { e.Rows[2].Spacing = "0"; }, kZeroAxles},
        {"no load on axle 1", [](VehicleEditor& e) { e.Rows[1].Load = ""; }, kZeroAxles},
        // A load below 0 is refused as one of 0 is, naming the axle.
        {"negative load", [](VehicleEditor& e) { e.Rows[3].Load = "-5"; },
         "Axle 3 has a load of -5 kN.  An axle load cannot be below 0.  Please correct."},
        {"a hundredth below 0", [](VehicleEditor& e) { e.Rows[1].Load = " -0.01"; },
         "Axle 1 has a load of -0.01 kN.  An axle load cannot be below 0.  Please correct."},
        {"rows below the count",
         [](VehicleEditor& e) {
             // With the count down to 2, row 3 is no longer part of the vehicle, and its load of 0
             // must not stop the save.
             e.AxleCountText = "2";
             e.AxleCountEntered();
             e.Rows[3].Load = "0";
         },
         nullptr},
    };
    // A new editor per case keeps the fault of one case out of the next.
    for (const Case& c : cases) {
        VehicleEditor editor(VehicleLibrary::Design);
        TypeT44(editor);
        c.change(editor);
        const std::optional<std::string> failure = editor.CheckFailure();
        if (c.message == nullptr) {
            // The text after << is evaluated only when the expectation fails, which is when
            // failure holds a value, so reading *failure here is in order.
            EXPECT_FALSE(failure.has_value()) << c.what << ": " << *failure;
        } else {
            // ASSERT and not EXPECT, because the next line reads the value and must not be reached
            // without one.
            ASSERT_TRUE(failure.has_value()) << c.what;
            EXPECT_EQ(*failure, c.message) << c.what;
        }
    }

    // The legal editor: no UDL, and only names beginning with "Vehicle" are refused.
    VehicleEditor legal(VehicleLibrary::Legal);
    TypeT44(legal);
    legal.UDL = "60";
    EXPECT_FALSE(legal.CheckFailure().has_value());
    // In lower case the word passes here, unlike in the design editor. "Vehicle 8" is refused,
    // matching the legal list, which leaves out "Vehicle 7".
    legal.Name = "vehicle name";
    EXPECT_FALSE(legal.CheckFailure().has_value());
    legal.Name = "Vehicle 8";
    EXPECT_EQ(legal.CheckFailure(), std::optional<std::string>(headerName));
    legal.Name = "LV";
    legal.Rows[2].Load = "-100";
    EXPECT_EQ(
        legal.CheckFailure(),
        std::optional<std::string>("Axle 2 has a load of -100 kN.  An axle load cannot be below 0.  Please correct."));

    // A failed check shows its message, writes nothing and marks the data unsaved.
    VehicleEditor editor(VehicleLibrary::Design);
    TypeT44(editor);
    editor.Rows[2].Spacing = "0";
    // Set by hand so that finding it false afterwards shows that the failed save itself cleared
    // it.
    editor.Saved = true;
    const auto before = Snapshot();
    ui.Answer(vbOK);
    EXPECT_FALSE(editor.SaveClicked());
    EXPECT_EQ(ui.MessageTexts(), Texts{kZeroAxles});
    EXPECT_FALSE(editor.Saved);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(VehicleEditors, AUDLBelow0IsNeverSavedAndOneOf6Is)
{
    VehicleEditor editor(VehicleLibrary::Design);
    TypeT44(editor);
    editor.UDL = "-6";
    const auto before = Snapshot();
    ui.Answer(vbOK);
    EXPECT_FALSE(editor.SaveClicked());
    EXPECT_EQ(ui.MessageTexts(),
              Texts{"Vehicle T44 has a UDL of -6 kN/m.  A vehicle UDL cannot be below 0.  Please correct."});
    EXPECT_EQ(Snapshot(), before);

    // The same editor goes on after the refusal: correcting the one box is enough for the save to
    // succeed.
    editor.UDL = "6";
    ui.Answer(vbOK);
    EXPECT_TRUE(editor.SaveClicked());
    EXPECT_EQ(ui.MessageTexts().back(), "Design Vehicle data has been saved");
    EXPECT_EQ(Lines(Db(kDesignVehiclesFile)).back(), "\"T44\",\"T44 truck  [DLA Type = NAASRA]*\",\"3\",\"6\"");
    EXPECT_EQ(FindDesignVehicle("T44").vehicle.UDL, 6);
}

// A box that is not a number as a whole was saved as typed (or as its leading digits)
// under "saved", and the library's readers then refused the file: a count "3x" made the
// whole design list unreadable. The save names the box, and nothing is written.
TEST_F(VehicleEditors, ABoxThatIsNotANumberIsNeverSaved)
{
    // These cases go through SaveClicked instead of CheckFailure, so they also cover the box being
    // shown and the files staying as they were. The message quotes the text as typed.
    struct Case {
        VehicleLibrary library;
        std::function<void(VehicleEditor&)> change;
        const char* message;
    };
    const Case cases[] = {
        {VehicleLibrary::Design, [](VehicleEditor& e) { e.Rows[2].Load = "12-3"; },
         "Axle 2 of vehicle T44 has a load of \"12-3\", which is not a number.  Please correct."},
        {VehicleLibrary::Design, [](VehicleEditor& e) { e.Rows[3].Load = "."; },
         "Axle 3 of vehicle T44 has a load of \".\", which is not a number.  Please correct."},
        {VehicleLibrary::Design, [](VehicleEditor& e) { e.Rows[3].Spacing = "1.2.3"; },
         "Axle 3 of vehicle T44 has a spacing of \"1.2.3\", which is not a number.  Please correct."},
        {VehicleLibrary::Design, [](VehicleEditor& e) { e.Rows[1].Spacing = "-"; },
         "Axle 1 of vehicle T44 has a spacing of \"-\", which is not a number.  Please correct."},
        {VehicleLibrary::Design, [](VehicleEditor& e) { e.UDL = "6x"; },
         "Vehicle T44 has a UDL of \"6x\", which is not a number.  Please correct."},
        {VehicleLibrary::Design,
         [](VehicleEditor& e) {
             // Reading just the leading digits would give 3, which agrees with the rows already
             // filled in, and the fault would pass unnoticed.
             e.AxleCountText = "3x";
             e.AxleCountEntered();
         },
         "Vehicle T44 has a number of axles of \"3x\", which is not a number.  Please correct."},
        // Pasted: the count box changed without its entry being taken.
        {VehicleLibrary::Design, [](VehicleEditor& e) { e.AxleCountText = "3x"; },
         "Vehicle T44 has a number of axles of \"3x\", which is not a number.  Please correct."},
        {VehicleLibrary::Legal, [](VehicleEditor& e) { e.Rows[2].Load = "1,5"; },
         "Axle 2 of vehicle T44 has a load of \"1,5\", which is not a number.  Please correct."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        VehicleEditor editor(c.library);
        TypeT44(editor);
        c.change(editor);
        const auto before = Snapshot();
        ui.Answer(vbOK);
        EXPECT_FALSE(editor.SaveClicked());
        EXPECT_EQ(ui.MessageTexts().back(), c.message);
        EXPECT_EQ(Snapshot(), before);
    }
    // The control: numbers with blanks about them, a sign, an exponent, and "None" for the UDL.
    VehicleEditor editor(VehicleLibrary::Design);
    TypeT44(editor);
    // "None" is accepted in any case and with blanks about it, and is stored as 0, as the lookup
    // at the end confirms.
    editor.UDL = " none ";
    editor.AxleCountText = " 3 ";
    // 5E1 is 50, so the loads read back are the same as for the plain T44.
    editor.Rows[1].Load = "+5E1";
    editor.Rows[2].Spacing = " 3.6 ";
    ui.Answer(vbOK);
    EXPECT_TRUE(editor.SaveClicked());
    EXPECT_EQ(ui.MessageTexts().back(), "Design Vehicle data has been saved");
    const VehicleLookup found = FindDesignVehicle("T44");
    ASSERT_TRUE(found.found()) << found.problem;
    EXPECT_EQ(found.vehicle.AxleLoad, (std::vector<double>{0, 50, 100, 100}));
    EXPECT_EQ(found.vehicle.UDL, 0);
}

// A number of the library damaged by hand is named at its line when the vehicle is opened,
// never shown to be saved back ("14x2.3" read as 14 by the studies and the analysis).
TEST_F(VehicleEditors, ADamagedNumberInTheLibraryIsNamedAndNothingIsLoaded)
{
    // Each pair is a file and the line to put in it: an "x" inside a load, a comma in a distance,
    // and a letter O in place of the zero in an axle count.
    const std::pair<std::string, std::string> cases[] = {
        {kDesignVehicleDetailsFile, "\"HS20\",\"2\",\"14x2.3\",\"4.3\""},
        {kDesignVehicleDetailsFile, "\"HS20\",\"2\",\"144\",\"4,3\""},
        {kDesignVehiclesFile, "\"HS20\",\"HS20 truck  [DLA Type = AUSTROADS]\",\"2O\",\"0\""},
    };
    for (const auto& [file, line] : cases) {
        SCOPED_TRACE(line);
        // Writes the four files anew. Without it the damage of the case before would still be
        // there, and the box could name that line instead.
        SetUp();
        Texts lines = Lines(Db(file));
        lines[1] = line; // HS20's axle 2, or its list record
        WriteLines(Db(file), lines);
        VehicleEditor editor(VehicleLibrary::Design);
        // A marker value: if the failed load had touched the record, this name would be gone.
        editor.Name = "typed";
        ui.Answer(vbOK);
        editor.Load("HS20");
        const std::string box = ui.MessageTexts().back();
        EXPECT_NE(box.find(file), std::string::npos) << box;
        EXPECT_NE(box.find("Line 2: "), std::string::npos) << box;
        EXPECT_NE(box.find("is not a number."), std::string::npos) << box;
        EXPECT_EQ(editor.Name, "typed");
    }
}

// Each spacing a number, their sum past the range: the axle file would hold a position
// that is not the sum (infinity written as "0" put axle 3 behind axle 2), so the save is
// refused naming the axle and the vehicle, and nothing is written. A sum up to the top of
// the range is written whole and read back.
TEST_F(VehicleEditors, AxlePositionsPastTheRangeOfNumbersAreRefusedWhole)
{
    // Builds the expected message for the axle at which the sum leaves the range; refusal(3)
    // speaks of "axles 1 to 3".
    const auto refusal = [](int axle) {
        return "Axle " + std::to_string(axle) + " of vehicle BIG cannot be placed: the spacings of axles 1 to " +
               std::to_string(axle) + " add up to a distance beyond the range of numbers.  Please correct.";
    };
    struct Case {
        const char* what;
        const char *second, *third; // the spacings of axles 2 and 3
        std::string refused;        // "" when saved
        const char *at2, *at3;      // the distances written
    };
    // In the first case 1E+300 + 1.2 is still 1E+300, as a double has too few digits to hold the
    // 1.2, so axles 2 and 3 are written at the same distance. The next two sums, 3.4E+308 and
    // 2.7E+308, lie past the largest double, about 1.8E+308, and are refused at axle 3.
    const Case cases[] = {
        {"one spacing of 1E+300 (the control)", "1E+300", "1.2", "", "1E+300", "1E+300"},
        {"two spacings of 1.7E+308", "1.7E+308", "1.7E+308", refusal(3), "", ""},
        {"one spacing of 1.7E+308 and one of 1E+308", "1.7E+308", "1E+308", refusal(3), "", ""},
        // 2 x 8.98846567431157E+307 = 1.797693134862314E+308, just below the largest number.
        {"a sum at the top of the range", "8.98846567431157E+307", "8.98846567431157E+307", "", "8.98846567431157E+307",
         "1.79769313486231E+308"},
        // The largest number itself is written to 15 digits as 1.79769313486232E+308, past it.
        {"the largest number", "1.7976931348623157E+308", "1", refusal(2), "", ""},
    };
    for (const VehicleLibrary library : {VehicleLibrary::Design, VehicleLibrary::Legal}) {
        const bool design = library == VehicleLibrary::Design;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (design ? " (design)" : " (legal)"));
            VehicleEditor editor(library);
            editor.Open(true);
            TypeT44(editor);
            editor.Name = "BIG";
            editor.Rows[2].Spacing = c.second;
            editor.Rows[3].Spacing = c.third;
            // From the second case on, BIG is already in the library from the first. A refused
            // save must therefore leave the earlier BIG as it was, not just avoid adding one.
            const auto before = Snapshot();
            // Drops the boxes of earlier cases, so that the list of texts can be compared with the
            // single refusal expected.
            ui.Clear();
            // The fourth case meets the BIG saved by the first and is asked about it. The refused
            // cases get one reply only, since the positions are checked before the question about
            // overwriting.
            if (c.refused.empty() && VehicleExists(library, "BIG")) ui.Answer(vbYes); // the overwrite
            ui.Answer(vbOK);
            if (!c.refused.empty()) {
                EXPECT_FALSE(editor.SaveClicked());
                EXPECT_EQ(ui.MessageTexts(), Texts{c.refused});
                EXPECT_EQ(Snapshot(), before);
                EXPECT_FALSE(editor.Saved);
                continue;
            }
            EXPECT_TRUE(editor.SaveClicked());
            EXPECT_EQ(ui.MessageTexts().back(),
                      design ? "Design Vehicle data has been saved" : "Legal Vehicle data has been saved");
            // A saved vehicle is appended, so the last two rows are axles 2 and 3.
            const Texts details = Lines(Db(design ? kDesignVehicleDetailsFile : kLegalVehicleDetailsFile));
            EXPECT_EQ(Texts(details.end() - 2, details.end()),
                      (Texts{std::string("\"BIG\",\"2\",\"100\",\"") + c.at2 + "\"",
                             std::string("\"BIG\",\"3\",\"100\",\"") + c.at3 + "\""}));
            const VehicleLookup found = design ? FindDesignVehicle("BIG") : FindLegalVehicle("BIG");
            ASSERT_TRUE(found.found()) << found.problem;
            // Compared with the number the written text stands for, so the reader must give back
            // exactly what the file holds.
            EXPECT_EQ(found.vehicle.AxleDistance[3], Val(c.at3));
        }
    }
}

// LV1 and lv1 count as one name here. Both are listed, but loading either gives the later record,
// and saving under the name replaces the two together.
TEST_F(VehicleEditors, LegalNamesMatchInAnyCaseTheLastWinning)
{
    VehicleEditor editor(VehicleLibrary::Legal);
    EXPECT_TRUE(editor.Open(false));
    EXPECT_EQ(editor.ListNames(), (Texts{"LV1", "lv1"})); // file order, "Vehicle 7" left out
    editor.Load("LV1");
    // Asked for LV1 and given lv1's record, the last of that name in the file, with its one axle
    // of 30.
    EXPECT_EQ(editor.Description, "second");
    EXPECT_EQ(editor.AxleCount, 1);
    EXPECT_EQ(editor.Rows[1], (AxleCells{"1", "0", "30"})); // lv1's own row
    EXPECT_EQ(editor.Rows[2], AxleCells{});

    editor.Name = "LV1";
    editor.Description = "  replaced  ";
    ui.Answer(vbYes).Answer(vbOK);
    EXPECT_TRUE(editor.SaveClicked());
    EXPECT_EQ(ui.MessageTexts(),
              (Texts{"The Legal Vehicle already exists - do you wish to overwrite it with this new data?",
                     "Legal Vehicle data has been saved"}));
    // Both old records are gone and one new record stands at the end, its description trimmed of
    // the blanks typed around it. "Vehicle 7" is not offered in the list but must survive the
    // rewrite.
    EXPECT_EQ(Lines(Db(kLegalVehiclesFile)),
              (Texts{"LEGAL VEHICLES", "\"Vehicle Name\",\"Description\",\"Number of Axles\"",
                     "\"Vehicle 7\",\"odd\",\"1\"", "\"LV1\",\"replaced\",\"1\""}));
    EXPECT_EQ(
        Lines(Db(kLegalVehicleDetailsFile)),
        (Texts{"LEGAL VEHICLE AXLES", "heading", "\"Vehicle 7\",\"1\",\"5\",\"0\"", "\"LV1\",\"1\",\"30\",\"0\""}));

    // Without a list file: no names, and a load warns.
    std::filesystem::remove(Db(kLegalVehiclesFile));
    EXPECT_TRUE(editor.ListNames().empty());
    ui.Answer(vbOK);
    editor.Load("LV1");
    EXPECT_EQ(ui.MessageTexts().back(), "Warning!  The 'Legal Vehicles.txt' file does not exist!");
}

TEST_F(VehicleEditors, AnUnreadableLibraryIsReportedAndNothingChanges)
{
    test::TempInstall::Write(Db(kDesignVehicleDetailsFile),
                             "\"HS20\",\"1\",\"36\",\"0\"\r\n\"HS20\",\"70\",\"1\",\"9\"\r\n");
    VehicleEditor editor(VehicleLibrary::Design);
    // A marker value, to show that the failed load leaves the record alone.
    editor.Description = "kept";
    // The database box closes whatever is open for writing before it speaks.
    TextFileWriter open(install.temp / "open.txt");
    // The writer opened above is still in scope, so the open file count of 0 expected further down
    // can only come from the box closing it.
    ui.Answer(vbOK);
    editor.Load("HS20");
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_EQ(ui.MessageTexts()[0],
              "Error in reading database file Design Vehicles Details.txt (Design vehicle axles)\r\nThe file may be "
              "corrupted.\r\nLine 2: axle number 70 is outside 1 to 49.");
    EXPECT_EQ(ui.Shown()[0].style, vbOKOnly + vbExclamation); // the editor goes on without the vehicle
    EXPECT_EQ(OpenFileCount(), 0u);
    EXPECT_EQ(editor.Description, "kept");
    EXPECT_FALSE(editor.Saved);

    // The last field has no closing quote, so the list cannot be read. ListNames reports the file
    // and returns no names instead of those read so far.
    test::TempInstall::Write(Db(kDesignVehiclesFile), std::string(kDesignHeader) + "\r\n\"X\",\"x");
    ui.Answer(vbOK);
    EXPECT_TRUE(editor.ListNames().empty());
    EXPECT_NE(ui.MessageTexts().back().find("Design Vehicles.txt (Design vehicle list)"), std::string::npos);
}

TEST_F(VehicleEditors, TheFirstSaveCreatesMissingLibraryFiles)
{
    for (const char* file :
         {kDesignVehiclesFile, kDesignVehicleDetailsFile, kLegalVehiclesFile, kLegalVehicleDetailsFile})
        std::filesystem::remove(Db(file));
    for (VehicleLibrary library : {VehicleLibrary::Design, VehicleLibrary::Legal}) {
        VehicleEditor editor(library);
        editor.Open(true);
        TypeT44(editor);
        ui.Answer(vbOK);
        EXPECT_TRUE(editor.SaveClicked());
    }
    // One box per library and no other: missing files are created without a warning or a question.
    EXPECT_EQ(ui.MessageTexts(), (Texts{"Design Vehicle data has been saved", "Legal Vehicle data has been saved"}));
    EXPECT_EQ(Lines(Db(kDesignVehiclesFile)).front(), kDesignHeader);
    // Two heading lines and the one vehicle. The axle file likewise has two headings and three
    // axles, which makes five lines.
    EXPECT_EQ(Lines(Db(kLegalVehiclesFile)).size(), 3u);
    EXPECT_EQ(Lines(Db(kLegalVehicleDetailsFile)).size(), 5u);
    EXPECT_TRUE(FindDesignVehicle("T44").found());
    EXPECT_TRUE(FindLegalVehicle("T44").found());
}

// The privilege is tested before anything else, in the editor and in the delete list. Reading
// stays open to everyone: the delete list loads here and only the deletion is refused.
TEST_F(VehicleEditors, OnlyEditorsSave)
{
    gEditPrivilege = false;
    VehicleEditor editor(VehicleLibrary::Design);
    TypeT44(editor);
    editor.Rows[2].Spacing = "0"; // the refusal comes before the check
    const auto before = Snapshot();
    ui.Answer(vbOK);
    EXPECT_FALSE(editor.SaveClicked());
    // A single box: after the refusal the zero spacing is not reported as well.
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].text, kNotAuthorised);
    EXPECT_EQ(ui.Shown()[0].title, "WARNING! Unauthorised Edit Privileges");

    ui.Answer(vbYes).Answer(vbOK); // the Close question, then the refusal: the editor stays
    EXPECT_FALSE(editor.CloseClicked());
    EXPECT_EQ(ui.MessageTexts().back(), kNotAuthorised);

    VehicleDeleteList list("DESIGN");
    ASSERT_TRUE(list.Load());
    // One reply is enough, as the refusal comes in place of the question whether to delete.
    ui.Answer(vbOK);
    EXPECT_FALSE(list.DeleteClicked());
    EXPECT_EQ(ui.MessageTexts().back(), kNotAuthorised);
    EXPECT_EQ(list.Rows.size(), 2u);
    EXPECT_EQ(Snapshot(), before);
}

// CloseClicked returns true when the window may close. That holds for nothing entered, for data
// already saved, for "No" to saving, for a save that succeeds and for a declined overwrite. A
// failed check or a failed write returns false, so that the typed data is not lost.
TEST_F(VehicleEditors, ClosingAsksForUnsavedDataAndChecksFirst)
{
    const char* const question = "Vehicle data has not been saved!  Do you wish to save it?";
    VehicleEditor editor(VehicleLibrary::Design);
    EXPECT_TRUE(editor.CloseClicked()); // nothing entered: no question

    TypeT44(editor);
    ui.Answer(vbNo);
    EXPECT_TRUE(editor.CloseClicked());
    EXPECT_EQ(ui.MessageTexts(), Texts{question});

    editor.Rows[3].Load = "0";
    ui.Answer(vbYes).Answer(vbOK);
    EXPECT_FALSE(editor.CloseClicked()); // the check failed: the editor stays open
    EXPECT_EQ(ui.MessageTexts().back(), kZeroAxles);
    EXPECT_FALSE(std::filesystem::exists(Db("T44")));
    editor.Rows[3].Load = "-100";
    ui.Answer(vbYes).Answer(vbOK);
    EXPECT_FALSE(editor.CloseClicked());
    EXPECT_EQ(ui.MessageTexts().back(),
              "Axle 3 has a load of -100 kN.  An axle load cannot be below 0.  Please correct.");
    EXPECT_FALSE(FindDesignVehicle("T44").found());

    editor.Rows[3].Load = "100";
    ui.Answer(vbYes).Answer(vbOK);
    EXPECT_TRUE(editor.CloseClicked());
    EXPECT_EQ(ui.MessageTexts().back(), "Design Vehicle data has been saved");
    EXPECT_TRUE(FindDesignVehicle("T44").found());
    EXPECT_TRUE(editor.CloseClicked()); // saved: no question

    // A declined overwrite closes as asked; a failed write keeps the editor open.
    editor.Edited();
    ui.Answer(vbYes).Answer(vbNo);
    EXPECT_TRUE(editor.CloseClicked());
    // Makes the write of the axle file fail while the list file could still be written. The
    // snapshot must match afterwards, so the two files change together or not at all.
    SetWriteFault([](const std::filesystem::path& p) { return p.filename() == kDesignVehicleDetailsFile; });
    const auto before = Snapshot();
    // Three boxes in turn: save the data, overwrite the vehicle, and the write error.
    ui.Answer(vbYes).Answer(vbYes).Answer(vbOK);
    EXPECT_FALSE(editor.CloseClicked());
    EXPECT_EQ(ui.MessageTexts().back().rfind("Error in writing database file Design Vehicles Details.txt", 0), 0u)
        << ui.MessageTexts().back();
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(editor.Saved);
}

TEST_F(VehicleEditors, ClearingEmptiesTheRecordAfterTheQuestion)
{
    VehicleEditor editor(VehicleLibrary::Design);
    editor.Load("HS20");
    ui.Answer(vbNo);
    EXPECT_FALSE(editor.ClearClicked());
    EXPECT_EQ(editor.Name, "HS20");
    ui.Answer(vbYes);
    EXPECT_TRUE(editor.ClearClicked());
    EXPECT_EQ(ui.MessageTexts(), (Texts{"Are you sure you want to clear all design vehicle data?",
                                        "Are you sure you want to clear all design vehicle data?"}));
    // Joined into one string, the four boxes compare equal to "" only if they are all empty.
    EXPECT_EQ(editor.Name + editor.Description + editor.AxleCountText + editor.UDL, "");
    // The DLA type goes back to "None" and not to an empty text, the same value that a vehicle
    // without a marker shows.
    EXPECT_EQ(editor.DLAType, "None");
    EXPECT_EQ(editor.AxleCount, 0);
    EXPECT_FALSE(editor.Saved);
    EXPECT_EQ(editor.Rows[1], AxleCells{});

    VehicleEditor legal(VehicleLibrary::Legal);
    ui.Answer(vbYes);
    legal.ClearClicked();
    EXPECT_EQ(ui.MessageTexts().back(), "Are you sure you want to clear all legal vehicle data?");
}

TEST_F(VehicleEditors, HandOverFromThePickerLoadsTheVehicleWithoutTheList)
{
    VehicleEditor editor(VehicleLibrary::Design);
    // With a name handed over, Open loads the vehicle at once and returns false, as there is
    // nothing left to pick. The name is matched in any case.
    EXPECT_FALSE(editor.Open(false, "hs20"));
    EXPECT_EQ(editor.Description, "HS20 truck");
    EXPECT_EQ(editor.DLAType, "AUSTROADS");
    VehicleEditor added(VehicleLibrary::Design);
    // The entry for adding a vehicle arrives as a name too; for a new vehicle it must not end up
    // in the name box.
    EXPECT_FALSE(added.Open(true, "ADD VEHICLE"));
    EXPECT_EQ(added.Name, "");
}

TEST_F(VehicleEditors, DeleteListSortsDeletesExactlyAndKeepsItsCaption)
{
    // "b" stands before "B" in the file and after it in the expected list, so names equal but for
    // case are ordered by character, capitals first, and not by their place in the file.
    WriteLines(Db(kLegalVehiclesFile),
               {"LEGAL VEHICLES", "heading", "\"b\",\"second\",\"1\"", "\"LV1\",\"first\",\"2\"",
                "\"Vehicle 7\",\"odd\",\"1\"", "\"lv1\",\"lower\",\"1\"", "\"B\",\"capital\",\"1\""});
    VehicleDeleteList list("LEGAL");
    list.Busy = BusyWatch();
    EXPECT_EQ(list.Caption, "Legal Vehicle Database");
    ASSERT_TRUE(list.Load());
    Texts names;
    for (const auto& row : list.Rows) names.push_back(row.Name);
    // Unlike the legal editor's list, this one also shows "Vehicle 7", so such a record can be
    // deleted here.
    EXPECT_EQ(names, (Texts{"B", "b", "LV1", "lv1", "Vehicle 7"}));
    EXPECT_EQ(list.Rows[2].Description, "first");
    EXPECT_EQ(list.Rows[2].NumAxles, "2");
    EXPECT_EQ(list.Caption, "Legal Vehicle Database:   (Total of 5 records)");
    EXPECT_EQ(list.CurrentRow, 1);

    // CurrentRow counts from 1 and Rows from 0, so row 3 is Rows[2], the vehicle LV1.
    list.CurrentRow = 3;
    ui.Answer(vbNo);
    EXPECT_FALSE(list.DeleteClicked());
    ui.Answer(vbYes);
    EXPECT_TRUE(list.DeleteClicked());
    EXPECT_EQ(ui.MessageTexts().back(), "Are you sure you want to delete this vehicle?");
    // Deleting matches the name exactly: lv1 keeps its record and its axle, though the editor
    // treats the two names as one. The remaining records stay in file order, not in the sorted
    // order of the dialog.
    EXPECT_EQ(Lines(Db(kLegalVehiclesFile)),
              (Texts{"LEGAL VEHICLES", "heading", "\"b\",\"second\",\"1\"", "\"Vehicle 7\",\"odd\",\"1\"",
                     "\"lv1\",\"lower\",\"1\"", "\"B\",\"capital\",\"1\""}));
    EXPECT_EQ(
        Lines(Db(kLegalVehicleDetailsFile)),
        (Texts{"LEGAL VEHICLE AXLES", "heading", "\"Vehicle 7\",\"1\",\"5\",\"0\"", "\"lv1\",\"1\",\"30\",\"0\""}));
    EXPECT_EQ(list.Caption, "Legal Vehicle Database:   (Total of 4 records)");
    // The selection keeps its number and now stands on lv1, which has moved up into the gap.
    EXPECT_EQ(list.CurrentRow, 3);

    list.CurrentRow = 4; // the last row: the new last row is selected
    ui.Answer(vbYes);
    list.DeleteClicked();
    EXPECT_EQ(list.CurrentRow, 3);
    EXPECT_EQ(list.Rows.back().Name, "lv1");

    WriteLines(Db(kDesignVehiclesFile), {kDesignHeader, "\"ONLY\",\"one\",\"1\",\"0\""});
    VehicleDeleteList design("DESIGN");
    ASSERT_TRUE(design.Load());
    EXPECT_EQ(design.Caption, "Design Vehicle Database:   (Total of 1 records)");
    ui.Answer(vbYes);
    EXPECT_TRUE(design.DeleteClicked());
    EXPECT_EQ(design.Caption, "Design Vehicle Database:   (Total of 0 records)");
    // 0 means that no row is selected, as the list is empty.
    EXPECT_EQ(design.CurrentRow, 0);
    EXPECT_EQ(Lines(Db(kDesignVehiclesFile)), Texts{kDesignHeader});
    EXPECT_FALSE(design.DeleteClicked()); // nothing left to delete: nothing asked
}

TEST_F(VehicleEditors, DeleteListThatCannotBeReadSaysSoTwice)
{
    std::filesystem::remove(Db(kDesignVehiclesFile));
    VehicleDeleteList list("DESIGN");
    // Two replies for two boxes: the first comes from reading the library and names the file, the
    // second from the dialog itself.
    ui.Answer(vbOK).Answer(vbOK);
    EXPECT_FALSE(list.Load());
    ASSERT_EQ(ui.MessageTexts().size(), 2u);
    EXPECT_NE(ui.MessageTexts()[0].find("Design Vehicles.txt (Design vehicle list)"), std::string::npos);
    EXPECT_EQ(ui.MessageTexts()[1], "Warning!  The vehicle file DESIGN VEHICLES.TXT may not exist or is corrupted");
    EXPECT_TRUE(list.Rows.empty());
    // The caption keeps its plain form; the total is added only once a list has been loaded.
    EXPECT_EQ(list.Caption, "Design Vehicle Database");
}

} // namespace
} // namespace orvex
