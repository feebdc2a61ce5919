/*
 * Turns a vehicle's dimensions into a list of boxes, lines and texts in pixels, and works out the
 * size and captions of its printed form. The drawing walks the axles from left to right, carrying
 * the pixel position and the distance in metres side by side. It also records the widest axle and
 * the last axle's position, the kind of values the print geometry takes as arguments.
 */
#include "app/vehicle_preview.h"

#include "platform/vb_format.h"
#include "store/vehicles_library.h"

namespace orvex {

namespace {
PreviewPrimitive Box(double x1, double y1, double x2, double y2)
{
    return {PreviewPrimitive::Kind::FilledBox, x1, y1, x2, y2, {}};
}
PreviewPrimitive Line(double x1, double y1, double x2, double y2)
{
    return {PreviewPrimitive::Kind::Line, x1, y1, x2, y2, {}};
}
PreviewPrimitive Text(double x, double y, const std::string& text)
{
    return {PreviewPrimitive::Kind::Text, x, y, x, y, text};
}
} // namespace

PreviewDrawing DrawVehiclePreview(const KVVehicle& vehicle, int SW, int SH)
{
    PreviewDrawing d;
    const double L = vehicle.OverallLength, W = vehicle.OverallWidth;
    const int n = vehicle.NumberOfAxles;

    // A short, wide vehicle is drawn on a longer length so that its width fits.
    d.lengthDrawn = 6 * W > L ? 8 * W : L;
    // A vehicle without length or width has no scale: everything stands at the left edge.
    d.pixelsPerMetre = d.lengthDrawn > 0 ? RoundHalfEven(0.92 * SW / d.lengthDrawn) : 0;
    // Whole pixels per metre. With SW 1000, L 10 and W 3, 18 exceeds 10, so 24 m is drawn and 920
    // / 24 rounds to 38.
    const double r = d.pixelsPerMetre;

    const double x0 = RoundHalfEven(0.02 * SW);
    const double b = RoundHalfEven(0.85 * SH);
    d.items.push_back(Line(x0, 0.96 * b, x0, 1.04 * b));
    d.items.push_back(Text(x0 - 6, 1.06 * b, " Scale in Metres"));

    const double y0 = RoundHalfEven(0.4 * SH);
    double x = x0, D = 0, Dp = 0, xp = x0;
    std::string Sp = "0.00";
    int k = 0;
    for (int i = 1; i <= n; ++i) {
        const double width = AxleAt(vehicle.AxleWidth, i), spacing = AxleAt(vehicle.AxleSpacing, i);
        if (width > d.maxAxleWidth) d.maxAxleWidth = width;
        const double h = RoundHalfEven(r * width / 2);
        // An axle's spacing is the gap before it, so x moves first. Each position is rounded to a
        // whole pixel, while D keeps the unrounded metres for the labels.
        x = RoundHalfEven(x + r * spacing);
        D += spacing;

        d.items.push_back(Box(x - 3, y0 + h - 2, x + 3, y0 + h + 2));
        d.items.push_back(Box(x - 3, y0 - h - 2, x + 3, y0 - h + 2));
        d.items.push_back(Line(x, y0 - h, x, y0 + h));
        // Above 25 axles only the odd ones are numbered.
        if (n <= 25 || i % 2 == 1) d.items.push_back(Text(x - 3, y0 - h - 14, Format(i, "0")));

        d.items.push_back(Line(x, 0.816 * SH, x, 0.884 * SH));
        d.items.push_back(Line(0.02 * SW, 0.85 * SH, x, 0.85 * SH));

        // A run of equal spacings is labelled once, at its first gap; labels alternate
        // between two heights.
        const std::string S = Format(D - Dp, "0.00");
        // Gaps are compared as two-decimal text. Spacings 0, 1.2, 1.2, 5 give labels "1.20" (12
        // above the tick) and "5.00" (24 above); the first gap matches the initial "0.00" and gets
        // none.
        if (S != Sp) {
            ++k;
            const double y = 0.816 * SH - (k % 2 == 0 ? 24 : 12);
            if (D > 0) d.items.push_back(Text((xp + x) / 2 - 11, y, S));
        }
        Sp = S;
        Dp = D;
        xp = x;
        d.lastAxleX = static_cast<int>(x);
    }
    d.items.push_back(Text(5, 3, " Axle Number"));
    return d;
}

PreviewPrint VehiclePrintGeometry(const std::string& name, double overallLength, double maxAxleWidth, int lastAxleX,
                                  int SW, int SH)
{
    PreviewPrint p;
    p.f = SW > 0 ? static_cast<double>(lastAxleX) / SW : 0;
    std::string titleName = name;
    if (p.f > 0.65) {
        // Both sizes shrink by one factor, which is 1 at f = 0.65: f = 0.975 gives 0.5, so 8000 by
        // 2500.
        p.Wp = static_cast<long>(RoundHalfEven(16000 * (1.3 - p.f) / 0.65));
        p.Hp = static_cast<long>(RoundHalfEven(5000 * (1.3 - p.f) / 0.65));
    } else {
        p.Wp = 16000;
        p.Hp = 5000;
        titleName = name.substr(0, 32);
    }
    p.title = titleName + ":   Max. axle width =  " + ShortestText(maxAxleWidth) + "m";
    p.titleX = 0.15 * SW;
    p.titleY = 3;
    p.lengthLine = "Overall length =  " + ShortestText(overallLength) + "m";
    p.lengthX = 0.3 * SW;
    p.lengthY = 0.9 * SH;
    return p;
}

} // namespace orvex
