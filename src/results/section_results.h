// The results of the last analysis run, read back from the analysis log "Log.dat" in the
// temporary-files folder: every check result becomes a ResultRecord; results that did not
// pass are kept in order for review, and one passed result per structure visit is kept
// for the report of unrestricted structures.
//
// SectionResults is the state the results window owns: the two lists, their counters and
// the window's other working variables, with the log reader that fills them.
#pragma once

#include "analysis/analysis_log.h"
#include "store/structure.h"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace orvex {

class RecordReader;

// One check result as the log gives it.
struct ResultRecord {
    std::string PlanNo;             // trimmed, in capitals; "^" after it on the return pass of a two-way run
    PlanHeader Plan;                // the structure's data from its NEXT PLAN block
    SpanGroup Span;                 // SpanLength, GirderSpacing1 and Notes of the row's span group
    int16_t SpanNo = 0;             // span (group) number
    int16_t SectionNo = 0;          // tenth-point section 1 to 11, the span of a simple span, 0: none
    int16_t CheckKind = 0;          // 0 working stress, 1 ratio, 2 ultimate
    double Capacity = 0;            // the capacity compared with (kN.m, kN, or an allowed ratio)
    double Capacity5kph = 0;        // the capacity of the 5 kph check
    int16_t CapacitySet = 0;        // 1 or 2
    double M3 = 0;                  // load effect at the 5 kph down-the-centre level
    double M2 = 0;                  // load effect at the 10 kph along-the-edge level
    double M1 = 0;                  // load effect at unrestricted speed
    std::string Restriction;        // "OK", "10 kph Edge", "5 kph Centre", "Overloaded" or a message
    std::string ChangedRestriction; // the user's override; empty after a read
    int32_t PlanIndex = 0;          // structure visit: NEXT PLAN blocks read up to this record
    int16_t ResultCode = 0;         // the restriction: the analysis's code, or 1 to 4 after an override
    int16_t AnalysedCode = 0;       // the analysis's code where an override replaced it; 0 while none has
    int32_t LoggedVisit = 0;        // a link error's visit: the NEXT PLAN blocks read before it (its
                                    // PlanIndex stays 0); 0 for every other record
    double WorkingCapacity = 0;
    double UltimateCapacity = 0;
    double ULF = 0; // the job's ultimate load factor at the time of the read
    double WSF = 0; // working-stress factor of the row, percent

    // The code the analysis gave, which tells the kind of check (50 and above a reaction,
    // 60 and above a shear): an override changes the restriction, never what was checked.
    int16_t CheckCode() const { return AnalysedCode != 0 ? AnalysedCode : ResultCode; }

    bool operator==(const ResultRecord&) const = default;
};

// How the last read of the log went. Whoever shows the results must not present an
// unreadable or partly read log as a run without restrictions.
enum class LogReadState {
    NotRead,    // no read yet
    Complete,   // read to its end
    Unreadable, // missing, not readable, empty, or not an analysis log: nothing was read
    Partial,    // the read stopped early; the results before the fault were kept
};

class SectionResults {
public:
    // Takes the names of the three load levels from gDefaults.
    SectionResults();

    // Empties both lists and fills them from "Log.dat" in the temporary-files folder,
    // as the results of the current job (mJob). Never shows a message: the outcome is in
    // mLogState, mLogStopLine and mLogProblem.
    void LoadLogFile();

    // Empty when the last read was complete (or none was made); otherwise a warning
    // that names the log and why its results are missing or incomplete.
    std::string LogReadWarning() const;

    // Overrides the restriction of the structure visit on show (every restricted result
    // and other error with its PlanNo, in capitals, and its visit, but for its clearance
    // findings, which keep theirs) with `code`: 1 unrestricted, 2 10 kph, 3 5 kph,
    // 4 overloaded. A result that already has the code loses its override text; every
    // other one takes the code and the code's text. Nothing happens when ChangeRefusal()
    // says why not.
    void ChangeRestriction(int16_t code);
    // Why the result on show cannot take a changed restriction, for the box that keeps the
    // override dialog open; empty when it can. A result without values (codes 6 to 49: a
    // clearance, a bypass or closure, incomplete or invalid data, a check that could not be
    // done) was worked out from no load effects: its display offers no change, and a
    // structure closed or never assessed must not become "OK" through a dialog opened on
    // another result.
    std::string ChangeRefusal() const;

    // Moves mCurrentIndex through the restricted results; nothing happens while the
    // index lies outside 1 to mRestrictedCount.
    enum class Step {
        First,
        Previous, // to the last result of the structure before
        Next,     // to the first result of the structure after
        Last,
        BackSection,    // the result before, when it is of the same structure
        ForwardSection, // the result after, when it is of the same structure
    };
    void Navigate(Step step);

    // Which of the first, previous, next and last buttons can be used at mCurrentIndex.
    struct NavigationButtons {
        bool first = false, previous = false, next = false, last = false;
        bool operator==(const NavigationButtons&) const = default;
    };
    NavigationButtons UpdateNavigationButtons() const;

    // ---- The window's state ----------------------------------------------------------
    // Position 0 of each list holds an empty record and is never filled.
    std::vector<ResultRecord> mRestrictedResults; // 1 to mRestrictedCount, in log order
    int16_t mRestrictedCount = 0;
    std::vector<ResultRecord> mOKResults; // 1 to its upper bound: one per visit that passed
    // "OTHER ERROR" records (from 0), each with its visit: only the minute reads them.
    std::vector<ResultRecord> mOtherErrors;
    int16_t mCurrentIndex = 0;         // the restricted result on show
    int16_t mPlanVisitCount = 0;       // NEXT PLAN blocks read so far in the current read
    bool mHasMomentCapacities = false; // the structure of the current NEXT PLAN block has them
    std::string mM1Label;
    std::string mM2Label;
    std::string mM3Label;
    std::string mFilePath; // scratch: the file an operation is about to open
    int16_t mLinkFrom = 0; // loop bounds over the route's links and a link's structures
    int16_t mLinkTo = 0;
    int16_t mLinkStep = 0;
    int16_t mPlanFrom = 0;
    int16_t mPlanTo = 0;
    int16_t mPlanStep = 0;

    // ---- Outcome of the last read ------------------------------------------------------
    // The job the lists belong to: AnalysedJobText() when the log was read.
    std::string mJob;
    LogReadState mLogState = LogReadState::NotRead;
    std::string mLogPath;    // the log that was read
    int mLogStopLine = 0;    // Partial: the line of the log where the read stopped
    std::string mLogProblem; // Unreadable or Partial: what was wrong
    // The run that wrote the log was stopped before the end of its route (the engine's
    // marker beside the log says so): the log reads as Partial. Why, when known.
    bool mRunStopped = false;
    std::string mRunStopReason;
    // How many structures the run that wrote the log assessed, as the run left it;
    // kNoRunCount when it is not known: the minute then keeps here the structure visits
    // the log holds (the route's structures when no log was read), marked as its own
    // count, and on each minute leaves out the visits it does not count by the run's rule.
    int16_t mPlansAssessed = kNoRunCount;
    bool mPlansAssessedByMinute = false;

private:
    std::unordered_set<std::string> mOKVisits; // the visits of mOKResults, for the read
    void ReadLog(RecordReader& reader);
    void AddToUnrestrictedList(ResultRecord&& record);
    void ShareStructureNotes();
};

} // namespace orvex
