// "Shear/Reaction Check": edits the text in which shear and reaction capacities are
// specified, either the structure comments (context 0) or the span comment of a
// continuous span group (contexts 1 and 2, the capacity set). One window serves the whole
// run: OK and Cancel hide it, and each Load starts it afresh.
#pragma once

#include "structures/structure_dialogs.h"

#include <QWidget>

class QPushButton;

namespace orvex {

class CommentsBox;

class frmShearReactionCheck : public QWidget {
    Q_OBJECT
public:
    frmShearReactionCheck();

    // The window, made on first use (a tool window owned by the main window).
    static frmShearReactionCheck* Instance();

    // Keeps the context and span group and shows their text.
    void Load(int context, int span);
    // Loads and shows the window in front, centred on the screen; nothing when the
    // context names a span group the structure does not have.
    static void Open(int context, int span);

    CommentsBox* txtComments = nullptr;
    QPushButton *cmdOK = nullptr, *cmdCancel = nullptr, *cmdHelp = nullptr;

    const ShearReactionModel& Model() const { return model_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void cmdOK_Click();
    ShearReactionModel model_;
};

} // namespace orvex
