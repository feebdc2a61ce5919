/*
 * Turns a claim on the temporary-files folder, or a mere look at who has it, into refusal words or
 * silence. An empty text means go ahead throughout: a failed claim leaves its words in inUse_ for
 * HeldOrTold to show, while TempFolderInUseText builds the same wording without claiming anything.
 * A free result from that look holds nothing, so another program may take the folder straight
 * afterwards.
 */
#include "store/temp_folder_use.h"

#include "platform/paths.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/helpers.h"
#include "store/kv_number.h"
#include "store/settings.h"

namespace orvex {

namespace {

// The folder the setting names; empty for a blank setting.
std::filesystem::path TempFolderPath()
{
    if (TrimSpacesAndTabs(gDefaults.TempDir).empty()) return {};
    return LocalPath(gDefaults.TempDir);
}

std::string InUseWords(const std::filesystem::path& folder, const LockHolder& holder, const std::filesystem::path& mark)
{
    std::string text = "The temporary-files folder " + folder.string() +
                       " is in use by another program on this installation: " +
                       (holder.what.empty() ? std::string() : holder.what + " by ") + HolderText(holder) +
                       ". Its files there are that program's until it has finished.";
    // An empty mark drops the advice to delete a file.
    if (!mark.empty())
        text +=
            vbCrLf + std::string("If that program is no longer running, delete ") + mark.string() + " and try again.";
    return text;
}

void Tell(const std::string& inUse, const std::string& nothingDone)
{
    MsgBox(inUse + vbCrLf + nothingDone, vbOKOnly | vbExclamation);
}

} // namespace

TempFolderUse::TempFolderUse(const std::string& what)
{
    const std::filesystem::path folder = TempFolderPath();
    if (folder.empty()) return;
    // Both failures end as text instead of leaving the constructor, so the caller has to ask
    // Held() or HeldOrTold() before using the folder.
    try {
        use_ = std::make_unique<FolderUse>(folder, what);
    } catch (const FolderInUseError& e) {
        inUse_ = InUseWords(folder, e.holder, e.mark);
    } catch (const LockFileError& e) {
        inUse_ = e.what();
    }
}

// The FolderUse in use_ is destroyed here, so this object must outlive the command's last work in
// the folder.
TempFolderUse::~TempFolderUse() = default;

bool TempFolderUse::HeldOrTold(const std::string& nothingDone) const
{
    if (Held()) return true;
    Tell(inUse_, nothingDone);
    return false;
}

std::string TempFolderInUseText()
{
    const std::filesystem::path folder = TempFolderPath();
    if (folder.empty()) return {};
    const std::optional<LockHolder> holder = FolderUsedByAnother(folder);
    if (!holder) return {};
    // The mark is named only if it is on the disk, so nobody is told to delete a file that is not
    // there.
    const bool marked = std::filesystem::exists(folder / kFolderUseMarkName);
    return InUseWords(folder, *holder, marked ? folder / kFolderUseMarkName : std::filesystem::path());
}

bool TempFolderFreeOrTold(const std::string& nothingDone)
{
    const std::string inUse = TempFolderInUseText();
    if (inUse.empty()) return true;
    Tell(inUse, nothingDone);
    return false;
}

std::string AnalysisUseText(const std::string& kvNumber)
{
    const std::string kv = Trim(kvNumber);
    return kv.empty() ? "an analysis" : "an analysis of " + KVNumberText(kv);
}

} // namespace orvex
