// The main window's commands as far as they need no window: the four checks that guard
// them (edit right, finished analysis, empty job, clearing the job), the refusal of an
// analysis without route or vehicle, the log-file commands, the record side of File >
// New KV job and of the hidden backup and recovery items, and the vehicle report. The
// window (app/forms/frmMain) runs them and opens the forms.
#pragma once

#include "results/results_window.h"

namespace orvex {

// Edit check: the current user may edit the databases; otherwise the unauthorised-edit
// box and false.
bool EditCheck();
// The results check (ResultsCheck) comes from results/results_window.h.
// Empty-job check of the link commands: no job is active; otherwise the box that asks
// to clear it first, and false.
bool EmptyJobCheck();
// A job whose save waits on the overwrite prompt is not replaced or cleared under it, or the
// prompt's Continue would store the job that took its place under its number: true while the
// prompt is open, after a box that says so (kOverwritePromptWaitsMessage); the prompt is then
// brought back to the front, and the command does nothing.
bool OverwritePromptWaits();
inline constexpr const char* kOverwritePromptWaitsMessage =
    "This command cannot run while the current KV Application waits to be saved.\r\n"
    "Please answer \"Application already exists in Database\" first (Continue or Cancel).";
// Clearing question, asked only while the job route has links: Yes begins a new
// application and switches the job menus off; anything else returns false, and so does a
// job with links whose save waits on the overwrite prompt.
bool ClearingQuestion();
// Before Route > Create a standard route or Edit a standard route from the database empties
// the job: a job with a route gets the clearing question; one without gets SaveBeforeReplacing,
// so what was typed into a new job is asked about before it goes.
bool StandardRouteClearingQuestion();

// Analysis > Begin analysis before it presses the job form's button: false, after its
// box, without a route or without axles; otherwise the job counts as changed.
bool BeginAnalysisAllowed();

// Edit > Log File and Print > Log file: the report editor on "Log.dat" of the
// temporary-files folder (in the letter case it has there). A log that is not there or
// an editor that does not start gets the command's box; the log of another job than the
// one now entered is refused as every result command refuses (LogOfCurrentJobCheck).
void EditLogFile();
void PrintLogFile();

inline constexpr const char* kSaveFirstQuestion = "Do you wish to first save the KV Application data?";

// Whether closing the job form or the program, or File > New KV job, asks to save the job
// first: it is not saved since it last changed, and it is named or the form was edited
// since the job was cleared, read or saved (a new job's typing before it reaches the
// records included).
bool ClosingAsksToSave();

// Before a command replaces the job by another (a saved application read, the last
// application loaded, the working copy recovered): a job edited since it was cleared, read
// or saved asks kSaveFirstQuestion; Yes reads the form and saves it, and a save that opens
// the overwrite prompt waits for its answer. False, and the command replaces nothing, while
// the overwrite prompt is open (it comes to the front), when a cell left open is refused, or
// when the save did not complete (the prompt cancelled, the files refused).
bool SaveBeforeReplacing();

// File > New KV job up to the window's part: the save question (ClosingAsksToSave); Yes
// reads the form and saves, waiting on the overwrite prompt when it opens. False while that
// prompt is open or when the save did not complete (the job then stays as it is);
// otherwise the flags are cleared and true: the caller shows the job form on its first
// tab and then runs NewKVJobFinish.
bool NewKVJobStart();
// The job menus switched off and a new application begun.
void NewKVJobFinish();

// Print > Vehicle Data: the vehicle report, only for a vehicle with a number.
void PrintVehicleData();

// The hidden File items: the working copy written, or read back and shown.
void BackupData();
void RecoverData();

} // namespace orvex
