// The starred codes of a structure's comments and span notes ("*WSF=150", "*V=355 *Rt=500",
// "*E5=2.1", "*ExcludeVehFactor"): one reader for every check, report and form that looks
// for a code or reads its value, so a code's value is always its own text.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orvex {

// What a code gives the run.
enum class CodeFamily {
    Other,         // a code no check reads as a number ("*ExcludeVehFactor")
    WorkingStress, // "*WSF": the structure's working stress factor
    GirderSpacing, // "*E5", "*E5S2": the equivalent girder spacing of a capacity set
    Shear,         // "*V", "*VL", "*VU", "*V10", ...: a shear capacity
    Reaction,      // "*R", "*Rt", "*R1", "*RU", ...: a bearing, pier or total reaction capacity
};

// One code: "*", its name (blanks may stand between), then "=" and its value, or its value
// after its name alone ("*WSF 110"). The value is one token: it ends at a blank, a line end (a
// carriage return, a line feed, or the files' "<LF>" and "<CR>"), a comma or a semicolon
// (unless a digit follows it: "5,40" is one damaged value), a closing bracket, another code's
// "*" or an "=", so no code ever reads another code's value nor the next line.
struct CommentCode {
    size_t star = 0;  // where its "*" stands in the text
    size_t end = 0;   // one past its value (past its "=" or name when it has no value)
    std::string name; // as written: "WSF", "VL", "Rt", "E5S2"
    bool equals = false;
    std::string value; // its value's text; "" when it has none
    CodeFamily family = CodeFamily::Other;
    // A shear or reaction name of other letters than its marks, written without "=" and with
    // a number ("*Vmax 260"): a capacity the run names at Begin and never reads.
    bool wordName = false;

    // The value when it is a number as a whole; nothing otherwise (never its leading digits).
    std::optional<double> Number() const;
    // The name in upper case.
    std::string Upper() const;
    // Whether the run reads its value as a number: every code of a family the checks read,
    // and any code written with "=".
    bool ReadAsNumber() const { return equals || family != CodeFamily::Other; }
};

// Every code of a text, in order. A star followed by no name is no code; a star, a blank and a
// word that is no code's name ("* R/C deck replaced 1994", "* Rt. abutment") is a bullet, a
// remark. Written without "=", a name followed by a word is a remark ("*Rt to be assessed")
// unless an "=" follows that word ("*V L = 300": a mistyped code, no number) or, for a name the
// checks read, its words hold a number before the next code or the end of their clause (a
// comma, a semicolon, a line end): "*V L 300", "*Rt total 500", "*V is 355 kN" are mistyped
// too; a value that blanks split from further digits ("*V=5 000") is one value, no number. A
// name beginning "V" or "R" is a shear or reaction code written without "=" when the rest of
// it is made of the position and ultimate marks ("VL", "RT", "VU1", "R2"); of other letters
// and followed by a number ("*Vmax 260", "*Rtotal 270") it is a capacity written in words,
// named and never read, unless it is an ordinary word, its kind letter followed by A, E, I or
// O ("*Rev 2", "*Road 12"): a remark.
std::vector<CommentCode> CommentCodes(const std::string& text);
// The codes of a text of one family, in order.
std::vector<CommentCode> CommentCodes(const std::string& text, CodeFamily family);
// Whether a text holds a shear or a reaction code.
bool HoldsCapacityCode(const std::string& text);
// The structure's working stress factor of its comments: the value of the first "*WSF"
// code that is a number; nothing when there is none.
std::optional<double> WorkingStressCode(const std::string& comments);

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
// Each code of a field whose value is not a number as a whole ("*WSF=1x30", "*WSF 1x50",
// "*V=3O5", "*R=5,40", "*V *R=9000", "*V L 300", "*V=5 000", "*Vmax 260", "T44 (0.8x)", a
// design year "19B3"), named whole for a box, in order; nothing when every code of the field is
// a number.
// The run would otherwise read the code's leading digits, or no value where one was meant.
std::vector<std::string> DamagedCommentCodes(const std::string& text, CodeKind kind);

// A text for a box with the characters that look like a blank or nothing shown by name: a
// tab "<TAB>", a non-breaking space "<NBSP>", a soft hyphen "<SHY>", a carriage return "<CR>",
// a line feed "<LF>", another control character "<0x1B>"; and, for a box's closing line, what
// the names shown stand for ("<NBSP> is a non-breaking space, <TAB> a tab."), "" when none.
std::string ShownVisibly(const std::string& text);
std::string InvisibleCharactersNamed(const std::string& text);

} // namespace orvex
