#include "analysis/result.h"

#include "analysis/analysis_hooks.h"
#include "analysis/analysis_log.h"
#include "analysis/continuous_files.h"
#include "analysis/run_helpers.h"
#include "platform/atomic_file.h"
#include "platform/folder_lock.h"
#include "platform/paths.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/factor_tables.h"
#include "store/form_hooks.h"
#include "store/helpers.h"
#include "store/kv_number.h"
#include "store/job.h"
#include "store/settings.h"
#include "store/structure.h"
#include "store/structure_db.h"
#include "store/table_cache.h"
#include "store/temp_folder_use.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>
#include <unistd.h>

namespace orvex {

Result& AnalysisEngine()
{
    static Result engine;
    return engine;
}

namespace {

// The structure number at a position of a route link, without carriage returns and line
// feeds; a position the table does not hold is an empty number.
std::string LinkPlanAt(int link, int position)
{
    std::string number;
    if (link >= gLinkPlans.Lower(0) && link <= gLinkPlans.Upper(0) && position >= gLinkPlans.Lower(1) &&
        position <= gLinkPlans.Upper(1))
        number = gLinkPlans(link, position);
    number.erase(std::remove_if(number.begin(), number.end(), [](char c) { return c == '\r' || c == '\n'; }),
                 number.end());
    return number;
}

} // namespace

// ---- Set-up, hand-over ---------------------------------------------------------------

void Result::SolveProblem()
{
    StopAnalysis = false;
    StopReason.clear();
    // The rights of the folders the run writes hundreds of files in, and the user it runs
    // as, are read once for the run: they cannot differ from one file to the next.
    const FolderRightsRun folderRights;
    // The log, its job file and the envelope and solver files are this run's from here to
    // its end, its questions included: another program's run, study or report in the
    // folder is refused meanwhile, and this run is refused while another program's lasts.
    // A file of the last run this user may not replace refuses the run before the folder
    // is taken; another program's run there is named by the hold's refusal.
    if (TempFolderInUseText().empty() && !RunFilesReplaceableOrTold()) {
        StopAnalysis = true;
        StopReason = "the files of the last run could not be replaced";
        return;
    }
    const TempFolderUse runFiles(AnalysisUseText(gJobID.KVNumber));
    if (!runFiles.HeldOrTold(kNothingAnalysed)) {
        StopAnalysis = true;
        StopReason = "another program was using the temporary-files folder";
        return;
    }
    // Presses made before the run do not stop it; a key still held down does.
    FlushEscapeKey();
    // A factor table the checks cannot use stops the run before it starts, with a box
    // naming the table, rather than leaving structures unassessed along the way.
    if (!SettingsUsable() || !TempFolderUsable() || !VehicleUsable() || !FactorTablesReady()) {
        StopAnalysis = true;
        return;
    }
    // Every file of the last run the run replaces or removes must be this user's to
    // replace, or nothing of it is touched (looked at again now that the folder is held).
    if (!RunFilesReplaceableOrTold()) {
        StopAnalysis = true;
        StopReason = "the files of the last run could not be replaced";
        return;
    }
    runNTTable_.reset();
    runDLATable_.reset();
    analysis_detail::LookUpTempFolderAgain();
    running_ = true;
    // The spares the run set aside (the last run's files, the solver's files between
    // structures) are its own: they go with its end, however it ends, while the folder is
    // still held; any that stay are named.
    struct RunEnds {
        bool& running;
        ~RunEnds()
        {
            running = false;
            const std::vector<SpareLeft> left = DiscardSpareWorkingFiles();
            if (left.empty()) return;
            try {
                MsgBox(SparesLeftMessage(left), vbOKOnly | vbExclamation);
            } catch (...) {
                // A box that cannot be shown is no reason to end the program here.
            }
        }
    } runEnds{running_};
    // Each structure is read under the database folder's shared lock, taken and let go
    // for it (a structure whose files are all the run's copies reads nothing); what stays
    // the same from one structure to the next is looked at once.
    const FolderLockRun structureReads;
    if (!RouteStructuresReadable()) {
        StopAnalysis = true;
        return;
    }
    InitialiseAnalysisRun();
    bool logOpen = true;
    lastRunFilesGone_ = false;
    try {
        WriteToLogFile("START LOG", 0, 0);
    } catch (const FileWriteError& e) {
        ReportLogFailure(e.file.string(), e.what());
        logOpen = false;
        StopReason = "the analysis log could not be written";
    } catch (const std::exception& e) {
        ReportLogFailure(FileIn(gDefaults.TempDir, kLogFile, "TempDir").string(), e.what());
        logOpen = false;
        StopReason = "the analysis log could not be written";
    }
    // A log that could not be made before anything of the last run went leaves that run's
    // files as they were: its log is still whole and still its job's.
    if (!logOpen && !lastRunFilesGone_) {
        // Unless no log stands there (something else has taken its name): the job file
        // beside it is then of no log, and goes, so that nothing takes the job for one
        // with results.
        if (!LogPresent()) {
            try {
                RemoveLogJob();
            } catch (const FileWriteError&) {
            }
        }
        StopAnalysis = true;
        ProgressView().Hide();
        CloseAllOpenFiles();
        return;
    }
    // Until the run reaches its end, the log is marked as cut short.
    MarkRunIncomplete(logOpen ? "the analysis did not reach the end of the route" : StopReason);
    if (logOpen) {
        if (gRouteHeader.NumLinks <= 0) MainMenu();
        BeginMainAnalysis();
    } else {
        StopAnalysis = true;
    }
    ProgressView().Hide();

    if (!StopAnalysis) {
        // Every record must be on the disk before the results window reads the log.
        try {
            log_.Close();
        } catch (const FileWriteError& e) {
            ReportLogFailure(e.file.string());
            StopAnalysis = true;
            StopReason = "the analysis log could not be written in full";
        }
    }
    // The count goes with the log it belongs to, whole or cut short; one that cannot be
    // written is said, as the log is.
    if (logOpen) {
        if (const std::string why = WriteRunCount(gTotalPlansAssessed); !why.empty())
            MsgBox("ERROR!  The count of the structures assessed, " +
                       FileIn(gDefaults.TempDir, kRunCountFile, "TempDir").string() + ", could not be written." +
                       vbCrLf + why + "." + vbCrLf + "The minute counts the visits the analysis log holds instead.",
                   vbOKOnly | vbExclamation);
    }
    if (StopAnalysis || !StopReason.empty())
        MarkRunIncomplete(StopReason.empty() ? "the analysis was stopped at structure " + gPlan.PlanNo : StopReason);
    else ClearIncompleteRunMark();
    if (StopAnalysis) {
        ResultsWindow().Hide();
        CloseAllOpenFiles();
        return;
    }
    CloseAllOpenFiles();
    HandResultsToWindow();
}

bool Result::SettingsUsable()
{
    // The width-modified axle loads are the width factors times the loads: one of 0 or
    // less would take load off (or push up on) the structure; so would an allowance below
    // 0 or a girder factor out of range.
    const std::string refusal = RunSettingsRefusal(gDefaults);
    if (refusal.empty()) return true;
    MsgBox(refusal, vbOKOnly | vbExclamation);
    return false;
}

bool Result::RouteStructuresReadable()
{
    // A structure whose files hold a damaged record or number would stop the run half way,
    // after the log of the last run is gone, or be assessed with values its files do not
    // hold: every such structure is named before anything is written, all in one box, and
    // the run does not begin. The run reads the same files of one moment after this.
    std::set<std::string> read;
    // Each failure with the structures it stops, in route order: a file none can read is
    // named once.
    std::vector<std::pair<std::string, std::vector<std::string>>> failures;
    // The starred texts the engineer is asked about, each with its structure.
    std::vector<AskedLine> asked;
    std::string askedWritten;
    for (int i = 1; i <= gRouteHeader.NumLinks; ++i) {
        const RouteLink& link = RouteLinkAt(i);
        if (!link.Included) continue;
        for (int k = 1; k <= link.NumStructures; ++k) {
            const std::string number = LinkPlanAt(i, k);
            if (TrimSpacesAndTabs(number).empty() || !read.insert(StructureKey(number)).second) continue;
            AskedTexts texts;
            if (const std::optional<std::string> failure = StructureReadFailure(number, &texts)) {
                auto same =
                    std::find_if(failures.begin(), failures.end(), [&](const auto& f) { return f.first == *failure; });
                if (same == failures.end()) same = failures.insert(failures.end(), {*failure, {}});
                same->second.push_back(TrimSpacesAndTabs(number));
            }
            for (AskedLine& line : texts.lines) {
                line.where = "Structure " + TrimSpacesAndTabs(number) + ", " + line.where;
                asked.push_back(std::move(line));
            }
            askedWritten += texts.written;
        }
    }
    if (failures.empty()) return CommentsAskedAbout(asked, askedWritten);
    if (failures.size() == 1 && failures.front().second.size() == 1) {
        const std::string& number = failures.front().second.front();
        MsgBox(failures.front().first + vbCrLf + "Structure " + number +
                   " of the route cannot be read from the structure database. Nothing has been analysed.",
               vbOKOnly | vbExclamation, StructureBoxTitle(number));
        return false;
    }
    std::string text;
    size_t count = 0;
    for (const auto& [failure, numbers] : failures) {
        std::string named = numbers.front();
        for (size_t n = 1; n < numbers.size(); ++n) named += (n + 1 == numbers.size() ? " and " : ", ") + numbers[n];
        text += failure + vbCrLf + (numbers.size() == 1 ? "Structure " : "Structures ") + named +
                " of the route cannot be read from the structure database." + vbCrLf + vbCrLf;
        count += numbers.size();
    }
    MsgBox(text + std::to_string(count) + " structures of the route cannot be read. Nothing has been analysed.",
           vbOKOnly | vbExclamation, "Structures of the route");
    return false;
}

bool Result::CommentsAskedAbout(const std::vector<AskedLine>& asked, const std::string& written)
{
    // A remark never stops a run and no number passes in silence: each starred text the run
    // does not read exactly as a code is shown, with what the run takes from it, and the
    // engineer decides before anything is analysed. The texts the run reads a value from come
    // first, apart, so that none is passed over among the remarks.
    if (asked.empty()) return true;
    std::string text = "Starred texts in the comments and notes of the route's structures hold numbers that the "
                       "analysis does not read exactly as codes. Before anything is analysed, please check what it "
                       "takes from each.";
    for (const bool read : {true, false}) {
        std::string where;
        for (const AskedLine& line : asked) {
            if (line.read != read) continue;
            if (where.empty())
                text += vbCrLf + std::string(vbCrLf) +
                        (read ? "The analysis reads these as said:" : "The analysis reads nothing from these:");
            if (line.where != where) text += vbCrLf + line.where + ":";
            where = line.where;
            text += vbCrLf + std::string("   ") + line.text;
        }
    }
    text += vbCrLf + std::string(vbCrLf) +
            "A code is read when it is written as its name, \"=\" and one number, with a blank before kN or a "
            "remark: \"*V=260\", \"*VL=300 kN\", \"*Rt=500\", \"*WSF=130\". A remark is kept a remark by "
            "writing it without an asterisk; one written with an asterisk and a number is shown here at every "
            "analysis.";
    if (const std::string legend = InvisibleCharactersNamed(written); !legend.empty()) text += vbCrLf + legend;
    text += vbCrLf + std::string(vbCrLf) +
            "Choose OK to analyse the route taking from each text what is said above, or Cancel to analyse nothing.";
    return MsgBox(text, vbOKCancel | vbQuestion | vbDefaultButton2, "Comments of the route's structures") == vbOK;
}

bool Result::TempFolderUsable()
{
    if (TrimSpacesAndTabs(gDefaults.TempDir).empty()) {
        std::string why = NoFolderSetText("temporary-files folder", "TempDir");
        why[0] = 'N';
        MsgBox("ERROR!  " + why + "." + vbCrLf + "The analysis cannot be run until one is set.",
               vbOKOnly | vbExclamation);
        return false;
    }
    const std::filesystem::path folder = LocalPath(gDefaults.TempDir);
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec) || access(folder.c_str(), W_OK | X_OK) != 0) {
        MsgBox("ERROR!  The temporary-files folder " + folder.string() + " does not exist or cannot be written to." +
                   vbCrLf + "The analysis cannot be run.",
               vbOKOnly | vbExclamation);
        return false;
    }
    return true;
}

bool Result::VehicleUsable()
{
    // Every axle the vehicle counts must have its load, spacing and width (and its
    // width-modified load when the job analyses with it): an axle read as 0 would
    // understate the vehicle's effects.
    const KVVehicle& v = gCurrentKVV;
    const size_t axles = static_cast<size_t>(std::max<int>(v.NumberOfAxles, 0));
    if (v.AxleLoad.size() > axles && v.AxleSpacing.size() > axles && v.AxleWidth.size() > axles &&
        (!gJobOptions.UseReducedLoads || v.ModifiedLoad.size() > axles))
        return true;
    MsgBox("ERROR!  The vehicle " + v.Name + " has " + PlainText(static_cast<double>(axles)) +
               " axles, but its axle data are incomplete." + vbCrLf + "The analysis cannot be run.",
           vbOKOnly | vbExclamation);
    return false;
}

const std::vector<CurvePoint>& Result::RunDLATable()
{
    if (!runDLATable_) runDLATable_ = ReadDLATable(FactorTablePath(kDLATableFile));
    return *runDLATable_;
}

const std::vector<CurvePoint>& Result::RunNTTable()
{
    if (!runNTTable_) runNTTable_ = ReadNTTable(FactorTablePath(kNTTableFile));
    return *runNTTable_;
}

void Result::ReportLogFailure(const std::string& file, const std::string& cause)
{
    CloseAllOpenFiles();
    // Why, and whose the file is, when the log could not be made at all: what the user can
    // act on. A failure while it is written keeps its short words.
    std::string why;
    if (!lastRunFilesGone_ && !cause.empty()) {
        why = vbCrLf + cause + ".";
        if (const std::string owner = FileOwnerName(file); !owner.empty())
            why +=
                std::string(vbCrLf) + "The file belongs to " + owner + "; the files of the last run are as they were.";
    }
    MsgBox("ERROR!  The analysis log " + file + " could not be written." + why + vbCrLf +
               "The analysis has been stopped.",
           vbOKOnly | vbExclamation);
}

void Result::Form_Load()
{
    ProgressView().CentreForm();
    ProgressView().ZOrder();
}

void Result::InitialiseAnalysisRun()
{
    WSF = gJobOptions.WSF;
    ULF = gJobOptions.ULF;
    UseReducedLoads = gJobOptions.UseReducedLoads;
    StopAtRestricted = gJobOptions.StopAtRestricted ? 1 : 0;
    CompanyName = gJobID.CompanyName;
    RouteNumber = gRouteHeader.RouteNumber;
    NumLinks = gRouteHeader.NumLinks;
    VehicleName = gCurrentKVV.Name;
    OverallWidth = gCurrentKVV.OverallWidth;
    OverallHeight = gCurrentKVV.OverallHeight;
    NumAxles = std::max<int>(gCurrentKVV.NumberOfAxles, 0);
    const auto copyAxles = [this](std::vector<double>& table, const std::vector<double>& from) {
        table.assign(static_cast<size_t>(NumAxles) + 1, 0.0);
        for (size_t i = 1; i < table.size() && i < from.size(); ++i) table[i] = from[i];
    };
    copyAxles(AxleLoad, gCurrentKVV.AxleLoad);
    copyAxles(AxleSpacing, gCurrentKVV.AxleSpacing);
    copyAxles(AxleWidth, gCurrentKVV.AxleWidth);
    copyAxles(ModifiedAxleLoad, gCurrentKVV.ModifiedLoad);

    Form_Load();
    ProgressViewHooks& view = ProgressView();
    view.SetLabel("frameResults", KVNumberText(gJobID.KVNumber, "KV "));
    view.SetLabel("lblVehicleName", VehicleName);
    view.SetLabel("lblKVVwidth", "Overall width = " + PlainText(OverallWidth) + " m");
    view.SetLabel("lblKVVheight", "Overall height = " + PlainText(OverallHeight) + " m");
    view.SetLabel("lblAllBridges", "All bridges on route");
    view.SetLabel("lblDirection", gJobOptions.ForwardPass ? "Forward direction" : "Reverse direction");
    view.SetLabel("lblStopRestrictions", StopAtRestricted ? "Stop at Restrictions" : "Continue at Restrictions");
    view.SetLabel("lblULF", "Ultimate Load Factor = " + PlainText(ULF));
    view.SetLabel("lblWOS", "Working Overstress = " + PlainText(WSF) + "%");
    view.Refresh();
}

void Result::UpdateDisplay()
{
    ProgressViewHooks& view = ProgressView();
    view.SetLabel("lblAllBridges", "All structures on route");
    view.SetLabel("lblULF", "Ultimate Load Factor = " + PlainText(ULF));
    view.SetLabel("lblWOS", "Working Overstress = " + PlainText(WSF) + " %");
    view.SetLabel("lblLinkName", RouteLinkAt(LinkIndex).FullName);
    view.SetLabel("lblNumPlans", "Number of structures in link: " + PlainText(NumPlansInLink));
    if (NumPlansInLink == 0) {
        view.SetLabel("lblPlanDetail", "");
        view.SetLabel("lblPlanName", "");
        view.SetLabel("lblStructType", "");
    } else {
        view.SetLabel("lblPlanDetail", "Structure No: " + gPlan.PlanNo);
        view.SetLabel("lblPlanName", gPlan.StructureName);
        view.SetLabel("lblStructType", gPlan.TypeSupport != 1 ? "Continuous" : "Simply Supported");
    }
    view.Refresh();
    view.Show();
    view.ZOrder();
    view.Refresh();
}

void Result::MainMenu() { CloseAllOpenFiles(); }

void Result::ClearPlanData()
{
    GirderSpacing = 0;
    CheckWorkingStress = false;
}

void Result::GetPlanData()
{
    ReadPlanData();
    PlanStatus = (PlanReady || (gPlanDataOK && gPlan.NumGroups > 0)) ? kPlanGoOn : kPlanNoData;
}

bool Result::ShowRestrictionPrompt(const std::string& text)
{
    if (!gJobOptions.StopAtRestricted) return false;
    RestrictionPromptHooks& prompt = RestrictionPrompt();
    prompt.Load();
    prompt.SetText(text);
    ShowModal("frmRestriction", [&prompt] { return prompt.ShowModal(); });
    const bool quit = prompt.Result;
    if (quit) {
        StopAnalysis = true;
        StopReason = "\"Quit Analysis\" was chosen at structure " + gPlan.PlanNo;
    }
    prompt.Unload();
    return quit;
}

// ---- The loops -------------------------------------------------------------------------

void Result::DeleteOldOutputFiles()
{
    // The run writes files of the same kinds for its structures: the old ones are kept
    // as spares for them (a new file costs far more than rewriting one on some file
    // systems), and those left over go with the run's end.
    DeleteTempFiles({".ENV", ".OUT", ".HTML"}, true);
    if (TrimSpacesAndTabs(gDefaults.TempDir).empty()) return;
    extraPlanLog_.reset(); // the run's messages go to a new file
    std::error_code ec;
    const std::filesystem::path extra = FileIn(gDefaults.TempDir, kExtraPlanDataFileName, "TempDir");
    int missing = 1;
    CheckFileExists(extra, missing, kNoWarning);
    if (missing == 0) std::filesystem::remove(extra, ec);
}

void Result::BeginMainAnalysis()
{
    gTotalPlansAssessed = 0;
    gLoadError = false;
    const bool hidePlanNumbers = !gShowPlanNumbers;
    gShowPlanNumbers = true;
    const bool selectedStructures = gRouteHeader.RouteName == kSelectedStructuresRoute;

    ProgressViewHooks& view = ProgressView();
    view.SetMousePointer(MousePointer::Hourglass);
    MainWindow().SetWindowState(WindowState::Minimized);
    view.Show();
    view.Refresh();
    view.ZOrder();

    try {
        DeleteOldOutputFiles();
    } catch (const std::exception&) {
        // Old output files that cannot be removed are left; the run overwrites what it writes.
    }

    StopAnalysis = false;
    try {
        const bool bothWays = gJobOptions.TravelDirection == 2;
        for (int pass = 1;; ++pass) {
            CheckLinkIndex = 1;
            NumSections = 11;
            DiagramItem = 0;
            // A pass ended by a check does not end the next one before it has begun.
            PlanStatus = kPlanGoOn;
            bool lastPass = !bothWays;
            if (bothWays) {
                gJobOptions.ForwardPass = pass == 1;
                if (pass == 2) {
                    lastPass = true;
                    // A run without links has closed its log after the start line.
                    if (gRouteHeader.NumLinks > 0) WriteToLogFile("REVERSE DIRECTION", 0, 0);
                }
            }
            int first = 1, last = gRouteHeader.NumLinks;
            if (gJobOptions.ForwardPass) {
                LinkStep = 1;
            } else {
                LinkStep = -1;
                std::swap(first, last);
                for (int i = 1; i <= gRouteHeader.NumLinks; ++i)
                    if (RouteLinkAt(i).Included) DiagramItem += RouteLinkAt(i).NumStructures + 1;
            }
            if (gRouteHeader.NumLinks > 0) {
                for (LinkIndex = first;; LinkIndex += LinkStep) {
                    if (RouteLinkAt(LinkIndex).Included) {
                        view.DrawRoute(DiagramItem);
                        LinkAbbrevName = RouteLinkAt(LinkIndex).AbbrevName;
                        CheckPlanPosition = 1;
                        ReadLinkData();
                        UpdateDisplay();
                        ClearPlanData();
                        WriteToLogFile("NEXT LINK", 0, 0);
                        if (LinkAbbrevName != "DUMMY LINK") {
                            TakeLinkStructures(selectedStructures);
                            DiagramItem += LinkStep;
                        }
                        if (PlanStatus == kPlanEndOfPass) {
                            StopReason = "the run was ended at structure " + gPlan.PlanNo;
                            break;
                        }
                        if (StopAnalysis) {
                            CloseAllOpenFiles();
                            break;
                        }
                    }
                    if (LinkIndex == last) break;
                }
            }
            if (lastPass || StopAnalysis) break;
        }
    } catch (const FileWriteError& e) {
        ReportLogFailure(e.file.string());
        StopAnalysis = true;
        StopReason = "the analysis log could not be written";
    } catch (const std::exception& e) {
        // Whatever went wrong, the run ends as a stop does and the program is handed back.
        CloseAllOpenFiles();
        MsgBox("ERROR!  The analysis stopped at structure " + gPlan.PlanNo + ":" + vbCrLf + e.what(),
               vbOKOnly | vbExclamation);
        StopAnalysis = true;
        StopReason = "the analysis stopped at structure " + gPlan.PlanNo + ": " + e.what();
    }

    if (hidePlanNumbers) gShowPlanNumbers = false;
    if (gJobOptions.TravelDirection == 2) gJobOptions.ForwardPass = true;
    // The main window comes back while the run's window still has the keyboard, so that the
    // keyboard passes from one to the other and to no other program on the way.
    MainWindow().SetWindowState(WindowState::Maximized);
    view.Unload();
    view.SetMousePointer(MousePointer::Default);
}

void Result::TakeLinkStructures(bool selectedStructures)
{
    const int count = RouteLinkAt(LinkIndex).NumStructures;
    if (count <= 0) return;
    const int first = LinkStep > 0 ? 1 : count;
    for (PlanPosition = first; PlanPosition >= 1 && PlanPosition <= count; PlanPosition += LinkStep) {
        // A visit whose check could not be done is not counted, however the visit ended:
        // the minute lists it as not assessed. A bypassed structure lists nothing.
        const int16_t countBefore = gTotalPlansAssessed;
        VisitNotAssessed = VisitBypassed = VisitCounted = false;
        const bool goOn = TakeStructure(selectedStructures);
        if (VisitNotAssessed && !VisitBypassed) gTotalPlansAssessed = countBefore;
        if (!goOn) return;
    }
}

bool Result::TakeStructure(bool selectedStructures)
{
    ProgressViewHooks& view = ProgressView();
    DiagramItem += LinkStep;
    view.DrawRoute(DiagramItem);
    PlanStatus = kPlanGoOn;
    gPlan.PlanNo = LinkPlanAt(LinkIndex, PlanPosition);
    ClearPlanData();

    if (EscapePressed()) {
        StopAnalysis = true;
        StopReason = "the Escape key was pressed at structure " + gPlan.PlanNo;
        CloseAllOpenFiles();
        return false;
    }
    gShowLoadProgress = false;
    GetPlanData();
    if (gLoadError) {
        StopAnalysis = true;
        StopReason = "structure " + gPlan.PlanNo + " could not be loaded";
        CloseAllOpenFiles();
        return false;
    }
    gShowLoadProgress = true;
    UpdateDisplay();

    if ((gPlanDataOK && PlanStatus == kPlanGoOn) || PlanReady) {
        ValidatePlanData();
        if ((PlanStatus == kPlanOverheadRestriction || PlanStatus == kPlanWidthRestriction) && selectedStructures)
            PlanStatus = kPlanGoOn;
        else if (gPlan.TypeRestriction == 3) PlanStatus = kPlanSkip;
        else if (PlanStatus == kPlanOverheadRestriction) PlanStatus = kPlanGoOn;
    } else if (PlanStatus == kPlanNoData) {
        WriteToLogFile("NEXT PLAN", 0, 0);
        WriteToLogFile("Invalid structure", 0, 21);
    }
    if (StopAnalysis) return false;

    // Codes below the end of the pass leave the structure to be checked.
    if (gPlanDataOK && PlanStatus < kPlanEndOfPass) {
        if (SpanDataMissing) {
            // Never checked with spans or spacings it cannot have; a structure over height
            // has not been told incomplete yet.
            if (!VisitNotAssessed) WriteToLogFile("Incomplete data", 0, 13);
        } else if (gPlan.TypeSupport == 1 || KFactorMode == 1) {
            SimpleAnalysis(PlanStatus);
            std::fill(SSUltimateCap.begin(), SSUltimateCap.end(), 0.0);
        } else {
            CheckLinkIndex = LinkIndex;
            CheckPlanPosition = PlanPosition;
            ContBeamAnalysis(ReverseSpans, 0, 0, " ", LinkFullName, LinkNumber, NumPlansInLink, NumSections,
                             CheckLinkIndex, CheckPlanPosition, PlanStatus);
            view.Refresh();
        }
        CountVisit();
    }
    return PlanStatus != kPlanEndOfPass && !StopAnalysis;
}

void Result::CountVisit()
{
    if (VisitCounted) return;
    VisitCounted = true;
    ++gTotalPlansAssessed;
}

// ---- The analysis log ------------------------------------------------------------------

void Result::WriteToLogFile(const std::string& message, int span, int code)
{
    if (LinkAbbrevName == "DUMMY LINK") LinkFullName = "DUMMY LINK";

    if (message == "START LOG") {
        // The old job file goes first, once the new log is ready to take the old one's
        // place: a new log never passes for the old job's.
        log_.Open(FileIn(gDefaults.TempDir, kLogFile, "TempDir"), [this] {
            lastRunFilesGone_ = true;
            RemoveLogJob();
        });
        log_.Line("LOG FILE ");
        WriteLogJob();
    } else if (message == "NEXT LINK") {
        log_.Line("NEXT LINK");
        log_.Record({LinkAbbrevName, LinkFullName, FromNode, ToNode});
    } else if (message == "NEXT PLAN") {
        const bool returnTrip = gJobOptions.TravelDirection == 2 && !gJobOptions.ForwardPass;
        log_.Line("NEXT PLAN");
        log_.Record({gPlan.PlanNo + (returnTrip ? "^" : "")});
        log_.Record({gPlan.StructureName});
        log_.Record({gPlan.Location});
        log_.Record({gPlan.RoadNo, gPlan.RoadName});
        log_.Record({gPlan.DesignVehicle, gPlan.DesignYear, int{gPlan.NumSpans}, int{gPlan.NumGroups}});
        log_.Record({TypeGirder, TypeMaterial, TypeStructure, int{gPlan.TypeSupport}, TypeRestriction});
        log_.Record({gPlan.VertClearance, gPlan.BarrierWidth, gPlan.Skew, gPlan.KerbWidth});
        log_.Record({PlanComments, PlanComments2 + (gPlan.OneCapacitySet ? "" : "  (2 Capacity sets defined)")});
    } else if (message == "SPAN GROUP") {
        log_.Line("SPAN GROUP");
        log_.Record({span, CheckKind, SpanLength, GirderSpacing, SpanNoteText});
    } else if (message.compare(0, 8, "ULTIMATE") == 0 || message.compare(0, 7, "SERVICE") == 0) {
        log_.Line(message);
    } else if (message.compare(0, 7, "REVERSE") == 0) {
        const std::string dashes(63, '-');
        log_.Line(dashes);
        log_.Line(message);
        log_.Line(dashes);
    } else {
        log_.Line(LogHeading(code));
        log_.Record({message, code});
        if (code == 18) VisitBypassed = true;
        if (!NotAssessedReason(code).empty()) VisitNotAssessed = true;
    }
}

void Result::WriteMessageToLogFile(const std::string& message)
{
    // A route writes several messages a structure: during a run the file stays open
    // between them, each message on the disk as soon as it is written.
    if (!extraPlanLog_ || !extraPlanLog_->IsOpen()) {
        const std::filesystem::path file = FileIn(gDefaults.TempDir, kExtraPlanDataFileName, "TempDir");
        int missing = 1;
        CheckFileExists(file, missing, kNoWarning);
        extraPlanLog_ = missing ? std::make_unique<TextFileWriter>(file, TextFileWriter::Create) : OpenToAppend(file);
    }
    extraPlanLog_->WriteRecordLine({gPlan.PlanNo, message});
    if (running_) extraPlanLog_->Flush();
    else extraPlanLog_->Close();
}

} // namespace orvex
