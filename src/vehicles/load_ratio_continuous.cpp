#include "vehicles/load_ratio_continuous.h"

#include "platform/record_file.h"
#include "platform/vb_format.h"
#include "store/helpers.h"
#include "vehicles/load_ratio.h"

#include <cmath>

namespace orvex {

InfluenceTable ReadInfluenceTable(const std::filesystem::path& file)
{
    const auto fail = [&](const std::string& why) {
        throw LoadRatioError("ERROR!" + std::string(vbCrLf) + "The influence line file " + file.string() + " " + why +
                             vbCrLf + "No ratios have been calculated.");
    };
    InfluenceTable table;
    try {
        RecordReader reader(file);
        for (int heading = 0; heading < 2; ++heading) {
            if (reader.AtEndStrict()) fail("holds fewer than 101 records.");
            reader.ReadLine();
        }
        for (int row = 1; row <= kInfluenceRows; ++row) {
            if (reader.AtEnd()) fail("holds fewer than 101 records.");
            const std::vector<Field> f = reader.ReadRecord(2);
            const std::optional<double> x = StrictNumber(f[0].text);
            const std::optional<double> ordinate = StrictNumber(f[1].text);
            const std::string where = "(line " + std::to_string(f[0].line) + ")";
            if (!x || !ordinate) fail("holds a value that is not a number " + where + ".");
            if (row == 1 ? *x != 0 : !(*x > table.x.back())) fail("does not ascend from x/L = 0 " + where + ".");
            table.x.push_back(*x);
            table.ordinate.push_back(std::fabs(*ordinate));
        }
    } catch (const FileOpenError&) {
        fail("cannot be opened.");
    } catch (const RecordError& e) {
        fail("cannot be read (line " + std::to_string(e.line) + ": " + e.problem + ").");
    }
    if (table.x.back() != 1) fail("does not end at x/L = 1.");
    return table;
}

double InterpInflLine(const InfluenceTable& table, double xL)
{
    if (!(xL > 0)) return 0;
    for (size_t i = 0; i < table.x.size(); ++i) {
        if (xL > table.x[i]) continue;
        if (xL == table.x[i] || i == 0) return table.ordinate[i];
        return table.ordinate[i - 1] +
               (xL - table.x[i - 1]) * (table.ordinate[i] - table.ordinate[i - 1]) / (table.x[i] - table.x[i - 1]);
    }
    return 0;
}

double CalcMidSupportMoment(const AxleTrain& train, double L, int increments, const InfluenceTable& table)
{
    if (!(L > 0) || increments < 1) return 0;
    const int n = train.NumAxles();
    const double step = L / increments;
    const double end = (n > 0 ? train.AxlePosition[n] : 0) + 2 * L;
    double result = 0;
    for (long k = 1;; ++k) {
        const double x = k * step;
        if (!(x <= end)) break;
        double sum = 0;
        for (int a = 1; a <= n; ++a) {
            double d = x - train.AxlePosition[a];
            if (d <= 0) break;
            if (d >= end) continue;
            if (d > L) d = 2 * L - d;
            if (d <= 0) continue;
            sum += train.AxleForce[a] * InterpInflLine(table, d / L) * L;
        }
        if (sum > result) result = sum;
    }
    return result;
}

} // namespace orvex
