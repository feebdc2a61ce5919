/*
 * Draws on a PictureBox and reads pixels back from its image to check where shapes, text and
 * colours land. One test uses the drawing calls directly, in twips; the other fills the store's
 * global route tables, lets DrawRoute paint them and checks the scroll bar it sets. Those globals
 * are shared by the whole program, so the second test resets them before and after.
 */
#include "platform/qt/picture_box.h"
#include "platform/qt/render_png.h"
#include "store/job.h"
#include "store/route_diagram.h"
#include "store/structure.h"
#include "store/store_globals.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace orvex {
namespace {

TEST(PictureBox, DrawsInTwipsWithTheFormsEngineColours)
{
    EXPECT_EQ(QtColour(RGBColour(255, 0, 0)), QColor(255, 0, 0));
    EXPECT_EQ(QtColour(0x00C0FFFF), QColor(255, 255, 192)); // &H00BBGGRR&
    // The cast is needed because the value is above the int32_t maximum. It gives the palette's
    // button colour, not a mix of its bytes.
    EXPECT_EQ(QtColour(static_cast<int32_t>(0x8000000F)), QApplication::palette().color(QPalette::Button));

    PictureBox pic;
    pic.resize(200, 100);
    // 15 twips a pixel: 200 x 15 = 3000.
    EXPECT_EQ(pic.ScaleWidth(), 3000);
    EXPECT_EQ(pic.ScaleHeight(), 1500);
    pic.SetBackColor(RGBColour(192, 192, 192));
    pic.SetForeColor(kRed);
    pic.Line(150, 0, 150, 1500); // x = 10 pixels
    pic.SetForeColor(kBlue);
    pic.Box(600, 300, 900, 600); // pixels 40,20 to 60,40
    pic.SetForeColor(kBlack);
    pic.SetCurrentX(1500);
    pic.SetCurrentY(750);
    pic.Print("Text");
    // Print ends its line: x returns to 0 and y moves down.
    EXPECT_EQ(pic.CurrentX(), 0);
    EXPECT_GT(pic.CurrentY(), 750);
    const QImage image = pic.Image().toImage();
    EXPECT_EQ(image.pixelColor(10, 50), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(40, 30), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(50, 20), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(50, 30), QColor(192, 192, 192)); // an outline only
    // The text starts at pixel 1500 / 15 = 100, 750 / 15 = 50. Glyph shapes depend on the font, so
    // one dark pixel in the area is enough; the grey background has lightness 192.
    bool textDrawn = false;
    for (int x = 100; x < 140 && !textDrawn; ++x)
        for (int y = 50; y < 66 && !textDrawn; ++y) textDrawn = image.pixelColor(x, y).lightness() < 100; // antialiased
    EXPECT_TRUE(textDrawn);
    pic.Cls();
    EXPECT_EQ(pic.Image().toImage().pixelColor(10, 50), QColor(192, 192, 192));
}

TEST(PictureBox, TheRouteDiagramOnAPictureAndItsScrollBar)
{
    test::ResetStoreGlobals();
    gRouteHeader.NumLinks = 3;
    // A blank element 0 makes the links count from 1, in step with the rows of gLinkPlans.
    gRouteLinks.assign(1, RouteLink{});
    const char* numbers[] = {"101102", "102103", "201202"};
    const char* names[] = {"Kerrin Hwy", "Arlen Bypass", "Coast Rd"};
    gLinkPlans.ReDim({{0, 3}, {0, 2}});
    for (int i = 0; i < 3; ++i) {
        RouteLink link;
        link.LinkNumber = numbers[i];
        link.AbbrevName = names[i];
        link.Included = true;
        link.NumStructures = static_cast<int16_t>(i == 1 ? 0 : 2);
        gRouteLinks.push_back(link);
    }
    gLinkPlans(1, 1) = "1021";
    gLinkPlans(1, 2) = "1022";
    gLinkPlans(3, 1) = "12345";
    gLinkPlans(3, 2) = "204";
    gLeftCWPlans = {"", "1022"};
    gRightCWPlans = {"", "12345"};
    gShowPlanNumbers = true;

    QWidget form;
    form.resize(260, 330);
    auto* pic = new PictureBox(&form);
    pic->setGeometry(0, 0, 240, 330);
    pic->SetBackColor(RGBColour(192, 192, 192));
    auto* bar = new QScrollBar(Qt::Vertical, &form);
    bar->setGeometry(240, 0, 20, 330);
    form.show();
    DiagramScrollBarOf diagramBar(bar);
    DrawRoute(1, *pic, diagramBar);
    // A new QScrollBar has a maximum of 99, so 10 must come from DrawRoute.
    EXPECT_EQ(bar->maximum(), 10);
    RenderToPng(&form, "route-diagram");

    // u = 3600 / 30 twips = 8 pixels: the road's left line at 0.3 W = 72 pixels, black;
    // the first structure's disc on the second row (y = 1650/200 + 360 twips) is red.
    const QImage image = pic->Image().toImage();
    EXPECT_EQ(image.pixelColor(72, 300), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(80, 300), QColor(0, 0, 0));
    // The picture is 330 x 15 = 4950 twips high: (24.75 + 360 + 120) / 15 = 33.65, cut to row 33.
    // Column 76 is midway between the lines at 72 and 80.
    const int discY = static_cast<int>((4950.0 / 200 + 360 + 120) / 15);
    EXPECT_EQ(image.pixelColor(76, discY), QColor(255, 0, 0));
    test::ResetStoreGlobals();
}

} // namespace
} // namespace orvex
