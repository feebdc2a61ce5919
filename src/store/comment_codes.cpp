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

// A shear or reaction name written without "=": the kind letter, then position and
// ultimate marks alone.
bool MarksOnly(const std::string& upper)
{
    for (size_t i = 1; i < upper.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(upper[i])) && upper[i] != 'U' && upper[i] != 'L' &&
            upper[i] != 'R' && upper[i] != 'T')
            return false;
    return true;
}

// A shear or reaction name that is an ordinary word: its kind letter followed by the vowel
// A, E, I or O ("Rev", "Ref", "Road", "Repaired", "Visited"); U is the ultimate mark. Where
// those letters begin the place or kind of a capacity ("Vallow", "Rabut", "Vedge", "Rend",
// "Vext", "Vint") the name is a capacity's all the same: it must never pass as a remark.
bool OrdinaryWord(const std::string& upper)
{
    if (upper.size() < 2 || std::string_view("AEIO").find(upper[1]) == std::string_view::npos) return false;
    const std::string_view rest = std::string_view(upper).substr(1);
    for (const std::string_view capacity : {"ALL", "ABUT", "EDGE", "END", "EXT", "INT"})
        if (rest.starts_with(capacity)) return false;
    return true;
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

// One past the number of a code written in words, and the unit that follows it after a blank
// ("*V is 355 kN"), so the code is named as the engineer wrote it.
size_t NumberInWordsEnd(const std::string& text, size_t digit)
{
    const size_t end = SplitValueEnd(text, ValueEnd(text, digit));
    const size_t unit = SkipBlanks(text, end);
    if (unit == end || unit >= text.size() || LineEndAt(text, unit) > 0 ||
        !(std::isalpha(static_cast<unsigned char>(text[unit])) || text[unit] == '%'))
        return end;
    return ValueEnd(text, unit);
}

CodeFamily FamilyOf(const std::string& upper, bool equals)
{
    if (upper.rfind("WSF", 0) == 0) return CodeFamily::WorkingStress;
    if (upper.rfind("E5", 0) == 0) return CodeFamily::GirderSpacing;
    if (upper[0] != 'V' && upper[0] != 'R') return CodeFamily::Other;
    if (!equals && !MarksOnly(upper)) return CodeFamily::Other;
    return upper[0] == 'V' ? CodeFamily::Shear : CodeFamily::Reaction;
}

// A star, then a character that shows as a blank or as nothing (a non-breaking space, a soft
// hyphen) and a code's name with its value ("*" NBSP "V=300"): the engineer sees a code, the
// reader no name. It is named, its name as written, so that the capacity is never passed over.
std::optional<CommentCode> CodeBehindInvisible(const std::string& text, size_t star)
{
    const auto hidden = [](char c) {
        return IsBlank(c) || static_cast<unsigned char>(c) == 0xA0 || static_cast<unsigned char>(c) == 0xAD;
    };
    size_t nameStart = star + 1;
    while (nameStart < text.size() && hidden(text[nameStart])) ++nameStart;
    size_t at = nameStart;
    while (at < text.size() && std::isalnum(static_cast<unsigned char>(text[at]))) ++at;
    if (at == nameStart || at == SkipBlanks(text, star + 1)) return std::nullopt;
    const size_t next = SkipBlanks(text, at);
    const bool equals = next < text.size() && text[next] == '=';
    const std::string upper = UCase(text.substr(nameStart, at - nameStart));
    CodeFamily family = FamilyOf(upper, equals);
    if (family == CodeFamily::Other && (upper[0] == 'V' || upper[0] == 'R') && !OrdinaryWord(upper))
        family = upper[0] == 'V' ? CodeFamily::Shear : CodeFamily::Reaction;
    const size_t valueStart = SkipBlanks(text, equals ? next + 1 : at);
    if (family == CodeFamily::Other || !(equals || NumberStartsAt(text, valueStart))) return std::nullopt;
    CommentCode code;
    code.star = star;
    code.name = text.substr(star + 1, at - star - 1);
    code.equals = equals;
    code.family = family;
    code.wordName = true;
    code.end = std::max(ValueEnd(text, valueStart), equals ? next + 1 : at);
    code.value = text.substr(valueStart, code.end - valueStart);
    return code;
}

} // namespace

std::optional<double> CommentCode::Number() const
{
    if (wordName) return std::nullopt;
    return StrictNumber(value);
}

std::string CommentCode::Upper() const { return UCase(name); }

std::vector<CommentCode> CommentCodes(const std::string& text)
{
    std::vector<CommentCode> codes;
    for (size_t star = text.find('*'); star != std::string::npos; star = text.find('*', star + 1)) {
        const size_t nameStart = SkipBlanks(text, star + 1);
        size_t at = nameStart;
        while (at < text.size() && std::isalnum(static_cast<unsigned char>(text[at]))) ++at;
        if (at == nameStart) {
            if (std::optional<CommentCode> hidden = CodeBehindInvisible(text, star))
                codes.push_back(std::move(*hidden));
            continue;
        }
        CommentCode code;
        code.star = star;
        code.name = text.substr(nameStart, at - nameStart);
        code.end = at;
        const size_t next = SkipBlanks(text, at);
        code.equals = next < text.size() && text[next] == '=';
        const std::string upper = code.Upper();
        code.family = FamilyOf(upper, code.equals);
        const bool capacityWord =
            !code.equals && (upper[0] == 'V' || upper[0] == 'R') && !MarksOnly(upper) && !OrdinaryWord(upper);
        // A star, a blank and a word that is no code's name is a bullet of a remark ("* R/C deck
        // replaced 1994", "* Rt. abutment scour noted 2019", "* Vehicle ..."): the word is the
        // name and what ends it at once (a blank, a line end, ":", "=" or the end of the text).
        // A shear or reaction name in words with its number straight after it ("* Vmax 260")
        // is no bullet.
        if (nameStart > star + 1) {
            const bool wordEnds =
                at >= text.size() || IsBlank(text[at]) || LineEndAt(text, at) > 0 || text[at] == ':' || text[at] == '=';
            const bool codesName = code.family != CodeFamily::Other || code.name == "ExcludeVehFactor" ||
                                   (capacityWord && NumberStartsAt(text, next));
            if (!wordEnds || !codesName) {
                code.family = CodeFamily::Other;
                code.equals = false;
                codes.push_back(std::move(code));
                continue;
            }
        }
        // Without "=", a shear or reaction name of other letters than its marks ("*Vmax 260",
        // "*Rtotal 270", "*Vcap 260") is a capacity written in words when a number follows it
        // before the end of its clause, or stands in the name itself ("*Rmax270"): named, never
        // read, for its letters would be taken for marks ("total" holds the left end's "L").
        // An ordinary word ("*Rev 2", "*Road 12") and a name without a number are remarks.
        if (!code.equals && (upper[0] == 'V' || upper[0] == 'R') && !MarksOnly(upper)) {
            const bool digitInName = std::any_of(code.name.begin(), code.name.end(),
                                                 [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
            const size_t digit = DigitInWords(text, at);
            if (capacityWord && (digitInName || digit != std::string::npos)) {
                code.family = upper[0] == 'V' ? CodeFamily::Shear : CodeFamily::Reaction;
                code.wordName = true;
                if (digit != std::string::npos) {
                    code.end = NumberInWordsEnd(text, digit);
                    code.value = text.substr(next, code.end - next);
                }
            }
            codes.push_back(std::move(code));
            continue;
        }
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
        const bool mistyped = code.ReadAsNumber() && equalsAt < text.size() && text[equalsAt] == '=';
        if (mistyped) {
            const size_t after = SkipBlanks(text, equalsAt + 1);
            valueEnd = ValueEnd(text, after);
            if (valueEnd == after) valueEnd = equalsAt + 1;
        }
        // Written without "=" and followed by words, a name is part of a remark ("*Rt to be
        // assessed"), unless it is one the checks read and its words hold a number ("*V L 300",
        // "*Rt total 500", "*V approx. 300", "*V (ult) 300"): the engineer meant a capacity, so
        // the code runs on to the end of that number and its unit, is no number as a whole, and
        // is named rather than dropped.
        bool inWords = false;
        if (!mistyped && word) {
            const size_t digit = code.family == CodeFamily::Other ? std::string::npos : DigitInWords(text, valueStart);
            if (digit == std::string::npos) code.family = CodeFamily::Other;
            else valueEnd = NumberInWordsEnd(text, digit);
            inWords = digit != std::string::npos;
        }
        if (code.ReadAsNumber() && valueEnd > valueStart) {
            if (!inWords) valueEnd = SplitValueEnd(text, valueEnd);
            code.value = text.substr(valueStart, valueEnd - valueStart);
            code.end = valueEnd;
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

bool HoldsCapacityCode(const std::string& text)
{
    for (const CommentCode& code : CommentCodes(text))
        if (code.family == CodeFamily::Shear || code.family == CodeFamily::Reaction) return true;
    return false;
}

std::optional<double> WorkingStressCode(const std::string& comments)
{
    for (const CommentCode& code : CommentCodes(comments, CodeFamily::WorkingStress))
        if (const std::optional<double> value = code.Number()) return value;
    return std::nullopt;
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
    for (const CommentCode& code : CommentCodes(text)) {
        if (!code.ReadAsNumber() || code.Number()) continue;
        const std::string written = text.substr(code.star, code.end - code.star);
        damaged.push_back(code.wordName ? "the code \"" + written + "\" has a name the analysis does not read"
                                        : "the code " + notANumber(written));
    }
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

std::string ShownVisibly(const std::string& text)
{
    std::string shown;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        const std::optional<Invisible> invisible = InvisibleAs(c);
        if (!invisible) shown += ch;
        else shown += invisible->shown ? invisible->shown : HexShown(c);
    }
    return shown;
}

std::string InvisibleCharactersNamed(const std::string& text)
{
    std::vector<std::string> named;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        const std::optional<Invisible> invisible = InvisibleAs(c);
        if (!invisible) continue;
        const std::string shown = invisible->shown ? invisible->shown : HexShown(c);
        const std::string item = named.empty() ? shown + " is " + invisible->what : shown + " " + invisible->what;
        const bool again =
            std::any_of(named.begin(), named.end(), [&](const std::string& n) { return n.rfind(shown + " ", 0) == 0; });
        if (!again) named.push_back(item);
    }
    std::string sentence;
    for (size_t i = 0; i < named.size(); ++i) sentence += (i == 0 ? "" : ", ") + named[i];
    return sentence.empty() ? sentence : sentence + ".";
}

} // namespace orvex
