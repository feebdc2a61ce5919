// Envelope files as engineers type them: a damaged row is named and gives no value to the
// spans that would use it, and never moves the rows after it; the unfilled template holds
// no rows. Expected values are the envelope's own rows and the straight lines through them.
#include "vehicles/envelope_rows.h"

#include "vehicles/load_ratio.h"
#include "vehicles/load_ratio_files.h"
#include "vehicles/load_ratio_fixture.h"

#include <gtest/gtest.h>

namespace orvex {
namespace {

// Standard spans 5, 10, 15, 20 m (the fixture's) with these rows.
const std::vector<std::string> kSoundRows = {"5, 100, 50, \" \"", "10, 300, 100, \" \"", "15, 600, 150, \" \"",
                                             "20, 1000, 200, \"T44\""};
const std::vector<double> kStandard = {5, 10, 15, 20};
const double kRowMoment[] = {100, 300, 600, 1000}, kRowShear[] = {50, 100, 150, 200};

// Study spans of a user range and the rows (1-based) whose line gives each: below 5 m
// the line through rows 1 and 2, beyond 20 m the one through rows 3 and 4.
struct RangeSpan {
    double L;
    double moment, shear; // by hand from the sound rows
    std::vector<int> rows;
};
const RangeSpan kRange[] = {
    {2.5, 100 - 2.5 * 40, 50 - 2.5 * 10, {1, 2}},
    {7, 100 + 2 * 40, 50 + 2 * 10, {1, 2}},
    {10, 300, 100, {2}},
    {12, 300 + 2 * 60, 100 + 2 * 10, {2, 3}},
    {17, 600 + 2 * 80, 150 + 2 * 10, {3, 4}},
    {22, 1000 + 2 * 80, 200 + 2 * 10, {3, 4}},
    {25, 1000 + 5 * 80, 200 + 5 * 10, {3, 4}},
};

class EnvelopeRowsTest : public test::LoadRatioTest {
protected:
    std::filesystem::path Envelope(const std::vector<std::string>& rows)
    {
        std::vector<std::string> lines = {"\"ENV1\",\"Test\"",
                                          "\"Span, Moment, Shear, Vehicle(s) producing the maximum values\""};
        lines.insert(lines.end(), rows.begin(), rows.end());
        test::WriteLines(Db("Design Vehicle Envelopes-ENV1.txt"), lines);
        return Db("Design Vehicle Envelopes-ENV1.txt");
    }
};

TEST_F(EnvelopeRowsTest, ADamagedRowGivesNoValueToTheSpansThatUseItAndMovesNoOtherRow)
{
    struct Case {
        const char* what;
        int row; // 1-based
        std::string line;
        std::string named;                // the box's line for it
        bool moment = true, shear = true; // the effects it gives no value
    };
    const Case cases[] = {
        {"a row cut short", 2, "10, 300", "line 4 (\"10, 300\"): it has no shear"},
        {"a span alone", 2, "10", "line 4 (\"10\"): it has no moment or shear"},
        {"a letter O in a moment", 3, "15, 6OO.0, 150, \" \"", "its moment \"6OO.0\" is not a number"},
        {"a moment abc", 4, "20, abc, 200, \" \"",
         "line 6 (\"20, abc, 200, \" \"\"): its moment \"abc\" is not a number"},
        {"text in a shear", 1, "5, 100, fifty, \" \"", "its shear \"fifty\" is not a number"},
        {"trailing junk", 1, "5, 100, 50kN, \" \"", "its shear \"50kN\" is not a number"},
        {"a span typed with a letter", 3, "l5, 600, 150, \" \"", "its span \"l5\" is not a number"},
        {"an empty moment", 4, "20, , 200, \" \"", "it has no moment"},
        // A value below 0 is a slipped sign: no vehicle's largest effect is negative.
        {"a moment below 0", 3, "15, -600, 150, \" \"",
         "line 5 (\"15, -600, 150, \" \"\"): its moment \"-600\" is below 0"},
        {"a shear below 0", 4, "20, 1000, -120, \" \"", "its shear \"-120\" is below 0"},
        {"a tiny negative moment", 1, "5, -0.001, 50", "its moment \"-0.001\" is below 0"},
        {"both below 0", 2, "10, -300, -100", "its moment \"-300\" is below 0"},
        // A row for another span than its place's holds that span's values.
        {"a row for 30 m in 15 m's place", 3, "30, 600, 150, \" \"",
         "line 5 (\"30, 600, 150, \" \"\"): its span of 30 m is not the standard span of 15 m in its place"},
        {"a row for 30 m with its own values", 3, "30, 3375, 450, \" \"",
         "its span of 30 m is not the standard span of 15 m in its place"},
        {"rows in the wrong order", 1, "10, 100, 50", "its span of 10 m is not the standard span of 5 m in its place"},
        {"a span below 0", 4, "-20, 1000, 200", "its span of -20 m is not the standard span of 20 m in its place"},
        {"a span a hair off", 2, "10.0001, 300, 100", "its span of 10.0001 m is not the standard span of 10 m"},
        // No vehicle's largest effect over a span is 0, however written: that effect is no
        // value, the other one stands.
        {"a moment of 0", 2, "10, 0, 100, \" \"",
         "line 4 (\"10, 0, 100, \" \"\"): its moment \"0\" is no value; its shear is used", true, false},
        {"a moment of 0E0", 1, "5, 0E0, 50", "its moment \"0E0\" is no value; its shear is used", true, false},
        {"a shear of -0.0", 4, "20, 1000, -0.0, \"T44\"",
         "line 6 (\"20, 1000, -0.0, \"T44\"\"): its shear \"-0.0\" is no value; its moment is used", false, true},
        {"a shear of 0.000", 3, "15, 600, 0.000", "its shear \"0.000\" is no value; its moment is used", false, true},
        {"both 0", 2, "10, -0, 0E+5", "its moment \"-0\" and its shear \"0E+5\" are no values"},
        {"a 0 in the row of another span", 3, "30, 0, 150",
         "line 5 (\"30, 0, 150\"): its span of 30 m is not the standard span of 15 m in its place"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> rows = kSoundRows;
        rows[c.row - 1] = c.line;
        const std::filesystem::path file = Envelope(rows);

        // The damaged line is named once, whatever is wrong with it.
        const auto namedOnce = [&](const std::string& problem) {
            const std::string line = "line " + std::to_string(c.row + 2) + " (";
            const size_t first = problem.find(line);
            EXPECT_NE(first, std::string::npos) << c.what << "\n" << problem;
            EXPECT_EQ(problem.find(line, first + 1), std::string::npos) << c.what << "\n" << problem;
            EXPECT_NE(problem.find(c.named), std::string::npos) << c.what << "\n" << problem;
        };

        // Standard spans row by row: the damaged row's span alone is empty, for the
        // effects it gives no value.
        EnvelopeColumn e = ReadDesignEnvelope(file, 1, kStandard, kStandard);
        for (size_t i = 0; i < kStandard.size(); ++i) {
            const bool damaged = static_cast<int>(i) + 1 == c.row;
            EXPECT_EQ(e.moment[i], damaged && c.moment ? std::nullopt : std::optional<double>(kRowMoment[i]))
                << c.what << " at " << kStandard[i];
            EXPECT_EQ(e.shear[i], damaged && c.shear ? std::nullopt : std::optional<double>(kRowShear[i]))
                << c.what << " at " << kStandard[i];
        }
        EXPECT_NE(e.problem.find("holds 3 sound rows for 4 standard spans"), std::string::npos) << c.what;
        namedOnce(e.problem);
        EXPECT_NE(e.problem.find(file.string()), std::string::npos) << c.what;

        // A user range: no value is drawn from, through or past the damaged row, for the
        // effects it gives no value; the other effect's lines stand.
        std::vector<double> spans;
        for (const RangeSpan& s : kRange) spans.push_back(s.L);
        e = ReadDesignEnvelope(file, 2, spans, kStandard);
        for (size_t i = 0; i < spans.size(); ++i) {
            const bool uses = std::count(kRange[i].rows.begin(), kRange[i].rows.end(), c.row) > 0;
            if (uses && c.moment) {
                EXPECT_FALSE(e.moment[i]) << c.what << " at " << spans[i];
            } else {
                ASSERT_TRUE(e.moment[i]) << c.what << " at " << spans[i];
                EXPECT_NEAR(*e.moment[i], kRange[i].moment, 1e-9) << c.what << " at " << spans[i];
            }
            if (uses && c.shear) {
                EXPECT_FALSE(e.shear[i]) << c.what << " at " << spans[i];
            } else {
                ASSERT_TRUE(e.shear[i]) << c.what << " at " << spans[i];
                EXPECT_NEAR(*e.shear[i], kRange[i].shear, 1e-9) << c.what << " at " << spans[i];
            }
        }
        namedOnce(e.problem);
    }
}

TEST_F(EnvelopeRowsTest, EverySoundRowGivesItsValues)
{
    // Every row sound, however the comment is written: all values, no box.
    const std::vector<std::vector<std::string>> files = {
        kSoundRows,
        {"5,100,50,\"\"", " 10 , 300.0 , 100 , \"a, b\"", "15, 6.0E2, 150", "20, 1 000, 200, \"T44\"", "", ""},
        {"5, 100, 50, \"over", "two lines\"", "10, 300, 100, \" \"", "15, 600, 150, \" \"", "20, 1000, 200"},
        // A closing quote forgotten takes in no row.
        {"5, 100, 50, \"not closed", "10, 300, 100, \" \"", "15, 600, 150, \"T44\"", "20, 1000, 200, \" \""},
    };
    for (const std::vector<std::string>& rows : files) {
        const std::filesystem::path file = Envelope(rows);
        std::vector<double> spans;
        for (const RangeSpan& s : kRange) spans.push_back(s.L);
        const EnvelopeColumn e = ReadDesignEnvelope(file, 2, spans, kStandard);
        for (size_t i = 0; i < spans.size(); ++i) {
            ASSERT_TRUE(e.moment[i] && e.shear[i]) << rows[1] << " at " << spans[i];
            EXPECT_NEAR(*e.moment[i], kRange[i].moment, 1e-9) << rows[1];
            EXPECT_NEAR(*e.shear[i], kRange[i].shear, 1e-9) << rows[1];
        }
        EXPECT_EQ(e.problem, "") << rows[1];
    }
    const EnvelopeColumn e = ReadDesignEnvelope(Envelope(kSoundRows), 1, kStandard, kStandard);
    EXPECT_EQ(e.moment, (std::vector<std::optional<double>>{100, 300, 600, 1000}));
    EXPECT_EQ(e.shear, (std::vector<std::optional<double>>{50, 100, 150, 200}));
    EXPECT_EQ(e.problem, "");
}

TEST_F(EnvelopeRowsTest, AValueOf0StandsOnlyInTheRowOfASpanOf0)
{
    // A span of 0 (a standard-span file's leading 0) has effects of 0: its row is sound,
    // however the 0 is written, and serves no span; the other rows give their values.
    const std::vector<double> standard = {0, 5, 10, 15, 20};
    for (const char* first : {"0, 0, 0", "0, -0.0, 0.000, \"none\"", "0.0, 0E0, -0"}) {
        std::vector<std::string> rows = kSoundRows;
        rows.insert(rows.begin(), first);
        const std::filesystem::path file = Envelope(rows);
        EnvelopeColumn e = ReadDesignEnvelope(file, 1, kStandard, standard);
        EXPECT_EQ(e.moment, (std::vector<std::optional<double>>{100, 300, 600, 1000})) << first;
        EXPECT_EQ(e.shear, (std::vector<std::optional<double>>{50, 100, 150, 200})) << first;
        EXPECT_EQ(e.problem, "") << first;
        e = ReadDesignEnvelope(file, 2, {2.5, 7}, standard);
        EXPECT_EQ(e.moment, (std::vector<std::optional<double>>{kRange[0].moment, kRange[1].moment})) << first;
        EXPECT_EQ(e.shear, (std::vector<std::optional<double>>{kRange[0].shear, kRange[1].shear})) << first;
        EXPECT_EQ(e.problem, "") << first;
    }
}

TEST_F(EnvelopeRowsTest, TheUnfilledTemplateHoldsNoRows)
{
    test::WriteLines(Db("Design Vehicle Envelopes.txt"), {"\"Name\",\"Description\",\"Default\""});
    CreateEnvelope(install.database, "NEW", "- Shear and Moment Envelopes");
    const std::filesystem::path file = Db("Design Vehicle Envelopes-NEW.txt");
    const std::string box = "WARNING!  The design envelope file " + file.string() +
                            " holds no rows: it is still the template as created, with its instructions. Its spans "
                            "have no ratios.\r\nFill in one row per standard span and delete the instructions in the "
                            "report editor.";
    for (const int mode : {1, 2, 3}) {
        const std::vector<double> spans = mode == 2 ? std::vector<double>{7, 10, 25} : std::vector<double>{10};
        const EnvelopeColumn e = ReadDesignEnvelope(file, mode, mode == 1 ? kStandard : spans, kStandard);
        for (size_t i = 0; i < e.moment.size(); ++i) {
            EXPECT_FALSE(e.moment[i]) << mode;
            EXPECT_FALSE(e.shear[i]) << mode;
        }
        EXPECT_EQ(e.problem, box) << mode;
    }

    // Rows typed in with the template's lines left around them: the rows stand in their
    // places, and the box names the template's lines as passed over.
    std::vector<std::string> lines = ReadAllLines(file);
    lines.insert(lines.begin() + 3, kSoundRows.begin(), kSoundRows.end());
    test::WriteLines(file, lines);
    const EnvelopeColumn e = ReadDesignEnvelope(file, 1, kStandard, kStandard);
    EXPECT_EQ(e.moment, (std::vector<std::optional<double>>{100, 300, 600, 1000}));
    EXPECT_NE(e.problem.find("holds 4 sound rows for 4 standard spans"), std::string::npos) << e.problem;
    EXPECT_NE(e.problem.find("line 3 (\"10, 100.0, 100.0, \"Note or comment goes here"), std::string::npos)
        << e.problem;
    EXPECT_EQ(e.problem.find("line 6 (\"20, 1000, 200, \"T44\"\")"), std::string::npos) << e.problem;
    EXPECT_NE(e.problem.find("and 1 more line"), std::string::npos) << e.problem;
}

TEST_F(EnvelopeRowsTest, TheBoxCountsSoundRowsAndSaysWhatIsMissing)
{
    // A damaged row and a missing one: the count is of the sound rows, the box names the
    // damaged line and says the spans without a row have no values either.
    const std::filesystem::path file = Envelope({"5, 100, 50, \" \"", "10, 3OO, 100, \" \"", "15, 600, 150, \" \""});
    EnvelopeColumn e = ReadDesignEnvelope(file, 2, {12, 17, 25}, kStandard);
    EXPECT_EQ(e.moment, (std::vector<std::optional<double>>{std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_EQ(e.problem, "WARNING!  The design envelope file " + file.string() +
                             " holds 2 sound rows for 4 standard spans. These lines were passed over; a row passed "
                             "over keeps its place, and the spans that would use it have no ratios:\r\nline 4 (\"10, "
                             "3OO, 100, \" \"\"): its moment \"3OO\" is not a number\r\nThe "
                             "spans that need the missing rows have no ratios.");
    // With every row sound the box keeps its words.
    Envelope({"5, 100, 50, \" \"", "10, 300, 100, \" \""});
    e = ReadDesignEnvelope(file, 2, {7, 12}, kStandard);
    EXPECT_EQ(e.problem, "WARNING!  The design envelope file " + file.string() +
                             " holds 2 complete rows for 4 standard spans: the spans that need the missing rows have "
                             "no ratios.");

    // An empty line between rows holds no row's place; the box names it all the same.
    Envelope({"5, 100, 50, \" \"", "", "10, 300, 100, \" \"", "15, 600, 150, \" \"", "20, 1000, 200, \" \"", ""});
    e = ReadDesignEnvelope(file, 2, {12, 25}, kStandard);
    EXPECT_EQ(e.moment, (std::vector<std::optional<double>>{420, 1400}));
    EXPECT_NE(e.problem.find("holds 4 sound rows for 4 standard spans. These lines were passed over"),
              std::string::npos)
        << e.problem;
    EXPECT_NE(e.problem.find("have no ratios:\r\nline 4: empty, not a row"), std::string::npos) << e.problem;
    EXPECT_EQ(e.problem.find("line 8"), std::string::npos) << e.problem;

    // Many damaged lines are named up to ten.
    std::vector<std::string> rows(14, "x, y, z");
    Envelope(rows);
    e = ReadDesignEnvelope(file, 2, {7}, kStandard);
    EXPECT_NE(e.problem.find("line 12 (\"x, y, z\"): its span \"x\" is not a number\r\nand 4 more lines"),
              std::string::npos)
        << e.problem;
}

} // namespace
} // namespace orvex
