// The block delete of saved applications: every application dated within a range of
// days, or numbered within a range of KV numbers, goes in one change of the seven files;
// then the list it was opened from shows what is left.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orvex {

class frmSelectKVAppn;

class frmDeleteBlockKVArecs : public QWidget {
    Q_OBJECT
public:
    explicit frmDeleteBlockKVArecs(frmSelectKVAppn* list);

    QRadioButton* optDeleteByDate;
    QLabel* lblFromDate;
    QLineEdit* txtFromDate;
    QLabel* lblToDate;
    QLineEdit* txtToDate;
    QRadioButton* optDeleteByNumber;
    QLabel* lblFromNum;
    QLineEdit* txtFromKVAnumb;
    QLabel* lblToNum;
    QLineEdit* txtToKVAnumb;
    QLabel* lblDeletionNote;
    QPushButton* cmdDeleteRecords;
    QPushButton* cmdCancel;

public slots:
    void optDeleteByDate_Click();
    void optDeleteByNumber_Click();
    void cmdDeleteRecords_Click();
    void cmdCancel_Click();

private:
    frmSelectKVAppn* list_;
    std::vector<std::string> deleteList_;
};

} // namespace orvex
