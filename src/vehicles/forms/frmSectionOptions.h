// The options form: six tabs, three of the program's settings (applied to gDefaults on
// every change of tab and on OK, saved by the administrator) and three of the factor
// tables (read into their grids on every selection of their tab, saved by the
// administrator). A child window of the main window: OK hides it with its controls as
// they are; Cancel and its close box unload it, so the next opening shows gDefaults.
// The window only moves texts between its controls and vehicles/options.h.
#pragma once

#include "vehicles/options.h"

#include <QWidget>

#include <utility>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace orvex {

class FlexGrid;

class frmSectionOptions : public QWidget {
    Q_OBJECT
public:
    explicit frmSectionOptions(QWidget* parent = nullptr);

    void ShowDefaultsOnForm();
    void ApplyFormToDefaults();
    OptionsControls Controls() const;

    QTabWidget* SSTabMain;
    // Tab 0
    QLineEdit* txtStandardlanewidth;
    QLineEdit* txtMaximumoverallvehiclewidth;
    QLineEdit* txtMaximumoverallvehicleheight;
    QLineEdit* txtVehReductionFactor;
    QLineEdit* txtUltimateLimitStateFactor;
    QLineEdit* txtWorkingOverstressLimit;
    QLineEdit* txtNumVehMovementIncs;
    QLineEdit* txtM1Label;
    QLineEdit* txtM2Label;
    QLineEdit* txtM3Label;
    QLineEdit* txtWkOverStressLabel;
    QCheckBox* chkStopatrestricted;
    QCheckBox* chkUseDefaultGFs;
    QCheckBox* chkUseReducedLoads;
    QCheckBox* chkIncludeTotalNumPlans;
    QCheckBox* chkMandatory;
    QLineEdit* txtW1;
    QLineEdit* txtC1;
    QLineEdit* txtC2;
    QListWidget* lstDesignVehicles;
    // Tab 1
    QLineEdit* txtProgramFiles;
    QLineEdit* txtTemporaryfiles;
    QLineEdit* txtDatabasefiles;
    QLineEdit* txtHelpfiles;
    QLineEdit* txtBrowserPath;
    QLineEdit* txtEditorpath;
    QPushButton* cmdBrowseDatabase;
    QPushButton* cmdBrowseHelp;
    QPushButton* cmdBrowseBrowser;
    QPushButton* cmdBrowseEditor;
    // Tab 2
    QLineEdit* txtDLA1;
    QLineEdit* txtDLA2;
    QLineEdit* txtDLA3;
    QLineEdit* txtGF1;
    QLineEdit* txtGF2;
    QLineEdit* txtGF3;
    QLabel* lblM1criterion;
    QLabel* lblM2criterion;
    QLabel* lblM3criterion;
    // Tabs 3 to 5
    FlexGrid* grdDLA;
    FlexGrid* grdPhi;
    FlexGrid* grdNT;
    QLineEdit* txtgrdDLA;
    QLineEdit* txtgrdPhi;
    QLineEdit* txtgrdNT;
    // The buttons under the tabs: the save button of the tab shown.
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdHelp;
    QPushButton* cmdSaveSettings;
    QPushButton* cmdSaveTable;

public slots:
    // Acts on the tab now shown: tabs 0 to 2 apply the settings, tabs 3 to 5 read their
    // table into the grid. The tab control runs it on every change of tab.
    void SSTabMain_Click(int previousTab);
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();
    void cmdSaveSettings_Click();
    void cmdSaveTable_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* BuildSettingsTab();
    QWidget* BuildPathsTab();
    QWidget* BuildFactorsTab();
    QWidget* BuildTableTab(const char* text, FlexGrid*& grid, QLineEdit*& box, const char* gridName,
                           const char* boxName);
    // The boxes and ticks of tabs 0 to 2, by the field of OptionsControls each shows.
    std::vector<std::pair<std::string OptionsControls::*, QLineEdit*>> TextBoxes() const;
    std::vector<std::pair<bool OptionsControls::*, QCheckBox*>> TickBoxes() const;
    void ShowButtonsOfTab(int tab);
    void ReadDLATable();
    void ReadPhiTable();
    void ReadNTTable();
    void ShowCriteria();
    void Unload();
    bool dlaTooLong_ = false; // the DLA table holds more points than the grid: not shown, not saved
    bool placed_ = false;
};

} // namespace orvex
