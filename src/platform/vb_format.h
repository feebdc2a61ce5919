// Numbers to text and text to numbers, as the forms engine the program was designed
// against did them. Reports and files depend on these digits, so every writer uses
// this one module, and each caller picks the conversion its format names: there is no
// blanket rule.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace orvex {

// Shortest general form (CStr, and a number joined to text): up to 15 significant
// digits, no trailing zeros, "0" before the point of a value below 1, no blank:
// 0.9, 12.5, -4.5, 140; exponent form beyond (1E+15, 1E-05).
std::string ShortestText(double value);
// The same appended to `out` (a record being written).
void AppendShortestText(std::string& out, double value);

// The Str form: ShortestText with a blank for the sign of a non-negative number and no
// zero before the point: " .5", "-.5", " 4.5", " 0". Also the general conversion that
// joins numbers to log notes and messages with a blank before a non-negative number.
std::string StrText(double value);
inline std::string GeneralText(double value) { return StrText(value); }

// The plain conversion: the shortest general form with no blank.
inline std::string PlainText(double value) { return ShortestText(value); }

// A fixed pattern of the forms engine's Format: "0", "0.0", "0.00", "0.000" (and any
// number of zeros after the point). Halves are rounded away from zero on the decimal
// value (87.55 -> "87.6", -2.25 -> "-2.3"); at least one digit before the point, no
// thousands separator; a negative value that rounds to zero keeps its sign ("-0.0").
std::string FormatFixed(double value, int decimals);
// One item of a line printed in print zones: a text as it stands, or a number as its
// Str form followed by one blank (" 4 ", "-.5 ").
struct PrintItem {
    PrintItem(const char* text) : text(text) {}
    PrintItem(std::string text) : text(std::move(text)) {}
    PrintItem(double number) : text(StrText(number) + " ") {}
    std::string text;
};
// Items as a print statement separates them by commas: the first at column 1, each later
// one at the start of the next 14-column print zone (columns 1, 15, 29, ...) after the
// text before it. {"Number of points on curve, ", 4.0} gives "Number of points on curve,   4 ".
std::string PrintZoneLine(const std::vector<PrintItem>& items);

// Format(value, pattern) for the patterns above and a literal text before them ("-0.0").
std::string Format(double value, const std::string& pattern);

// The forms engine's overflow of a number read from text (its error 6).
class NumberOverflow : public std::overflow_error {
public:
    explicit NumberOverflow(const std::string& text);
};

// Val: the leading number of a text, blanks anywhere skipped; 0 when there is none.
// "&H" and "&O" numbers are read into 32 bits; a longer one, or a decimal number beyond
// the range of a double, throws NumberOverflow (never a wrapped or infinite value).
double Val(const std::string& text);

// A text that is a number as a whole (blanks around it allowed, nothing else): the
// number; otherwise nothing. An empty text, or a number beyond the range of a double,
// is no number.
std::optional<double> StrictNumber(const std::string& text);
// Whether the number a text begins with is too large for Val to read (NumberOverflow):
// such a text is said to be too large a number rather than no number.
bool NumberOverflows(const std::string& text);
// A text typed where a number belongs that is no number: neither a number as a whole
// (StoredNumber: blanks alone are 0) nor one too large to read, which the checks of its
// value refuse as such.
bool NotANumber(const std::string& text);
// A numeric field of a file as its readers take it: a field of blanks alone is 0, as it
// always read; any other text must be a number as a whole (StrictNumber), never its
// leading digits ("1x2" is no 1). Nothing when it is not.
std::optional<double> StoredNumber(const std::string& text);
// The value of a number written with a decimal point (as strtod reads it), whatever
// locale the program runs under: the files and calculations never take a decimal comma.
double DecimalPointNumber(const std::string& text);

// Rounding to a whole number, halves to the even number (CInt, CLng): 12.5 -> 12, 13.5 -> 14.
double RoundHalfEven(double value);
// Rounding halves away from zero to `decimals` places on the decimal value.
double RoundHalfAway(double value, int decimals = 0);
// Two decimals as the analysis rounds a check row: the number x 100 rounded to a whole
// number (halves to the even neighbour), divided by 100.
double TwoDecimals(double value);
// Two decimals formatted "0.00" and read back (halves away from zero on the decimal
// value), as the continuous serviceability rows round; never a negative zero.
double TwoDecimalsThroughFormat(double value);
// CInt: 16-bit, halves to even; throws std::overflow_error outside -32768..32767.
int16_t CInt(double value);
// CLng: 32-bit, halves to even; throws std::overflow_error outside the range.
int32_t CLng(double value);
// Int: the largest whole number not above the value. Fix: the whole part, towards zero.
double Int(double value);
double Fix(double value);
// Int of a computed value that is meant to come out whole in decimal arithmetic:
// floor(value + 1e-9). ((120 - 100) x (1.3 - 1) / 40 + 1) x 100 is 114.99999999999999
// in binary and would lose a whole percent to plain Int; here it gives 115. Every
// truncation of the analysis (scaled working stress factors, allowances cut to three
// decimals) goes through this one function.
double IntTolerant(double value);

// Trim, LTrim, RTrim: spaces (only spaces) removed at both ends, the start or the end.
std::string Trim(const std::string& text);
std::string LTrim(const std::string& text);
std::string RTrim(const std::string& text);
// Spaces and tabs removed at both ends (the files' fields and the settings may hold tabs).
std::string TrimSpacesAndTabs(const std::string& text);

// Leading zeros of a number text. StripLeadingZeros removes all of them ("00123" ->
// "123", "000" -> ""); StripNumberPadding at most six, the padding of the lists' numeric
// order ("0000000123" -> "0123").
void StripLeadingZeros(std::string& text);
void StripNumberPadding(std::string& text);

// Truth of a text as the forms engine reads it: "True"/"False" in any letter case
// (also "#TRUE#"/"#FALSE#"), or a number (non-zero is True); nothing otherwise.
std::optional<bool> TruthOf(const std::string& text);
inline const char* BoolText(bool value) { return value ? "True" : "False"; }

} // namespace orvex
