// The design and legal vehicle libraries as their editors, the delete dialog, the
// options form and the load-ratio studies read and write them.
//
// Each library is a vehicle list and an axle list in the database folder:
//   "Design Vehicles.txt"          a header record ("Vehicle Name",...), then per vehicle:
//                                  name, description with its DLA type marker, axles, UDL (kN/m)
//   "Design Vehicles Details.txt"  no header; per axle: name, axle number, load (kN),
//                                  distance behind axle 1 (m)
//   "Legal Vehicles.txt"           two header lines, then per vehicle: name, description, axles
//   "Legal Vehicles Details.txt"   two header lines, then the axle rows as above
// A vehicle is found by its name, trimmed and in any letter case; the delete dialog alone
// matches the name exactly as the list spells it. Every change to a library rewrites its
// two files together (kept records written again with every field quoted, the legal
// header lines copied as they stand), so a failure leaves both as they were.
//
// Every reader and writer here throws DatabaseFileError (its text names the file, and the
// line for a record that cannot be read); nothing is shown.
#pragma once

#include "store/database_files.h"

#include <filesystem>
#include <string>
#include <vector>

namespace orvex {

enum class VehicleLibrary { Design, Legal };

// The two files of a library in `databaseFolder`, or in gDefaults.DataDirectory when
// that is empty (a blank setting throws DatabaseFileError).
StoreFile LibraryListFile(VehicleLibrary library, const std::filesystem::path& databaseFolder = {});
StoreFile LibraryAxleFile(VehicleLibrary library, const std::filesystem::path& databaseFolder = {});
// Header lines at the head of both legal files, skipped whole by every reader.
inline constexpr int kLegalHeaderLines = 2;

// One record of a vehicle list, its fields as stored.
struct VehicleListEntry {
    std::string Name;
    std::string Description;
    std::string NumAxles; // as stored; readers round its number
    std::string UDL;      // kN/m; design list only, empty for a legal vehicle
    int Line = 0;         // where the record starts, from 1
};

// How a design list is read: from line 1, its header read as a record like any other
// (the readers then leave out names that begin with "Vehicle"), or with line 1 skipped
// whole. Legal lists always skip their two header lines.
enum class ListStart { FirstLine, AfterHeader };

// Every record of the list, in file order. An axle count or UDL that is not a number
// (StoredNumberOf) throws, naming its line.
std::vector<VehicleListEntry> ReadVehicleList(VehicleLibrary library, ListStart start,
                                              const std::filesystem::path& databaseFolder = {});

// One axle row, its fields as stored and their numbers (StoredNumber: blanks alone are 0).
struct VehicleAxleRow {
    std::string Name;
    std::string AxleNumber;
    std::string Load;     // kN, as typed in the editor
    std::string Distance; // m behind axle 1
    int Line = 0;
    long Axle() const; // the axle number rounded to a whole number, halves to even (-1 when too large)
    double LoadValue() const;
    double DistanceValue() const;
};

// The axle rows whose name matches `name` (trimmed, any case), in file order. A number of
// theirs that is not one throws, naming its line.
std::vector<VehicleAxleRow> ReadAxleRows(VehicleLibrary library, const std::string& name,
                                         const std::filesystem::path& databaseFolder = {});

// Names as the libraries compare them: trimmed and in any letter case.
bool SameVehicleName(const std::string& stored, const std::string& wanted);
// A name taken for header text: it begins with "Vehicle" (exact case).
bool IsHeaderName(const std::string& name);

// The number format of the library files: the shortest form to 15 significant digits,
// no blank for the sign and no zero before the point (".5", "-.25", "4.8", "1E-05").
std::string LibraryNumberText(double value);

// Spacings from distances: each axle's distance less the one before it (0 before axle
// 1); and back, as running sums. Element 0 of both is unused and stays 0.
std::vector<double> SpacingsFromDistances(const std::vector<double>& distances);
std::vector<double> DistancesFromSpacings(const std::vector<double>& spacings);

// A design vehicle's description taken apart: the user's text as the editor shows it
// (with a trailing "*" for a load-ratio default), the DLA type ("None", "NAASRA",
// "AUSTROADS" or "AS5100") and the default mark.
struct DesignDescription {
    std::string Text;
    std::string DLAType;
    bool DefaultMark = false;
};
DesignDescription SplitDesignDescription(const std::string& stored);
// The stored description from the editor's text and the chosen DLA type ("" when none
// was chosen): the text trimmed, less one trailing "*" and anything from an old marker
// on, then two blanks, "[DLA Type = " type "]", and "*" for a default.
std::string BuildDesignDescription(const std::string& text, const std::string& dlaType);
// What the load-ratio picker shows of a description: every "*" removed, trimmed; and
// whether there was one (the picker's default mark).
std::string DescriptionWithoutMarks(const std::string& description);
bool HasDefaultMark(const std::string& description);

// A vehicle as saved: its list record and its axle rows 1 to n.
struct SavedVehicle {
    std::string Name;                   // as typed
    std::string Description;            // as stored (design: already built with its marker)
    std::string NumAxles;               // as typed
    double UDL = 0;                     // design only
    std::vector<std::string> AxleLoads; // texts of axles 1 to n (element 0 unused)
    std::vector<double> AxleDistances;  // m behind axle 1, axles 1 to n (element 0 unused)
};

// Whether the list holds a record whose name matches (design list read from line 1); a
// list that does not exist holds none.
bool VehicleExists(VehicleLibrary library, const std::string& name, const std::filesystem::path& databaseFolder = {});

// Saves a vehicle: every record of a matching name is removed from both files, then the
// vehicle's list record and axle rows are appended; one commit of both files. A file that
// does not exist yet is created with its header. The files are read under the folder's
// lock; with `mayReplace` false (the user was not asked to overwrite, the vehicle being
// new when the editor looked) a vehicle of that name found there now, saved meanwhile by
// another user, throws DatabaseFileError and nothing is written.
void SaveVehicle(VehicleLibrary library, const SavedVehicle& vehicle, const std::filesystem::path& databaseFolder = {},
                 bool mayReplace = true);

// Removes every record whose name is exactly `name` (case and blanks count) from both
// files; one commit of both files. A missing axle file is left missing.
void DeleteVehicle(VehicleLibrary library, const std::string& name, const std::filesystem::path& databaseFolder = {});

// The header texts a missing file is created with, CR LF after each line.
std::string LibraryHeader(VehicleLibrary library, bool axleFile);

} // namespace orvex
