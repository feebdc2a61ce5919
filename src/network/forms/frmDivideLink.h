// "Divide an existing link": collects the link to divide, the new node, the share of
// the structures and the names of the two new links; Save Changes runs the division.
#pragma once

#include <QWidget>

#include <string>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace orvex {

// A plain QWidget and not a QDialog, so it has no exec() and no result code of its own for a
// caller to wait on.
class frmDivideLink : public QWidget {
    Q_OBJECT
public:
    frmDivideLink();

    static frmDivideLink* Instance();
    static void Open();

    // The control pointers start null, so code that reaches them from outside needs a form whose
    // controls have been built.
    QLineEdit* txtFromNode = nullptr;
    QLineEdit* txtToNode = nullptr;
    QLineEdit* txtNewNode = nullptr;
    QLineEdit* txtFullNameLink1 = nullptr;
    QLineEdit* txtAbbrevNameLink1 = nullptr;
    QLineEdit* txtFullNameLink2 = nullptr;
    QLineEdit* txtAbbrevNameLink2 = nullptr;
    QLabel* lblLink1 = nullptr;
    QLabel* lblLink2 = nullptr;
    QLabel* lblInstructions = nullptr;
    QLabel* lblLeftLink = nullptr;
    QLabel* lblRightLink = nullptr;
    QListWidget* lstLink1Plans = nullptr;
    QListWidget* lstLink2Plans = nullptr;
    QPushButton* cmdMoveRight = nullptr;
    QPushButton* cmdMoveLeft = nullptr;
    QPushButton* cmdClearButton = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdSaveChanges = nullptr;
    QPushButton* cmdEditLink = nullptr;
    QPushButton* cmdHelpButton = nullptr;
    QPushButton* cmdCancel = nullptr;

    // The handlers are ordinary public methods and not declared slots: connect() takes them by
    // member pointer, while a string-based SLOT() connection would not find them.
    void Form_Load();
    void txtFromNode_LostFocus(); // and txtToNode's
    void txtNewNode_LostFocus();
    void lstLink1Plans_Click();
    void lstLink2Plans_Click();
    void cmdMoveRight_Click();
    void cmdMoveLeft_Click();
    void cmdClearButton_Click();
    void cmdSaveChanges_Click();
    void cmdExit_Click();
    void cmdCancel_Click();
    void cmdEditLink_Click();

    bool mLinkSaved = false;
    bool mNodePairAccepted = false;
    bool mNewNodeRejected = false;
    std::string mFromNode, mToNode, mTypedNewNode;

protected:
    // Qt calls this just for objects on which the form is installed as event filter, before the
    // object sees the event; returning true keeps the event from it.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Qt sends a show event whenever the window becomes visible, also after a hide, so work meant
    // to run once needs a guard of its own.
    void showEvent(QShowEvent* event) override;

private:
    void MoveListItem(QListWidget* source, QListWidget* destination);
    void UpdateMoveButtons();
    void SetLinkCaptions(const std::string& newNode);
    void BlankWorkingRecord();
    void Unload();
    bool inLostFocus_ = false;
    bool loaded_ = false;
};

} // namespace orvex
