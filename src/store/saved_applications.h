// The saved applications of the database folder and the last KV number saved.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace orvex {

// "lastapplication.dat" could not be read: its message names the file and the reason.
class LastApplicationNumberError : public std::runtime_error {
public:
    LastApplicationNumberError(const std::filesystem::path& file, const std::string& message);
    std::filesystem::path file;
};

// Reads the last KV number from "lastapplication.dat" in the database folder into
// `lastNumber` and the number that follows it into `nextNumber` ("KV0099" -> "KV100",
// "105" -> "106"). When the file cannot be read (a blank database setting, a missing or
// empty file) both become empty and LastApplicationNumberError is thrown.
void GetNextApplicationNumber(std::string& lastNumber, std::string& nextNumber);

} // namespace orvex
