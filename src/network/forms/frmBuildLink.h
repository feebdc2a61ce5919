// "Create/Edit a Link": the link builder's window. Its work is done by the handlers of
// network/link_builder over the texts of its boxes.
#pragma once

#include "network/link_builder.h"
#include "network/link_list.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace orvex {

class frmBuildLink : public QWidget, public LinkBuilderHooks {
    Q_OBJECT
public:
    frmBuildLink();
    ~frmBuildLink() override;

    // The builder, made on first use and owned by the main window (nullptr without one).
    static frmBuildLink* Instance();
    // Shows the builder modeless (the caller has set gLinkEditorMode).
    static void Open();

    // The link list's hand-over in link-editor mode: the boxes of the chosen link.
    void FillFromLinkList(const std::string& abbrevName, const std::string& endNode, const std::string& fullName,
                          const std::string& startNode, const std::string& plansText);
    // LinkBuilderHooks: the link list's OK in link-editor mode.
    void TakeLink() override;

    QLineEdit* txtFullName = nullptr;
    QLineEdit* txtAbbrev = nullptr;
    QLineEdit* txtStartNode = nullptr;
    QLineEdit* txtEndNode = nullptr;
    QPlainTextEdit* txtPlans = nullptr;
    QListWidget* lstPlans = nullptr;
    QPushButton* cmdGetLinkData = nullptr;
    QPushButton* cmdSelectLink = nullptr;
    QPushButton* cmdClearLinkData = nullptr;
    QPushButton* cmdClearNumbers = nullptr;
    QPushButton* cmdSaveLink = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdClose = nullptr;

    void Form_Load();
    void cmdGetLinkData_Click();
    void cmdSelectLink_Click();
    void cmdClearLinkData_Click();
    void cmdClearNumbers_Click();
    void cmdSaveLink_Click();
    void cmdClose_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    LinkBuilderBoxes Boxes() const;
    void Show(const LinkBuilderBoxes& boxes);
    bool closingByButton_ = false;
    bool loaded_ = false;
};

} // namespace orvex
