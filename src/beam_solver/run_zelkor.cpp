// RunZELKOR on the temporary-files folder of the program's settings.
#include "beam_solver/zelkor.h"

#include "platform/paths.h"

#include <exception>

#if __has_include("store/settings.h")
#include "store/settings.h"
#endif

namespace orvex {

namespace {
#if __has_include("store/settings.h")
const std::string& TempDirSetting() { return gDefaults.TempDir; }
#else
std::string& FolderSettingHeld()
{
    static std::string folder;
    return folder;
}
const std::string& TempDirSetting() { return FolderSettingHeld(); }
#endif
} // namespace

#if !__has_include("store/settings.h")
void SetZelkorFolderSetting(const std::string& tempDir) { FolderSettingHeld() = tempDir; }
#endif

void RunZELKOR()
{
    try {
        RunZelkorIn(FolderSetting(TempDirSetting(), "TempDir"));
    } catch (const std::exception&) {
        // An input that is missing or cannot be read, or an output that cannot be
        // written: RunZelkorIn has left no output file, and the engine reports the
        // missing solver output as its own failure.
    }
}

} // namespace orvex
