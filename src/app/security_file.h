// The security file "Authorised-Users.txt" as the access-privileges form keeps it: line 1
// "ADMINISTRATOR", line 2 the administrator's log-on name, line 3 "EDIT PRIVILEGES", then
// one editor's log-on name a line, CR LF after each. The rights check of the start-up
// reads it on its own (store/security.h).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvex {

enum class SecurityFileState {
    Read,       // the editors are those listed (none in a file of fewer than four lines)
    Missing,    // there is no file: no editors yet, and a save makes one
    Unreadable, // the file is there but cannot be read: its editors are unknown, and a
                // save would wipe them, so the form must not offer one
};

struct SecurityFileEditors {
    SecurityFileState state = SecurityFileState::Missing;
    std::vector<std::string> names; // lines 4 on, leading blanks removed, empty lines left out
};

// The editor lines of the security file (the program folder's unless `file` is given).
SecurityFileEditors ReadEditorNames(const std::filesystem::path& file = {});

// The whole file as the form writes it: the headings, the administrator name trimmed,
// then each editor trimmed, in the order given.
std::string SecurityFileText(const std::string& adminName, const std::vector<std::string>& editors);

// Replaces the security file whole (written beside it, then renamed over it): a failed
// write throws FileWriteError and leaves the old file as it was.
void WriteSecurityFile(const std::string& adminName, const std::vector<std::string>& editors,
                       const std::filesystem::path& file = {});

// ---- The access-privileges form's reading and saving ---------------------------------

// The editors the form lists at its load. A file that is there but cannot be read is
// reported in a box naming it and gives nothing: the form must not open, as its save
// would take every listed editor's right. A missing file gives an empty list.
std::optional<std::vector<std::string>> EditorNamesForForm();

// The form's save: the security file replaced whole by the administrator name and the
// editors. Only the administrator of this run may save (the form can be reached past
// the menu that checks it): anybody else gets the unauthorised-edit message. A failed
// write is reported in a box naming the file, which keeps its old content. True when
// the file was written.
bool SaveAuthorisedUsers(const std::string& adminName, const std::vector<std::string>& editors);

} // namespace orvex
