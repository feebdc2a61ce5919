#include "store/saved_applications.h"

#include "platform/paths.h"
#include "store/helpers.h"
#include "store/record_file.h"
#include "store/settings.h"
#include "store/vb_format.h"

namespace orvex {

LastApplicationNumberError::LastApplicationNumberError(const std::filesystem::path& f, const std::string& message)
    : std::runtime_error(message), file(f)
{
}

void GetNextApplicationNumber(std::string& lastNumber, std::string& nextNumber)
{
    static const char* const kFileName = "lastapplication.dat";
    lastNumber.clear();
    nextNumber.clear();
    std::filesystem::path file;
    try {
        file = FileIn(gDefaults.DataDirectory, kFileName, "DataDirectory");
    } catch (const EmptySettingError&) {
        throw LastApplicationNumberError(kFileName, std::string("WARNING! The last application number cannot be read "
                                                                "from the file ") +
                                                        kFileName + ":" + vbCrLf +
                                                        "no database folder (DataDirectory) is set in Defaults.txt.");
    }
    const std::string intro = "WARNING! The last application number cannot be read from the file " + file.string();
    std::string last;
    try {
        RecordReader reader(file);
        last = reader.ReadField().text;
    } catch (const FileOpenError&) {
        throw LastApplicationNumberError(file, intro + vbCrLf + "The file may not exist or it is being edited.");
    } catch (const RecordError&) {
        throw LastApplicationNumberError(file, intro + vbCrLf + "The file holds no application number.");
    }
    lastNumber = last;
    if (last.starts_with("KV"))
        nextNumber = "KV" + ShortestText(Val(last.substr(2)) + 1);
    else
        nextNumber = ShortestText(Val(last) + 1);
}

} // namespace orvex
