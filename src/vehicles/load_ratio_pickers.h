// What the load-ratio pickers and the DLA dialog do, without their widgets: the vehicle
// picker (frmLoadRatioVehList), the envelope list (frmLoadRatioEnvList) with its add,
// edit and delete, the new-envelope form (frmLoadRatioEnvName), and the DLA factors
// dialog (frmLoadRatioDLAFacts).
#pragma once

#include <exception>
#include <filesystem>
#include <string>
#include <vector>

namespace orvex {

// An entry of a picker's list with its tick box.
struct PickerEntry {
    std::string text;
    bool ticked = false;
    bool operator==(const PickerEntry&) const = default;
};

// The picker's entries: every design vehicle after the header line, as its name, " - "
// and its description (less every "*" and trimmed when it held one), ticked where the
// panel's list holds the same text. Throws DatabaseFileError.
std::vector<PickerEntry> VehiclePickerEntries(const std::filesystem::path& databaseFolder,
                                              const std::vector<std::string>& panelVehicles);
// The envelope list's entries: trimmed name, " - ", trimmed description, ticked where the
// panel's list holds the same text. Throws FileOpenError or RecordError.
std::vector<PickerEntry> EnvelopeListEntries(const std::filesystem::path& databaseFolder,
                                             const std::vector<std::string>& panelEnvelopes);
// The ticked entries as OK gives them to the panel (sorted as the panel's lists are).
std::vector<std::string> TickedEntries(const std::vector<PickerEntry>& entries);

// The picker's Edit and Add: the switches the design-vehicle editor reads when it opens.
void PrepareDesignVehicleEdit(const std::string& entry);
void PrepareDesignVehicleAdd();

// The new-envelope form's OK: refused without edit rights, and for a name that cannot
// be used (the box says why); otherwise the data file and index record are written and
// the data file opened in the report editor (a failed start is ignored). True when the
// envelope was made, so the form unloads and the list is read again.
bool AddEnvelope(const std::filesystem::path& databaseFolder, const std::string& fileNameText,
                 const std::string& descriptionText);
// The envelope list's Edit: the highlighted entry's data file in the report editor.
void EditEnvelope(const std::filesystem::path& databaseFolder, const std::string& entry);
// The envelope list's Delete: refused without edit rights or a highlighted entry; asks;
// true when the envelope was deleted (the list is read again). A delete that fails
// says so in a box (EnvelopeDeleteFailedMessage) and returns false.
bool DeleteEnvelopeEntry(const std::filesystem::path& databaseFolder, const std::string& entry);
// The box of a failed delete: the error, and that nothing has been changed unless the
// error names files that could not be put back.
std::string EnvelopeDeleteFailedMessage(const std::string& name, const std::exception& error);

// ---- frmLoadRatioDLAFacts -------------------------------------------------------------
struct DLAFactsState {
    bool kvUser = false;         // optKVvehUserDLA (enables txtKVvehDLA and its label)
    std::string kvText = "1.3";  // txtKVvehDLA
    int t44Method = 0;           // optT44naasra 0, optT44austroads 1, optT44bothMethods 2
    std::string desText = "1.3"; // txtDesVehDLA
    bool operator==(const DLAFactsState&) const = default;
};
// The dialog as it loads from the settings (a design-vehicle factor of 0 becomes 1.3).
DLAFactsState LoadDLAFacts();

// What OK made of the dialog: the settings stored, or the box that refused one of its
// factors (the dialog then stays open on that box's text).
enum class DLAFactsOutcome { Stored, KVFactorRefused, DesignFactorRefused };
// The box text for a factor box whose text is not a number of 1 or more, "" when it is:
// a factor multiplies the effects, so below 1 it would cut them.
std::string DLAFactorProblem(const std::string& boxLabel, const std::string& text);
// OK: a user Kavari factor (when that option is chosen) and the design-vehicle factor
// must each be a number of 1 or more; the first that is not is refused in a box naming
// its box, and the settings keep their earlier values. Otherwise the settings are stored.
DLAFactsOutcome ApplyDLAFacts(const DLAFactsState& state);

} // namespace orvex
