// Beam solver input files as the analysis engine writes them, for tests and benchmarks:
// every number in the write form, result points in the print form (" .1 ,").
#pragma once

#include "platform/vb_format.h"

#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace orvex::test {

struct ZelkorInput {
    std::vector<std::string> titles{"1234", "Test Bridge", "KV1", "Test Truck  (No Impact)", "Tester", ""};
    int outputFlag = 1;
    std::string errorCode;                                // written as it stands; empty as the engine writes it
    std::vector<double> spans;                            // span lengths (m)
    int pointsPerSpan = 11;                               // result points of a span, its two ends included
    std::vector<std::string> supports;                    // one code per support
    double modulus = 31000;                               // MPa
    std::vector<std::tuple<int, double, double>> inertia; // span, distance (m), I (10^6 mm4)
    int startSpan = 1;
    double startX = 0;
    int finishSpan = 0;   // 0: the last span
    double finishX = -1;  // negative: the last span's length
    int direction = 2;    // 1 both, 2 forward, 3 reverse
    double increment = 0; // 0: total length / (50 x spans), as the engine steps
    double multiplier = 1;
    std::vector<std::pair<double, double>> axles; // load (kN), spacing to the next axle (m)

    // A prismatic profile of `secondMoment` on every span.
    ZelkorInput& Prismatic(double secondMoment)
    {
        inertia.clear();
        for (size_t s = 0; s < spans.size(); ++s) {
            inertia.emplace_back(static_cast<int>(s + 1), 0.0, secondMoment);
            inertia.emplace_back(static_cast<int>(s + 1), spans[s], secondMoment);
        }
        return *this;
    }

    double TotalLength() const
    {
        double total = 0;
        for (double length : spans) total += length;
        return total;
    }

    std::string Text() const
    {
        auto num = [](double v) { return ShortestText(v); };
        auto quoted = [](const std::string& t) { return "\"" + t + "\""; };
        std::string out;
        auto line = [&out](const std::string& text) { out += text + "\r\n"; };
        const int n = static_cast<int>(spans.size());
        std::string titleLine;
        for (size_t i = 0; i < titles.size(); ++i) titleLine += (i ? "," : "") + quoted(titles[i]);
        line(titleLine);
        line(std::to_string(outputFlag) + "," + errorCode);
        line(quoted("Screen Location & Color Code to Display Vehicle Position (not needed in ORVEX)"));
        line("0,0,0");
        line(quoted("CONSTANT DATA  (Spans, Total Sectns, Span Length, Sectns/Span)"));
        line(std::to_string(n) + "," + std::to_string(n * pointsPerSpan));
        for (double length : spans) line(num(length) + "," + std::to_string(pointsPerSpan - 2));
        line(quoted("RESULT POINTS  (Start, Intermediate & End Points per Span)"));
        for (int s = 0; s < n; ++s) {
            for (int k = 1; k < pointsPerSpan; ++k)
                line(StrText(static_cast<double>(k - 1) / (pointsPerSpan - 1)) + " ,");
            line(StrText(1) + " ");
        }
        line(quoted("STAGE DETAILS  (E, Support Type, Vert Spring Stiffness, Rotational Stiffness)"));
        for (int s = 0; s < n; ++s) line(num(modulus) + "," + quoted(supports[s]) + ",0,0");
        line(quoted(supports[n]) + ",0,0");
        line(quoted("MOMENT of INERTIA DETAILS  (Span, Dist, I - mm4x10^6)"));
        for (const auto& [span, x, i] : inertia) line(std::to_string(span) + "," + num(x) + "," + num(i));
        line("0,0,0");
        line(quoted("LOADING DATA"));
        line(quoted("Impact Factors  (Span, Impact %, No of varying Distn Factors)"));
        for (int s = 1; s <= n; ++s) line(std::to_string(s) + ",0,0");
        line(quoted("Start & Finish Positions  (Start & End Spans & Positions)"));
        const int finish = finishSpan > 0 ? finishSpan : n;
        line(std::to_string(startSpan) + "," + num(startX) + "," + std::to_string(finish) + "," +
             num(finishX >= 0 ? finishX : spans.back()));
        line(quoted("Vehicle Data  (Axles, Dirn, Increment, Load Multiplier, Varying DF Factor)"));
        const double step = increment > 0 ? increment : TotalLength() / (50 * n);
        line(std::to_string(axles.size()) + "," + std::to_string(direction) + "," + num(step) + "," + num(multiplier) +
             ",0");
        line(quoted("Axle Loading Data  (Load-kN  Spacing-m)"));
        for (const auto& [load, spacing] : axles) line(num(load) + "," + num(spacing));
        return out;
    }
};

} // namespace orvex::test
