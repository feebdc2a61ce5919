#include "store/comment_codes.h"

#include "platform/encoding.h"
#include "platform/vb_format.h"
#include "store/helpers.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace orvex {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

size_t SkipBlanks(const std::string& text, size_t at)
{
    while (at < text.size() && IsBlank(text[at])) ++at;
    return at;
}

bool IsDigit(const std::string& text, size_t at)
{
    return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]));
}

// The length of the line end at `at`: a carriage return or a line feed, or the markers the
// files keep them as ("<LF>", "<CR>"); 0 where none stands. What the engineer sees on the
// next line is never part of a value or of a code's words.
size_t LineEndAt(const std::string& text, size_t at)
{
    if (at >= text.size()) return 0;
    if (text[at] == '\r' || text[at] == '\n') return 1;
    if (text.compare(at, 4, "<LF>") == 0 || text.compare(at, 4, "<CR>") == 0) return 4;
    return 0;
}

// The ends of a value's token: a blank, a line end, a comma, a semicolon or a closing
// bracket; in the comments, where codes follow one another, also another code's "*" or an "=".
constexpr std::string_view kTokenEnds = " \t,;)]";
constexpr std::string_view kCodeValueEnds = " \t,;)]*=";

bool EndsValue(const std::string& text, size_t at, std::string_view ends)
{
    if (LineEndAt(text, at) > 0) return true;
    const char c = text[at];
    if (ends.find(c) == std::string_view::npos) return false;
    // A comma or a semicolon with a digit after it is no end of the value but a decimal
    // comma or a slip, which the value then holds: "*R=5,40" is no 5.
    return !((c == ',' || c == ';') && IsDigit(text, at + 1));
}

// One past the value's token that starts at `start`.
size_t ValueEnd(const std::string& text, size_t start, std::string_view ends = kCodeValueEnds)
{
    size_t end = start;
    while (end < text.size() && !EndsValue(text, end, ends)) ++end;
    return end;
}

// Whether a number begins at `at`: a digit, or a sign or a point before one.
bool NumberStartsAt(const std::string& text, size_t at)
{
    return IsDigit(text, at) ||
           (at < text.size() && (text[at] == '.' || text[at] == '-' || text[at] == '+') && IsDigit(text, at + 1));
}

// One past a value that blanks split from further digits ("5 000", ": 132"): the value
// runs on over each of them, so the whole of what was written is named, never its first part.
// A line end ends it.
size_t SplitValueEnd(const std::string& text, size_t end)
{
    for (;;) {
        const size_t next = SkipBlanks(text, end);
        if (next == end || next >= text.size() || !NumberStartsAt(text, next)) return end;
        end = ValueEnd(text, next);
    }
}

// The end of a starred text: the next star, a line end, a bracketed marker ("[B]",
// "[LEGAL VEHICLE = T44]", "{DF1=...}") or the end of the text.
size_t StarredTextEnd(const std::string& text, size_t from)
{
    for (size_t at = from; at < text.size(); ++at)
        if (text[at] == '*' || text[at] == '[' || text[at] == '{' || LineEndAt(text, at) > 0) return at;
    return text.size();
}

bool HoldsDigit(const std::string& text, size_t from, size_t to)
{
    for (size_t at = from; at < to && at < text.size(); ++at)
        if (std::isdigit(static_cast<unsigned char>(text[at]))) return true;
    return false;
}

// A starred text as it is shown: without the blanks, commas and semicolons it ends with.
size_t ShownEnd(const std::string& text, size_t from, size_t end)
{
    while (end > from && (IsBlank(text[end - 1]) || text[end - 1] == ',' || text[end - 1] == ';')) --end;
    return end;
}

// Where the words after a name written without "=" hold a digit, before the next code, the
// end of their clause (a comma, a semicolon or a line end), a bracketed marker or the end of
// the text; npos when they hold none.
size_t DigitInWords(const std::string& text, size_t from)
{
    for (size_t at = from; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '*' || c == ',' || c == ';' || c == '[' || c == '{' || LineEndAt(text, at) > 0) break;
        if (std::isdigit(static_cast<unsigned char>(c))) return at;
    }
    return std::string::npos;
}

// The marks of a shear or reaction name after its kind letters, as the codes' table gives
// them: an ultimate mark U, then a position, each optional. A position is L, R or a number
// from 1 to `lastNumber` (the sections of a span for a shear, the two supports for a
// reaction).
bool TableMarks(const std::string& upper, size_t at, int lastNumber)
{
    if (at < upper.size() && upper[at] == 'U') ++at;
    if (at == upper.size()) return true;
    if (upper[at] == 'L' || upper[at] == 'R') return at + 1 == upper.size();
    if (upper[at] == '0' || upper.size() - at > 2) return false;
    int number = 0;
    for (; at < upper.size(); ++at) {
        if (!std::isdigit(static_cast<unsigned char>(upper[at]))) return false;
        number = number * 10 + (upper[at] - '0');
    }
    return number <= lastNumber;
}

constexpr std::string_view kExcludeMarker = "ExcludeVehFactor";

// Whether a name is exactly a code of the table: the letters in either case, as the checks
// read them, but for the "t" of the total reaction, which they read only as written so.
bool TableName(const std::string& name)
{
    const std::string upper = UCase(name);
    if (upper == "WSF" || upper == "E5" || upper == "E5S2" || name == kExcludeMarker) return true;
    if (upper[0] == 'V') return TableMarks(upper, 1, 11);
    if (upper[0] == 'R') return TableMarks(upper, name.size() > 1 && name[1] == 't' ? 2 : 1, 2);
    return false;
}

// The kind a name stands for, whether or not the table gives it: by its first letters, as the
// checks have always told them.
CodeFamily KindOf(const std::string& upper)
{
    if (upper.rfind("WSF", 0) == 0) return CodeFamily::WorkingStress;
    if (upper.rfind("E5", 0) == 0) return CodeFamily::GirderSpacing;
    if (upper[0] == 'V') return CodeFamily::Shear;
    if (upper[0] == 'R') return CodeFamily::Reaction;
    return CodeFamily::Other;
}

// The unit a value of the family is written in, in lower case.
std::string_view OwnUnit(CodeFamily family)
{
    switch (family) {
    case CodeFamily::WorkingStress: return "%";
    case CodeFamily::GirderSpacing: return "m";
    default: return "kn";
    }
}

// Whether a word after a value is a unit, and another than the family's own: a value in
// tonnes, meganewtons or metres is never read as one in kilonewtons. A word that is no unit
// ("checked", "to") is a remark.
bool OtherUnit(std::string word, CodeFamily family)
{
    while (!word.empty() && std::string_view(".,;:)]").find(word.back()) != std::string_view::npos) word.pop_back();
    word = LCase(word);
    if (word.empty() || word == OwnUnit(family)) return false;
    // "kN/m", "kNm", "kN.m": a force per length or a moment.
    if (word.rfind("kn", 0) == 0) return true;
    static const std::string_view kUnits[] = {
        "n",  "mn",  "gn",  "kgf", "kg",  "t",    "te",  "tf",  "tonne", "tonnes", "ton", "tons",
        "tn", "lb",  "lbs", "lbf", "kip", "kips", "k",   "m",   "mm",    "cm",     "km",  "ft",
        "nm", "mnm", "tm",  "t.m", "t-m", "pa",   "kpa", "mpa", "gpa",   "psi",    "ksi", "%",
    };
    return std::find(std::begin(kUnits), std::end(kUnits), word) != std::end(kUnits);
}

// The unit written after a value that ends at `valueEnd`: the next word after a blank on the
// same line, with where it ends; nothing when none stands there.
std::pair<std::string, size_t> UnitAfter(const std::string& text, size_t valueEnd)
{
    const size_t start = SkipBlanks(text, valueEnd);
    if (start == valueEnd || start >= text.size() || LineEndAt(text, start) > 0 || text[start] == '*')
        return {"", valueEnd};
    size_t end = start;
    while (end < text.size() && !IsBlank(text[end]) && LineEndAt(text, end) == 0 && text[end] != '*' &&
           text[end] != ',' && text[end] != ';')
        ++end;
    return {text.substr(start, end - start), end};
}

// A star, then a character that shows as a blank or as nothing (a non-breaking space, a soft
// hyphen) before a name: the engineer sees a code, the reader no name.
bool NameBehindInvisible(const std::string& text, size_t star)
{
    const auto hidden = [](char c) {
        return IsBlank(c) || static_cast<unsigned char>(c) == 0xA0 || static_cast<unsigned char>(c) == 0xAD;
    };
    size_t at = star + 1;
    while (at < text.size() && hidden(text[at])) ++at;
    return at != SkipBlanks(text, star + 1) && at < text.size() && std::isalnum(static_cast<unsigned char>(text[at]));
}

// A starred text the run does not read, asked about when it holds a number.
void AskAboutStarredText(CommentCode& code, const std::string& text, size_t from, size_t stop, AskedFor why)
{
    code.reading = CodeReading::Remark;
    if (!HoldsDigit(text, from, stop)) return;
    code.reading = CodeReading::Asked;
    code.asked = why;
    code.end = ShownEnd(text, code.star, stop);
}

// The code of a name the table gives, after its name: read, refused, asked or a remark.
void ReadTableCode(CommentCode& code, const std::string& text, size_t at, size_t next, size_t stop)
{
    code.reading = CodeReading::Read;
    if (code.equals) code.end = next + 1;
    const size_t valueStart = SkipBlanks(text, code.equals ? next + 1 : at);
    size_t valueEnd = ValueEnd(text, valueStart);
    // Written without "=", a name followed by a token that is no number has words after it.
    const bool word = !code.equals && valueEnd > valueStart && !NumberStartsAt(text, valueStart);
    // An "=" straight after the value, or after the word that follows a name written
    // without one (blanks between or not), is no other code's: the code itself is
    // mistyped ("*V L=300", "*V L = 300", "*V 1=300", "*V=300=400"). Its text runs on to
    // the end of the value after that "=" (to the "=" when none follows), so it is no
    // number, never a remark, and never read as its part before the "=". A value's own
    // blank still ends it: "*V=90 => see report" is 90.
    const size_t equalsAt = word ? SkipBlanks(text, valueEnd) : valueEnd;
    if (equalsAt < text.size() && text[equalsAt] == '=') {
        const size_t after = SkipBlanks(text, equalsAt + 1);
        valueEnd = ValueEnd(text, after);
        if (valueEnd == after) valueEnd = equalsAt + 1;
        code.reading = CodeReading::Refused;
        code.value = text.substr(valueStart, valueEnd - valueStart);
        code.end = valueEnd;
        return;
    }
    if (word) {
        // A name followed by words. Without a number in their clause it is a remark ("*Rt to be
        // assessed"); a number further on in the starred text is asked about. A number in the
        // clause with the code's own unit after it is a capacity written in words ("*V is 355
        // kN"): refused. Any other number is asked about, for the same letters begin remarks
        // ("*Rt abut. scour 2019": the right abutment) and capacities ("*V L 300").
        const size_t digit = DigitInWords(text, valueStart);
        if (digit == std::string::npos) {
            code.family = CodeFamily::Other;
            AskAboutStarredText(code, text, valueStart, stop, AskedFor::Words);
            return;
        }
        const auto [unit, unitEnd] = UnitAfter(text, SplitValueEnd(text, ValueEnd(text, digit)));
        if (!unit.empty() && !OtherUnit(unit, code.family) &&
            LCase(unit).rfind(std::string(OwnUnit(code.family)), 0) == 0) {
            code.reading = CodeReading::Refused;
            code.value = text.substr(valueStart, unitEnd - valueStart);
            code.end = unitEnd;
            return;
        }
        AskAboutStarredText(code, text, valueStart, stop, AskedFor::Words);
        return;
    }
    if (valueEnd > valueStart) {
        valueEnd = SplitValueEnd(text, valueEnd);
        code.value = text.substr(valueStart, valueEnd - valueStart);
        code.end = valueEnd;
    }
    if (!StrictNumber(code.value)) {
        code.reading = CodeReading::Refused;
        return;
    }
    const auto [unit, unitEnd] = UnitAfter(text, valueEnd);
    if (OtherUnit(unit, code.family)) {
        code.reading = CodeReading::Asked;
        code.asked = AskedFor::Unit;
        code.unit = unit;
        code.end = unitEnd;
    } else if (!unit.empty() && LCase(unit).rfind(std::string(OwnUnit(code.family)), 0) == 0) {
        code.unit = unit;
    }
}

} // namespace

std::optional<double> CommentCode::Number() const
{
    if (reading != CodeReading::Read && !(reading == CodeReading::Asked && taken)) return std::nullopt;
    return StrictNumber(value);
}

std::string CommentCode::Upper() const { return UCase(name); }

std::vector<CommentCode> CommentCodes(const std::string& text)
{
    std::vector<CommentCode> codes;
    for (size_t star = text.find('*'); star != std::string::npos; star = text.find('*', star + 1)) {
        const size_t stop = StarredTextEnd(text, star + 1);
        const size_t nameStart = SkipBlanks(text, star + 1);
        size_t at = nameStart;
        while (at < text.size() && std::isalnum(static_cast<unsigned char>(text[at]))) ++at;
        CommentCode code;
        code.star = star;
        code.end = at;
        if (at == nameStart) {
            // No name: a star alone, or one hidden from its name by a character that shows as
            // a blank or nothing ("*" NBSP "V=300"), which is asked about, never passed over.
            AskAboutStarredText(code, text, star + 1, stop,
                                NameBehindInvisible(text, star) ? AskedFor::Hidden : AskedFor::OtherName);
            if (code.reading == CodeReading::Asked) codes.push_back(std::move(code));
            continue;
        }
        code.name = text.substr(nameStart, at - nameStart);
        const size_t next = SkipBlanks(text, at);
        code.equals = next < text.size() && text[next] == '=';
        const std::string upper = code.Upper();
        code.family = KindOf(upper);
        bool tableName = TableName(code.name);
        // A star, a blank and a word that is no code's name is a bullet of a remark ("* R/C deck
        // replaced 1994", "* Rt. abutment scour noted 2019", "* Vehicle ..."): the name is a
        // code's only where a blank, a line end, ":" or "=" ends it at once ("* V=260").
        if (nameStart > star + 1) {
            const bool wordEnds =
                at >= text.size() || IsBlank(text[at]) || LineEndAt(text, at) > 0 || text[at] == ':' || text[at] == '=';
            if (!wordEnds || !tableName) {
                code.family = CodeFamily::Other;
                code.equals = false;
                tableName = false;
            }
        }
        if (code.name == kExcludeMarker) {
            // A marker without a value: what follows it is the engineer's remark.
            code.family = CodeFamily::Other;
            code.equals = false;
            codes.push_back(std::move(code));
            continue;
        }
        if (tableName) {
            ReadTableCode(code, text, at, next, stop);
            codes.push_back(std::move(code));
            continue;
        }
        // A name the table does not give. With "=" and a number straight after it, a shear,
        // reaction, working-stress or girder-spacing name is read as the checks have always
        // read it ("*Vmax=260" as "*V=260"), and the question says how; anything else holding a
        // number is shown to the engineer and not read.
        AskAboutStarredText(code, text, nameStart, stop, AskedFor::OtherName);
        if (code.reading == CodeReading::Remark) code.family = CodeFamily::Other;
        if (code.reading == CodeReading::Asked && code.equals && code.family != CodeFamily::Other) {
            const size_t valueStart = SkipBlanks(text, next + 1);
            const size_t valueEnd = ValueEnd(text, valueStart);
            const std::string value = text.substr(valueStart, valueEnd - valueStart);
            const auto [unit, unitEnd] = UnitAfter(text, valueEnd);
            if (StrictNumber(value) && !OtherUnit(unit, code.family)) {
                code.taken = true;
                code.value = value;
                code.end = valueEnd;
                if (!unit.empty() && LCase(unit).rfind(std::string(OwnUnit(code.family)), 0) == 0) {
                    code.unit = unit;
                    code.end = unitEnd;
                }
            }
        }
        codes.push_back(std::move(code));
    }
    return codes;
}

std::vector<CommentCode> CommentCodes(const std::string& text, CodeFamily family)
{
    std::vector<CommentCode> codes;
    for (CommentCode& code : CommentCodes(text))
        if (code.family == family) codes.push_back(std::move(code));
    return codes;
}

bool ReadsCapacityCode(const std::string& text)
{
    for (const CommentCode& code : CommentCodes(text))
        if ((code.family == CodeFamily::Shear || code.family == CodeFamily::Reaction) && code.Number()) return true;
    return false;
}

bool HoldsCapacityCode(const std::string& text)
{
    for (const CommentCode& code : CommentCodes(text))
        if ((code.family == CodeFamily::Shear || code.family == CodeFamily::Reaction) &&
            code.reading != CodeReading::Remark)
            return true;
    return false;
}

std::optional<double> WorkingStressCode(const std::string& comments)
{
    for (const CommentCode& code : CommentCodes(comments, CodeFamily::WorkingStress))
        if (const std::optional<double> value = code.Number()) return value;
    return std::nullopt;
}

namespace {

// A code written without its star after a code the run reads ("*V=300;R=270", "*V=300, R 270"):
// a name of the table after a blank or a mark, with "=" or a blank and a number after it.
void CodesWithoutTheirStar(const std::string& text, const CommentCode& code, std::vector<AskedText>& asked)
{
    const size_t stop = StarredTextEnd(text, code.end);
    for (size_t at = code.end; at < stop; ++at) {
        if (!std::isalpha(static_cast<unsigned char>(text[at]))) continue;
        if (at > code.end && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '.')) continue;
        size_t end = at;
        while (end < stop && std::isalnum(static_cast<unsigned char>(text[end]))) ++end;
        const std::string name = text.substr(at, end - at);
        const size_t next = SkipBlanks(text, end);
        const bool equals = next < stop && text[next] == '=';
        if (TableName(name) && name != kExcludeMarker && (equals || (next > end && NumberStartsAt(text, next)))) {
            CommentCode starless;
            starless.star = at;
            starless.name = name;
            starless.equals = equals;
            starless.family = KindOf(UCase(name));
            starless.reading = CodeReading::Asked;
            starless.asked = AskedFor::NoStar;
            const size_t valueStart = SkipBlanks(text, equals ? next + 1 : end);
            starless.end = std::max(ValueEnd(text, valueStart), equals ? next + 1 : end);
            starless.value = text.substr(valueStart, starless.end - valueStart);
            asked.push_back({text.substr(at, starless.end - at), starless,
                             text.substr(code.star, ShownEnd(text, code.star, code.end) - code.star)});
        }
        at = end;
    }
}

} // namespace

std::vector<AskedText> AskedCommentTexts(const std::string& text)
{
    std::vector<AskedText> asked;
    for (const CommentCode& code : CommentCodes(text)) {
        if (code.reading == CodeReading::Asked)
            asked.push_back({text.substr(code.star, code.end - code.star), code, ""});
        else if (code.reading == CodeReading::Read || code.name == kExcludeMarker)
            CodesWithoutTheirStar(text, code, asked);
    }
    return asked;
}

std::pair<int, size_t> ContinuousShearSection(const std::string& upper)
{
    const size_t right = std::min(upper.find('R'), upper.find("11"));
    if (right != std::string::npos) return {11, right};
    if (const size_t ten = upper.find("10"); ten != std::string::npos) return {10, ten};
    if (const size_t left = upper.find('L'); left != std::string::npos) return {1, left};
    for (size_t i = 1; i < upper.size(); ++i)
        if (upper[i] >= '1' && upper[i] <= '9') return {upper[i] - '0', i};
    return {0, std::string::npos};
}

std::pair<int, size_t> ContinuousReactionSupport(const std::string& upper)
{
    if (const size_t left = std::min(upper.find('1'), upper.find('L')); left != std::string::npos) return {1, left};
    size_t right = upper.find('2');
    for (const char* pair : {"RR", "RU", "UR"})
        if (const size_t at = upper.find(pair); at != std::string::npos) right = std::min(right, at + 1);
    if (right != std::string::npos) return {11, right};
    return {0, std::string::npos};
}

namespace {

// A letter of a name that the checks read as a mark, and what they take it for.
struct Mark {
    size_t at;
    std::string what;
};

// How the checks read a shear or reaction name of other letters than the table's: what
// capacity it gives, where, and which of its letters they take for marks.
std::string ShearOrReactionReading(const CommentCode& code, bool continuous)
{
    const std::string upper = code.Upper();
    const bool reaction = code.family == CodeFamily::Reaction;
    const bool total = reaction && code.name.compare(0, 2, "Rt") == 0;
    std::vector<Mark> marks;
    if (total) marks.push_back({1, "the total reaction's mark"});
    std::string kind, place;
    if (!continuous) {
        // A simple span: "VU" an ultimate shear, then one end mark after the kind letters.
        const bool ultimate = !reaction && upper.size() > 1 && upper[1] == 'U';
        if (ultimate) marks.push_back({1, "the ultimate mark"});
        kind =
            total ? "a total reaction capacity"
                  : (reaction ? "a reaction capacity" : (ultimate ? "an ultimate shear capacity" : "a shear capacity"));
        const size_t end = ultimate ? 2 : 1;
        const char mark = end < upper.size() ? upper[end] : '\0';
        if (mark == '1' || mark == 'L') {
            place = "at the left end";
            marks.push_back({end, "the left end's mark"});
        } else if (mark == '2' || mark == 'R') {
            place = "at the right end";
            marks.push_back({end, "the right end's mark"});
        } else {
            place = reaction ? "at the end with the larger reaction" : "at the end with the larger shear";
        }
    } else {
        // A continuous span: a "U" among its three characters after the kind letter marks an
        // ultimate capacity, and the name's letters give the section or the support.
        const size_t u = upper.find('U', 1);
        const bool ultimate = u != std::string::npos && u <= 3;
        if (ultimate) marks.push_back({u, "the ultimate mark"});
        kind = std::string(ultimate ? "an ultimate " : "a ") +
               (total ? "total reaction capacity" : (reaction ? "reaction capacity" : "shear capacity"));
        if (reaction) {
            const auto [support, at] = ContinuousReactionSupport(upper);
            place = support == 1    ? "at the left support"
                    : support == 11 ? "at the right support"
                                    : "at the support with the larger reaction";
            if (support != 0)
                marks.push_back({at, support == 1 ? "the left support's mark" : "the right support's mark"});
        } else {
            const auto [section, at] = ContinuousShearSection(upper);
            place = section == 1    ? "at the left end"
                    : section == 11 ? "at the right end"
                    : section == 0  ? "at the section with the largest shear"
                                    : "at section " + std::to_string(section);
            if (section != 0)
                marks.push_back({at, section == 1    ? "the left end's mark"
                                     : section == 11 ? "the right end's mark"
                                                     : "the mark of section " + std::to_string(section)});
        }
    }
    std::sort(marks.begin(), marks.end(), [](const Mark& a, const Mark& b) { return a.at < b.at; });
    std::string reading = "it is read as " + kind + " of " + code.value + " kN " + place;
    for (size_t i = 0; i < marks.size(); ++i)
        reading += std::string(i == 0 ? ", its \"" : (i + 1 == marks.size() ? " and its \"" : ", its \"")) +
                   code.name[marks[i].at] + (i == 0 ? "\" taken for " : "\" for ") + marks[i].what;
    // "RT" in capitals is a reaction with the mark T, which gives no place: only "Rt" is total.
    if (reaction && !total && upper.rfind("RT", 0) == 0)
        reading += " (only \"Rt\", written so, is a total reaction capacity)";
    return reading;
}

} // namespace

std::string WhatTheRunTakes(const AskedText& asked, bool continuous)
{
    const CommentCode& code = asked.code;
    const std::string nothing = "nothing is taken from it";
    switch (code.asked) {
    case AskedFor::NoStar:
        return nothing + ": a code is read only after an asterisk of its own (\"*" + asked.written + "\")";
    case AskedFor::Unit:
        return nothing + (code.family == CodeFamily::GirderSpacing   ? ": a girder spacing is read in m only"
                          : code.family == CodeFamily::WorkingStress ? ": a working-stress factor is a number alone"
                                                                     : ": a capacity is read in kN only");
    case AskedFor::Hidden:
        return nothing + ": a character that shows as a blank or as nothing stands between its asterisk and its name";
    case AskedFor::Words:
    case AskedFor::OtherName: break;
    }
    if (!code.taken) return nothing;
    switch (code.family) {
    case CodeFamily::WorkingStress: return "it is read as the structure's working-stress factor, " + code.value;
    case CodeFamily::GirderSpacing:
        return "it is read as the equivalent girder spacing of capacity set " +
               std::string(code.Upper().rfind("E5S2", 0) == 0 ? "2" : "1") + ", " + code.value + " m";
    case CodeFamily::Shear:
    case CodeFamily::Reaction: return ShearOrReactionReading(code, continuous);
    case CodeFamily::Other: break;
    }
    return nothing;
}

std::string CodeValueText(const std::string& text)
{
    const size_t start = SkipBlanks(text, 0);
    return text.substr(start, ValueEnd(text, start, kTokenEnds) - start);
}

std::vector<std::string> DamagedCommentCodes(const std::string& text, CodeKind kind)
{
    const auto notANumber = [](const std::string& code) { return "\"" + code + "\" is not a number"; };
    switch (kind) {
    case CodeKind::DesignYear:
        if (TrimSpacesAndTabs(text).empty() || StrictNumber(text)) return {};
        return {"the design year " + notANumber(text)};
    case CodeKind::DesignVehicle: {
        const size_t bracket = text.find('(');
        if (bracket == std::string::npos || StrictNumber(CodeValueText(text.substr(bracket + 1)))) return {};
        return {"the design vehicle's share " + notANumber(TrimSpacesAndTabs(text.substr(bracket)))};
    }
    case CodeKind::Comment: break;
    }
    std::vector<std::string> damaged;
    for (const CommentCode& code : CommentCodes(text))
        if (code.reading == CodeReading::Refused)
            damaged.push_back("the code " + notANumber(text.substr(code.star, code.end - code.star)));
    return damaged;
}

namespace {

struct Invisible {
    const char* shown;
    const char* what;
};

// How a character that looks like a blank or nothing is shown; nothing for any other.
std::optional<Invisible> InvisibleAs(unsigned char c)
{
    switch (c) {
    case '\t': return Invisible{"<TAB>", "a tab"};
    case '\r': return Invisible{"<CR>", "a carriage return"};
    case '\n': return Invisible{"<LF>", "a line feed"};
    case 0xA0: return Invisible{"<NBSP>", "a non-breaking space"};
    case 0xAD: return Invisible{"<SHY>", "a soft hyphen"};
    default: break;
    }
    // Control characters, and the bytes Windows-1252 leaves without a character.
    if (c < 0x20 || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D)
        return Invisible{nullptr, "a control character"};
    return std::nullopt;
}

std::string HexShown(unsigned char c)
{
    const char* digits = "0123456789ABCDEF";
    return std::string("<0x") + digits[c >> 4] + digits[c & 15] + ">";
}

} // namespace

namespace {

// Each byte of a text, with the invisible character it stands for. A non-breaking space or a
// soft hyphen as UTF-8 writes it (a file saved by another editor) is one character, never an
// "Â" before it.
template <typename Visit>
void EachCharacter(const std::string& text, Visit visit)
{
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        const bool utf8 =
            c == 0xC2 && i + 1 < text.size() &&
            (static_cast<unsigned char>(text[i + 1]) == 0xA0 || static_cast<unsigned char>(text[i + 1]) == 0xAD);
        if (utf8) c = static_cast<unsigned char>(text[++i]);
        visit(text[i], InvisibleAs(c), c);
    }
}

} // namespace

std::string ShownVisibly(const std::string& text)
{
    std::string shown;
    EachCharacter(text, [&](char ch, const std::optional<Invisible>& invisible, unsigned char c) {
        if (!invisible) shown += ch;
        else shown += invisible->shown ? invisible->shown : HexShown(c);
    });
    return shown;
}

std::string InvisibleCharactersNamed(const std::string& text)
{
    std::vector<std::string> named;
    EachCharacter(text, [&](char, const std::optional<Invisible>& invisible, unsigned char c) {
        if (!invisible) return;
        const std::string shown = invisible->shown ? invisible->shown : HexShown(c);
        const std::string item = named.empty() ? shown + " is " + invisible->what : shown + " " + invisible->what;
        const bool again =
            std::any_of(named.begin(), named.end(), [&](const std::string& n) { return n.rfind(shown + " ", 0) == 0; });
        if (!again) named.push_back(item);
    });
    std::string sentence;
    for (size_t i = 0; i < named.size(); ++i) sentence += (i == 0 ? "" : ", ") + named[i];
    return sentence.empty() ? sentence : sentence + ".";
}

} // namespace orvex
