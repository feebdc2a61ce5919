// What a widget test leaves behind is cleared when it ends: timers it started for a
// dialog that never opened, windows it left open, and the program's records.
#pragma once

#include <QObject>

namespace orvex::test {

// The context of the running test's timers (QTimer::singleShot(0, TestScope(), ...)):
// a timer still pending when the test ends is dropped with it, and never fires into
// the next test.
QObject* TestScope();

// Installs the listener that, after every test, drops the test's pending timers,
// deletes the windows left open, runs their deferred deletions and puts the program's
// records back to their start-up values.
void LeaveProgramAsFoundAfterEachTest();

} // namespace orvex::test
