/*
 * Converts texts between Windows-1252 and UTF-8 through one table for the bytes 0x80 to 0x9F, and
 * folds letter case directly on Windows-1252 bytes. Outside that range a byte and its code point
 * have the same number, so both directions consult the table only there. Case folding replaces
 * byte for byte and never changes a text's length.
 */
#include "platform/encoding.h"

#include <cstdint>

namespace orvex {

namespace {
// Code points of the bytes 0x80 to 0x9F; 0 where the byte is undefined (kept as U+0080+n).
constexpr uint16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Writes the code point in one to four bytes: the first byte's high bits tell the length, and each
// following byte carries six bits. 0x20AC takes three: E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}
} // namespace

std::string Cp1252ToUtf8(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (const unsigned char b : bytes) {
        uint32_t cp = b;
        // A 0 in the table leaves cp equal to the byte, so 0x81 becomes U+0081 and can be turned
        // back later.
        if (b >= 0x80 && b < 0xA0 && kHigh[b - 0x80] != 0) cp = kHigh[b - 0x80];
        AppendUtf8(out, cp);
    }
    return out;
}

std::string Utf8ToCp1252(const std::string& utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        uint32_t cp;
        size_t len;
        if (b < 0x80) {
            cp = b;
            len = 1;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            len = 3;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07;
            len = 4;
        } else {
            out += '?';
            ++i;
            continue;
        }
        // A sequence running past the end gives a single "?" for all the bytes left, which keeps
        // the loop below from reading beyond the string.
        if (i + len > utf8.size()) {
            out += '?';
            break;
        }
        bool valid = true;
        for (size_t k = 1; k < len; ++k) {
            const unsigned char c = static_cast<unsigned char>(utf8[i + k]);
            if ((c & 0xC0) != 0x80) valid = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // After a broken sequence only its first byte is skipped, because the byte that broke it
        // may start a character of its own: C3 41 gives "?A".
        i += valid ? len : 1;
        if (!valid) {
            out += '?';
            continue;
        }
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out += static_cast<char>(cp);
            continue;
        }
        char mapped = '?';
        for (int k = 0; k < 32; ++k) {
            // The second half takes U+0081 and the other undefined positions back to their bytes,
            // so any Windows-1252 text survives the way through Cp1252ToUtf8 and back unchanged.
            if ((kHigh[k] != 0 && kHigh[k] == cp) || (kHigh[k] == 0 && cp == 0x80u + static_cast<uint32_t>(k))) {
                mapped = static_cast<char>(0x80 + k);
                break;
            }
        }
        out += mapped;
    }
    return out;
}

// ---- Letter case ------------------------------------------------------------------

namespace {
// Windows-1252 small letters and their capitals outside plain ASCII.
unsigned char UpperByte(unsigned char c)
{
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    // Capitals lie 32 below their small letters here. 0xF7 is the division sign and would
    // otherwise turn into the multiplication sign 0xD7; LowerByte leaves out 0xD7 for the same
    // reason.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
    // These pairs are not 32 apart, so each is listed; LowerByte must hold the same four in
    // reverse.
    switch (c) {
    case 0x9A: return 0x8A; // s caron
    case 0x9C: return 0x8C; // oe
    case 0x9E: return 0x8E; // z caron
    case 0xFF: return 0x9F; // y diaeresis
    default: return c;
    }
}
unsigned char LowerByte(unsigned char c)
{
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
    }
}
} // namespace

std::string UCase(const std::string& text)
{
    std::string out = text;
    for (char& c : out) c = static_cast<char>(UpperByte(static_cast<unsigned char>(c)));
    return out;
}

std::string LCase(const std::string& text)
{
    std::string out = text;
    for (char& c : out) c = static_cast<char>(LowerByte(static_cast<unsigned char>(c)));
    return out;
}

// Compares the capitals byte by byte, so texts of different length are never equal.
bool EqualNoCase(const std::string& a, const std::string& b) { return UCase(a) == UCase(b); }

} // namespace orvex
