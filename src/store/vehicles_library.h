// The Kavari vehicle library in the database folder, keyed by the vehicle number:
//   "KVV1.txt"  a header record, then per vehicle: number, number of axles, gross mass (t), name
//   "KVV2.txt"  per vehicle: number, name, number of axles, gross mass (t), gross weight (kN),
//               overall length (m), overall height (m), overall width (m)
//   "KVV3.txt"  per axle, in axle order: vehicle number, axle number, load (t), spacing (m),
//               width (m), width-modified load (t)
// The three files change together: a failure is reported in a box naming the file and
// leaves all three as they were.
#pragma once

#include "store/database_files.h"

#include <optional>
#include <string>
#include <vector>

namespace orvex {

StoreFile VehicleListFile(); // "KVV1.txt"
StoreFile VehicleDataFile(); // "KVV2.txt"
StoreFile VehicleAxleFile(); // "KVV3.txt"

// Appends the job's vehicle gCurrentKVV to the library, its stored values as they are.
// The callers have made sure the number is not in the library yet.
bool SaveVehicleData();

// Whether the vehicle data file "KVV2.txt" holds `vehicleNumber` (letter case aside).
// A file that cannot be read is reported in a box naming it, and gives nothing: the
// number cannot be shown to be free.
std::optional<bool> VehicleNumberInLibrary(const std::string& vehicleNumber);

// Replaces the library's vehicle `vehicleNumber` (in any letter case) by gCurrentKVV in
// one change of the three files: its old records out, the new ones appended. A failure
// is reported and leaves the files as they were; the list is not shown.
bool ReplaceVehicleData(const std::string& vehicleNumber);

// Removes every record of `vehicleNumber` (in any letter case) from the three files,
// writing every other record again with each field in double quotes; then shows the
// library list.
bool DeleteVehicleRecords(const std::string& vehicleNumber);

// Axle `axle` of one of a vehicle's axle arrays, 0 where the array holds none.
double AxleAt(const std::vector<double>& values, int axle);

// Empties the job's vehicle and its description: no axles.
void ClearVehicleData();

} // namespace orvex
