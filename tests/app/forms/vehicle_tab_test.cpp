// The Vehicle tab in the main window, offscreen: keys on the axle grid and its edit box,
// the boxes' filters and Enter order, the tab's buttons with scripted boxes, and the
// preview window with a print to a PDF file. Renders the tab and the preview to PNG when
// ORVEX_SCREENSHOTS names a folder.
#include "app/forms/frmKVVPreview.h"
#include "app/forms/frmSelectKVVeh.h"
#include "app/forms/library_forms.h"
#include "app/forms/startup_fixture.h"
#include "forms/on_screen.h"

#include "platform/qt/control_events.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/render_png.h"
#include "platform/record_file.h"
#include "store/job.h"
#include "store/saved_applications.h"
#include "support/grid_clicks.h"
#include "support/grid_typing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>

#include <optional>

namespace orvex {
namespace {

namespace fs = std::filesystem;
using Text = std::vector<std::string>;

class VehicleTab : public test::StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        fs::copy(fs::path(ORVEX_DATA) / "Database", install.database,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        WriteSecurityFile("kmorris");
        StartProgram();
        job->SSTabMain->setCurrentIndex(1);
        ui.Clear();
    }
    void TearDown() override
    {
        SetWriteFault(nullptr);
        frmKVVPreview::SetPrinterFactory(nullptr);
        StartupFixture::TearDown();
    }

    FlexGrid* Grid() const { return job->grdAxleLoadData; }
    QLineEdit* Box() const { return job->txtGridInformation; }
    QPushButton* Button(const char* name) const { return job->Button(name); }
    std::string Cell(int r, int c) const { return Grid()->TextMatrix(r, c); }
    std::pair<int, int> Current() const { return {Grid()->Row(), Grid()->Col()}; }

    static void Key(QWidget* w, int key) { QApplication::sendEvent(w, MakeKeyEvent(key).get()); }
    static void Keys(QWidget* w, const std::string& keys)
    {
        for (char k : keys) Key(w, k == '\n' ? 13 : static_cast<unsigned char>(k));
    }
    static void LoseFocus(QWidget* w)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
        QApplication::sendEvent(w, &out);
    }
    static void Settle()
    {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    static void SettleUntil(const std::function<bool()>& done) { test::SettleUntil(done); }
    static void ExpectWholeOnScreen(QWidget* w) { test::ExpectWholeOnScreen(w); }

    // A two-axle vehicle on the tab.
    void ShowTwoAxles(const std::string& number = "V2")
    {
        KVVehicle& v = gCurrentKVV;
        v = KVVehicle{};
        v.Name = "Two-axle test truck";
        v.Number = number;
        v.OverallWidth = 2.5;
        v.OverallHeight = 4;
        v.NumberOfAxles = 2;
        v.AxleLoad = {0, 10, 15.5};
        v.AxleSpacing = {0, 0, 1.2};
        v.AxleWidth = {0, 2.5, 3.2};
        job->UpdateDisplay();
    }
    std::string Lines(const char* file) const
    {
        std::string all;
        for (const std::string& line : ReadAllLines(install.database / file)) all += line + "\n";
        return all;
    }
};

TEST_F(VehicleTab, TheEditorOpensOnAKeyAndCommitsOnEnterAndOnAClickElsewhere)
{
    ShowTwoAxles();
    Grid()->SetRow(1);
    Grid()->SetCol(1);
    Key(Grid(), '5');
    ASSERT_TRUE(Box()->isVisible());
    EXPECT_EQ(Box()->text(), "5");
    EXPECT_TRUE(Box()->geometry().intersects(
        QRect(Grid()->mapTo(job, Grid()->CellRect().topLeft()), Grid()->CellRect().size())));
    Key(Box(), 'x'); // dropped
    Keys(Box(), "0\n");
    Settle();
    EXPECT_FALSE(Box()->isVisible());
    EXPECT_EQ(Cell(1, 1), "50");
    EXPECT_EQ(Cell(1, 4), "50.00");
    EXPECT_EQ(job->lblGrossMassTxt->text(), "65.50");
    EXPECT_EQ(job->lblGrossWeightTxt->text(), "641.90");
    EXPECT_EQ(Current(), std::make_pair(1, 2));

    // A click on another cell commits, and the clicked cell is the current one.
    Key(Grid(), '2');
    Keys(Box(), ".4");
    ASSERT_TRUE(Box()->isVisible());
    test::ClickCell(*Grid(), 2, 3);
    LoseFocus(Box());
    Settle();
    EXPECT_EQ(Cell(1, 2), "2.4");
    EXPECT_EQ(job->lblOverallLengthTxt->text(), "3.60");
    EXPECT_EQ(Current(), std::make_pair(2, 3));
    EXPECT_FALSE(Box()->isVisible());

    // Width 4 on the last row: its modified load at once, and back to its load.
    Grid()->SetRow(2);
    Grid()->SetCol(3);
    Key(Grid(), '4');
    Key(Box(), 13);
    Settle();
    EXPECT_EQ(Cell(2, 4), "11.63");
    EXPECT_EQ(Current(), std::make_pair(2, 1));
    RenderToPng(job, "vehicle_tab_typed");
    EXPECT_TRUE(ui.Shown().empty());
}

// Keys as the keyboard gives them: each to the widget that has the focus at that moment.
// Tab and Shift+Tab in the open editor end the edit as Enter does, so the next number goes
// into the next cell and never to the tab header or the vehicle's name.
TEST_F(VehicleTab, TabInTheEditorMovesToTheNextCellAsEnterDoes)
{
    ShowTwoAxles();
    main->activateWindow();
    Grid()->SetRow(1);
    Grid()->SetCol(1);
    Grid()->setFocus(Qt::OtherFocusReason);
    SettleUntil([&] { return QApplication::focusWidget() == Grid(); });
    ASSERT_EQ(QApplication::focusWidget(), Grid());
    const auto type = [](const std::string& keys) {
        for (char k : keys) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_TRUE(focus) << k;
            if (k == '\t' || k == '\b') {
                // '\b' stands for Shift+Tab here.
                const Qt::KeyboardModifiers shift = k == '\b' ? Qt::ShiftModifier : Qt::NoModifier;
                QKeyEvent press(QEvent::KeyPress, k == '\t' ? Qt::Key_Tab : Qt::Key_Backtab, shift, "\t");
                QApplication::sendEvent(focus, &press);
                QKeyEvent release(QEvent::KeyRelease, k == '\t' ? Qt::Key_Tab : Qt::Key_Backtab, shift, "\t");
                QApplication::sendEvent(QApplication::focusWidget(), &release);
            } else {
                Key(focus, static_cast<unsigned char>(k));
            }
            Settle();
        }
    };
    type("12\t3\t2.5\t");
    EXPECT_EQ(Cell(1, 1), "12");
    EXPECT_EQ(Cell(1, 2), "3");
    EXPECT_EQ(Cell(1, 3), "2.5");
    EXPECT_EQ(job->lblGrossMassTxt->text(), "27.50");
    EXPECT_EQ(Current(), std::make_pair(2, 1));
    EXPECT_EQ(QApplication::focusWidget(), Grid());
    EXPECT_FALSE(Box()->isVisible());

    // Shift+Tab commits and goes back: from the first column to the last of the row above.
    type("8\b");
    EXPECT_EQ(Cell(2, 1), "8");
    EXPECT_EQ(Current(), std::make_pair(1, 3));
    EXPECT_EQ(QApplication::focusWidget(), Grid());
    EXPECT_EQ(job->txtKVVName->text(), "Two-axle test truck");
    EXPECT_EQ(job->SSTabMain->currentIndex(), 1);
    RenderToPng(job, "vehicle_tab_after_tabs");
    EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(VehicleTab, TheBoxesFilterTheirKeysAndEnterMovesOnInOrder)
{
    ShowTwoAxles();
    job->txtKVVOverallWidth->clear();
    Keys(job->txtKVVOverallWidth, "1.2a.3-");
    EXPECT_EQ(job->txtKVVOverallWidth->text(), "1.2.3");
    job->txtKVVNumberOfAxles->clear();
    Keys(job->txtKVVNumberOfAxles, "1x2.");
    EXPECT_EQ(job->txtKVVNumberOfAxles->text(), "12");
    job->txtKVVName->clear();
    Keys(job->txtKVVName, "Crane 7");
    EXPECT_EQ(job->txtKVVName->text(), "Crane 7");

    const std::pair<QLineEdit*, QWidget*> order[] = {{job->txtKVVName, job->txtKVVNumber},
                                                     {job->txtKVVNumber, job->txtKVVOverallWidth},
                                                     {job->txtKVVOverallWidth, job->txtKVVNumberOfAxles},
                                                     {job->txtKVVNumberOfAxles, job->txtKVVOverallHeight},
                                                     {job->txtKVVOverallHeight, Grid()}};
    for (const auto& [from, to] : order) {
        SCOPED_TRACE(from->objectName().toStdString());
        from->setFocus();
        const QString before = from->text();
        Key(from, 13);
        EXPECT_EQ(from->text(), before);
        EXPECT_EQ(job->focusWidget(), to);
    }
    // Twelve axles once the count box has lost the focus.
    LoseFocus(job->txtKVVNumberOfAxles);
    Settle();
    EXPECT_EQ(Grid()->Rows(), 13);
    EXPECT_EQ(Grid()->ColWidth(1), 1160 / 15);
}

// Escape cancels the open edit: the cell keeps its text and nothing is committed later.
// A value typed and not entered is committed before a button reads the grid.
TEST_F(VehicleTab, EscapeCancelsTheEditAndAButtonCommitsIt)
{
    ShowTwoAxles();
    Grid()->SetRow(2);
    Grid()->SetCol(1);
    Key(Grid(), '9');
    Keys(Box(), "9");
    ASSERT_TRUE(Box()->isVisible());
    test::PressEscape(Box());
    Settle();
    EXPECT_FALSE(Box()->isVisible());
    EXPECT_EQ(Cell(2, 1), "15.50");
    EXPECT_EQ(Current(), std::make_pair(2, 1));
    test::ClickCell(*Grid(), 1, 1);
    Settle();
    EXPECT_EQ(Cell(2, 1), "15.50");
    EXPECT_EQ(job->lblGrossMassTxt->text(), "25.50");

    Grid()->SetRow(2);
    Grid()->SetCol(3);
    Key(Grid(), '3');
    Keys(Box(), ".5");
    ASSERT_TRUE(Box()->isVisible());
    Button("cmdVehicleOk")->click();
    Settle();
    EXPECT_EQ(gCurrentKVV.OverallWidth, 3.5);
    EXPECT_EQ(job->SSTabMain->currentIndex(), 2);
    EXPECT_FALSE(Box()->isVisible());
    EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(VehicleTab, OkStoresTheWidestAxleAndMovesToTheRouteTab)
{
    ShowTwoAxles();
    job->txtKVVName->setText("Renamed truck");
    Button("cmdVehicleOk")->click();
    EXPECT_EQ(gCurrentKVV.OverallWidth, 3.2);
    EXPECT_EQ(gCurrentKVV.Name, "Renamed truck");
    EXPECT_EQ(gJobID.KVVDescription, "Renamed truck");
    EXPECT_EQ(job->txtKVVDescription->text(), "Renamed truck");
    EXPECT_EQ(job->SSTabMain->currentIndex(), 2);
    EXPECT_EQ(job->txtKVVOverallWidth->text(), "3.2");
}

TEST_F(VehicleTab, ClearAsksFirstThenEmptiesTheVehicleAndTheOldEnvelopes)
{
    ShowTwoAxles();
    gJobID.KVVDescription = "Two-axle test truck";
    for (const char* file : {"PN1234.ENV", "ZELKOR.OUT", "Log.dat"}) test::TempInstall::Write(install.temp / file, "x");
    ui.Answer(vbNo);
    Button("cmdNewVehicle")->click();
    EXPECT_EQ(ui.MessageTexts(), (Text{"Are you sure you really want to clear all vehicle data?"}));
    EXPECT_EQ(gCurrentKVV.NumberOfAxles, 2);
    EXPECT_TRUE(fs::exists(install.temp / "PN1234.ENV"));
    ui.Answer(vbYes);
    Button("cmdNewVehicle")->click();
    EXPECT_EQ(gCurrentKVV.NumberOfAxles, 0);
    EXPECT_EQ(Grid()->Rows(), 1);
    EXPECT_EQ(job->txtKVVName->text(), "");
    EXPECT_EQ(job->txtKVVDescription->text(), "");
    EXPECT_EQ(job->lblGrossMassTxt->text(), "0.00");
    EXPECT_EQ(job->lblOverallLengthTxt->text(), "0.00");
    EXPECT_FALSE(fs::exists(install.temp / "PN1234.ENV"));
    EXPECT_FALSE(fs::exists(install.temp / "ZELKOR.OUT"));
    EXPECT_TRUE(fs::exists(install.temp / "Log.dat"));
}

TEST_F(VehicleTab, SaveRefusesATakenNumberInAnyCaseAndAppendsANewOne)
{
    const fs::path data = install.database / "KVV2.txt";
    test::TempInstall::Write(data, ReadWholeFile(data) + "\"ABC\",\"Old\",\"1\",\"5\",\"49\",\"0\",\"0\",\"0\"\r\n");
    const std::string list = Lines("KVV1.txt"), before = Lines("KVV2.txt"), axles = Lines("KVV3.txt");
    ShowTwoAxles("abc");
    ASSERT_TRUE(Button("cmdKVVDataSaveToDB")->isEnabled());
    ui.Dialog("frmKVVExists", [] { return 0; }); // cancelled
    Button("cmdKVVDataSaveToDB")->click();
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].kind, ShownBox::Dialog);
    ui.Clear();
    EXPECT_EQ(Lines("KVV1.txt"), list);
    EXPECT_EQ(Lines("KVV2.txt"), before);
    EXPECT_EQ(Lines("KVV3.txt"), axles);

    // A write that fails: the store names the file, and no success is claimed.
    job->txtKVVNumber->setText("NEW7");
    const fs::path database = install.database;
    SetWriteFault([database](const fs::path& file) { return file.parent_path() == database; });
    ui.Answer(vbOK);
    Button("cmdKVVDataSaveToDB")->click();
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_NE(ui.MessageTexts()[0], "The KV Vehicle has been successfully saved");
    EXPECT_EQ(Lines("KVV2.txt"), before);
    SetWriteFault(nullptr);

    ui.Clear();
    ui.Answer(vbOK);
    Button("cmdKVVDataSaveToDB")->click();
    EXPECT_EQ(ui.MessageTexts(), (Text{"The KV Vehicle has been successfully saved"}));
    EXPECT_EQ(Lines("KVV1.txt"), list + "\"NEW7\",\"2\",\"25.5\",\"Two-axle test truck\"\n");
    EXPECT_EQ(Lines("KVV2.txt"),
              before + "\"NEW7\",\"Two-axle test truck\",\"2\",\"25.5\",\"249.9\",\"1.2\",\"4\",\"3.2\"\n");
    EXPECT_EQ(Lines("KVV3.txt"), axles + "\"NEW7\",\"1\",\"10\",\"0\",\"2.5\",\"10\"\n"
                                         "\"NEW7\",\"2\",\"15.5\",\"1.2\",\"3.2\",\"14.53\"\n");
}

// The record of `key` (its first field) in a file of the database folder, or empty.
std::string RecordOf(const fs::path& file, const std::string& key)
{
    for (const std::string& line : ReadAllLines(file))
        if (line.rfind("\"" + key + "\",", 0) == 0) return line;
    return {};
}

// What the engineer typed last, the vehicle's name on the Vehicle tab or its description
// on the Job ID tab, is the one name "Save Vehicle to Database" stores and the job keeps,
// however many axle cells were typed into between: each cell opened reads the whole form,
// and neither box may then take the other's older text back. Saved as an application, the
// job holds the same name as its description and as its vehicle's.
TEST_F(VehicleTab, TheNameOrDescriptionTypedLastIsSavedHoweverManyCellsWereTypedIntoBetween)
{
    enum class Typed { Name, DescriptionThenTab, DescriptionThenOk };
    const std::pair<Typed, const char*> ways[] = {
        {Typed::Name, "the name typed on the Vehicle tab"},
        {Typed::DescriptionThenTab, "the description typed, then the Vehicle tab clicked"},
        {Typed::DescriptionThenOk, "the description typed, then the Job ID tab's OK"},
    };
    int n = 0;
    for (const auto& [typed, way] : ways) {
        for (int cells = 0; cells <= 6; ++cells) {
            SCOPED_TRACE(std::string(way) + ", cells opened: " + std::to_string(cells));
            ++n;
            const std::string kv = "KV" + std::to_string(2000 + n), number = "NB" + std::to_string(n);
            gJobID.KVNumber = kv;
            gJobID.KVVDescription = "Two-axle test truck";
            job->SSTabMain->setCurrentIndex(1);
            ShowTwoAxles(number);
            ASSERT_EQ(job->txtKVVName->text(), "Two-axle test truck");
            ASSERT_EQ(job->txtKVVDescription->text(), "Two-axle test truck");

            const std::string text = typed == Typed::Name ? "Name B" : "Desc A";
            if (typed == Typed::Name) {
                job->txtKVVName->setText(QString::fromStdString(text));
            } else {
                job->SSTabMain->setCurrentIndex(0);
                job->txtKVVDescription->setText(QString::fromStdString(text));
                if (typed == Typed::DescriptionThenOk) Button("cmdJobIDOk")->click();
                else job->SSTabMain->setCurrentIndex(1);
                ASSERT_EQ(job->SSTabMain->currentIndex(), 1);
            }
            // Axle loads, spacings and widths typed over, cell by cell: a key opens the
            // cell's editor (reading the form), Enter enters it.
            for (int i = 0; i < cells; ++i) {
                Grid()->SetRow(1 + i / 3);
                Grid()->SetCol(1 + i % 3);
                Key(Grid(), '2');
                ASSERT_TRUE(Box()->isVisible());
                Keys(Box(), "\n");
                Settle();
                ASSERT_EQ(Cell(1 + i / 3, 1 + i % 3), "2");
            }
            EXPECT_EQ(job->txtKVVName->text().toStdString(), text);

            ui.Clear();
            ui.Answer(vbOK);
            Button("cmdKVVDataSaveToDB")->click();
            EXPECT_EQ(ui.MessageTexts(), (Text{"The KV Vehicle has been successfully saved"}));
            const std::string quoted = "\"" + text + "\"";
            const std::string list = RecordOf(install.database / "KVV1.txt", number);
            const std::string data = RecordOf(install.database / "KVV2.txt", number);
            EXPECT_TRUE(list.ends_with("," + quoted)) << list;
            EXPECT_EQ(data.substr(0, data.find(',', number.size() + 3)), "\"" + number + "\"," + quoted) << data;

            // The job too, after a tab change (a read of the whole form) and another.
            for (int tab : {0, 1}) {
                job->SSTabMain->setCurrentIndex(tab);
                EXPECT_EQ(gCurrentKVV.Name, text) << "tab " << tab;
                EXPECT_EQ(gJobID.KVVDescription, text) << "tab " << tab;
                EXPECT_EQ(job->txtKVVName->text().toStdString(), text) << "tab " << tab;
                EXPECT_EQ(job->txtKVVDescription->text().toStdString(), text) << "tab " << tab;
            }

            // Saved as an application: its description and its vehicle's name.
            ui.Clear();
            ui.Answer(vbOK);
            Button("cmdSaveApplicationToDB")->click();
            EXPECT_EQ(ui.MessageTexts(), (Text{"Application has been saved"}));
            const std::string identity = RecordOf(install.database / "Application" / "kva1.txt", kv);
            const std::string vehicle = RecordOf(install.database / "Application" / "kvv2.txt", kv);
            EXPECT_NE(identity.find("," + quoted + ","), std::string::npos) << identity;
            EXPECT_NE(vehicle.find("\"" + number + "\"," + quoted + ","), std::string::npos) << vehicle;
            EXPECT_EQ(identity.find("Two-axle test truck"), std::string::npos) << identity;
        }
    }
}

// KV1000 read from the saved applications and given a new vehicle number: saved at once,
// the library holds the name the Vehicle tab shows; with the name typed over and axle 1's
// load typed over in its cell before the save, the library and the job hold the new name.
TEST_F(VehicleTab, ASavedApplicationsVehicleRenamedAndRetypedIsSavedAsTyped)
{
    const char* kOldName = "Twin-steer prime mover, 3-axle dolly and 11-row low loader (transformer)";
    for (const bool renamed : {false, true}) {
        SCOPED_TRACE(renamed ? "renamed, axle 1 typed over" : "saved at once");
        gJobID.KVNumber = "KV1000";
        ASSERT_TRUE(LoadApplication());
        job->SSTabMain->setCurrentIndex(1);
        ASSERT_EQ(job->txtKVVName->text().toStdString(), kOldName);
        const std::string number = renamed ? "LL1603B" : "LL1603A";
        job->txtKVVNumber->setText(QString::fromStdString(number));
        if (renamed) {
            job->txtKVVName->setText("Name B");
            Grid()->SetRow(1);
            Grid()->SetCol(1);
            Key(Grid(), '7');
            Keys(Box(), ".5\n");
            Settle();
            ASSERT_EQ(Cell(1, 1), "7.5");
        }
        const std::string shown = job->txtKVVName->text().toStdString();
        EXPECT_EQ(shown, renamed ? "Name B" : kOldName);

        ui.Clear();
        ui.Answer(vbOK);
        Button("cmdKVVDataSaveToDB")->click();
        EXPECT_EQ(ui.MessageTexts(), (Text{"The KV Vehicle has been successfully saved"}));
        const std::string list = RecordOf(install.database / "KVV1.txt", number);
        EXPECT_TRUE(list.ends_with(",\"" + shown + "\"")) << list;
        EXPECT_EQ(RecordOf(install.database / "KVV2.txt", number).rfind("\"" + number + "\",\"" + shown + "\",", 0),
                  0u);
        EXPECT_EQ(RecordOf(install.database / "KVV3.txt", number)
                      .rfind("\"" + number + "\",\"1\",\"" + (renamed ? "7.5" : "6") + "\",", 0),
                  0u);

        job->SSTabMain->setCurrentIndex(0);
        EXPECT_EQ(gJobID.KVVDescription, shown);
        EXPECT_EQ(gCurrentKVV.Name, shown);
        EXPECT_EQ(job->txtKVVDescription->text().toStdString(), shown);
    }
}

TEST_F(VehicleTab, ThePreviewDrawsTheJobVehicleAndPrintsItToAPdfFile)
{
    ShowTwoAxles();
    gCurrentKVV.AxleSpacing = {0, 0, 0.004};
    job->UpdateDisplay();
    ASSERT_EQ(job->lblOverallLengthTxt->text(), "0.00");
    Button("cmdKVVDataPreview")->click();
    EXPECT_FALSE(main->IsLoaded("frmKVVPreview"));

    gCurrentKVV = KVVehicle{};
    gCurrentKVV.Name = "Prime mover, dolly and 8-row low loader";
    gCurrentKVV.Number = "LL9";
    gCurrentKVV.OverallWidth = 4.2;
    gCurrentKVV.OverallHeight = 4.4;
    gCurrentKVV.NumberOfAxles = 12;
    gCurrentKVV.AxleLoad.assign(13, 11.5);
    gCurrentKVV.AxleSpacing = {0, 0, 3.6, 1.37, 5.2, 1.37, 1.37, 6.1, 1.5, 1.5, 1.5, 1.5, 1.5};
    gCurrentKVV.AxleWidth.assign(13, 3.5);
    gCurrentKVV.AxleWidth[1] = 2.5;
    job->UpdateDisplay();
    RenderToPng(job, "vehicle_tab_low_loader");
    Button("cmdKVVDataPreview")->click();
    auto* preview = static_cast<frmKVVPreview*>(main->Form("frmKVVPreview"));
    ASSERT_TRUE(preview);
    EXPECT_TRUE(main->FormVisible("frmKVVPreview"));
    EXPECT_EQ(preview->windowTitle(), "Kavari Vehicle: Prime mover, dolly and 8-row low loader");
    EXPECT_EQ(preview->lblOverallLengthTxt->text(), "26.51 metres");
    EXPECT_EQ(preview->lblGrossMassTxt->text(), "138.00 tonnes");
    EXPECT_EQ(preview->lblGrossWeightTxt->text(), "1352.40 kN");
    EXPECT_EQ(preview->lblOverallWidthTxt->text(), "4.20 metres");
    EXPECT_EQ(preview->pic->size(), QSize(625, 177));
    EXPECT_EQ(preview->mMaxAxleWidth, 3.5);
    EXPECT_GT(preview->mLastAxleX, 500);
    EXPECT_EQ(preview->parentWidget()->pos(), QPoint(10, 53));
    RenderToPng(preview->parentWidget(), "frmKVVPreview");

    const fs::path pdf = install.temp / "diagram.pdf";
    frmKVVPreview::SetPrinterFactory([pdf] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString::fromStdString(pdf.string()));
        return printer;
    });
    preview->cmdPrintDiagram->click();
    EXPECT_TRUE(ui.Shown().empty());
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_GT(fs::file_size(pdf), 1000u);
    RenderToPng(preview->parentWidget(), "frmKVVPreview_printed");

    // No printer: a box says so and the program goes on.
    frmKVVPreview::SetPrinterFactory([] { return std::unique_ptr<QPrinter>(); });
    ui.Answer(vbOK);
    preview->cmdPrintDiagram->click();
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_EQ(ui.MessageTexts()[0].rfind("WARNING! The vehicle diagram could not be printed.", 0), 0u);

    // Escape presses Return: the window goes, the job form comes to the front.
    preview->cmdKVVPreviewReturn->click();
    Settle();
    EXPECT_FALSE(main->IsLoaded("frmKVVPreview"));
}

// Get Vehicle from DataBase, MC501: its five axles of 12 t. With an empty line 10 in KVV3.txt,
// among another vehicle's axles, the box names the file and the line, and the job keeps the
// vehicle it had, in its record as on the tab; the library stays as it was.
TEST_F(VehicleTab, APickFromADamagedLibraryNamesTheLineAndTheJobKeepsItsVehicle)
{
    LibraryForms libraryForms;
    const auto pickMC501 = [&] {
        Button("cmdLookUpVehicle")->click();
        frmSelectKVVeh* list = libraryForms.vehicles.Window();
        if (!list) return false;
        FlexGrid* rows = list->itGridKVVehicles;
        int row = 1;
        while (row < rows->Rows() && rows->TextMatrix(row, 0) != "MC501") ++row;
        if (row >= rows->Rows()) return false;
        rows->SetRow(row);
        list->cmdOK->click();
        return true;
    };
    const auto shown = [&] {
        Text cells;
        for (int r = 0; r < Grid()->Rows(); ++r)
            for (int c = 0; c < Grid()->Cols(); ++c) cells.push_back(Grid()->TextMatrix(r, c));
        return cells;
    };

    ShowTwoAxles();
    ASSERT_TRUE(pickMC501());
    EXPECT_TRUE(ui.Shown().empty());
    EXPECT_EQ(gCurrentKVV.Number, "MC501");
    EXPECT_EQ(gCurrentKVV.AxleLoad, (std::vector<double>{0, 12, 12, 12, 12, 12}));

    ShowTwoAxles();
    const KVVehicle before = gCurrentKVV;
    const Text tab = shown();
    std::vector<std::string> lines = ReadAllLines(install.database / "KVV3.txt");
    lines.insert(lines.begin() + 9, "");
    std::string damaged;
    for (const std::string& line : lines) damaged += line + "\r\n";
    test::TempInstall::Write(install.database / "KVV3.txt", damaged);
    const std::string list1 = Lines("KVV1.txt"), list2 = Lines("KVV2.txt");

    ui.Answer(vbOK);
    ASSERT_TRUE(pickMC501());
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    const std::string box = ui.MessageTexts()[0];
    EXPECT_EQ(box.find("does not exist"), std::string::npos) << box;
    EXPECT_NE(box.find("KVV3.txt (Kavari vehicle axles)"), std::string::npos) << box;
    EXPECT_NE(box.find("Line 10: the line is empty where a record should stand."), std::string::npos) << box;
    EXPECT_EQ(gCurrentKVV, before);
    EXPECT_EQ(shown(), tab);
    EXPECT_TRUE(libraryForms.vehicles.Visible()); // the list stays open for another choice
    EXPECT_EQ(test::TempInstall::Read(install.database / "KVV3.txt"), damaged);
    EXPECT_EQ(Lines("KVV1.txt"), list1);
    EXPECT_EQ(Lines("KVV2.txt"), list2);
}

// Whichever of its two openers shows it, the preview stands in front of the job form in the
// document area and is the active window there: no part of it lies under the form, nor on
// the screen under the library list, which stays open behind the main window. Preview
// Vehicle gives the job form's focus to its Preview button first; Return brings the job form
// back, with that focus, and then the library list when it is open.
TEST_F(VehicleTab, ThePreviewOpensInFrontOfTheJobFormAsTheActiveWindow)
{
    LibraryForms libraryForms;
    ShowTwoAxles();
    auto* jobFrame = qobject_cast<QMdiSubWindow*>(job->parentWidget());
    ASSERT_TRUE(jobFrame);
    struct Opener {
        const char* name;
        std::function<void()> open;
        std::function<bool(QWidget*)> focusAfterReturn;
        bool fromAnotherWindow; // the window the user pressed Preview in is not the main window
    };
    const Opener openers[] = {
        {"Preview Vehicle", [&] { Button("cmdKVVDataPreview")->click(); },
         [&](QWidget* focus) { return focus == Button("cmdKVVDataPreview"); }, false},
        {"the vehicle library list's Preview",
         [&] {
             libraryForms.vehicles.Show();
             frmSelectKVVeh* list = libraryForms.vehicles.Window();
             ASSERT_TRUE(list);
             // The user picks the 18-axle low loader once the list has come up: its preview
             // is as wide as the window allows.
             SettleUntil([&] { return QApplication::activeWindow() == list; });
             ExpectWholeOnScreen(list);
             FlexGrid* rows = list->itGridKVVehicles;
             int row = 1;
             while (row < rows->Rows() && rows->TextMatrix(row, 0) != "LL1603") ++row;
             ASSERT_LT(row, rows->Rows());
             rows->SetRow(row);
             list->cmdPreview->click();
         },
         [&](QWidget* focus) { return focus && focus->window() == libraryForms.vehicles.Window(); }, true},
    };
    for (const Opener& opener : openers) {
        SCOPED_TRACE(opener.name);
        main->FrontForm("frmSectionEntry");
        Button("cmdLookUpVehicle")->setFocus();
        SettleUntil([&] { return QApplication::focusWidget() == Button("cmdLookUpVehicle"); });
        ASSERT_EQ(main->mdiArea->activeSubWindow(), jobFrame);

        opener.open();
        ASSERT_TRUE(main->IsLoaded("frmKVVPreview"));
        auto* frame = qobject_cast<QMdiSubWindow*>(main->Form("frmKVVPreview")->parentWidget());
        ASSERT_TRUE(frame);
        SettleUntil([&] { return frame->isAncestorOf(QApplication::focusWidget()); });
        EXPECT_TRUE(frame->isVisible());
        EXPECT_EQ(main->mdiArea->activeSubWindow(), frame);
        EXPECT_EQ(main->mdiArea->subWindowList(QMdiArea::StackingOrder).last(), frame);
        // Where the two windows overlap, the document area shows the preview.
        // (Inside its rounded corners.)
        const QRect both = frame->geometry().intersected(jobFrame->geometry()).adjusted(8, 8, -8, -8);
        ASSERT_FALSE(both.isEmpty());
        for (const QPoint& p : {both.topLeft(), both.center(), both.bottomRight()}) {
            QWidget* shown = main->mdiArea->viewport()->childAt(p);
            EXPECT_TRUE(shown == frame || frame->isAncestorOf(shown)) << p.x() << "," << p.y();
        }
        // On the screen, too, no other window covers any part of it (the list it was opened
        // from is a window of its own), and the keyboard goes to it. (The window inside its
        // frame: the frame's rounded corners show what lies behind.)
        ExpectWholeOnScreen(main->Form("frmKVVPreview"));
        RenderToPng(main, QString("preview_in_front_from_") + (opener.fromAnotherWindow ? "list" : "vehicle_tab"));
        EXPECT_EQ(QApplication::activeWindow(), main);
        EXPECT_TRUE(frame->isAncestorOf(QApplication::focusWidget()));
        if (opener.fromAnotherWindow) {
            EXPECT_TRUE(libraryForms.vehicles.Visible());
        }

        static_cast<frmKVVPreview*>(main->Form("frmKVVPreview"))->cmdKVVPreviewReturn->click();
        SettleUntil([&] { return opener.focusAfterReturn(QApplication::focusWidget()); });
        ProcessDeletes();
        EXPECT_FALSE(main->IsLoaded("frmKVVPreview"));
        EXPECT_EQ(main->mdiArea->activeSubWindow(), jobFrame);
        EXPECT_TRUE(opener.focusAfterReturn(QApplication::focusWidget()))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
        if (opener.fromAnotherWindow) {
            EXPECT_EQ(QApplication::activeWindow(), libraryForms.vehicles.Window());
            ExpectWholeOnScreen(libraryForms.vehicles.Window());
        }
    }
}

} // namespace
} // namespace orvex
