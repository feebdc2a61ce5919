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
};

// The box shown for a failure that escaped an event handler.
void ReportUnhandledFailure(const std::string& what);

} // namespace orvex
