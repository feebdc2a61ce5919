// Files of the continuous structure path in the temporary-files folder: the beam
// solver's input and output, and the "PN" files kept per structure for the results.
#pragma once

#include "platform/record_file.h"
#include "store/envelope_files.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace orvex::analysis_detail {

inline constexpr const char* kSolverInput = "ZELKOR.INP";
inline constexpr const char* kSolverOutput = "ZELKOR.OUT";

// The temporary-files folder of the settings; throws EmptySettingError when none is set.
std::filesystem::path TempFolder();
// The folder is looked up on the disk again at its next use (at the start of every run, in
// case it was made anew meanwhile under another letter case).
void LookUpTempFolderAgain();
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

// The lines of a file made in memory, each ended with CR LF.
class TextLines {
public:
    void WriteLine(const std::string& line)
    {
        text_ += line;
        text_ += "\r\n";
    }
    void WriteRecordLine(const std::vector<WriteField>& fields) { WriteLine(WriteRecord(fields)); }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// Writes a whole file made through `write`, in one piece once it is complete; a failure
// removes the file, so no half-written file is left. A failure to open or write is raised
// as a std::runtime_error that names the file and says what it is for.
void WriteWholeFile(const std::filesystem::path& file, const std::string& what,
                    const std::function<void(TextLines&)>& write);

// A number joined to a note with a blank for its sign when it is not negative: " 2",
// " 0.25", "-1.5".
std::string SignedText(double value);

} // namespace orvex::analysis_detail
