// The program's QApplication: every event a window handles goes through one guard, so
// that a failure escaping a handler (a number typed too large to read, a file that
// vanished between two steps) is reported in a box and the program goes on, as the
// forms engine reported a run-time error, instead of ending with the user's work.
#pragma once

#include <QApplication>

#include <string>

namespace orvex {

class OrvexApplication : public QApplication {
public:
    OrvexApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // How many events are being handled now, one inside another: 1 while the program
    // handles an event straight from waiting for the user, more while a handler lets
    // events through before it ends (an analysis run polling once per structure, a box's
    // or dialog's own loop). 0 without an OrvexApplication.
    static int EventDepth();
};

// The box shown for a failure that escaped an event handler.
void ReportUnhandledFailure(const std::string& what);

} // namespace orvex
