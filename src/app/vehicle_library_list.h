// The Kavari vehicle library list and its number prompt, without the windows: the rows
// of "KVV1.txt", the number-order padding, the reading of one library vehicle into a
// vehicle record, and the prompt's look-up.
#pragma once

#include "store/database_files.h"
#include "store/job.h"

#include <string>
#include <vector>

namespace orvex {

struct VehicleListRow {
    std::string Number, Axles, Mass, Name;
};

// Every vehicle of "KVV1.txt" after its header record, in file order. A missing file,
// a line that is not one whole record or whose axles or mass is not a number (named by
// its line) or a file without its header throws DatabaseFileError.
std::vector<VehicleListRow> ReadVehicleList();

// The warning after a list that could not be read, in the box that says why.
inline constexpr const char* kVehicleListWarning =
    "Warning!  The KV Vehicle file KVV1.TXT may not exist or is corrupted";
inline constexpr const char* kVehicleMissingMessage = "ERROR!  Data for this vehicle does not exist in DB";
// After the box that names a library file or its damaged line, at a pick.
inline constexpr const char* kVehicleNotTakenMessage = "The vehicle has not been taken from the library.";

// The number-order toggle over the list's numbers (trimmed first): padded numbers lose
// their leading zeros; numbers shown as stored are padded with zeros to the width of the
// longest number that begins with a digit (at most 5), a letter suffix taking one zero
// more. `padded` follows.
void ToggleNumberPadding(std::vector<std::string>& numbers, bool& padded);

// Reads the library vehicle shown as `gridText` (leading zeros dropped) into `vehicle`:
// the data record from "KVV2.txt" and its axles from "KVV3.txt", numbers compared
// exactly, values rounded to two decimals. `description`, when given, takes the name.
// The vehicle is taken only whole: a failure returns false with `vehicle` and
// `description` as they were. A library file that cannot be read, a damaged line of it
// (short of a field, empty) or a number field of the vehicle's records that is not a
// number is named in the database error box with its file and line; a vehicle that is
// not there whole shows kVehicleMissingMessage.
bool GetLibraryVehicle(const std::string& gridText, KVVehicle& vehicle, std::string* description);

// Whether "KVV2.txt" holds the number in any letter case; throws DatabaseFileError.
bool LibraryHoldsVehicle(const std::string& number);

} // namespace orvex
