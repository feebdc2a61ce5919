/*
 * Turns doubles into text and text into doubles, and holds the rounding and trimming that go with
 * it. Text going out passes through ToDecimal, which fixes the value at 15 significant digits, and
 * then through AppendGeneral or FormatFixed for its layout. Text coming in is read by Val, which
 * takes the leading number, or by StrictNumber, which wants the whole text to be one; both hand a
 * tidied number to DecimalPointNumber. Rounding by RoundHalfEven works on the binary value, while
 * FormatFixed rounds the decimal digits half away from zero, so the two can differ.
 */
#include "platform/vb_format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <stdexcept>

namespace orvex {

namespace {

// The value's decimal digits at 15 significant digits: sign, digit string without
// trailing zeros (at least "0"), and the decimal exponent of the first digit.
struct Decimal {
    bool negative = false;
    std::string digits; // "0" for zero
    int exponent = 0;   // value = 0.d1d2d3... x 10^(exponent+1)
};

Decimal ToDecimal(double value)
{
    Decimal d;
    // Negative zero counts as not negative, so it prints as "0" and not "-0".
    d.negative = std::signbit(value) && value != 0.0;
    if (value == 0.0 || !std::isfinite(value)) {
        d.digits = "0";
        return d;
    }
    const double magnitude = std::fabs(value);
    char buffer[64];
    // The shortest digits that read back as the value come first: when there are at most
    // 15 of them they are also the value's rounding to 15 significant digits, because a
    // normal double lies within half a unit of its last binary place of them, far inside
    // half a unit of the 15th digit. Otherwise d.dddddddddddddde±XX, correctly rounded to
    // 15 significant digits (as printf's %.14e, which is several times slower; this runs
    // for every number of every file).
    auto written = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
    // d[.ddd]e±XX: the digits without the point, and the exponent.
    const auto digitsOf = [&](const char* end) {
        // For 1234.5 the buffer holds "1.2345e+03", which gives the digits "12345" and the
        // exponent 3. The 32 places are ample: the shortest form of a double has at most 17
        // digits, the second form 15.
        char digits[32];
        size_t count = 0;
        const char* at = buffer;
        digits[count++] = *at++;
        if (*at == '.')
            for (++at; at != end && *at != 'e' && count < sizeof digits; ++at) digits[count++] = *at;
        while (at != end && *at != 'e') ++at;
        const bool negativeExponent = at + 1 < end && at[1] == '-';
        int exponent = 0;
        // `at` stands on the 'e' and the sign follows it, so the exponent's digits start two
        // further on.
        for (const char* e = at + 2; e < end; ++e) exponent = exponent * 10 + (*e - '0');
        d.exponent = negativeExponent ? -exponent : exponent;
        d.digits.assign(digits, count);
    };
    digitsOf(written.ptr);
    // 0.1 + 0.2 has 17 shortest digits, 0.30000000000000004, and is written again as
    // 3.00000000000000e-01, which the loop below cuts to "3". Values under the smallest normal
    // double always take this way, as they are too coarse for the reasoning above to hold.
    if (d.digits.size() > 15 || magnitude < std::numeric_limits<double>::min()) {
        written = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 14);
        digitsOf(written.ptr);
    }
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// Digits and exponent to plain positional text (no sign), with or without the zero
// before the point of a value below 1, appended to `out`.
void AppendPositional(std::string& out, const Decimal& d, bool leadingZero)
{
    if (d.digits == "0") {
        out += '0';
        return;
    }
    // 0.0012 has the digits "12" and the exponent -3, so two zeros stand between the point and the
    // digits.
    if (d.exponent < 0) {
        out += leadingZero ? "0." : ".";
        out.append(static_cast<size_t>(-d.exponent - 1), '0');
        out += d.digits;
        return;
    }
    // With the exponent 3 the digits "12" are filled up to "1200"; with the exponent 1 the digits
    // "12345" are split into "12.345".
    const size_t intDigits = static_cast<size_t>(d.exponent) + 1;
    if (d.digits.size() <= intDigits) {
        out += d.digits;
        out.append(intDigits - d.digits.size(), '0');
    } else {
        out.append(d.digits, 0, intDigits);
        out += '.';
        out.append(d.digits, intDigits);
    }
}

// The exponent has a sign and at least two digits: "1.5E+20", "1E-05", "1E+100".
void AppendScientific(std::string& out, const Decimal& d)
{
    out += d.digits[0];
    if (d.digits.size() > 1) {
        out += '.';
        out.append(d.digits, 1);
    }
    char exp[16];
    std::snprintf(exp, sizeof exp, "E%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
    out += exp;
}

// The general form of the value, appended to `out`: its sign (`positiveSign` before a
// value that is not negative), then positional text, or the exponent form beyond the
// positional range.
void AppendGeneral(std::string& out, const Decimal& d, const char* positiveSign, bool leadingZero)
{
    out += d.negative ? "-" : positiveSign;
    // 0.0001 (exponent -4) is still positional and 0.00001 becomes "1E-05"; at the other end 15
    // integer digits are positional and 1e15 becomes "1E+15". Beyond 15 places positional text
    // would need zeros the digits don't vouch for.
    if (d.digits != "0" && (d.exponent < -4 || d.exponent >= 15)) AppendScientific(out, d);
    else AppendPositional(out, d, leadingZero);
}

std::string General(const Decimal& d, const char* positiveSign, bool leadingZero)
{
    std::string out;
    AppendGeneral(out, d, positiveSign, leadingZero);
    return out;
}

} // namespace

std::string ShortestText(double value) { return General(ToDecimal(value), "", true); }

void AppendShortestText(std::string& out, double value) { AppendGeneral(out, ToDecimal(value), "", true); }

// Keeps a place for the sign and drops the zero before the point: 0.5 gives " .5" and -0.5 gives
// "-.5".
std::string StrText(double value) { return General(ToDecimal(value), " ", false); }

std::string PrintZoneLine(const std::vector<PrintItem>& items)
{
    constexpr size_t kZone = 14;
    std::string line;
    for (size_t i = 0; i < items.size(); ++i) {
        // Moves to the next multiple of 14, strictly beyond the present end: a line of 3
        // characters is filled to 14, and one of exactly 14 to 28, so two items never touch.
        if (i > 0) line.resize((line.size() / kZone + 1) * kZone, ' ');
        line += items[i].text;
    }
    return line;
}

// Rounds the 15-digit decimal text, half away from zero, not the binary value. 1.005 to two
// decimals gives "1.01", although the double itself lies just below 1.005: the integer part is
// "1", the fraction "005", and the third digit rounds up.
std::string FormatFixed(double value, int decimals)
{
    if (decimals < 0) decimals = 0;
    Decimal d = ToDecimal(value);
    const bool negative = d.negative;
    // Digits of the decimal value, positioned: integer part and fraction as strings.
    std::string intPart, fracPart;
    if (d.digits == "0") {
        intPart = "0";
    } else if (d.exponent < 0) {
        intPart = "0";
        fracPart = std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
    } else {
        const size_t intDigits = static_cast<size_t>(d.exponent) + 1;
        if (d.digits.size() <= intDigits) {
            intPart = d.digits + std::string(intDigits - d.digits.size(), '0');
        } else {
            intPart = d.digits.substr(0, intDigits);
            fracPart = d.digits.substr(intDigits);
        }
    }
    const size_t keep = static_cast<size_t>(decimals);
    // Must be settled before the fraction is cut to `keep` digits, since it looks at the first
    // digit cut off.
    bool roundUp = fracPart.size() > keep && fracPart[keep] >= '5';
    if (fracPart.size() < keep) fracPart.append(keep - fracPart.size(), '0');
    fracPart.resize(keep);
    std::string all = intPart + fracPart;
    if (roundUp) {
        // Carries through the integer part and fraction as one string: 9.996 to two decimals goes
        // from "999" to "000", and the carry left over puts a '1' in front, "1000".
        int i = static_cast<int>(all.size()) - 1;
        while (i >= 0) {
            if (all[static_cast<size_t>(i)] == '9') {
                all[static_cast<size_t>(i)] = '0';
                --i;
            } else {
                ++all[static_cast<size_t>(i)];
                break;
            }
        }
        if (i < 0) all.insert(all.begin(), '1');
    }
    // Split by counting from the end, because the carry may have made the integer part a digit
    // longer: "1000" becomes "10" and "00".
    std::string whole = all.substr(0, all.size() - keep);
    const std::string frac = all.substr(all.size() - keep);
    size_t nonZero = whole.find_first_not_of('0');
    whole = nonZero == std::string::npos ? "0" : whole.substr(nonZero);
    // The sign is that of the value before rounding, so -0.001 to two decimals gives "-0.00".
    std::string out = negative ? "-" : "";
    out += whole;
    if (keep > 0) out += "." + frac;
    return out;
}

// The first '0' starts the number: what stands before it is copied as a prefix, and the zeros
// directly after the point give the decimals, so "0.00" asks for two. Nothing after the
// placeholders is copied, and a pattern without a '0' comes back as it is.
std::string Format(double value, const std::string& pattern)
{
    const size_t start = pattern.find('0');
    if (start == std::string::npos) return pattern;
    const std::string prefix = pattern.substr(0, start);
    const size_t point = pattern.find('.', start);
    int decimals = 0;
    if (point != std::string::npos) {
        size_t k = point + 1;
        while (k < pattern.size() && pattern[k] == '0') ++k;
        decimals = static_cast<int>(k - point - 1);
    }
    return prefix + FormatFixed(value, decimals);
}

NumberOverflow::NumberOverflow(const std::string& text)
    : std::overflow_error("Overflow: \"" + text + "\" is too large a number")
{
}

// Reads as much of the start as makes a number and ignores the rest: "12abc" gives 12, "abc" gives
// 0. Blanks are dropped wherever they stand, so "1 234" gives 1234. Throws NumberOverflow when the
// number is too large.
double Val(const std::string& text)
{
    std::string s;
    for (const char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') s += c;
    size_t i = 0;
    if (s.size() >= 2 && s[0] == '&') {
        const char base = static_cast<char>(std::toupper(static_cast<unsigned char>(s[1])));
        // "&H1F" gives 31 and "&O17" gives 15. Any other letter leaves the radix 0, and the
        // decimal reading below then stops at the '&' and gives 0.
        const int radix = base == 'H' ? 16 : base == 'O' ? 8 : 0;
        if (radix != 0) {
            // The forms engine reads these into a 32-bit whole number: more is its overflow.
            uint64_t v = 0;
            for (i = 2; i < s.size(); ++i) {
                const int c = std::toupper(static_cast<unsigned char>(s[i]));
                // 99 is above either radix, so any other character ends the number, as an 8 does
                // in octal.
                int digit = std::isdigit(c) ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : 99;
                if (digit >= radix) break;
                v = v * static_cast<uint64_t>(radix) + static_cast<uint64_t>(digit);
                // Checked after each digit, so `v` stays far below the 64-bit limit however long
                // the text is.
                if (v > 0xFFFFFFFFu) throw NumberOverflow(text);
            }
            return static_cast<double>(v);
        }
    }
    std::string number;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) number += s[i++];
    bool digits = false;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        number += s[i++];
        digits = true;
    }
    if (i < s.size() && s[i] == '.') {
        number += s[i++];
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            number += s[i++];
            digits = true;
        }
    }
    // Digits on one side of the point are enough, as in ".5" or "5."; a lone sign or point gives
    // 0.
    if (!digits) return 0.0;
    // A 'd' is accepted as the exponent letter but written as 'e', the only one the conversion
    // knows: "1.5D2" becomes "1.5e2", 150. The exponent is gathered apart and joined only if it
    // has digits, so "12e" still gives 12.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        size_t j = i + 1;
        std::string exp = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp += s[j++];
        bool expDigits = false;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
            exp += s[j++];
            expDigits = true;
        }
        if (expDigits) number += exp;
    }
    const double value = DecimalPointNumber(number);
    if (!std::isfinite(value)) throw NumberOverflow(text);
    return value;
}

double DecimalPointNumber(const std::string& text)
{
    // from_chars gives the same correctly rounded double as strtod, several times faster
    // (every number of every file and log comes through here); whatever it does not read
    // whole (a leading plus, blanks, a value beyond a double's range, trailing text), and
    // the spellings of infinity and NaN (strtod keeps a NaN's payload), are read by strtod
    // as before.
    const char* first = text.data();
    const char* const last = first + text.size();
    // from_chars takes no leading plus, so it is skipped. A second sign after it keeps the text
    // whole for strtod, or "+-5" would be read as -5.
    if (first != last && *first == '+' && first + 1 != last && first[1] != '+' && first[1] != '-') ++first;
    double value = 0;
    if (first != last && (std::isdigit(static_cast<unsigned char>(last[-1])) || last[-1] == '.')) {
        const auto [end, error] = std::from_chars(first, last, value);
        if (error == std::errc() && end == last) return value;
    }
    // A locale of its own keeps '.' the decimal point whatever locale the process has set. It is
    // made once and kept, as making one per number would be costly.
    static const locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    return strtod_l(text.c_str(), nullptr, c);
}

// Only blanks around the number are allowed. Where Val makes do with a part, this gives no value:
// "1 2", "12abc", "12e" and "&H10" are all refused, and so is a number beyond a double's range.
std::optional<double> StrictNumber(const std::string& text)
{
    size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos) return std::nullopt;
    const size_t end = text.find_last_not_of(" \t") + 1;
    std::string number;
    if (text[i] == '+' || text[i] == '-') number += text[i++];
    bool digits = false;
    while (i < end && std::isdigit(static_cast<unsigned char>(text[i]))) {
        number += text[i++];
        digits = true;
    }
    if (i < end && text[i] == '.') {
        number += text[i++];
        while (i < end && std::isdigit(static_cast<unsigned char>(text[i]))) {
            number += text[i++];
            digits = true;
        }
    }
    if (!digits) return std::nullopt;
    if (i < end && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        number += 'e';
        ++i;
        if (i < end && (text[i] == '+' || text[i] == '-')) number += text[i++];
        bool expDigits = false;
        while (i < end && std::isdigit(static_cast<unsigned char>(text[i]))) {
            number += text[i++];
            expDigits = true;
        }
        if (!expDigits) return std::nullopt;
    }
    if (i != end) return std::nullopt;
    const double value = DecimalPointNumber(number);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

bool NumberOverflows(const std::string& text)
{
    try {
        (void)Val(text);
        return false;
    } catch (const NumberOverflow&) {
        return true;
    }
}

// "1e999" is not reported here: it is a number, only too large, and NumberOverflows tells of it.
// Blank text is not reported either, as StoredNumber reads it as 0.
bool NotANumber(const std::string& text) { return !StoredNumber(text) && !NumberOverflows(text); }

std::optional<double> StoredNumber(const std::string& text)
{
    if (text.find_first_not_of(" \t") == std::string::npos) return 0.0;
    return StrictNumber(text);
}

// 2.5 gives 2 and 3.5 gives 4. It holds below zero too: -2.5 has the floor -3, which is odd, so
// the result is -2.
double RoundHalfEven(double value)
{
    const double lower = std::floor(value);
    const double diff = value - lower;
    if (diff < 0.5) return lower;
    if (diff > 0.5) return lower + 1.0;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

// A half goes to the even hundredth: 0.125 becomes 12.5, then 12, and gives 0.12, where
// TwoDecimalsThroughFormat gives 0.13.
double TwoDecimals(double value) { return RoundHalfEven(value * 100) / 100; }

double TwoDecimalsThroughFormat(double value)
{
    const double rounded = Val(Format(value, "0.00"));
    // The text of a small negative value is "-0.00", which reads back as negative zero; this makes
    // it plain zero.
    return rounded == 0 ? 0.0 : rounded;
}

// Going through the text gives the double nearest to the rounded decimal, without the error of
// scaling by a power of ten.
double RoundHalfAway(double value, int decimals) { return DecimalPointNumber(FormatFixed(value, decimals)); }

int16_t CInt(double value)
{
    const double r = RoundHalfEven(value);
    // The range is tested after rounding: 32767.4 passes as 32767, while 32767.5 rounds to 32768
    // and throws. Written as a negated test so that NaN, which fails every comparison, throws as
    // well.
    if (!(r >= -32768.0 && r <= 32767.0)) throw std::overflow_error("Overflow");
    return static_cast<int16_t>(r);
}

int32_t CLng(double value)
{
    const double r = RoundHalfEven(value);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw std::overflow_error("Overflow");
    return static_cast<int32_t>(r);
}

// These differ below zero: Int(-1.5) is -2 and Fix(-1.5) is -1.
double Int(double value) { return std::floor(value); }
double Fix(double value) { return std::trunc(value); }
// Lifts a value that arithmetic left a hair under a whole number: 2.9999999999 gives 3.
double IntTolerant(double value) { return std::floor(value + 1e-9); }

std::string LTrim(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

std::string RTrim(const std::string& text)
{
    const size_t last = text.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

std::string Trim(const std::string& text) { return LTrim(RTrim(text)); }

std::string TrimSpacesAndTabs(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Text of zeros alone becomes empty: the search then gives npos, which min() brings down to the
// size.
void StripLeadingZeros(std::string& text) { text.erase(0, std::min(text.find_first_not_of('0'), text.size())); }

void StripNumberPadding(std::string& text)
{
    // Tries the longest run first, so at most six zeros go: "00000007", with seven, becomes "07".
    for (size_t zeros = 6; zeros >= 1; --zeros) {
        if (text.starts_with(std::string(zeros, '0'))) {
            text.erase(0, zeros);
            return;
        }
    }
}

// Reads the words in either case, with or without the # signs, and otherwise any strict number,
// where all but 0 is true, so "-1" is true. Blank or other text gives no value, which callers must
// keep apart from false.
std::optional<bool> TruthOf(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::nullopt;
    std::string t = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (t == "TRUE" || t == "#TRUE#") return true;
    if (t == "FALSE" || t == "#FALSE#") return false;
    if (const auto number = StrictNumber(t)) return *number != 0.0;
    return std::nullopt;
}

} // namespace orvex
