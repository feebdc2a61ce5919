#include "structures/vehicle_lists.h"

#include "store/database_files.h"
#include "store/design_vehicles.h"
#include "store/helpers.h"

#include <algorithm>

namespace orvex {

void SortVehicleNames(std::vector<std::string>& names)
{
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string ua = UCase(a), ub = UCase(b);
        if (ua != ub) return ua < ub;
        return a < b;
    });
}

std::vector<std::string> LoadDesignVehicleList()
{
    std::vector<std::string> names;
    try {
        const StoreFile file = DatabaseFile(kDesignVehiclesFile, "Design vehicle library");
        for (const Record& record : ReadStoreRecords(file, 4)) {
            const std::string name = FieldText(record, 1);
            if (name.rfind("Vehicle", 0) != 0) names.push_back(name);
        }
    } catch (const DatabaseFileError& e) {
        ReportStoreError(e.what());
        return {};
    }
    SortVehicleNames(names);
    return names;
}

namespace {

// The text after its first `count` lines (CR LF, LF or CR each ending one line).
std::string AfterLines(const std::string& text, int count)
{
    size_t pos = 0;
    for (int i = 0; i < count && pos < text.size(); ++i) {
        const size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) return {};
        pos = end + 1;
        if (text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
    }
    return pos < text.size() ? text.substr(pos) : std::string();
}

} // namespace

std::vector<std::string> LoadLegalVehicleList()
{
    std::vector<std::string> names;
    try {
        const StoreFile file = DatabaseFile(kLegalVehiclesFile, "Legal vehicle library");
        int missing = 0;
        CheckFileExists(file.path, missing, 0);
        if (missing != 0) return {std::string()};
        const std::string body = AfterLines(ReadStoreBytes(file), 2);
        for (const Record& record : ParseStoreRecords(file, body, 3)) names.push_back(FieldText(record, 1));
    } catch (const DatabaseFileError& e) {
        ReportStoreError(e.what());
        return {};
    }
    SortVehicleNames(names);
    return names;
}

} // namespace orvex
