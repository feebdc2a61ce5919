#include "store/vehicles_library.h"

#include "platform/vb_format.h"
#include "store/form_hooks.h"
#include "store/helpers.h"
#include "store/job.h"
#include "store/settings.h"

#include <algorithm>
#include <array>
#include <functional>

namespace orvex {

namespace {
constexpr size_t kVehicleListFields = 4;
constexpr size_t kVehicleDataFields = 8;
constexpr size_t kVehicleAxleFields = 6;

// The records of one vehicle, found by their number whatever its case.
std::function<bool(const Record&)> OfVehicle(const std::string& vehicleNumber)
{
    return [vehicleNumber](const Record& record) { return SameKey(FieldText(record, 1), vehicleNumber); };
}

// The three files of the library, found once for the lock and the read under it.
struct LibraryFiles {
    StoreFile list = VehicleListFile(), data = VehicleDataFile(), axles = VehicleAxleFile();
    std::vector<StoreFile> All() const { return {list, data, axles}; }
};

// The bytes of a library file whose every line is one whole record; a damaged line
// throws, named where it stands.
std::string RecordLines(const StoreFile& file, size_t fieldCount)
{
    std::string bytes = ReadStoreBytes(file);
    ParseStoreLineRecords(file, bytes, fieldCount);
    return bytes;
}

// The three files of the library as they stand now; a file its readers refuse throws.
struct LibraryContents {
    explicit LibraryContents(const LibraryFiles& files)
        : list(files.list), data(files.data), axles(files.axles),
          listContent(list, RecordLines(list, kVehicleListFields), kVehicleListFields),
          dataContent(data, RecordLines(data, kVehicleDataFields), kVehicleDataFields),
          axleContent(axles, RecordLines(axles, kVehicleAxleFields), kVehicleAxleFields)
    {
    }
    StoreFile list, data, axles;
    StoreContent listContent, dataContent, axleContent;
};

// The vehicle's records of the three files removed and `lines` added after the others.
void ChangeLibrary(const LibraryContents& now, const std::function<bool(const Record&)>& removed,
                   const std::array<std::string, 3>& lines)
{
    ReplaceTogether({{now.list, now.listContent.Changed(removed, lines[0])},
                     {now.data, now.dataContent.Changed(removed, lines[1])},
                     {now.axles, now.axleContent.Changed(removed, lines[2])}});
}
} // namespace

double AxleAt(const std::vector<double>& values, int axle)
{
    return axle >= 0 && static_cast<size_t>(axle) < values.size() ? values[static_cast<size_t>(axle)] : 0.0;
}

StoreFile VehicleListFile() { return DatabaseFile(gDefaults.VehListFile, "KVV1", "Kavari vehicle list"); }
StoreFile VehicleDataFile() { return DatabaseFile(gDefaults.VehDataFile, "KVV2", "Kavari vehicle data"); }
StoreFile VehicleAxleFile() { return DatabaseFile(gDefaults.VehAxleFile, "KVV3", "Kavari vehicle axles"); }

namespace {
// The records of gCurrentKVV for the three files: the list, the data and the axles.
std::array<std::string, 3> VehicleLines()
{
    const KVVehicle& v = gCurrentKVV;
    const std::string axleCount = std::to_string(v.NumberOfAxles);
    std::string axleLines;
    for (int i = 1; i <= v.NumberOfAxles; ++i)
        axleLines += StoreLine({v.Number, std::to_string(i), ShortestText(AxleAt(v.AxleLoad, i)),
                                ShortestText(AxleAt(v.AxleSpacing, i)), ShortestText(AxleAt(v.AxleWidth, i)),
                                ShortestText(AxleAt(v.ModifiedLoad, i))});
    return {StoreLine({v.Number, axleCount, ShortestText(v.GrossMass), v.Name}),
            StoreLine({v.Number, v.Name, axleCount, ShortestText(v.GrossMass), ShortestText(v.GrossWeight),
                       ShortestText(v.OverallLength), ShortestText(v.OverallHeight), ShortestText(v.OverallWidth)}),
            axleLines};
}
} // namespace

bool SaveVehicleData()
{
    try {
        const LibraryFiles files;
        const StoreWriteLock lock(files.All());
        const LibraryContents now(files);
        // A new number is appended only while the library lacks it: one saved by another
        // user since the job form looked would otherwise be there twice.
        const Records& data = now.dataContent.List();
        if (std::any_of(data.begin(), data.end(), OfVehicle(gCurrentKVV.Number)))
            throw SavedMeanwhileError("The vehicle " + gCurrentKVV.Number);
        ChangeLibrary(now, nullptr, VehicleLines());
    } catch (const DatabaseFileError& e) {
        ReportStoreError(e.what());
        return false;
    }
    return true;
}

bool ReplaceVehicleData(const std::string& vehicleNumber)
{
    try {
        const LibraryFiles files;
        const StoreWriteLock lock(files.All());
        ChangeLibrary(LibraryContents(files), OfVehicle(vehicleNumber), VehicleLines());
    } catch (const DatabaseFileError& e) {
        ReportStoreError(e.what());
        return false;
    }
    return true;
}

std::optional<bool> VehicleNumberInLibrary(const std::string& vehicleNumber)
{
    try {
        for (const Record& record : ReadStoreLineRecords(VehicleDataFile(), kVehicleDataFields))
            if (SameKey(FieldText(record, 1), vehicleNumber)) return true;
    } catch (const DatabaseFileError& e) {
        ReportStoreError(e.what());
        return std::nullopt;
    }
    return false;
}

bool DeleteVehicleRecords(const std::string& vehicleNumber)
{
    bool deleted = true;
    try {
        const LibraryFiles files;
        const StoreWriteLock lock(files.All());
        ChangeLibrary(LibraryContents(files), OfVehicle(vehicleNumber), {});
    } catch (const DatabaseFileError& e) {
        ReportStoreError(e.what());
        deleted = false;
    }
    VehicleLibraryList().Show();
    return deleted;
}

void ClearVehicleData()
{
    gJobID.KVVDescription.clear();
    KVVehicle& v = gCurrentKVV;
    v.Name.clear();
    v.Number.clear();
    v.OverallWidth = 0;
    v.OverallHeight = 0;
    v.NumberOfAxles = 0;
    v.GrossMass = 0;
    v.GrossWeight = 0;
    v.OverallLength = 0;
    v.AxleLoad.assign(1, 0.0);
    v.AxleSpacing.assign(1, 0.0);
    v.AxleWidth.assign(1, 0.0);
    v.ModifiedLoad.assign(1, 0.0);
}

} // namespace orvex
