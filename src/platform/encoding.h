// The program's files hold Windows-1252 bytes; the core keeps texts as those bytes.
// Texts cross into Qt (UTF-8) and back through this pair only.
#pragma once

#include <string>

namespace orvex {

std::string Cp1252ToUtf8(const std::string& bytes);
// Characters without a Windows-1252 byte become "?".
std::string Utf8ToCp1252(const std::string& utf8);

} // namespace orvex
