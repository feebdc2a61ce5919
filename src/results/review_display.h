// What the review tab of the results window shows for one restricted result: the
// capacity and load-effect lines, the recommended and the overriding restriction with
// their colours, the buttons between results of one structure, the structure panel and
// the capacity graphic. Computed here without any widget; the window only applies it.
//
// Each control gets what this call writes: its text, background, visibility, enabled
// state and alignment. An empty optional means that the call leaves that property as
// the control showed it before (the frame caption of a structure on no link in the
// no-value display; the envelope button for an unknown support type; the capacity and
// effect labels in the no-value display).
#pragma once

#include "results/capacity_graphic.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace orvex {

class SectionResults;
struct ResultRecord;

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// The restriction colours of the results window and its graphic.
inline constexpr Rgb kRgbGreen{0, 255, 0};
inline constexpr Rgb kRgbYellow{255, 255, 0};
inline constexpr Rgb kRgbOrange{255, 128, 0};
inline constexpr Rgb kRgbRed{255, 0, 0};
inline constexpr Rgb kRgbLightGrey{192, 192, 192};
inline constexpr Rgb kRgbWhite{255, 255, 255};

enum class TextAlign { Left, Centre };

struct ControlView {
    std::optional<std::string> text; // caption of a label, button or frame; the comments text
    std::optional<Rgb> background;
    std::optional<bool> visible;
    std::optional<bool> enabled;
    std::optional<TextAlign> alignment;
};

struct ReviewView {
    enum class Display {
        NoResults, // nothing restricted: the window says so and turns to the Reports tab
        NoValue,   // a clearance, forced, incomplete-data or invalid-structure result
        Value,     // a moment, ratio, shear or reaction result
    };
    Display display = Display::NoResults;

    // Capacities and effects.
    ControlView frmGirderSectionCapacities, lblGSCHead, lblMC, lblMC5, lblFactor;
    ControlView frmVehicleEffects, lblM1, lblM2, lblM3, lblULSfactor;
    // Restrictions.
    ControlView lblRecRestriction, lblRecomendedRestriction, lblRestriction, cmdChangeRestriction;
    // Results of the same structure.
    ControlView cmdBACKSECTION, cmdForwardSection, lblPreviousNextSection, lblSS;
    ControlView Graphic, cmdViewMVEnvelopes;
    // The structure panel.
    ControlView frmlinkdetails, lblSN, lblDY, lblDS, lblSName, lblTOG, lblTOS, lblSnote, lblNOS, lblSL, lblGS;
    // Line breaks are LF, or CR LF where the structure's comments hold them.
    ControlView rtbComments;

    std::optional<std::string> forcedRestrictionText; // set when the structure has a forced restriction
    std::optional<CapacityGraphic> graphic;           // value display only

    struct Entry {
        const char* name;
        const ControlView* view;
    };
    // Every control with its name, in the order the display writes them.
    std::array<Entry, 32> Controls() const;
};

// DisplayResults without the window: puts an index outside 1 to mRestrictedCount back
// to 1 and describes the record on show. Reads gDefaults.WkOverStressLabel,
// gJobOptions.WSF and the job route.
ReviewView ReviewDisplay(SectionResults& results);

// The structure panel for `record` (also the envelope button and lblSS), written over
// what `view` holds.
void FillStructurePanel(const ResultRecord& record, ReviewView& view);

// A structure's forced restriction that no over-mass vehicle may cross: it is bypassed.
inline constexpr int kForcedBypass = 8;

// The words the structure panel gives a structure's forced restriction (1, 2, 8 or 9:
// "Bypass this bridge" for a bypass); empty for any other value.
std::string ForcedRestrictionWords(int typeRestriction);

// The background of a restriction text: "OK" green, the 10 kph name yellow, the 5 kph
// name orange, "Overloaded" red, anything else light grey.
Rgb RestrictionColour(const std::string& text, const std::string& m2Label, const std::string& m3Label);

} // namespace orvex
