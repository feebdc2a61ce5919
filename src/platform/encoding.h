// The program's files hold Windows-1252 bytes; the core keeps texts as those bytes.
// Texts cross into Qt (UTF-8) and back through this pair only; letter case of those
// bytes follows the code page.
#pragma once

#include <string>

namespace orvex {

std::string Cp1252ToUtf8(const std::string& bytes);
// Characters without a Windows-1252 byte become "?".
std::string Utf8ToCp1252(const std::string& utf8);

// Capitals and small letters of a Windows-1252 text (accented letters included).
std::string UCase(const std::string& text);
std::string LCase(const std::string& text);
bool EqualNoCase(const std::string& a, const std::string& b);

} // namespace orvex
