// Running the beam solver on a hand-made input and reading its output back.
#pragma once

#include "beam_solver/zelkor.h"
#include "platform/record_file.h"
#include "support/temp_install.h"
#include "support/zelkor_input.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace orvex::test {

using Pair = std::pair<double, double>; // largest, smallest

struct ZelkorOutput {
    std::vector<std::string> lines;
    std::vector<std::string> header;
    int flag = -1, code = -1;
    std::vector<std::vector<Pair>> moments, shears; // [span][point], both from 0
    std::vector<std::pair<Pair, Pair>> reactions;   // [span]: first support, last support
};

inline std::vector<std::string> SplitFields(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return fields;
}

inline Pair PairOf(const std::string& line)
{
    const auto fields = SplitFields(line);
    EXPECT_EQ(fields.size(), 2u) << line;
    return {std::strtod(fields.at(0).c_str(), nullptr), std::strtod(fields.at(1).c_str(), nullptr)};
}

// Reads the output file, checking its layout as it goes.
inline ZelkorOutput ReadZelkorOutput(const std::filesystem::path& file, int spans, int pointsPerSpan)
{
    ZelkorOutput out;
    const std::string text = ReadWholeFile(file);
    EXPECT_TRUE(text.size() >= 2 && text.substr(text.size() - 2) == "\r\n") << "every line ends in CR LF";
    // A rounded zero is never written "-0".
    EXPECT_FALSE(std::regex_search(text, std::regex("(^|[,\n])-0(,|\r)"))) << text;
    out.lines = ReadAllLines(file);
    size_t i = 0;
    auto next = [&]() -> const std::string& {
        static const std::string none;
        EXPECT_LT(i, out.lines.size()) << "the output ends early";
        return i < out.lines.size() ? out.lines[i++] : none;
    };
    out.header = SplitFields(next());
    const auto status = SplitFields(next());
    out.flag = std::atoi(status.at(0).c_str());
    out.code = std::atoi(status.at(1).c_str());
    if (out.code != 0) {
        EXPECT_EQ(out.lines.size(), 2u) << "a failed run writes the header records only";
        return out;
    }
    EXPECT_EQ(next(), "MOMENTS");
    for (int s = 1; s <= spans; ++s) {
        EXPECT_EQ(next(), std::to_string(s));
        out.moments.emplace_back();
        for (int k = 0; k < pointsPerSpan; ++k) out.moments.back().push_back(PairOf(next()));
    }
    if (out.flag == 1) {
        EXPECT_EQ(next(), "SHEARS");
        for (int s = 1; s <= spans; ++s) {
            EXPECT_EQ(next(), std::to_string(s));
            out.shears.emplace_back();
            for (int k = 0; k < pointsPerSpan; ++k) out.shears.back().push_back(PairOf(next()));
        }
        EXPECT_EQ(next(), "REACTIONS");
        for (int s = 1; s <= spans; ++s) {
            EXPECT_EQ(next(), std::to_string(s));
            const Pair first = PairOf(next());
            out.reactions.push_back({first, PairOf(next())});
        }
    }
    EXPECT_EQ(i, out.lines.size()) << "nothing follows the last block";
    return out;
}

// A temporary folder holding the input; Run() solves it and reads the output.
class SolverRun {
public:
    explicit SolverRun(const ZelkorInput& in) : input(in) { TempInstall::Write(Input(), in.Text()); }
    std::filesystem::path Input() const { return install.temp / "ZELKOR.INP"; }
    std::filesystem::path Output() const { return install.temp / "ZELKOR.OUT"; }
    ZelkorOutput Run()
    {
        const int code = RunZelkorIn(install.temp);
        ZelkorOutput out = ReadZelkorOutput(Output(), static_cast<int>(input.spans.size()), input.pointsPerSpan);
        EXPECT_EQ(out.code, code);
        return out;
    }

    TempInstall install;
    ZelkorInput input;
};

// The largest and smallest of f over the train positions start, start + step, ... up to end
// (together with 0, where every envelope starts).
inline Pair EnvelopeOver(double start, double end, double step, const std::function<double(double)>& f)
{
    Pair env{0, 0};
    for (int k = 0;; ++k) {
        const double x = start + k * step;
        if (x > end + 1e-9) break;
        const double v = f(x);
        env.first = std::max(env.first, v);
        env.second = std::min(env.second, v);
    }
    return env;
}

// Moment at x of a simple span of length l under a load p at a.
inline double SimpleSpanMoment(double l, double p, double a, double x)
{
    if (a < 0 || a > l) return 0;
    return a <= x ? p * a * (l - x) / l : p * x * (l - a) / l;
}

} // namespace orvex::test
