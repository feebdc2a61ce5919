// The small picture on the review tab of the results window: where a structure's
// capacity lies among the vehicle's load effects at the three speed levels. Coloured
// bands on the right (green above M1, yellow from M1 to M2, orange from M2 to M3, red
// below M3) and, on the left, a bar drawn to the same scale from the bottom for the
// capacity, so that the band at the top of the bar is the restriction that capacity gives.
//
// Everything is in twips on the picture's design sizes; a form places each part at
// twips / 15 pixels. Tops and heights are stored in single precision, as a shape keeps
// them, and each band is placed from the stored values of the band before it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace orvex {

// Design sizes of the picture box and its capacity column.
inline constexpr double kGraphicWidth = 2415;
inline constexpr double kGraphicHeight = 3015;   // H
inline constexpr double kGraphicColumnTop = 240; // T, the top of shpCol
inline constexpr double kGraphicColumnHeight = 2775;
inline constexpr double kGraphicLabelHeight = 255;

// Where a part stands at design (twips); a drawing moves tops and sets band heights.
struct GraphicPlace {
    float left, top, width, height;
};

// One shape or label of the picture after a call. Empty optionals keep what the part
// showed before the call (the design place on the first call).
struct GraphicPart {
    std::optional<float> top;
    std::optional<float> height;
    std::optional<std::string> text;
    bool visible = false;
};

struct CapacityGraphic {
    bool drawn = false; // false: the notice "Graphics not possible." alone

    GraphicPart Label12;   // "Capacity"
    GraphicPart Label13;   // "KV Effects"
    GraphicPart Divider;   // line between the two columns
    GraphicPart shpCol;    // capacity column
    GraphicPart shpBlue;   // capacity bar
    GraphicPart shpGreen;  // unrestricted band
    GraphicPart shpYellow; // 10 kph band
    GraphicPart shpOrange; // 5 kph band
    GraphicPart shpRed;    // overloaded band
    GraphicPart lblUnrestricted;
    GraphicPart lbl10kph;
    GraphicPart lbl5kph;
    GraphicPart lblTravelprohibited;
    GraphicPart lblGreenCap;  // M1
    GraphicPart lblYellowCap; // M2
    GraphicPart lblOrangeCap; // M3
    GraphicPart lblBlueCap;   // the capacity
    GraphicPart lblalt;       // "Graphics not possible."

    enum class Kind { Shape, Line, Label };
    // One part with its control name, what it is, its design place and design caption.
    struct Entry {
        const char* name;
        Kind kind;
        GraphicPlace design;
        const char* designText; // nullptr for shapes, the line and the value labels
        const GraphicPart* part;
    };
    // Every part, shapes before the labels that stand on them.
    std::array<Entry, 18> Parts() const;
};

// Draws the picture for a result with the load effects M1 (unrestricted), M2 (10 kph),
// M3 (5 kph) and the capacity C. `checkKind` 1 (a ratio) or span notes holding "[*NMC]"
// show the values with two decimals. `m2Label`, `m3Label`: the names of the 10 kph and
// 5 kph levels, shown in their bands.
//
// No picture (the notice alone) when the effects do not fall in the order the bands
// need, and also when the scale would be zero or a band or the bar would come out with
// a negative height (a capacity on the other side of zero from the effects).
CapacityGraphic DrawCapacityGraphic(double M1, double M2, double M3, double C, int16_t checkKind,
                                    const std::string& spanNotes, const std::string& m2Label,
                                    const std::string& m3Label);

} // namespace orvex
