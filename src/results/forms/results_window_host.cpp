#include "results/forms/results_window_host.h"

#include "platform/qt/main_shell.h"
#include "platform/qt/window_placement.h"
#include "results/forms/frmSectionResults.h"

#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>

namespace orvex {

namespace {

const QString kName = "frmSectionResults";
ResultsWindowHost* gHost = nullptr;

} // namespace

ResultsWindowHost::ResultsWindowHost()
{
    gHost = this;
    RegisterResultsWindow(this);
}

ResultsWindowHost::~ResultsWindowHost()
{
    if (gHost == this) {
        gHost = nullptr;
        RegisterResultsWindow(nullptr);
    }
}

ResultsWindowHost& ResultsHost()
{
    if (!gHost) {
        static ResultsWindowHost fallback;
        if (!gHost) gHost = &fallback;
    }
    return *gHost;
}

frmSectionResults* ResultsWindowHost::Loaded() const
{
    MainShell* main = Shell();
    return main && main->IsLoaded(kName) ? static_cast<frmSectionResults*>(main->Form(kName)) : nullptr;
}

frmSectionResults* ResultsWindowHost::Window()
{
    if (frmSectionResults* window = Loaded()) return window;
    MainShell* main = Shell();
    auto* window = static_cast<frmSectionResults*>(main->Form(kName));
    // Cancel unloads the window from its own button.
    window->unload = [main] { main->DiscardForm(kName); };
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        FitFrameToForm(window);
        const QScreen* screen = QGuiApplication::primaryScreen();
        const int screenWidth = screen ? screen->geometry().width() : 0;
        frame->move(std::max((screenWidth - frame->width()) / 4, 0), 7);
    }
    return window;
}

void ResultsWindowHost::Unload()
{
    if (MainShell* main = Shell()) main->DiscardForm(kName);
}

std::string ResultsWindowHost::ResultsJob()
{
    frmSectionResults* window = Loaded();
    return window ? window->Results().mJob : std::string();
}

bool ResultsWindowHost::Visible()
{
    MainShell* main = Shell();
    return main && main->FormVisible(kName);
}

void ResultsWindowHost::Hide()
{
    if (MainShell* main = Shell()) main->HideForm(kName);
}

void ResultsWindowHost::LoadLogFile() { Window()->LoadLogFile(); }
void ResultsWindowHost::SetTab(int tab) { Window()->SetTab(tab); }

void ResultsWindowHost::Show()
{
    Window();
    Shell()->ShowForm(kName);
}

void ResultsWindowHost::DisplayResults() { Window()->DisplayResults(); }

void ResultsWindowHost::ZOrder()
{
    Window();
    Shell()->FrontForm(kName);
}

// Nothing long follows a refresh of this window, so it is painted when the program next
// waits for the user, once for all the changes made meanwhile.
void ResultsWindowHost::Refresh() { Window()->update(); }

} // namespace orvex
