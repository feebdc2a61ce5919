#include "app/vehicle_library_list.h"

#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/helpers.h"
#include "store/vehicles_library.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace orvex {

namespace {
constexpr size_t kListFields = 4;
constexpr size_t kDataFields = 8;
constexpr size_t kAxleFields = 6;

bool StartsWithDigit(const std::string& text)
{
    return !text.empty() && std::isdigit(static_cast<unsigned char>(text[0]));
}
} // namespace

std::vector<VehicleListRow> ReadVehicleList()
{
    const StoreFile file = VehicleListFile();
    // One record a line: a damaged line is named where it stands, never read with its
    // neighbour's fields.
    const Records records = ReadStoreLineRecords(file, kListFields);
    if (records.empty()) throw DatabaseFileError(ReadFailedMessage(file, "The header record is missing."));
    std::vector<VehicleListRow> rows;
    for (size_t i = 1; i < records.size(); ++i) {
        const Record& r = records[i];
        // The list shows the axles and the mass as stored; a damaged one would show and
        // sort as its leading digits.
        StoredNumberOf(file, r, 2);
        StoredNumberOf(file, r, 3);
        rows.push_back({FieldText(r, 1), FieldText(r, 2), FieldText(r, 3), FieldText(r, 4)});
    }
    return rows;
}

void ToggleNumberPadding(std::vector<std::string>& numbers, bool& padded)
{
    size_t width = 0;
    for (std::string& number : numbers) {
        number = Trim(number);
        if (StartsWithDigit(number)) width = std::max(width, number.size());
    }
    width = std::min<size_t>(width, 5);
    if (padded) {
        for (std::string& number : numbers) StripLeadingZeros(number);
        padded = false;
        return;
    }
    for (std::string& number : numbers) {
        const size_t length = number.size();
        if (length >= 6 || !StartsWithDigit(number)) continue;
        const bool letterLast = std::isalpha(static_cast<unsigned char>(number.back())) != 0;
        if (width > length) number = std::string(width - length, '0') + number;
        if (letterLast) number = "0" + number;
    }
    padded = true;
}

namespace {
// A vehicle not found whole: the library holds no such vehicle (or a vehicle cut short).
struct VehicleNotInLibrary {};

bool LibraryFilesThere()
{
    try {
        return StoreFileExists(VehicleDataFile()) && StoreFileExists(VehicleAxleFile());
    } catch (const DatabaseFileError&) {
        return false;
    }
}
} // namespace

bool GetLibraryVehicle(const std::string& gridText, KVVehicle& vehicle, std::string* description)
{
    std::string number = gridText;
    StripLeadingZeros(number);
    // The vehicle is read aside and taken only whole: a pick that fails leaves the job's
    // vehicle as the form shows it.
    KVVehicle v = vehicle;
    v.Number = number;
    try {
        // The data and the axles of one moment, never half of another user's save.
        const StoreFile dataFile = VehicleDataFile(), axleFile = VehicleAxleFile();
        const StoreReadLock lock(std::vector<StoreFile>{dataFile, axleFile});
        const Record* found = nullptr;
        const Records data = ReadStoreLineRecords(dataFile, kDataFields);
        for (const Record& r : data)
            if (FieldText(r, 1) == number) {
                found = &r;
                break;
            }
        if (!found) throw VehicleNotInLibrary{};
        const Record& r = *found;
        // A number damaged in the file is named at its line, never read as its leading digits.
        const auto value = [&](const Record& record, size_t field) { return StoredNumberOf(dataFile, record, field); };
        v.Name = FieldText(r, 2);
        v.NumberOfAxles = CInt(value(r, 3));
        v.GrossMass = TwoDecimals(value(r, 4));
        v.GrossWeight = TwoDecimals(value(r, 5));
        v.OverallLength = TwoDecimals(value(r, 6));
        v.OverallHeight = TwoDecimals(value(r, 7));
        v.OverallWidth = TwoDecimals(value(r, 8));
        const size_t size = static_cast<size_t>(std::max<int>(v.NumberOfAxles, 0)) + 1;
        for (std::vector<double>* axles : {&v.AxleLoad, &v.AxleSpacing, &v.AxleWidth, &v.ModifiedLoad})
            axles->assign(size, 0.0);
        if (v.NumberOfAxles <= 0) throw VehicleNotInLibrary{};

        long last = 0;
        for (const Record& a : ReadStoreLineRecords(axleFile, kAxleFields)) {
            if (FieldText(a, 1) == number) {
                const auto axleValue = [&](size_t field) { return TwoDecimals(StoredNumberOf(axleFile, a, field)); };
                // Compared before it becomes a whole number: "1e91" has no place in a long.
                const double axle = RoundHalfEven(StoredNumberOf(axleFile, a, 2));
                if (!(axle >= 1 && axle <= v.NumberOfAxles)) throw VehicleNotInLibrary{};
                last = static_cast<long>(axle);
                const size_t i = static_cast<size_t>(last);
                v.AxleLoad[i] = axleValue(3);
                v.AxleSpacing[i] = axleValue(4);
                v.AxleWidth[i] = axleValue(5);
                v.ModifiedLoad[i] = axleValue(6);
            }
            if (last == v.NumberOfAxles) {
                vehicle = v;
                if (description) *description = v.Name;
                return true;
            }
        }
    } catch (const DatabaseFileError& e) {
        // A line of a library file damaged, or a file there that cannot be read: named where
        // it stands. A library without its file holds no vehicle.
        if (LibraryFilesThere()) {
            ReportStoreError(e.what() + std::string(vbCrLf) + vbCrLf + kVehicleNotTakenMessage);
            return false;
        }
    } catch (const VehicleNotInLibrary&) {
    } catch (const std::overflow_error&) {
        // An axle count beyond any vehicle's.
    }
    CloseAllOpenFiles();
    MsgBox(kVehicleMissingMessage, vbOKOnly);
    return false;
}

bool LibraryHoldsVehicle(const std::string& number)
{
    for (const Record& r : ReadStoreLineRecords(VehicleDataFile(), kDataFields))
        if (SameKey(FieldText(r, 1), number)) return true;
    return false;
}

} // namespace orvex
