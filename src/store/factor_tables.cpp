#include "store/factor_tables.h"

#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/record_file.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/helpers.h"

#include <cmath>
#include <functional>

namespace orvex {

FactorTableError::FactorTableError(const std::filesystem::path& f, const std::string& what, int at)
    : std::runtime_error(what), file(f), line(at)
{
}

std::filesystem::path FactorTablePath(const std::string& fileName)
{
    return FindExistingCase(ProgramFolder() / fileName);
}

namespace {

std::string Quoted(const std::filesystem::path& file) { return "\"" + file.filename().string() + "\""; }

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& problem, int line = 0)
{
    throw FactorTableError(file, "The factor table " + Quoted(file) + " " + problem, line);
}

// Opens a table for reading, or reads `content` under its name; a missing or unreadable
// file is a FactorTableError.
RecordReader OpenTable(const std::filesystem::path& file, const std::string* content)
{
    if (content) return RecordReader(*content, file);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        Fail(file, "is missing from the program folder " + file.parent_path().string() + ".");
    try {
        return RecordReader(file);
    } catch (const FileOpenError& e) {
        Fail(file, "cannot be read (" + std::string(e.what()) + ").");
    }
}

// Runs `read` over an open table; a record it cannot read becomes a FactorTableError
// naming the line.
template <class Read>
void ReadTable(const std::filesystem::path& file, Read read, const std::string* content = nullptr)
{
    RecordReader reader = OpenTable(file, content);
    try {
        read(reader);
    } catch (const RecordError& e) {
        Fail(file, "cannot be read: line " + std::to_string(e.line) + ": " + e.problem + ".", e.line);
    }
}

// A title line and then a record of a label and a count: the head of every table.
long ReadCount(RecordReader& reader)
{
    reader.ReadField();
    return reader.Integer();
}

// The points of the DLA and NT tables: a title, the label and count, a heading, then
// `count` pairs of numbers. Returns the points and, for each, the line it stands on and
// the text of its first field.
std::vector<CurvePoint> ReadCurve(const std::filesystem::path& file, std::vector<int>& lines,
                                  const std::string* content = nullptr, std::vector<std::string>* xTexts = nullptr)
{
    std::vector<CurvePoint> points;
    ReadTable(
        file,
        [&](RecordReader& reader) {
            reader.ReadLine();
            const long count = ReadCount(reader);
            reader.ReadLine();
            for (long i = 0; i < count; ++i) {
                CurvePoint point;
                lines.push_back(reader.Line());
                const Field x = reader.ReadField();
                point.x = reader.NumberOf(x);
                if (xTexts) xTexts->push_back(TrimSpacesAndTabs(x.text));
                point.value = reader.Number();
                points.push_back(point);
            }
        },
        content);
    return points;
}

// Reads the phi table block by block and hands each vehicle line to `visit`, which
// returns true to stop. Record errors pass on to the caller.
void WalkPhiTable(RecordReader& reader,
                  const std::function<bool(long type, const std::string& typeName, const std::string& vehicle,
                                           double phi, int line)>& visit,
                  long* types = nullptr, long* vehicles = nullptr)
{
    reader.ReadLine();
    const long typeCount = ReadCount(reader);
    const long vehicleCount = ReadCount(reader);
    if (types) *types = typeCount;
    if (vehicles) *vehicles = vehicleCount;
    for (long t = 1; t <= typeCount; ++t) {
        const long type = reader.Integer();
        const std::string typeName = reader.Text();
        for (long v = 1; v <= vehicleCount; ++v) {
            const int line = reader.Line();
            const std::string vehicle = reader.Text();
            const double phi = reader.Number();
            if (visit(type, typeName, vehicle, phi, line)) return;
        }
    }
}

} // namespace

// ---- Dynamic load allowance ----------------------------------------------------------

double CurveLookUp(const std::vector<CurvePoint>& p, double x)
{
    const size_t n = p.size();
    if (n == 0) throw std::invalid_argument("a curve without points");
    // A value that is not a number passes every comparison by and would be looked for
    // beyond the table's last point.
    if (std::isnan(x)) throw std::invalid_argument("a curve looked up at a value that is not a number");
    if (x <= p[0].x) return p[0].value;
    if (x >= p[n - 1].x) return p[n - 1].value;
    size_t i = 1;
    while (i < n - 1 && !(x <= p[i].x)) ++i;
    if (x == p[i].x) return p[i].value;
    if (p[i - 1].value == p[i].value) return p[i].value;
    return p[i - 1].value + (p[i].value - p[i - 1].value) * (x - p[i - 1].x) / (p[i].x - p[i - 1].x);
}

double GetDefaultDLA(double frequency)
{
    static const std::vector<CurvePoint> curve = {{1.0, 0.2}, {2.5, 0.4}, {4.5, 0.4}, {6.0, 0.2}};
    return CurveLookUp(curve, frequency);
}

namespace {
std::vector<CurvePoint> DLATable(const std::filesystem::path& file, const std::string* content,
                                 std::vector<int>* pointLines = nullptr)
{
    std::vector<int> lines;
    const std::vector<CurvePoint> points = ReadCurve(file, lines, content);
    if (pointLines) *pointLines = lines;
    if (points.empty()) Fail(file, "holds no points.");
    for (size_t i = 0; i < points.size(); ++i) {
        // A negative allowance would take load off the vehicle at unrestricted speed.
        if (!(points[i].value >= 0))
            Fail(file, "holds a DLA below 0 (line " + std::to_string(lines[i]) + "); an allowance cannot be negative.",
                 lines[i]);
        if (i > 0 && points[i].x < points[i - 1].x)
            Fail(file, "is not in ascending order of frequency (line " + std::to_string(lines[i]) + ").", lines[i]);
    }
    return points;
}
} // namespace

std::vector<CurvePoint> ReadDLATable(const std::filesystem::path& file) { return DLATable(file, nullptr); }

double GetDLAFromFrequency(double frequency)
{
    return CurveLookUp(ReadDLATable(FactorTablePath(kDLATableFile)), frequency);
}

// ---- Phi factors ---------------------------------------------------------------------

namespace {
std::vector<PhiTableType> PhiTable(const std::filesystem::path& file, const std::string* content)
{
    std::vector<PhiTableType> table;
    long types = 0, vehicles = 0;
    ReadTable(
        file,
        [&](RecordReader& reader) {
            WalkPhiTable(
                reader,
                [&](long type, const std::string& typeName, const std::string& vehicle, double phi, int line) {
                    // The ratio check divides the span length by phi: a negative phi turns
                    // the dead-load estimate against the vehicle's own effect, and one of 0
                    // leaves no ratio at all.
                    if (!(phi >= 0))
                        Fail(file,
                             "holds a phi factor below 0 (line " + std::to_string(line) +
                                 "); a phi factor cannot be negative.",
                             line);
                    if (phi == 0)
                        Fail(file,
                             "holds a phi factor of 0 (line " + std::to_string(line) +
                                 "); a phi factor must be above 0.",
                             line);
                    if (table.empty() || table.back().factors.size() == static_cast<size_t>(vehicles))
                        table.push_back(PhiTableType{static_cast<int>(type), typeName, {}});
                    table.back().factors.emplace_back(vehicle, phi);
                    return false;
                },
                &types, &vehicles);
        },
        content);
    if (types < 1) Fail(file, "holds no structure type.");
    if (vehicles < 1) Fail(file, "holds no design vehicle.");
    return table;
}
} // namespace

std::vector<PhiTableType> ReadPhiTable(const std::filesystem::path& file) { return PhiTable(file, nullptr); }

double GetPhiFactor(const std::string& vehicleName, int structureType)
{
    double factor = 10000;
    const std::string wanted =
        (vehicleName == "MS18" || vehicleName == "AASHO") ? std::string("HS20") : UCase(TrimSpacesAndTabs(vehicleName));
    try {
        RecordReader reader(FactorTablePath(kPhiTableFile));
        WalkPhiTable(reader, [&](long type, const std::string&, const std::string& vehicle, double phi, int) {
            if (type != structureType || UCase(TrimSpacesAndTabs(vehicle)) != wanted) return false;
            factor = phi;
            return true;
        });
    } catch (const std::exception&) {
        // A table that cannot be read up to the vehicle lists no factor for it.
    }
    return factor;
}

// ---- NT moment reduction factors -----------------------------------------------------

namespace {
std::string NTFactorRange()
{
    return "  A moment reduction factor must be above 0 and at most " + ShortestText(kMaxNTFactor) +
           " (the usual factors are 1 to 1.25).";
}

std::vector<CurvePoint> NTTable(const std::filesystem::path& file, const std::string* content)
{
    std::vector<int> lines;
    const std::vector<CurvePoint> points = ReadCurve(file, lines, content);
    if (points.size() < 2) Fail(file, "holds fewer than two points; it needs two to give a factor.");
    for (size_t i = 0; i < points.size(); ++i) {
        const std::string factor = ShortestText(points[i].value);
        if (!(points[i].value > 0))
            Fail(file,
                 "holds a factor that is not above 0 (line " + std::to_string(lines[i]) + "): " + factor + "." +
                     NTFactorRange(),
                 lines[i]);
        if (points[i].value > kMaxNTFactor)
            Fail(file,
                 "holds a factor above " + ShortestText(kMaxNTFactor) + " (line " + std::to_string(lines[i]) +
                     "): " + factor + "." + NTFactorRange(),
                 lines[i]);
        if (i > 0 && !(points[i].x > points[i - 1].x))
            Fail(file, "is not in ascending order of axle width (line " + std::to_string(lines[i]) + ").", lines[i]);
    }
    return points;
}
} // namespace

std::vector<CurvePoint> ReadNTTable(const std::filesystem::path& file) { return NTTable(file, nullptr); }

double NTFactor(const std::vector<CurvePoint>& table, double width)
{
    const std::filesystem::path file = kNTTableFile;
    if (table.size() < 2) Fail(file, "holds fewer than two points; it needs two to give a factor.");
    double w0 = table[0].x, f0 = table[0].value;
    double w1 = w0, f1 = f0;
    for (size_t i = 1; i < table.size(); ++i) {
        w1 = table[i].x;
        f1 = table[i].value;
        if (width <= w1) break;
        w0 = w1;
        f0 = f1;
    }
    const double factor = width >= w1 ? f1 : f0 + (f1 - f0) * (width - w0) / (w1 - w0);
    if (!(factor > 0 && factor <= kMaxNTFactor))
        Fail(file, "gives the factor " + ShortestText(factor) + " for the widest axle of " + ShortestText(width) +
                       " m; a factor must be above 0 and at most " + ShortestText(kMaxNTFactor) + ".");
    return factor;
}

double GetNTFactor(double width) { return NTFactor(ReadNTTable(FactorTablePath(kNTTableFile)), width); }

// ---- The options form ----------------------------------------------------------------

std::vector<CurvePoint> ReadDLAPointsForForm(const std::filesystem::path& file)
{
    std::vector<int> lines;
    return ReadCurve(file, lines);
}

PhiTableCells ReadPhiCellsForForm(const std::filesystem::path& file)
{
    PhiTableCells cells;
    ReadTable(file, [&](RecordReader& reader) {
        reader.ReadLine();
        const long types = ReadCount(reader);
        const long vehicles = ReadCount(reader);
        for (long t = 1; t <= types; ++t) {
            reader.ReadField();
            cells.typeNames.push_back(TrimSpacesAndTabs(reader.Text()));
            cells.factors.emplace_back();
            for (long v = 1; v <= vehicles; ++v) {
                const std::string vehicle = TrimSpacesAndTabs(reader.Text());
                if (t == 1) cells.vehicleNames.push_back(vehicle);
                cells.factors.back().push_back(TrimSpacesAndTabs(reader.Text()));
            }
        }
    });
    return cells;
}

NTTableCells ReadNTCellsForForm(const std::filesystem::path& file)
{
    NTTableCells cells;
    std::vector<int> lines;
    for (const CurvePoint& point : ReadCurve(file, lines, nullptr, &cells.widths)) cells.factors.push_back(point.value);
    return cells;
}

size_t DLAPointCount(const std::vector<CellPair>& rows)
{
    size_t count = 0;
    while (count < rows.size() && !rows[count].first.empty() && !rows[count].second.empty()) ++count;
    return count;
}

std::string DLATableText(const std::vector<CellPair>& rows)
{
    const size_t count = DLAPointCount(rows);
    std::string text =
        std::string("DYNAMIC LOAD ALLOWANCE VS FLEXURAL FREQUENCY OF STRUCTURE") + vbCrLf +
        PrintZoneLine({PrintItem("Number of points on curve, "), PrintItem(static_cast<double>(count))}) + vbCrLf +
        "Frequency & DLA values" + vbCrLf;
    for (size_t i = 0; i < count; ++i) text += rows[i].first + "," + rows[i].second + vbCrLf;
    return text;
}

std::string PhiTableText(const PhiTableCells& cells)
{
    std::string text = std::string("STATISTICALLY DERIVED PHI FACTORS FOR DESIGN VEHICLES / STRUCTURE TYPES") + vbCrLf +
                       "Number of structure types," + std::to_string(cells.typeNames.size()) + vbCrLf +
                       "Number of design vehicles," + std::to_string(cells.vehicleNames.size()) + vbCrLf;
    for (size_t t = 0; t < cells.typeNames.size(); ++t) {
        text += std::to_string(t + 1) + "," + cells.typeNames[t] + vbCrLf;
        for (size_t v = 0; v < cells.vehicleNames.size(); ++v) {
            const bool has = t < cells.factors.size() && v < cells.factors[t].size();
            text += cells.vehicleNames[v] + "," + (has ? cells.factors[t][v] : std::string()) + vbCrLf;
        }
    }
    return text;
}

std::string NTTableText(const std::vector<CellPair>& rows)
{
    std::string text = std::string("VEHICLE MOMENT REDUCTION FACTORS FOR DTW (NT) SINGLE LANE BRIDGES") + vbCrLf +
                       "Number of points defining curve," + std::to_string(rows.size()) + vbCrLf +
                       "Width of widest axle in vehicle , Moment reduction factor" + vbCrLf;
    for (const CellPair& row : rows) text += row.first + "," + row.second + vbCrLf;
    return text;
}

void WriteFactorTable(const std::string& fileName, const std::string& text)
{
    const std::filesystem::path file = FactorTablePath(fileName);
    if (fileName == kDLATableFile) {
        std::vector<int> lines;
        const std::vector<CurvePoint> points = DLATable(file, &text, &lines);
        // What the analysis would still read, but no bridge has: an allowance of 1 doubles the
        // vehicle, and a frequency beyond any structure's would place the curve nowhere real.
        for (size_t i = 0; i < points.size(); ++i) {
            const std::string line = "(line " + std::to_string(lines[i]) + ")";
            if (!(points[i].value < 1))
                Fail(file,
                     "holds a DLA of " + ShortestText(points[i].value) + " " + line +
                         "; DLA values must be less than 1.",
                     lines[i]);
            if (!(points[i].x >= 0 && points[i].x <= kMostBridgeFrequency))
                Fail(file,
                     "holds a frequency of " + ShortestText(points[i].x) + " Hz " + line +
                         "; a bridge's frequency lies from 0 to " + ShortestText(kMostBridgeFrequency) + " Hz.",
                     lines[i]);
        }
    } else if (fileName == kPhiTableFile) PhiTable(file, &text);
    else if (fileName == kNTTableFile) NTTable(file, &text);
    ReplaceFile(file, text);
}

// ---- The check before a run ----------------------------------------------------------

std::optional<FactorTableFault> CheckFactorTables()
{
    const std::function<void()> checks[] = {
        [] { ReadDLATable(FactorTablePath(kDLATableFile)); },
        [] { ReadPhiTable(FactorTablePath(kPhiTableFile)); },
        [] { ReadNTTable(FactorTablePath(kNTTableFile)); },
    };
    for (const auto& check : checks) {
        try {
            check();
        } catch (const FactorTableError& e) {
            return FactorTableFault{e.file, "ERROR!  " + std::string(e.what()) + vbCrLf + vbCrLf +
                                                "The analysis cannot be run until the table is mended."};
        }
    }
    return std::nullopt;
}

bool FactorTablesReady()
{
    const auto fault = CheckFactorTables();
    if (!fault) return true;
    MsgBox(fault->message, vbCritical, "ORVEX: Factor Table Error");
    return false;
}

} // namespace orvex
