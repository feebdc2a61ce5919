// Rights: the administrator may save the settings and factor tables and change the list
// of editors; editors may change the databases; everybody may run analyses and read.
// The rights come once, at start-up, from the security file "Authorised-Users.txt" in
// the program folder: line 1 "ADMINISTRATOR", line 2 the administrator's log-on name,
// line 3 "EDIT PRIVILEGES", then one editor's log-on name a line.
#pragma once

#include <filesystem>
#include <string>

namespace orvex {

extern std::string gAdminUserName; // line 2 of the security file, trimmed
extern bool gIsAdministrator;      // the current user is the administrator
extern bool gEditPrivilege;        // the current user may change the databases

// "Authorised-Users.txt" in the program folder (in whatever letter case it exists).
std::filesystem::path SecurityFilePath();

// Compares the log-on name of the current user with the security file and sets the
// rights. A missing or unreadable file is reported in a box and gives no rights; a file
// of fewer than two lines names no administrator and gives no rights.
void CheckUserAuthorisation();

// The shared refusal of a database edit.
void ShowNotAuthorisedMessage();
// The refusal of the link and route editors (the link list, the link builder and divider,
// saving a route to the database), titled "ORVEX:  Unauthorised Edit Privileges".
void ShowStructureDbNotAuthorisedMessage();

} // namespace orvex
