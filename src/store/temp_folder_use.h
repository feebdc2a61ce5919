// The installation's temporary-files folder is one for every program started on it. A
// command whose files there must stay its own while it lasts (an analysis run from its
// Begin to its end, its questions included; a report or minute made from the run's log;
// a load-ratio study) holds the folder for its length (platform/folder_lock.h, FolderUse).
// Another program's command of that kind is refused at once with words naming who holds
// the folder, and changes nothing; a command of the same program is not kept out by its
// own hold.
#pragma once

#include "platform/folder_lock.h"

#include <memory>
#include <string>

namespace orvex {

class TempFolderUse {
public:
    // Holds the folder for this program, `what` saying what it does there ("an analysis of
    // KV1002") to another program's refusal. A blank folder setting, or a folder that
    // cannot be written, holds nothing and counts as held: the command says why itself.
    explicit TempFolderUse(const std::string& what);
    ~TempFolderUse();
    TempFolderUse(const TempFolderUse&) = delete;
    TempFolderUse& operator=(const TempFolderUse&) = delete;
    // False while another program holds the folder; InUseText() then names it.
    bool Held() const { return inUse_.empty(); }
    const std::string& InUseText() const { return inUse_; }
    // False after a box with InUseText() and `nothingDone` ("Nothing has been analysed.")
    // while another program holds the folder; true when held.
    bool HeldOrTold(const std::string& nothingDone) const;

private:
    std::unique_ptr<FolderUse> use_;
    std::string inUse_;
};

// What another program does in the temporary-files folder now, with who it is and what
// to do ("The temporary-files folder ... is in use by another program on this
// installation: an analysis of KV1002 by KTAYLOR on host PC-17 (since ...). ..."); empty
// while no other program holds it. Only a look.
std::string TempFolderInUseText();
// For a command that acts only while no other program holds the folder: true when none
// does; otherwise a box with TempFolderInUseText() and `nothingDone`, and false.
bool TempFolderFreeOrTold(const std::string& nothingDone);

// What the refusals add: what was not done.
inline constexpr const char* kNothingAnalysed =
    "Nothing has been analysed. Please press \"Begin the analysis\" again when that program has finished.";
inline constexpr const char* kNoReportMade =
    "No report has been made, and the results are as they were. Please try again when that program has finished.";

// "an analysis of KV1002" for the KV number `kvNumber` (without a number, "an analysis").
std::string AnalysisUseText(const std::string& kvNumber);

} // namespace orvex
