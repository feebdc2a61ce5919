// Every window of the program, as a table a test can walk: each case opens one window
// (form, dialog, tab page) the way the program opens it, in a typical filled state, on a
// copy of the demo installation with the program started. Tests that look at all windows
// (text that fits, placement) share it.
//
//   for (const WindowCase& c : WindowCatalogue()) {
//       WindowSession session;
//       VisitWindow(session, c, [](QWidget* form) { ... look at it ... });
//   }
//
// A modal dialog is looked at while its exec is waiting and is then hidden, which ends
// that exec; a modeless window is looked at once the opening step has returned.
#pragma once

#include "platform/system.h"
#include "platform/ui.h"
#include "support/temp_install.h"

#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class QWidget;

namespace orvex {
class frmMain;
class frmSectionEntry;
class AnalysisForms;
class ResultsWindowHost;
class LibraryForms;
} // namespace orvex

namespace orvex::test {

// Answers every box with its default button (or what the case queued) and records it;
// modal dialogs really open. A catalogue case must never hang on a box it did not expect.
class LenientUi : public UiBackend {
public:
    LenientUi();
    ~LenientUi() override;
    int MsgBox(const MsgBoxCall& call) override;
    std::string InputBox(const InputBoxCall& call) override;
    int RunModal(const std::string& dialogName, const std::function<int()>& show) override;

    std::deque<int> answers;        // the next message boxes' answers
    std::deque<std::string> typed;  // the next input boxes' texts
    std::vector<std::string> boxes; // every message shown
};

// A copy of the demo installation (the one running it its administrator), the windows
// main() makes for the program's life, the program started on its splash and its main
// window open.
class WindowSession {
public:
    WindowSession();
    ~WindowSession();
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    frmMain* Main() const;
    frmSectionEntry* Job() const;
    // Runs a menu item of the main window by its name ("mnuAbout").
    void Trigger(const char* menuItem);
    // Loads a saved application of the demo installation into the job entry form: KV999,
    // or KV1000 (the transformer: 18 axles, the longest vehicle description, extra roads).
    void LoadDemoApplication(const std::string& kvNumber = "KV999");
    // Writes an analysis log with restricted structures into the temporary-files folder
    // and hands it to the results window as a finished run does; `stopped` marks the run
    // as stopped before its end.
    void ShowResults(bool stopped);
    // The visible window of that class (no namespace), the active modal one first.
    static QWidget* Find(const char* className);
    // The progress window and restriction prompt of a run.
    AnalysisForms& Analysis() const { return *analysisForms_; }

    TempInstall install;
    LenientUi ui;
    RecordingLauncher launcher;

private:
    std::unique_ptr<AnalysisForms> analysisForms_;
    std::unique_ptr<ResultsWindowHost> resultsWindow_;
    std::unique_ptr<LibraryForms> libraryForms_;
    std::unique_ptr<QWidget> splash_;
};

struct WindowCase {
    WindowCase(std::string name, std::string form, std::function<void(WindowSession&)> open,
               std::function<void(QWidget*)> fill = {}, std::function<void()> close = {})
        : name(std::move(name)), form(std::move(form)), open(std::move(open)), fill(std::move(fill)),
          close(std::move(close))
    {
    }
    std::string name; // unique, usable as a test name: letters, digits and '_'
    std::string form; // the class of the window looked at, without namespace
    // Opens it (for a modal dialog: the step that runs its exec).
    std::function<void(WindowSession&)> open;
    // Brings the open window into the state looked at (optional).
    std::function<void(QWidget*)> fill;
    // Ends a modal run after the look (optional; else the active modal window is hidden).
    std::function<void()> close;
};

const std::vector<WindowCase>& WindowCatalogue();
// gtest prints a case by its name.
inline void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

// Opens the case's window and calls `look` with it while it is on the screen. Returns
// false (and looks at nothing) when the window never showed.
bool VisitWindow(WindowSession& session, const WindowCase& c, const std::function<void(QWidget* form)>& look);

} // namespace orvex::test
