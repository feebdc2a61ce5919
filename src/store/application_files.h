// The seven files of a job, as the saved applications (database folder, "Application"
// subfolder) and the job's working copy (temporary-files folder) both name them, and
// the fields of the job records they hold. The saved applications begin every record
// with the KV number (the identity holds it in its first field in both); the working
// copy's records begin with their own first field.
#pragma once

#include "store/database_files.h"
#include "store/job.h"

#include <array>
#include <string>
#include <vector>

namespace orvex {

enum ApplicationFile { kKva1, kKvr1, kKvr2, kKvv2, kKvv3, kKvoa, kVaz, kApplicationFileCount };

struct ApplicationFileInfo {
    const char* name;
    size_t savedFields; // fields of a record in the saved applications
    size_t copyFields;  // fields of a record in the working copy
    const char* role;
    const char* backup; // the backup in the temporary-files folder
};

inline constexpr std::array<ApplicationFileInfo, kApplicationFileCount> kApplicationFiles{{
    {"kva1.txt", 8, 8, "identity", "KVA1-Backup.txt"},
    {"kvr1.txt", 6, 5, "route", "KVR1-Backup.txt"},
    {"kvr2.txt", 6, 7, "route links", "KVR2-Backup.txt"},
    {"kvv2.txt", 9, 8, "vehicle", "KVV2-Backup.txt"},
    {"kvv3.txt", 7, 6, "vehicle axles", "KVV3-Backup.txt"},
    {"kvoa.txt", 12, 11, "analysis options", "KVOA-Backup.txt"},
    {"vaz.txt", 2, 1, "selected structures", "VAZ-Backup.txt"},
}};

inline constexpr const char* kSelectedStructuresLink = "999999";

// The seven files of the saved applications. A blank DataDirectory setting, or a
// database folder without its "Application" subfolder, throws DatabaseFileError.
std::array<StoreFile, kApplicationFileCount> SavedApplicationFiles();
// The seven files of the working copy; a blank TempDir setting throws.
std::array<StoreFile, kApplicationFileCount> WorkingCopyFiles();

// ---- Writing: the fields of one record ---------------------------------------------------
std::string RealText(double value); // 0.9, 12.5, 140
inline std::string WholeText(long value) { return std::to_string(value); }
std::vector<std::string> WithKVNumber(const std::string& kvNumber, std::vector<std::string> fields);
// KV number, application number, route description, vehicle description, comments,
// date, company, processed by.
std::vector<std::string> IdentityFields(const std::string& comments, const std::string& date);
// The comments' place among them: the one field of the application files that keeps its
// line breaks (every reader and deleter of "kva1.txt" reads its records whole).
inline constexpr size_t kIdentityCommentsField = 4;
// Route number, route name, number of links, extra roads at the start and the end.
std::vector<std::string> RouteHeaderFields(const std::string& routeName);
// Number, name, axles, gross mass, gross weight, overall length, height, width.
std::vector<std::string> VehicleFields(const KVVehicle& vehicle);
// Vehicle number, axle number, load, spacing, width, width-modified load.
std::vector<std::string> AxleFields(const KVVehicle& vehicle, int axle);
// The eleven analysis options, the reserved flag first.
std::vector<std::string> OptionFields(const JobOptions& options);

// ---- Reading: `offset` fields before the job's own (1 in the saved applications) ---------
// Every number field is read as StoredNumberOf reads it: one that is not a number from its
// first character to its last throws DatabaseFileError naming `file` and the line, and the
// record read gives nothing (the job's records are changed only once all of it is read).
// A whole number of a stored field (its number rounded), kept within 16 bits.
int16_t ShortOf(const StoreFile& file, const Record& record, size_t number);
// The identity's fields but the comments, which are returned as stored.
std::string ReadIdentity(const Record& record, JobIdentification& id);
// The route header; a name with an extra-structures list gives the list to the options
// and returns true (the caller shows it in the job form's extra-structures box).
bool ReadRouteHeader(const StoreFile& file, const Record& record, size_t offset, RouteHeader& header,
                     JobOptions& options);
void ReadVehicle(const StoreFile& file, const Record& record, size_t offset, KVVehicle& vehicle);
// The four axle arrays sized 0 to the number of axles, all zero.
void SizeAxles(KVVehicle& vehicle);
void ReadAxle(const StoreFile& file, const Record& record, size_t offset, KVVehicle& vehicle, size_t axle);
void ReadOptions(const StoreFile& file, const Record& record, size_t offset, JobOptions& options);

// ---- A list of selected structures ---------------------------------------------------------
// Link 1 begins an empty list of structures.
void StartSelectedStructures();
// Adds one structure to the list of link 1.
void AddSelectedStructure(const std::string& structureNumber);
// Link 1 becomes the dummy link of the list and the route the analysis of selected
// structures; the job form's buttons that would change the route are switched off.
void MakeSelectedStructuresRoute();
// The same two steps apart: the records of a route (`link` its link 1), and the buttons.
void MakeSelectedStructuresRoute(RouteHeader& header, RouteLink& link);
void DisableSelectedStructuresRouteButtons();

} // namespace orvex
