/*
 * Checks the text the analysis writes as it runs: the records of its log, the separate file of
 * extra structure notes, and the rounding of moments. The log tests drive an engine directly
 * instead of running a route: START LOG opens the log, then the message and code of each call
 * decide the kind of record. The files are read back from the fixture's temp folder; the rounding
 * cases need no files.
 */
#include "analysis/run_fixture.h"

namespace orvex::test {
namespace {

class AnalysisLogRecords : public AnalysisRunTest {};

TEST_F(AnalysisLogRecords, EachMessageGivesItsKindOfRecord)
{
    Result engine;
    engine.WriteToLogFile("START LOG", 0, 0);
    engine.LinkAbbrevName = "DUMMY LINK";
    engine.LinkFullName = "Extra structures";
    engine.FromNode = "XXX";
    engine.ToNode = "YYY";
    engine.WriteToLogFile("NEXT LINK", 0, 0);
    engine.LinkAbbrevName = "B";
    engine.CheckKind = 2;
    engine.SpanLength = 12.5;
    engine.GirderSpacing = 0.75;
    engine.SpanNoteText = "[C]  [VRF=1]";
    engine.WriteToLogFile("SPAN GROUP", 3, 0);
    engine.WriteToLogFile("ULTIMATE CHECK - Capacity Set 2", 0, 0);
    engine.WriteToLogFile("SERVICEABILITY CHECK", 0, 0);
    engine.WriteToLogFile("REVERSE DIRECTION", 0, 0);
    // The codes sit at the edges of their bands: 1 and 19 give RESTRICTION, 20 and 21 PLAN ERROR,
    // 22 and 29 LINK ERROR, 30 and 39 PLAN ERROR again, 40 and 64 OTHER ERROR.
    for (int code : {1, 19, 20, 21, 22, 29, 30, 39, 40, 64})
        engine.WriteToLogFile("Code " + std::to_string(code), 0, code);
    engine.WriteToLogFile("He said \"stop\"", 0, 13);
    engine.Log().Record({1, 2, 1234.5, 0.05, -3.25, 0, 140, "OK", 1});
    engine.Log().Close();

    const std::string dashes(63, '-');
    EXPECT_EQ(LogLines(), (Lines{"LOG FILE ", "NEXT LINK", R"("DUMMY LINK","DUMMY LINK","XXX","YYY")", "SPAN GROUP",
                                 R"(3,2,12.5,0.75,"[C]  [VRF=1]")", "ULTIMATE CHECK - Capacity Set 2",
                                 "SERVICEABILITY CHECK", dashes, "REVERSE DIRECTION", dashes, "RESTRICTION",
                                 R"("Code 1",1)", "RESTRICTION", R"("Code 19",19)", "PLAN ERROR", R"("Code 20",20)",
                                 "PLAN ERROR", R"("Code 21",21)", "LINK ERROR", R"("Code 22",22)", "LINK ERROR",
                                 R"("Code 29",29)", "PLAN ERROR", R"("Code 30",30)", "PLAN ERROR", R"("Code 39",39)",
                                 "OTHER ERROR", R"("Code 40",40)", "OTHER ERROR", R"("Code 64",64)", "RESTRICTION",
                                 // A double quote would cut the record for its reader.
                                 R"("He said 'stop'",13)", R"(1,2,1234.5,0.05,-3.25,0,140,"OK",1)"}));
    // Nine characters, the trailing blank included, then CR LF make up the eleven compared.
    EXPECT_EQ(TempInstall::Read(install.temp / "Log.dat").substr(0, 11), "LOG FILE \r\n");
}

TEST_F(AnalysisLogRecords, ALogWrittenAfterAStopClosedItIsAFailureNotALoss)
{
    Result engine;
    engine.WriteToLogFile("START LOG", 0, 0);
    // Closes the log while the engine still expects it open, so the next record must throw rather
    // than vanish.
    CloseAllOpenFiles();
    EXPECT_THROW(engine.WriteToLogFile("Code 1", 0, 1), FileWriteError);
}

TEST_F(AnalysisLogRecords, ExtraStructureNotesAreAppendedUnderTheStructureNumber)
{
    Result engine;
    gPlan.PlanNo = "8101";
    engine.WriteMessageToLogFile("Girder bridge");
    gPlan.PlanNo = "8102";
    engine.WriteMessageToLogFile("Box girder/Slab type");
    EXPECT_EQ(TempInstall::Read(install.temp / "Log-of-extra-plan-data.txt"),
              "\"8101\",\"Girder bridge\"\r\n\"8102\",\"Box girder/Slab type\"\r\n");
    // Each note leaves its file closed again, so a later note reopens it and adds to the end.
    EXPECT_EQ(OpenFileCount(), 0u);
}

struct MomentCase {
    double moment, rounded;
};

class Rationalize : public ::testing::TestWithParam<MomentCase> {};

TEST_P(Rationalize, OneDecimalBelowAThousandWholeAbove)
{
    // No case expects -1, so a call that left its output unset would fail.
    double rounded = -1;
    Result::RationalizeMoment(GetParam().moment, rounded);
    EXPECT_EQ(rounded, GetParam().rounded);
}

// Exact halves go to the even neighbour: 1234.5 gives 1234 but 1235.5 gives 1236, and -2.25 gives
// -2.2. The size without its sign picks the precision, so -32750.5 becomes the whole number
// -32750.
INSTANTIATE_TEST_SUITE_P(Cases, Rationalize,
                         ::testing::Values(MomentCase{999.94, 999.9}, MomentCase{999.96, 1000}, MomentCase{1000, 1000},
                                           MomentCase{1234.5, 1234}, MomentCase{1235.5, 1236},
                                           MomentCase{40000.4, 40000}, MomentCase{40001.5, 40002},
                                           MomentCase{-999.94, -999.9}, MomentCase{-2.25, -2.2},
                                           MomentCase{-32750.5, -32750}, MomentCase{0.04, 0}));

} // namespace
} // namespace orvex::test
