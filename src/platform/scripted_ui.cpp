/*
 * Plays back a queue of scripted answers in place of a user. The scripting calls append a step to
 * script_ and return the object, so they chain; each backend call records its box in shown_ and
 * then takes the front step through Next. Steps must therefore be queued in the order the boxes
 * will appear, before the code that opens them runs.
 */
#include "platform/scripted_ui.h"

#include <cstdio>
#include <cstdlib>

namespace orvex {

namespace {
const char* KindName(ShownBox::Kind kind)
{
    switch (kind) {
    case ShownBox::Message: return "message box";
    case ShownBox::Input: return "input box";
    case ShownBox::FileChooser: return "file chooser";
    case ShownBox::FolderChooser: return "folder chooser";
    default: return "dialog";
    }
}
} // namespace

ScriptedUi::ScriptedUi() { SetUiBackend(this); }
ScriptedUi::~ScriptedUi() { SetUiBackend(nullptr); }

ScriptedUi& ScriptedUi::Answer(int answer)
{
    // The braces fill Step in declaration order: kind, answer, text, act, open. Values that a kind
    // does not use stay zero, empty or false.
    script_.push_back({ShownBox::Message, answer, {}, {}, false});
    return *this;
}

ScriptedUi& ScriptedUi::Type(const std::string& text)
{
    script_.push_back({ShownBox::Input, 0, text, {}, false});
    return *this;
}

ScriptedUi& ScriptedUi::Dialog(const std::string& dialogName, std::function<int()> act)
{
    script_.push_back({ShownBox::Dialog, 0, dialogName, std::move(act), false});
    return *this;
}

ScriptedUi& ScriptedUi::OpenDialog(const std::string& dialogName)
{
    script_.push_back({ShownBox::Dialog, 0, dialogName, {}, true});
    return *this;
}

ScriptedUi& ScriptedUi::PickFile(const std::filesystem::path& path)
{
    // The path travels as a string in the step's text, and ChooseFile turns it back into a path.
    script_.push_back({ShownBox::FileChooser, 0, path.string(), {}, false});
    return *this;
}

ScriptedUi& ScriptedUi::PickFolder(const std::filesystem::path& path)
{
    script_.push_back({ShownBox::FolderChooser, 0, path.string(), {}, false});
    return *this;
}

std::vector<std::string> ScriptedUi::MessageTexts() const
{
    std::vector<std::string> texts;
    for (const ShownBox& box : shown_)
        if (box.kind == ShownBox::Message) texts.push_back(box.text);
    return texts;
}

void ScriptedUi::Clear()
{
    script_.clear();
    shown_.clear();
}

ScriptedUi::Step ScriptedUi::Next(ShownBox::Kind kind, const std::string& what)
{
    // Emptiness is tested first because front() needs an element. After Answer(6) alone, an
    // InputBox call finds a Message step in front and aborts.
    if (script_.empty() || script_.front().kind != kind) {
        std::fprintf(stderr, "Unscripted %s: \"%s\"%s\n", KindName(kind), what.c_str(),
                     script_.empty() ? " (nothing scripted)" : " (a different kind was scripted)");
        std::fflush(stderr);
        std::abort();
    }
    // Moved out before pop_front destroys the element, so the caller owns the step whatever
    // happens to the queue later.
    Step step = std::move(script_.front());
    script_.pop_front();
    return step;
}

int ScriptedUi::MsgBox(const MsgBoxCall& call)
{
    shown_.push_back({ShownBox::Message, call.text, call.title, call.style});
    return Next(ShownBox::Message, call.text).answer;
}

std::string ScriptedUi::InputBox(const InputBoxCall& call)
{
    shown_.push_back({ShownBox::Input, call.prompt, call.title, 0});
    return Next(ShownBox::Input, call.prompt).text;
}

int ScriptedUi::RunModal(const std::string& dialogName, const std::function<int()>& show)
{
    shown_.push_back({ShownBox::Dialog, dialogName, {}, 0});
    Step step = Next(ShownBox::Dialog, dialogName);
    // Next matches only the kind, so the name is compared here.
    if (step.text != dialogName) {
        std::fprintf(stderr, "Dialog \"%s\" opened where \"%s\" was scripted\n", dialogName.c_str(), step.text.c_str());
        std::fflush(stderr);
        std::abort();
    }
    // The dialog's own step is already gone, so boxes opened inside show() or act() take the steps
    // after it: with OpenDialog("A").Answer(1), a message box inside A gets 1.
    if (step.open) return show();
    // Calling an empty std::function would throw, so a step without an action returns 0.
    return step.act ? step.act() : 0;
}

std::filesystem::path ScriptedUi::ChooseFile(const ChooserCall& call)
{
    shown_.push_back({ShownBox::FileChooser, call.title, {}, 0});
    return Next(ShownBox::FileChooser, call.title).text;
}

std::filesystem::path ScriptedUi::ChooseFolder(const ChooserCall& call)
{
    shown_.push_back({ShownBox::FolderChooser, call.title, {}, 0});
    return Next(ShownBox::FolderChooser, call.title).text;
}

} // namespace orvex
