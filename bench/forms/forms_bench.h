// What the window benchmarks share: the start of the program, measured once in main.
#pragma once

namespace orvex::bench {

// The time the application object took to make (the program's own start before the splash).
double ApplicationSeconds();
// From the process's start to main (loading the program and its libraries), to 10 ms.
double ProcessToMainSeconds();

} // namespace orvex::bench
