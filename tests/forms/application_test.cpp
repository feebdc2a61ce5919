#include "platform/qt/application.h"
#include "platform/qt/mouse_pointer.h"
#include "platform/scripted_ui.h"
#include "platform/vb_format.h"

#include <QKeyEvent>

#include <QLineEdit>

#include <gtest/gtest.h>

#include <clocale>

namespace orvex {
namespace {

// A box whose Enter reads its text as a number under the busy cursor, as the forms' handlers do.
struct NumberBox {
    QLineEdit box;
    double value = -1;
    NumberBox()
    {
        QObject::connect(&box, &QLineEdit::returnPressed, [this] {
            BusyCursor busy;
            value = Val(FromText());
        });
    }
    std::string FromText() const { return box.text().toStdString(); }
    void PressEnter()
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QCoreApplication::sendEvent(&box, &press);
    }
};

TEST(ApplicationGuard, AFailureInAHandlerIsReportedAndTheProgramGoesOn)
{
    ASSERT_NE(dynamic_cast<OrvexApplication*>(QCoreApplication::instance()), nullptr);
    ScriptedUi ui;
    NumberBox number;

    number.box.setText("1e999");
    ui.Answer(vbOK);
    number.PressEnter();
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].text,
              "ERROR!\r\nOverflow: \"1e999\" is too large a number\r\nThe last command was not completed.");
    EXPECT_EQ(ui.Shown()[0].style, vbExclamation);
    EXPECT_EQ(number.value, -1);
    EXPECT_EQ(CurrentMousePointer(), MousePointer::Default);

    // The same box keeps working once the text can be read.
    number.box.setText("12.5");
    number.PressEnter();
    EXPECT_EQ(number.value, 12.5);
    EXPECT_EQ(ui.Shown().size(), 1u);
}

TEST(ApplicationGuard, NumbersKeepTheDecimalPointWhateverTheUsersLocale)
{
    // The application takes the user's locale for the C library; the numbers of the files
    // and the calculations must not follow it.
    ASSERT_NE(std::setlocale(LC_NUMERIC, nullptr), nullptr);
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_EQ(Val("1.5"), 1.5);
    EXPECT_EQ(FormatFixed(2.25, 2), "2.25");
}

} // namespace
} // namespace orvex
