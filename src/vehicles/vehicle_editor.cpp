#include "vehicles/vehicle_editor.h"

#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/database_files.h"
#include "store/helpers.h"
#include "store/security.h"

#include <algorithm>
#include <cmath>

namespace orvex {

namespace {

const char* const kNoName = "A vehicle name must be provided!";
const char* const kNoDescription = "A vehicle description must be provided!";
const char* const kHighUDL = "The associated vehicle UDL appears very high!  Please check it.";
const char* const kFirstSpacing = "Axle spacing for the first axle must be 0!  Please correct.";
const char* const kZeroAxles = "Zero loads or spacings have been entered for one or more axles.  Please correct.";
const char* const kHeaderLikeName =
    "A vehicle name may not begin with 'Vehicle' or repeat the heading of the vehicle list: "
    "the library keeps such names for its heading.  Please choose another name.";
const char* const kAxleCountRange = "The number of axles must be a whole number from 0 to 49.  Please correct.";
const char* const kNotSavedQuestion = "Vehicle data has not been saved!  Do you wish to save it?";

// The axle count of a text: its leading number rounded, halves to even; an absurd value
// stays out of range.
int CountOf(const std::string& text)
{
    const double count = RoundHalfEven(Val(text));
    return count < -1e6 ? -1000000 : count > 1e6 ? 1000000 : static_cast<int>(count);
}

// The UDL box: a number, blank, or "None" as the editor shows a vehicle without one.
bool IsUDLText(const std::string& text) { return EqualNoCase(Trim(text), "None") || StoredNumber(text); }

bool InGrid(int axle) { return axle >= 1 && axle <= kAxleGridRows; }

// A distance the axle file can hold: a number whose text, as the library writes it, reads
// back as one (15 significant digits may round a distance near the top of the range past it).
bool IsWritableDistance(double distance)
{
    if (!std::isfinite(distance)) return false;
    try {
        return std::isfinite(Val(LibraryNumberText(distance)));
    } catch (const NumberOverflow&) {
        return false;
    }
}

// The heading name of the design list as the file spells it, or the usual one.
std::string DesignHeaderName()
{
    try {
        const auto entries = ReadVehicleList(VehicleLibrary::Design, ListStart::FirstLine);
        if (!entries.empty() && IsHeaderName(entries.front().Name)) return entries.front().Name;
    } catch (const DatabaseFileError&) {
        // The save reports an unreadable list; the usual heading serves the check.
    }
    return "Vehicle Name";
}

} // namespace

bool VehicleNameLess(const std::string& a, const std::string& b)
{
    const auto byCode = [](const std::string& x, const std::string& y) {
        return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char p, char q) {
            return static_cast<unsigned char>(p) < static_cast<unsigned char>(q);
        });
    };
    const std::string ua = UCase(a), ub = UCase(b);
    return ua != ub ? byCode(ua, ub) : byCode(a, b);
}

// ---- The editor ----------------------------------------------------------------------

VehicleEditor::VehicleEditor(VehicleLibrary library) : library_(library) { ResetGrid(); }

void VehicleEditor::SetBusy(bool on) const
{
    if (Busy) Busy(on);
}

void VehicleEditor::ResetGrid() { Rows.assign(kAxleGridRows + 1, AxleCells{}); }

bool VehicleEditor::Open(bool newVehicle, const std::string& handedOverName)
{
    NewVehicle = newVehicle;
    DefaultMark = false;
    DLAType.clear();
    ResetGrid();
    if (newVehicle) return false;
    if (IsDesign() && !handedOverName.empty()) {
        Load(handedOverName);
        return false;
    }
    return true;
}

std::vector<std::string> VehicleEditor::ListNames() const
{
    std::vector<std::string> names;
    try {
        if (!IsDesign()) {
            int missing = 0;
            CheckFileExists(LibraryListFile(library_).path, missing, kNoWarning);
            if (missing) return names;
        }
        for (const VehicleListEntry& entry : ReadVehicleList(library_, ListStart::FirstLine))
            if (!IsHeaderName(entry.Name)) names.push_back(entry.Name);
    } catch (const DatabaseFileError& e) {
        ReportStoreWarning(e.what());
        return {};
    }
    if (IsDesign()) std::stable_sort(names.begin(), names.end(), VehicleNameLess);
    return names;
}

void VehicleEditor::Load(const std::string& name)
{
    if (!IsDesign()) {
        Name = name;
        int missing = 0;
        try {
            CheckFileExists(LibraryListFile(library_).path, missing, kNoWarning);
        } catch (const DatabaseFileError&) {
            missing = 1;
        }
        if (missing) {
            MsgBox("Warning!  The 'Legal Vehicles.txt' file does not exist!");
            return;
        }
    }
    // Everything is read before anything changes.
    std::optional<VehicleListEntry> found;
    std::vector<VehicleAxleRow> rows;
    try {
        const StoreReadLock lock(std::vector<StoreFile>{LibraryListFile(library_), LibraryAxleFile(library_)});
        for (const VehicleListEntry& entry : ReadVehicleList(library_, ListStart::FirstLine)) {
            if (!SameVehicleName(entry.Name, name)) continue;
            found = entry;
            if (IsDesign()) break; // the design editor takes the first, the legal editor the last
        }
        rows = ReadAxleRows(library_, name);
        // Two vehicles whose names differ only in case or blanks share the name: the
        // loaded one's own rows, when the file spells them as its list does.
        if (found && std::any_of(rows.begin(), rows.end(), [&](const auto& r) { return r.Name == found->Name; }))
            std::erase_if(rows, [&](const auto& r) { return r.Name != found->Name; });
        for (const VehicleAxleRow& row : rows)
            if (!InGrid(row.Axle()))
                throw DatabaseFileError(
                    ReadFailedMessage(LibraryAxleFile(library_), "Line " + std::to_string(row.Line) + ": axle number " +
                                                                     row.AxleNumber + " is outside 1 to 49."));
    } catch (const DatabaseFileError& e) {
        ReportStoreWarning(e.what());
        return;
    }

    Name = name;
    if (found) {
        AxleCount = CountOf(found->NumAxles);
        AxleCountText = found->NumAxles;
        if (IsDesign()) {
            const DesignDescription parts = SplitDesignDescription(found->Description);
            Description = parts.Text;
            DLAType = parts.DLAType;
            DefaultMark = parts.DefaultMark;
            UDL = Val(found->UDL) != 0 ? found->UDL : "None";
        } else {
            Description = found->Description;
        }
    }
    ResetGrid();
    double previous = 0;
    for (const VehicleAxleRow& row : rows) {
        AxleCells& cells = Rows[static_cast<size_t>(row.Axle())];
        cells.Number = ShortestText(Val(row.AxleNumber));
        cells.Spacing = LibraryNumberText(row.DistanceValue() - previous);
        cells.Load = row.Load;
        previous = row.DistanceValue();
    }
    Saved = true;
}

void VehicleEditor::AxleCountEntered()
{
    AxleCount = CountOf(AxleCountText);
    // A count beyond the grid numbers the rows there are; the check refuses it.
    for (int i = 1; i <= std::min(AxleCount, kAxleGridRows); ++i)
        Rows[static_cast<size_t>(i)].Number = std::to_string(i);
    Rows[1].Spacing = "0";
    Saved = false;
}

std::optional<std::string> VehicleEditor::CheckFailure() const
{
    const std::string name = TrimSpacesAndTabs(Name);
    if (Name.empty() && AxleCount == 0) return std::string();
    if (name.empty()) return std::string(kNoName);
    if (IsHeaderName(name) || (IsDesign() && EqualNoCase(name, TrimSpacesAndTabs(DesignHeaderName()))))
        return std::string(kHeaderLikeName);
    if (Description.empty()) return std::string(kNoDescription);
    // Each box is written as it is typed, or as its leading digits: a box that is not a
    // number as a whole ("12-3", "1.2.3", "3x") would be saved as one the engineer never
    // typed, or leave a library its readers refuse.
    if (IsDesign() && !IsUDLText(UDL))
        return "Vehicle " + name + " has a UDL of \"" + Trim(UDL) + "\", which is not a number.  Please correct.";
    if (!StoredNumber(AxleCountText))
        return "Vehicle " + name + " has a number of axles of \"" + Trim(AxleCountText) +
               "\", which is not a number.  Please correct.";
    if (AxleCount >= 0 && AxleCount <= kAxleGridRows)
        for (int i = 1; i <= AxleCount; ++i) {
            const AxleCells& row = Rows[static_cast<size_t>(i)];
            const std::pair<const char*, const std::string*> cells[] = {{"load", &row.Load}, {"spacing", &row.Spacing}};
            for (const auto& [column, text] : cells)
                if (!StoredNumber(*text))
                    return "Axle " + std::to_string(i) + " of vehicle " + name + " has a " + column + " of \"" +
                           Trim(*text) + "\", which is not a number.  Please correct.";
        }
    if (IsDesign() && Val(UDL) > 50) return std::string(kHighUDL);
    // A UDL below 0 takes load off every envelope and ratio of the vehicle, as an axle
    // load below 0 would.
    if (IsDesign() && Val(UDL) < 0)
        return "Vehicle " + name + " has a UDL of " + Trim(UDL) +
               " kN/m.  A vehicle UDL cannot be below 0.  Please correct.";
    const int boxCount = CountOf(AxleCountText);
    if (AxleCount < 0 || AxleCount > kAxleGridRows || boxCount < 0 || boxCount > kAxleGridRows)
        return std::string(kAxleCountRange);
    // Axle 1 stands at 0, and every other axle behind the one before it: a spacing below
    // 0 folds the train back over itself.
    if (Val(Rows[1].Spacing) != 0) return std::string(kFirstSpacing);
    double distance = 0; // axle i behind axle 1, as the save writes it
    for (int i = 1; i <= AxleCount; ++i) {
        const AxleCells& row = Rows[static_cast<size_t>(i)];
        if ((i > 1 && Val(row.Spacing) == 0) || Val(row.Load) == 0) return std::string(kZeroAxles);
        // A load below 0 pulls the span up: every structure that names the vehicle would
        // be judged against moments no vehicle makes.
        if (Val(row.Load) < 0)
            return "Axle " + std::to_string(i) + " has a load of " + Trim(row.Load) +
                   " kN.  An axle load cannot be below 0.  Please correct.";
        if (Val(row.Spacing) < 0)
            return "Axle " + std::to_string(i) + " of vehicle " + name + " has a spacing of " + Trim(row.Spacing) +
                   " m.  An axle spacing cannot be below 0.  Please correct.";
        // Spacings each a number may add up past the range of numbers: the distance
        // written would not be their sum, and no reader could take it back.
        distance += Val(row.Spacing);
        if (!IsWritableDistance(distance))
            return "Axle " + std::to_string(i) + " of vehicle " + name +
                   " cannot be placed: the spacings of axles 1 to " + std::to_string(i) +
                   " add up to a distance beyond the range of numbers.  Please correct.";
    }
    return std::nullopt;
}

bool VehicleEditor::Check()
{
    const std::optional<std::string> failure = CheckFailure();
    if (!failure) return true;
    if (!failure->empty()) MsgBox(*failure);
    Saved = false;
    return false;
}

VehicleEditor::SaveResult VehicleEditor::SaveVehicleData()
{
    if (TrimSpacesAndTabs(Name).empty()) return SaveResult::Failed;
    try {
        const bool exists = VehicleExists(library_, Name);
        if (exists) {
            const std::string question =
                IsDesign() ? "The design vehicle already exists - do you wish to overwrite it with this new data?"
                           : "The Legal Vehicle already exists - do you wish to overwrite it with this new data?";
            if (MsgBox(question, vbYesNo) != vbYes) return SaveResult::Declined;
        }
        SetBusy(true);
        SavedVehicle vehicle;
        vehicle.Name = Name;
        vehicle.Description =
            IsDesign() ? BuildDesignDescription(Description, DLAType) : TrimSpacesAndTabs(Description);
        vehicle.NumAxles = AxleCountText;
        vehicle.UDL = IsDesign() ? Val(UDL) : 0;
        vehicle.AxleLoads.assign(1, std::string());
        vehicle.AxleDistances.assign(1, 0.0);
        double distance = 0;
        for (int i = 1; i <= AxleCount; ++i) {
            const AxleCells& row = Rows[static_cast<size_t>(i)];
            distance += Val(row.Spacing);
            vehicle.AxleLoads.push_back(row.Load);
            vehicle.AxleDistances.push_back(distance);
        }
        SaveVehicle(library_, vehicle, {}, exists);
        if (IsDesign()) {
            const std::string description = TrimSpacesAndTabs(Description);
            DefaultMark = !description.empty() && description.back() == '*';
        }
    } catch (const DatabaseFileError& e) {
        SetBusy(false);
        ReportStoreError(e.what());
        return SaveResult::Failed;
    }
    Saved = true;
    if (!NewVehicle && ListChanged) ListChanged();
    SetBusy(false);
    MsgBox(IsDesign() ? "Design Vehicle data has been saved" : "Legal Vehicle data has been saved");
    return SaveResult::Saved;
}

bool VehicleEditor::SaveClicked()
{
    if (!gEditPrivilege) {
        ShowNotAuthorisedMessage();
        return false;
    }
    if (!Check()) return false;
    if (SaveVehicleData() == SaveResult::Saved) return true;
    Saved = false;
    return false;
}

bool VehicleEditor::CloseClicked()
{
    if ((Name.empty() && AxleCount == 0) || Saved) return true;
    if (MsgBox(kNotSavedQuestion, vbYesNo) != vbYes) return true;
    if (!gEditPrivilege) {
        ShowNotAuthorisedMessage();
        return false;
    }
    if (!Check()) return false;
    // A declined overwrite closes as asked; a save that failed keeps the data on screen.
    return SaveVehicleData() != SaveResult::Failed;
}

bool VehicleEditor::ClearClicked()
{
    const std::string question = IsDesign() ? "Are you sure you want to clear all design vehicle data?"
                                            : "Are you sure you want to clear all legal vehicle data?";
    if (MsgBox(question, vbYesNo) != vbYes) return false;
    AxleCount = 0;
    UDL.clear();
    Name.clear();
    AxleCountText.clear();
    Description.clear();
    DLAType = "None";
    DefaultMark = false;
    Saved = false;
    ResetGrid();
    return true;
}

// ---- The delete dialog's list ----------------------------------------------------------

VehicleDeleteList::VehicleDeleteList(const std::string& vehicleDBType)
    : Caption(vehicleDBType == "DESIGN" ? "Design Vehicle Database" : "Legal Vehicle Database"),
      vehicleDBType_(vehicleDBType),
      library_(vehicleDBType == "DESIGN" ? VehicleLibrary::Design : VehicleLibrary::Legal)
{
}

void VehicleDeleteList::SetBusy(bool on) const
{
    if (Busy) Busy(on);
}

bool VehicleDeleteList::Load()
{
    SetBusy(true);
    Rows.clear();
    CurrentRow = 0;
    try {
        Rows = ReadVehicleList(library_, ListStart::AfterHeader);
    } catch (const DatabaseFileError& e) {
        SetBusy(false);
        ReportStoreError(e.what());
        MsgBox("Warning!  The vehicle file " + vehicleDBType_ + " VEHICLES.TXT may not exist or is corrupted");
        return false;
    }
    std::stable_sort(Rows.begin(), Rows.end(), [](const VehicleListEntry& a, const VehicleListEntry& b) {
        return VehicleNameLess(a.Name, b.Name);
    });
    Caption += ":   (Total of " + std::to_string(Rows.size()) + " records)";
    CurrentRow = Rows.empty() ? 0 : 1;
    SetBusy(false);
    return true;
}

bool VehicleDeleteList::DeleteClicked()
{
    if (!gEditPrivilege) {
        ShowNotAuthorisedMessage();
        return false;
    }
    if (CurrentRow < 1 || CurrentRow > static_cast<int>(Rows.size())) return false;
    if (MsgBox("Are you sure you want to delete this vehicle?", vbYesNo) != vbYes) return false;
    SetBusy(true);
    const std::string name = Rows[static_cast<size_t>(CurrentRow - 1)].Name;
    try {
        DeleteVehicle(library_, name);
    } catch (const DatabaseFileError& e) {
        SetBusy(false);
        ReportStoreError(e.what());
        return false;
    }
    // The files lost every record of the name: so does the list.
    std::erase_if(Rows, [&](const VehicleListEntry& row) { return row.Name == name; });
    const size_t colon = Caption.find(':');
    Caption = (colon == std::string::npos ? Caption + ":" : Caption.substr(0, colon + 1)) + "   (Total of " +
              std::to_string(Rows.size()) + " records)";
    CurrentRow = std::min(CurrentRow, static_cast<int>(Rows.size()));
    SetBusy(false);
    return true;
}

} // namespace orvex
