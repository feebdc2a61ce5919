// The program's start: what the splash shows and the steps of the main window's load
// that set the program-wide records. The forms (src/app/forms/) run them in order and
// do the steps that act on windows themselves.
#pragma once

#include <string>

namespace orvex {

// "Version " and the major, minor and revision numbers, as plain integers joined by ".".
std::string VersionText();

// The main window's load before the job entry form loads, in this order: the flags of
// the run (no blank minute, nothing saved, no map resolution known, no structure form
// opened from a route; a new application pending, structure loads showing progress),
// the key filters' letter and digit sets, the rights check against the security file
// (its box when the file is missing), Security Settings switched off for everybody but
// the administrator, the job options' working-stress and ultimate load factors from the
// settings with a forward pass and no vehicle factor, today's date on the job, and the
// 24 job menus switched off. Menus are reached through MainWindow(). The hidden files
// that programs which ended left in the temporary-files folder are removed, unless
// another program holds the folder.
void MainWindowLoadRecords();

} // namespace orvex
