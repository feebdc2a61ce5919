// A program installation made for a benchmark: the demo factor tables and vehicle
// libraries, and a structure database of `structures` structures in links of ten, a
// third of them continuous (some without capacities, so judged against their design
// vehicle and, on slabs, their legal vehicle). The job takes a route over every
// `every`-th structure of the database with a nine-axle vehicle.
#pragma once

#include "platform/record_file.h"
#include "structure_files.h"
#include "platform/system.h"
#include "store/job.h"
#include "store/settings.h"
#include "store/structure.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace orvex::bench {

// Both the links file and the job's route are cut into links of this size, and whole links only:
// structures left over after the last full ten belong to no link.
constexpr int kPerLink = 10;

// The demo installation of the source tree.
inline const std::filesystem::path kDemo = ORVEX_DATA;

// Structures count from 0, so the default 500 are numbered 70000 to 70499. The structure files,
// the links file and the route all take their numbers from here, which keeps them in agreement.
inline std::string Number(int n) { return std::to_string(70000 + n); }

// Continuous: every third structure. Of those, one in four has no capacities: a girder
// bridge or (every other one) a slab that names a legal vehicle.
inline bool Continuous(int n) { return n % 3 == 0; }
// This picks n = 9, 21, 33, 45 and so on: 9 / 3 = 3 and 3 % 4 = 3, while n = 12 gives 4 % 4 = 0
// and keeps its capacities.
inline bool WithoutCapacities(int n) { return Continuous(n) && (n / 3) % 4 == 3; }
// Integer division by 12 numbers the structures without capacities 0, 1, 2 and so on, and the odd
// ones are slabs: 9 / 12 = 0 is a girder bridge, 21 / 12 = 1 a slab, 33 / 12 = 2 a girder bridge
// again.
inline bool Slab(int n) { return WithoutCapacities(n) && (n / 12) % 2 == 1; }

// Constructing it fills the folders and points the process at the program folder; SetJob then
// fills the global job state from the same paths and structure count. That state is shared by the
// whole process, so use one installation at a time and keep it alive while its files are being
// read.
class Installation {
public:
    explicit Installation(int structures = 500) : structures_(structures)
    {
        // mkdtemp writes the name it chose over the six X characters, so the pattern has to be a
        // modifiable string and is the folder's path afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "orvex-route-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root = pattern;
        program = root / "Program";
        database = root / "Database";
        temp = root / "TempFiles";
        // The folders must exist before the copies and the writers below, because neither
        // copy_file nor ofstream creates a missing directory.
        for (const auto& folder : {program, database, temp}) std::filesystem::create_directories(folder);
        for (const char* table : {"DLA-FREQ.DAT", "PHI-FACT.DAT", "NT-FACT.DAT"})
            std::filesystem::copy_file(kDemo / table, program / table);
        // The vehicle libraries go beside the structure files, in the folder SetJob names as the
        // data directory; the factor tables above go to the program folder.
        for (const char* library : {"Design Vehicles.txt", "Design Vehicles Details.txt", "Legal Vehicles.txt",
                                    "Legal Vehicles Details.txt", "Design Vehicle Lane Reduction Factors.txt"})
            std::filesystem::copy_file(kDemo / "Database" / library, database / library);
        WriteStructures();
        WriteLinks();
        SetProgramFolder(program);
    }
    ~Installation()
    {
        // The program folder is reset first, so that the setting does not go on naming a folder
        // that is being removed. The error_code overload keeps a failed removal from throwing out
        // of the destructor.
        SetProgramFolder({});
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // The job: settings, the route of every `every`-th structure and a nine-axle vehicle.
    void SetJob(int every = 1) const
    {
        // Each group of globals is reset before it is filled, so nothing from an earlier job
        // carries over into this one.
        gDefaults = {};
        gDefaults.DataDirectory = database.string();
        gDefaults.TempDir = temp.string();
        gDefaults.NumVehMovementIncs = 50;
        gDefaults.DLA10 = 0.1;
        gDefaults.DLA5 = 0.05;
        gDefaults.workingoverstress = 140;
        // The width factors as the settings reader leaves a file that names none (the run
        // refuses factors of 0); the vehicle's width-modified loads are set below.
        gDefaults.C1 = 1.0;
        gDefaults.C2 = 3.0;
        gDefaults.W1 = 3.0;
        gJobID = {};
        gJobID.KVNumber = "KV0500";
        gJobID.CompanyName = "Bench Haulage";
        gJobID.KVVDescription = "Nine-axle low loader";
        gJobOptions = {};
        gJobOptions.WSF = 140;
        gJobOptions.ULF = 1.5;
        gJobOptions.ForwardPass = true;
        gJobOptions.TravelDirection = 0;
        gJobOptions.DFAxleWidth = 2.5;
        gJobOptions.MaxTyres = 8;
        gCurrentKVV = {};
        gCurrentKVV.Name = "Low loader";
        gCurrentKVV.OverallWidth = 3.5;
        gCurrentKVV.OverallHeight = 4.3;
        gCurrentKVV.NumberOfAxles = 9;
        // Axles count from 1 and entry 0 is a filler, so nine axles need ten entries in each of
        // these lists. The nine loads add up to 78.
        gCurrentKVV.AxleLoad = {0, 6, 9, 9, 8, 8, 8, 10, 10, 10};
        gCurrentKVV.AxleSpacing = {0, 0, 3.7, 1.3, 5.2, 1.3, 1.3, 6.1, 1.3, 1.3};
        gCurrentKVV.AxleWidth = std::vector<double>(10, 2.5);
        gCurrentKVV.ModifiedLoad = gCurrentKVV.AxleLoad;

        // Both divisions round down. With 500 structures and every = 7 there are 71 candidates,
        // hence 7 links and 70 structures on the route. `every` must be at least 1, and the links
        // may not exceed 998, the limit of LinkNumber: 20,000 structures need every = 3 or more.
        const int routeStructures = structures_ / every;
        const int links = routeStructures / kPerLink;
        gRouteHeader = {};
        gRouteHeader.RouteNumber = "NA";
        gRouteHeader.RouteName = "Bench route";
        gRouteHeader.NumLinks = static_cast<int16_t>(links);
        // Entry 0 is a placeholder, so that link l sits at index l, matching the first index of
        // gLinkPlans.
        gRouteLinks.assign(1, RouteLink{});
        gLinkPlans.ReDim({{0, links}, {0, kPerLink}});
        for (int l = 1; l <= links; ++l) {
            RouteLink link;
            link.LinkNumber = LinkNumber(l);
            link.FullName = "Link " + std::to_string(l);
            link.AbbrevName = "L" + std::to_string(l);
            link.NumStructures = kPerLink;
            link.Included = true;
            gRouteLinks.push_back(link);
            // Position k of link l is the route's structure (l - 1) * 10 + k - 1, counted from 0;
            // with every = 7, l = 2 and k = 1 that is 10 * 7 = 70, number 70070. Only with every =
            // 1 do the links hold the same structures as in the links file. A multiple of 3 gives
            // a route of continuous structures only.
            for (int k = 1; k <= kPerLink; ++k) gLinkPlans(l, k) = Number(((l - 1) * kPerLink + k - 1) * every);
        }
    }

    int Structures() const { return structures_; }
    // The size of the structure files on the disk.
    uintmax_t DatabaseBytes() const
    {
        uintmax_t bytes = 0;
        // Only names that begin with VAZ count, which leaves out the links files and the vehicle
        // libraries in the same folder.
        for (const auto& entry : std::filesystem::directory_iterator(database))
            if (entry.path().filename().string().rfind("VAZ", 0) == 0) bytes += entry.file_size();
        return bytes;
    }

    std::filesystem::path root, program, database, temp;

private:
    int structures_;

    static std::string LinkNumber(int l)
    {
        // A link's number is its two end nodes, each padded to three digits, so link 7 is 007008
        // and ends where link 8 begins. A node above 999 would make the padding length wrap round,
        // as it is unsigned, so l may be 998 at most.
        const auto node = [](int n) { return std::string(3 - std::to_string(n).size(), '0') + std::to_string(n); };
        return node(l) + node(l + 1);
    }

    void WriteStructures() const
    {
        // The streams are local, so they are flushed and closed on return, before DatabaseBytes or
        // a reader looks at the files.
        std::ofstream vaz[7];
        OpenStructureFiles(vaz, database);
        for (int n = 0; n < structures_; ++n) {
            const std::string no = Number(n);
            const bool continuous = Continuous(n), slab = Slab(n);
            // A slab differs from the other structures here, in the twelfth field of its VAZ1
            // record, and in the fifth field and first group's note in VAZ2.
            const std::string comments2 = slab ? "[LEGAL VEHICLE = B-DOUBLE]" : "";
            vaz[0] << StoreRecord({no,
                                   "Bridge " + no,
                                   "Somewhere",
                                   "A1",
                                   "Road",
                                   "T44",
                                   "1995",
                                   "3",
                                   "3",
                                   "101",
                                   "0",
                                   slab ? "3" : "1",
                                   "1",
                                   "1",
                                   continuous ? "0" : "1",
                                   "0",
                                   "0",
                                   "5.5",
                                   "9.5",
                                   "0",
                                   "8.5",
                                   "",
                                   comments2,
                                   "True",
                                   "False",
                                   "1",
                                   "True"})
                   << "\r\n";
            const double lengths[3] = {18, 24, 18};
            for (int g = 1; g <= 3; ++g) {
                const std::string notes = slab && g == 1 ? "[B]" : g == 2 ? "*V=900 *RU=2500" : "";
                vaz[1] << StoreRecord({no, std::to_string(g), "1", std::to_string(lengths[g - 1]), slab ? "0" : "2.1",
                                       "0", "0", notes, "0"})
                       << "\r\n";
                // A simply supported group has one capacity record in VAZ3 and is then finished; a
                // continuous one has eleven section records in VAZ4 and one record in VAZ5
                // instead.
                if (!continuous) {
                    vaz[2] << StoreRecord({no, std::to_string(g), "1", "3000", "2500", "2000"}) << "\r\n";
                    continue;
                }
                const bool capacities = !WithoutCapacities(n);
                // A structure without capacities still gets all eleven sections, with zeros for
                // the six capacities but its stiffness-like fifth field kept: 45000 for sections 1
                // to 8 and 65000 for 9 to 11.
                for (int s = 1; s <= 11; ++s)
                    vaz[3] << StoreRecord({no, std::to_string(g), "1", std::to_string(s), s > 8 ? "65000" : "45000",
                                           capacities ? "1500" : "0", capacities ? "-2100" : "0",
                                           capacities ? "2500" : "0", capacities ? "-3000" : "0",
                                           capacities ? "2100" : "0", capacities ? "-2900" : "0"})
                           << "\r\n";
                vaz[4] << StoreRecord({no, std::to_string(g), "1", "", g == 3 ? "*R=1200" : "", "0", "0"}) << "\r\n";
            }
            vaz[5] << StoreRecord({no, "2.4", "8", "1.7", "1.5", "1.3"}) << "\r\n";
            vaz[6] << StoreRecord({no, "-33.1", "151.2"}) << "\r\n";
        }
    }

    void WriteLinks() const
    {
        // Binary mode keeps the written line ends as they are on any platform.
        std::ofstream kvl1(database / "KVL1.txt", std::ios::binary), kvl2(database / "KVL2.txt", std::ios::binary);
        kvl1 << StoreRecord({"Link No", "Full Name", "Abbreviated Name", "No of Structures"}) << "\r\n";
        kvl2 << StoreRecord({"Link No", "Position", "Structure No"}) << "\r\n";
        // Node codes have three digits: the links file holds the first 998 links.
        for (int l = 1; l <= std::min(structures_ / kPerLink, 998); ++l) {
            kvl1 << StoreRecord(
                        {LinkNumber(l), "Link " + std::to_string(l), "L" + std::to_string(l), std::to_string(kPerLink)})
                 << "\r\n";
            for (int k = 1; k <= kPerLink; ++k)
                kvl2 << StoreRecord({LinkNumber(l), std::to_string(k), Number((l - 1) * kPerLink + k - 1)}) << "\r\n";
        }
    }
};

} // namespace orvex::bench
