/*
 * Lets the user put together a list of structure numbers in one text box and builds the job's
 * route from it. The database, a text file or a stored network can fill the box; OK reads the box
 * itself, so numbers typed or removed by hand count. mListCount holds the size of a loaded list
 * and decides whether OK compares the numbers with the database. mNetworkName holds the network
 * last asked for and goes to the route builder. Form_Load sets the starting state and has to run
 * before the dialog is shown, as ShowCreatePlanList does.
 */
#include "network/forms/frmCreatePlanList.h"

#include "network/structure_lists.h"
#include "platform/paths.h"
#include "platform/qt/form_utils.h"
#include "platform/qt/mouse_pointer.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/widget_builders.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/database_files.h"
#include "store/helpers.h"
#include "store/job.h"
#include "store/settings.h"
#include "platform/qt/multi_line_tab.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace orvex {

namespace {

// The first entry is a prompt, not a network, and the load button ignores it by its index, so it
// has to stay first. The other texts are also the names passed to LoadNetworkList and matched
// against the route number, so their spelling matters.
const char* const kNetworks[] = {"Click arrow to show networks",
                                 "PBS-Level1A",
                                 "PBS-Level1B",
                                 "PBS-Level2A",
                                 "PBS-Level2B",
                                 "PBS-Level3A",
                                 "PBS-Level3B",
                                 "PBS-Level4A",
                                 "PBS-Level4B"};

// Puts CR LF between the lines and, with lastBreak, after the last one too: "1" and "2" give
// "1\r\n2\r\n" with it and "1\r\n2" without. An empty list gives an empty text either way.
std::string Joined(const std::vector<std::string>& lines, bool lastBreak)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        text += lines[i];
        if (lastBreak || i + 1 < lines.size()) text += vbCrLf;
    }
    return text;
}

} // namespace

frmCreatePlanList::frmCreatePlanList(QWidget* owner) : QDialog(owner)
{
    setObjectName("frmCreatePlanList");
    setWindowTitle("Analyse selected structures");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* prompt = new QLabel("Enter the structure numbers you wish to include in the analysis.  ", this);
    prompt->setWordWrap(true);
    txtPlans = new QPlainTextEdit(this);
    NoTabCharacters(txtPlans);
    txtPlans->setObjectName("txtPlans");
    txtPlans->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cmdAllBridgesInDB = NoEnterButton(this, "cmdAllBridgesInDB", "Check all bridges in the database");
    lblTotalNumPlans = new QLabel("Total no. plans", this);
    lblTotalNumPlans->setObjectName("lblTotalNumPlans");
    lblTotalNumPlans->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    cmdReadPlansFromFile = NoEnterButton(this, "cmdReadPlansFromFile", "Read structure numbers from text file");
    auto* networkLabel = new QLabel("Select a standard PBS Network from the drop-down list box below", this);
    networkLabel->setWordWrap(true);
    cboSelectPBSNetwork = new QComboBox(this);
    cboSelectPBSNetwork->setObjectName("cboSelectPBSNetwork");
    for (const char* entry : kNetworks) cboSelectPBSNetwork->addItem(entry);
    cmdLoadPBSnetwork = NoEnterButton(this, "cmdLoadPBSnetwork", "Load selected PBS Network");
    cmdClear = NoEnterButton(this, "cmdClear", "Clear");
    cmdCancel = NoEnterButton(this, "cmdCancel", "Cancel");
    cmdOK = NoEnterButton(this, "cmdOK", "OK");

    auto* side = new QVBoxLayout;
    // This button and the total below it take turns: Form_Load and Clear show the button,
    // ShowTotal shows the label.
    side->addWidget(cmdAllBridgesInDB);
    side->addWidget(lblTotalNumPlans);
    side->addSpacing(8);
    side->addWidget(cmdReadPlansFromFile);
    side->addSpacing(16);
    side->addWidget(networkLabel);
    side->addWidget(cboSelectPBSNetwork);
    side->addWidget(cmdLoadPBSnetwork);
    side->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdClear);
    buttons->addStretch(1);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdOK);
    side->addLayout(buttons);
    auto* list = new QVBoxLayout;
    list->addWidget(prompt);
    list->addWidget(txtPlans, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(list, 1);
    layout->addLayout(side, 1);
    resize(620, 400);

    connect(cmdAllBridgesInDB, &QPushButton::clicked, this, &frmCreatePlanList::cmdAllBridgesInDB_Click);
    connect(cmdReadPlansFromFile, &QPushButton::clicked, this, &frmCreatePlanList::cmdReadPlansFromFile_Click);
    connect(cmdLoadPBSnetwork, &QPushButton::clicked, this, &frmCreatePlanList::cmdLoadPBSnetwork_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmCreatePlanList::cmdClear_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmCreatePlanList::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCreatePlanList::cmdCancel_Click);
}

std::string frmCreatePlanList::PlansText() const { return FromQtLines(txtPlans->toPlainText()); }

void frmCreatePlanList::SetPlansText(const std::string& crlfText) { txtPlans->setPlainText(ToQtLines(crlfText)); }

// Hides the database button until the list is cleared. The label gives the full count, but
// mListCount stops at 32767: a plain cast would turn 40000 into -25536, and OK would then take a
// huge list for a small one.
void frmCreatePlanList::ShowTotal(size_t count)
{
    cmdAllBridgesInDB->hide();
    lblTotalNumPlans->setText(QString("Total number of structures in list = %1").arg(count));
    lblTotalNumPlans->show();
    mListCount = static_cast<int16_t>(std::min<size_t>(count, 32767));
}

// Starts from the structures already selected for the route. mListCount is 0 even when the box is
// filled here, so OK checks these numbers.
void frmCreatePlanList::Form_Load()
{
    mNetworkName.clear();
    SetPlansText(Joined(SelectedStructuresOfRoute(), true));
    // A route number with "PBS-" that matches no entry makes findText return -1, which leaves the
    // combo box with no selection. Preselecting a network does not set mNetworkName; only the load
    // button does.
    if (Contains(gRouteHeader.RouteNumber, "PBS-"))
        cboSelectPBSNetwork->setCurrentIndex(
            cboSelectPBSNetwork->findText(ToQt(gRouteHeader.RouteNumber), Qt::MatchExactly | Qt::MatchCaseSensitive));
    else cboSelectPBSNetwork->setCurrentIndex(0);
    mListCount = 0;
    cmdAllBridgesInDB->show();
    lblTotalNumPlans->hide();
}

void frmCreatePlanList::cmdAllBridgesInDB_Click()
{
    // Any text counts here, even a lone blank. The box is emptied before the database is read, so
    // a failed read leaves it empty.
    if (!txtPlans->toPlainText().isEmpty()) {
        if (MsgBox(std::string("WARNING!") + vbCrLf + "The existing structure numbers will be cleared." + vbCrLf +
                       "Do you want to continue?",
                   vbYesNo | vbExclamation) != vbYes)
            return;
        txtPlans->clear();
    }
    std::vector<std::string> numbers;
    try {
        // Declared inside the try block so that it is destroyed before the handler reports an
        // error.
        BusyCursor busy;
        numbers = ReadStructureNumbers(false);
    } catch (const DatabaseFileError& e) {
        ReportStoreError(e.what());
        return;
    }
    SortStructureNumbers(numbers);
    SetPlansText(Joined(numbers, false));
    ShowTotal(numbers.size());
}

void frmCreatePlanList::cmdReadPlansFromFile_Click()
{
    const std::string question = std::string("Structure numbers must be saved to a text file   ") + vbCrLf +
                                 "formatted with a single header line followed by" + vbCrLf +
                                 "one structure number per line.  There is no" + vbCrLf +
                                 "limit to the number of structures that can be" + vbCrLf + "included in the list." +
                                 vbCrLf + vbCrLf + "Do you wish to continue?";
    if (MsgBox(question, vbYesNo | vbExclamation, "NOTE:  Reading Structures From a List") != vbYes) return;
    const std::string chosen = ChooseFile("Read structure numbers from text file", LocalPath(gDefaults.DataDirectory),
                                          "Text files (*.txt);;All files (*)")
                                   .string();
    // An empty path means no file was chosen, so the list stays as it is.
    if (Trim(chosen).empty()) return;
    std::vector<std::string> entries;
    try {
        BusyCursor busy;
        entries = ReadEngineerStructureFile(chosen);
    } catch (const DatabaseFileError& e) {
        ReportStoreError(e.what());
        return;
    }
    if (!entries.empty()) SetPlansText(Joined(entries, false));
    ShowTotal(entries.size());
}

void frmCreatePlanList::cmdLoadPBSnetwork_Click()
{
    // Covers the prompt at index 0 and the missing selection at -1.
    if (cboSelectPBSNetwork->currentIndex() <= 0) return;
    // The Clear handler asks the question. It returns nothing, so text still in the box afterwards
    // is the sign that the user said no. A box with only blanks is replaced without asking.
    if (!Trim(FromQt(txtPlans->toPlainText())).empty()) {
        cmdClear_Click();
        if (!txtPlans->toPlainText().isEmpty()) return;
    }
    mNetworkName = Trim(FromQt(cboSelectPBSNetwork->currentText()));
    std::optional<std::vector<std::string>> numbers;
    try {
        BusyCursor busy;
        numbers = LoadNetworkList(mNetworkName);
    } catch (const DatabaseFileError& e) {
        ReportStoreError(e.what());
        return;
    }
    // No value means the network is not stored, which differs from a stored network with an empty
    // list.
    if (!numbers) {
        MsgBox("The selected network is not in the database - try another", vbOKOnly);
        return;
    }
    // ShowTotal is not called for a network, so loading one does not raise mListCount.
    SetPlansText(Joined(*numbers, true));
}

// Also used by the network load. Resetting the count makes OK check whatever is entered next, and
// the database button comes back in place of the total.
void frmCreatePlanList::cmdClear_Click()
{
    if (MsgBox("Are you sure you want to clear and/or replace this list?", vbYesNo | vbExclamation) != vbYes) return;
    txtPlans->clear();
    mListCount = 0;
    cmdAllBridgesInDB->show();
    lblTotalNumPlans->hide();
    lblTotalNumPlans->clear();
}

void frmCreatePlanList::cmdOK_Click()
{
    {
        // The inner block ends the busy pointer before the dialog is accepted.
        BusyCursor busy;
        const std::vector<std::string> entries = PlanListEntries(PlansText());
        // The count is that of the loaded list, not of the lines in the box: a loaded list of 99
        // is checked and one of 100 is not, while 500 numbers typed by hand are checked because
        // the count is still 0.
        if (mListCount < 100) {
            std::vector<std::string> known;
            try {
                known = ReadStructureNumbers(true);
            } catch (const DatabaseFileError& e) {
                ReportStoreError(e.what());
                return;
            }
            const std::vector<std::string> missing = MissingStructures(entries, known);
            // Any answer but Yes returns to the open dialog with the list intact. After Yes the
            // missing numbers stay among the entries given to the route.
            if (!missing.empty() && MsgBox(MissingStructuresQuestion(missing), vbYesNo | vbExclamation) != vbYes)
                return;
        }
        BuildSelectedStructuresRoute(entries, mNetworkName);
    }
    accept();
}

void frmCreatePlanList::cmdCancel_Click() { reject(); }

// The dialog is built anew for each showing, so no count or network name carries over from the
// last one.
void ShowCreatePlanList(QWidget* owner)
{
    ShowModal("frmCreatePlanList", [owner] {
        frmCreatePlanList dialog(owner);
        dialog.Form_Load();
        CentreForm(&dialog);
        return dialog.exec();
    });
}

} // namespace orvex
