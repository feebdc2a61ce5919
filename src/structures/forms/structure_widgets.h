// Widgets the structure forms share: the comments box that gives back the text it was
// given, and the copying of a grid model to and from the program's grid.
#pragma once

#include "platform/qt/form_utils.h"
#include "platform/qt/main_shell.h"
#include "platform/ui.h"
#include "structures/structure_form.h"

#include <QPlainTextEdit>

class QColor;
class QDialog;
class QLabel;
class QPushButton;
class QVBoxLayout;

#include <string>

namespace orvex {

class FlexGrid;

// A multi-line text box for comments. Line breaks show as line breaks whether they came
// as CR LF, LF or CR. An unedited box gives back, byte for byte, the text it was given;
// an edited one gives CR LF for each line break.
class CommentsBox : public QPlainTextEdit {
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;
    void SetText(const std::string& text);
    std::string Text() const;

private:
    std::string set_;
    QString shown_;
};

// The grid's rows, columns, cells and current cell into the model.
void ReadGridModel(const FlexGrid* grid, GridModel& model);
// The model's rows, columns and cells into the grid (cells only where they differ); with
// `centred` every cell is centred.
void ShowGridModel(const GridModel& model, FlexGrid* grid, bool centred);

struct HelpCode;
// A help window's text: a bold heading, and a code in bold followed by its text; "&&" in
// the texts shows one "&".
QLabel* HelpHeading(const char* text);
QLabel* HelpCodeLabel(const HelpCode& code);

// The background colour of a window.
void SetWindowColour(QWidget* window, const QColor& colour);
// The end of a help window: its OK button, centred under the texts, which closes it.
QPushButton* AddHelpOkButton(QDialog* dialog, QVBoxLayout* layout);

// Shows a dialog of the structure form modal, centred, through ShowModal under `name`.
template <class Dialog>
int ShowStructureDialog(const char* name)
{
    return ShowModal(name, [] {
        Dialog dialog(ShellOwner());
        CentreForm(&dialog);
        return dialog.exec();
    });
}

} // namespace orvex
