// The saved-application list, its prompt and the Kavari vehicle list as the stores and
// the menus reach them: one object each for the program's life, registered with the
// store hooks, that loads its window when it is first shown and only shows and raises a
// window that is loaded already.
#pragma once

#include "store/form_hooks.h"

#include <QPointer>

namespace orvex {

class frmSelectKVAppn;
class frmKVAExists;
class frmSelectKVVeh;

class SavedApplicationListHost : public ListFormHooks {
public:
    bool Visible() override;
    void Show() override;
    // Shows the list with block selection on (Edit > Delete KV Applications).
    void ShowForDelete();
    frmSelectKVAppn* Window() const;

private:
    QPointer<frmSelectKVAppn> window_;
};

class KVAExistsHost : public KVAExistsHooks {
public:
    void Show() override;
    void WaitUntilAnswered() override;
    bool Open() override;
    void Raise() override;
    frmKVAExists* Window() const;

private:
    QPointer<frmKVAExists> window_;
};

class VehicleLibraryListHost : public ListFormHooks {
public:
    bool Visible() override;
    void Show() override;
    void Unload() override;
    // Shows the list with block selection on (Vehicle > Delete KV vehicles).
    void ShowForDelete();
    frmSelectKVVeh* Window() const;

private:
    QPointer<frmSelectKVVeh> window_;
};

// Created once in main (and by tests): registers the hosts and takes them back at the end.
class LibraryForms {
public:
    LibraryForms();
    ~LibraryForms();
    LibraryForms(const LibraryForms&) = delete;
    LibraryForms& operator=(const LibraryForms&) = delete;

    SavedApplicationListHost applications;
    KVAExistsHost applicationExists;
    VehicleLibraryListHost vehicles;
};

// The main window when it has been made (these windows never make it), else nullptr.
class frmMain;
frmMain* ExistingMainForm();

// The forms registered now (a default set when none is).
LibraryForms& TheLibraryForms();

} // namespace orvex
