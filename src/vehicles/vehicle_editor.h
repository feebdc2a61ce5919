// What the design and legal vehicle editors and the vehicle delete dialog do, without
// their windows: the editor's record (the boxes' texts, the axle grid's cells, the axle
// count and the marks), loading a vehicle into it, the checks before a save, saving,
// clearing and closing; and the delete dialog's list. The forms move texts between their
// controls and these records and call these operations; every box is shown from here.
//
// Only users with edit rights change a library: saving, saving on closing and deleting
// are refused for others before anything is asked or written.
#pragma once

#include "vehicles/vehicle_library.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvex {

// The axle grid: a heading row and this many axle rows.
inline constexpr int kAxleGridRows = 49;

// Names as the lists order them: letter case ignored, ties by character code.
bool VehicleNameLess(const std::string& a, const std::string& b);

// One row of the axle grid, as its three cells show it.
struct AxleCells {
    std::string Number;
    std::string Spacing; // m from the axle in front
    std::string Load;    // kN
    bool operator==(const AxleCells&) const = default;
};

class VehicleEditor {
public:
    explicit VehicleEditor(VehicleLibrary library);
    VehicleLibrary Library() const { return library_; }
    bool IsDesign() const { return library_ == VehicleLibrary::Design; }

    // The boxes.
    std::string Name;
    std::string Description;
    std::string AxleCountText;
    std::string UDL; // design only
    // The editor's state.
    std::string DLAType;      // design only: the type written into the description's marker
    int AxleCount = 0;        // the count in force for the grid, the checks and the save
    bool DefaultMark = false; // design only: a load-ratio default vehicle
    bool Saved = false;       // the data shown are those stored
    bool NewVehicle = false;  // opened for a new vehicle (no list to refill after a save)
    // Grid rows 0 (the headings, unused) to kAxleGridRows.
    std::vector<AxleCells> Rows;

    // Set by the form: the hourglass pointer on and off (always off before a box), and
    // the list refilled after a save of an existing vehicle.
    std::function<void(bool)> Busy;
    std::function<void()> ListChanged;

    // The form opens: the flags say how. Returns whether the vehicle list is shown; when
    // the load-ratio picker handed a vehicle over, that vehicle is loaded.
    bool Open(bool newVehicle, const std::string& handedOverName = "");

    // The names the list offers: not those that begin with "Vehicle"; the design list
    // sorted (VehicleNameLess), the legal list in file order. A missing legal list gives
    // none; a list that cannot be read is reported and gives none.
    std::vector<std::string> ListNames() const;

    // Loads the vehicle of that name into the record (a list click, or the picker's
    // hand-over). A library file that cannot be read is reported and nothing changes.
    void Load(const std::string& name);

    // The count box lost the focus or Enter was pressed in it: the count in force, the
    // axle numbers of its rows and a spacing of "0" for axle 1.
    void AxleCountEntered();

    // The first failing check's message; "" for a check that fails without one; nothing
    // when every check passes.
    std::optional<std::string> CheckFailure() const;

    // The buttons. Save: true when the vehicle was saved. Close: true when the form may
    // be unloaded. Clear: true when the data were cleared.
    bool SaveClicked();
    bool CloseClicked();
    bool ClearClicked();

    // An edit that makes the data unsaved (a key in the description box or the grid).
    void Edited() { Saved = false; }

    // The grid emptied, its axle rows ready.
    void ResetGrid();

private:
    enum class SaveResult { Saved, Declined, Failed };
    SaveResult SaveVehicleData();
    bool Check();
    void SetBusy(bool on) const;
    VehicleLibrary library_;
};

// The delete dialog's list: the vehicles of one library, sorted by name.
class VehicleDeleteList {
public:
    // `vehicleDBType` as gVehicleDBType holds it: "DESIGN" for the design library, any
    // other text for the legal one.
    explicit VehicleDeleteList(const std::string& vehicleDBType);
    VehicleLibrary Library() const { return library_; }

    std::string Caption;
    std::vector<VehicleListEntry> Rows; // grid rows 1 to n are Rows[0] to Rows[n - 1]
    int CurrentRow = 0;                 // from 1; 0 when the list is empty

    std::function<void(bool)> Busy;

    // Reads the list (header lines skipped). A file that cannot be read is reported in two
    // boxes (what failed, then which library) and the list stays empty.
    bool Load();
    // Deletes the vehicle of the current row after the question: its name as the list
    // spells it is removed from both files, and every row of that name from the list.
    bool DeleteClicked();

private:
    void SetBusy(bool on) const;
    std::string vehicleDBType_;
    VehicleLibrary library_;
};

} // namespace orvex
