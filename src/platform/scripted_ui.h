// A UiBackend for tests: every box and dialog must have been scripted, in order, and
// every one shown is recorded. An unscripted box ends the process with its text, so a
// test can never hang on, or silently pass over, a box it did not expect.
#pragma once

#include "platform/ui.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace orvex {

struct ShownBox {
    enum Kind { Message, Input, Dialog, FileChooser, FolderChooser } kind = Message;
    std::string text; // message, prompt, dialog name or chooser title
    std::string title;
    int style = 0; // message boxes only
};

class ScriptedUi : public UiBackend {
public:
    ScriptedUi();           // installs itself
    ~ScriptedUi() override; // restores the console backend

    // The next message box is answered with `answer`.
    ScriptedUi& Answer(int answer);
    // The next input box is answered with `text`.
    ScriptedUi& Type(const std::string& text);
    // The next modal dialog, which must be `dialogName`, is not shown: `act` stands in
    // for what the user does in it (set the dialog's result variables) and returns its result.
    ScriptedUi& Dialog(const std::string& dialogName, std::function<int()> act);
    // The next modal dialog, which must be `dialogName`, is really opened (offscreen tests).
    ScriptedUi& OpenDialog(const std::string& dialogName);
    // The next file chooser, or folder chooser, answers `path` (empty: the user cancels).
    ScriptedUi& PickFile(const std::filesystem::path& path);
    ScriptedUi& PickFolder(const std::filesystem::path& path);

    const std::vector<ShownBox>& Shown() const { return shown_; }
    std::vector<std::string> MessageTexts() const;
    size_t Pending() const { return script_.size(); }
    void Clear();

    int MsgBox(const MsgBoxCall& call) override;
    std::string InputBox(const InputBoxCall& call) override;
    int RunModal(const std::string& dialogName, const std::function<int()>& show) override;
    std::filesystem::path ChooseFile(const ChooserCall& call) override;
    std::filesystem::path ChooseFolder(const ChooserCall& call) override;

private:
    struct Step {
        ShownBox::Kind kind;
        int answer = 0;
        std::string text;
        std::function<int()> act;
        bool open = false;
    };
    Step Next(ShownBox::Kind kind, const std::string& what);
    std::deque<Step> script_;
    std::vector<ShownBox> shown_;
};

} // namespace orvex
