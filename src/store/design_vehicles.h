// The design and legal vehicle libraries of the database folder, as the analysis reads
// them: "Design Vehicles.txt" and "Design Vehicles Details.txt" (one header record, read
// like any other), "Legal Vehicles.txt" and "Legal Vehicles Details.txt" (two header
// lines, skipped). A vehicle is found by its name, trimmed and without regard to case;
// its axle records must number its axles 1 to n, each once.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orvex {

inline constexpr const char* kDesignVehiclesFile = "Design Vehicles.txt";
inline constexpr const char* kDesignVehicleDetailsFile = "Design Vehicles Details.txt";
inline constexpr const char* kLegalVehiclesFile = "Legal Vehicles.txt";
inline constexpr const char* kLegalVehicleDetailsFile = "Legal Vehicles Details.txt";

// A vehicle of either library with its axle train.
struct LibraryVehicle {
    std::string Name; // as the library spells it
    std::string Description;
    int NumAxles = 0;
    double UDL = 0;                                            // kN/m; design vehicles only
    std::vector<double> AxleLoad = std::vector<double>(1);     // kN, axles 1 to NumAxles
    std::vector<double> AxleDistance = std::vector<double>(1); // m behind axle 1
};

struct VehicleLookup {
    enum Status {
        Found,
        NotListed,    // no record of the name, or one with fewer than one axle
        FileMissing,  // a library file cannot be opened (or the database folder is not set)
        Inconsistent, // a record cannot be read, or the axle records do not number 1 to n once each
        LoadBelow0,   // an axle has a load below 0: no structure can be judged against the vehicle
        OutOfOrder,   // an axle stands ahead of the axle numbered before it: the train is not the vehicle's
    };
    Status status = NotListed;
    LibraryVehicle vehicle; // filled when Found
    std::string problem;    // what is wrong, naming the file, when neither Found nor NotListed
    bool found() const { return status == Found; }
    // Listed whole, but with axles no structure can be judged against.
    bool unusable() const { return status == LoadBelow0 || status == OutOfOrder; }
};

// A UDL field of the design list that holds the word "None" (any case, blanks around it),
// as the editor shows a vehicle without a UDL: a UDL of 0, the one word such a number
// field holds.
bool NoUDLText(const std::string& text);

// The name a structure's design vehicle code is looked for under: trimmed, in capitals,
// "TS-14" as "TS14" and "D&RKM" as "DRKM".
std::string DesignVehicleLookupName(const std::string& code);

// The design vehicle of that code in the library of `databaseFolder`: the first list
// record whose name matches gives the number of axles (rounded to a whole number), and
// every axle record of the name places its axle by number; an axle load below 0
// (LoadBelow0), or an axle that stands ahead of the axle numbered before it (OutOfOrder),
// makes the vehicle unusable, the problem naming the line. A factor in brackets after the
// code ("T44 (0.8)") is the caller's to take off first.
VehicleLookup FindDesignVehicle(const std::filesystem::path& databaseFolder, const std::string& code);
// The same in the database folder of the live settings (gDefaults.DataDirectory).
VehicleLookup FindDesignVehicle(const std::string& code);

// The legal vehicle of that name (trimmed, any case) in the library of `databaseFolder`.
VehicleLookup FindLegalVehicle(const std::filesystem::path& databaseFolder, const std::string& name);
VehicleLookup FindLegalVehicle(const std::string& name);

// The loading code of a design vehicle's description: the text from the first
// "[DLA Type =" on holds "NAASRA", "AUSTROADS" or "AS5100" (tried in that order, exact
// case); "" for none or no marker.
std::string DLATypeOf(const std::string& description);

} // namespace orvex
