// The program's state outside any window put back to its start-up values: the records
// of every subsystem, the fault hooks of the file layer, the program folder and the
// parsed structure files. Run after every test, so a test sees nothing of the ones
// before it whatever order they run in.
#pragma once

#include "app/job_entry_model.h"
#include "network/link_builder.h"
#include "platform/atomic_file.h"
#include "platform/record_file.h"
#include "platform/system.h"
#include "store/store_globals.h"
#include "store/structure_db.h"
#include "store/table_cache.h"
#include "structures/structure_form.h"
#include "vehicles/load_ratio_settings.h"
#include "write_faults.h"

namespace orvex::test {

inline void ResetProgramGlobals()
{
    ResetStoreGlobals();
    JobEntry() = JobEntryModel(); // the job form's model lives as long as the program
    gLinkBuilderState = LinkBuilderState{};
    gSecondSetHasData = false;
    gLRKVVehDLA = 0;
    gLRDesVehDLA = 0;
    gLRT44DLAMethod.reset();
    gAdHocRatios = false;
    ClearFaults();
    SetProgramFolder({});
    StructureTables().Clear();
}

} // namespace orvex::test
