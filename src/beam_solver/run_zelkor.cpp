// RunZELKOR on the temporary-files folder of the program's settings.
#include "beam_solver/zelkor.h"

#include "platform/paths.h"

#include <exception>

#include "store/settings.h"

namespace orvex {

void RunZELKOR()
{
    try {
        RunZelkorIn(FolderSetting(gDefaults.TempDir, "TempDir"));
    } catch (const std::exception&) {
        // An input that is missing or cannot be read, or an output that cannot be
        // written: RunZelkorIn has left no output file, and the engine reports the
        // missing solver output as its own failure.
    }
}

} // namespace orvex
