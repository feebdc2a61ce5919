// "Analyse selected structures": a list of structure numbers, typed or read from the
// structure database, an engineer's file or a PBS network list, that becomes the job
// route's one dummy link.
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace orvex {

class frmCreatePlanList : public QDialog {
    Q_OBJECT
public:
    explicit frmCreatePlanList(QWidget* owner = nullptr);

    void Form_Load();
    void cmdAllBridgesInDB_Click();
    void cmdReadPlansFromFile_Click();
    void cmdLoadPBSnetwork_Click();
    void cmdClear_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    QPlainTextEdit* txtPlans = nullptr;
    QPushButton* cmdAllBridgesInDB = nullptr;
    QLabel* lblTotalNumPlans = nullptr;
    QPushButton* cmdReadPlansFromFile = nullptr;
    QComboBox* cboSelectPBSNetwork = nullptr;
    QPushButton* cmdLoadPBSnetwork = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdOK = nullptr;

    int16_t ListCount() const { return mListCount; }
    const std::string& NetworkName() const { return mNetworkName; }

private:
    void ShowTotal(size_t count);
    std::string PlansText() const;
    void SetPlansText(const std::string& crlfText);

    int16_t mListCount = 0;
    std::string mNetworkName;
};

// The Route tab's "Analyse Selected Structures": the dialog, modal.
void ShowCreatePlanList(QWidget* owner);

} // namespace orvex
