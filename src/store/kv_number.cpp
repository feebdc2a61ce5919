/*
 * Adds the prefix unless the number's first two characters, upper-cased, are "KV".
 */
#include "store/kv_number.h"

#include "store/helpers.h"

namespace orvex {

std::string KVNumberText(const std::string& kvNumber, const std::string& prefix)
{
    return UCase(kvNumber.substr(0, 2)) == "KV" ? kvNumber : prefix + kvNumber;
}

} // namespace orvex
