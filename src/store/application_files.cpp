#include "store/application_files.h"

#include "platform/paths.h"
#include "platform/vb_format.h"
#include "store/form_hooks.h"
#include "store/helpers.h"
#include "store/routes.h"
#include "store/saved_applications.h"
#include "store/settings.h"
#include "store/vehicles_library.h"

#include <algorithm>

namespace orvex {

std::array<StoreFile, kApplicationFileCount> SavedApplicationFiles()
{
    std::filesystem::path folder;
    try {
        folder = FileIn(gDefaults.DataDirectory, "Application", "DataDirectory");
    } catch (const EmptySettingError&) {
        throw DatabaseFileError(std::string("Error in trying to open the folder of the saved applications") + vbCrLf +
                                "The folder cannot be found: " + NoFolderSetText("database folder", "DataDirectory") +
                                ".");
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        throw DatabaseFileError("Error in trying to open the folder of the saved applications " + folder.string() +
                                vbCrLf + "The folder does not exist.");
    std::array<StoreFile, kApplicationFileCount> files;
    for (size_t i = 0; i < kApplicationFileCount; ++i)
        files[i] = StoreFile{FindExistingCase(folder / kApplicationFiles[i].name), kApplicationFiles[i].name,
                             std::string("Saved applications: ") + kApplicationFiles[i].role};
    return files;
}

std::array<StoreFile, kApplicationFileCount> WorkingCopyFiles()
{
    std::array<StoreFile, kApplicationFileCount> files;
    for (size_t i = 0; i < kApplicationFileCount; ++i)
        files[i] =
            TempFile(kApplicationFiles[i].name, std::string("Working copy of the job: ") + kApplicationFiles[i].role);
    return files;
}

// ---- Writing --------------------------------------------------------------------------------

std::string RealText(double value) { return ShortestText(value); }

std::vector<std::string> WithKVNumber(const std::string& kvNumber, std::vector<std::string> fields)
{
    fields.insert(fields.begin(), kvNumber);
    return fields;
}

std::vector<std::string> IdentityFields(const std::string& comments, const std::string& date)
{
    const JobIdentification& id = gJobID;
    return {id.KVNumber, id.ApplicationNumber, id.RouteDescription, id.KVVDescription, comments,
            date,        id.CompanyName,       id.ProcessedBy};
}

std::vector<std::string> RouteHeaderFields(const std::string& routeName)
{
    const RouteHeader& h = gRouteHeader;
    return {h.RouteNumber, routeName, WholeText(h.NumLinks), h.ExtraRoadStart, h.ExtraRoadEnd};
}

std::vector<std::string> VehicleFields(const KVVehicle& v)
{
    return {v.Number,
            v.Name,
            WholeText(v.NumberOfAxles),
            RealText(v.GrossMass),
            RealText(v.GrossWeight),
            RealText(v.OverallLength),
            RealText(v.OverallHeight),
            RealText(v.OverallWidth)};
}

std::vector<std::string> AxleFields(const KVVehicle& v, int axle)
{
    return {v.Number,
            WholeText(axle),
            RealText(AxleAt(v.AxleLoad, axle)),
            RealText(AxleAt(v.AxleSpacing, axle)),
            RealText(AxleAt(v.AxleWidth, axle)),
            RealText(AxleAt(v.ModifiedLoad, axle))};
}

std::vector<std::string> OptionFields(const JobOptions& o)
{
    return {BoolText(o.SpareFlag),
            BoolText(o.DefaultDFsOnly),
            WholeText(o.TravelDirection),
            BoolText(o.ForwardPass),
            WholeText(o.SpareCode),
            BoolText(o.UseReducedLoads),
            RealText(o.DFAxleWidth),
            WholeText(o.MaxTyres),
            BoolText(o.StopAtRestricted),
            RealText(o.ULF),
            RealText(o.WSF)};
}

// ---- Reading ---------------------------------------------------------------------------------

int16_t ShortOf(const StoreFile& file, const Record& record, size_t number)
{
    const double value = RoundHalfEven(StoredNumberOf(file, record, number));
    return static_cast<int16_t>(std::clamp(value, -32768.0, 32767.0));
}

std::string ReadIdentity(const Record& r, JobIdentification& id)
{
    id.KVNumber = FieldText(r, 1);
    id.ApplicationNumber = FieldText(r, 2);
    id.RouteDescription = FieldText(r, 3);
    id.KVVDescription = FieldText(r, 4);
    id.JobIDDate = FieldText(r, 6);
    id.CompanyName = FieldText(r, 7);
    id.ProcessedBy = FieldText(r, 8);
    return FieldText(r, 5);
}

bool ReadRouteHeader(const StoreFile& file, const Record& r, size_t offset, RouteHeader& header, JobOptions& options)
{
    const int16_t links = std::max<int16_t>(0, ShortOf(file, r, offset + 3));
    header.RouteNumber = FieldText(r, offset + 1);
    header.RouteName = FieldText(r, offset + 2);
    header.NumLinks = links;
    header.ExtraRoadStart = FieldText(r, offset + 4);
    header.ExtraRoadEnd = FieldText(r, offset + 5);
    std::string name, list;
    // The list of ad-hoc structures is the route's: a route stored without one has none.
    options.ExtraStructures.clear();
    if (!SplitExtraStructures(header.RouteName, name, list)) return false;
    header.RouteName = name;
    options.ExtraStructures = list;
    return true;
}

void ReadVehicle(const StoreFile& file, const Record& r, size_t offset, KVVehicle& vehicle)
{
    // Every number first: a damaged one leaves the vehicle as it was.
    KVVehicle v = vehicle;
    const auto number = [&](size_t field) { return StoredNumberOf(file, r, offset + field); };
    v.Number = FieldText(r, offset + 1);
    v.Name = FieldText(r, offset + 2);
    v.NumberOfAxles = std::max<int16_t>(0, ShortOf(file, r, offset + 3));
    v.GrossMass = number(4);
    v.GrossWeight = number(5);
    v.OverallLength = number(6);
    v.OverallHeight = number(7);
    v.OverallWidth = number(8);
    vehicle = std::move(v);
}

void SizeAxles(KVVehicle& v)
{
    const size_t axles = static_cast<size_t>(std::max<int16_t>(0, v.NumberOfAxles)) + 1;
    v.AxleLoad.assign(axles, 0.0);
    v.AxleSpacing.assign(axles, 0.0);
    v.AxleWidth.assign(axles, 0.0);
    v.ModifiedLoad.assign(axles, 0.0);
}

void ReadAxle(const StoreFile& file, const Record& r, size_t offset, KVVehicle& v, size_t axle)
{
    const auto number = [&](size_t field) { return StoredNumberOf(file, r, offset + field); };
    const double load = number(3), spacing = number(4), width = number(5), modified = number(6);
    v.AxleLoad.at(axle) = load;
    v.AxleSpacing.at(axle) = spacing;
    v.AxleWidth.at(axle) = width;
    v.ModifiedLoad.at(axle) = modified;
}

void ReadOptions(const StoreFile& file, const Record& r, size_t offset, JobOptions& options)
{
    JobOptions o = options;
    // Texts trimmed and compared exactly: anything but "True" is False, anything but
    // "False" keeps the forward pass.
    auto is = [&](size_t field, const char* text) { return TrimSpacesAndTabs(FieldText(r, offset + field)) == text; };
    auto number = [&](size_t field) { return StoredNumberOf(file, r, offset + field); };
    o.SpareFlag = is(1, "True");
    o.DefaultDFsOnly = is(2, "True");
    o.TravelDirection = ShortOf(file, r, offset + 3);
    o.ForwardPass = !is(4, "False");
    o.SpareCode = ShortOf(file, r, offset + 5);
    o.UseReducedLoads = is(6, "True");
    o.DFAxleWidth = number(7);
    o.MaxTyres = ShortOf(file, r, offset + 8);
    o.StopAtRestricted = is(9, "True");
    o.ULF = number(10);
    o.WSF = number(11);
    if (o.TravelDirection != 2) o.TravelDirection = o.ForwardPass ? 0 : 1;
    options = std::move(o);
}

// ---- A list of selected structures ------------------------------------------------------------

void StartSelectedStructures()
{
    gLinkPlans.ReDim({{0, 1}, {0, 1}});
    gRouteLinks.at(1).NumStructures = 0;
}

void AddSelectedStructure(const std::string& structureNumber)
{
    RouteLink& link = gRouteLinks.at(1);
    ++link.NumStructures;
    if (link.NumStructures > gLinkPlans.Upper(1)) gLinkPlans.ReDimPreserveLast(link.NumStructures);
    gLinkPlans(1, link.NumStructures) = structureNumber;
}

void MakeSelectedStructuresRoute(RouteHeader& header, RouteLink& link)
{
    link.LinkNumber = kSelectedStructuresLink;
    link.FullName = link.AbbrevName = "Dummy Link";
    link.Included = true;
    link.NotInLinkList = false; // its structures are the list's own
    link.SectionRouteNumber = "N/A";
    link.SectionNumber = 1;
    header.NumSections = 1;
    header.RouteName = kSelectedStructuresRoute;
    header.RouteNumber = "NA";
}

void DisableSelectedStructuresRouteButtons()
{
    for (const char* button : {"cmdAppendLink", "cmdInsAfter", "cmdRouteDelete", "cmdSaveToDatabase"})
        JobEntryForm().SetButtonEnabled(button, false);
}

void MakeSelectedStructuresRoute()
{
    MakeSelectedStructuresRoute(gRouteHeader, gRouteLinks.at(1));
    DisableSelectedStructuresRouteButtons();
}

} // namespace orvex
