#include "store/design_vehicles.h"

#include "platform/atomic_file.h"
#include "platform/encoding.h"
#include "platform/folder_lock.h"
#include "platform/paths.h"
#include "platform/record_file.h"
#include "platform/vb_format.h"
#include "store/database_files.h"
#include "store/helpers.h"
#include "store/settings.h"

#include <map>
#include <optional>

namespace orvex {

namespace {

struct Library {
    const char* listFile;
    const char* detailsFile;
    int headerLines; // lines skipped whole at the head of both files
    size_t listFields;
};

constexpr Library kDesignLibrary{kDesignVehiclesFile, kDesignVehicleDetailsFile, 0, 4};
constexpr Library kLegalLibrary{kLegalVehiclesFile, kLegalVehicleDetailsFile, 2, 3};

std::string Quoted(const char* name) { return std::string("\"") + name + "\""; }

bool SameName(const std::string& stored, const std::string& wanted)
{
    return UCase(TrimSpacesAndTabs(stored)) == wanted;
}

VehicleLookup Failure(VehicleLookup::Status status, const std::string& problem)
{
    VehicleLookup lookup;
    lookup.status = status;
    lookup.problem = problem;
    return lookup;
}

void SkipHeader(RecordReader& reader, int lines)
{
    for (int i = 0; i < lines && !reader.AtEndStrict(); ++i) reader.ReadLine();
}

struct AxleRecord {
    long number;
    double load;
    double distance;
    int line;
};

// The two files of a library as one read under the folder's shared lock gave them.
struct LibraryTexts {
    std::filesystem::path listPath, detailsPath;
    std::string list, details;
    std::string detailsProblem; // why the axle file could not be read; empty when it was
};

// Reads both files of `library` in `folder` (in whatever letter case they exist) under
// the folder's shared lock, so the list and the axles are of one moment, never half of
// another user's save. The lookup's failure when the lock or the list cannot be had; an
// axle file that cannot be read is a failure only for a vehicle the list holds.
std::optional<VehicleLookup> ReadLibrary(const std::filesystem::path& folder, const Library& library,
                                         LibraryTexts& texts)
{
    texts.listPath = FindExistingCase(folder / library.listFile);
    texts.detailsPath = FindExistingCase(folder / library.detailsFile);
    std::optional<StoreReadLock> lock;
    try {
        lock.emplace(std::vector<StoreFile>{{texts.listPath, library.listFile, "vehicle list"},
                                            {texts.detailsPath, library.detailsFile, "vehicle axles"}});
    } catch (const DatabaseFileError& e) {
        return Failure(VehicleLookup::FileMissing, e.what());
    }
    try {
        texts.list = ReadWholeFile(texts.listPath);
    } catch (const FileOpenError& e) {
        return Failure(VehicleLookup::FileMissing, Quoted(library.listFile) + " cannot be opened: " + e.what());
    }
    try {
        texts.details = ReadWholeFile(texts.detailsPath);
    } catch (const FileOpenError& e) {
        texts.detailsProblem = Quoted(library.detailsFile) + " cannot be opened: " + e.what();
    }
    return std::nullopt;
}

// A run looks up a vehicle for many structures: each library is read once in the run,
// both files together, and its later lookups take that copy of one moment. This
// process's own saves of any file are seen at once (the copies go); another user's
// save made during the run is seen by the next run.
struct RunLibraries {
    unsigned run = 0;
    unsigned long replacements = 0;
    std::map<std::string, LibraryTexts> texts; // by folder and list file
};

RunLibraries& RunCopies()
{
    static RunLibraries copies;
    return copies;
}

// The library's files as a read now gives them, or within a run as its first read gave
// them; the lookup's failure when they cannot be read.
std::optional<VehicleLookup> LibraryOf(const std::filesystem::path& folder, const Library& library, LibraryTexts& read,
                                       const LibraryTexts*& texts)
{
    const unsigned run = FolderLockRunNumber();
    if (run == 0) {
        texts = &read;
        return ReadLibrary(folder, library, read);
    }
    RunLibraries& copies = RunCopies();
    if (copies.run != run || copies.replacements != ReplacementsMade()) {
        copies.texts.clear();
        copies.run = run;
        copies.replacements = ReplacementsMade();
    }
    const std::string key = folder.native() + '\n' + library.listFile;
    if (const auto kept = copies.texts.find(key); kept != copies.texts.end()) {
        texts = &kept->second;
        return std::nullopt;
    }
    texts = &read;
    if (auto failure = ReadLibrary(folder, library, read)) return failure;
    // A file that could not be read is tried again at the next lookup.
    if (read.detailsProblem.empty()) texts = &copies.texts.emplace(key, std::move(read)).first->second;
    return std::nullopt;
}

VehicleLookup LookUp(const std::filesystem::path& folder, const Library& library, const std::string& wanted)
{
    LibraryTexts read;
    const LibraryTexts* texts = nullptr;
    if (auto failure = LibraryOf(folder, library, read, texts)) return *failure;
    LibraryVehicle vehicle;
    bool listed = false;
    try {
        RecordReader list(texts->list, texts->listPath);
        SkipHeader(list, library.headerLines);
        while (!list.AtEnd()) {
            // One record a line: a line short of a field or with one more is named, never
            // read with its neighbour's fields.
            const std::vector<Field> record = list.ReadLineRecord(library.listFields);
            if (!SameName(record[0].text, wanted)) continue;
            vehicle.Name = record[0].text;
            vehicle.Description = record[1].text;
            const double axles = RoundHalfEven(list.StoredOf(record[2]));
            vehicle.NumAxles = axles < 1 ? 0 : axles > 1e6 ? 1000000 : static_cast<int>(axles);
            if (library.listFields > 3) vehicle.UDL = NoUDLText(record[3].text) ? 0 : list.StoredOf(record[3]);
            listed = true;
            break;
        }
    } catch (const RecordError& e) {
        return Failure(VehicleLookup::Inconsistent,
                       Quoted(library.listFile) + ", line " + std::to_string(e.line) + ": " + e.problem);
    }
    if (!listed || vehicle.NumAxles < 1) return Failure(VehicleLookup::NotListed, "");
    if (!texts->detailsProblem.empty()) return Failure(VehicleLookup::FileMissing, texts->detailsProblem);

    std::vector<AxleRecord> axles;
    try {
        RecordReader details(texts->details, texts->detailsPath);
        SkipHeader(details, library.headerLines);
        while (!details.AtEnd()) {
            const std::vector<Field> record = details.ReadLineRecord(4);
            if (!SameName(record[0].text, wanted)) continue;
            const double number = RoundHalfEven(details.StoredOf(record[1]));
            axles.push_back({number < -1e9 || number > 1e9 ? -1 : static_cast<long>(number),
                             details.StoredOf(record[2]), details.StoredOf(record[3]), record[0].line});
        }
    } catch (const RecordError& e) {
        return Failure(VehicleLookup::Inconsistent,
                       Quoted(library.detailsFile) + ", line " + std::to_string(e.line) + ": " + e.problem);
    }

    // Every axle 1 to n exactly once: an axle left out would stand at 0 with no load, and
    // one beyond n has no place in the train.
    const int n = vehicle.NumAxles;
    const std::string whose = " of " + TrimSpacesAndTabs(vehicle.Name) + " (" + std::to_string(n) + " axles)";
    const auto inconsistent = [&](const std::string& problem) {
        return Failure(VehicleLookup::Inconsistent, Quoted(library.detailsFile) + problem);
    };
    vehicle.AxleLoad.assign(static_cast<size_t>(n) + 1, 0.0);
    vehicle.AxleDistance.assign(static_cast<size_t>(n) + 1, 0.0);
    std::vector<bool> placed(static_cast<size_t>(n) + 1, false);
    for (const AxleRecord& axle : axles) {
        const std::string where =
            ", line " + std::to_string(axle.line) + ": axle " + std::to_string(axle.number) + whose;
        if (axle.number < 1 || axle.number > n) return inconsistent(where + " is outside 1 to " + std::to_string(n));
        if (placed[axle.number]) return inconsistent(where + " is given twice");
        placed[axle.number] = true;
        vehicle.AxleLoad[axle.number] = axle.load;
        vehicle.AxleDistance[axle.number] = axle.distance;
    }
    for (int k = 1; k <= n; ++k)
        if (!placed[k]) return inconsistent(" holds no record of axle " + std::to_string(k) + whose);
    // A load below 0 pulls the span up: the vehicle's moments would pass any structure.
    for (const AxleRecord& axle : axles)
        if (!(axle.load >= 0))
            return Failure(VehicleLookup::LoadBelow0,
                           Quoted(library.detailsFile) + ", line " + std::to_string(axle.line) + ": axle " +
                               std::to_string(axle.number) + whose + " has a load of " + ShortestText(axle.load) +
                               " kN; an axle load cannot be below 0");
    // The moment search and the solver take axle k + 1 to stand behind axle k: an axle
    // listed ahead of the one before it (a spacing below 0) gives a train with its axles
    // out of place. Which of the two is wrong the file cannot tell, so neither order is
    // guessed at: a design vehicle made more compact than the real one would raise the
    // capacity it stands for.
    for (int k = 2; k <= n; ++k)
        if (!(vehicle.AxleDistance[k] >= vehicle.AxleDistance[k - 1])) {
            int line = 0;
            for (const AxleRecord& axle : axles)
                if (axle.number == k) line = axle.line;
            return Failure(VehicleLookup::OutOfOrder, Quoted(library.detailsFile) + ", line " + std::to_string(line) +
                                                          ": axle " + std::to_string(k) + whose + " stands at " +
                                                          ShortestText(vehicle.AxleDistance[k]) + " m, ahead of axle " +
                                                          std::to_string(k - 1) + " at " +
                                                          ShortestText(vehicle.AxleDistance[k - 1]) +
                                                          " m; an axle cannot stand ahead of the axle before it");
        }
    VehicleLookup lookup;
    lookup.status = VehicleLookup::Found;
    lookup.vehicle = std::move(vehicle);
    return lookup;
}

VehicleLookup InDatabaseFolder(const Library& library, const std::string& wanted)
{
    std::filesystem::path folder;
    try {
        // The files' own paths are matched to the letter case on the disk, the folder's included.
        folder = FolderAsWritten(gDefaults.DataDirectory, "DataDirectory");
    } catch (const EmptySettingError&) {
        return Failure(VehicleLookup::FileMissing,
                       Quoted(library.listFile) + " cannot be opened: the database folder is not set");
    }
    return LookUp(folder, library, wanted);
}

} // namespace

bool NoUDLText(const std::string& text) { return EqualNoCase(TrimSpacesAndTabs(text), "None"); }

std::string DesignVehicleLookupName(const std::string& code)
{
    const std::string name = UCase(TrimSpacesAndTabs(code));
    if (name == "TS-14") return "TS14";
    if (name == "D&RKM") return "DRKM";
    return name;
}

VehicleLookup FindDesignVehicle(const std::filesystem::path& databaseFolder, const std::string& code)
{
    return LookUp(databaseFolder, kDesignLibrary, DesignVehicleLookupName(code));
}

VehicleLookup FindDesignVehicle(const std::string& code)
{
    return InDatabaseFolder(kDesignLibrary, DesignVehicleLookupName(code));
}

VehicleLookup FindLegalVehicle(const std::filesystem::path& databaseFolder, const std::string& name)
{
    return LookUp(databaseFolder, kLegalLibrary, UCase(TrimSpacesAndTabs(name)));
}

VehicleLookup FindLegalVehicle(const std::string& name)
{
    return InDatabaseFolder(kLegalLibrary, UCase(TrimSpacesAndTabs(name)));
}

std::string DLATypeOf(const std::string& description)
{
    const size_t marker = description.find("[DLA Type =");
    if (marker == std::string::npos) return "";
    const std::string rest = description.substr(marker);
    for (const char* type : {"NAASRA", "AUSTROADS", "AS5100"})
        if (rest.find(type) != std::string::npos) return type;
    return "";
}

} // namespace orvex
