// The main window as the windows of every subsystem see it: the owner of their dialogs,
// the forms it holds by name (loaded on first reference, shown, put in front, hidden,
// unloaded) and the job entry form's few calls that other windows make. The program's
// main window implements it and registers itself; a window never includes the main
// window's header, so a change there stays in one subsystem.
#pragma once

#include <QString>

#include <functional>

class QObject;
class QWidget;

namespace orvex {

class MainShell {
public:
    virtual ~MainShell() = default;

    // The owner of dialogs and top-level windows (the main window itself).
    virtual QWidget* Owner() = 0;

    // ---- The forms it holds, by name -----------------------------------------------
    // How a form is made; a child form lives in the document area, any other form is a
    // top-level window owned by the main window.
    using FormFactory = std::function<QWidget*()>;
    virtual void RegisterForm(const QString& name, FormFactory make, bool mdiChild) = 0;
    // The form, loaded hidden on its first reference (nullptr for a name not registered).
    virtual QWidget* Form(const QString& name) = 0;
    virtual bool IsLoaded(const QString& name) const = 0;
    virtual void ShowForm(const QString& name) = 0;  // modeless
    virtual void FrontForm(const QString& name) = 0; // in front of the other windows
    virtual void HideForm(const QString& name) = 0;
    // Shown: false for a form not loaded (it is not loaded by asking).
    virtual bool FormVisible(const QString& name) const = 0;
    // Closes the form (its closing question may appear) and removes it; nothing when not loaded.
    virtual void UnloadForm(const QString& name) = 0;
    // Unloads the form at once as far as anyone can tell (not loaded, not shown; the next
    // reference loads a new one) and deletes its widgets once the event in hand is over,
    // so that a form may be unloaded from one of its own buttons.
    virtual void DiscardForm(const QString& name) = 0;
    // The width of the document area's visible part, where child forms are placed.
    virtual int DocumentAreaWidth() const = 0;

    // ---- Windows of one subsystem that another opens ----------------------------------
    // The structure form for gPlan on its first tab, opened from a route picture, with its
    // number of spans fixed; `backToRoute` runs (while `context` lives) when it closes
    // back to the route.
    virtual void ShowStructureFromRoute(QObject* context, std::function<void()> backToRoute) = 0;
    // The design (or legal) vehicle editor, modal over `parent`, for a new vehicle;
    // returns when it has closed.
    virtual void ShowNewVehicleEditor(QWidget* parent, bool design) = 0;
};

// The main window, made on its first reference as the registered finder makes it;
// nullptr while none is registered (a program without a main window).
MainShell* Shell();
// The owner for a dialog: the main window, or none.
QWidget* ShellOwner();
// The main window registers how it is found (and made) when the program starts.
void RegisterShell(MainShell* (*find)());

} // namespace orvex
