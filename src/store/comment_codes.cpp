#include "store/comment_codes.h"

#include "platform/encoding.h"
#include "platform/vb_format.h"
#include "store/helpers.h"

#include <cctype>

namespace orvex {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

size_t SkipBlanks(const std::string& text, size_t at)
{
    while (at < text.size() && IsBlank(text[at])) ++at;
    return at;
}

// The ends of a value's token: a blank, a comma, a semicolon or a closing bracket; in the
// comments, where codes follow one another, also another code's "*" or an "=".
constexpr const char* kTokenEnds = " \t,;)]";
constexpr const char* kCodeValueEnds = " \t,;)]*=";

// One past the value's token that starts at `start`.
size_t ValueEnd(const std::string& text, size_t start, const char* ends = kCodeValueEnds)
{
    size_t end = start;
    for (;;) {
        end = text.find_first_of(ends, end);
        // A comma or a semicolon with a digit after it is no end of the value but a decimal
        // comma or a slip, which the value then holds: "*R=5,40" is no 5.
        if (end == std::string::npos || (text[end] != ',' && text[end] != ';') || end + 1 >= text.size() ||
            !std::isdigit(static_cast<unsigned char>(text[end + 1])))
            break;
        ++end;
    }
    return end == std::string::npos ? text.size() : end;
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

// Where the words after a name written without "=" hold a digit, before the next code, the
// end of their clause (a comma or a semicolon), a bracketed marker or the end of the text;
// npos when they hold none.
size_t DigitInWords(const std::string& text, size_t from)
{
    for (size_t at = from; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '*' || c == ',' || c == ';' || c == '[' || c == '{') break;
        if (std::isdigit(static_cast<unsigned char>(c))) return at;
    }
    return std::string::npos;
}

// Whether a number begins at `at`: a digit, or a sign or a point before one.
bool NumberStartsAt(const std::string& text, size_t at)
{
    const auto digit = [&](size_t i) { return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); };
    return digit(at) || ((text[at] == '.' || text[at] == '-' || text[at] == '+') && digit(at + 1));
}

// One past a value that blanks split from further digits ("5 000", ": 132"): the value
// runs on over each of them, so the whole of what was written is named, never its first part.
size_t SplitValueEnd(const std::string& text, size_t end)
{
    for (;;) {
        const size_t next = SkipBlanks(text, end);
        if (next == end || next >= text.size() || !NumberStartsAt(text, next)) return end;
        end = ValueEnd(text, next);
    }
}

CodeFamily FamilyOf(const std::string& upper, bool equals)
{
    if (upper.rfind("WSF", 0) == 0) return CodeFamily::WorkingStress;
    if (upper.rfind("E5", 0) == 0) return CodeFamily::GirderSpacing;
    if (upper[0] != 'V' && upper[0] != 'R') return CodeFamily::Other;
    if (!equals && !MarksOnly(upper)) return CodeFamily::Other;
    return upper[0] == 'V' ? CodeFamily::Shear : CodeFamily::Reaction;
}

} // namespace

std::optional<double> CommentCode::Number() const { return StrictNumber(value); }

std::string CommentCode::Upper() const { return UCase(name); }

std::vector<CommentCode> CommentCodes(const std::string& text)
{
    std::vector<CommentCode> codes;
    for (size_t star = text.find('*'); star != std::string::npos; star = text.find('*', star + 1)) {
        const size_t nameStart = SkipBlanks(text, star + 1);
        size_t at = nameStart;
        while (at < text.size() && std::isalnum(static_cast<unsigned char>(text[at]))) ++at;
        if (at == nameStart) continue;
        CommentCode code;
        code.star = star;
        code.name = text.substr(nameStart, at - nameStart);
        code.end = at;
        const size_t next = SkipBlanks(text, at);
        code.equals = next < text.size() && text[next] == '=';
        code.family = FamilyOf(code.Upper(), code.equals);
        if (code.equals) code.end = next + 1;
        const size_t valueStart = SkipBlanks(text, code.equals ? next + 1 : at);
        size_t valueEnd = ValueEnd(text, valueStart);
        const bool word =
            !code.equals && valueStart < text.size() && std::isalpha(static_cast<unsigned char>(text[valueStart]));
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
        // Written without "=" and followed by a word, a name is part of a remark ("*Rt to be
        // assessed"), unless it is one the checks read and its words hold a number ("*V L 300",
        // "*Rt total 500", "*V approx. 300"): the engineer meant a capacity, so the code runs on
        // to the end of that number, is no number as a whole, and is named rather than dropped.
        if (!mistyped && word) {
            const size_t digit = code.family == CodeFamily::Other ? std::string::npos : DigitInWords(text, valueStart);
            if (digit == std::string::npos) code.family = CodeFamily::Other;
            else valueEnd = ValueEnd(text, digit);
        }
        if (code.ReadAsNumber() && valueEnd > valueStart) {
            valueEnd = SplitValueEnd(text, valueEnd);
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
    for (const CommentCode& code : CommentCodes(text))
        if (code.ReadAsNumber() && !code.Number())
            damaged.push_back("the code " + notANumber(text.substr(code.star, code.end - code.star)));
    return damaged;
}

} // namespace orvex
