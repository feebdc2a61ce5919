/*
 * Connects the rest of the program to the two library lists and the application-exists prompt.
 * LibraryForms registers one host for each, and a host creates its window when it is first shown.
 * The lists are reused until they are unloaded, while the prompt is made anew at each opening.
 */
#include "app/forms/library_forms.h"

#include "app/forms/frmKVAExists.h"
#include "app/forms/frmMain.h"
#include "app/forms/frmSelectKVAppn.h"
#include "app/forms/frmSelectKVVeh.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/form_utils.h"
#include "platform/qt/window_opener.h"

#include <QApplication>
#include <QEventLoop>

namespace orvex {

namespace {
LibraryForms* gForms = nullptr;

// The lists and the prompt open centred on the screen.
template <class Window>
Window* Centred(Window* window)
{
    CentreForm(window);
    return window;
}
} // namespace

// Null when no main window exists yet; the new window then has no parent.
frmMain* ExistingMainForm()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<frmMain*>(widget)) return main;
    return nullptr;
}

frmSelectKVAppn* SavedApplicationListHost::Window() const { return window_; }
frmKVAExists* KVAExistsHost::Window() const { return window_; }
frmSelectKVVeh* VehicleLibraryListHost::Window() const { return window_; }

bool SavedApplicationListHost::Visible() { return window_ && !window_->Unloaded() && window_->isVisible(); }

void SavedApplicationListHost::Show()
{
    // A window that has been unloaded may still be waiting for deletion, so it is replaced rather
    // than shown again.
    if (!window_ || window_->Unloaded()) window_ = Centred(new frmSelectKVAppn(ExistingMainForm()));
    BringToFront(window_);
}

void SavedApplicationListHost::ShowForDelete()
{
    if (!window_ || window_->Unloaded()) window_ = Centred(new frmSelectKVAppn(ExistingMainForm()));
    window_->itGridKVApps->SetBlockSelection(true);
    BringToFront(window_);
}

bool VehicleLibraryListHost::Visible() { return window_ && !window_->Unloaded() && window_->isVisible(); }

void VehicleLibraryListHost::Show()
{
    if (!window_ || window_->Unloaded()) window_ = Centred(new frmSelectKVVeh(ExistingMainForm()));
    BringToFront(window_);
}

void VehicleLibraryListHost::Unload()
{
    // Goes through the Cancel handler because the window's own Unload is private.
    if (window_ && !window_->Unloaded()) window_->cmdCancel_Click();
}

void VehicleLibraryListHost::ShowForDelete()
{
    if (!window_ || window_->Unloaded()) window_ = Centred(new frmSelectKVVeh(ExistingMainForm()));
    // Set on a reused window as well as a new one; the list switches it off again in its Unload.
    window_->itGridKVVehicles->SetBlockSelection(true);
    BringToFront(window_);
}

void KVAExistsHost::Show()
{
    // Each opening loads the prompt afresh for the job's number.
    if (window_) window_->close();
    window_ = Centred(new frmKVAExists(*this, ExistingMainForm()));
    BringToFront(window_);
}

bool KVAExistsHost::Open() { return window_ && window_->isVisible(); }

void KVAExistsHost::Raise()
{
    if (!Open()) return;
    QApplication::beep();
    BringToFront(window_);
}

// Runs a nested event loop until the prompt is destroyed, so closing has to delete the prompt;
// merely hiding it would leave the caller waiting. With no prompt open it returns at once.
void KVAExistsHost::WaitUntilAnswered()
{
    if (!Open()) return;
    QEventLoop loop;
    QObject::connect(window_.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}

LibraryForms::LibraryForms()
{
    gForms = this;
    RegisterSavedApplicationList(&applications);
    RegisterKVAExistsPrompt(&applicationExists);
    RegisterVehicleLibraryList(&vehicles);
}

LibraryForms::~LibraryForms()
{
    // If a later instance has taken over, the registrations are that one's and stay.
    if (gForms != this) return;
    gForms = nullptr;
    RegisterSavedApplicationList(nullptr);
    RegisterKVAExistsPrompt(nullptr);
    RegisterVehicleLibraryList(nullptr);
    delete vehicles.Window();
    delete applications.Window();
    delete applicationExists.Window();
}

LibraryForms& TheLibraryForms()
{
    if (!gForms) {
        static LibraryForms fallback;
        // The constructor sets gForms on the first pass. This test serves a later call, when the
        // static already exists and its constructor does not run again.
        if (!gForms) gForms = &fallback;
    }
    return *gForms;
}

} // namespace orvex
