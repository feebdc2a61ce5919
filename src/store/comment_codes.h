// The starred codes of a structure's comments and span notes ("*WSF=150", "*V=355 *Rt=500",
// "*E5=2.1", "*ExcludeVehFactor"): one reader for every check, report and form that looks
// for a code or reads its value, so a code's value is always its own text.
#pragma once

#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace orvex {

// What a code gives the run.
enum class CodeFamily {
    Other,         // a code no check reads as a number ("*ExcludeVehFactor"), a remark
    WorkingStress, // "*WSF": the structure's working stress factor
    GirderSpacing, // "*E5", "*E5S2": the equivalent girder spacing of a capacity set
    Shear,         // "*V", "*VL", "*VU", "*V10", ...: a shear capacity
    Reaction,      // "*R", "*Rt", "*R1", "*RU", ...: a bearing, pier or total reaction capacity
};

// What the run makes of a starred text, as an engineer reading the comments would.
enum class CodeReading {
    Read,    // a code as the codes' table writes it, its value one number: the run reads it
    Refused, // a code of that table whose value is no number: the run does not begin
    Asked,   // any other starred text holding a number: shown to the engineer at Begin
    Remark,  // no number (or a marker that has no value): passed over
};

// Why a starred text is shown to the engineer at Begin.
enum class AskedFor {
    OtherName, // a name the table does not give ("*Vmax 260", "*Rust noted 2019", "*Vult=260")
    Words,     // a code's name followed by words that hold a number ("*Rt abut. scour 2019")
    Unit,      // a value followed by a unit other than the code's own ("*V=26 t", "*RL 102.35 m")
    NoStar,    // a code written without its star after another ("*V=300;R=270": its "R=270")
    Hidden,    // a character that shows as a blank or nothing between the star and the name
};

// One code: "*", its name (blanks may stand between), then "=" and its value, or its value
// after its name alone ("*WSF 110"). The value is one token: it ends at a blank, a line end (a
// carriage return, a line feed, or the files' "<LF>" and "<CR>"), a comma or a semicolon
// (unless a digit follows it: "5,40" is one damaged value), a closing bracket, another code's
// "*" or an "=", so no code ever reads another code's value nor the next line.
struct CommentCode {
    size_t star = 0;  // where its "*" stands in the text (where its name does, for AskedFor::NoStar)
    size_t end = 0;   // one past what it covers: its value and unit, or the starred text it asks about
    std::string name; // as written: "WSF", "VL", "Rt", "E5S2"
    bool equals = false;
    std::string value; // its value's text; "" when it has none
    CodeFamily family = CodeFamily::Other;
    CodeReading reading = CodeReading::Remark;
    AskedFor asked = AskedFor::OtherName; // why, when it is asked
    // Asked: whether the run reads its value all the same. A shear, reaction, working-stress or
    // girder-spacing name of other letters with "=" and a number ("*Vmax=260") is read as the
    // checks have always read it; the question says how.
    bool taken = false;
    std::string unit; // the unit written after its value, when one is ("kN", "t")

    // The value the run reads: a number as a whole (never its leading digits), of a code read
    // or asked and taken; nothing otherwise.
    std::optional<double> Number() const;
    // The name in upper case.
    std::string Upper() const;
};

// Every starred text of a text, in order, each with its reading:
// - Read: the name is exactly a code of the table ("WSF", "E5", "E5S2", a shear name V with an
//   optional ultimate mark U and an optional position L, R or 1 to 11, a reaction name R or Rt
//   with an optional U and an optional L, R, 1 or 2; the letters in either case but the "t" of
//   "Rt"), then "=" or a blank, and a number; a blank and a unit may follow, the code's own
//   ("*V=260 kN", "*E5=2.1 m", "*WSF=130 %"), or any remark.
// - Refused: such a name whose value is no number: damaged ("*V=3O5", "*V=5 000", "*V L=300",
//   "*V=300kN", "*V" alone), or words ending in a number with the code's own unit
//   ("*V is 355 kN").
// - Asked: every other starred text that holds a number, up to the next star, line end or
//   bracketed marker: a name the table does not give ("*Vmax 260", "*Rust noted 2019",
//   "*Vertical shear capacity 260 kN", "* R/C deck replaced 1994"), a table name followed by
//   words with a number and no unit of its own ("*Rt abut. scour 2019"), a value followed by
//   another unit ("*V=26 t"), a star hidden from its name by an invisible character.
// - Remark: a starred text without a number ("*Rt to be assessed"), "*ExcludeVehFactor".
// Codes written without a star after a code ("*V=300;R=270") are given by AskedCommentTexts.
std::vector<CommentCode> CommentCodes(const std::string& text);
// The codes of a text of one family, in order.
std::vector<CommentCode> CommentCodes(const std::string& text, CodeFamily family);
// Whether a text holds a shear or a reaction code the run reads.
bool ReadsCapacityCode(const std::string& text);
// Whether a text names a shear or a reaction capacity at all, read, refused or asked: the forms
// warn of where such a capacity is written.
bool HoldsCapacityCode(const std::string& text);
// The structure's working stress factor of its comments: the value of the first "*WSF"
// code that is a number; nothing when there is none.
std::optional<double> WorkingStressCode(const std::string& comments);

// A starred text Begin shows the engineer, and what the run takes from it.
struct AskedText {
    std::string written; // as written, from its star (its name, for a code without one)
    CommentCode code;    // its reading: `taken` says whether the run reads its value
    std::string after;   // for a code without its star, the code it follows, as written
};
// Every text of a field that Begin asks about, in order.
std::vector<AskedText> AskedCommentTexts(const std::string& text);
// What the run takes from an asked text, for the question: "nothing is taken from it, ..." or
// "it is read as an ultimate shear capacity of 260 kN at the left end, ...". A shear or
// reaction name is read as the structure's checks read it: a simply supported structure's, or
// a continuous one's.
std::string WhatTheRunTakes(const AskedText& asked, bool continuous);

// The section of a continuous span a shear name (in upper case) gives: 11 the right end (an "R"
// or "11"), 10, 1 the left end (an "L"), the first digit from its second character on, or 0
// for the span's largest shear; and where the mark that gives it stands (npos for none).
std::pair<int, size_t> ContinuousShearSection(const std::string& upper);
// The support a reaction name (in upper case) gives on a continuous span: 1 the left (a "1" or
// an "L"), 11 the right (a "2", "RR", "RU" or "UR"), 0 the larger of the two; and where its
// mark stands.
std::pair<int, size_t> ContinuousReactionSupport(const std::string& upper);

// The fields whose codes a run reads as numbers.
enum class CodeKind {
    Comment,       // comments and span notes: "*WSF=130", "*V=355 *Rt=500", "*E5=2.1"
    DesignVehicle, // a share of the design vehicle in brackets: "T44 (0.8)"
    DesignYear,    // the whole field; empty when not recorded
};
// The text of the design vehicle's share: what follows its "(", blanks before it skipped,
// up to the end of its token (a blank, a comma, a semicolon or a closing bracket), so that
// "(0.8*2)" is no 0.8.
std::string CodeValueText(const std::string& text);
// Each code of a field the run refuses ("*WSF=1x30", "*WSF 1x50", "*V=3O5", "*R=5,40",
// "*V *R=9000", "*V=5 000", "*V is 355 kN", "T44 (0.8x)", a design year "19B3"), named whole
// for a box, in order; nothing when the run can read every code of the field. The run would
// otherwise read the code's leading digits, or no value where one was meant.
std::vector<std::string> DamagedCommentCodes(const std::string& text, CodeKind kind);

// A text for a box with the characters that look like a blank or nothing shown by name: a
// tab "<TAB>", a non-breaking space "<NBSP>", a soft hyphen "<SHY>", a carriage return "<CR>",
// a line feed "<LF>", another control character "<0x1B>"; and, for a box's closing line, what
// the names shown stand for ("<NBSP> is a non-breaking space, <TAB> a tab."), "" when none.
std::string ShownVisibly(const std::string& text);
std::string InvisibleCharactersNamed(const std::string& text);

} // namespace orvex
