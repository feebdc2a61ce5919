// A study of one envelope and no design vehicle, through the panel: a row that no vehicle
// can have (a moment or shear below 0, the row of another span in a standard span's place)
// gives its spans no figure on the page, in the text file or in the workbook, and a box
// names it; so does a moment or shear of 0, for its own effect. The spans the sound rows
// give keep their figures. Expected figures by hand.
#include "platform/record_file.h"
#include "support/xlsx_reader.h"
#include "vehicles/load_ratio_fixture.h"
#include "vehicles/load_ratio_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace orvex {
namespace {

using test::KV;

// Two 98 kN axles 1.2 m apart, the leading one on the section at f L, the other behind it:
// M = 98 f (2 L - 2 f L - 1.2), largest at f = 0.45 (48.51 L - 52.92) up to 12 m and at
// f = 0.5 (49 L - 58.8) from there; V = 196 - 117.6 / L with the leading axle at a support.
double KavariMoment(double L) { return std::max(48.51 * L - 52.92, 49 * L - 58.8); }
double KavariShear(double L) { return 196 - 117.6 / L; }

// The envelope's rows 5, 10, 15, 20 m: 100/50, 300/100, 600/150, 1000/200; each study span
// with its values by hand and the rows (1-based) that give them.
struct StudySpan {
    double L, moment, shear;
    std::vector<int> rows;
};
const std::vector<StudySpan> kRange = {{7, 180, 70, {1, 2}},
                                       {12, 420, 120, {2, 3}},
                                       {17, 760, 170, {3, 4}},
                                       {22, 1160, 220, {3, 4}},
                                       {25, 1400, 250, {3, 4}}};
const std::vector<StudySpan> kStandardSpans = {
    {5, 100, 50, {1}}, {10, 300, 100, {2}}, {15, 600, 150, {3}}, {20, 1000, 200, {4}}};

class EnvelopeStudy : public test::LoadRatioTest {
protected:
    void SetUp() override
    {
        LoadRatioTest::SetUp();
        gCurrentKVV = KV("Twin ten", {10, 10}, {0, 1.2});
        gJobID.KVVDescription = "Twin ten";
        test::WriteLines(Db("Design Vehicle Envelopes.txt"),
                         {"\"Name\",\"Description\",\"Default\"", "\"ENV1\",\"Test\",\"1\""});
    }
};

// The fields of the results file's row for a span, trimmed.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    for (size_t start = 0;;) {
        const size_t comma = line.find(',', start);
        std::string field = line.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        field.erase(0, field.find_first_not_of(' '));
        field.erase(field.find_last_not_of(' ') + 1);
        fields.push_back(field);
        if (comma == std::string::npos) return fields;
        start = comma + 1;
    }
}

TEST_F(EnvelopeStudy, ARowNoVehicleCanHaveGivesNoFigureAnywhereAndABoxNamesIt)
{
    struct Case {
        const char* what;
        int row; // 1-based; 0 for the sound envelope
        std::string line, named;
        bool moment = true, shear = true; // the effects the row gives no figure
    };
    const Case cases[] = {
        {"the sound envelope (the control)", 0, "", ""},
        {"a moment of -600", 3, "15, -600, 150, \" \"",
         "line 5 (\"15, -600, 150, \" \"\"): its moment \"-600\" is below 0"},
        {"a shear of -120", 2, "10, 300, -120, \" \"",
         "line 4 (\"10, 300, -120, \" \"\"): its shear \"-120\" is below 0"},
        {"a row for 30 m in 15 m's place", 3, "30, 600, 150, \" \"",
         "line 5 (\"30, 600, 150, \" \"\"): its span of 30 m is not the standard span of 15 m in its place"},
        {"row 2's moment 0", 2, "10, 0, 100, \" \"",
         "line 4 (\"10, 0, 100, \" \"\"): its moment \"0\" is no value; its shear is used", true, false},
        {"row 4's shear -0.0", 4, "20, 1000, -0.0, \" \"",
         "line 6 (\"20, 1000, -0.0, \" \"\"): its shear \"-0.0\" is no value; its moment is used", false, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = {"\"ENV1\",\"Test\"",   "\"heading\"",         "5, 100, 50, \" \"",
                                          "10, 300, 100, \" \"", "15, 600, 150, \" \"", "20, 1000, 200, \" \""};
        if (c.row) lines[static_cast<size_t>(c.row) + 1] = c.line;
        test::WriteLines(Db("Design Vehicle Envelopes-ENV1.txt"), lines);
        for (const bool standard : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (standard ? ", over the standard spans" : ", over 7 to 25 m by 5"));
            const std::vector<StudySpan>& spans = standard ? kStandardSpans : kRange;
            LoadRatioPanelModel panel;
            panel.Load();
            panel.vehicles.clear();
            panel.envelopes = {"ENV1 - Test"};
            panel.spanOption = standard ? 1 : 2;
            panel.standardSpanText = "5, 10, 15, 20";
            panel.firstSpanText = "7";
            panel.lastSpanText = "25";
            panel.incrementText = "5";
            panel.mExported = false;
            ui.Clear();
            if (c.row) ui.Answer(vbOK);
            const std::optional<SimpleStudyResult> r = panel.Analyse();
            ASSERT_TRUE(r && r->completed);
            ASSERT_EQ(r->spans.size(), spans.size());
            panel.ExportToExcel();

            // The box: none for the sound envelope, one naming the row for a damaged one.
            if (c.row) {
                ASSERT_EQ(ui.Shown().size(), 1u);
                EXPECT_NE(ui.Shown()[0].text.find("holds 3 sound rows for 4 standard spans"), std::string::npos)
                    << ui.Shown()[0].text;
                EXPECT_NE(ui.Shown()[0].text.find(c.named), std::string::npos) << ui.Shown()[0].text;
            } else {
                EXPECT_TRUE(ui.Shown().empty());
            }

            const std::vector<std::string> results = ReadAllLines(Temp("LoadRatioResults.txt"));
            const test::XlsxReader book(Temp("LoadRatioResults.xlsx"));
            size_t figures = 0, expectedFigures = 0;
            for (size_t i = 0; i < spans.size(); ++i) {
                const StudySpan& s = spans[i];
                SCOPED_TRACE(s.L);
                ASSERT_EQ(r->spans[i], s.L);
                const bool uses = std::count(s.rows.begin(), s.rows.end(), c.row) > 0;
                const bool noMoment = uses && c.moment, noShear = uses && c.shear;
                expectedFigures += !noMoment + !noShear;
                // The span's row of the results file, and of the workbook made from it.
                const auto at = std::find_if(results.begin(), results.end(), [&](const std::string& line) {
                    return !line.empty() && std::isdigit(static_cast<unsigned char>(line[0])) && std::stod(line) == s.L;
                });
                ASSERT_NE(at, results.end());
                const std::vector<std::string> fields = Fields(*at);
                ASSERT_EQ(fields.size(), 5u) << *at;
                const std::string row = std::to_string(at - results.begin() + 1);
                // Each effect: no figure anywhere where the row gives none, else the
                // ratio against the value worked by hand from the sound rows.
                const auto check = [&](bool none, const std::optional<double>& design,
                                       const std::optional<double>& ratio, double expected, size_t field,
                                       const std::string& cell) {
                    if (none) {
                        EXPECT_FALSE(design);
                        EXPECT_FALSE(ratio);
                        EXPECT_EQ(fields[field], "") << *at;
                        EXPECT_EQ(book.Cell(cell).text, "");
                        return;
                    }
                    ASSERT_TRUE(ratio);
                    EXPECT_NEAR(*ratio, expected, 1e-12);
                    EXPECT_NEAR(std::stod(fields[field]), expected, 0.005 + 1e-12) << *at;
                    EXPECT_EQ(std::stod(book.Cell(cell).text), std::stod(fields[field]));
                    ++figures;
                };
                check(noMoment, r->desMoment[i][0], r->momentRatio[i][0], KavariMoment(s.L) / s.moment, 3, "D" + row);
                check(noShear, r->desShear[i][0], r->shearRatio[i][0], KavariShear(s.L) / s.shear, 4, "E" + row);
            }
            EXPECT_EQ(figures, expectedFigures);
            if (!c.row) {
                EXPECT_EQ(figures, 2 * spans.size());
            }
            // Nothing stands in for a figure: no placeholder reaches a page or a file.
            for (const char* name : {"LoadRatioResults.txt", "VehicleRatios.html"})
                EXPECT_EQ(test::TempInstall::Read(Temp(name)).find("999999"), std::string::npos) << name;
            for (char column = 'A'; column <= 'E'; ++column)
                for (size_t line = 1; line <= results.size(); ++line)
                    EXPECT_EQ(book.Cell(column + std::to_string(line)).text.find("999999"), std::string::npos);
        }
    }
}

} // namespace
} // namespace orvex
