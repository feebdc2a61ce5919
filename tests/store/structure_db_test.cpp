#include "platform/atomic_file.h"
#include "platform/folder_lock.h"
#include "platform/scripted_ui.h"
#include "store/comment_codes.h"
#include "store/settings.h"
#include "store/structure.h"
#include "store/structure_db.h"
#include "store/table_cache.h"
#include "support/temp_install.h"
#include "support/write_faults.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace orvex {
namespace {

using Rows = std::vector<std::vector<std::string>>;

std::string Quoted(const Rows& rows)
{
    std::string text;
    for (const auto& row : rows) text += StoreRecord(row) + "\r\n";
    return text;
}

std::vector<std::string> Header(size_t fields)
{
    std::vector<std::string> h;
    for (size_t i = 1; i <= fields; ++i) h.push_back("Column " + std::to_string(i));
    return h;
}

// A general record with the fields that matter here; the rest plausible.
std::vector<std::string> General(const std::string& no, int groups, int support, const std::string& comments2 = "",
                                 const std::string& typeCW = "0")
{
    return {no,
            "Name of " + no,
            "Somewhere",
            "A14",
            "Kerrin Hwy",
            "T44",
            "1976",
            std::to_string(groups),
            std::to_string(groups),
            "101",
            typeCW,
            "1",
            "2",
            "1",
            std::to_string(support),
            "0",
            "0",
            "5.2",
            "9.5",
            "15",
            "8.6",
            "first comment",
            comments2,
            "True",
            "False",
            "1",
            "True"};
}

class StructureDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        gDefaults.DataDirectory = install.database.string();
        gDefaults.TempDir = install.temp.string();
        gShowLoadProgress = false;
        StructureTables().Clear();
        // Two structures: a simply supported one of two groups and a continuous one of one group.
        files["VAZ1.txt"] = {Header(27),
                             General("1234", 2, 1, "Narrow [LEGAL VEHICLE = T44] deck *ExcludeVehFactor gone"),
                             General("0456C", 1, 0)};
        files["VAZ2.txt"] = {Header(9),
                             {"1234", "1", "2", "20", "2.1", "0", "0", "[B]", "1.25"},
                             {"0456C", "1", "2", "24", "2.4", "0", "0", "*V=900", "0.3"},
                             {"1234", "2", "1", "12.5", "1.8", "1.2", "1.1", "", "1"}};
        files["VAZ3.txt"] = {Header(6),
                             {"1234", "1", "1", "3000", "2500", "2000"},
                             {"1234", "2", "1", "900", "800", "700"},
                             {"1234", "5", "1", "1", "1", "1"},
                             {"1234", "2", "2", "600", "500", "400"}};
        Rows vaz4 = {Header(11)};
        for (int section = 1; section <= 11; ++section)
            vaz4.push_back({"0456C", "1", "1", std::to_string(section), section == 6 ? "0" : "45000000000", "1500",
                            "-2100", "2500", "-3000", "2100", "-2900"});
        vaz4.push_back({"0456C", "4", "1", "1", "1", "1", "1", "1", "1", "1", "1"}); // a group beyond the structure's
        files["VAZ4.txt"] = vaz4;
        files["VAZ5.txt"] = {Header(7), {"0456C", "1", "2", "Set two", "*R=450", "0", "1"}};
        files["VAZ6-DF.txt"] = {{"Plan No, Axle width, Tyres, DF1, DF2, DF3"},
                                {"1234", "2.4", "8.5", "1.7", "1.5", " "},
                                {"0456C", "3.0", "8", "1.9", "1.8", "1.6"},
                                {"1234", "3.6", "16", "2.1", "1.9", "1.8"}};
        files["VAZ7.txt"] = {{"Plan No, Lat, Long"}, {"1234", " -33.1 ", " 151.2 "}, {"1234", "0", "0"}};
        WriteAll();
    }
    void WriteAll()
    {
        for (const auto& [name, rows] : files) {
            if (name == "VAZ6-DF.txt" || name == "VAZ7.txt") {
                std::string text = rows.front().front() + "\r\n";
                text += Quoted(Rows(rows.begin() + 1, rows.end()));
                test::TempInstall::Write(install.database / name, text);
            } else {
                test::TempInstall::Write(install.database / name, Quoted(rows));
            }
        }
    }
    std::string File(const std::string& name) { return test::TempInstall::Read(install.database / name); }
    // The files as set up, with one field changed, and `plan` loaded with the box it may
    // show answered.
    void LoadWithField(const std::string& file, size_t row, size_t column, const std::string& value,
                       const std::string& plan)
    {
        SetUp();
        files[file][row][column] = value;
        WriteAll();
        ui.Clear();
        ui.Answer(vbOK);
        LoadPlanFromDatabase(plan);
    }

    test::TempInstall install;
    std::map<std::string, Rows> files;
    ScriptedUi ui;
};

TEST_F(StructureDb, LoadsASimplySupportedStructure)
{
    LoadPlanFromDatabase("  1234 ");
    ASSERT_FALSE(gLoadError);
    EXPECT_TRUE(gPlanDataOK);
    EXPECT_EQ(gPlan.PlanNo, "1234");
    EXPECT_EQ(gPlan.NumGroups, 2);
    EXPECT_EQ(gPlan.KerbWidth, 8.6);
    EXPECT_EQ(gPlan.Skew, 15.0);
    EXPECT_EQ(gPlan.LegalVehicle, "T44");
    EXPECT_TRUE(gPlan.ExcludeVehFactor);
    EXPECT_EQ(gPlan.Comments2, "Narrow deck ");
    EXPECT_EQ(gPlan.Location, "Somewhere  [GPS COORDS:  -33.1, 151.2]"); // the first GPS row only
    ASSERT_EQ(gSpanGroups.size(), 3u);
    EXPECT_EQ(gSpanGroups[1].SpanLength, 20.0);
    EXPECT_DOUBLE_EQ(gSpanGroups[1].DLA, 0.25); // stored less 1
    EXPECT_EQ(gSpanGroups[2].DLA, 1.0);         // exactly 1 stays
    EXPECT_EQ(gSpanGroups[2].KFactor, 1.1);
    // Overload, ultimate, working stress in the file; a group beyond the structure's passed over.
    EXPECT_EQ(gSSCapacities(1, 1).Overload, 3000.0);
    EXPECT_EQ(gSSCapacities(1, 1).Ultimate, 2500.0);
    EXPECT_EQ(gSSCapacities(1, 1).WorkingStress, 2000.0);
    EXPECT_EQ(gSSCapacities(2, 2).WorkingStress, 400.0);
    // Distribution factors: blanks alone read 0, tyres rounded half to even.
    ASSERT_EQ(gPlanDFs.size(), 3u);
    EXPECT_EQ(gPlanDFs[1].NumTyres, 8);
    EXPECT_EQ(gPlanDFs[1].DF3, 0.0);
    EXPECT_EQ(gPlanDFs[2].AxleWidth, 3.6);
    EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(StructureDb, LoadsAContinuousStructure)
{
    LoadPlanFromDatabase("0456c");
    ASSERT_FALSE(gLoadError);
    EXPECT_EQ(gPlan.PlanNo, "0456C");
    EXPECT_TRUE(gPlanDataOK);                          // 1 + 1 + 11 rows
    EXPECT_EQ(gContCapacities(1, 1, 1).Ix, 45000.0);   // 45e9 mm4 in the file, in 10^6 mm4
    EXPECT_EQ(gContCapacities(1, 6, 1).Ix, 1000000.0); // a zero inertia is replaced
    EXPECT_EQ(gContCapacities(1, 3, 2).Ix, 1000000.0); // set 2 had no rows at all
    EXPECT_EQ(gContCapacities(0, 3, 1).Ix, 0.0);       // group 0 is never filled
    EXPECT_EQ(gContCapacities(1, 11, 1).MuMin, -3000.0);
    EXPECT_EQ(gSpanNotes(1, 2).Comment, "*R=450");
    EXPECT_EQ(gSpanNotes(1, 2).SymmetryOrder, 1);
    EXPECT_EQ(gPlan.LegalVehicle, "");
    EXPECT_FALSE(gPlan.ExcludeVehFactor);
    EXPECT_EQ(gPlan.Location, "Somewhere"); // no GPS row
    // The simply supported table keeps the size the reset gave it.
    EXPECT_THROW(gSSCapacities(1, 1), SubscriptError);
}

TEST_F(StructureDb, MarkersOfTheSecondComment)
{
    struct Case {
        std::string text, comments2, legal;
        bool exclude;
    };
    const Case cases[] = {
        {"*ExcludeVehFactor", "", "", true},
        {"Plain text", "Plain text", "", false},
        {"[LEGAL VEHICLE =B-DOUBLE]", "", "B-DOUBLE", false},
        {"a [LEGAL VEHICLE =  T44  ]  b", "a b", "T44", false},
    };
    for (const Case& c : cases) {
        files["VAZ1.txt"][1][22] = c.text;
        WriteAll();
        LoadPlanFromDatabase("1234");
        ASSERT_FALSE(gLoadError) << c.text;
        EXPECT_EQ(gPlan.Comments2, c.comments2) << c.text;
        EXPECT_EQ(gPlan.LegalVehicle, c.legal) << c.text;
        EXPECT_EQ(gPlan.ExcludeVehFactor, c.exclude) << c.text;
    }
}

// The field definitions shown beside the structure table tell the engineer where each marker
// goes: written in the field they name for it, the marker is read.
TEST_F(StructureDb, EachMarkerIsReadFromTheFieldTheDefinitionsNameForIt)
{
    const std::string definitions =
        test::TempInstall::Read(std::filesystem::path(ORVEX_DATA) / "Database" / "VAZ1-Database Definitions.txt");
    // The number of the one field whose definition names the marker; 0 for none or several.
    const auto fieldNaming = [&](const std::string& marker) {
        int field = 0, named = 0;
        std::istringstream in(definitions);
        for (std::string line; std::getline(in, line);) {
            int number = 0;
            std::istringstream head(line);
            if (line.find(marker) != std::string::npos && head >> number) {
                field = number;
                ++named;
            }
        }
        return named == 1 ? field : 0;
    };
    const struct {
        std::string marker, text;
        std::function<bool()> read;
    } cases[] = {
        {"[LEGAL VEHICLE =", "Narrow [LEGAL VEHICLE = B-DOUBLE] deck", [] { return gPlan.LegalVehicle == "B-DOUBLE"; }},
        {"*ExcludeVehFactor", "*ExcludeVehFactor *V=100", [] { return gPlan.ExcludeVehFactor; }},
    };
    for (const auto& c : cases) {
        const int field = fieldNaming(c.marker);
        ASSERT_GE(field, 1) << c.marker;
        SetUp();
        files["VAZ1.txt"][1][21] = files["VAZ1.txt"][1][22] = "";
        files["VAZ1.txt"][1][static_cast<size_t>(field - 1)] = c.text;
        WriteAll();
        LoadPlanFromDatabase("1234");
        ASSERT_FALSE(gLoadError) << c.marker;
        EXPECT_TRUE(c.read()) << c.marker << " in field " << field;
    }
}

const std::string kHowCodesAreWritten = "Write each code as its name, \"=\" and one number, with a blank before kN "
                                        "or a remark: \"*V=260\", \"*VL=300 kN\", \"*Rt=500\", \"*WSF=130\".";

// The field definitions shown beside the structure table state how the comments are read:
// each example they give of a code read, a remark and a code named reads as they say.
TEST(FieldDefinitions, EachExampleOfTheCommentsReadsAsTheDefinitionsSay)
{
    const std::string definitions =
        test::TempInstall::Read(std::filesystem::path(ORVEX_DATA) / "Database" / "VAZ1-Database Definitions.txt");
    const size_t field = definitions.find("\r\n22  Comments.");
    ASSERT_NE(field, std::string::npos);
    const std::string comments = definitions.substr(field, definitions.find("\r\n", field + 2) - field);
    // The starred examples in double quotes between two phrases of the definition.
    const auto examples = [&](const std::string& from, const std::string& to) {
        const size_t begin = comments.find(from), end = comments.find(to);
        EXPECT_NE(begin, std::string::npos) << from;
        EXPECT_NE(end, std::string::npos) << to;
        std::vector<std::string> found;
        for (size_t open = comments.find("\"*", begin); open < end; open = comments.find("\"*", open + 1)) {
            const size_t close = comments.find('"', open + 1);
            found.push_back(comments.substr(open + 1, close - open - 1));
            open = close;
        }
        return found;
    };
    const std::vector<std::string> read = examples("Read as written:", "Refused:");
    const std::vector<std::string> refused = examples("Refused:", "Asked:");
    const std::vector<std::string> asked = examples("Asked:", "Remarks:");
    const std::vector<std::string> remarks = examples("Remarks:", "write it without an asterisk");
    EXPECT_GE(read.size(), 3u);
    EXPECT_GE(refused.size(), 4u);
    EXPECT_GE(asked.size(), 10u);
    EXPECT_GE(remarks.size(), 2u);
    for (const std::string& text : read) {
        EXPECT_EQ(DamagedCommentCodes(text, CodeKind::Comment), std::vector<std::string>{}) << text;
        EXPECT_TRUE(AskedCommentTexts(text).empty()) << text;
        ASSERT_EQ(CommentCodes(text).size(), 1u) << text;
        EXPECT_TRUE(CommentCodes(text).front().Number()) << text;
    }
    for (const std::string& text : refused) {
        EXPECT_EQ(DamagedCommentCodes(text, CodeKind::Comment).size(), 1u) << text;
        EXPECT_TRUE(AskedCommentTexts(text).empty()) << text;
    }
    for (const std::string& text : asked) {
        EXPECT_EQ(DamagedCommentCodes(text, CodeKind::Comment), std::vector<std::string>{}) << text;
        EXPECT_EQ(AskedCommentTexts(text).size(), 1u) << text;
    }
    // "*Vult=260" is read as an ultimate shear at the left end, as the definition says.
    const std::vector<AskedText> vult = AskedCommentTexts("*Vult=260");
    ASSERT_EQ(vult.size(), 1u);
    EXPECT_EQ(WhatTheRunTakes(vult.front(), false)
                  .rfind("it is read as an ultimate shear capacity of 260 kN at the "
                         "left end",
                         0),
              0u);
    for (const std::string& text : remarks) {
        EXPECT_EQ(DamagedCommentCodes(text, CodeKind::Comment), std::vector<std::string>{}) << text;
        EXPECT_TRUE(AskedCommentTexts(text).empty()) << text;
        EXPECT_FALSE(ReadsCapacityCode(text)) << text;
    }
}

// Every damaged code of a structure is named at once, each file's under its own heading, so
// that one Begin shows the engineer all there is to mend.
TEST_F(StructureDb, EveryDamagedCodeOfAStructureIsNamed)
{
    files["VAZ1.txt"][1][21] = "Half joints *V=3OO *V is 300 kN *WSF=150";
    files["VAZ2.txt"][1][7] = "[B] *R=2x0";
    WriteAll();
    EXPECT_EQ(StructureReadFailure("1234"),
              std::optional<std::string>(
                  "Values of the structure's data are not written as the analysis reads them:\r\n"
                  "VAZ1.txt (General structure data), line 2, field 22 (Comments): the code \"*V=3OO\" is not a "
                  "number.\r\n"
                  "VAZ1.txt (General structure data), line 2, field 22 (Comments): the code \"*V is 300 kN\" is not "
                  "a number.\r\n"
                  "VAZ2.txt (Span details data), line 2, field 8 (Notes of span group 1): the code \"*R=2x0\" is not "
                  "a number.\r\n" +
                  kHowCodesAreWritten));
    EXPECT_TRUE(ui.Shown().empty());
}

// A mistyped code is named as written, with the field that holds it and the characters a box
// would show as a blank or not at all shown by name; a plain remark, a bullet and a value ended
// by a line end are not named. The files read whole, so nothing calls them damaged.
TEST_F(StructureDb, AMistypedCodeIsNamedWithItsFieldAndWhatCannotBeSeen)
{
    files["VAZ1.txt"][1][21] = "*V=26O *Rev 2<LF>* R/C deck replaced 1994";
    files["VAZ1.txt"][1][22] = "*V=300<LF>Girders replaced 2012. *Rt=500t";
    files["VAZ1.txt"][2][6] = "19\t84";
    files["VAZ2.txt"][2][7] = "*V=900\r";
    files["VAZ5.txt"][1][4] = "*R=45\xA0"
                              "0";
    WriteAll();
    EXPECT_EQ(StructureReadFailure("1234"),
              std::optional<std::string>(
                  "Values of the structure's data are not written as the analysis reads them:\r\n"
                  "VAZ1.txt (General structure data), line 2, field 22 (Comments): the code \"*V=26O\" is not a "
                  "number.\r\n"
                  "VAZ1.txt (General structure data), line 2, field 23 (Second comments): the code \"*Rt=500t\" is "
                  "not a number.\r\n" +
                  kHowCodesAreWritten));
    EXPECT_EQ(StructureReadFailure("0456C"),
              std::optional<std::string>(
                  "Values of the structure's data are not written as the analysis reads them:\r\n"
                  "VAZ1.txt (General structure data), line 3, field 7 (Design year): the design year \"19<TAB>84\" "
                  "is not a number.\r\n"
                  "VAZ5.txt (Cont. span symmetry details), line 2, field 5 (Span comment of span group 1, capacity "
                  "set 2): the code \"*R=45<NBSP>0\" is not a number.\r\n" +
                  kHowCodesAreWritten + "\r\n<TAB> is a tab, <NBSP> a non-breaking space."));
    // Mended, each reads.
    files["VAZ1.txt"][1][21] = "*V=260 *Rev 2<LF>* R/C deck replaced 1994";
    files["VAZ1.txt"][1][22] = "*V=300<LF>Girders replaced 2012. *Rt=500 t";
    files["VAZ1.txt"][2][6] = "1984";
    files["VAZ5.txt"][1][4] = "*R=450";
    WriteAll();
    EXPECT_EQ(StructureReadFailure("1234"), std::nullopt);
    EXPECT_EQ(StructureReadFailure("0456C"), std::nullopt);
    EXPECT_TRUE(ui.Shown().empty());
}

// Every starred text of a structure that holds a number the run does not read exactly as a code
// is listed for Begin's question, in the order of the files and of the text, with what the run
// takes from it: a shear or reaction name as the structure's own checks read it, and a capacity
// written where the structure's checks do not look for one.
TEST_F(StructureDb, EachStarredTextNotReadExactlyIsListedWithWhatTheRunTakes)
{
    const std::string vaz1 = "VAZ1.txt (General structure data), line ";
    files["VAZ1.txt"][1][21] = "*Rust noted 2019 *V=260 *Vult=260 *E5S2=1.9";
    files["VAZ1.txt"][1][22] = "*V=300;R=270 *V=26 t *WSF=130";
    files["VAZ2.txt"][1][7] = "[B] *V=400 *E5=2.1 *Resurfaced\xA0"
                              "2015";
    files["VAZ1.txt"][2][21] = "*V=250 *Rtotal=270";
    files["VAZ5.txt"][1][4] = "*R=450 *Rtotal=270";
    WriteAll();
    // Each text as a line, "*" before one the run reads a value from.
    const auto lines = [](const AskedTexts& asked) {
        std::vector<std::string> shown;
        for (const AskedLine& line : asked.lines)
            shown.push_back((line.read ? "*" : "") + line.where + ": " + line.text);
        return shown;
    };
    AskedTexts simple, continuous;
    EXPECT_EQ(StructureReadFailure("1234", &simple), std::nullopt);
    EXPECT_EQ(
        lines(simple),
        (std::vector<std::string>{
            vaz1 + "2, field 22 (Comments): \"*Rust noted 2019\": nothing is taken from it.",
            "*" + vaz1 +
                "2, field 22 (Comments): \"*Vult=260\": it is read as an ultimate shear capacity of 260 kN at "
                "the left end, its \"u\" taken for the ultimate mark and its \"l\" for the left end's mark.",
            vaz1 + "2, field 22 (Comments): \"*E5S2=1.9\": nothing is taken from it: the girder spacing of capacity "
                   "set 2 is read from the span notes only.",
            vaz1 + "2, field 23 (Second comments): \"R=270\" after \"*V=300\": nothing is taken from it: a code is "
                   "read only after an asterisk of its own (\"*R=270\").",
            vaz1 + "2, field 23 (Second comments): \"*V=26 t\": nothing is taken from it: a capacity is read in "
                   "kN only.",
            vaz1 + "2, field 23 (Second comments): \"*WSF=130\": nothing is taken from it: the working-stress "
                   "factor is read from the structure's comments (field 22) only.",
            "VAZ2.txt (Span details data), line 2, field 8 (Notes of span group 1): \"*V=400\": nothing is taken "
            "from it: the structure's comments hold shear or reaction capacities, which are read for every span "
            "group in place of its span notes.",
            "VAZ2.txt (Span details data), line 2, field 8 (Notes of span group 1): \"*Resurfaced<NBSP>2015\": "
            "nothing is taken from it.",
        }));
    EXPECT_EQ(InvisibleCharactersNamed(simple.written), "<NBSP> is a non-breaking space.");
    EXPECT_EQ(StructureReadFailure("0456C", &continuous), std::nullopt);
    EXPECT_EQ(
        lines(continuous),
        (std::vector<std::string>{
            vaz1 + "3, field 22 (Comments): \"*V=250\": nothing is taken from it: the shear and reaction "
                   "capacities of a continuous structure are read from its span notes and span comments.",
            vaz1 + "3, field 22 (Comments): \"*Rtotal=270\": nothing is taken from it: the shear and reaction "
                   "capacities of a continuous structure are read from its span notes and span comments.",
            "VAZ5.txt (Cont. span symmetry details), line 2, field 5 (Span comment of span group 1, capacity set "
            "2): \"*R=450\": nothing is taken from it: the structure has one capacity set: the span comments of set 2 "
            "are not read.",
            "VAZ5.txt (Cont. span symmetry details), line 2, field 5 (Span comment of span group 1, capacity set "
            "2): \"*Rtotal=270\": nothing is taken from it: the structure has one capacity set: the span comments of "
            "set 2 are not read.",
        }));
    // Without the question's list, the load says nothing of them.
    EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(StructureDb, FailedLoadsShowTheFilesMessage)
{
    const std::string vaz1Read =
        "Error in reading database file VAZ1.txt (General structure data)\r\nThe file may be corrupted.\r\n";
    struct Case {
        std::string file;
        size_t row, column;
        std::string value;
        std::string plan;
        std::string message;
    };
    const Case cases[] = {
        {"VAZ1.txt", 1, 17, "", "1234", vaz1Read + "Line 2: \"\" is not a number."},      // number: empty fails
        {"VAZ1.txt", 1, 7, "two", "1234", vaz1Read + "Line 2: \"two\" is not a number."}, // integer
        {"VAZ1.txt", 1, 23, "Yes", "1234", vaz1Read + "Line 2: \"Yes\" is neither True nor False."},
        {"VAZ1.txt", 1, 22, "[LEGAL VEHICLE = T44", "1234",
         vaz1Read + "Line 2: the legal vehicle's name has no closing \"]\"."},
        {"VAZ1.txt", 1, 8, "-1", "1234", vaz1Read + "Line 2: \"-1\" span groups are fewer than none."},
        {"VAZ2.txt", 1, 1, "5", "1234",
         "Error in reading database file VAZ2.txt (Span details data)\r\nThe file may be corrupted.\r\n"
         "Line 2: \"5\" is not one of the structure's span groups."},
        {"VAZ3.txt", 2, 5, "n/a", "1234",
         "Error in reading database file VAZ3.txt (Simply supported capacities)\r\nThe file may be corrupted.\r\n"
         "Line 3: \"n/a\" is not a number."},
        {"VAZ3.txt", 1, 2, "3", "1234",
         "Error in reading database file VAZ3.txt (Simply supported capacities)\r\nThe file may be corrupted.\r\n"
         "Line 2: its span group, capacity set or section is not one of the structure's."},
        {"VAZ4.txt", 3, 3, "12", "0456C",
         "Error in reading database file VAZ4.txt (Continuous span capacities)\r\nThe file may be corrupted.\r\n"
         "Line 4: its span group, capacity set or section is not one of the structure's."},
        {"VAZ5.txt", 1, 1, "5", "0456C",
         "Error in reading database file VAZ5.txt (Cont span symmetry details)\r\nThe file may be corrupted.\r\n"
         "Line 2: its span group, capacity set or section is not one of the structure's."},
    };
    for (const Case& c : cases) {
        LoadWithField(c.file, c.row, c.column, c.value, c.plan);
        EXPECT_TRUE(gLoadError) << c.file << " " << c.value;
        EXPECT_FALSE(gPlanDataOK);
        EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{c.message}) << c.file << " " << c.value;
    }
}

// A field that is not a number from its first character to its last is the damage it is,
// in every structure file, whatever number its first characters spell: the load fails
// naming the file and the line, never reading the field's leading digits. Numbers as
// another system writes them read as they always did.
TEST_F(StructureDb, ADamagedNumberIsNamedWithItsFileAndLine)
{
    const std::map<std::string, std::string> heads = {
        {"VAZ1.txt", "Error in reading database file VAZ1.txt (General structure data)"},
        {"VAZ2.txt", "Error in reading database file VAZ2.txt (Span details data)"},
        {"VAZ3.txt", "Error in reading database file VAZ3.txt (Simply supported capacities)"},
        {"VAZ4.txt", "Error in reading database file VAZ4.txt (Continuous span capacities)"},
        {"VAZ5.txt", "Error in reading database file VAZ5.txt (Cont span symmetry details)"},
        {"VAZ6-DF.txt", "Error in reading database file VAZ6-DF.txt (Distribution Factors)"},
    };
    const std::string number = "is not a number.", whole = "is not a whole number.";
    struct Case {
        std::string file;
        size_t row, column; // row 1 is line 2
        std::string value, problem;
    };
    const Case cases[] = {
        {"VAZ1.txt", 1, 7, "1x3", number},      // spans
        {"VAZ1.txt", 1, 19, "1,5", number},     // skew
        {"VAZ1.txt", 1, 25, "1O", number},      // design vehicle factor
        {"VAZ2.txt", 1, 1, "l", whole},         // span group
        {"VAZ2.txt", 1, 1, "O1", whole},        //
        {"VAZ2.txt", 1, 2, "1x3", whole},       // spans of the group
        {"VAZ2.txt", 1, 3, "2O", number},       // span length
        {"VAZ2.txt", 1, 8, "1,25", number},     // DLA
        {"VAZ3.txt", 1, 1, "l", whole},         // span group
        {"VAZ3.txt", 1, 2, "O1", whole},        // capacity set
        {"VAZ3.txt", 1, 3, "3,000", number},    // overload capacity
        {"VAZ3.txt", 1, 5, "2OOO", number},     // working stress capacity
        {"VAZ4.txt", 3, 3, "1O", whole},        // section
        {"VAZ4.txt", 3, 1, "1x3", whole},       // span group
        {"VAZ4.txt", 3, 4, "4.5e1O", number},   // second moment of area
        {"VAZ4.txt", 3, 7, "2,500", number},    // ultimate capacity
        {"VAZ5.txt", 1, 2, "2x", whole},        // capacity set
        {"VAZ5.txt", 1, 5, "O", number},        // symmetric to
        {"VAZ6-DF.txt", 1, 3, "1.7x3", number}, // DF1
        {"VAZ6-DF.txt", 1, 4, "1,5", number},   // DF2
        {"VAZ6-DF.txt", 1, 1, "2.4m", number},  // axle width
        {"VAZ6-DF.txt", 1, 2, "8O", whole},     // tyres
    };
    for (const Case& c : cases) {
        const std::string plan = files[c.file][c.row][0];
        LoadWithField(c.file, c.row, c.column, c.value, plan);
        EXPECT_TRUE(gLoadError) << c.file << " " << c.value;
        EXPECT_FALSE(gPlanDataOK) << c.file << " " << c.value;
        const std::string expected = heads.at(c.file) + "\r\nThe file may be corrupted.\r\nLine " +
                                     std::to_string(c.row + 1) + ": \"" + c.value + "\" " + c.problem;
        EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{expected}) << c.file << " " << c.value;
        ASSERT_EQ(ui.Shown().size(), 1u);
        EXPECT_EQ(ui.Shown()[0].title, "Structure No:  " + plan);
        // The quiet load of a run gives the same message and shows nothing.
        ui.Clear();
        EXPECT_EQ(StructureReadFailure(plan), std::optional<std::string>(expected));
        EXPECT_TRUE(gLoadError);
        EXPECT_TRUE(ui.Shown().empty());
    }

    // Blanks around, a sign, a point without a digit before or after, an exponent, and an
    // empty field where one always read 0.
    SetUp();
    files["VAZ3.txt"][1] = {"1234", " 1 ", "+1", " 3e3 ", "2500.", ".2E4"};
    files["VAZ6-DF.txt"][1] = {"1234", "", "8", "1.7", "1.5", ""};
    WriteAll();
    LoadPlanFromDatabase("1234");
    ASSERT_FALSE(gLoadError);
    EXPECT_EQ(gSSCapacities(1, 1).Overload, 3000.0);
    EXPECT_EQ(gSSCapacities(1, 1).Ultimate, 2500.0);
    EXPECT_EQ(gSSCapacities(1, 1).WorkingStress, 2000.0);
    EXPECT_EQ(gPlanDFs[1].AxleWidth, 0.0);
    EXPECT_EQ(gPlanDFs[1].DF3, 0.0);
    EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(StructureDb, MissingFilesAndMissingStructures)
{
    std::filesystem::remove(install.database / "VAZ6-DF.txt");
    std::filesystem::remove(install.database / "VAZ7.txt");
    LoadPlanFromDatabase("1234");
    EXPECT_FALSE(gLoadError);
    EXPECT_EQ(gPlanDFs.size(), 1u);

    LoadPlanFromDatabase("9999");
    EXPECT_FALSE(gLoadError);
    EXPECT_EQ(gPlan.PlanNo, "");
    EXPECT_EQ(gPlan.NumGroups, 0);
    EXPECT_EQ(gPlan.TypeSupport, 1);
    EXPECT_FALSE(gPlanDataOK);
    EXPECT_TRUE(ui.Shown().empty());

    std::filesystem::remove(install.database / "VAZ4.txt");
    ui.Answer(vbOK);
    LoadPlanFromDatabase("0456C");
    EXPECT_TRUE(gLoadError);
    EXPECT_EQ(ui.MessageTexts().back(), "Error in trying to open database file VAZ4.txt (Continuous span "
                                        "capacities)\r\nThe file may not exist or it is being edited.");

    gDefaults.DataDirectory = "";
    ui.Answer(vbOK);
    LoadPlanFromDatabase("1234");
    EXPECT_TRUE(gLoadError);
    EXPECT_EQ(ui.MessageTexts().back(), "Error in trying to open database file VAZ1.txt (General structure "
                                        "data)\r\nThe file may not exist or it is being edited.");
}

TEST_F(StructureDb, ReadingStopsWhereAReadFromTheTopWould)
{
    // A record cut off after the structure's record in "VAZ1.txt" is never reached ...
    test::TempInstall::Write(install.database / "VAZ1.txt", File("VAZ1.txt") + "\"9999\",\"cut off");
    LoadPlanFromDatabase("1234");
    EXPECT_FALSE(gLoadError);
    EXPECT_EQ(gPlan.PlanNo, "1234");
    // ... and "VAZ2.txt" is read only until the structure's groups are found.
    test::TempInstall::Write(install.database / "VAZ2.txt", File("VAZ2.txt") + "\"1234\",\"3\"");
    LoadPlanFromDatabase("1234");
    EXPECT_FALSE(gLoadError);
    // "VAZ3.txt" is read to its end, so a record cut off there fails the load.
    test::TempInstall::Write(install.database / "VAZ3.txt", File("VAZ3.txt") + "\"7777\",\"1\",\"1\"");
    ui.Answer(vbOK);
    LoadPlanFromDatabase("1234");
    EXPECT_TRUE(gLoadError);
    EXPECT_EQ(ui.MessageTexts().back().rfind(
                  "Error in reading database file VAZ3.txt (Simply supported capacities)\r\nThe file may be "
                  "corrupted.\r\nLine 6: ",
                  0),
              0u);
    // A structure that is not there reads "VAZ1.txt" to its end and meets the cut record.
    ui.Answer(vbOK);
    LoadPlanFromDatabase("4321");
    EXPECT_TRUE(gLoadError);
}

TEST_F(StructureDb, RowCountDecidesWhetherTheDataAreComplete)
{
    // Two groups, one span-group row, one capacity row per set: 1 + 1 + 2 = 4 rows, enough.
    files["VAZ2.txt"].pop_back();
    files["VAZ3.txt"] = {Header(6), {"1234", "1", "1", "3", "2", "1"}, {"1234", "1", "2", "3", "2", "1"}};
    WriteAll();
    LoadPlanFromDatabase("1234");
    EXPECT_TRUE(gPlanDataOK);
    files["VAZ3.txt"].pop_back();
    WriteAll();
    LoadPlanFromDatabase("1234");
    EXPECT_TRUE(gPlanDataOK); // 3 rows for 2 groups: still not below 3
    files["VAZ3.txt"].pop_back();
    WriteAll();
    LoadPlanFromDatabase("1234");
    EXPECT_FALSE(gPlanDataOK);
}

TEST_F(StructureDb, AFileChangedBetweenLoadsIsReadAfresh)
{
    LoadPlanFromDatabase("1234");
    EXPECT_EQ(gSSCapacities(1, 1).Ultimate, 2500.0);
    const std::string before = File("VAZ3.txt");
    std::string after = before;
    after.replace(after.find("2500"), 4, "2600"); // same size
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    test::TempInstall::Write(install.database / "VAZ3.txt", after);
    LoadPlanFromDatabase("1234");
    EXPECT_EQ(gSSCapacities(1, 1).Ultimate, 2600.0);
}

// The loads of one run (a route's structures) see what this process wrote between two of
// them, and its write of the folder between its reads is not kept out by them.
TEST_F(StructureDb, TheLoadsOfARunSeeAChangeMadeBetweenThem)
{
    const FolderLockRun run;
    LoadPlanFromDatabase("1234");
    ASSERT_FALSE(gLoadError);
    EXPECT_EQ(gSSCapacities(1, 1).Ultimate, 2500.0);
    ASSERT_EQ(gPlanDFs.size(), 3u);
    ASSERT_TRUE(DeleteStructureRecords("1234"));
    LoadPlanFromDatabase("1234");
    EXPECT_FALSE(gLoadError);
    EXPECT_EQ(gPlan.PlanNo, "");
    EXPECT_EQ(gPlanDFs.size(), 1u);
    LoadPlanFromDatabase("0456C");
    EXPECT_FALSE(gLoadError);
    EXPECT_EQ(gPlan.PlanNo, "0456C");
    EXPECT_TRUE(ui.Shown().empty());
}

// Within a run the structure files are those of one moment: another user's change made
// between two loads of a run is not taken in piecemeal. A file the run reads for the first
// time after it brings the files the run had used up to date with it, and the structure in
// hand is read again from them all; a change to files already in use waits for the next run.
TEST_F(StructureDb, TheLoadsOfARunReadTheFilesOfOneMoment)
{
    // Another program's writes, which this process's own count of replacements does not see.
    const auto otherUser = [this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        WriteAll();
    };
    {
        const FolderLockRun run;
        LoadPlanFromDatabase("1234"); // VAZ1, VAZ2, VAZ3, VAZ6-DF and VAZ7 now in use
        ASSERT_FALSE(gLoadError);
        // The continuous structure renamed and its capacities changed, in two files at once.
        files["VAZ1.txt"][2][1] = "Renamed bridge";
        for (auto& row : files["VAZ4.txt"])
            if (row[0] == "0456C" && row[3] == "11") row[8] = "-3300";
        otherUser();
        LoadPlanFromDatabase("0456C"); // VAZ4 is read for the first time in the run
        ASSERT_FALSE(gLoadError);
        EXPECT_EQ(gPlan.StructureName, "Renamed bridge");
        EXPECT_EQ(gContCapacities(1, 11, 1).MuMin, -3300.0);

        // A change to files in use only: the run goes on with the moment it has.
        LoadPlanFromDatabase("1234");
        EXPECT_EQ(gSSCapacities(1, 1).Ultimate, 2500.0);
        std::string vaz3 = File("VAZ3.txt");
        vaz3.replace(vaz3.find("2500"), 4, "2600");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        test::TempInstall::Write(install.database / "VAZ3.txt", vaz3);
        LoadPlanFromDatabase("1234");
        EXPECT_EQ(gSSCapacities(1, 1).Ultimate, 2500.0);
    }
    const FolderLockRun next;
    LoadPlanFromDatabase("1234");
    EXPECT_EQ(gSSCapacities(1, 1).Ultimate, 2600.0);
    EXPECT_TRUE(ui.Shown().empty());
}

// A load of a run that takes every file from the run's copies of one moment reads nothing
// of the folder, so another user's change in progress does not hold it up; a load that has
// to look at the files again (after this process's own save) reads them under the shared
// lock as ever, and waits for the writer.
TEST_F(StructureDb, ALoadOfARunFromItsCopiesAloneTakesNoLock)
{
    SetFolderLockTimes(std::chrono::milliseconds(200), std::chrono::seconds(0));
    {
        const FolderLockRun run;
        LoadPlanFromDatabase("1234");
        LoadPlanFromDatabase("0456C"); // the seven files are now all in use
        ASSERT_FALSE(gLoadError);
        // Another writer holds the folder, through an open lock file of its own.
        const int other = open((install.database / kFolderLockName).c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(other, 0);
        struct flock hold {};
        hold.l_type = F_WRLCK;
        hold.l_whence = SEEK_SET;
        hold.l_len = 1;
        ASSERT_EQ(fcntl(other, F_OFD_SETLK, &hold), 0);
        LoadPlanFromDatabase("1234");
        EXPECT_FALSE(gLoadError);
        EXPECT_EQ(gSSCapacities(1, 1).Ultimate, 2500.0);
        EXPECT_TRUE(ui.Shown().empty());

        ReplaceFile(install.database / "elsewhere.txt", "");
        ui.Answer(vbOK);
        LoadPlanFromDatabase("1234");
        EXPECT_TRUE(gLoadError);
        ASSERT_EQ(ui.MessageTexts().size(), 1u);
        EXPECT_NE(ui.MessageTexts()[0].find("being changed"), std::string::npos) << ui.MessageTexts()[0];
        close(other);
        ui.Clear();
        LoadPlanFromDatabase("1234");
        EXPECT_FALSE(gLoadError);
        EXPECT_TRUE(ui.Shown().empty());
    }
    SetFolderLockTimes(std::chrono::milliseconds(0), std::chrono::seconds(0));
}

// The files are found in any letter case, also when one is renamed so between two loads
// (its parsed copy was held under the old name) or removed and then written in another case.
TEST_F(StructureDb, FilesInAnyLetterCaseBetweenLoads)
{
    const auto rename = [&](const std::string& from, const std::string& to) {
        std::filesystem::rename(install.database / from, install.database / to);
    };
    rename("VAZ3.txt", "vaz3.TXT");
    rename("VAZ6-DF.txt", "Vaz6-df.txt");
    LoadPlanFromDatabase("1234");
    ASSERT_FALSE(gLoadError);
    EXPECT_EQ(gSSCapacities(1, 1).Ultimate, 2500.0);
    ASSERT_EQ(gPlanDFs.size(), 3u);

    rename("VAZ1.txt", "vaz1.txt");
    rename("vaz3.TXT", "VAZ3.txt");
    rename("Vaz6-df.txt", "VAZ6-DF.TXT");
    LoadPlanFromDatabase("1234");
    ASSERT_FALSE(gLoadError);
    EXPECT_EQ(gPlan.NumGroups, 2);
    EXPECT_EQ(gSSCapacities(2, 2).WorkingStress, 400.0);
    EXPECT_EQ(gPlanDFs.size(), 3u);

    std::string changed = File("VAZ3.txt");
    changed.replace(changed.find("2500"), 4, "2700");
    std::filesystem::remove(install.database / "VAZ3.txt");
    test::TempInstall::Write(install.database / "Vaz3.txt", changed);
    std::filesystem::remove(install.database / "VAZ6-DF.TXT");
    LoadPlanFromDatabase("1234");
    ASSERT_FALSE(gLoadError);
    EXPECT_EQ(gSSCapacities(1, 1).Ultimate, 2700.0);
    EXPECT_EQ(gPlanDFs.size(), 1u); // no distribution factors now
    EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(StructureDb, CarriagewayLists)
{
    files["VAZ1.txt"].push_back(General("  77L ", 1, 1, "", "2"));
    files["VAZ1.txt"].push_back(General("78R", 1, 1, "", "3"));
    files["VAZ1.txt"].push_back(General("79", 1, 1, "", "two"));
    files["VAZ1.txt"].push_back(General("80L", 1, 1, "", "2.4"));
    files["VAZ1.txt"].push_back(General("82L", 1, 1, "", "2x"));
    WriteAll();
    ui.Answer(vbOK);
    LoadStructureData(1);
    EXPECT_EQ(gLeftCWPlans, (std::vector<std::string>{"", "77L", "80L"}));
    EXPECT_EQ(gRightCWPlans, (std::vector<std::string>{"", "78R"}));
    // A type that is not a number marks neither carriageway ("2x" is no 2), and is named.
    EXPECT_EQ(ui.MessageTexts(),
              std::vector<std::string>{"Error in reading database file VAZ1.txt (General structure data)!\r\nThe "
                                       "carriageway type of these structures is not a number; they are not marked as "
                                       "either carriageway of a divided road:\r\nLine 6: \"two\" is not a "
                                       "number.\r\nLine 8: \"2x\" is not a number."});
    ui.Clear();
    files["VAZ1.txt"].pop_back();
    files["VAZ1.txt"][5][10] = "0";
    WriteAll();

    test::TempInstall::Write(install.database / "VAZ1.txt", File("VAZ1.txt") + "\"81L\",\"x\"");
    ui.Answer(vbOK);
    LoadStructureData(1);
    EXPECT_EQ(gLeftCWPlans, (std::vector<std::string>{"", "77L", "80L"})); // what was found before the failure
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_EQ(ui.MessageTexts()[0].rfind("Error in reading database file VAZ1.txt (General structure data)!\r\n"
                                         "[The problem was detected in SUB LoadStructureData]\r\n\r\n",
                                         0),
              0u);
}

TEST_F(StructureDb, DeleteRemovesTheStructureFromEveryTableButTheCoordinates)
{
    // The files are kept by another system: a record it wrote in its own way (bare fields,
    // one holding a quote) stays as it was written.
    test::TempInstall::Write(install.database / "VAZ5.txt", Quoted(files["VAZ5.txt"]) + "x9,1,1\"\",t,c,0,0\r\n");
    const std::string vaz7 = File("VAZ7.txt");
    EXPECT_TRUE(DeleteStructureRecords(" 1234 "));
    EXPECT_EQ(File("VAZ1.txt"), Quoted({Header(27), General("0456C", 1, 0)}));
    EXPECT_EQ(File("VAZ2.txt"), Quoted({Header(9), files["VAZ2.txt"][2]}));
    EXPECT_EQ(File("VAZ3.txt"), Quoted({Header(6)}));
    EXPECT_EQ(File("VAZ5.txt"), Quoted({Header(7), files["VAZ5.txt"][1]}) + "x9,1,1\"\",t,c,0,0\r\n");
    EXPECT_EQ(File("VAZ6-DF.txt"), "Plan No, Axle width, Tyres, DF1, DF2, DF3\r\n" + Quoted({files["VAZ6-DF.txt"][2]}));
    EXPECT_EQ(File("VAZ7.txt"), vaz7);
    EXPECT_TRUE(ui.Shown().empty());

    std::filesystem::remove(install.database / "VAZ6-DF.txt");
    EXPECT_TRUE(DeleteStructureRecords("0456c"));
    EXPECT_EQ(File("VAZ1.txt"), Quoted({Header(27)}));
    EXPECT_FALSE(std::filesystem::exists(install.database / "VAZ6-DF.txt"));
}

TEST_F(StructureDb, ADeleteThatFailsPartWayChangesNoFile)
{
    std::map<std::string, std::string> before;
    for (const char* name : {"VAZ1.txt", "VAZ2.txt", "VAZ3.txt", "VAZ4.txt", "VAZ5.txt", "VAZ6-DF.txt"})
        before[name] = File(name);
    // The replacement of "VAZ4.txt" cannot be written.
    SetWriteFault(
        [](const std::filesystem::path& p) { return p.filename().string().find("VAZ4.txt.new") != std::string::npos; });
    ui.Answer(vbOK);
    EXPECT_FALSE(DeleteStructureRecords("1234"));
    SetWriteFault(nullptr);
    for (const auto& [name, content] : before) EXPECT_EQ(File(name), content) << name;
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_NE(ui.MessageTexts()[0].find("VAZ4.txt"), std::string::npos) << ui.MessageTexts()[0];
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(install.database), {}),
              9); // no temporary left; the lock file stays

    // A table that cannot be read stops the delete before anything changes.
    test::TempInstall::Write(install.database / "VAZ5.txt", before["VAZ5.txt"] + "\"cut");
    ui.Answer(vbOK);
    EXPECT_FALSE(DeleteStructureRecords("1234"));
    EXPECT_EQ(File("VAZ1.txt"), before["VAZ1.txt"]);
    EXPECT_NE(ui.MessageTexts().back().find("VAZ5.txt"), std::string::npos);
}

// A fault at every step of every file the deletion changes, the distribution factors
// included: no file changes, and the box names the file that stopped it.
TEST_F(StructureDb, ADeleteStoppedAtAnyStepOfAnyFileChangesNothingAndNamesTheFile)
{
    const auto before = test::FolderBytes(install.root);
    std::vector<std::filesystem::path> targets;
    for (const char* name : {"VAZ1.txt", "VAZ2.txt", "VAZ3.txt", "VAZ4.txt", "VAZ5.txt", "VAZ6-DF.txt"})
        targets.push_back(install.database / name);
    for (const test::StepFault& fault : test::StepFaultsOf(targets)) {
        const std::string label = fault.step + " " + fault.file.filename().string();
        fault.install();
        ui.Clear();
        ui.Answer(vbOK);
        EXPECT_FALSE(DeleteStructureRecords("1234")) << label;
        test::ClearFaults();
        ASSERT_EQ(ui.MessageTexts().size(), 1u) << label;
        const std::string box = ui.MessageTexts()[0];
        EXPECT_TRUE(box.starts_with("ERROR! Structure 1234 could not be deleted.\r\n")) << label << ": " << box;
        EXPECT_NE(box.find(fault.file.string()), std::string::npos) << label << ": " << box;
        EXPECT_TRUE(box.ends_with("\r\nNo structure file has been changed.")) << label << ": " << box;
        EXPECT_EQ(test::FolderBytes(install.root), before) << label;
    }
    ui.Clear();
    EXPECT_TRUE(DeleteStructureRecords("1234"));
    EXPECT_EQ(File("VAZ6-DF.txt"), "Plan No, Axle width, Tyres, DF1, DF2, DF3\r\n" + Quoted({files["VAZ6-DF.txt"][2]}));
}

// The cache keeps the file's text and splits a record when it is asked for: every record
// must come out as a read of the whole file from its top gives it, lines included, however
// the fields are quoted, padded or broken over lines.
TEST(TableCache, RecordsSplitAsAReadOfTheWholeFile)
{
    test::TempInstall install;
    const std::filesystem::path file = install.database / "awkward.txt";
    const std::string text = "Title line, not a record\r\n"            // line 1, skipped
                             "\"a1\",  \"two\r\nlines\",3\r\n"         // lines 2-3
                             "b2 ,\"lone\nfeed\" junk ,\"lone\rcr\"\n" // lines 4-6
                             "\r\n"                                    // line 7: an empty field
                             "\"c3\",\t x\t\r\n"                       // line 8
                             "A1,\"last\",no line break";              // line 9
    test::TempInstall::Write(file, text);

    TableCache cache;
    const std::shared_ptr<const ParsedTable> table = cache.Get(file, 3, true);
    ASSERT_TRUE(table);

    RecordReader whole(file);
    whole.ReadLine();
    std::vector<std::vector<Field>> expected;
    while (!whole.AtEnd()) expected.push_back(whole.ReadRecord(3));
    ASSERT_EQ(table->records.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        for (int pass = 0; pass < 2; ++pass) { // asked for twice, the same each time
            const std::vector<Field> record = table->Record(i);
            ASSERT_EQ(record.size(), 3u);
            for (size_t f = 0; f < 3; ++f) {
                EXPECT_EQ(record[f].text, expected[i][f].text) << i << "," << f;
                EXPECT_EQ(record[f].quoted, expected[i][f].quoted) << i << "," << f;
                EXPECT_EQ(record[f].line, expected[i][f].line) << i << "," << f;
            }
        }
    // The lines counted by hand from the text above.
    EXPECT_EQ(table->Record(0)[1].text, "two\r\nlines");
    EXPECT_EQ(table->Record(0)[2].line, 3);
    EXPECT_EQ(table->Record(1)[2].line, 5);
    EXPECT_EQ(table->Record(2)[0].line, 7);
    EXPECT_EQ(table->Record(3)[0].text, "A1");
    EXPECT_EQ(table->Record(2)[2].text, "x");
    EXPECT_EQ(table->Record(3)[2].text, "no line break");
    EXPECT_EQ(table->Record(3)[2].line, 9);
    // Keys are trimmed and in capitals, in file order.
    EXPECT_EQ(table->byKey.at("A1"), (std::vector<size_t>{0, 3}));
    EXPECT_EQ(table->byKey.at("B2"), (std::vector<size_t>{1}));

    // A file that ends inside a record is not held as parsed.
    test::TempInstall::Write(file, text + ",\"cut");
    EXPECT_FALSE(cache.Get(file, 3, true));
}

// A code's value ends at a blank, a comma, a semicolon or a closing bracket, as the codes
// of the files are written; what the value holds must be a number as a whole.
TEST(CommentCodes, AValueIsItsWholeTokenAndMustBeANumber)
{
    const struct {
        const char* text;
        CodeKind kind;
        std::optional<std::string> damage;
    } cases[] = {
        {"Minor spalling.  *V=355 *Rt=500", CodeKind::Comment, std::nullopt},
        {"*V=265  *VU=520  *E5=1.8", CodeKind::Comment, std::nullopt},
        {"*V=265, *R=300; (*E5=2.1) [*WSF=130]", CodeKind::Comment, std::nullopt},
        {"* V = 265 *ExcludeVehFactor no codes *", CodeKind::Comment, std::nullopt},
        {"*WSF=1x30", CodeKind::Comment, "the code \"*WSF=1x30\" is not a number"},
        {"*V=265 *VU=3O5 *R=1", CodeKind::Comment, "the code \"*VU=3O5\" is not a number"},
        {"*R=5,40", CodeKind::Comment, "the code \"*R=5,40\" is not a number"},
        {"*R= ;", CodeKind::Comment, "the code \"*R=\" is not a number"},
        {"T44 (0.8)", CodeKind::DesignVehicle, std::nullopt},
        {"T44", CodeKind::DesignVehicle, std::nullopt},
        {"T44 (0.8x)", CodeKind::DesignVehicle, "the design vehicle's share \"(0.8x)\" is not a number"},
        {"1984", CodeKind::DesignYear, std::nullopt},
        {" ", CodeKind::DesignYear, std::nullopt},
        {"19B3", CodeKind::DesignYear, "the design year \"19B3\" is not a number"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DamagedCommentCodes(c.text, c.kind),
                  c.damage ? std::vector<std::string>{*c.damage} : std::vector<std::string>{})
            << c.text;
    EXPECT_EQ(CodeValueText(" 355 *Rt=500"), "355");
    EXPECT_EQ(CodeValueText("0.8)"), "0.8");
    EXPECT_EQ(CodeValueText("130]"), "130");
    EXPECT_EQ(CodeValueText("5,40 *V=1"), "5,40");
}

TEST(DemoDatabase, EveryStructureLoads)
{
    // A copy: reading the database takes its folder's lock, whose file stays in the folder.
    test::TempInstall install;
    std::filesystem::copy(std::filesystem::path(ORVEX_DATA) / "Database", install.database,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    gDefaults.DataDirectory = install.database.string();
    gShowLoadProgress = false;
    ScriptedUi ui;
    RecordReader vaz1(std::filesystem::path(gDefaults.DataDirectory) / "VAZ1.txt");
    vaz1.ReadRecord(27);
    int count = 0;
    while (!vaz1.AtEnd()) {
        const std::string number = vaz1.ReadRecord(27).front().text;
        LoadPlanFromDatabase(number);
        EXPECT_FALSE(gLoadError) << number;
        EXPECT_TRUE(gPlanDataOK) << number;
        EXPECT_EQ(gPlan.PlanNo, number);
        // Every code its comments, span notes, design vehicle and design year hold is a number,
        // and read where its checks look for it: Begin asks nothing of the demo.
        AskedTexts asked;
        EXPECT_EQ(StructureReadFailure(number, &asked), std::nullopt) << number;
        EXPECT_TRUE(asked.lines.empty()) << number;
        ++count;
    }
    EXPECT_GE(count, 40);
    EXPECT_TRUE(ui.Shown().empty());
}

} // namespace
} // namespace orvex
