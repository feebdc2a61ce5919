// The structure data form "Structure Data": one structure of the database on five tabs, a
// child window of the main window. Its controls and procedures live in StructureFormModel
// (structures/structure_form.h); this window copies its widgets into the model before a
// procedure and shows the model afterwards, so that no handler runs twice.
#pragma once

#include "structures/structure_form.h"

#include <QWidget>

#include <array>
#include <functional>
#include <string>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace orvex {

class CommentsBox;
class FlexGrid;

class frmSectionPlan : public QWidget {
    Q_OBJECT
public:
    frmSectionPlan();
    ~frmSectionPlan() override;

    // The form, loaded on first use (a child of the main window); the close box destroys it.
    static frmSectionPlan* Instance();
    // The form when it is loaded, else nullptr.
    static frmSectionPlan* Loaded();

    // Structure > "View existing structure data" and the toolbar's "Edit Structure
    // Database": the form on tab 0 (the tab changes as a click would change it), then the
    // structure list in front of it to load a structure.
    static void ShowWithStructureList();
    // The toolbar's "Enter New Structure Data": with edit rights, a cleared record on tab 0;
    // otherwise the refusal.
    static void EnterNewStructure();

    // Shows the form in front on `tab`; with `runTabProcedure` a change of tab reads and
    // shows the record as a click on the tab does.
    void ShowOnTab(int tab, bool runTabProcedure = false);
    void UpdateDisplay();
    void ReadFromDisplay();
    void SetNumberOfSpansEnabled(bool enabled);
    void EnableMatchingTypeOptions();
    void SetCommentsText(const std::string& text);

    // The model behind the widgets (tests and the structure dialogs read it).
    StructureFormModel& Model() { return model_; }

    // ---- Controls, named as the form names them --------------------------------------
    QTabWidget* SSTabMain = nullptr;
    // Tab 0
    QLineEdit *txtPlanNumber = nullptr, *txtRoadNumber = nullptr, *txtRoadName = nullptr, *txtStructureName = nullptr,
              *txtLocation = nullptr, *txtNode1Span = nullptr;
    QComboBox *cboTypeCarriageway = nullptr, *cboRestriction = nullptr;
    QRadioButton *optSimplySupported = nullptr, *optContinuous = nullptr;
    QRadioButton *optOneCapSet = nullptr, *optTwoCapSet = nullptr;
    QRadioButton *optLowSpeedCheckOnly = nullptr, *optSecondGirderCheck = nullptr;
    QPushButton *cmdLookUp = nullptr, *cmdClearPlan = nullptr, *cmdSave = nullptr, *cmdPlanDataPrint = nullptr,
                *cmdPlanDataOk = nullptr, *cmdPlanDataHelp = nullptr;
    QLabel* lblTesseryNote = nullptr;
    // Tab 1
    QLineEdit *txtNumberOfSpans = nullptr, *txtDesignYear = nullptr, *txtPrecentageDesignVehicle = nullptr,
              *txtSkew = nullptr, *txtWidth = nullptr, *txtBarrierWidth = nullptr, *txtClearance = nullptr;
    QComboBox *cboDesignVehicle = nullptr, *cboLegalVehicle = nullptr, *cboGirder = nullptr, *cboMaterial = nullptr;
    QPushButton *cmdAddDesignVehicle = nullptr, *cmdAddLegalVehicle = nullptr;
    QRadioButton *optBridge = nullptr, *optCulvert = nullptr, *optConcretePipe = nullptr, *optArmco = nullptr;
    QCheckBox *chkServicability = nullptr, *chkClearancesOnly = nullptr, *chkExcludeVehFactor = nullptr;
    CommentsBox* rtbComments = nullptr;
    QPushButton *cmdShearReact = nullptr, *cmdInfoOnHinges = nullptr, *cmdStructureDataOk = nullptr,
                *cmdStructureDataHelp = nullptr;
    // Tab 2
    QTableWidget* itGridSpanDetails = nullptr;
    FlexGrid* grdSpan = nullptr; // never shown
    QLineEdit* txtSpan = nullptr;
    QLineEdit *txtSpansTotal = nullptr, *txtGroupTotal = nullptr, *txtLengthTotal = nullptr;
    QCheckBox* chkKfactorAnalysis = nullptr;
    QPushButton *cmdEnterKfactors = nullptr, *cmdDistributionFactors = nullptr, *cmdSpanNoteAttributes = nullptr,
                *cmdDisplaySupportTypes = nullptr, *cmdSpanDetailsOk = nullptr, *cmdSpanDetailsHelp = nullptr;
    QLabel* lblDistnFactorsNote = nullptr;
    // Tabs 3 and 4, index 0 for capacity set one and 1 for set two.
    struct CapacityWidgets {
        QGroupBox* frameSS = nullptr;
        QGroupBox* frameCS = nullptr;
        FlexGrid* grdSS = nullptr;
        FlexGrid* grdCS = nullptr;
        QLineEdit* txtSSEdit = nullptr; // txtSS1 / txtCapSet2
        QLineEdit* txtCSEdit = nullptr; // txtCS1 / txtCS2
        QLabel* lblSpanLabel = nullptr;
        QLineEdit* txtSpanNo = nullptr;
        QLineEdit* txtSym = nullptr;
        QComboBox* cboSym = nullptr;
        QLineEdit* txtSpanComment = nullptr;
        QPushButton *cmdPrevSpan = nullptr, *cmdNextSpan = nullptr;       // "<" and ">"
        QPushButton *cmdPrevSpanTab = nullptr, *cmdNextSpanTab = nullptr; // "< Prev span", "Next span >"
        QPushButton* cmdShearReactCheck = nullptr;
        QPushButton* cmdOk = nullptr;   // cmdMomentCapacitiesOk / cmdSecondCap
        QPushButton* cmdHelp = nullptr; // the tab's Help (Command5 on tab 4)
    };
    std::array<CapacityWidgets, 2> Cap;

signals:
    // The form was closed while it had been opened from the standard-route details.
    void returnedToRoute();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* BuildStructureIdTab();
    QWidget* BuildStructuralDataTab();
    QWidget* BuildSpanDetailsTab();
    QWidget* BuildCapacityTab(int set);
    void Connect();
    void Form_Load();

    // Reads the widgets into the model, runs the procedure, shows the model. Signals that
    // the showing raises run nothing.
    void Run(const std::function<void()>& procedure);
    void ReadWidgets();
    void ShowModel();
    void ShowSpanTable();
    void ReadSpanTable();
    void SpanTableEdited(int tableRow);

    StructureFormModel model_;
    bool showing_ = false;
    int running_ = 0;
    std::vector<std::string> designItemsShown_, legalItemsShown_;
};

} // namespace orvex
