// Message boxes, input boxes and modal dialogs, with the button and icon codes of the
// forms engine the program was designed against. Everything that asks the user goes
// through the installed UiBackend: Qt in the program, a script in tests, the console
// otherwise.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace orvex {

// Button sets, icons and default buttons; combine one of each with |.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

// The button pressed.
enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

inline constexpr const char* kProgramTitle = "Orvex";

// The program's mouse pointer (the screen's MousePointer): the normal arrow or the
// hourglass of a long handler.
enum class MousePointer { Default, Hourglass };

int ButtonSet(int style);          // style & 7
int IconOf(int style);             // style & 0x70
int DefaultButtonIndex(int style); // 0, 1 or 2
// The answers a button set offers, in the order the buttons stand.
std::vector<int> ButtonsOf(int style);
// The answer of the default button (what Enter presses).
int DefaultAnswer(int style);

struct MsgBoxCall {
    std::string text;
    int style = vbOKOnly;
    std::string title; // already defaulted to the program's title
};

struct InputBoxCall {
    std::string prompt;
    std::string title;
    std::string defaultText;
};

// A file or folder chooser: its title (empty: the toolkit's own), the folder it starts in
// (empty: the toolkit's choice) and, for files, the types offered in Qt's filter
// spelling ("Text files (*.txt);;All files (*)").
struct ChooserCall {
    std::string title;
    std::filesystem::path startIn;
    std::string filter;
};

class UiBackend {
public:
    virtual ~UiBackend() = default;
    virtual int MsgBox(const MsgBoxCall& call) = 0;
    // The text entered; an empty text when the user cancels, as the forms engine gives it.
    virtual std::string InputBox(const InputBoxCall& call) = 0;
    // Runs a modal dialog and returns its result. `show` opens the real dialog and
    // waits for it; a scripted backend may answer instead of calling it.
    virtual int RunModal(const std::string& dialogName, const std::function<int()>& show) = 0;
    // The path chosen, as the file system names it; an empty path when the user cancels.
    // A backend that cannot ask answers as a user who cancels.
    virtual std::filesystem::path ChooseFile(const ChooserCall&) { return {}; }
    virtual std::filesystem::path ChooseFolder(const ChooserCall&) { return {}; }
};

// The backend in force. Until one is installed the console backend answers.
UiBackend& Ui();
// Installs a backend (not owned); nullptr restores the console backend.
void SetUiBackend(UiBackend* backend);

int MsgBox(const std::string& text, int style = vbOKOnly, const std::string& title = "");
std::string InputBox(const std::string& prompt, const std::string& title = "", const std::string& defaultText = "");
// Every modal dialog opens through this, so tests can script it.
int ShowModal(const std::string& dialogName, const std::function<int()>& show);
// An existing file, or a folder, chosen by the user; empty when the user cancels.
std::filesystem::path ChooseFile(const std::string& title, const std::filesystem::path& startIn = {},
                                 const std::string& filter = "");
std::filesystem::path ChooseFolder(const std::string& title, const std::filesystem::path& startIn = {});

// Writes each box to standard error and answers with its default button; input boxes
// answer with their default text. Dialogs run as they are.
class ConsoleUiBackend : public UiBackend {
public:
    int MsgBox(const MsgBoxCall& call) override;
    std::string InputBox(const InputBoxCall& call) override;
    int RunModal(const std::string& dialogName, const std::function<int()>& show) override;
};

} // namespace orvex
