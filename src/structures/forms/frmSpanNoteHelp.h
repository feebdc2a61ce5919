// "Description of span note attributes": what each code of a span's notes means. Modal,
// closed by its OK button.
#pragma once

#include <QDialog>

class QPushButton;

namespace orvex {

class frmSpanNoteHelp : public QDialog {
    Q_OBJECT
public:
    explicit frmSpanNoteHelp(QWidget* parent = nullptr);
    static int ShowDialog();
    QPushButton* cmdOK = nullptr;
};

} // namespace orvex
