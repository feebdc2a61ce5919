// The colour a box switched off draws its text in: the nearest that reads against the
// box's background. The lightest greys that read at 4.5:1 were worked out by hand from the
// relative luminance: 79 on #c0c0c0 (4.50; 80 gives 4.43), 109 on #efefef (4.50), and on
// the dark #202020 the darkest light grey that reads is 135.
#include "platform/qt/readable_text.h"

#include "forms/drawn_text.h"
#include "platform/qt/dialog_style.h"
#include "platform/qt/flex_grid.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <functional>
#include <QPalette>

#include <gtest/gtest.h>

namespace orvex {
namespace {

TEST(ReadableText, ContrastRatioMatchesKnownRatios)
{
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(Qt::white, Qt::black), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(QColor(0xbe, 0xbe, 0xbe), QColor(0xc0, 0xc0, 0xc0)), 1.02, 0.005);
    EXPECT_NEAR(ContrastRatio(QColor(0xbe, 0xbe, 0xbe), QColor(0xef, 0xef, 0xef)), 1.62, 0.005);
}

TEST(ReadableText, TextTakesTheNearestColourThatReadsOnItsBackground)
{
    struct Case {
        QColor text, background;
        int lightest, darkest; // the grey the text becomes
    };
    const Case cases[] = {
        {QColor(0xbe, 0xbe, 0xbe), QColor(0xc0, 0xc0, 0xc0), 78, 79}, // a grey box
        {QColor(0xbe, 0xbe, 0xbe), QColor(0xef, 0xef, 0xef), 108, 109},
        {QColor(0x40, 0x40, 0x40), QColor(0x20, 0x20, 0x20), 135, 136},   // lighter on a dark one
        {QColor(0x30, 0x30, 0x30), QColor(0xff, 0xff, 0xff), 0x30, 0x30}, // reads already
    };
    for (const Case& c : cases) {
        const QColor readable = ReadableOn(c.text, c.background, 4.5);
        SCOPED_TRACE(c.text.name().toStdString() + " on " + c.background.name().toStdString());
        EXPECT_EQ(readable.red(), readable.green());
        EXPECT_EQ(readable.red(), readable.blue());
        EXPECT_GE(readable.red(), c.lightest);
        EXPECT_LE(readable.red(), c.darkest);
        EXPECT_GE(ContrastRatio(readable, c.background), 4.5);
    }
    // A middle grey background can reach no more than black gives it.
    EXPECT_EQ(ReadableOn(QColor(0x77, 0x77, 0x77), QColor(0x76, 0x76, 0x76), 10), QColor(Qt::black));
}

TEST(ReadableText, APaletteKeepsDisabledTextOfBoxesReadableAndLeavesTheRest)
{
    QPalette palette(QColor(0xef, 0xef, 0xef));
    palette.setColor(QPalette::Base, QColor(0xc0, 0xc0, 0xc0));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0xbe, 0xbe, 0xbe));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0xbe, 0xbe, 0xbe));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0xbe, 0xbe, 0xbe));
    const QColor enabledText = palette.color(QPalette::Active, QPalette::Text);

    QPalette box = palette;
    EXPECT_TRUE(MakeDisabledTextReadable(box, false));
    EXPECT_GE(ContrastRatio(box.color(QPalette::Disabled, QPalette::Text), QColor(0xc0, 0xc0, 0xc0)), 4.5);
    EXPECT_EQ(box.color(QPalette::Active, QPalette::Text), enabledText);
    EXPECT_EQ(box.color(QPalette::Disabled, QPalette::ButtonText), QColor(0xbe, 0xbe, 0xbe));
    EXPECT_EQ(box.color(QPalette::Disabled, QPalette::WindowText), QColor(0xbe, 0xbe, 0xbe));
    EXPECT_FALSE(MakeDisabledTextReadable(box, false)); // once is enough

    QPalette combo = palette;
    EXPECT_TRUE(MakeDisabledTextReadable(combo, true));
    const QColor button = palette.color(QPalette::Disabled, QPalette::Button);
    EXPECT_GE(ContrastRatio(combo.color(QPalette::Disabled, QPalette::ButtonText), button), 4.5);
    EXPECT_GE(ContrastRatio(combo.color(QPalette::Disabled, QPalette::Text), button), 4.5);
}

// Every kind of box, switched off with data in it, on the backgrounds the windows give
// boxes: the platform's, a grey box as the job form's extra roads, a window that colours
// its boxes yellow, a dark box, and colours given after the box is on the screen. Each is
// measured as drawn.
TEST(ReadableText, EveryKindOfBoxSwitchedOffShowsItsDataReadablyOnAnyBackground)
{
    struct Background {
        const char* name;
        std::function<void(QWidget* window, QWidget* box)> colour;
        bool afterShow;
    };
    const auto base = [](QWidget* w, const QColor& c) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, c);
        p.setColor(QPalette::Button, c);
        w->setPalette(p);
    };
    const Background backgrounds[] = {
        {"the platform's", [](QWidget*, QWidget*) {}, false},
        {"a grey box", [&](QWidget*, QWidget* box) { base(box, QColor(0xc0, 0xc0, 0xc0)); }, false},
        {"a yellow window",
         [&](QWidget* window, QWidget*) {
             SetBackColor(window, kLightYellow);
             base(window, kLightYellow);
         },
         false},
        {"a dark box", [&](QWidget*, QWidget* box) { base(box, QColor(0x20, 0x20, 0x20)); }, false},
        {"a grey box coloured once shown", [&](QWidget*, QWidget* box) { base(box, QColor(0xc0, 0xc0, 0xc0)); }, true},
    };
    using Make = std::function<QWidget*()>;
    const std::pair<const char*, Make> kinds[] = {
        {"one-line box", [] { return new QLineEdit("1021, 1022, 1023"); }},
        {"multi-line box", [] { return new QPlainTextEdit("Eastern Motorway bridges\nKerrin Hwy"); }},
        {"combo box",
         [] {
             auto* combo = new QComboBox;
             combo->addItems({"Symmetric", "Not symmetric"});
             return combo;
         }},
        {"list", [] { return new QListWidget; }},
        {"grid",
         [] {
             auto* grid = new FlexGrid;
             grid->SetRows(3);
             grid->SetCols(3);
             grid->SetTextMatrix(1, 1, "12.5");
             return grid;
         }},
    };
    for (const Background& background : backgrounds)
        for (const auto& [kind, make] : kinds) {
            SCOPED_TRACE(std::string(kind) + " on " + background.name);
            QWidget window;
            auto* layout = new QVBoxLayout(&window);
            QWidget* box = make();
            if (auto* list = qobject_cast<QListWidget*>(box)) list->addItems({"KV999", "KV1000"});
            layout->addWidget(box);
            box->setEnabled(false);
            if (!background.afterShow) background.colour(&window, box);
            window.resize(300, 200);
            window.show();
            QApplication::processEvents();
            if (background.afterShow) background.colour(&window, box);
            const std::optional<test::DrawnBox> drawn = test::DrawBox(box);
            ASSERT_TRUE(drawn);
            EXPECT_GE(test::DrawnContrast(drawn->image, drawn->area), 3.0);
        }
}

// ---- The measure the window tests use ----------------------------------------------------

using test::Contrast;
using test::DrawnContrast;

TEST(Contrast, MatchesKnownRatios)
{
    EXPECT_NEAR(Contrast(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(Contrast(QColor(119, 119, 119), Qt::white), 4.48, 0.01);
    EXPECT_NEAR(Contrast(Qt::red, Qt::red), 1.0, 1e-9);
}

TEST(Contrast, OfDrawnTextTakesTheBoxBackgroundAndTheTextsOwnColour)
{
    // Grey text, antialiased at its edges, on a grey box with a black frame left out.
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(QColor(0xc0, 0xc0, 0xc0));
    for (int x = 0; x < 40; ++x) image.setPixelColor(x, 0, Qt::black);
    for (int x = 10; x < 20; ++x) {
        image.setPixelColor(x, 9, QColor(0x4f, 0x4f, 0x4f));
        image.setPixelColor(x, 10, QColor(0x90, 0x90, 0x90));
    }
    EXPECT_NEAR(DrawnContrast(image, QRect(0, 2, 40, 16)), 4.50, 0.01);
    EXPECT_EQ(DrawnContrast(image, QRect(25, 2, 10, 16)), 1.0);
}

} // namespace
} // namespace orvex
