// The link builder and divider as windows: the handlers reached through their buttons
// and boxes, and both rendered.
#include "app/forms/frmMain.h"
#include "network/forms/frmBuildLink.h"
#include "network/forms/frmDivideLink.h"
#include "network/link_builder.h"
#include "network/link_list.h"
#include "platform/qt/control_events.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/render_png.h"
#include "store/database_fixture.h"
#include "store/security.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace orvex {
namespace {

// Builds one quoted line of 27 fields with the number first and the node tenth; each other field
// just holds its own position. Structure("1021", "100") begins "1021","2","3" and has "100"
// between "9" and "11". The heading line is made the same way.
std::string Structure(const std::string& number, const std::string& node)
{
    std::string line = "\"" + number + "\"";
    for (int f = 2; f <= 27; ++f) line += ",\"" + (f == 10 ? node : std::to_string(f)) + "\"";
    return line;
}

// Gives each test one link, 100200, with the structures 1021, 8201 and 5001 at positions 1 to 3.
// The expected lists below depend on that order, which is deliberately not numerical.
class LinkWindows : public test::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The privilege and the builder state are globals that outlive a test, so they are set
        // here whatever the test before left in them.
        gEditPrivilege = true;
        gLinkBuilderState = {};
        main = MainForm();
        WriteLines(Db("VAZ1.txt"), {Structure("No", "N"), Structure("1021", "100"), Structure("8201", "100"),
                                    Structure("5001", "100")});
        WriteLines(Db("KVL1.txt"), {"\"Link No\",\"Link Name\",\"Abbreviated Name\",\"No of Structures\"",
                                    "\"100200\",\"Ann - Bea\",\"A-B\",\"3\""});
        WriteLines(Db("KVL2.txt"), {"\"Link No\",\"Position\",\"Structure No\"", "\"100200\",\"1\",\"1021\"",
                                    "\"100200\",\"2\",\"8201\"", "\"100200\",\"3\",\"5001\""});
    }
    void TearDown() override
    {
        // The pointer turns null if the window has already gone, and deleting null does nothing.
        delete main.data();
        // No event loop runs between tests, so windows waiting on a deferred delete are flushed
        // here, before the builder state is reset and the base fixture cleans up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        gLinkBuilderState = {};
        DatabaseTest::TearDown();
    }
    QPointer<frmMain> main;
};

TEST_F(LinkWindows, BuilderArmsTheReverseOfferAndStaysOpenWhenTheSaveIsDeclined)
{
    frmBuildLink::Open();
    frmBuildLink* form = frmBuildLink::Instance();
    ASSERT_TRUE(form && form->isVisible());
    // The script stands in for the modal list and returns at once without choosing a link. The two
    // flags checked after the click are therefore set by opening the list, not by a choice made in
    // it.
    ui.Dialog("frmSelectKVL", [] { return 0; }); // cancelled
    form->cmdSelectLink->click();
    EXPECT_TRUE(gLinkBuilderState.mOfferReverse);
    EXPECT_TRUE(gLinkEditorMode);

    // The list's OK in link-editor mode fills the boxes.
    LinkListOk({"100200", "Ann - Bea", "A-B", "3"});
    // The link number is cut into its two nodes, 100200 giving 100 and 200, and the structures
    // come from KVL2.txt in order of position.
    EXPECT_EQ(form->txtStartNode->text(), "100");
    EXPECT_EQ(form->txtEndNode->text(), "200");
    EXPECT_EQ(form->txtAbbrev->text(), "A-B");
    EXPECT_EQ(form->txtPlans->toPlainText(), "1021\n8201\n5001\n");
    // Structure 9999 is not in VAZ1.txt; it is what brings up the question about missing
    // structures when the builder is closed below. The text is remembered with its CR LF line
    // ends.
    form->FillFromLinkList("A-B", "200", "Ann - Bea", "100", "1021\r\n9999\r\n");
    EXPECT_FALSE(gLinkBuilderState.mLinkDataSaved);
    EXPECT_EQ(gLinkBuilderState.mLastPlansText, "1021\r\n9999\r\n");
    RenderToPng(form, "frmBuildLink");
    // Close asks once; No to the missing structures keeps the builder open.
    ui.Answer(vbYes).Answer(vbNo);
    form->cmdClose->click();
    EXPECT_TRUE(form->isVisible());
    // Three boxes so far: the cancelled list, the question on closing and the one about missing
    // structures. The count is the same after the close box, which shows that it asked nothing.
    EXPECT_EQ(ui.Shown().size(), 3u);
    EXPECT_TRUE(gLinkEditorMode);
    // The close box unloads without a question.
    form->close();
    EXPECT_FALSE(gLinkEditorMode);
    EXPECT_EQ(ui.Shown().size(), 3u);
}

TEST_F(LinkWindows, BuilderBoxesShowAtOnceWhatTheSaveKeeps)
{
    // Set before the builder opens, as the pastes below rely on it.
    TakePastedTextAsTyped();
    frmBuildLink::Open();
    frmBuildLink* form = frmBuildLink::Instance();
    ASSERT_TRUE(form && form->isVisible());
    // Pastes as a user does, through the clipboard and Ctrl+V, so that the box's own key handling
    // runs; setText would go round it. sendEvent returns once the key is handled, so the result
    // can be checked straight away.
    const auto paste = [](QWidget* box, const QString& text) {
        box->setFocus();
        QGuiApplication::clipboard()->setText(text);
        QKeyEvent keys(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QApplication::sendEvent(box, &keys);
    };
    // The text of the event carries the character; the key code says nothing, as these characters
    // have no key of their own here.
    const auto type = [](QWidget* box, const QString& character) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(box, &key);
    };
    // Each name box shows "?" for a character the link file cannot hold, typed or pasted,
    // before anything is saved.
    paste(form->txtFullName, QString::fromUtf8("Ann – Bea \xD0\x96"));
    // The dash is kept because the link file can hold it; only the last character is replaced.
    EXPECT_EQ(form->txtFullName->text(), QString::fromUtf8("Ann – Bea ?"));
    paste(form->txtAbbrev, QString::fromUtf8("A\xF0\x9F\x9A\x9A"));
    type(form->txtAbbrev, QString::fromUtf8("\xD0\x96"));
    // One "?" is for the pasted character and one for the typed one. The pasted character takes
    // two UTF-16 units in a QString and must still give a single mark.
    EXPECT_EQ(form->txtAbbrev->text(), "A??");
    // Nodes 100 and 300 make link 100300, which is not in the files yet, so the save adds records
    // and leaves those of 100200 alone.
    form->txtStartNode->setText("100");
    form->txtEndNode->setText("300");
    // A pasted tab separates two structure numbers as a line break does.
    paste(form->txtPlans, "1021\t8201\n5001");
    EXPECT_EQ(form->txtPlans->toPlainText(), "1021\n8201\n5001");
    RenderToPng(form, "frmBuildLink_pasted");

    // Copied before the save, to show afterwards that saving did not rewrite the boxes.
    const QString fullName = form->txtFullName->text(), abbrev = form->txtAbbrev->text();
    ui.Answer(vbOK);
    form->cmdSaveLink->click();
    EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"Link data has been saved"}));
    // Nothing changed in the boxes at the save: they showed the record already.
    EXPECT_EQ(form->txtFullName->text(), fullName);
    EXPECT_EQ(form->txtAbbrev->text(), abbrev);
    using Text = std::vector<std::string>;
    const Text links = Lines(Db("KVL1.txt"));
    // rfind from position 0 tests only how the line starts, so fields after the fourth may hold
    // anything. The "3" is the number of structures pasted.
    EXPECT_EQ(links.back().rfind(FromQt(QString::fromUtf8("\"100300\",\"Ann – Bea ?\",\"A??\",\"3\"")), 0), 0u)
        << links.back();
    const Text plans = Lines(Db("KVL2.txt"));
    // Positions count from 1 within the link, in the order of the box.
    EXPECT_EQ(Text(plans.end() - 3, plans.end()),
              (Text{"\"100300\",\"1\",\"1021\"", "\"100300\",\"2\",\"8201\"", "\"100300\",\"3\",\"5001\""}));
}

TEST_F(LinkWindows, DividerLoadsTheLinkMovesStructuresAndOpensTheBuilder)
{
    frmDivideLink::Open();
    frmDivideLink* form = frmDivideLink::Instance();
    ASSERT_TRUE(form && form->isVisible());
    EXPECT_FALSE(form->cmdSaveChanges->isEnabled());
    form->txtFromNode->setText("100");
    form->txtToNode->setText("200");
    // Setting text moves no focus, so the handler is called by hand. Both nodes must be in place
    // first, as together they name link 100200.
    form->txtFromNode_LostFocus();
    ASSERT_EQ(form->lstLink1Plans->count(), 3);
    EXPECT_TRUE(form->cmdSaveChanges->isEnabled());
    // The names are divided at the hyphen, which both halves keep: "A-B" gives "A-" to the first
    // link, and "Ann - Bea" gives "- Bea" to the second.
    EXPECT_EQ(form->txtAbbrevNameLink1->text(), "A-");
    EXPECT_EQ(form->txtFullNameLink2->text(), "- Bea");
    form->txtNewNode->setText("5");
    form->txtNewNode_LostFocus();
    EXPECT_EQ(form->txtNewNode->text(), "005");
    // The box shows the node padded to three characters, while the text as typed is kept beside
    // it.
    EXPECT_EQ(form->mTypedNewNode, "5");
    EXPECT_EQ(form->lblLink2->text(), "LINK 005-200");

    // Moving the bottom entry selects the one above it; moving the only entry leaves none.
    form->lstLink1Plans->item(2)->setSelected(true);
    // Selecting an item from code is not a click, so the click handler is called to bring the
    // buttons and the other list up to date.
    form->lstLink1Plans_Click();
    EXPECT_TRUE(form->cmdMoveRight->isEnabled());
    form->cmdMoveRight->click();
    ASSERT_EQ(form->lstLink2Plans->count(), 1);
    EXPECT_EQ(form->lstLink2Plans->item(0)->text(), "5001");
    ASSERT_EQ(form->lstLink1Plans->selectedItems().size(), 1);
    // With 5001 gone the list is 1021, 8201, and the selection has moved up to the new bottom
    // entry.
    EXPECT_EQ(form->lstLink1Plans->selectedItems()[0]->text(), "8201");
    form->lstLink2Plans->item(0)->setSelected(true);
    form->lstLink2Plans_Click();
    // Only one list holds a selection at a time: a click in the second list clears the first.
    EXPECT_TRUE(form->lstLink1Plans->selectedItems().isEmpty());
    EXPECT_TRUE(form->cmdMoveLeft->isEnabled());
    // Sends 8201 after 5001, so the second list now holds both and the moves back can be followed
    // one at a time.
    form->lstLink1Plans->item(1)->setSelected(true);
    form->lstLink1Plans_Click();
    form->cmdMoveRight->click();
    form->lstLink2Plans->item(0)->setSelected(true);
    form->lstLink2Plans_Click();
    RenderToPng(form, "frmDivideLink");
    form->cmdMoveLeft->click();
    EXPECT_EQ(form->lstLink1Plans->item(1)->text(), "5001"); // appended at the end
    // The entry left, 8201, moves up to the top and is selected, so the next click on the button
    // needs no new choice.
    EXPECT_TRUE(form->lstLink2Plans->item(0)->isSelected());
    form->cmdMoveLeft->click();
    EXPECT_EQ(form->lstLink2Plans->count(), 0);
    EXPECT_FALSE(form->cmdMoveLeft->isEnabled());

    // Edit Existing Link: the data would be cleared, No keeps the files; the builder opens
    // beside the divider.
    const auto before = Snapshot();
    // The answer is queued before the click because the question is asked, and answered, inside
    // it.
    ui.Answer(vbNo);
    form->cmdEditLink->click();
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(form->isVisible());
    // No spares the files, yet the divider's own list is emptied all the same.
    EXPECT_EQ(form->lstLink1Plans->count(), 0);
    ASSERT_TRUE(frmBuildLink::Instance());
    EXPECT_TRUE(frmBuildLink::Instance()->isVisible());
    EXPECT_TRUE(gLinkEditorMode);
}

} // namespace
} // namespace orvex

namespace orvex {
namespace {

TEST_F(LinkWindows, LinkMenuOpensTheWindowsOnlyWithoutAJob)
{
    // A company name is enough to make a job count as active, and clearing it below is enough to
    // let the menu through.
    gJobID.CompanyName = "Corrin Heavy Haulage";
    ui.Answer(vbOK);
    main->mnuDivideExistingLink_Click();
    EXPECT_EQ(ui.Shown().back().text, "Cannot create/edit links with a KV job active!  You must clear it first.\r\n"
                                      "(Click <Begin New Application> in the Job ID tab)");
    EXPECT_FALSE(main->FormVisible("frmDivideLink"));
    gJobID.CompanyName.clear();
    main->mnuDivideExistingLink_Click();
    EXPECT_TRUE(main->FormVisible("frmDivideLink"));
    main->mnuCreateNewLink_Click();
    EXPECT_TRUE(gLinkEditorMode);
    EXPECT_TRUE(main->FormVisible("frmBuildLink"));
    // Taken away last, since the commands above need it. Back() then looks at the latest box, the
    // refusal.
    gEditPrivilege = false;
    ui.Answer(vbOK);
    main->mnuCreateEditLinkData_Click();
    EXPECT_EQ(ui.Shown().back().title, "WARNING! Unauthorised Edit Privileges");
}

} // namespace
} // namespace orvex
