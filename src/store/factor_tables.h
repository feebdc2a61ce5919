// The factor tables of the program folder and the look-ups in them: the dynamic load
// allowance (DLA) of a span for its first flexural frequency ("DLA-FREQ.DAT", or the
// built-in curve), the phi factor of a design vehicle for a girder type
// ("PHI-FACT.DAT"), and the moment reduction factor of NT timber bridges for the
// vehicle's widest axle ("NT-FACT.DAT").
//
// Each look-up that uses a file reads it anew, so a table saved from the options form
// takes effect at the next look-up. The analysis checks the three tables once before a
// run (CheckFactorTables) and refuses to start with a box naming a table it cannot use.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace orvex {

inline constexpr const char* kDLATableFile = "DLA-FREQ.DAT";
inline constexpr const char* kPhiTableFile = "PHI-FACT.DAT";
inline constexpr const char* kNTTableFile = "NT-FACT.DAT";

// A factor table that is missing or cannot be used. `what` is a sentence for the user
// that names the file; `line` is the file's line at fault (0 when the fault is not one
// line's).
class FactorTableError : public std::runtime_error {
public:
    FactorTableError(const std::filesystem::path& file, const std::string& what, int line = 0);
    std::filesystem::path file;
    int line = 0;
};

// One point of a piecewise-linear curve: x (frequency in Hz, or axle width in m) and
// the value there (DLA as a fraction, or the moment reduction factor).
struct CurvePoint {
    double x = 0;
    double value = 0;
    bool operator==(const CurvePoint&) const = default;
};

// A table file of the program folder, found whatever its letter case.
std::filesystem::path FactorTablePath(const std::string& fileName);

// ---- Dynamic load allowance ----------------------------------------------------------

// The piecewise-linear look-up both DLA functions share, over points in ascending order
// of x: the first value at or below the first x, the last at or above the last x, a
// point's own value at its x, a straight line between neighbours otherwise. At least one
// point.
double CurveLookUp(const std::vector<CurvePoint>& points, double x);

// The DLA of the built-in curve (1.0 Hz 0.2, 2.5 Hz 0.4, 4.5 Hz 0.4, 6.0 Hz 0.2).
double GetDefaultDLA(double frequency);

// The points of a DLA table file. Throws FactorTableError when the file is missing or
// cannot be read, holds no points, a DLA below 0, or its frequencies descend.
std::vector<CurvePoint> ReadDLATable(const std::filesystem::path& file);

// The DLA of "DLA-FREQ.DAT" for a frequency in Hz, read anew at every call; a frequency
// outside the table takes the DLA of its nearer end. Throws FactorTableError as
// ReadDLATable does.
double GetDLAFromFrequency(double frequency);

// ---- Phi factors ---------------------------------------------------------------------

struct PhiTableType {
    int number = 0; // the type's position, 1 to T: the girder type code
    std::string name;
    std::vector<std::pair<std::string, double>> factors; // vehicle name as written, phi
};

// The whole of a phi table file. Throws FactorTableError when the file is missing,
// shorter than its counts promise, holds a value that is not a number or a phi factor
// that is not above 0, or has no structure type or no design vehicle.
std::vector<PhiTableType> ReadPhiTable(const std::filesystem::path& file);

// The phi factor listed for the vehicle in the block of `structureType` in
// "PHI-FACT.DAT"; 10000 when none is listed or the file cannot be read up to it.
// Exactly "MS18" and "AASHO" are looked for as "HS20"; other names trimmed, in capitals.
double GetPhiFactor(const std::string& vehicleName, int structureType);

// ---- NT moment reduction factors -----------------------------------------------------

// The largest moment reduction factor the NT table takes. The factor divides the Kavari
// vehicle's axle loads on a single-lane timber deck, by how far its widest axle spreads
// the load across the deck: the usual factors run from 1.000 at 2.5 m to 1.250 at 5 m, so
// doubling the axle width takes a fifth off. A factor above 2 would take more than half
// of the vehicle off a deck that carries the whole of it in its one lane; and a point
// slipped (10 or 12.5 for 1.0 or 1.25) would pass bridges the vehicle overloads.
inline constexpr double kMaxNTFactor = 2;

// The points of an NT table file. Throws FactorTableError when the file is missing or
// cannot be read, holds fewer than two points, a factor that is not above 0 or is above
// kMaxNTFactor, or widths that do not ascend.
std::vector<CurvePoint> ReadNTTable(const std::filesystem::path& file);

// The moment reduction factor for the widest axle `width` (m): a straight line between
// the two points that enclose it, the last point's factor at or beyond the last width,
// and the first interval extended below the first width. Throws FactorTableError for a
// table of fewer than two points, and when the factor found is not above 0 or is above
// kMaxNTFactor (a width far below the table can extend the first interval beyond either,
// and the factor divides the axle loads).
double NTFactor(const std::vector<CurvePoint>& table, double width);

// NTFactor of "NT-FACT.DAT", read anew.
double GetNTFactor(double width);

// ---- The options form: the tables as its grids show them, and the writers -----------

// What the options form shows of each table, read without the analysis's tests of
// usability, so that a table the analysis refuses still shows and can be mended. Each
// throws FactorTableError for a file that is missing or cannot be read as a table.
// The DLA points (as many as the count says, numbers).
std::vector<CurvePoint> ReadDLAPointsForForm(const std::filesystem::path& file);
// The phi table: type names, vehicle names (from the first block) and factors as the
// file's texts, trimmed (factors[t][v] for type t and vehicle v, from 0).
struct PhiTableCells {
    std::vector<std::string> typeNames;
    std::vector<std::string> vehicleNames;
    std::vector<std::vector<std::string>> factors;
    bool operator==(const PhiTableCells&) const = default;
};
PhiTableCells ReadPhiCellsForForm(const std::filesystem::path& file);
// The NT points: widths as the file's texts, trimmed, and factors as numbers.
struct NTTableCells {
    std::vector<std::string> widths;
    std::vector<double> factors;
    bool operator==(const NTTableCells&) const = default;
};
NTTableCells ReadNTCellsForForm(const std::filesystem::path& file);

// The grids' cells as the files hold them. A DLA table holds the rows before the first
// row with an empty cell; the phi blocks are numbered 1 to T by their position.
using CellPair = std::pair<std::string, std::string>;
size_t DLAPointCount(const std::vector<CellPair>& rows);
std::string DLATableText(const std::vector<CellPair>& rows);
std::string PhiTableText(const PhiTableCells& cells);
std::string NTTableText(const std::vector<CellPair>& rows);

// Replaces the table `fileName` of the program folder with `text`, only when the
// analysis's reader of that table accepts the text (otherwise every later analysis would
// refuse to start): a refused text throws FactorTableError with the reader's message and
// the old file stays; a failed write throws FileWriteError and the old file stays. A DLA
// table is refused too for an allowance of 1 or more (as the settings' DLAs are) or a
// frequency outside 0 to kMostBridgeFrequency, naming the line.
inline constexpr double kMostBridgeFrequency = 100; // Hz: the stiffest short span stays far below it
void WriteFactorTable(const std::string& fileName, const std::string& text);

// ---- The check before a run ----------------------------------------------------------

struct FactorTableFault {
    std::filesystem::path file;
    std::string message; // the box text, naming the file
};

// Whether the three tables can be used: each must be present and readable, the DLA
// table must hold a point and no negative DLA, the phi table a type, a vehicle and phi
// factors above 0, the NT table two points and factors above 0 and up to kMaxNTFactor.
// The first fault found (in the order DLA, phi, NT), or nothing.
std::optional<FactorTableFault> CheckFactorTables();

// CheckFactorTables, showing the fault in a box; true when the tables can be used.
bool FactorTablesReady();

} // namespace orvex
