/*
 * Asks whether to insert a standard route or a link and passes the answer on through
 * gInsertChoice. ChooseLinkOrRoute clears it, runs the dialog and returns it; each way out of the
 * dialog stores its own value first.
 */
#include "app/forms/frmSelectLinkOrRoute.h"

#include "platform/qt/form_utils.h"
#include "platform/qt/mouse_pointer.h"
#include "platform/ui.h"
#include "store/job.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orvex {

frmSelectLinkOrRoute::frmSelectLinkOrRoute(QWidget* owner) : QDialog(owner)
{
    setObjectName("frmSelectLinkOrRoute");
    setWindowTitle("Insert a Link or Route");
    // No close box: the chooser ends with OK or Cancel.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xC0));
    setPalette(palette);
    auto* label = new QLabel("Select one of the following two insertion options then click the OK button:");
    label->setWordWrap(true);
    // The two options exclude each other because the layout gives them the same parent.
    optStandardRoute = new QRadioButton("Insert a standard Route");
    optStandardRoute->setObjectName("optStandardRoute");
    optStandardRoute->setChecked(true);
    optLink = new QRadioButton("Insert a Link");
    optLink->setObjectName("optLink");
    cmdOK = new QPushButton("OK");
    cmdOK->setObjectName("cmdOK");
    cmdCancel = new QPushButton("Cancel ");
    cmdCancel->setObjectName("cmdCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(optStandardRoute);
    layout->addWidget(optLink);
    layout->addLayout(buttons);
    setFixedWidth(300);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        gInsertChoice = optStandardRoute->isChecked() ? 1 : 2;
        accept();
    });
    // done() does not pass through reject(), so the choice is cleared here as well.
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        gInsertChoice = 0;
        done(QDialog::Rejected);
    });
    CentreForm(this);
}

void frmSelectLinkOrRoute::reject()
{
    gInsertChoice = 0;
    QDialog::reject();
}

int ChooseLinkOrRoute(QWidget* owner)
{
    // Cleared first, so an earlier answer cannot be returned if the dialog stores none.
    gInsertChoice = 0;
    ShowModal("frmSelectLinkOrRoute", [owner] {
        frmSelectLinkOrRoute chooser(owner);
        ArrowWhileAsking arrow;
        return chooser.exec();
    });
    // The result of exec() tells only OK from Cancel, not which option was picked, so the global
    // is returned instead.
    return gInsertChoice;
}

} // namespace orvex
