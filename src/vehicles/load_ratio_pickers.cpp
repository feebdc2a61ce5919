/*
 * Builds tick lists from the vehicle library and the envelope index, and carries out the actions
 * behind those lists and behind the DLA dialog. An entry's text is its own key: it is matched
 * against the panel's list, and EntryName gets the name back from it for an edit or a delete.
 * Problems are told in message boxes, and the return value tells the caller whether anything was
 * done. The DLA functions pass the global settings through a DLAFactsState: LoadDLAFacts fills it,
 * and ApplyDLAFacts checks it before writing the settings.
 */
#include "vehicles/load_ratio_pickers.h"

#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/helpers.h"
#include "store/security.h"
#include "store/settings.h"
#include "store/structure.h"
#include "vehicles/load_ratio_files.h"
#include "vehicles/load_ratio_settings.h"
#include "vehicles/vehicle_library.h"

#include <algorithm>
#include <optional>

namespace orvex {

namespace {

// The whole text must match exactly, so an entry whose description has changed since it was chosen
// comes back unticked. A panel text that matches no entry is left out of the result.
std::vector<PickerEntry> Ticked(std::vector<std::string> texts, const std::vector<std::string>& panelList)
{
    std::vector<PickerEntry> entries;
    for (std::string& text : texts) {
        const bool ticked = std::find(panelList.begin(), panelList.end(), text) != panelList.end();
        // The search has to come first, because this line moves the text away.
        entries.push_back({std::move(text), ticked});
    }
    return entries;
}

// Shows the refusal itself, so a caller has nothing to add and just returns false.
bool MayEdit()
{
    if (gEditPrivilege) return true;
    ShowNotAuthorisedMessage();
    return false;
}

} // namespace

std::vector<PickerEntry> VehiclePickerEntries(const std::filesystem::path& databaseFolder,
                                              const std::vector<std::string>& panelVehicles)
{
    std::vector<std::string> texts;
    for (const VehicleListEntry& v : ReadVehicleList(VehicleLibrary::Design, ListStart::AfterHeader, databaseFolder))
        texts.push_back(v.Name + " - " +
                        (HasDefaultMark(v.Description) ? DescriptionWithoutMarks(v.Description) : v.Description));
    return Ticked(std::move(texts), panelVehicles);
}

std::vector<PickerEntry> EnvelopeListEntries(const std::filesystem::path& databaseFolder,
                                             const std::vector<std::string>& panelEnvelopes)
{
    std::vector<std::string> texts;
    for (const EnvelopeIndexEntry& e : ReadEnvelopeIndex(FindExistingCase(databaseFolder / kEnvelopeIndexFile)))
        texts.push_back(Trim(e.name) + " - " + Trim(e.description));
    return Ticked(std::move(texts), panelEnvelopes);
}

std::vector<std::string> TickedEntries(const std::vector<PickerEntry>& entries)
{
    std::vector<std::string> ticked;
    for (const PickerEntry& e : entries)
        if (e.ticked) ticked.push_back(e.text);
    // Texts that ListOrder treats as equal keep the order they had in the picker.
    std::stable_sort(ticked.begin(), ticked.end(), ListOrder);
    return ticked;
}

void PrepareDesignVehicleEdit(const std::string& entry)
{
    gDesignVehName = EntryName(entry);
    gNewDesignVehicle = false;
}

void PrepareDesignVehicleAdd()
{
    // This text stands where an edited vehicle's name would; the flag below tells the two cases
    // apart.
    gDesignVehName = "ADD VEHICLE";
    gNewDesignVehicle = true;
}

bool AddEnvelope(const std::filesystem::path& databaseFolder, const std::string& fileNameText,
                 const std::string& descriptionText)
{
    if (!MayEdit()) return false;
    // The upper-case, trimmed name is used from here on: " abc" is checked, created and opened as
    // "ABC".
    const std::string name = UCase(Trim(fileNameText));
    const std::filesystem::path index = FindExistingCase(databaseFolder / kEnvelopeIndexFile);
    try {
        // A blank name is judged without reading the index, so an index that cannot be read does
        // not hide the plain answer.
        const std::string problem =
            EnvelopeNameProblem(name, name.empty() ? std::vector<EnvelopeIndexEntry>{} : ReadEnvelopeIndex(index));
        if (!problem.empty()) {
            MsgBox(problem);
            return false;
        }
        CreateEnvelope(databaseFolder, name, Trim(descriptionText));
    } catch (const std::runtime_error& e) {
        MsgBox("ERROR!  The envelope could not be created." + std::string(vbCrLf) + e.what());
        return false;
    }
    // Outside the try block: the envelope exists by now, so this step has no part in the box about
    // a failed creation.
    OpenWithProgram(gDefaults.ReportEditor, EnvelopeDataPath(databaseFolder, name).string());
    return true;
}

void EditEnvelope(const std::filesystem::path& databaseFolder, const std::string& entry)
{
    if (Trim(entry).empty()) {
        MsgBox("Please highlight the envelope you wish to edit.");
        return;
    }
    try {
        OpenWithProgram(gDefaults.ReportEditor, EnvelopeDataPath(databaseFolder, UCase(EntryName(entry))).string());
    } catch (const EnvelopeNameError& e) {
        MsgBox(std::string("ERROR!  ") + e.what());
    }
}

std::string EnvelopeDeleteFailedMessage(const std::string& name, const std::exception& error)
{
    // Only a change that was put back whole left nothing changed.
    const auto* write = dynamic_cast<const FileWriteError*>(&error);
    // An error of another type than FileWriteError also counts as nothing changed.
    const bool unchanged = !write || write->notPutBack.empty();
    return "ERROR!  The envelope " + name + " could not be deleted." + vbCrLf + error.what() +
           (unchanged ? vbCrLf + std::string("Nothing has been changed.") : std::string());
}

bool DeleteEnvelopeEntry(const std::filesystem::path& databaseFolder, const std::string& entry)
{
    if (!MayEdit()) return false;
    if (Trim(entry).empty()) {
        MsgBox("Please highlight the envelope you wish to delete.");
        return false;
    }
    if (MsgBox("Are you sure you want to delete this envelope?", vbYesNo) == vbNo) return false;
    const std::string name = UCase(EntryName(entry));
    try {
        // Called just for its check of the name; the path is dropped. A name it refuses gets its
        // own box and never reaches the delete.
        EnvelopeDataPath(databaseFolder, name);
    } catch (const EnvelopeNameError& e) {
        MsgBox(std::string("ERROR!  ") + e.what());
        return false;
    }
    try {
        DeleteEnvelope(databaseFolder, name);
    } catch (const std::runtime_error& e) {
        MsgBox(EnvelopeDeleteFailedMessage(name, e), vbExclamation + vbOKOnly);
        return false;
    }
    return true;
}

DLAFactsState LoadDLAFacts()
{
    DLAFactsState s;
    // A stored factor of 0 or less leaves the option off and the box at its starting text.
    if (gLRKVVehDLA > 0) {
        s.kvUser = true;
        s.kvText = Trim(StrText(gLRKVVehDLA));
    }
    // A stored value other than 1 or 2 loads as method 0.
    if (gLRT44DLAMethod == 1) s.t44Method = 1;
    else if (gLRT44DLAMethod == 2) s.t44Method = 2;
    // The default goes into the setting itself, so it stays there even if OK is never pressed.
    if (gLRDesVehDLA == 0) gLRDesVehDLA = kDefaultDesignVehicleDLA;
    s.desText = Trim(StrText(gLRDesVehDLA));
    return s;
}

std::string DLAFactorProblem(const std::string& boxLabel, const std::string& text)
{
    const std::optional<double> factor = StrictNumber(text);
    // "1" and "1.3" pass; "0.3", the bare allowance, is refused, as is text that gives no number.
    if (factor && *factor >= 1) return "";
    return "WARNING!  The " + boxLabel +
           " must be a number of 1 or more.  (The factor is 1 plus the allowance: 1.3 for example)";
}

DLAFactsOutcome ApplyDLAFacts(const DLAFactsState& s)
{
    if (s.kvUser) {
        const std::string problem = DLAFactorProblem("DLA for KV vehicle", s.kvText);
        if (!problem.empty()) {
            MsgBox(problem);
            return DLAFactsOutcome::KVFactorRefused;
        }
    }
    const std::string problem = DLAFactorProblem("DLA for all other Design Vehicles", s.desText);
    if (!problem.empty()) {
        MsgBox(problem);
        return DLAFactsOutcome::DesignFactorRefused;
    }
    // Both checks are done before this first assignment, so a refusal cannot leave the settings
    // half updated. Without the user option the KV text is neither checked nor used, and 0 is
    // stored, which LoadDLAFacts reads back as the option being off.
    gLRKVVehDLA = s.kvUser ? Val(s.kvText) : 0;
    gLRT44DLAMethod = static_cast<int16_t>(s.t44Method == 0 ? 0 : s.t44Method == 1 ? 1 : 2);
    gLRDesVehDLA = Val(s.desText);
    return DLAFactsOutcome::Stored;
}

} // namespace orvex
