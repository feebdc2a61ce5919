// The names offered by the structure form's design and legal vehicle lists, read from the
// vehicle libraries of the database folder.
#pragma once

#include <string>
#include <vector>

namespace orvex {

// Sorts names as the lists show them: letter case aside, names that differ only in case
// by their character codes.
void SortVehicleNames(std::vector<std::string>& names);

// The first field of every record of "Design Vehicles.txt" (four fields a record) whose
// name does not begin with "Vehicle" (the header record), sorted. A file that cannot be
// read is reported in the database error box, naming it, and gives no names.
std::vector<std::string> LoadDesignVehicleList();

// The first field of every record of "Legal Vehicles.txt" (three fields a record) after
// its two header lines, sorted. Without the file the list holds one empty entry; a file
// that exists but cannot be read is reported in the database error box and gives none.
std::vector<std::string> LoadLegalVehicleList();

} // namespace orvex
