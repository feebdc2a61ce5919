// The plan drawing of a Kavari vehicle's axle train in the preview window, as a list of
// primitives for a picture of SW x SH pixels, and the geometry of its print.
#pragma once

#include "store/job.h"

#include <string>
#include <vector>

namespace orvex {

// One thing drawn, in the picture's pixels, all black: a filled box from (x1, y1) to
// (x2, y2), a line between them, or a text whose top-left corner is at (x1, y1).
struct PreviewPrimitive {
    enum class Kind { FilledBox, Line, Text };
    Kind kind = Kind::Line;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string text;

    bool operator==(const PreviewPrimitive&) const = default;
};

struct PreviewDrawing {
    std::vector<PreviewPrimitive> items;
    double lengthDrawn = 0;    // E, metres
    double pixelsPerMetre = 0; // r
    double maxAxleWidth = 0;   // mMaxAxleWidth
    int lastAxleX = 0;         // mLastAxleX
};

// The drawing of `vehicle` (its overall length and width, axle spacings and widths) to
// scale: the axles with their wheels and numbers, the dimension line with a spacing label
// at the first gap of each run of equal spacings, the scale tick and the captions.
PreviewDrawing DrawVehiclePreview(const KVVehicle& vehicle, int SW, int SH);

// The print: the picture, with a title and a length line written into it, stretched to
// Wp x Hp twips at 500, 2000 twips from the page's corner.
struct PreviewPrint {
    double f = 0; // the share of the picture's width the train takes
    long Wp = 0;  // twips
    long Hp = 0;
    std::string title;
    double titleX = 0, titleY = 0;
    std::string lengthLine;
    double lengthX = 0, lengthY = 0;
    static constexpr int left = 500; // twips from the page's left and top
    static constexpr int top = 2000;
};
PreviewPrint VehiclePrintGeometry(const std::string& name, double overallLength, double maxAxleWidth, int lastAxleX,
                                  int SW, int SH);

} // namespace orvex
