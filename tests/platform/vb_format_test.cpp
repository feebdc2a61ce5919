/*
 * Checks how numbers become text and text becomes numbers, together with the rounding,
 * range-checked conversion and trimming helpers. Several tests walk a table of inputs with their
 * expected results; two others feed thousands of doubles through the code and compare with the C
 * library, snprintf for writing and strtod for reading. The random engines are given fixed seeds,
 * so they yield the same sequence on each run. In the loops the failing input is streamed into the
 * message, because the place in the code alone would not say which case broke.
 */
#include "platform/vb_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>
#include <stdexcept>
#include <utility>

namespace orvex {
namespace {

TEST(VbFormat, ShortestAndStrForms)
{
    // The two texts differ in sign and leading zero: str has a blank where a minus would stand and
    // drops the zero before the point, so 0.5 is "0.5" and " .5", while -0.5 is "-0.5" and "-.5".
    struct Case {
        double value;
        const char* shortest;
        const char* str;
    };
    // Rounding to 15 significant digits hides binary noise, which is why 0.1 + 0.2 gives "0.3".
    // The rows near the limits fix where the exponent form starts: 123456789012345 and 0.0001 are
    // still positional, 1e15 and 0.00001 are not.
    const Case cases[] = {
        {0.0, "0", " 0"},
        {4.5, "4.5", " 4.5"},
        {-4.5, "-4.5", "-4.5"},
        {0.5, "0.5", " .5"},
        {-0.5, "-0.5", "-.5"},
        {0.9, "0.9", " .9"},
        {140.0, "140", " 140"},
        {0.05, "0.05", " .05"},
        {1.0 / 3.0, "0.333333333333333", " .333333333333333"},
        {2.0 / 3.0, "0.666666666666667", " .666666666666667"},
        {0.1 + 0.2, "0.3", " .3"},
        {123456789012345.0, "123456789012345", " 123456789012345"},
        {1e15, "1E+15", " 1E+15"},
        {1.5e20, "1.5E+20", " 1.5E+20"},
        {0.0001, "0.0001", " .0001"},
        {0.00001, "1E-05", " 1E-05"},
        {0.000001, "1E-06", " 1E-06"},
        {-2.5e-7, "-2.5E-07", "-2.5E-07"},
        {1234567.891, "1234567.891", " 1234567.891"},
        {9.8 * 12.5, "122.5", " 122.5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShortestText(c.value), c.shortest) << c.value;
        EXPECT_EQ(StrText(c.value), c.str) << c.value;
        // GeneralText is held to the same text as StrText, and PlainText below to the same as
        // ShortestText, over these values.
        EXPECT_EQ(GeneralText(c.value), c.str) << c.value;
        EXPECT_EQ(PlainText(c.value), c.shortest) << c.value;
    }
}

TEST(VbFormat, ShortestFormIsTheCLibrarysFifteenDigitGeneralForm)
{
    // printf's %.15G rounds to 15 significant digits exactly and chooses between the
    // positional and the exponent form as the forms engine does: values of few digits
    // (as the files hold them), of many, near powers of ten, tiny and huge ones.
    std::mt19937_64 random(40);
    std::vector<double> values{0.1 + 0.2, 999.99999999999994,      9.9999999999999995e-5,  1e-300,
                               4.9e-324,  2.2250738585072014e-308, 1.7976931348623157e308, 123456789012345.67};
    // Powers from -12 to 22 reach past both points where the form changes, 1e-4 and 1e15, and the
    // sign alternates with i.
    for (int i = 0; i < 20000; ++i) {
        const double exponent = std::uniform_real_distribution<double>(-12, 22)(random);
        const double value = std::pow(10.0, exponent) * (i % 2 ? 1 : -1);
        values.push_back(value);
        values.push_back(std::round(value * 100) / 100); // two decimals
        values.push_back(static_cast<double>(static_cast<long long>(value * 1000) % 100000) / 1000);
    }
    // The mask clears the sign bit and the lowest exponent bit. An exponent of all ones, which
    // means infinity or NaN, therefore cannot occur, and each pattern is a finite double.
    for (int i = 0; i < 2000; ++i) values.push_back(std::bit_cast<double>(random() & 0x7fefffffffffffffULL));
    for (double value : values) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.15G", value);
        // Rounding a tiny negative value to two decimals gives -0, which printf writes as "-0";
        // the expected text for zero is therefore fixed at "0". The hexfloat output shows the
        // exact double that failed.
        ASSERT_EQ(ShortestText(value), value == 0 ? "0" : std::string(expected)) << std::hexfloat << value;
    }
}

// Numbers are read to the very double the C library's strtod gives, bit for bit: texts as
// the files hold them, every double written back at 17 digits, mantissas too long for a
// quick read, halfway cases between two doubles, subnormals, values beyond a double's
// range and texts strtod reads only in part.
TEST(VbFormat, NumbersReadAsTheCLibraryReadsThem)
{
    std::mt19937_64 random(41);
    // The two texts at 2.47e-324 lie just either side of half the smallest subnormal, so one reads
    // as 0 and the other as 4.9e-324. 9007199254740993 is 2^53 + 1, halfway between two doubles.
    std::vector<std::string> texts{
        "0",
        "-0",
        "+7",
        "+-7",
        "-+7",
        ".5",
        "5.",
        "-.5",
        "1e5",
        "1E-5",
        "1e+308",
        "1e309",
        "-1e400",
        "1e-400",
        "4.9e-324",
        "2.4703282292062327e-324",
        "2.4703282292062328e-324",
        "9007199254740993",
        "9007199254740992.5",
        "0.1000000000000000055511151231257827",
        "17976931348623158079372897140530341507993413271003782693617377898044496829276475094664901797758720709633028641"
        "66928879109465555478519404026306574886715058206819089020007083836762738548458177115317644757302700698555713669"
        "59622842914819860834936475292719074168444365510704342711559699508093042880177904174497791."
        "9999999999999999999999999999999999999999999999999999999999999999999999",
        "12a",
        " 12",
        "1,5",
        "0x1p3",
        "inf",
        "nan",
        "1e",
        "-Infinity",
        "nan(123)",
        "+nan(1)",
        "",
        "+",
        "-",
        "."};
    for (int i = 0; i < 20000; ++i) {
        const double value = std::bit_cast<double>(random() & 0x7fffffffffffffffULL);
        // Only the sign bit is masked off above, so infinities and NaNs can still turn up and are
        // left out here.
        if (!std::isfinite(value)) continue;
        char text[64];
        // Seventeen digits identify a double uniquely, while "%.3e" gives a short text whose value
        // is usually another double. i % 2 picks the form and i % 3 the sign, so both forms occur
        // with both signs.
        std::snprintf(text, sizeof text, i % 2 ? "%.17g" : "%.3e", i % 3 ? value : -value);
        texts.push_back(text);
        std::string digits = std::to_string(random() % 1000000);
        // Two whole 64-bit numbers as decimals make a mantissa of up to 46 digits. The exponent
        // runs from -340 to 299, so some of these texts fall below the smallest subnormal.
        digits += "." + std::to_string(random()) + std::to_string(random()) + "e" +
                  std::to_string(static_cast<int>(random() % 640) - 340);
        texts.push_back(digits);
        std::snprintf(text, sizeof text, "%.2f", static_cast<double>(random() % 2000000) / 7);
        texts.push_back(text);
    }
    // Exactly halfway between two neighbouring doubles (a long double holds the point, and
    // 80 decimals write it whole), and a hair either side: the read must round to even.
    for (double value : {1.0, 0.1, 3.0e22, 1.0e-300, 123456.789, 9007199254740993.0}) {
        // The midpoint of two neighbouring doubles needs one mantissa bit more than a double has,
        // so the sum is formed in long double.
        const long double half = (static_cast<long double>(value) + std::nextafter(value, 2 * value)) / 2;
        for (const long double point : {half, std::nextafter(half, 0.0L), std::nextafter(half, 2 * half)}) {
            char text[160];
            std::snprintf(text, sizeof text, "%.80Le", point);
            texts.push_back(text);
        }
    }
    // Bit patterns are compared because == would take -0 for 0 and would fail on "nan" even when
    // both sides read the same NaN.
    for (const std::string& text : texts)
        ASSERT_EQ(std::bit_cast<uint64_t>(DecimalPointNumber(text)),
                  std::bit_cast<uint64_t>(std::strtod(text.c_str(), nullptr)))
            << text;
}

// The half is judged on the decimal text of the value, not on its binary expansion: 1.005 is
// stored slightly below the half and still gives "1.01".
TEST(VbFormat, FixedPatternsRoundHalvesAwayFromZeroOnTheDecimalValue)
{
    struct Case {
        double value;
        const char* pattern;
        const char* text;
    };
    // A negative value keeps its minus even when it rounds to zero, as -0.4 with "0" gives "-0".
    // Rounding may carry into a new digit, 9.995 to "10.00", and a minus in the pattern is written
    // ahead of the number.
    const Case cases[] = {
        {87.55, "0.0", "87.6"}, // 87.549999... in binary, a half in decimal
        {-2.25, "0.0", "-2.3"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {0.125, "0.00", "0.13"},
        {1.005, "0.00", "1.01"},
        {0.0, "0.00", "0.00"},
        {0.4, "0", "0"},
        {-0.4, "0", "-0"},
        {-0.001, "0.00", "-0.00"},
        {9.995, "0.00", "10.00"},
        {99.96, "0.0", "100.0"},
        {1234567.891, "0.0", "1234567.9"},
        {0.0005, "0.000", "0.001"},
        {12.5, "0.00", "12.50"},
        {7.996, "0", "8"},
        {1e20, "0", "100000000000000000000"},
        {1234.56, "-0.0", "-1234.6"},
        {0.049999, "0.0", "0.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Format(c.value, c.pattern), c.text) << c.value << " " << c.pattern;
    EXPECT_EQ(FormatFixed(3.14159, 3), "3.142");
}

// RoundHalfEven sends a half to the even neighbour, RoundHalfAway away from zero. CInt and CLng
// round like the first and then check the range, 16 bits and 32 bits, throwing overflow_error
// beyond it.
TEST(VbFormat, Rounding)
{
    EXPECT_EQ(RoundHalfEven(12.5), 12.0);
    EXPECT_EQ(RoundHalfEven(13.5), 14.0);
    EXPECT_EQ(RoundHalfEven(-12.5), -12.0);
    EXPECT_EQ(RoundHalfEven(-13.5), -14.0);
    EXPECT_EQ(RoundHalfEven(2.4999), 2.0);
    EXPECT_EQ(RoundHalfEven(0.5), 0.0);
    EXPECT_EQ(RoundHalfEven(1.5), 2.0);
    EXPECT_EQ(CInt(12.5), 12);
    EXPECT_EQ(CInt(-0.5), 0);
    EXPECT_EQ(CInt(32767.4), 32767);
    // The range is checked after rounding: 32767.4 becomes 32767 and fits, 32767.5 goes to the
    // even 32768 and does not.
    EXPECT_THROW(CInt(32767.5), std::overflow_error);
    EXPECT_THROW(CInt(-32769), std::overflow_error);
    EXPECT_EQ(CLng(2147483646.5), 2147483646);
    EXPECT_THROW(CLng(3e9), std::overflow_error);
    EXPECT_DOUBLE_EQ(RoundHalfAway(2.5), 3.0);
    EXPECT_DOUBLE_EQ(RoundHalfAway(-2.5), -3.0);
    EXPECT_DOUBLE_EQ(RoundHalfAway(87.55, 1), 87.6);
    // Int goes down to the next whole number and Fix cuts towards zero, so they differ only for
    // negative fractions: -2.5 gives -3 and -2.
    EXPECT_EQ(Int(-2.5), -3.0);
    EXPECT_EQ(Int(2.5), 2.0);
    EXPECT_EQ(Fix(-2.5), -2.0);
    EXPECT_EQ(Fix(2.9), 2.0);
}

// Reading stops at the first character that cannot continue the number and yields what was read so
// far, or 0 when nothing was. Blanks inside the number are skipped, so " 1 2 3" is 123, and an
// exponent without digits is ignored, so "1e" is 1.
TEST(VbFormat, ValTakesTheLeadingNumber)
{
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"", 0},      {"abc", 0},          {"12abc", 12},  {" 1 2 3", 123}, {"-4.5m", -4.5},
        {".5", 0.5},  {"1.5E2", 150},      {"1e", 1},      {"&H1F", 31},    {"&O17", 15},
        {"KV105", 0}, {"  -0.25 ", -0.25}, {"3.2.1", 3.2}, {"+7", 7},       {"1d3", 1000},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Val(c.text), c.value) << c.text;
}

// "&H" and "&O" numbers are 32-bit: the largest is read whole, a longer one is the
// forms engine's overflow, as is a decimal number beyond a double; never a wrapped value.
TEST(VbFormat, ValOverflowsBeyondItsRange)
{
    EXPECT_EQ(Val("&HFFFFFFFF"), 4294967295.0);
    EXPECT_EQ(Val("&O37777777777"), 4294967295.0);
    // Leading zeros do not count towards the 32 bits; the size of the value decides, not the
    // number of digits.
    EXPECT_EQ(Val("&H00000000000000000001"), 1.0);
    EXPECT_EQ(Val("1e-400"), 0.0);
    for (const char* text : {"&H100000000", "&HFFFFFFFFFFFFFFFF", "&hFFFFFFFFFFFFFFFFFFFFFFFF", "&O40000000000",
                             "&O7777777777777777777777", "1e400", "-1D999"})
        EXPECT_THROW(Val(text), NumberOverflow) << text;
    // Where Val throws, StrictNumber and TruthOf report an overflowing text by returning no value.
    EXPECT_FALSE(StrictNumber("1e400"));
    EXPECT_FALSE(TruthOf("-1e999"));
}

// StrictNumber takes a text only if all of it is a number, apart from blanks around it, and
// otherwise returns no value. NotANumber is a separate question: "" and "1e999" are not rejected
// by it although StrictNumber gives no value for an empty or overflowing text.
TEST(VbFormat, StrictNumbersAndTruth)
{
    EXPECT_EQ(StrictNumber(" 12.5 "), 12.5);
    EXPECT_EQ(StrictNumber("-3"), -3.0);
    EXPECT_EQ(StrictNumber("1.5E-3"), 0.0015);
    EXPECT_FALSE(StrictNumber(""));
    EXPECT_FALSE(StrictNumber("  "));
    EXPECT_FALSE(StrictNumber("12a"));
    EXPECT_FALSE(StrictNumber("1e"));
    EXPECT_FALSE(StrictNumber("."));
    // A typed text that is no number: blanks alone are 0 and a number too large to read is
    // judged by its value, everything else that is not a number as a whole is none.
    for (const char* text : {"1x5", "14O", "3,5", "5e", "O.9", "1.2.3", "- 1", "0x10", "&H10"})
        EXPECT_TRUE(NotANumber(text)) << text;
    for (const char* text : {"", "  ", " 1.5 ", "+2", "-.5", "5.", "1E3", "1d2", "1e999"})
        EXPECT_FALSE(NotANumber(text)) << text;
    EXPECT_EQ(TruthOf("True"), true);
    EXPECT_EQ(TruthOf("fAlSe"), false);
    EXPECT_EQ(TruthOf("#TRUE#"), true);
    EXPECT_EQ(TruthOf("-1"), true);
    // "0" must hold the value false, whereas "yes" and "" below must hold no value at all; a
    // caller has to keep the two outcomes apart.
    EXPECT_EQ(TruthOf("0"), false);
    EXPECT_FALSE(TruthOf("yes"));
    EXPECT_FALSE(TruthOf(""));
}

TEST(VbFormat, TrimTakesOnlySpaces)
{
    // The tab stops the trimming from the right, so the blank in front of it stays as well.
    EXPECT_EQ(Trim("  1234A \t "), "1234A \t");
    EXPECT_EQ(LTrim("  a b  "), "a b  ");
    EXPECT_EQ(RTrim("  a b  "), "  a b");
    EXPECT_EQ(Trim("    "), "");
}

// Blanks and tabs are taken in any mixture until another character is met. Line ends count as such
// characters, so "\r\nx" is unchanged.
TEST(VbFormat, TrimSpacesAndTabsTakesBothAtTheEndsOnly)
{
    const std::pair<const char*, const char*> cases[] = {
        {"  1234A \t ", "1234A"},
        {"\tDataDirectory\t", "DataDirectory"},
        {"a \t b", "a \t b"},
        {" \t \t", ""},
        {"", ""},
        {"\r\nx", "\r\nx"},
    };
    for (const auto& [text, trimmed] : cases) EXPECT_EQ(TrimSpacesAndTabs(text), trimmed) << text;
}

// StripNumberPadding removes at most six zeros: "0000000123" has seven, so one is left and the
// result is "0123". Both functions turn a text of zeros alone, up to six of them, into an empty
// one, and a leading blank keeps either from removing anything.
TEST(VbFormat, LeadingZerosGoAllOrAtMostSix)
{
    struct Case {
        const char* text;
        const char* withoutZeros;   // StripLeadingZeros
        const char* withoutPadding; // StripNumberPadding
    };
    const Case cases[] = {
        {"0001234", "1234", "1234"},
        {"0000000123", "123", "0123"},
        {"000", "", ""},
        {"1200", "1200", "1200"},
        {"0", "", ""},
        {"", "", ""},
        {"000000", "", ""},
        {"0012B", "12B", "12B"},
        {" 012", " 012", " 012"},
    };
    for (const Case& c : cases) {
        // Both functions change the string they are given, so each gets its own copy.
        std::string all = c.text, padding = c.text;
        StripLeadingZeros(all);
        StripNumberPadding(padding);
        EXPECT_EQ(all, c.withoutZeros) << c.text;
        EXPECT_EQ(padding, c.withoutPadding) << c.text;
    }
}

} // namespace
} // namespace orvex
