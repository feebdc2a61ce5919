/*
 * Converts between the resolution dialog's zero-based options and the one-based code, and confirms
 * a save of the user defaults only when the write succeeded.
 */
#include "app/screen_resolution.h"

#include "platform/ui.h"
#include "store/helpers.h"
#include "store/settings.h"

namespace orvex {

int ResolutionOptionOf(int code) { return code >= 1 && code <= kResolutionOptions ? code - 1 : 0; }

int16_t ReadResolutionChoice(const std::array<bool, kResolutionOptions>& selected, int16_t current)
{
    // The code is one above the option, so option 2 gives 3, which ResolutionOptionOf turns back
    // into 2.
    for (int option = 0; option < kResolutionOptions; ++option)
        if (selected[static_cast<size_t>(option)]) return static_cast<int16_t>(option + 1);
    return current;
}

void SaveResolutionToDefaultsFile()
{
    if (!WriteUserDefaultsFile()) return;
    // The folder named is the installation's usual one, whatever TempDir says.
    MsgBox(std::string("The selected screen resolution has been saved to the") + vbCrLf +
               "'UserDefaults.txt' file in the '..\\ORVEX4\\TempFiles' folder",
           vbOKOnly);
}

} // namespace orvex
