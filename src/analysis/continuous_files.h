// Files of the continuous structure path in the temporary-files folder: the beam
// solver's input and output, and the "PN" files kept per structure for the results.
#pragma once

#include "platform/record_file.h"
#include "store/envelope_files.h"

#include <filesystem>
#include <functional>
#include <string>

namespace orvex::analysis_detail {

inline constexpr const char* kSolverInput = "ZELKOR.INP";
inline constexpr const char* kSolverOutput = "ZELKOR.OUT";

// A file of the temporary-files folder (found whatever its letter case).
std::filesystem::path TempFile(const std::string& name);
// A file the engine writes into the temporary-files folder, named exactly: looking for
// other spellings of a name that is not there yet would read the whole folder, which
// fills with the envelope files of the run.
std::filesystem::path NewTempFile(const std::string& name);

// The "PN" file of a structure in the temporary-files folder. `returnTrip`: the reverse
// pass of a run in both directions, which marks the structure's own envelopes with "^"
// before the extension. A structure number never names a file outside the folder.
std::filesystem::path PlanFilePath(const std::string& planNo, EnvelopeKind kind, bool returnTrip);

// Whether the run is on the reverse pass of a run in both directions.
bool ReturnTrip();

// Writes a whole file through `write`: the new content replaces the file only once it
// is complete, so a failure leaves no half-written file. A failure to open or write is
// raised as a std::runtime_error that names the file and says what it is for.
void WriteWholeFile(const std::filesystem::path& file, const std::string& what,
                    const std::function<void(TextFileWriter&)>& write);

// A number joined to a note with a blank for its sign when it is not negative: " 2",
// " 0.25", "-1.5".
std::string SignedText(double value);

} // namespace orvex::analysis_detail
