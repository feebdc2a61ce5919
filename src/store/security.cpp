/*
 * Works out what the logged-on user may do and keeps the answer in shared flags for other code to
 * read. CheckUserAuthorisation compares the log-on name with the names in the security file,
 * ignoring letter case, and sets the flags; the message functions only tell a refused user whom to
 * ask. The settings must be read first, because the open-access name comes from gDefaults.
 */
#include "store/security.h"

#include "platform/encoding.h"
#include "platform/paths.h"
#include "platform/record_file.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "platform/vb_format.h"
#include "store/helpers.h"
#include "store/settings.h"

#include <vector>

namespace orvex {

std::string gAdminUserName;
bool gIsAdministrator = false;
bool gEditPrivilege = false;

std::filesystem::path SecurityFilePath() { return FindExistingCase(ProgramFolder() / "Authorised-Users.txt"); }

namespace {
void ShowMissingSecurityFile()
{
    MsgBox(std::string("The security file 'Authorised-Users.txt' is missing.") + vbCrLf +
               "You will not be permitted to edit any of the databases." + vbCrLf +
               "Please see the Database Administrator or contact Varden.",
           vbExclamation + vbOKOnly, "ORVEX: Missing Security File Error");
}
} // namespace

void CheckUserAuthorisation()
{
    // Cleared before anything can return, so that a missing or too short file leaves the user
    // without rights.
    gIsAdministrator = false;
    gEditPrivilege = false;

    const std::filesystem::path file = SecurityFilePath();
    int missing = 0;
    CheckFileExists(file, missing, kNoWarning);
    std::vector<std::string> lines;
    if (missing == 0) {
        try {
            lines = ReadAllLines(file);
        } catch (const FileOpenError&) {
            // A file that exists but cannot be opened counts as missing: same box, no rights.
            missing = 1;
        }
    }
    if (missing != 0) {
        ShowMissingSecurityFile();
        return;
    }

    // The file holds Windows-1252 bytes; the log-on name comes as UTF-8.
    const std::string user = UCase(Utf8ToCp1252(GetWindowsUserName()));
    if (lines.size() < 2) {
        gAdminUserName.clear(); // the file names no administrator
        return;
    }
    gAdminUserName = TrimSpacesAndTabs(lines[1]);
    const std::string admin = UCase(gAdminUserName);
    const std::string openAccess = UCase(TrimSpacesAndTabs(gDefaults.OpenAccessName));
    if ((!user.empty() && admin == user) || (!openAccess.empty() && admin == openAccess)) {
        gIsAdministrator = true;
        gEditPrivilege = true;
    }
    // Without this an unknown log-on name would match a blank line of the list and gain edit
    // rights.
    if (user.empty()) return;
    for (size_t i = 2; i < lines.size(); ++i) {
        if (UCase(TrimSpacesAndTabs(lines[i])) == user) {
            gEditPrivilege = true;
            break;
        }
    }
}

void ShowNotAuthorisedMessage()
{
    MsgBox(std::string("You are not authorised to make changes to the ORVEX database!") + vbCrLf +
               "Please see your Database Administrator (UserName = " + gAdminUserName + ")",
           vbExclamation + vbOKOnly, "WARNING! Unauthorised Edit Privileges");
}

void ShowStructureDbNotAuthorisedMessage()
{
    MsgBox(std::string("You are not authorised to make changes to the structure database!") + vbCrLf +
               "Please see your Database Administrator (UserName = " + gAdminUserName + ")",
           vbExclamation + vbOKOnly, "ORVEX:  Unauthorised Edit Privileges");
}

} // namespace orvex
