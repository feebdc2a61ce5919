/*
 * Checks that the hourglass is one setting for the whole program, read back through Qt's override
 * cursor: boxes hide it for a while, and a BusyCursor gives back what it found even when an
 * exception ends its scope. A last test covers when RenderToPng writes a file. The pointer and the
 * environment variable belong to the whole process, so a test that left either set would change
 * what later tests see.
 */
#include "platform/qt/mouse_pointer.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/render_png.h"
#include "support/test_scope.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace orvex {
namespace {

bool HourglassShown()
{
    // Qt returns null while no override is set, so the pointer is tested before its shape is read.
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

TEST(MousePointer, OneProgramWideStateThatBoxesOverride)
{
    SetMousePointer(MousePointer::Hourglass);
    SetMousePointer(MousePointer::Hourglass); // a state, not a stack
    EXPECT_TRUE(HourglassShown());
    {
        ArrowWhileAsking box;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        SetMousePointer(MousePointer::Hourglass); // set inside a dialog's handler
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_TRUE(HourglassShown());
    // Three calls set the hourglass and this single one clears it; a stack would still hold two.
    SetMousePointer(MousePointer::Default);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(CurrentMousePointer(), MousePointer::Default);
}

TEST(MousePointer, BusyCursorPutsBackWhatWasSetOnEveryWayOut)
{
    try {
        BusyCursor busy;
        EXPECT_TRUE(HourglassShown());
        {
            BusyCursor inner;
        }
        EXPECT_TRUE(HourglassShown()); // the outer handler is still busy
        // Unwinding destroys busy before the handler is entered, so the checks after it see what
        // the destructor restored.
        throw std::runtime_error("a handler fails");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(CurrentMousePointer(), MousePointer::Default);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(MousePointer, AMessageBoxShowsTheArrowDuringALongHandler)
{
    QtUiBackend backend;
    BusyCursor busy;
    bool arrowInBox = false;
    // MsgBox returns once the box is answered, so the click has to be queued first; the timer
    // fires in the box's own event loop.
    QTimer::singleShot(0, test::TestScope(), [&] {
        arrowInBox = QApplication::overrideCursor() == nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                box->button(QMessageBox::Ok)->click();
    });
    backend.MsgBox({"Application has been saved", vbOKOnly, "Orvex"});
    EXPECT_TRUE(arrowInBox);
    EXPECT_TRUE(HourglassShown());
}

TEST(RenderToPng, WritesThePictureOnlyWhenAFolderIsNamed)
{
    QLabel label("Version 4.0.0");
    label.resize(120, 30);
    qunsetenv("ORVEX_SCREENSHOTS");
    EXPECT_TRUE(RenderToPng(&label, "label").isEmpty());

    QTemporaryDir dir;
    // Neither folder of this path exists yet, so the picture can be saved only if RenderToPng
    // makes both.
    const QString folder = dir.filePath("shots/new");
    qputenv("ORVEX_SCREENSHOTS", folder.toUtf8());
    const QString file = RenderToPng(&label, "label");
    // Unset before the ASSERT, which leaves the test at once when it fails.
    qunsetenv("ORVEX_SCREENSHOTS");
    ASSERT_EQ(file, folder + "/label.png");
    const QImage picture(file, "PNG");
    // The picture is in device pixels: at a ratio of 2, the 120 x 30 label gives 240 x 60.
    EXPECT_EQ(picture.size(), label.size() * label.devicePixelRatio());
}

} // namespace
} // namespace orvex
