#include "app/vehicle_library_list.h"

#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/helpers.h"
#include "store/vehicles_library.h"

#include <algorithm>
#include <cctype>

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

bool GetLibraryVehicle(const std::string& gridText, KVVehicle& v, std::string* description)
{
    std::string number = gridText;
    StripLeadingZeros(number);
    v.Number = number;
    try {
        // The data and the axles of one moment, never half of another user's save.
        const StoreReadLock lock(std::vector<StoreFile>{VehicleDataFile(), VehicleAxleFile()});
        const Record* found = nullptr;
        const Records data = ReadStoreLineRecords(VehicleDataFile(), kDataFields);
        for (const Record& r : data)
            if (FieldText(r, 1) == number) {
                found = &r;
                break;
            }
        if (!found) throw DatabaseFileError("not in the library");
        const Record& r = *found;
        v.Name = FieldText(r, 2);
        if (description) *description = v.Name;
        v.NumberOfAxles = CInt(Val(FieldText(r, 3)));
        v.GrossMass = TwoDecimals(Val(FieldText(r, 4)));
        v.GrossWeight = TwoDecimals(Val(FieldText(r, 5)));
        v.OverallLength = TwoDecimals(Val(FieldText(r, 6)));
        v.OverallHeight = TwoDecimals(Val(FieldText(r, 7)));
        v.OverallWidth = TwoDecimals(Val(FieldText(r, 8)));
        const size_t size = static_cast<size_t>(std::max<int>(v.NumberOfAxles, 0)) + 1;
        for (std::vector<double>* axles : {&v.AxleLoad, &v.AxleSpacing, &v.AxleWidth, &v.ModifiedLoad})
            axles->assign(size, 0.0);
        if (v.NumberOfAxles <= 0) throw DatabaseFileError("no axles");

        long last = 0;
        for (const Record& a : ReadStoreLineRecords(VehicleAxleFile(), kAxleFields)) {
            if (FieldText(a, 1) == number) {
                // Compared before it becomes a whole number: "1e91" has no place in a long.
                const double axle = RoundHalfEven(Val(FieldText(a, 2)));
                if (!(axle >= 1 && axle <= v.NumberOfAxles)) throw DatabaseFileError("axle out of range");
                last = static_cast<long>(axle);
                const size_t i = static_cast<size_t>(last);
                v.AxleLoad[i] = TwoDecimals(Val(FieldText(a, 3)));
                v.AxleSpacing[i] = TwoDecimals(Val(FieldText(a, 4)));
                v.AxleWidth[i] = TwoDecimals(Val(FieldText(a, 5)));
                v.ModifiedLoad[i] = TwoDecimals(Val(FieldText(a, 6)));
            }
            if (last == v.NumberOfAxles) return true;
        }
    } catch (const std::runtime_error&) {
        // Files that cannot be read, numbers beyond range, a vehicle not found or cut short.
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
