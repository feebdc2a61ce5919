#include "vehicles/load_ratio_panel.h"

#include "platform/paths.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/form_hooks.h"
#include "store/helpers.h"
#include "store/settings.h"
#include "store/temp_folder_use.h"
#include "vehicles/load_ratio_continuous.h"
#include "vehicles/load_ratio_settings.h"
#include "vehicles/vehicle_library.h"

#include <algorithm>
#include <cmath>

namespace orvex {

namespace {

// A file of a folder setting, or nothing when the setting is blank.
std::optional<std::filesystem::path> FileOf(const std::string& folder, const std::string& name, const char* setting)
{
    try {
        return FileIn(folder, name, setting);
    } catch (const EmptySettingError&) {
        return std::nullopt;
    }
}

std::optional<std::filesystem::path> TempFile(const std::string& name)
{
    return FileOf(gDefaults.TempDir, name, "TempDir");
}

bool Exists(const std::optional<std::filesystem::path>& file)
{
    if (!file) return false;
    int missing = 0;
    CheckFileExists(*file, missing, kNoWarning);
    return missing == 0;
}

void DeleteQuietly(const std::optional<std::filesystem::path>& file)
{
    if (!file) return;
    std::error_code ec;
    std::filesystem::remove(*file, ec);
}

void Sort(std::vector<std::string>& list) { std::stable_sort(list.begin(), list.end(), ListOrder); }

// A span box's number; one beyond the range of numbers reads as endlessly long (or, with
// a minus sign, short), so the span checks refuse it.
double SpanNumber(const std::string& text)
{
    try {
        return Val(text);
    } catch (const NumberOverflow&) {
        const std::string t = Trim(text);
        return !t.empty() && t[0] == '-' ? -HUGE_VAL : HUGE_VAL;
    }
}

// The first box (caption, text) that holds a text that is not a number as a whole, as a
// sentence naming it; "" when every one is a number. A number too large to read is left to
// the checks of its value. Taken as its leading digits, "1O" would be a span of 1 m.
std::string NotANumberBox(const std::vector<std::pair<const char*, std::string>>& boxes)
{
    for (const auto& [caption, text] : boxes)
        if (NotANumber(text))
            return "WARNING!  The value \"" + Trim(text) + "\" of \"" + caption + "\" is not a number.";
    return "";
}

std::string LongerThanTheLimit(const std::string& span)
{
    return span + " must not be longer than " + ShortestText(kMaxStudySpan) + " m";
}

} // namespace

void LoadRatioPanelModel::NameJobVehicle()
{
    caption = Trim(gJobID.KVVDescription).empty() ? "Calculate Load Ratios for the current KV vehicle"
                                                  : "Load Ratios Module:  " + gJobID.KVVDescription;
}

void LoadRatioPanelModel::Load()
{
    NameJobVehicle();
    mAnalysed = mExported = false;

    const std::optional<std::filesystem::path> settingsFile = TempFile(kLoadRatioSettingsFile);
    const std::optional<LoadRatioPanelSettings> saved =
        settingsFile ? ReadLoadRatioSettings(*settingsFile, false) : std::nullopt;
    if (saved) {
        vehicles = saved->vehicles;
        envelopes = saved->envelopes;
        useReducedLoads = saved->useReducedLoads;
        if (!saved->damagedLine.empty())
            MsgBox("WARNING!  The span lengths of the last run could not be read, and are not used." +
                   std::string(vbCrLf) + saved->damagedLine + ".");
        if (saved->spanMode == 1) {
            standardSpanText = saved->standardSpanText;
        } else if (saved->spanMode == 2) {
            mFirstSpan = saved->firstSpan;
            mLastSpan = saved->lastSpan;
            mSpanIncrement = saved->spanIncrement;
            firstSpanText = ShortestText(mFirstSpan);
            lastSpanText = ShortestText(mLastSpan);
            incrementText = ShortestText(mSpanIncrement);
            spanOption = 2;
        } else {
            mFirstSpan = saved->firstSpan;
            singleSpanText = ShortestText(mFirstSpan);
            spanOption = 3;
        }
    } else {
        try {
            const std::filesystem::path database = FolderSetting(gDefaults.DataDirectory, "DataDirectory");
            vehicles = DefaultVehicleEntries(database);
            envelopes = DefaultEnvelopeEntries(database);
        } catch (const std::runtime_error& e) {
            MsgBox("WARNING!  The default comparison vehicles could not be listed." + std::string(vbCrLf) + e.what());
        }
    }
    Sort(vehicles);
    Sort(envelopes);

    if (Trim(standardSpanText).empty()) {
        const std::optional<std::filesystem::path> spans =
            FileOf(gDefaults.DataDirectory, kStandardSpansFile, "DataDirectory");
        if (spans) standardSpanText = ReadStandardSpanText(*spans).value_or("");
    }
}

namespace {
std::string ContBeamOptionsNotANumber(const ContBeamOptions& o)
{
    return NotANumberBox({{"Axle number 'n'", o.startAxleText},
                          {"Maximum variable axle group spacing 'S'", o.tandemText},
                          {"Number of vehicle movement increments", o.incrementsText}});
}
} // namespace

std::string ContBeamOptionsProblem(const ContBeamOptions& o, int axleCount)
{
    if (std::string box = ContBeamOptionsNotANumber(o); !box.empty()) return box;
    if (!(Val(o.incrementsText) >= 10))
        return "WARNING!  The vehicle movement increment is too large.  (1/20 of span is a reasonable value)";
    const double S = Val(o.tandemText);
    if (!(S >= 0 && S <= 50))
        return "WARNING!  The tandem axle spacing is incorrect.  (Should be in the range 0 - 50m)";
    const double n = Val(o.startAxleText);
    if (!(n >= 1 && n <= axleCount))
        return "WARNING!  The tandem axle number 'n' is incorrect.  (Should be in the range 1 -" + StrText(axleCount) +
               ")";
    return "";
}

ContBeamOptions& LoadRatioPanelModel::ContOptions()
{
    if (!contOptions) contOptions.emplace();
    return *contOptions;
}

void LoadRatioPanelModel::SetContinuous(bool ticked)
{
    continuous = ticked;
    vehicles.clear();
    envelopes.clear();
    if (ticked) {
        try {
            for (const VehicleListEntry& v : ReadVehicleList(VehicleLibrary::Design, ListStart::AfterHeader,
                                                             FolderSetting(gDefaults.DataDirectory, "DataDirectory"))) {
                for (const char* name : {"DRKM", "A160", "HS20", "T44", "M1600", "S1600"})
                    if (v.Name == name) vehicles.push_back(v.Name + " - " + v.Description);
            }
        } catch (const std::runtime_error& e) {
            MsgBox("WARNING!  The design vehicles could not be listed." + std::string(vbCrLf) + e.what());
        }
    } else {
        const std::optional<std::filesystem::path> file = TempFile(kLoadRatioSettingsFile);
        if (const std::optional<LoadRatioPanelSettings> saved =
                file ? ReadLoadRatioSettings(*file, true) : std::nullopt) {
            vehicles = saved->vehicles;
            envelopes = saved->envelopes;
        }
    }
    Sort(vehicles);
    Sort(envelopes);
}

void LoadRatioPanelModel::SetUseTwoVehicles(bool ticked)
{
    ContOptions().autoHeadway = ticked;
    useTwoVehicles = ticked;
    secondVehicleVisible = false;
    secondSameVisible = ticked;
    mSecondSameAsFirst = ticked;
}

void LoadRatioPanelModel::UntickSecondSameAsFirst()
{
    secondSameVisible = false;
    secondVehicleVisible = true;
    mSecondSameAsFirst = false;
}

void LoadRatioPanelModel::GetSecondVehicle()
{
    mAwaitingSecondVehicle = true;
    VehicleLibraryList().Show();
}

void LoadRatioPanelModel::TakeSecondVehicle(const KVVehicle& picked)
{
    mAwaitingSecondVehicle = false;
    mSecondVehicle = picked;
    secondVehicleTitle = picked.Name;
}

SimpleStudyInput LoadRatioPanelModel::StudyInput() const
{
    SimpleStudyInput in;
    in.rows = ComparisonRowsOf(vehicles, envelopes);
    in.useReducedLoads = useReducedLoads;
    in.spanMode = mSpanMode;
    in.firstSpan = mFirstSpan;
    in.lastSpan = mLastSpan;
    in.spanIncrement = mSpanIncrement;
    in.useVehFactor = useVehFactor;
    in.vehFactor = Val(vehFactorText);
    in.headway = Val(headwayText);
    in.useTwoVehicles = useTwoVehicles;
    in.secondSameAsFirst = mSecondSameAsFirst;
    in.secondVehicle = mSecondVehicle;
    in.includeDLA = includeDLA;
    in.includeDeadLoad = includeDeadLoad;
    in.jobVehicle = gCurrentKVV;
    in.settings = CurrentLoadRatioSettings();
    in.dataDirectory = gDefaults.DataDirectory;
    in.tempDir = gDefaults.TempDir;
    in.browser = gDefaults.Browser;
    in.standardLaneWidth = gDefaults.Standardlanewidth;
    in.job = gJobID;
    return in;
}

void LoadRatioPanelModel::WithdrawResults()
{
    reportsEnabled = false;
    for (const char* name : {kVehicleRatiosPage, kEnvelopeRatiosPage, kLoadRatioResultsFile, kLoadRatioWorkbookFile})
        DeleteQuietly(TempFile(name));
}

std::optional<SimpleStudyResult> LoadRatioPanelModel::Analyse()
{
    // The study writes its pages and results into the temporary-files folder and removes
    // the last ones: never while another program's run holds the folder.
    const TempFolderUse study("a load-ratio study");
    if (!study.HeldOrTold("No load ratios have been calculated. Please try again when that program has finished."))
        return std::nullopt;
    if (Exists(TempFile(kLoadRatioResultsFile)) && mExported) {
        const std::string nl = vbCrLf;
        if (MsgBox("WARNING!" + nl + "You may already have a report open in EXCEL." + nl +
                       "If so, you must first close it before proceeding with the analysis." + nl +
                       "Do you wish to proceed?",
                   vbYesNo + vbExclamation) == vbNo)
            return std::nullopt;
    }
    // A study that a box ends leaves nothing of an earlier one on offer.
    std::optional<SimpleStudyResult> result;
    try {
        result = CheckAndRunStudy();
    } catch (...) {
        WithdrawResults();
        throw;
    }
    if (!result || !result->completed) WithdrawResults();
    return result;
}

std::optional<SimpleStudyResult> LoadRatioPanelModel::CheckAndRunStudy()
{
    const bool range = spanOption == 2;
    const auto refuse = [](const std::string& text) {
        MsgBox(text);
        return std::nullopt;
    };
    if (gCurrentKVV.NumberOfAxles <= 0) return refuse("KV vehicle data has not been entered!");
    if (Trim(gCurrentKVV.Name).empty()) return refuse("A KV vehicle name has not been entered!");
    // Every box the study takes a number from is a number before its value is judged.
    {
        std::vector<std::pair<const char*, std::string>> boxes;
        if (range) {
            boxes.insert(boxes.end(), {{"First span length:", firstSpanText},
                                       {"Last span length:", lastSpanText},
                                       {"Span increment:", incrementText}});
        } else if (spanOption != 1) {
            boxes.push_back({"Span length  (m):", singleSpanText});
        }
        if (useVehFactor) boxes.push_back({"KV Vehicle Reduction Factor", vehFactorText});
        if (useTwoVehicles) boxes.push_back({"Headway of second vehicle (m)", headwayText});
        if (const std::string box = NotANumberBox(boxes); !box.empty()) return refuse(box);
        if (continuous)
            if (const std::string box = ContBeamOptionsNotANumber(ContOptions()); !box.empty()) return refuse(box);
    }
    if (range && Trim(incrementText).empty()) return refuse("The span increment has not been entered!");
    if (range && SpanNumber(firstSpanText) == 0 && SpanNumber(lastSpanText) == 0)
        return refuse("Start and end span lengths have not been entered!");
    if (range && !(SpanNumber(lastSpanText) > SpanNumber(firstSpanText)))
        return refuse("The first span length cannot be equal to or longer than the last!");
    // A second vehicle named is one the panel holds: the job's own vehicle never stands in.
    if (secondVehicleVisible && (secondVehicleTitle.rfind("<<", 0) == 0 || mSecondVehicle.NumberOfAxles <= 0))
        return refuse("A second comparison vehicle has not been entered!");
    if (vehicles.empty() && envelopes.empty()) return refuse("A comparison vehicle has not been selected!");

    if (continuous && !envelopes.empty()) {
        const std::string nl = vbCrLf;
        return refuse("ERROR!" + nl + "Cannot perform continuous beam analysis with envelopes in list." + nl +
                      "Delete all envelopes from list then re-analyse.");
    }
    // A range must step forwards and stay within what the study can hold.
    if (range && !(Val(incrementText) > 0)) return refuse("The span increment must be greater than 0!");
    // No bridge has a span that long: its figures would lie beyond the range of numbers.
    if (range && !WithinStudySpanLimit(SpanNumber(lastSpanText)))
        return refuse(LongerThanTheLimit("The last span length") + "!");
    if (range &&
        !(RangeSpanCount(SpanNumber(firstSpanText), SpanNumber(lastSpanText), Val(incrementText)) <= kMaxRangeSpans))
        return refuse("The span range holds more than 32767 span lengths!  Please enter a larger span increment.");
    // No bridge has a span of 0 or less: the study would give ratios for one all the same.
    if (range && !IsStudySpan(SpanNumber(firstSpanText)))
        return refuse("The first span length must be greater than 0!");
    if (spanOption != 1 && !range && !IsStudySpan(SpanNumber(singleSpanText)))
        return refuse("The span length must be greater than 0!");
    if (spanOption != 1 && !range && !WithinStudySpanLimit(SpanNumber(singleSpanText)))
        return refuse(LongerThanTheLimit("The span length") + "!");

    if (spanOption == 1) {
        mSpanMode = 1;
    } else if (range) {
        mSpanMode = 2;
        mFirstSpan = SpanNumber(firstSpanText);
        mLastSpan = SpanNumber(lastSpanText);
        mSpanIncrement = Val(incrementText);
    } else {
        mSpanMode = 3;
        mFirstSpan = SpanNumber(singleSpanText);
    }

    // The study takes the lane width and the width factors from the settings: a damaged
    // number there holds no value from the file.
    if (const std::string damaged = DamagedSettingsRefusal("No ratios have been calculated."); !damaged.empty())
        return refuse(damaged);
    // A vehicle no road vehicle can be gives ratios no bridge has: refused, as the
    // analysis refuses it, before anything is written.
    const std::string correct = std::string(vbCrLf) + "Correct the vehicle before the load ratios are calculated.";
    if (const std::string axle = ImpossibleAxleText(gCurrentKVV, useReducedLoads); !axle.empty()) {
        // A width-modified load below 0 on axles that are sound follows from a width factor
        // of the settings: that is what to mend.
        const std::string setting = ImpossibleAxleText(gCurrentKVV, false).empty()
                                        ? SettingRefusal(WidthFactorFault(gDefaults), "No ratios have been calculated.")
                                        : "";
        return refuse(setting.empty() ? "WARNING! The KV vehicle, " + Trim(gCurrentKVV.Name) + ": " + axle + correct
                                      : setting);
    }
    if (useTwoVehicles && !mSecondSameAsFirst && mSecondVehicle.NumberOfAxles > 0)
        // The study works out the second vehicle's width-modified loads itself.
        if (const std::string axle = ImpossibleAxleText(mSecondVehicle, false); !axle.empty())
            return refuse("WARNING! The second vehicle, " + Trim(mSecondVehicle.Name) + ": " + axle + correct);
    // A negative headway runs the second vehicle back over the first, and a vehicle factor
    // of 0 or less takes the Kavari loads off the span: ratios no real vehicle gives.
    if (useTwoVehicles && Val(headwayText) < 0)
        return refuse("WARNING! The headway of the second vehicle is " + ShortestText(Val(headwayText)) +
                      " m.  A headway cannot be below 0." + std::string(vbCrLf) + "Enter a headway of 0 or more.");
    if (useVehFactor && !(Val(vehFactorText) > 0))
        return refuse("WARNING! The KV Vehicle Reduction Factor is " + ShortestText(Val(vehFactorText)) +
                      ".  A factor of 0 or less would take the vehicle's loads off the span." + std::string(vbCrLf) +
                      "Enter a factor above 0.");

    DeleteQuietly(TempFile(kVehicleRatiosPage));
    DeleteQuietly(TempFile(kEnvelopeRatiosPage));
    if (gLRDesVehDLA == 0) gLRDesVehDLA = kDefaultDesignVehicleDLA;
    SimpleStudyResult result;
    if (continuous) {
        ContStudyInput in;
        in.base = StudyInput();
        const ContBeamOptions& o = ContOptions();
        in.autoHeadway = o.autoHeadway;
        // Rounded as the forms engine's CInt does, kept within what the study can count.
        const auto whole = [](double v) { return static_cast<int>(RoundHalfEven(std::clamp(v, -1e6, 1e6))); };
        in.startAxle = whole(Val(o.startAxleText));
        in.tandemSpacing = Val(o.tandemText);
        in.movementIncs = whole(Val(o.incrementsText));
        result = CalcContSpanLoadRatios(in);
    } else {
        result = CalcSimpleSpanLoadRatios(StudyInput());
    }
    mAnalysed = true;
    // An ad-hoc span writes no pages or results file: it offers none that a refused study withdrew.
    if (!gAdHocRatios) reportsEnabled = true;
    return result;
}

std::optional<AdHocDisplay> LoadRatioPanelModel::CalculateAdHocRatios(const std::string& spanText)
{
    const double span = SpanNumber(spanText);
    std::string refusal;
    if (NotANumber(spanText)) refusal = "ERROR! The span length \"" + Trim(spanText) + "\" is not a number.";
    else if (!IsStudySpan(span)) refusal = "ERROR! You must enter a span length.";
    else if (!WithinStudySpanLimit(span)) refusal = "ERROR! " + LongerThanTheLimit("The span length") + ".";
    if (!refusal.empty()) {
        // A refused span is a study ended by a box, as in the panel.
        WithdrawResults();
        MsgBox(refusal);
        return std::nullopt;
    }
    // The panel's single span and option come back however the study ends.
    struct Restore {
        LoadRatioPanelModel& panel;
        const std::string singleSpan;
        const int option;
        ~Restore()
        {
            gAdHocRatios = false;
            panel.singleSpanText = singleSpan;
            panel.spanOption = option;
        }
    } restore{*this, singleSpanText, spanOption};
    spanOption = 3;
    singleSpanText = spanText;
    gAdHocRatios = true;
    const std::optional<SimpleStudyResult> result = Analyse();
    if (!result || !result->completed) return std::nullopt;
    gAdHocRatios = false;
    return BuildAdHocDisplay(StudyInput(), *result);
}

void LoadRatioPanelModel::DisplayReports() const
{
    if (!reportsEnabled) return;
    OpenLoadRatioPages(gDefaults.TempDir, gDefaults.Browser);
}

void LoadRatioPanelModel::ExportToExcel()
{
    if (!reportsEnabled) return;
    const std::optional<std::filesystem::path> results = TempFile(kLoadRatioResultsFile);
    if (!Exists(results)) return;
    const std::filesystem::path workbook = *TempFile(kLoadRatioWorkbookFile);
    try {
        ExportLoadRatioResults(*results, workbook);
    } catch (const std::runtime_error& e) {
        MsgBox("ERROR!  The load ratio results could not be exported to " + workbook.string() + "." + vbCrLf +
               e.what());
        return;
    }
    if (!OpenWithProgram("", workbook.string())) return;
    mExported = true;
}

LoadRatioPanelSettings LoadRatioPanelModel::SettingsToSave() const
{
    LoadRatioPanelSettings s;
    s.vehicles = vehicles;
    s.envelopes = envelopes;
    s.useReducedLoads = useReducedLoads;
    s.spanMode = spanOption;
    s.standardSpanText = Trim(standardSpanText);
    s.firstSpan = mFirstSpan;
    s.lastSpan = mLastSpan;
    s.spanIncrement = mSpanIncrement;
    return s;
}

void LoadRatioPanelModel::Close()
{
    // The vehicle list opened for the second vehicle goes with the panel: its pick would
    // otherwise become the job's vehicle.
    if (mAwaitingSecondVehicle) VehicleLibraryList().Unload();
    mAwaitingSecondVehicle = false;
    if (!mAnalysed || continuous) return;
    const std::optional<std::filesystem::path> settingsFile = TempFile(kLoadRatioSettingsFile);
    if (settingsFile) {
        try {
            WriteLoadRatioSettings(*settingsFile, SettingsToSave());
        } catch (const std::runtime_error& e) {
            MsgBox("WARNING!  The load ratio settings could not be saved in " + settingsFile->string() + "." + vbCrLf +
                   e.what());
        }
    }
    for (const char* name : {kVehicleRatiosPage, kEnvelopeRatiosPage, kLoadRatioResultsFile, kLoadRatioWorkbookFile})
        DeleteQuietly(TempFile(name));
}

} // namespace orvex
