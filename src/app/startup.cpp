#include "app/startup.h"

#include "platform/system.h"
#include "store/form_helpers.h"
#include "store/form_hooks.h"
#include "store/job.h"
#include "store/security.h"
#include "store/settings.h"
#include "store/structure.h"
#include "store/temp_folder_use.h"
#include "store/working_copy.h"

namespace orvex {

std::string VersionText()
{
    const ProgramVersion v = Version();
    return "Version " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.revision);
}

void MainWindowLoadRecords()
{
    gBlankMinute = false;
    gApplicationSaved = false;
    gJobFormEdited = false;
    gMapResolutionSet = false;
    gPlanFromRoute = false;
    gNewApplicationPending = true;
    gShowLoadProgress = true;

    gLetters = "abcdefghijklmnopqrstuvwxyz";
    gDigits = "1234567890";

    CheckUserAuthorisation();
    if (!gIsAdministrator) MainWindow().SetMenuEnabled("mnuSecuritySettings", false);

    gJobOptions.WSF = gDefaults.workingoverstress;
    gJobOptions.ForwardPass = true;
    gJobOptions.ApplyVehFactor = false;
    gJobOptions.ULF = gDefaults.UltimateLimitState;

    gJobID.JobIDDate = TodayDateText();

    DisableResultMenus();

    // What programs that ended (killed, crashed) left hidden in the temporary-files folder
    // goes as this one starts, unless another program holds the folder now: its files
    // there are its own, and go with it.
    const TempFolderUse start("a start of Orvex");
}

} // namespace orvex
