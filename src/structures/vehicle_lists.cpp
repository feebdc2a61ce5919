/*
 * Both loaders gather names from ReadVehicleList and pass them through SortVehicleNames last; the
 * design loader alone drops header names on the way. A DatabaseFileError ends either one with a
 * report and an empty list.
 */
#include "structures/vehicle_lists.h"

#include "store/database_files.h"
#include "store/helpers.h"
#include "vehicles/vehicle_editor.h"
#include "vehicles/vehicle_library.h"

#include <algorithm>

namespace orvex {

void SortVehicleNames(std::vector<std::string>& names)
{
    std::stable_sort(names.begin(), names.end(), VehicleNameLess);
}

std::vector<std::string> LoadDesignVehicleList()
{
    std::vector<std::string> names;
    try {
        for (const VehicleListEntry& entry : ReadVehicleList(VehicleLibrary::Design, ListStart::FirstLine))
            if (!IsHeaderName(entry.Name)) names.push_back(entry.Name);
    } catch (const DatabaseFileError& e) {
        // Names gathered before the failure are dropped too: the caller gets an empty list, not
        // part of one.
        ReportStoreError(e.what());
        return {};
    }
    SortVehicleNames(names);
    return names;
}

std::vector<std::string> LoadLegalVehicleList()
{
    std::vector<std::string> names;
    try {
        int missing = 0;
        // Checked before the read, so a missing file returns one empty name without reaching
        // ReadVehicleList.
        CheckFileExists(LibraryListFile(VehicleLibrary::Legal).path, missing, kNoWarning);
        if (missing != 0) return {std::string()};
        for (const VehicleListEntry& entry : ReadVehicleList(VehicleLibrary::Legal, ListStart::FirstLine))
            names.push_back(entry.Name);
    } catch (const DatabaseFileError& e) {
        ReportStoreError(e.what());
        return {};
    }
    SortVehicleNames(names);
    return names;
}

} // namespace orvex
