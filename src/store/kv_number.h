#pragma once

#include <string>

namespace orvex {

// The KV number as every screen and page names the application: `prefix` ("KV", or "KV "
// where a blank parts them) and the number, unless the number already begins with "KV" in
// any letter case, as the program's own numbers do (KV1001 must never read KVKV1001).
std::string KVNumberText(const std::string& kvNumber, const std::string& prefix = "KV");

} // namespace orvex
