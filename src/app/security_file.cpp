/*
 * Reads and rewrites the list of editors kept in a text file of fixed layout. A load tells an
 * absent file from one that cannot be opened, because a save builds the whole file from the names
 * it is handed and would drop editors the load never saw. The form's functions wrap the plain read
 * and write with the administrator check and the message boxes.
 */
#include "app/security_file.h"

#include "platform/atomic_file.h"
#include "platform/ui.h"
#include "platform/record_file.h"
#include "platform/vb_format.h"
#include "store/helpers.h"
#include "store/security.h"

namespace orvex {

namespace {
std::filesystem::path OrDefault(const std::filesystem::path& file) { return file.empty() ? SecurityFilePath() : file; }
} // namespace

SecurityFileEditors ReadEditorNames(const std::filesystem::path& given)
{
    const std::filesystem::path file = OrDefault(given);
    std::error_code ec;
    // Only a definite "not found" counts as Missing; any other status goes on to the read, whose
    // open failure gives Unreadable.
    if (std::filesystem::status(file, ec).type() == std::filesystem::file_type::not_found)
        return {SecurityFileState::Missing, {}};
    std::vector<std::string> lines;
    try {
        lines = ReadAllLines(file);
    } catch (const FileOpenError&) {
        return {SecurityFileState::Unreadable, {}};
    }
    SecurityFileEditors result{SecurityFileState::Read, {}};
    // Index 3 is the fourth line: a file of five lines gives at most two names, one of three lines
    // none.
    for (size_t i = 3; i < lines.size(); ++i) {
        std::string name = LTrim(lines[i]);
        if (!name.empty()) result.names.push_back(std::move(name));
    }
    return result;
}

std::string SecurityFileText(const std::string& adminName, const std::vector<std::string>& editors)
{
    // One name a line: a line break inside a name would make two names of it.
    std::string text = "ADMINISTRATOR\r\n" + Trim(LineBreaksAsBlanks(adminName)) + "\r\nEDIT PRIVILEGES\r\n";
    for (const std::string& name : editors) text += Trim(LineBreaksAsBlanks(name)) + "\r\n";
    return text;
}

void WriteSecurityFile(const std::string& adminName, const std::vector<std::string>& editors,
                       const std::filesystem::path& file)
{
    ReplaceFile(OrDefault(file), SecurityFileText(adminName, editors));
}

std::optional<std::vector<std::string>> EditorNamesForForm()
{
    SecurityFileEditors read = ReadEditorNames();
    if (read.state == SecurityFileState::Unreadable) {
        MsgBox("ERROR! The security file " + SecurityFilePath().string() + " could not be read." + vbCrLf +
                   "The access privileges cannot be changed until it can be read.",
               vbCritical + vbOKOnly);
        return std::nullopt;
    }
    // A missing file also arrives here, with no names: the caller gets an empty list, which is
    // distinct from the nullopt of an unreadable file.
    return std::move(read.names);
}

bool SaveAuthorisedUsers(const std::string& adminName, const std::vector<std::string>& editors)
{
    // Tested before the write, so a refused save leaves the file untouched.
    if (!gIsAdministrator) {
        ShowNotAuthorisedMessage();
        return false;
    }
    try {
        WriteSecurityFile(adminName, editors);
    } catch (const std::runtime_error& e) {
        MsgBox("ERROR! The security file " + SecurityFilePath().string() + " could not be saved." + vbCrLf + e.what() +
                   vbCrLf + "The file has been left as it was.",
               vbCritical + vbOKOnly);
        return false;
    }
    return true;
}

} // namespace orvex
