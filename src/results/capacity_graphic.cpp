#include "results/capacity_graphic.h"

#include "platform/vb_format.h"
#include "store/helpers.h"

#include <algorithm>

namespace orvex {

std::array<CapacityGraphic::Entry, 18> CapacityGraphic::Parts() const
{
    using K = Kind;
    return {{
        {"shpCol", K::Shape, {-240, 240, 1335, 2775}, nullptr, &shpCol},
        {"shpGreen", K::Shape, {1080, 240, 1575, 615}, nullptr, &shpGreen},
        {"shpYellow", K::Shape, {1080, 840, 1575, 495}, nullptr, &shpYellow},
        {"shpOrange", K::Shape, {1080, 1320, 1575, 855}, nullptr, &shpOrange},
        {"shpRed", K::Shape, {1080, 2160, 1575, 975}, nullptr, &shpRed},
        {"shpBlue", K::Shape, {-120, 1080, 1215, 2055}, nullptr, &shpBlue},
        {"Divider", K::Line, {1080, 0, 0, 3120}, nullptr, &Divider},
        {"Label12", K::Label, {240, 0, 735, 255}, "Capacity", &Label12},
        {"Label13", K::Label, {1320, 0, 855, 255}, "KV Effects", &Label13},
        {"lblUnrestricted", K::Label, {1080, 240, 1215, 255}, "Unrestricted", &lblUnrestricted},
        {"lbl10kph", K::Label, {1080, 840, 1215, 255}, "10 kph edge", &lbl10kph},
        {"lbl5kph", K::Label, {1080, 1320, 1215, 255}, "5 kph centre", &lbl5kph},
        {"lblTravelprohibited", K::Label, {1080, 2520, 1215, 255}, "Overloaded", &lblTravelprohibited},
        {"lblGreenCap", K::Label, {1080, 600, 1215, 255}, nullptr, &lblGreenCap},
        {"lblYellowCap", K::Label, {1080, 1080, 1215, 255}, nullptr, &lblYellowCap},
        {"lblOrangeCap", K::Label, {1080, 1920, 1215, 255}, nullptr, &lblOrangeCap},
        {"lblBlueCap", K::Label, {360, 840, 615, 255}, nullptr, &lblBlueCap},
        {"lblalt", K::Label, {480, 1200, 1335, 495}, "Graphics not possible.", &lblalt},
    }};
}

namespace {

// The notice alone: every part of the picture hidden, nothing else moved or written.
CapacityGraphic Notice()
{
    CapacityGraphic g;
    g.drawn = false;
    g.lblalt.visible = true;
    return g;
}

} // namespace

CapacityGraphic DrawCapacityGraphic(double M1, double M2, double M3, double C, int16_t checkKind,
                                    const std::string& spanNotes, const std::string& m2Label,
                                    const std::string& m3Label)
{
    // A middle level farther from zero than the 5 kph level, with M1 beyond both, is
    // drawn as one band from M1 to M3.
    if (((M3 > 0 && M2 < M3) || (M3 < 0 && M2 > M3)) && ((M1 > M3 && M1 > M2) || (M1 < M3 && M1 < M2))) M2 = M3;

    const bool drawable = (M3 != 0 && M2 == M3) || (0 < M3 && M3 < M2 && M2 < M1) || (M1 < M2 && M2 < M3 && M3 < 0);
    if (!drawable) return Notice();

    const bool middleBand = M3 != M2;
    CapacityGraphic g;
    g.drawn = true;
    g.lbl10kph.text = m2Label;
    g.lbl5kph.text = m3Label;

    const std::string pattern = (Contains(spanNotes, "[*NMC]") || checkKind == 1) ? "0.00" : "0";
    g.lblBlueCap.text = Format(C, pattern);
    g.lblGreenCap.text = Format(M1, pattern);
    g.lblYellowCap.text = Format(M2, pattern);
    g.lblOrangeCap.text = Format(M3, pattern);

    // Scale ends: Top the value farthest from zero, Bottom the one nearest to it.
    double top, bottom;
    if (C < 0) {
        top = std::min(C, M1);
        bottom = std::max(C, M3);
    } else {
        top = std::max(C, M1);
        bottom = std::min(C, M3);
    }
    // False origin, so that the differences between the levels fill the picture.
    const double s = 0.8 * bottom;
    M1 -= s;
    M2 -= s;
    M3 -= s;
    C -= s;
    top -= s;
    bottom -= s;
    if (top == 0) return Notice();

    const double H = kGraphicHeight;
    const float colTop = static_cast<float>(kGraphicColumnTop);
    const float colHeight = static_cast<float>(kGraphicColumnHeight);
    const double T = colTop;

    float greenTop = colTop;
    float greenHeight;
    double D;
    if (M1 == top) {
        greenHeight = static_cast<float>(2 * T);
        D = H - 3 * T;
    } else {
        D = H - 2 * T;
        greenHeight = static_cast<float>(T + D * (top - M1) / top);
    }
    const float yellowHeight = static_cast<float>(D * (M1 - M2) / top);
    const float orangeHeight = static_cast<float>(D * (M2 - M3) / top);
    const float redHeight = static_cast<float>(D * M3 / top);
    const float blueHeight = static_cast<float>(D * C / top);
    if (greenHeight < 0 || yellowHeight < 0 || orangeHeight < 0 || redHeight < 0 || blueHeight < 0) return Notice();

    // Each band starts 0.7 twip above the stored end of the band before it.
    const float yellowTop = static_cast<float>(static_cast<double>(greenTop) + greenHeight - 0.7);
    const float orangeTop = static_cast<float>(static_cast<double>(yellowTop) + yellowHeight - 0.7);
    const float redTop = static_cast<float>(static_cast<double>(orangeTop) + orangeHeight - 0.7);
    const float blueTop = static_cast<float>(static_cast<double>(colTop) + colHeight - blueHeight);

    g.shpGreen.top = greenTop;
    g.shpGreen.height = greenHeight;
    g.shpYellow.top = yellowTop;
    g.shpYellow.height = yellowHeight;
    g.shpOrange.top = orangeTop;
    g.shpOrange.height = orangeHeight;
    g.shpRed.top = redTop;
    g.shpRed.height = redHeight;
    g.shpBlue.top = blueTop;
    g.shpBlue.height = blueHeight;

    // A value label stands just above the top of the shape that starts at its value.
    const double L = kGraphicLabelHeight;
    const auto above = [L](float shapeTop) { return static_cast<float>(shapeTop - 0.8 * L); };
    const auto centred = [L](float bandTop, float bandHeight) {
        return static_cast<float>(bandTop + (bandHeight - L) / 2);
    };
    g.lblBlueCap.top = above(blueTop);
    g.lblGreenCap.top = above(yellowTop);
    g.lblYellowCap.top = above(orangeTop);
    g.lblOrangeCap.top = above(redTop);
    g.lblUnrestricted.top = centred(greenTop, greenHeight);
    g.lbl10kph.top = centred(yellowTop, yellowHeight);
    g.lbl5kph.top = centred(orangeTop, orangeHeight);
    g.lblTravelprohibited.top = static_cast<float>(redTop + (H - redTop) / 2 - L / 2);

    const bool yellowRoom = 2 * L < yellowHeight;
    const bool orangeRoom = 2 * L < orangeHeight;
    g.lbl10kph.visible = g.lblYellowCap.visible = yellowRoom;
    g.lbl5kph.visible = g.lblOrangeCap.visible = orangeRoom;
    g.shpOrange.visible = middleBand;
    for (GraphicPart* p : {&g.lblBlueCap, &g.lblGreenCap, &g.lblUnrestricted, &g.lblTravelprohibited, &g.shpBlue,
                           &g.shpGreen, &g.shpYellow, &g.shpRed, &g.Label12, &g.Label13, &g.Divider, &g.shpCol})
        p->visible = true;
    g.lblalt.visible = false;
    return g;
}

} // namespace orvex
