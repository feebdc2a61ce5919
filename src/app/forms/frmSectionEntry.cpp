#include "app/forms/frmSectionEntry.h"

#include "platform/qt/qt_platform.h"
#include "platform/record_file.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/helpers.h"
#include "store/job.h"
#include "store/saved_applications.h"
#include "store/settings.h"
#include "store/structure_db.h"
#include "store/working_copy.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orvex {

frmSectionEntry::frmSectionEntry()
{
    setWindowTitle("Application Data Entry");
    setFixedSize(612, 462); // 9180 x 6930 twips
    SSTabMain = new QTabWidget(this);
    SSTabMain->setObjectName("SSTabMain");
    SSTabMain->addTab(BuildJobIDTab(), "Job ID");
    for (const char* tab : {"Vehicle", "Route", "Analysis Options"}) SSTabMain->addTab(new QWidget, tab);
    SSTabMain->setCurrentIndex(2); // designed with the Route tab current
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(SSTabMain);

    RegisterJobEntryForm(this);
    Form_Load();
}

frmSectionEntry::~frmSectionEntry() { RegisterJobEntryForm(nullptr); }

QWidget* frmSectionEntry::BuildJobIDTab()
{
    auto* tab = new QWidget;
    auto* form = new QFormLayout(tab);
    const auto box = [&](QLineEdit*& edit, const char* name, const char* label) {
        edit = new QLineEdit;
        edit->setObjectName(name);
        form->addRow(label, edit);
    };
    box(txtCompanyName, "txtCompanyName", "Name of Company:");
    box(txtKVVDescription, "txtKVVDescription", "Vehicle Description:");
    box(txtRouteDescription, "txtRouteDescription", "Route Description:");
    box(txtKVNumber, "txtKVNumber", "Kavari Number:");
    box(txtApplicationNumber, "txtApplicationNumber", "Application Number:");
    txtTodayDate = new QLineEdit;
    txtTodayDate->setObjectName("txtTodayDate");
    txtTodayDate->setEnabled(false);
    txtTodayDate->setAlignment(Qt::AlignCenter);
    lblJobIDDate = new QLabel("Today's Date:");
    lblJobIDDate->setObjectName("lblJobIDDate");
    form->addRow(lblJobIDDate, txtTodayDate);
    box(txtJobIDDate, "txtJobIDDate", "Application Date:");
    txtJobIDDate->setAlignment(Qt::AlignCenter);
    box(txtProcessedBy, "txtProcessedBy", "Processed By:");
    txtProcessedBy->setAlignment(Qt::AlignCenter);
    txtJobIDComments = new QPlainTextEdit;
    txtJobIDComments->setObjectName("txtJobIDComments");
    form->addRow("Notes && Comments:", txtJobIDComments);
    return tab;
}

void frmSectionEntry::Form_Load()
{
    // The settings again (with the next KV number while a new application is pending),
    // the map screen resolution and the carriageway lists.
    ReadDefaultsFile();
    ReadUserDefaultsFile();
    LoadStructureData(0);
    SSTabMain->setCurrentIndex(0);
}

bool frmSectionEntry::Visible()
{
    const auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    return frame ? !frame->isHidden() : !isHidden();
}

void frmSectionEntry::SetTab(int tab) { SSTabMain->setCurrentIndex(tab); }

void frmSectionEntry::UpdateDisplay()
{
    txtCompanyName->setText(ToQt(gJobID.CompanyName));
    txtKVVDescription->setText(ToQt(gJobID.KVVDescription));
    txtRouteDescription->setText(ToQt(gJobID.RouteDescription));
    txtKVNumber->setText(ToQt(gJobID.KVNumber));
    txtApplicationNumber->setText(ToQt(gJobID.ApplicationNumber));
    txtJobIDDate->setText(ToQt(gJobID.JobIDDate));
    txtProcessedBy->setText(ToQt(gJobID.ProcessedBy));
    txtJobIDComments->setPlainText(ToQt(gJobID.JobIDComments));
    std::string kv = gJobID.KVNumber;
    if (UCase(kv).rfind("KV", 0) != 0) kv = "KV" + kv;
    setWindowTitle(ToQt("Application Data Entry:  " + kv));
    if (txtTodayDate->text().isEmpty()) txtTodayDate->setText(ToQt(TodayDateText()));
}

void frmSectionEntry::ReadFromDisplay()
{
    gJobID.CompanyName = FromQt(txtCompanyName->text());
    gJobID.KVVDescription = FromQt(txtKVVDescription->text());
    gJobID.RouteDescription = FromQt(txtRouteDescription->text());
    gJobID.KVNumber = Trim(FromQt(txtKVNumber->text()));
    gJobID.JobIDDate = FromQt(txtJobIDDate->text());
    gJobID.ProcessedBy = FromQt(txtProcessedBy->text());
    gJobID.ApplicationNumber = FromQt(txtApplicationNumber->text());
    gJobID.JobIDComments = FromQt(txtJobIDComments->toPlainText());
}

void frmSectionEntry::closeEvent(QCloseEvent* event)
{
    // Never refused: at most the one question.
    if (!Trim(gJobID.CompanyName).empty() && !gApplicationSaved) {
        if (MsgBox("Do you wish to first save the KV Application data?", vbYesNo) == vbYes) {
            ReadFromDisplay();
            CloseAllOpenFiles();
            SaveApplication();
            KVAExistsPrompt().WaitUntilAnswered();
        }
    }
    event->accept();
}

} // namespace orvex
