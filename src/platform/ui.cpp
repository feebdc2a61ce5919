/*
 * Puts each question to the user through one replaceable backend and decodes the style number of a
 * message box. The free functions fill in a missing title where a box needs one, pack their
 * arguments and pass them to Ui(), which picks the backend anew at each call. The console backend
 * answers a message box from its style alone, by way of DefaultAnswer.
 */
#include "platform/ui.h"

#include <cstdio>

namespace orvex {

int ButtonSet(int style) { return style & 7; }
int IconOf(int style) { return style & 0x70; }

int DefaultButtonIndex(int style)
{
    // Tested from the highest bit down: a style with both bits set picks the third button.
    if (style & vbDefaultButton3) return 2;
    if (style & vbDefaultButton2) return 1;
    return 0;
}

std::vector<int> ButtonsOf(int style)
{
    switch (ButtonSet(style)) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    // The unnamed sets 6 and 7 land here too, so the list is never empty and DefaultAnswer may
    // call front().
    default: return {vbOK};
    }
}

int DefaultAnswer(int style)
{
    const std::vector<int> buttons = ButtonsOf(style);
    const size_t index = static_cast<size_t>(DefaultButtonIndex(style));
    // vbYesNo | vbDefaultButton3 asks for index 2 of two buttons, so the first, vbYes, answers.
    return index < buttons.size() ? buttons[index] : buttons.front();
}

namespace {
ConsoleUiBackend& ConsoleBackend()
{
    static ConsoleUiBackend backend;
    return backend;
}
UiBackend* gUiBackend = nullptr;
} // namespace

UiBackend& Ui() { return gUiBackend ? *gUiBackend : ConsoleBackend(); }
// Only the pointer is kept, so the backend must outlive its use here.
void SetUiBackend(UiBackend* backend) { gUiBackend = backend; }

int MsgBox(const std::string& text, int style, const std::string& title)
{
    MsgBoxCall call{text, style, title.empty() ? std::string(kProgramTitle) : title};
    return Ui().MsgBox(call);
}

std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText)
{
    InputBoxCall call{prompt, title.empty() ? std::string(kProgramTitle) : title, defaultText};
    return Ui().InputBox(call);
}

int ShowModal(const std::string& dialogName, const std::function<int()>& show)
{
    return Ui().RunModal(dialogName, show);
}

std::filesystem::path ChooseFile(const std::string& title, const std::filesystem::path& startIn,
                                 const std::string& filter)
{
    return Ui().ChooseFile({title, startIn, filter});
}

std::filesystem::path ChooseFolder(const std::string& title, const std::filesystem::path& startIn)
{
    return Ui().ChooseFolder({title, startIn, {}});
}

int ConsoleUiBackend::MsgBox(const MsgBoxCall& call)
{
    std::fprintf(stderr, "[%s] %s\n", call.title.c_str(), call.text.c_str());
    return DefaultAnswer(call.style);
}

std::string ConsoleUiBackend::InputBox(const InputBoxCall& call)
{
    std::fprintf(stderr, "[%s] %s\n", call.title.c_str(), call.prompt.c_str());
    return call.defaultText;
}

int ConsoleUiBackend::RunModal(const std::string&, const std::function<int()>& show) { return show(); }

} // namespace orvex
