// Reading one record kept from a whole file's read again, where it stands in the text
// the caller keeps (the structure loader's parsed copies of its files).
#pragma once

#include "platform/record_file.h"

#include <string_view>
#include <vector>

namespace orvex {

// `count` fields of list input from the start of `text` (a record kept from a whole
// file's read, its first line numbered `firstLine`) into `fields`, whose strings are
// reused: the record splits as the read of the whole file did. Throws RecordError.
void ReadRecordOf(std::string_view text, int firstLine, size_t count, std::vector<Field>& fields);

} // namespace orvex
