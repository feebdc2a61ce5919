/*
 * Compares the moments and shears a job's vehicle causes on simple spans with those of design
 * vehicles or of stored envelopes. CalcSimpleSpanLoadRatios is the outer step that shows message
 * boxes and writes reports; ComputeSimpleSpanLoadRatios does the calculation in order: spans, job
 * vehicle, then one column per comparison row. Trouble that spoils the whole study is thrown as
 * LoadRatioError, while trouble with one envelope becomes a warning and leaves empty values in its
 * column. Axle lists count from 1, with slot 0 as a placeholder.
 */
#include "vehicles/load_ratio.h"

#include "platform/paths.h"
#include "platform/record_file.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "vehicles/vehicle_library.h"
#include "store/helpers.h"
#include "vehicles/envelope_rows.h"
#include "vehicles/load_ratio_reports.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace orvex {

namespace {

constexpr double kNewtonsPerTonne = 9.8; // kN per tonne of axle load

// Gives 0 for an index outside the list, so a vehicle whose lists are shorter than its axle count
// gets zeros instead of a read past the end.
double At(const std::vector<double>& values, int index)
{
    return index >= 0 && static_cast<size_t>(index) < values.size() ? values[index] : 0.0;
}

std::filesystem::path StudyDatabaseFile(const std::string& dataDirectory, const std::string& name)
{
    return FileIn(dataDirectory, name, "DataDirectory");
}

} // namespace

// Reads one design vehicle's UDL and axles. vehName must already be in capitals and without outer
// blanks, because the stored names are brought to that form before the comparison. Missing
// folders, unreadable files and unsound rows all end in a LoadRatioError that names the vehicle. A
// vehicle with no matching list entry keeps the UDL it was constructed with.
DesignColumnVehicle ReadDesignColumn(const std::string& dataDirectory, const std::string& vehName)
{
    // Never returns: each call throws, so the code after a call runs only when the check has
    // passed.
    const auto fail = [&](const std::string& why) {
        throw LoadRatioError("ERROR!" + std::string(vbCrLf) + why + vbCrLf + "Vehicle: " + vehName + vbCrLf +
                             "No ratios have been calculated.");
    };
    DesignColumnVehicle vehicle;
    std::filesystem::path folder;
    try {
        folder = FolderSetting(dataDirectory, "DataDirectory");
    } catch (const EmptySettingError&) {
        fail("The design vehicle library cannot be read: the database folder is not set.");
    }
    try {
        for (const VehicleListEntry& entry : ReadVehicleList(VehicleLibrary::Design, ListStart::FirstLine, folder)) {
            // The first matching entry wins. The UDL text becomes a number only for that entry, so
            // another vehicle's text plays no part.
            if (UCase(Trim(entry.Name)) == vehName) {
                vehicle.UDL =
                    ReadingFile(LibraryListFile(VehicleLibrary::Design, folder), [&] { return Val(entry.UDL); });
                break;
            }
        }
        const StoreFile axleFile = LibraryAxleFile(VehicleLibrary::Design, folder);
        for (const VehicleAxleRow& row : ReadAxleRows(VehicleLibrary::Design, vehName, folder)) {
            // Rows named with other blanks or letters than the study's capitals belong to the
            // vehicle only when the study would have matched them.
            if (UCase(Trim(row.Name)) != vehName) continue;
            // Axles must be numbered 1, 2, 3 without gaps or repeats. With two axles read, 3 is
            // expected, and a row numbered 4 or a second 2 stops the study.
            const long expected = vehicle.train.NumAxles() + 1;
            if (row.Axle() != expected)
                fail("The axle rows of " + axleFile.path.string() + " are out of order at line " +
                     std::to_string(row.Line) + ": axle " + Trim(row.AxleNumber) + " where axle " +
                     std::to_string(expected) + " should stand.");
            // A load below 0 gives the column moments no vehicle makes, and ratios of no sign.
            if (!(row.LoadValue() >= 0))
                fail("Axle " + Trim(row.AxleNumber) + " has a load of " + ShortestText(row.LoadValue()) +
                     " kN at line " + std::to_string(row.Line) + " of " + axleFile.path.string() +
                     ".  An axle load cannot be below 0: mend the vehicle in the design vehicle editor.");
            // The effects are searched for with each axle behind the one before it.
            if (expected > 1 && !(row.DistanceValue() >= vehicle.train.AxlePosition.back()))
                fail("Axle " + Trim(row.AxleNumber) + " stands at " + ShortestText(row.DistanceValue()) +
                     " m at line " + std::to_string(row.Line) + " of " + axleFile.path.string() + ", ahead of axle " +
                     std::to_string(expected - 1) + " at " + ShortestText(vehicle.train.AxlePosition.back()) +
                     " m.  An axle cannot stand ahead of the axle before it: mend the vehicle in the design vehicle "
                     "editor.");
            // Force and position are added together so that both lists keep the same length; the
            // checks above rely on it, taking the next axle number from the train and the previous
            // position from its last entry.
            vehicle.train.AxleForce.push_back(row.LoadValue());
            vehicle.train.AxlePosition.push_back(row.DistanceValue());
        }
    } catch (const DatabaseFileError& e) {
        fail(e.what());
    }
    return vehicle;
}

// Splits a column name into the capital name used for look-ups and the star flag: "t44*" gives
// "T44" with starred true. Only a star at the very end counts, and the name is then cut at its
// first star. The flag is set on every call, whatever it held before.
std::string ColumnVehicleName(const std::string& name, bool& starred)
{
    const std::string upper = UCase(name);
    starred = !upper.empty() && upper.back() == '*';
    return starred ? upper.substr(0, upper.find('*')) : upper;
}

namespace {

std::optional<double> Ratio(double kv, const std::optional<double>& design)
{
    // No ratio for a missing or zero design value. The empty result keeps a division by zero out
    // of the tables.
    if (!design || *design == 0) return std::nullopt;
    return kv / *design;
}

} // namespace

// ---- Simple-span effects --------------------------------------------------------------

LoadEffects CalcSimpleSpanEffects(const AxleTrain& train, double L)
{
    // Built on the first call and kept: the fractions 0.40, 0.45, 0.50, 0.55 and 0.60 of the span,
    // the sections where the largest moment is sought.
    static const std::vector<double> sections = [] {
        std::vector<double> fractions;
        for (int k = 1; k <= 5; ++k) fractions.push_back(0.35 + 0.05 * k);
        return fractions;
    }();
    return {LargestMoment(train, L, sections), EndShears(train, L).Vmax};
}

// ---- DLA factors ----------------------------------------------------------------------

DesignDLAClass DesignDLAClassOf(const std::string& vehName, bool starred, std::optional<int16_t> t44Method)
{
    // A method that is not set counts as 0. It matters only for T44 and W7.
    const int method = t44Method.value_or(0);
    if (vehName == "S1600") return kDLANone;
    if (vehName == "A160") return kDLAFixed;
    if (vehName == "AASHO" || vehName == "A14" || vehName == "DRKM" || vehName == "HS20" || vehName == "MS18")
        return kDLANaasra;
    if (vehName == "M1600") return kDLAAustroads;
    if (vehName == "T44" || vehName == "W7") {
        if (method == 0) return kDLANaasra;
        if (method == 1) return kDLAAustroads;
        // Any other method lets the star decide. ComputeSimpleSpanLoadRatios makes such a pair of
        // columns for method 2, so one vehicle appears under both rules.
        return starred ? kDLAAustroads : kDLANaasra;
    }
    return kDLAUser;
}

// Gives the mark put after a column's name when DLA is included, showing which rule its factor
// came from. The empty text is reached only by a value outside the enumeration.
std::string DLASymbol(DesignDLAClass dlaClass)
{
    switch (dlaClass) {
    case kDLANone: return " (4)";
    case kDLANaasra: return " (2)";
    case kDLAAustroads: return " (3)";
    case kDLAUser: return " (5)";
    case kDLAFixed: return " (6)";
    }
    return "";
}

double NaasraFactor(double L)
{
    // Falls with the span and is held between 1.1 and 1.3. A 40 m span gives 1 + 16 / 80 = 1.2;
    // below about 13.3 m the upper limit holds, and above 120 m the lower one.
    double f = 1 + 16 / (L + 40);
    if (f > 1.3) f = 1.3;
    else if (f < 1.1) f = 1.1;
    return f;
}

// Looks the curve up at two points and takes the larger result: a 12 m span is looked up at 9 and
// 11. L is a divisor and must not be 0.
double AustroadsFactor(double L) { return 1 + std::max(GetDefaultDLA(108 / L), GetDefaultDLA(132 / L)); }

double DesignDLAFactor(DesignDLAClass dlaClass, double L, double desVehDLA)
{
    switch (dlaClass) {
    case kDLANone: return 1;
    case kDLANaasra: return NaasraFactor(L);
    case kDLAAustroads: return AustroadsFactor(L);
    // desVehDLA is the whole factor, not an addition to 1. The study has already replaced a
    // setting of 0 by the default.
    case kDLAUser: return desVehDLA;
    case kDLAFixed: return 1.3;
    }
    return 1;
}

double StudyPhiFactor(const std::string& vehName)
{
    // Only a negative phi is refused. A phi of 0 passes and is dealt with in CalcRatioWithDL.
    const double phi = GetPhiFactor(vehName, 1);
    if (phi < 0)
        throw LoadRatioError("ERROR!  The factor table \"" + std::string(kPhiTableFile) + "\" holds a phi factor of " +
                             ShortestText(phi) + " for " + vehName + "; a phi factor cannot be negative." + vbCrLf +
                             "No ratios have been calculated.");
    return phi;
}

double KVDLAFactor(double L, double kvVehDLA, const std::vector<CurvePoint>& dlaTable)
{
    // A setting other than 0 is the whole factor and the table is not touched, so the caller may
    // pass an empty one. With 0 the larger of two look-ups is added to 1.
    if (kvVehDLA != 0) return kvVehDLA;
    return 1 + std::max(CurveLookUp(dlaTable, 108 / L), CurveLookUp(dlaTable, 132 / L));
}

// ---- Design vehicles ------------------------------------------------------------------

LoadEffects DesignVehicleEffects(const DesignColumnVehicle& vehicle, const std::string& vehName, bool starred, double L)
{
    const AxleTrain& train = vehicle.train;
    LoadEffects e;
    // A single axle on a span of up to 4 m is worked out directly: an axle of 80 kN on 4 m gives a
    // moment of 80 at midspan and a shear of 80 at the support.
    if (L <= 4 && train.NumAxles() == 1) {
        e.moment = train.AxleForce[1] * L / 4;
        e.shear = train.AxleForce[1];
    } else {
        e = CalcSimpleSpanEffects(train, L);
    }
    // The three branches exclude each other: the vehicle's own UDL is added only where neither
    // lane load applies. A T44 of 10 m or less therefore still gets a UDL from the library if it
    // has one.
    if (vehName == "T44" && L > 10) {
        // For 20 m without the star, the lane moment is 625 + 530 = 1155 and the lane shear 125 +
        // 53 = 178. With the star they are 1375 and 200. Moment and shear are compared separately,
        // so one may come from the lane load and the other from the axles.
        const double P = starred ? 150 : 106;
        const double laneMoment = 12.5 * (L * L) / 8 + P * L / 4;
        const double laneShear = 12.5 * L / 2 + P / 2;
        if (laneMoment > e.moment) e.moment = laneMoment;
        if (laneShear > e.shear) e.shear = laneShear;
    } else if (vehName == "HS20" && L > 8.53) {
        // The same comparison with other figures: at 10 m the moment is 116.875 + 200.5 = 317.375
        // and the shear 46.75 + 40.1 = 86.85.
        const double laneMoment = 9.35 * (L * L) / 8 + 80.2 * L / 4;
        const double laneShear = 9.35 * L / 2 + 40.1;
        if (laneMoment > e.moment) e.moment = laneMoment;
        if (laneShear > e.shear) e.shear = laneShear;
    } else if (vehicle.UDL > 0) {
        // Here the load acts together with the axles, so it is added and not compared. A UDL of 6
        // on 10 m adds 75 to the moment and 30 to the shear.
        e.moment = e.moment + vehicle.UDL * (L * L) / 8;
        e.shear = e.shear + vehicle.UDL * L / 2;
    }
    return e;
}

// Adds the same dead load effect to both sides of the ratio, which draws it towards 1. With phi
// 100, L 20, a design effect of 500 and a vehicle effect of 600, DL is 100 and the result 700 /
// 600 = 1.167 instead of 1.2. designEffect must not be 0; the caller checks it.
double CalcRatioWithDL(double phi, double L, double designEffect, double kvEffect)
{
    // A phi of 0 would divide by zero. 10000 makes the dead load so small that the ratio is nearly
    // the plain one.
    if (phi == 0) phi = 10000;
    const double DL = L * designEffect / phi;
    return (kvEffect + DL) / ((L / phi + 1) * designEffect);
}

// ---- Spans and envelopes --------------------------------------------------------------

std::optional<std::vector<double>> ReadStandardSpans(const std::filesystem::path& file)
{
    // The first line of the file is skipped and the first field of the second holds all the
    // lengths, separated by commas. Nothing is returned when the file cannot be opened; a length
    // that is no number throws.
    std::string text;
    int line = 2;
    try {
        RecordReader reader(file);
        if (!reader.AtEndStrict()) reader.ReadLine();
        line = reader.Line();
        if (!reader.AtEnd()) text = reader.ReadField().text;
    } catch (const UnfinishedChangeError& e) {
        // The file is there, so not "does not exist": why it cannot be read now.
        throw LoadRatioError("ERROR!" + std::string(vbCrLf) + "The file  '" + file.filename().string() +
                             "'  cannot be read." + vbCrLf + e.why);
    } catch (const FileOpenError&) {
        return std::nullopt;
    } catch (const RecordError&) {
        // An unclosed quote: whatever the line holds is taken as it stands.
    }
    // Each length is a number as a whole, blanks alone 0 (a trailing comma); taken as its
    // leading digits, "1O" would be a study of a 1 m span.
    std::vector<double> spans;
    // The part after the last comma is handled as well, so "10,20," gives three entries, the last
    // one blank. Zero entries stay in the list because ReadDesignEnvelope pairs envelope rows with
    // spans by their place in it.
    for (size_t start = 0;;) {
        const size_t comma = text.find(',', start);
        const std::string length = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // The value is thrown away. The call is there only for its overflow exception, so that a
        // number too large gets its own message before the test below.
        try {
            (void)Val(length);
        } catch (const NumberOverflow& e) {
            throw LoadRatioError("ERROR!" + std::string(vbCrLf) + "The file " + file.string() +
                                 " cannot be read: " + e.what() + ".");
        }
        const std::optional<double> span = StoredNumber(length);
        if (!span)
            throw LoadRatioError("ERROR!" + std::string(vbCrLf) + "The file " + file.string() +
                                 " cannot be read: line " + std::to_string(line) + ": the span length \"" +
                                 Trim(length) + "\" is not a number." + vbCrLf + "No ratios have been calculated.");
        spans.push_back(*span);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return spans;
}

// Rounds the number of steps to the nearest whole one and adds the starting span. From 10 to 20 by
// 2.5 is 4 steps and 5 spans; by 3 it is 3.33 steps and 4 spans, ending at 19.
double RangeSpanCount(double first, double last, double increment) { return Int((last - first) / increment + 0.5) + 1; }

std::vector<double> SpanSet(int spanMode, double first, double last, double increment,
                            const std::vector<double>& standardSpans)
{
    if (spanMode == 1) {
        std::vector<double> spans;
        // Keeps the file's order and repeats. ReadDesignEnvelope filters the list with the same
        // test and relies on the two results matching place by place.
        std::copy_if(standardSpans.begin(), standardSpans.end(), std::back_inserter(spans), IsStudySpan);
        return spans;
    }
    // Any mode other than 1 and 2 is a single span, and the other range values are ignored.
    if (spanMode != 2) return {first};
    const double count = RangeSpanCount(first, last, increment);
    // Written as a negated comparison so that a count that is not a number, as from an increment
    // of 0, is refused too, before the conversion to int.
    if (!(count <= kMaxRangeSpans)) throw std::length_error("a range of more than 32767 spans");
    std::vector<double> spans;
    // Each span is worked out from the first, not from the one before, so rounding errors do not
    // add up. A count below 1 gives no spans.
    for (int i = 1; i <= static_cast<int>(count); ++i) spans.push_back((i - 1) * increment + first);
    // Rounding up can overshoot the end: 10 to 20 by 4 gives 10, 14, 18 and 22, and the last
    // becomes 20.
    if (!spans.empty() && spans.back() > last) spans.back() = last;
    return spans;
}

std::vector<double> StudySpanSet(int spanMode, double first, double last, double increment,
                                 const std::vector<double>& standardSpans,
                                 const std::filesystem::path& standardSpansFile)
{
    const std::string nl = vbCrLf;
    // Wraps SpanSet with the checks that need a message. The error names the file only in mode 1,
    // where the lengths come from it and not from the user's input.
    std::vector<double> spans = SpanSet(spanMode, first, last, increment, standardSpans);
    if (spanMode == 1 && spans.empty())
        throw LoadRatioError("ERROR!" + nl + "The file " + standardSpansFile.string() +
                             " holds no span length greater than 0!" + nl + "No ratios have been calculated.");
    for (const double L : spans) {
        if (WithinStudySpanLimit(L)) continue;
        const std::string limit = ShortestText(kMaxStudySpan);
        if (spanMode == 1)
            throw LoadRatioError("ERROR!" + nl + "The file " + standardSpansFile.string() + " holds the span length " +
                                 ShortestText(L) + " m: no span longer than " + limit + " m can be analysed." + nl +
                                 "No ratios have been calculated.");
        throw LoadRatioError("ERROR!" + nl + "The span length " + ShortestText(L) + " m is longer than " + limit +
                             " m and cannot be analysed." + nl + "No ratios have been calculated.");
    }
    return spans;
}

EnvelopeColumn ReadDesignEnvelope(const std::filesystem::path& file, int spanMode, const std::vector<double>& spans,
                                  const std::vector<double>& standardSpans,
                                  const std::filesystem::path& standardSpansFile)
{
    // Problems are returned as text and not thrown, so a poor envelope costs only its own values
    // and the study goes on. Both lists are filled with empty values first and match `spans` in
    // length, so an early return still gives the caller a full column.
    EnvelopeColumn column;
    column.moment.assign(spans.size(), std::nullopt);
    column.shear.assign(spans.size(), std::nullopt);
    int missing = 0;
    CheckFileExists(file, missing, kNoWarning);
    if (missing) {
        column.missing = true;
        column.problem = "WARNING! File " + file.string() + " does not exist.";
        return column;
    }
    std::vector<std::string> lines;
    try {
        lines = ReadAllLines(file);
    } catch (const UnfinishedChangeError& e) {
        column.problem = "WARNING! File " + file.string() + " cannot be read. " + e.why;
        return column;
    } catch (const FileOpenError&) {
        column.missing = true;
        column.problem = "WARNING! File " + file.string() + " does not exist.";
        return column;
    }
    const std::string where = "WARNING!  The design envelope file " + file.string() + " ";
    if (lines.size() < 2) {
        column.problem = where + "holds fewer than two lines: its spans have no ratios.";
        return column;
    }
    // Lines after the two at the top. The test above keeps this subtraction from wrapping round
    // below 0.
    const size_t R = lines.size() - 2;

    // The rows, line by line from line 3 on: a row that is not span, moment and shear
    // keeps its place without values, so no later row moves into it.
    EnvelopeRows read = ReadEnvelopeRows(lines);
    // A row in a standard span's place that is not for that span gives no figure, row by
    // row or through a line: its values belong to another span.
    PassOverRowsOfOtherSpans(read, standardSpans);
    const std::vector<EnvelopeRow>& rows = read.rows;
    if (read.unfilledTemplate) {
        column.problem = where +
                         "holds no rows: it is still the template as created, with its instructions. Its "
                         "spans have no ratios." +
                         vbCrLf + "Fill in one row per standard span and delete the instructions in the report editor.";
        return column;
    }
    // The box: the count of the rows and the rows passed over, if any, then `rest`; with
    // every row sound and nothing to add, none.
    const size_t sound = read.SoundCount();
    // `rest` arrives as the end of a sentence. After a list of passed-over lines it starts a new
    // one, hence the capital letter.
    const auto report = [&](size_t spanCount, std::string rest) {
        if (read.passedOver.empty()) {
            if (rest.empty()) return rest;
            return where + "holds " + std::to_string(sound) + " complete rows for " + std::to_string(spanCount) +
                   " standard spans: " + rest;
        }
        if (!rest.empty()) rest = vbCrLf + std::string(1, static_cast<char>(std::toupper(rest[0]))) + rest.substr(1);
        return where + "holds " + std::to_string(sound) + " sound rows for " + std::to_string(spanCount) +
               " standard spans. These lines were passed over; a row passed over keeps its place, and the spans that "
               "would use it have no ratios:" +
               vbCrLf + PassedOverRowsText(read) + rest;
    };

    // The rows of the standard spans above 0, by their place in the file.
    std::vector<size_t> studyRows;
    for (size_t k = 0; k < standardSpans.size(); ++k)
        if (IsStudySpan(standardSpans[k])) studyRows.push_back(k);

    // With one row for each standard span, rows are taken by place and nothing is interpolated.
    // Other span modes, or a different number of rows, go through the search below.
    if (spanMode == 1 && R == standardSpans.size()) {
        for (size_t i = 0; i < spans.size() && i < studyRows.size(); ++i) {
            const size_t k = studyRows[i];
            if (k >= rows.size()) break;
            // A row passed over has no value for the effect it was passed over for.
            column.moment[i] = rows[k].moment;
            column.shear[i] = rows[k].shear;
        }
        column.problem = report(R, rows.size() < R ? "the spans without a row have no ratios." : "");
        return column;
    }

    // Standard span k (1-based) of the interpolation and the row that belongs to it.
    const size_t N = studyRows.size();
    // Leaves before the search, where S(1) would read past the end of an empty list.
    if (N == 0 && !spans.empty()) {
        column.problem = where + "cannot be interpolated: the file " + standardSpansFile.string() +
                         " holds no standard span length greater than 0. Its spans have no ratios.";
        return column;
    }
    // Both helpers take k from 1 to N. The value 0 is kept free to mean "none" for a, b and exact.
    const auto S = [&](size_t k) { return standardSpans[studyRows[k - 1]]; };
    const auto rowOf = [&](size_t k) { return studyRows[k - 1]; };
    bool shortOfRows = false, equalLastSpans = false;
    for (size_t i = 0; i < spans.size(); ++i) {
        const double L = spans[i];
        // The rows a and b whose straight line gives the value, or a single row a (b = 0)
        // scaled by L / S(a) (scale) or taken as it stands.
        size_t a = 0, b = 0;
        bool scale = false;
        size_t exact = 0;
        // Stops at the first match, so of two equal standard spans the earlier row is used.
        for (size_t k = 1; k <= N && !exact; ++k)
            if (L == S(k)) exact = k;
        if (exact) {
            a = exact;
        } else if (L < S(1)) {
            // Below the first span the line through the first two rows is extended backwards. With
            // one row the value is scaled by length: 200 at 10 m gives 100 at 5 m. Two equal first
            // spans give no slope, so the first row is used as it stands.
            if (N == 1) a = 1, scale = true;
            else if (S(2) == S(1)) a = 1;
            else a = 1, b = 2;
        } else if (L > S(N)) {
            // Beyond the last span the line through the last two rows is extended. Two equal last
            // spans would divide by zero, so the span stays empty and the flag brings up its own
            // warning.
            if (N == 1) a = 1, scale = true;
            else if (S(N) == S(N - 1)) {
                equalLastSpans = true;
                continue;
            } else a = N - 1, b = N;
        } else {
            // Takes the first neighbouring pair that encloses L. In a list that is not in rising
            // order there may be none, and the span is then left empty.
            for (size_t k = 2; k <= N && !b; ++k)
                if (S(k - 1) < L && L < S(k)) a = k - 1, b = k;
            if (!b) continue;
        }
        // The file may hold fewer rows than there are standard spans. A span that needs such a row
        // stays empty; the others still get their values.
        if (rowOf(a) >= rows.size() || (b && rowOf(b) >= rows.size())) {
            shortOfRows = true;
            continue;
        }
        // A row passed over gives no value for the effect it lacks, and no line is drawn
        // past it to another row: its span's value is not known, so neither is any value
        // between or beyond it.
        const auto value = [&](std::optional<double> EnvelopeRow::*field) -> std::optional<double> {
            // The field is passed as a pointer to a member, so moment and shear are handled apart:
            // a row lacking only its shear still gives a moment.
            const std::optional<double> va = rows[rowOf(a)].*field;
            if (!va) return std::nullopt;
            if (scale) return *va * L / S(a);
            if (!b) return va;
            const std::optional<double> vb = rows[rowOf(b)].*field;
            if (!vb) return std::nullopt;
            // With 200 at 10 m and 500 at 20 m, a span of 12 m gives 200 + 2 × 300 / 10 = 260. The
            // same line serves outside the pair: 25 m gives 650.
            return *va + (L - S(a)) * (*vb - *va) / (S(b) - S(a));
        };
        column.moment[i] = value(&EnvelopeRow::moment);
        column.shear[i] = value(&EnvelopeRow::shear);
    }
    column.problem =
        report(standardSpans.size(), shortOfRows ? "the spans that need the missing rows have no ratios." : "");
    // When rows are missing as well, only that is reported.
    if (equalLastSpans && !shortOfRows) {
        const std::string equal = where + "cannot be extended beyond the last standard span: the last two standard "
                                          "spans are equal. The spans beyond it have no ratios.";
        column.problem = column.problem.empty() ? equal : column.problem + vbCrLf + vbCrLf + equal;
    }
    return column;
}

// ---- The study ------------------------------------------------------------------------

AxleTrain StudyKavariTrain(const SimpleStudyInput& input)
{
    const KVVehicle& first = input.jobVehicle;
    // One placeholder each, so that index i is axle i in all three lists. All three must grow
    // together.
    std::vector<double> load(1), spacing(1), modified(1);
    // A negative axle count is taken as 0.
    const int n = std::max<int>(first.NumberOfAxles, 0);
    for (int i = 1; i <= n; ++i) {
        load.push_back(At(first.AxleLoad, i));
        spacing.push_back(At(first.AxleSpacing, i));
        modified.push_back(At(first.ModifiedLoad, i));
    }
    // The second vehicle is a copy of the first placed behind it. n stays fixed while the lists
    // grow, so the loop reads the first vehicle's axles only. The headway replaces the first
    // spacing of the copy and is the gap from the last axle in front.
    if (input.useTwoVehicles && input.secondSameAsFirst) {
        for (int i = 1; i <= n; ++i) {
            load.push_back(load[i]);
            spacing.push_back(i == 1 ? input.headway : spacing[i]);
            modified.push_back(modified[i]);
        }
    } else if (input.useTwoVehicles && input.secondVehicle.NumberOfAxles > 0) {
        const KVVehicle& second = input.secondVehicle;
        const double lane = input.standardLaneWidth;
        for (int k = 1; k <= second.NumberOfAxles; ++k) {
            const double axleLoad = At(second.AxleLoad, k);
            const double width = At(second.AxleWidth, k);
            load.push_back(axleLoad);
            spacing.push_back(k == 1 ? input.headway : At(second.AxleSpacing, k));
            // The first vehicle brings its reduced loads with it; for a different second one they
            // are worked out here. A 10 t axle 4 m wide on a 3 m lane counts as 7.5 t, and a
            // narrower one keeps its load.
            modified.push_back(input.useReducedLoads && width > lane ? axleLoad * lane / width : axleLoad);
        }
    }
    // Applied after both vehicles are joined, so it covers every axle and both the full and the
    // reduced loads.
    if (input.useVehFactor) {
        for (size_t i = 1; i < load.size(); ++i) {
            load[i] = load[i] * input.vehFactor;
            modified[i] = modified[i] * input.vehFactor;
        }
    }
    AxleTrain train;
    for (size_t i = 1; i < load.size(); ++i) {
        // A reduced load of 0 or less counts as not given, and the full load is used instead.
        train.AxleForce.push_back(input.useReducedLoads && modified[i] > 0 ? kNewtonsPerTonne * modified[i]
                                                                           : kNewtonsPerTonne * load[i]);
        // Turns gaps into running positions, starting from the train's own slot 0: spacings of 3
        // and 1.5 after an axle at 0 put the next ones at 3 and 4.5.
        train.AxlePosition.push_back(train.AxlePosition[i - 1] + spacing[i]);
    }
    return train;
}

SimpleStudyResult ComputeSimpleSpanLoadRatios(const SimpleStudyInput& input, std::vector<std::string>& envelopeWarnings)
{
    SimpleStudyResult r;
    r.desVehDLA = input.settings.DesVehDLA == 0 ? kDefaultDesignVehicleDLA : input.settings.DesVehDLA;

    std::optional<std::vector<double>> standard;
    std::filesystem::path standardFile;
    // An unset folder is left to the test below, which gives it the same message as a file that
    // does not exist.
    try {
        standardFile = StudyDatabaseFile(input.dataDirectory, kStandardSpansFile);
        standard = ReadStandardSpans(standardFile);
    } catch (const EmptySettingError&) {
    }
    if (!standard)
        throw LoadRatioError("ERROR!" + std::string(vbCrLf) +
                             "The file  'LoadRatio Standard Spans.txt'  does not exist!" + vbCrLf +
                             "Contact Varden at Dunmar for assistance.");
    r.standardSpans = *standard;
    r.spans = StudySpanSet(input.spanMode, input.firstSpan, input.lastSpan, input.spanIncrement, r.standardSpans,
                           standardFile);

    r.rows = input.rows;
    // For method 2 the first T44 or W7 row is followed by a starred copy, so that both DLA rules
    // are shown side by side. The copy is made before the insertion, which may move the rows in
    // memory, and the loop stops there, so no second pair is made.
    if (input.includeDLA && input.settings.T44DLAMethod == 2) {
        for (size_t j = 0; j < r.rows.size(); ++j) {
            const std::string upper = UCase(r.rows[j].name);
            if (upper == "T44" || upper == "W7") {
                ComparisonRow starred = r.rows[j];
                starred.name += "*";
                r.rows.insert(r.rows.begin() + static_cast<long>(j) + 1, starred);
                break;
            }
        }
    }

    // The Kavari vehicle's effects.
    const AxleTrain kvTrain = StudyKavariTrain(input);
    std::vector<CurvePoint> dlaTable;
    // The table is read only when KVDLAFactor will use it. A faulty table file therefore does not
    // stop a study that has its own factor.
    if (input.includeDLA && input.settings.KVVehDLA == 0) {
        try {
            dlaTable = ReadDLATable(FactorTablePath(kDLATableFile));
        } catch (const FactorTableError& e) {
            throw LoadRatioError("ERROR!  " + std::string(e.what()) + vbCrLf + "No ratios have been calculated.");
        }
    }
    const size_t spanCount = r.spans.size();
    for (size_t i = 0; i < spanCount; ++i) {
        const double L = r.spans[i];
        const LoadEffects kv = CalcSimpleSpanEffects(kvTrain, L);
        const double F = input.includeDLA ? KVDLAFactor(L, input.settings.KVVehDLA, dlaTable) : 1;
        r.kvMoment.push_back(F * kv.moment);
        r.kvShear.push_back(F * kv.shear);
        // The figures without the factor are kept too, for the comparison with envelopes below.
        r.kvMomentStatic.push_back(kv.moment);
        r.kvShearStatic.push_back(kv.shear);
    }

    const size_t columns = r.rows.size();
    // Tables are indexed by span first and column second, and start with every value empty.
    const auto table = [&] {
        return std::vector<std::vector<std::optional<double>>>(spanCount, std::vector<std::optional<double>>(columns));
    };
    r.desMoment = table();
    r.desShear = table();
    r.momentRatio = table();
    r.shearRatio = table();

    for (size_t j = 0; j < columns; ++j) {
        bool starred = false;
        // Must be read before the DLA mark is added to the row's name further down, or the
        // look-ups would search for a name with the mark in it.
        const std::string vehName = ColumnVehicleName(r.rows[j].name, starred);
        const bool envelope = r.rows[j].kind == "2";
        if (!envelope) {
            const DesignColumnVehicle vehicle = ReadDesignColumn(input.dataDirectory, vehName);
            const DesignDLAClass dlaClass = DesignDLAClassOf(vehName, starred, input.settings.T44DLAMethod);
            for (size_t i = 0; i < spanCount; ++i) {
                const double L = r.spans[i];
                const LoadEffects e = DesignVehicleEffects(vehicle, vehName, starred, L);
                const double F =
                    input.includeDLA && dlaClass != kDLANone ? DesignDLAFactor(dlaClass, L, r.desVehDLA) : 1;
                r.desMoment[i][j] = F * e.moment;
                r.desShear[i][j] = F * e.shear;
            }
            if (input.includeDLA) r.rows[j].name += DLASymbol(dlaClass);
        } else {
            std::filesystem::path file;
            try {
                file = StudyDatabaseFile(input.dataDirectory, kEnvelopeFilePrefix + vehName + ".txt");
            } catch (const EmptySettingError&) {
                // Without a folder the bare file name is used, and ReadDesignEnvelope reports what
                // comes of it.
                file = kEnvelopeFilePrefix + vehName + ".txt";
            }
            const EnvelopeColumn e = ReadDesignEnvelope(file, input.spanMode, r.spans, r.standardSpans, standardFile);
            if (!e.problem.empty()) envelopeWarnings.push_back(e.problem);
            for (size_t i = 0; i < spanCount; ++i) {
                r.desMoment[i][j] = e.moment[i];
                r.desShear[i][j] = e.shear[i];
            }
            // Envelope figures get no DLA factor in this study, so the column carries the mark for
            // none.
            if (input.includeDLA) r.rows[j].name += DLASymbol(kDLANone);
        }

        // Looked up only for a design vehicle with dead load, so a bad phi cannot stop a study
        // that does not need it. In the other cases the value is not used.
        const double phi = !envelope && input.includeDeadLoad ? StudyPhiFactor(vehName) : 10000;
        for (size_t i = 0; i < spanCount; ++i) {
            const std::optional<double>& dm = r.desMoment[i][j];
            const std::optional<double>& dv = r.desShear[i][j];
            // The envelope has no factor applied, so with DLA included it is set against the
            // vehicle's static effects; otherwise one side only would carry the factor. Dead load
            // is not applied to envelopes either.
            if (input.includeDLA && envelope) {
                r.momentRatio[i][j] = Ratio(r.kvMomentStatic[i], dm);
                r.shearRatio[i][j] = Ratio(r.kvShearStatic[i], dv);
            } else if (envelope || !input.includeDeadLoad) {
                r.momentRatio[i][j] = Ratio(r.kvMoment[i], dm);
                r.shearRatio[i][j] = Ratio(r.kvShear[i], dv);
            } else {
                // The zero test keeps CalcRatioWithDL from dividing by zero. The ratio then stays
                // empty, as it does in Ratio.
                if (dm && *dm != 0) r.momentRatio[i][j] = CalcRatioWithDL(phi, r.spans[i], *dm, r.kvMoment[i]);
                if (dv && *dv != 0) r.shearRatio[i][j] = CalcRatioWithDL(phi, r.spans[i], *dv, r.kvShear[i]);
            }
        }
    }
    // Comes before the flag, so a result marked completed has passed this check.
    CheckStudyFiguresFinite(r);
    r.completed = true;
    return r;
}

void CheckStudyFiguresFinite(const SimpleStudyResult& r)
{
    const auto finite = [](const std::vector<double>& values, size_t i) {
        // A list shorter than the spans, and an empty value in a table, both count as sound. Only
        // a value that is present but infinite or not a number ends the study.
        return i >= values.size() || std::isfinite(values[i]);
    };
    const auto finiteRow = [](const std::vector<std::vector<std::optional<double>>>& table, size_t i) {
        if (i >= table.size()) return true;
        return std::all_of(table[i].begin(), table[i].end(),
                           [](const std::optional<double>& v) { return !v || std::isfinite(*v); });
    };
    // The message names the first span with such a value.
    for (size_t i = 0; i < r.spans.size(); ++i) {
        if (finite(r.kvMoment, i) && finite(r.kvShear, i) && finite(r.kvMomentStatic, i) &&
            finite(r.kvShearStatic, i) && finiteRow(r.desMoment, i) && finiteRow(r.desShear, i) &&
            finiteRow(r.momentRatio, i) && finiteRow(r.shearRatio, i))
            continue;
        throw LoadRatioError("ERROR!" + std::string(vbCrLf) + "The moments, shears and ratios of the span of " +
                             ShortestText(r.spans[i]) +
                             " m cannot all be computed: a value lies beyond the range of numbers." + vbCrLf +
                             "No ratios have been calculated.");
    }
}

SimpleStudyResult CalcSimpleSpanLoadRatios(const SimpleStudyInput& input)
{
    SimpleStudyResult r;
    std::vector<std::string> warnings;
    try {
        r = ComputeSimpleSpanLoadRatios(input, warnings);
    } catch (const LoadRatioError& e) {
        MsgBox(e.what());
        // The caller gets an empty result and not a half-filled one; the reason has already been
        // shown.
        r = {};
        return r;
    }
    // Shown before the ad hoc test, so a study without reports still tells the user about its
    // envelopes.
    for (const std::string& warning : warnings) MsgBox(warning);
    if (input.settings.AdHocRatios) return r;

    // Pages are opened only after every report has been written. A failure clears the completed
    // flag but still hands back the figures.
    if (!WriteLoadRatioReports(input, r)) {
        r.completed = false; // its box ended the study: no reports
        return r;
    }
    // Counts the rows of the result, not of the input, so a starred copy can take four chosen
    // vehicles over the limit.
    if (r.rows.size() > 4) MsgBox("NOTE! Two separate reports will be created.");
    OpenLoadRatioPages(input.tempDir, input.browser);
    return r;
}

} // namespace orvex
