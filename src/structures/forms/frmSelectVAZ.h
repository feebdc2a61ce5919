// The structure list "Structure Database": every structure number of the database in
// columns; a number picked or typed is loaded into the structure form (load mode) or
// printed as the structure report (print mode). A top-level window of the main window.
#pragma once

#include "structures/structure_list.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace orvex {

class frmSelectVAZ : public QWidget {
    Q_OBJECT
    // The list's column count after the column rule.
    Q_PROPERTY(int columns READ Columns)
public:
    frmSelectVAZ();

    // Print > "Structure data": the list with "Print Structure" on top.
    static void ShowInPrintMode();
    // Writes and opens the report of the current-structure records.
    static void PrintStructure();

    int Columns() const { return model_.columns; }
    StructureListModel& Model() { return model_; }

    QListWidget* lstPlans = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtPlanNumber = nullptr;
    QPushButton *cmdSortAlphabetically = nullptr, *cmdLoadPlan = nullptr, *cmdPrint = nullptr, *cmdClose = nullptr,
                *cmdDelete = nullptr;

    void cmdLoadPlan_Click();
    void cmdPrint_Click();
    void cmdClose_Click();
    void cmdDelete_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void ShowList();

    StructureListModel model_;
};

} // namespace orvex
