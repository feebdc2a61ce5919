// The window both vehicle editors share: name, description and axle-count boxes, the
// list of the library's vehicles, the axle grid with its cell editor, and the Clear,
// Save, Close and Help buttons. frmDesignVehicle adds the UDL box and the DLA type list.
// The window only moves texts between its controls and the editor's record
// (vehicles/vehicle_editor.h), which does the work and shows every box.
#pragma once

#include "vehicles/vehicle_editor.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace orvex {

class FlexGrid;

class VehicleEditorForm : public QDialog {
    Q_OBJECT
public:
    // The closing of the window (by its Close button or its close box).
    ~VehicleEditorForm() override;

    VehicleEditor& Editor() { return editor_; }

    // What the controls hold goes into the editor's record, and back.
    void ReadRecord();
    void ShowRecord();
    // The list of the library's vehicles filled again.
    void ListVehicles();

public slots:
    void VehicleList_Click(int index);
    void NumberOfAxles_LostFocus();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdClear_Click();
    void cmdHelp_Click();

protected:
    struct Names {
        const char* form;
        const char* caption;
        const char* name;
        const char* nameLabel;
        const char* description;
        const char* descriptionLabel;
        const char* axles;
        const char* axlesLabel;
        const char* list;
        const char* grid;
        const char* clear;
        const char* save;
        const char* saveCaption;
    };
    VehicleEditorForm(VehicleLibrary library, const Names& names, QWidget* parent);
    // Called by the derived form once its own controls exist: the form's loading.
    void Open(bool newVehicle, const std::string& handedOverName);
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The rows of boxes above the grid, for the design editor's own two.
    void AddField(const char* label, QWidget* control);
    // The column of boxes and grid, for a note below the grid.
    QVBoxLayout* Column() const { return column_; }
    // A text box that never takes a double quote (no library field may hold one).
    static void RefuseQuotes(QLineEdit* box, std::function<void(int&)> then = {});
    virtual void ShowOwnFields() {}
    virtual void ReadOwnFields() {}

    VehicleEditor editor_;
    QLineEdit* nameBox_;
    QLineEdit* descriptionBox_;
    QLineEdit* axlesBox_;
    QLabel* listLabel_;
    QComboBox* list_;
    FlexGrid* grid_;
    QLineEdit* cellBox_;
    QPushButton* clearButton_;
    QPushButton* saveButton_;
    QPushButton* closeButton_;
    QPushButton* helpButton_;

private:
    void SetAxleGridHeadings();
    QGridLayout* fields_;
    QVBoxLayout* column_;
    bool countRunning_ = false;
};

} // namespace orvex
