#include "vehicles/vehicle_library.h"

#include "platform/paths.h"
#include "platform/vb_format.h"
#include "store/design_vehicles.h"
#include "store/helpers.h"

#include <algorithm>
#include <functional>

namespace orvex {

namespace {

constexpr size_t kAxleFields = 4;

size_t ListFields(VehicleLibrary library) { return library == VehicleLibrary::Design ? 4 : 3; }

StoreFile LibraryFile(const std::string& name, const std::string& role, const std::filesystem::path& folder)
{
    if (folder.empty()) return DatabaseFile(name, role);
    return StoreFile{FindExistingCase(folder / name), name, role};
}

int HeaderLines(VehicleLibrary library) { return library == VehicleLibrary::Legal ? kLegalHeaderLines : 0; }

// Every record of a library file stands on a line of its own. List input reads fields
// across line ends, so a record short of a field, an empty line or a field too many would
// lend fields to its neighbours: the reading would fail only where the file ends, or
// never, with every later vehicle's fields moved along. Throws DatabaseFileError naming
// the damaged line, as a record the readers cannot read is named.
void CheckRecordLines(const StoreFile& file, const std::string& bytes, size_t fieldCount, int headerLines)
{
    ParseStoreLineRecords(file, bytes, fieldCount, headerLines);
}

// A library file as its writers change it: header lines copied as they stand, records kept
// as they stand. A legal file that ends inside its header lines (a fresh library holding
// only its first line) gets the missing ones from the standard header before anything is
// added, or the first record would stand where every reader skips a header line.
StoreContent Writable(VehicleLibrary library, bool axleFile, const StoreFile& file, const std::string& bytes)
{
    const size_t fields = axleFile ? kAxleFields : ListFields(library);
    CheckRecordLines(file, bytes, fields, HeaderLines(library));
    StoreContent content(file, bytes, fields, HeaderLines(library));
    const size_t wanted = static_cast<size_t>(HeaderLines(library));
    if (content.HeaderLines().size() >= wanted) return content;
    std::vector<std::string> standard;
    const std::string header = LibraryHeader(library, axleFile);
    for (size_t start = 0; start < header.size();) {
        const size_t end = header.find("\r\n", start);
        standard.push_back(header.substr(start, end - start));
        start = end == std::string::npos ? header.size() : end + 2;
    }
    std::string text;
    for (const std::string& line : content.HeaderLines()) text += line + vbCrLf;
    for (size_t i = content.HeaderLines().size(); i < wanted && i < standard.size(); ++i) text += standard[i] + vbCrLf;
    return StoreContent(file, text, fields, HeaderLines(library));
}

// The records of a vehicle (by `matches` on the name) that a removal takes. The design
// list's header record (its first) stays whatever the name, so the readers that skip line 1
// never lose a vehicle in its place.
std::function<bool(const Record&)> VehicleRecords(const StoreContent& file, bool keepHeaderRecord,
                                                  std::function<bool(const std::string&)> matches)
{
    const Record* first = file.List().empty() ? nullptr : &file.List().front();
    return [first, keepHeaderRecord, matches](const Record& record) {
        if (keepHeaderRecord && &record == first && IsHeaderName(FieldText(record, 1))) return false;
        return matches(FieldText(record, 1));
    };
}

} // namespace

StoreFile LibraryListFile(VehicleLibrary library, const std::filesystem::path& databaseFolder)
{
    return library == VehicleLibrary::Design ? LibraryFile(kDesignVehiclesFile, "Design vehicle list", databaseFolder)
                                             : LibraryFile(kLegalVehiclesFile, "Legal vehicle list", databaseFolder);
}

StoreFile LibraryAxleFile(VehicleLibrary library, const std::filesystem::path& databaseFolder)
{
    return library == VehicleLibrary::Design
               ? LibraryFile(kDesignVehicleDetailsFile, "Design vehicle axles", databaseFolder)
               : LibraryFile(kLegalVehicleDetailsFile, "Legal vehicle axles", databaseFolder);
}

std::string LibraryHeader(VehicleLibrary library, bool axleFile)
{
    if (library == VehicleLibrary::Design)
        return axleFile ? std::string() : StoreLine({"Vehicle Name", "Description", "Number of Axles", "UDL (kN/m)"});
    if (axleFile)
        return std::string("LEGAL VEHICLE AXLES") + vbCrLf +
               StoreLine({"Vehicle Name", "Axle Number", "Axle Load (kN)", "Distance from Axle 1 (m)"});
    return std::string("LEGAL VEHICLES") + vbCrLf + StoreLine({"Vehicle Name", "Description", "Number of Axles"});
}

std::vector<VehicleListEntry> ReadVehicleList(VehicleLibrary library, ListStart start,
                                              const std::filesystem::path& databaseFolder)
{
    const StoreFile file = LibraryListFile(library, databaseFolder);
    const int skip = library == VehicleLibrary::Legal ? kLegalHeaderLines : start == ListStart::AfterHeader ? 1 : 0;
    const std::string bytes = ReadStoreBytes(file);
    CheckRecordLines(file, bytes, ListFields(library), skip);
    const StoreContent parsed(file, bytes, ListFields(library), skip);
    std::vector<VehicleListEntry> entries;
    for (const Record& r : parsed.List()) {
        // The axle count and the UDL of a vehicle: a damaged one is named at its line, never
        // read as its leading digits. The heading record the readers leave out is text.
        if (!IsHeaderName(r[0].text))
            for (size_t field = 3; field <= r.size(); ++field)
                if (field < 4 || !NoUDLText(r[field - 1].text)) StoredNumberOf(file, r, field);
        entries.push_back({r[0].text, r[1].text, r[2].text, r.size() > 3 ? r[3].text : std::string(), r[0].line});
    }
    return entries;
}

long VehicleAxleRow::Axle() const
{
    const double number = RoundHalfEven(StoredNumber(AxleNumber).value_or(-1));
    return number < -1e9 || number > 1e9 ? -1 : static_cast<long>(number);
}

double VehicleAxleRow::LoadValue() const { return StoredNumber(Load).value_or(0); }
double VehicleAxleRow::DistanceValue() const { return StoredNumber(Distance).value_or(0); }

std::vector<VehicleAxleRow> ReadAxleRows(VehicleLibrary library, const std::string& name,
                                         const std::filesystem::path& databaseFolder)
{
    const StoreFile file = LibraryAxleFile(library, databaseFolder);
    const std::string bytes = ReadStoreBytes(file);
    CheckRecordLines(file, bytes, kAxleFields, HeaderLines(library));
    const StoreContent parsed(file, bytes, kAxleFields, HeaderLines(library));
    std::vector<VehicleAxleRow> rows;
    for (const Record& r : parsed.List())
        if (SameVehicleName(r[0].text, name)) {
            // A damaged number is the file's error here, named at its line, never its
            // leading digits later.
            for (size_t field = 2; field <= kAxleFields; ++field) StoredNumberOf(file, r, field);
            rows.push_back({r[0].text, r[1].text, r[2].text, r[3].text, r[0].line});
        }
    return rows;
}

bool SameVehicleName(const std::string& stored, const std::string& wanted)
{
    // Trimmed as written: a line break at an end is written as a blank, which goes too.
    return EqualNoCase(TrimSpacesAndTabs(WrittenText(stored)), TrimSpacesAndTabs(WrittenText(wanted)));
}

bool IsHeaderName(const std::string& name) { return name.rfind("Vehicle", 0) == 0; }

std::string LibraryNumberText(double value) { return LTrim(StrText(value)); }

std::vector<double> SpacingsFromDistances(const std::vector<double>& distances)
{
    std::vector<double> spacings(distances.size(), 0.0);
    for (size_t i = 1; i < distances.size(); ++i) spacings[i] = distances[i] - (i > 1 ? distances[i - 1] : 0.0);
    return spacings;
}

std::vector<double> DistancesFromSpacings(const std::vector<double>& spacings)
{
    std::vector<double> distances(spacings.size(), 0.0);
    double sum = 0;
    for (size_t i = 1; i < spacings.size(); ++i) distances[i] = sum += spacings[i];
    return distances;
}

DesignDescription SplitDesignDescription(const std::string& stored)
{
    const size_t marker = stored.find("[DLA Type =");
    if (marker == std::string::npos) return {stored, "None", false};
    DesignDescription parts;
    const std::string trimmed = TrimSpacesAndTabs(stored);
    parts.DefaultMark = !trimmed.empty() && trimmed.back() == '*';
    parts.Text = TrimSpacesAndTabs(stored.substr(0, marker)) + (parts.DefaultMark ? "*" : "");
    const std::string type = DLATypeOf(stored);
    parts.DLAType = type.empty() ? "None" : type;
    return parts;
}

std::string BuildDesignDescription(const std::string& text, const std::string& dlaType)
{
    std::string description = TrimSpacesAndTabs(text);
    const bool defaultMark = !description.empty() && description.back() == '*';
    if (defaultMark) description.pop_back();
    const size_t marker = description.find("[DLA Type =");
    if (marker != std::string::npos) description.erase(marker);
    return description + "  [DLA Type = " + dlaType + "]" + (defaultMark ? "*" : "");
}

bool HasDefaultMark(const std::string& description) { return Contains(description, "*"); }

std::string DescriptionWithoutMarks(const std::string& description)
{
    std::string text;
    for (char c : description)
        if (c != '*') text += c;
    return TrimSpacesAndTabs(text);
}

bool VehicleExists(VehicleLibrary library, const std::string& name, const std::filesystem::path& databaseFolder)
{
    // A library without its list holds no vehicle yet; the save creates the list.
    if (!StoreFileExists(LibraryListFile(library, databaseFolder))) return false;
    for (const VehicleListEntry& entry : ReadVehicleList(library, ListStart::FirstLine, databaseFolder))
        if (SameVehicleName(entry.Name, name)) return true;
    return false;
}

void SaveVehicle(VehicleLibrary library, const SavedVehicle& vehicle, const std::filesystem::path& databaseFolder,
                 bool mayReplace)
{
    const StoreFile list = LibraryListFile(library, databaseFolder);
    const StoreFile axles = LibraryAxleFile(library, databaseFolder);
    // Read under the lock, so a vehicle another user saved a moment ago stays.
    const StoreWriteLock lock(std::vector<StoreFile>{list, axles});
    const StoreContent listFile =
        Writable(library, false, list, StoreFileExists(list) ? ReadStoreBytes(list) : LibraryHeader(library, false));
    const StoreContent axleFile =
        Writable(library, true, axles, StoreFileExists(axles) ? ReadStoreBytes(axles) : LibraryHeader(library, true));

    const bool design = library == VehicleLibrary::Design;
    const auto matches = [&](const std::string& stored) { return SameVehicleName(stored, vehicle.Name); };
    // An overwrite removes the vehicle from both files; axle rows left behind without
    // their list record go too, or the new rows would give some axles twice.
    const auto listed = VehicleRecords(listFile, design, matches);
    if (std::any_of(listFile.List().begin(), listFile.List().end(), listed) && !mayReplace)
        throw SavedMeanwhileError("The vehicle " + TrimSpacesAndTabs(vehicle.Name));

    std::vector<std::string> record = {vehicle.Name, vehicle.Description, vehicle.NumAxles};
    if (design) record.push_back(LibraryNumberText(vehicle.UDL));
    std::string rows;
    for (size_t i = 1; i < vehicle.AxleLoads.size(); ++i)
        rows += StoreLine({vehicle.Name, std::to_string(i), vehicle.AxleLoads[i],
                           LibraryNumberText(i < vehicle.AxleDistances.size() ? vehicle.AxleDistances[i] : 0.0)});
    ReplaceTogether({{list, listFile.Changed(listed, StoreLine(record))},
                     {axles, axleFile.Changed(VehicleRecords(axleFile, false, matches), rows)}});
}

void DeleteVehicle(VehicleLibrary library, const std::string& name, const std::filesystem::path& databaseFolder)
{
    const StoreFile list = LibraryListFile(library, databaseFolder);
    const StoreFile axles = LibraryAxleFile(library, databaseFolder);
    const StoreWriteLock lock(std::vector<StoreFile>{list, axles});
    const auto exact = [&](const std::string& stored) { return stored == name; };
    const std::string listBytes = ReadStoreBytes(list);
    CheckRecordLines(list, listBytes, ListFields(library), HeaderLines(library));
    const StoreContent listFile(list, listBytes, ListFields(library), HeaderLines(library));
    std::vector<FileChange> changes = {
        {list, listFile.Changed(VehicleRecords(listFile, library == VehicleLibrary::Design, exact))}};
    if (StoreFileExists(axles)) {
        const std::string axleBytes = ReadStoreBytes(axles);
        CheckRecordLines(axles, axleBytes, kAxleFields, HeaderLines(library));
        const StoreContent axleFile(axles, axleBytes, kAxleFields, HeaderLines(library));
        changes.push_back({axles, axleFile.Changed(VehicleRecords(axleFile, false, exact))});
    }
    ReplaceTogether(changes);
}

} // namespace orvex
