// The Kavari vehicle library list: takes a chosen vehicle into the job, previews it,
// deletes vehicles and toggles the order of the numbers between numeric and
// alphabetical.
#pragma once

#include <QWidget>

#include <functional>
#include <string>

class QLabel;
class QPushButton;

namespace orvex {

class FlexGrid;

class frmSelectKVVeh : public QWidget {
    Q_OBJECT
public:
    explicit frmSelectKVVeh(QWidget* parent = nullptr);

    FlexGrid* itGridKVVehicles;
    QLabel* Label1;
    QPushButton* cmdDelete;
    QPushButton* cmdSortNumerically;
    QPushButton* cmdOK;
    QPushButton* cmdPreview;
    QPushButton* cmdCancel;

    bool GetKVVInfoFromFile();
    bool GetPreviewKVV();
    int Count() const { return count_; }
    // The number a row was read with from "KVV1.txt".
    std::string StoredNumber(int row) const;

    // Closed: the next opening loads the list afresh.
    bool Unloaded() const { return unloaded_; }

public slots:
    void cmdDelete_Click();
    void cmdSortNumerically_Click();
    void cmdOK_Click();
    void cmdPreview_Click();
    void cmdCancel_Click();

private:
    void Form_Load();
    // The window's width: `designed`, or what the longest vehicle name needs.
    int WidthForNames(int designed) const;
    bool DataRowSelected() const;
    void Unload();
    bool unloaded_ = false;
    int count_ = 0;
    bool padded_ = false;
};

// What Preview opens: the vehicle preview window for gPreviewKVV. The preview's form
// sets it; until then Preview only reads the vehicle.
void SetVehiclePreviewOpener(std::function<void()> open);

} // namespace orvex
