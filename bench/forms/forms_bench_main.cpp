// The benchmarks of the program's windows: one application object for all of them,
// offscreen unless a display is asked for, with the Qt boxes replaced by scripted ones
// (a box a benchmark does not expect ends the process with its text).
#include "forms_bench.h"

#include "platform/qt/application.h"
#include "platform/qt/qt_platform.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace orvex::bench {

namespace {
double gApplicationSeconds = 0;
double gProcessToMainSeconds = 0;

// From the process's start (as the kernel counts it, in clock ticks since boot) to now.
double SecondsSinceProcessStart()
{
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    // Field 22 (starttime) counted from field 3 (state).
    for (int i = 3; i < 22 && fields >> field; ++i) {}
    unsigned long long startTicks = 0;
    fields >> startTicks;
    double uptime = 0;
    std::ifstream("/proc/uptime") >> uptime;
    return uptime - static_cast<double>(startTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}
} // namespace

double ApplicationSeconds() { return gApplicationSeconds; }
double ProcessToMainSeconds() { return gProcessToMainSeconds; }

} // namespace orvex::bench

int main(int argc, char** argv)
{
    orvex::bench::gProcessToMainSeconds = std::max(0.0, orvex::bench::SecondsSinceProcessStart());
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const auto start = std::chrono::steady_clock::now();
    orvex::OrvexApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    orvex::InstallQtPlatform();
    orvex::bench::gApplicationSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
