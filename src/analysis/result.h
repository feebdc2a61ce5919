// The analysis engine: one run of the job's Kavari vehicle over every structure of the
// job route, in one direction or both, with the analysis log it writes. The class keeps
// the run state for as long as the program runs; a run sets what it uses before it uses
// it. Its progress window, the restriction prompt and the results window are reached
// through analysis/analysis_hooks.h.
//
// Types follow the program's own: "integer" items are int, Booleans bool, reals double.
// Tables indexed from 1 keep an unused element 0.
#pragma once

#include "analysis/analysis_log.h"
#include "platform/bounded_array.h"
#include "store/factor_tables.h"
#include "store/job.h" // gTotalPlansAssessed, set to 0 when a run begins and counted up as it goes

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvex {

struct AskedLine;

namespace analysis_detail {
class SimpleSupportedCheck;
}

// The run status of the structure being checked (`Result::PlanStatus`): what the
// structure loop does with it next.
inline constexpr int kPlanGoOn = 0;                 // validate it, then check it for moments
inline constexpr int kPlanEndOfPass = 27;           // no further structure of this pass is taken
inline constexpr int kPlanSolverOutputMissing = 53; // the continuous check found no solver output
inline constexpr int kPlanOverheadRestriction = 77; // still checked for moments (set back to go on)
inline constexpr int kPlanSkip = 79;                // no moment check
inline constexpr int kPlanWidthRestriction = 88;    // no moment check, but on a route of selected structures
inline constexpr int kPlanNoData = 99;              // logged as "Invalid structure" and not checked

// The analysis engine: the progress window's form, whose methods are the run and whose
// members are the run state.
class Result {
public:
    Result() = default;
    virtual ~Result() = default;
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;

    // ---- The run driver ------------------------------------------------------------
    // Runs one whole analysis of the current job and hands the log to the results window.
    void SolveProblem();
    // The pass, link and structure loops with their set-up and tear-down.
    void BeginMainAnalysis();
    // Copies job, vehicle, options and route into the run state and fills the option labels.
    void InitialiseAnalysisRun();
    // Writes the link and structure labels and repaints the progress window.
    void UpdateDisplay();
    // Closes every open file.
    void MainMenu();
    // Before each link and structure: GirderSpacing 0, CheckWorkingStress False.
    void ClearPlanData();
    // Reads the structure gPlan.PlanNo and sets PlanStatus to kPlanGoOn (usable) or kPlanNoData.
    void GetPlanData();
    // The restriction prompt, when the job asks to stop at restrictions. True: the user
    // chose "Quit Analysis" (StopAnalysis is then set).
    bool ShowRestrictionPrompt(const std::string& text);
    // The progress window's load: centred and brought to the front.
    void Form_Load();

    // ---- Link and structure data ----------------------------------------------------
    void ReadLinkData();
    void ReadPlanData();
    void GetDistributionFactors();
    // The equivalent girder spacing that a note gives for a capacity set ("*E5=" for
    // set 1, "*E5S2=" for set 2); 0 when none.
    static double GetEqvGirdSpacing(int capacitySet, const std::string& note);

    // ---- Validation ------------------------------------------------------------------
    void ValidatePlanData();

    // ---- The checks ------------------------------------------------------------------
    // A simply supported or K-factor structure. May set PlanStatus to kPlanEndOfPass.
    virtual void SimpleAnalysis(int& PlanStatus);
    // A continuous structure. Escflag is the structure's PlanStatus.
    virtual void ContBeamAnalysis(int Dflag, double Glen, double Gspac, const std::string& Gcomnt,
                                  const std::string& LName, const std::string& LNumb, int NPlans, int NSectns,
                                  int SLink, int SPlan, int& Escflag);

    // ---- Factored load effects ------------------------------------------------------------
    // The vehicle's effect M factored for the three check levels (unrestricted, 10 kph
    // along the edge, 5 kph down the centre). K and LF are the caller's variables: a K
    // of 0 comes back as 1, a negative LF (which marks a shear or reaction effect) as its
    // absolute value. E is the equivalent girder spacing of the 5 kph level.
    void CalcFactoredVals(double& M1, double& M2, double& M3, double M, double& K, double& LF, double DLA, double E);
    // The dynamic load allowance of a span: the structure's own for index `span` of
    // SpanDLA, or the frequency curve's. With the ratio check DLA is the design
    // vehicle's (by the design year) and vehicleDLA the Kavari vehicle's; without it
    // only DLA is set, to the Kavari vehicle's.
    void DLAfactor(int span, double L, bool ratioCheck, double& DLA, double& vehicleDLA);
    // The DLA of the DLA-frequency table for a span of L m: the larger at 108 / L and
    // 132 / L Hz. Throws FactorTableError when the table cannot be used.
    double CalcFrequencyDLA(double L);
    // The vehicle reduction factor of the current structure and its note ("" or "[VRF=1]").
    void GetVehicleReductionFactor(double& factor, std::string& note);

    // ---- The analysis log ------------------------------------------------------------
    // One log record; its kind follows from the message ("START LOG" opens the log).
    void WriteToLogFile(const std::string& message, int span, int code);
    // Appends (structure number, message) to "Log-of-extra-plan-data.txt".
    void WriteMessageToLogFile(const std::string& message);
    static void RationalizeMoment(double moment, double& rounded) { rounded = RationalizedMoment(moment); }
    // The open log, for the checks' result rows.
    AnalysisLog& Log() { return log_; }

    // ==== Run state =====================================================================
    // Run copies, set once per run by InitialiseAnalysisRun.
    double WSF = 0;               // working stress factor, percent
    double ULF = 0;               // ultimate load factor
    bool UseReducedLoads = false; // the width-modified axle loads are used
    int StopAtRestricted = 0;     // 1: stop at restricted structures
    std::string CompanyName;
    std::string RouteNumber; // "NA": not a standard route
    int NumLinks = 0;
    std::string VehicleName;
    double OverallWidth = 0;
    double OverallHeight = 0;
    int NumAxles = 0;
    // Axles 1 to NumAxles: load (t), spacing from the axle before (m), width (m),
    // width-modified load (t).
    std::vector<double> AxleLoad, AxleSpacing, AxleWidth, ModifiedAxleLoad;

    // Run control.
    bool StopAnalysis = false;
    // Why the run ended before the end of its route (empty while it has not): kept in
    // the marker beside the log for whoever reads the log.
    std::string StopReason;
    int PlanStatus = 0;
    int LinkStep = 1;
    int LinkIndex = 0;
    int PlanPosition = 0;
    int CheckLinkIndex = 0, CheckPlanPosition = 0;
    int DiagramItem = 0;
    int NumSections = 11;

    // Current link, set by ReadLinkData.
    std::string LinkNumber;
    std::string LinkFullName;
    std::string LinkAbbrevName;
    int NumPlansInLink = 0;
    std::string FromNode, ToNode; // where the vehicle enters and leaves the link

    // Current structure, set by ReadPlanData, GetDistributionFactors and ValidatePlanData.
    int TypeGirder = 0, TypeMaterial = 0, TypeStructure = 0, TypeCW = 0, TypeRestriction = 0;
    int KFactorMode = 0; // 1: K-factor analysis
    int NumCapSets = 1;
    int SecondSetMirror = 0;
    std::string Span1Node;
    std::string DesignVehicle, DesignYear;
    int NumSpans = 0;
    double BarrierWidth = 0, KerbWidth = 0;
    std::string PlanComments, PlanComments2;
    // The structure's second comment as its file holds it: the run adds its notes to
    // PlanComments2 ("{DF1=...}" straight after the text), which must never join a code at
    // its end ("*R=5{DF1=0.5; ...}") and take its value. Its codes are read apart from
    // PlanComments' too, each text as the read of the structures judged it.
    std::string OwnComments2;
    bool CheckWorkingStress = false;
    bool PlanReady = false;
    // The structure has a span group of a length or girder spacing that no bridge has: a
    // span below 0 (or of 0 beside spans with a length), a girder spacing below 0, or no
    // spacing on a continuous girder deck that is compared with its design vehicle. It is
    // logged as incomplete data and not checked.
    bool SpanDataMissing = false;
    int HasUltimateCapacity = 0;
    bool HasContCapacities = false;
    int ReverseSpans = 0; // 1: crossed from the last span towards span 1
    double DF1 = 0, DF2 = 0, DF3 = 0;
    bool OwnDFs = false;

    // Per span group 1 to gPlan.NumGroups, re-dimensioned for every structure.
    std::vector<double> SpanDLA; // 0 to the larger of NumSpans and the group count
    std::vector<std::string> GroupNotes;
    std::vector<double> GirderSpacing1, GirderSpacing2;
    std::vector<double> GroupKFactor;
    std::vector<std::string> GroupComments;
    std::vector<std::string> GroupComments2; // by group, or by span when spans outnumber groups
    std::vector<double> SSUltimateCap, SSUltimateCap2;
    BoundedArray<double, 2> ContIx;                                           // (section 1..11, group)
    BoundedArray<double, 3> ContWorkingCap, ContUltimateCap, ContOverloadCap; // (sign 1..2, section, group)
    BoundedArray<double, 3> ContWorkingCap2, ContUltimateCap2, ContOverloadCap2;

    // Span group under check.
    int GroupNo = 0;
    double SpanLength = 0;
    double GirderSpacing = 0;
    std::string SpanNoteText;
    int CheckKind = 0; // 0 working stress, 1 ratio, 2 ultimate
    double VRF = 1;
    std::string VRFNote;
    double WorkingCapacity = 0;
    bool TotalReactionCheck = false;
    std::string LogMessage;
    std::string OutputTitle;

    // Per span of a continuous structure (1 to NumSpans).
    std::vector<double> SpanLengthBySpan, GirderSpacing1BySpan, GirderSpacing2BySpan;
    std::vector<std::string> SpanNotesBySpan, SpanCommentsBySpan, SpanCommentsBySpan2;
    BoundedArray<double, 3> UltCapBySpan, OverloadCapBySpan, WorkingCapBySpan; // (side 1..2, section, span)
    BoundedArray<double, 3> UltCapBySpan2, OverloadCapBySpan2, WorkingCapBySpan2;
    BoundedArray<double, 2> MomentMax, MomentMin; // (section 1..NumSections, span)
    BoundedArray<double, 2> ShearMax, ShearMin;
    std::vector<double> Reaction;          // support i at index i, 0 to NumSpans + 1
    BoundedArray<double, 3> LegalEnvelope; // (side, section, span)
    bool GirderBridge = false;
    bool HasLegalEnvelope = false;
    bool DesignEnvelopeFailed = false, LegalEnvelopeFailed = false;

    // ---- The continuous structure path ------------------------------------------------
    // Writes the beam solver's input "ZELKOR.INP" for the current continuous structure and
    // the vehicle in the run's axle tables, filling the per-span tables on the way.
    void CreateZELKORfile();
    // The design vehicle's moment envelope, with its allowance, into ContOverloadCap (by
    // span) and "PN<number>dv.OUT"; DesignEnvelopeFailed when none was made.
    void CalcDesignVehMoments();
    // The legal vehicle's moment envelope into LegalEnvelope and "PN<number>lv.OUT";
    // LegalEnvelopeFailed when none was made.
    void CalcLegalVehEnvelope();
    // Reads the solver output back and checks the structure's moments, shears and
    // reactions. PlanStatus becomes kPlanSolverOutputMissing when the solver output is
    // missing, kPlanGoOn after a completed check.
    void ContinuousBeamCheck(int& PlanStatus);

    // Filled by CreateZELKORfile, by span 1 to NumSpans.
    std::vector<std::string> RecordNotesBySpan; // the notes as the structure record holds them
    std::vector<int> GroupOfSpan;               // the span group a span belongs to
    std::vector<double> AxleGap;                // axle 0 to NumAxles: distance to the next axle, m
    std::vector<double> AxleLoadKN;             // by axle: the load handed to the solver, kN
    double ModulusE = 0;                        // MPa
    // ContOverloadCap holds the design vehicle's envelope by span (side, section 0 to
    // NumSections, span 0 to NumSpans) instead of the overload capacities by group.
    bool DesignEnvelopeBySpan = false;
    // The solver's files as the run holds them: the input CreateZELKORfile last wrote, and
    // the output of the solver run on it (nothing when that run left no output). The
    // continuous check reads the held output instead of reading "ZELKOR.OUT" back.
    std::string SolverInputText;
    std::optional<std::string> SolverOutputText;
    // Runs the solver on SolverInputText into SolverOutputText.
    void RunSolver();
    // Takes the solver's output away after a structure or an envelope, and its input too
    // unless `keepInput` (an output found missing leaves the input for a look at what the
    // solver was given).
    static void RemoveSolverFiles(bool keepInput = false);

private:
    // Whether the span counts of the structure's groups add up to its number of spans (at
    // least one): only then can its spans be told apart.
    bool SpanCountsAgree() const;

    // Whether the settings a run steps by are in range; says which is not.
    bool SettingsUsable();
    // Whether the temporary-files folder can take the run's files; says why not.
    bool TempFolderUsable();
    // Whether the vehicle record holds every axle it counts; says why not.
    bool VehicleUsable();
    // Whether every structure of the route's included links can be read from the structure
    // database; says which cannot, naming its file and line. Then asks the engineer about the
    // starred texts of their comments and notes that the run does not read exactly as codes.
    bool RouteStructuresReadable();
    // The question about those texts; whether the engineer goes on (nothing asked: true).
    bool CommentsAskedAbout(const std::vector<AskedLine>& asked, const std::string& written);
    void DeleteOldOutputFiles();
    // The structures of link LinkIndex, in the direction of the pass.
    void TakeLinkStructures(bool selectedStructures);
    // One structure visit of that link, at PlanPosition; false when the pass goes no further.
    bool TakeStructure(bool selectedStructures);
    // What the records of the structure visit under way said: a check that could not be
    // done (such a visit is not counted as assessed), the structure bypassed.
    bool VisitNotAssessed = false;
    bool VisitBypassed = false;
    // Counts the structure visit under way as assessed, once: a visit over a clearance
    // that is then checked for moments is one structure assessed, as the minute lists it.
    void CountVisit();
    bool VisitCounted = false;
    // The structure items of the run state, emptied for a structure the database lacks.
    void ClearStructureItems();
    void CopyStructureItems();
    void ReportLogFailure(const std::string& file, const std::string& cause = {});
    // Whether the run has begun to remove the last run's files beside the log (its job
    // file and count): a log that could not be made before that leaves them whole.
    bool lastRunFilesGone_ = false;
    // The NT moment reduction table, read at its first use in a run and kept for the run.
    const std::vector<CurvePoint>& RunNTTable();
    // The DLA-frequency curve, read at its first use in a run and kept for the run.
    const std::vector<CurvePoint>& RunDLATable();

    AnalysisLog log_;
    // "Log-of-extra-plan-data.txt" while a run writes to it: open from the run's first
    // message to its end (every file is closed as a run ends or stops).
    std::unique_ptr<TextFileWriter> extraPlanLog_;
    bool running_ = false;
    std::optional<std::vector<CurvePoint>> runNTTable_;
    std::optional<std::vector<CurvePoint>> runDLATable_;

    friend class analysis_detail::SimpleSupportedCheck;
};

// The engine of the program (the form Result), alive for the whole run of the program.
Result& AnalysisEngine();

} // namespace orvex
