// The solver's files: the output's layout and number form, the error codes, inputs the
// solver refuses, inputs it cannot read, and the RunZELKOR entry on the settings' folder.
#include "zelkor_test_support.h"

#include "beam_solver/zelkor_state.h"
#include "platform/atomic_file.h"
#include "platform/vb_format.h"

#include "store/settings.h"

#include <cmath>
#include <random>

namespace orvex::test {
namespace {

ZelkorInput SimpleBeam()
{
    ZelkorInput in;
    in.spans = {10, 10};
    in.supports = {"N", "N", "N"};
    in.Prismatic(1000);
    in.axles = {{49, 4.2}, {88.2, 0}};
    return in;
}

// The input text with the line after the line `heading` replaced.
std::string WithLineAfter(const std::string& text, const std::string& heading, const std::string& line)
{
    const size_t at = text.find(heading);
    EXPECT_NE(at, std::string::npos) << heading;
    const size_t start = text.find("\r\n", at) + 2;
    const size_t end = text.find("\r\n", start);
    return text.substr(0, start) + line + text.substr(end);
}

// The input text with its first line `line` replaced.
std::string WithLineReplaced(const std::string& text, const std::string& line, const std::string& replacement)
{
    const std::string lined = "\r\n" + text;
    const size_t at = lined.find("\r\n" + line + "\r\n");
    EXPECT_NE(at, std::string::npos) << line;
    return text.substr(0, at) + replacement + text.substr(at + line.size());
}

int CodeOf(const std::string& inputText, std::vector<std::string>* lines = nullptr)
{
    TempInstall install;
    TempInstall::Write(install.temp / "ZELKOR.INP", inputText);
    const int code = RunZelkorIn(install.temp);
    const auto written = ReadAllLines(install.temp / "ZELKOR.OUT");
    if (lines) *lines = written;
    EXPECT_EQ(written.size() > 1 ? written[1] : "", "1," + std::to_string(code));
    return code;
}

TEST(BeamSolverFiles, OutputLayoutAndWriteForm)
{
    ZelkorInput in;
    in.spans = {8};
    in.supports = {"N", "N"};
    in.Prismatic(1000);
    in.pointsPerSpan = 2; // a span with no intermediate points: its two ends only
    in.outputFlag = 0;    // moments only
    in.increment = 0.5;
    in.axles = {{0.1875, 0}};
    SolverRun run(in);
    const ZelkorOutput out = run.Run();
    EXPECT_EQ(out.lines, (std::vector<std::string>{
                             "\"1234\",\"Test Bridge\",\"KV1\",\"Test Truck  (No Impact)\",1,2",
                             "0,0",
                             "MOMENTS",
                             "1",
                             "0,0",
                             "0,0",
                         }));

    // Two spans, every block; the titles 5 and 6 are not carried over.
    SolverRun full(SimpleBeam());
    const ZelkorOutput all = full.Run();
    EXPECT_EQ(all.lines.size(), 2u + 1 + 2 * 12 + 1 + 2 * 12 + 1 + 2 * 3);
    EXPECT_EQ(all.lines[0], "\"1234\",\"Test Bridge\",\"KV1\",\"Test Truck  (No Impact)\",2,22");
    EXPECT_EQ(all.lines[1], "1,0");
}

TEST(BeamSolverFiles, RoundingOfTheOutput)
{
    // 100 times the value to the nearest whole number, exact halves to the even one.
    const std::vector<std::pair<double, long long>> rounding = {
        {0.125, 12},
        {0.375, 38},
        {-0.004, 0},
        {-0.005, 0},
        {-0.015, -2},
        {0.625, 62},
        {812.4, 81240},
        {-640.25, -64025},
        {1.005, 100 /* 100 x 1.005 is 100.49999... in binary */},
        {1e15, 100000000000000000LL}};
    for (const auto& [value, hundredths] : rounding) EXPECT_EQ(zelkor::RoundedHundredths(value), hundredths) << value;

    const std::vector<std::pair<long long, std::string>> text = {
        {0, "0"},   {12, "0.12"},     {38, "0.38"},      {-5, "-0.05"},       {-50, "-0.5"},
        {100, "1"}, {81240, "812.4"}, {-3517, "-35.17"}, {-64025, "-640.25"}, {79003, "790.03"}};
    for (const auto& [hundredths, expected] : text) EXPECT_EQ(zelkor::HundredthsText(hundredths), expected);

    // The same text as the shortest general form of the quotient, over the whole range.
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        const int digits = 1 + static_cast<int>(random() % 19);
        long long k =
            static_cast<long long>(random() % static_cast<unsigned long long>(std::pow(10.0, digits - 1) * 9));
        if (random() % 2) k = -k;
        ASSERT_EQ(zelkor::HundredthsText(k), ShortestText(static_cast<double>(k) / 100)) << k;
    }
}

TEST(BeamSolverFiles, ErrorCodeCarriedByTheInput)
{
    ZelkorInput in = SimpleBeam();
    in.errorCode = "31";
    SolverRun run(in);
    const ZelkorOutput out = run.Run();
    EXPECT_EQ(out.lines,
              (std::vector<std::string>{"\"1234\",\"Test Bridge\",\"KV1\",\"Test Truck  (No Impact)\",2,22", "1,31"}));
}

TEST(BeamSolverFiles, MechanismAndFailedSelfCheck)
{
    // One span between two hinges has no stiffness at all: the first pivot is 0.
    ZelkorInput hinged = SimpleBeam();
    hinged.spans = {10};
    hinged.supports = {"H", "H"};
    hinged.Prismatic(1000);
    EXPECT_EQ(CodeOf(hinged.Text()), 99);

    // A rigid vertical restraint with a stiff rotational spring holds the end moment of a
    // propped span, which the equilibrium check does not count: it fails with 88.
    ZelkorInput spring = hinged;
    spring.supports = {"S", "N"};
    const std::string text = WithLineAfter(spring.Text(), "STAGE DETAILS", "31000,\"S\",-1,1000000000");
    EXPECT_EQ(CodeOf(text), 88);

    // The same end as a fixed support is counted, and passes.
    spring.supports = {"F", "N"};
    EXPECT_EQ(CodeOf(spring.Text()), 0);
}

TEST(BeamSolverFiles, ModelsThatCannotBeAnalysedGiveCode88)
{
    const std::string good = SimpleBeam().Text();
    ASSERT_EQ(CodeOf(good), 0);
    struct Case {
        std::string what;
        std::string text;
        int code = 88;
    };
    std::vector<Case> cases;
    auto changed = [](std::function<void(ZelkorInput&)> change) {
        ZelkorInput in = SimpleBeam();
        change(in);
        return in.Text();
    };
    cases.push_back({"a span of length 0", WithLineReplaced(good, "10,9", "0,9")});
    cases.push_back({"a modulus of 0", changed([](ZelkorInput& in) { in.modulus = 0; })});
    cases.push_back({"a span without inertia", changed([](ZelkorInput& in) { in.inertia.resize(2); })});
    cases.push_back({"a profile stopping short of the span's end",
                     changed([](ZelkorInput& in) { std::get<1>(in.inertia[3]) = 8; })});
    cases.push_back({"21 spans", changed([](ZelkorInput& in) {
                         in.spans.assign(21, 5);
                         in.supports.assign(22, "N");
                         in.Prismatic(1000);
                     })});
    cases.push_back({"221 result points", changed([](ZelkorInput& in) {
                         in.spans = {10, 10, 10};
                         in.supports.assign(4, "N");
                         in.Prismatic(1000);
                         in.pointsPerSpan = 74;
                     })});
    cases.push_back({"a result-point count that does not add up", WithLineReplaced(good, "2,22", "2,21")});
    cases.push_back({"no span", WithLineReplaced(good, "2,22", "0,0")});
    cases.push_back({"fewer than no span: an empty system", WithLineReplaced(good, "2,22", "-1,0"), 99});
    cases.push_back({"a result point beyond its span", WithLineReplaced(good, " .5 ,", " 1.5 ,")});
    cases.push_back({"an increment of 0", WithLineAfter(good, "Vehicle Data", "2,2,0,1,0")});
    cases.push_back({"a negative increment", WithLineAfter(good, "Vehicle Data", "2,2,-0.2,1,0")});
    cases.push_back({"no axle", WithLineReplaced(WithLineAfter(good, "Vehicle Data", "0,2,0.2,1,0"), "49,4.2", "")});
    cases.push_back({"a start span beyond the beam", WithLineAfter(good, "Start & Finish", "0,0,2,10")});
    cases.push_back({"a finish span beyond the beam", WithLineAfter(good, "Start & Finish", "1,0,3,10")});
    cases.push_back({"seven varying distribution factors",
                     WithLineReplaced(WithLineAfter(good, "Vehicle Data", "2,2,0.2,1,1"), "1,0,0", "1,0,7")});
    cases.push_back({"results beyond what 64-bit rounding holds", WithLineReplaced(good, "88.2,0", "1E+300,0")});
    // Trains of billions of positions would run for days.
    cases.push_back({"an axle spacing of 1e19 m", WithLineReplaced(good, "49,4.2", "49,1E+19")});
    cases.push_back({"an axle spacing of 1e8 m", WithLineReplaced(good, "49,4.2", "49,100000000")});
    cases.push_back({"an increment of 1e-7 m on 10 m spans", WithLineAfter(good, "Vehicle Data", "2,2,1E-07,1,0")});
    cases.push_back({"many axles at a fine step, both ways", changed([](ZelkorInput& in) {
                         in.axles.assign(400, {10, 0.1});
                         in.axles.back().second = 0;
                         in.increment = 0.001;
                         in.direction = 1;
                     })});
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        EXPECT_EQ(CodeOf(c.text, &lines), c.code) << c.what;
        EXPECT_EQ(lines.size(), 2u) << c.what;
    }
}

TEST(BeamSolverFiles, InputThatCannotBeReadLeavesNoOutput)
{
    TempInstall install;
    const std::filesystem::path output = install.temp / "ZELKOR.OUT";
    // An output of an earlier run must not survive to be taken for this one's.
    TempInstall::Write(output, "old");
    EXPECT_THROW(RunZelkorIn(install.temp), FileOpenError);
    EXPECT_FALSE(std::filesystem::exists(output));

    TempInstall::Write(output, "old");
    TempInstall::Write(install.temp / "ZELKOR.INP", WithLineReplaced(SimpleBeam().Text(), "10,9", "ten,9"));
    try {
        RunZelkorIn(install.temp);
        ADD_FAILURE() << "a span length that is no number was read";
    } catch (const RecordError& e) {
        EXPECT_EQ(e.line, 7);
    }
    EXPECT_FALSE(std::filesystem::exists(output));

    // A number of a result point or a stage that is not one as a whole: never its leading
    // digits.
    const struct {
        const char* heading;
        const char* line;
        std::string problem;
    } damaged[] = {
        {"RESULT POINTS", " 0x ,", "\"0x\" is not a number"},
        {"RESULT POINTS", " 1e999 ,", "a result point too large to read"},
        {"STAGE DETAILS", "31000x,\"N\",0,0", "\"31000x\" is not a number"},
        {"STAGE DETAILS", "31000,\"N\",0,1O", "\"1O\" is not a number"},
    };
    for (const auto& d : damaged) {
        TempInstall::Write(output, "old");
        TempInstall::Write(install.temp / "ZELKOR.INP", WithLineAfter(SimpleBeam().Text(), d.heading, d.line));
        try {
            RunZelkorIn(install.temp);
            ADD_FAILURE() << d.line << " was read";
        } catch (const RecordError& e) {
            EXPECT_EQ(e.problem, d.problem) << d.line;
        }
        EXPECT_FALSE(std::filesystem::exists(output)) << d.line;
    }

    // The file ending in the axle records.
    const std::string text = SimpleBeam().Text();
    TempInstall::Write(install.temp / "ZELKOR.INP", text.substr(0, text.rfind("88.2")));
    EXPECT_THROW(RunZelkorIn(install.temp), RecordError);
    EXPECT_FALSE(std::filesystem::exists(output));
}

TEST(BeamSolverFiles, TheInputHeldByTheCallerGivesTheOutputOfTheFile)
{
    // Solved from the file and from the text the caller holds: the same output, written
    // and handed back byte for byte.
    const std::string text = SimpleBeam().Text();
    TempInstall fromFile;
    TempInstall::Write(fromFile.temp / "ZELKOR.INP", text);
    const int code = RunZelkorIn(fromFile.temp);
    const std::string expected = TempInstall::Read(fromFile.temp / "ZELKOR.OUT");

    TempInstall held;
    TempInstall::Write(held.temp / "ZELKOR.OUT", std::string(5000, 'x')); // an earlier, longer output
    const SolverOutput out = RunZelkorOn(held.temp, text);
    EXPECT_EQ(out.code, code);
    EXPECT_EQ(out.text, expected);
    EXPECT_EQ(TempInstall::Read(held.temp / "ZELKOR.OUT"), expected);

    // An input that cannot be read leaves no output, not even the earlier one.
    EXPECT_THROW(RunZelkorOn(held.temp, WithLineReplaced(text, "10,9", "ten,9")), RecordError);
    EXPECT_FALSE(std::filesystem::exists(held.temp / "ZELKOR.OUT"));
    EXPECT_THROW(RunZelkorOn(held.temp, text.substr(0, text.rfind("88.2"))), RecordError);
    EXPECT_FALSE(std::filesystem::exists(held.temp / "ZELKOR.OUT"));
    EXPECT_EQ(RunZelkorOn(held.temp, text).text, expected);
    DiscardSpareWorkingFiles();
}

TEST(BeamSolverFiles, TitleWithADoubleQuoteStaysOneField)
{
    const std::string text = WithLineReplaced(
        SimpleBeam().Text(), "\"1234\",\"Test Bridge\",\"KV1\",\"Test Truck  (No Impact)\",\"Tester\",\"\"",
        "12\"34,\"Test Bridge\",\"KV1\",\"Test Truck  (No Impact)\",\"Tester\",\"\"");
    std::vector<std::string> lines;
    ASSERT_EQ(CodeOf(text, &lines), 0);
    RecordReader reader(lines[0] + "\r\n", "ZELKOR.OUT");
    EXPECT_EQ(reader.Text(), "12'34");
    EXPECT_EQ(reader.Text(), "Test Bridge");
}

TEST(BeamSolverFiles, RunZELKORUsesTheTemporaryFilesSetting)
{
    TempInstall install;
    // A Windows-style setting relative to the program folder, and a file name in another case.
    const std::string setting = "..\\TempFiles";
    gDefaults.TempDir = setting;
    TempInstall::Write(install.temp / "zelkor.inp", SimpleBeam().Text());
    RunZELKOR();
    const auto lines = ReadAllLines(install.temp / "ZELKOR.OUT");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "1,0");

    // Without an input nothing is thrown and no output is left: the engine reports the
    // missing solver output.
    std::filesystem::remove(install.temp / "zelkor.inp");
    RunZELKOR();
    EXPECT_FALSE(std::filesystem::exists(install.temp / "ZELKOR.OUT"));
    gDefaults.TempDir.clear();
}

TEST(BeamSolverFiles, SwapValues)
{
    double a = 1.5, b = -2;
    SwapValues(a, b);
    EXPECT_EQ(a, -2);
    EXPECT_EQ(b, 1.5);
    std::string s = "first", t = "second";
    SwapValues(s, t);
    EXPECT_EQ(s, "second");
    EXPECT_EQ(t, "first");
}

} // namespace
} // namespace orvex::test
