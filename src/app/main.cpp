// The program starts on its splash window; it takes no command-line arguments.
#include "analysis/forms/analysis_forms.h"
#include "app/forms/frmSplash.h"
#include "app/forms/library_forms.h"
#include "platform/qt/application.h"
#include "platform/qt/qt_platform.h"
#include "results/forms/results_window_host.h"

int main(int argc, char** argv)
{
    orvex::OrvexApplication app(argc, argv);
    // A box shown while no window is visible (the start-up's) must not end the program:
    // it ends through the main window alone.
    QApplication::setQuitOnLastWindowClosed(false);
    orvex::InstallQtPlatform();
    orvex::AnalysisForms analysisForms;     // registered with the engine for the program's life
    orvex::ResultsWindowHost resultsWindow; // likewise; loads the results window on first use
    orvex::LibraryForms libraryForms;       // the lists and prompts the stores show
    orvex::frmSplash splash;
    splash.show();
    return QApplication::exec();
}
