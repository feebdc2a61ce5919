// A box backend for whole analysis runs in tests: every box is recorded and answered as
// an engineer letting the run go on would (No where the box offers it, else its first
// button), unless a box of a given title has an answer of its own. Modal dialogs answer 0.
#pragma once

#include "platform/ui.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace orvex::test {

class LetItRun : public UiBackend {
public:
    int MsgBox(const MsgBoxCall& call) override
    {
        boxes.push_back(call.text);
        if (const auto it = answerByTitle.find(call.title); it != answerByTitle.end()) return it->second;
        const std::vector<int> buttons = ButtonsOf(call.style);
        return std::find(buttons.begin(), buttons.end(), vbNo) != buttons.end() ? vbNo : buttons.front();
    }
    std::string InputBox(const InputBoxCall& call) override { return call.defaultText; }
    int RunModal(const std::string&, const std::function<int()>&) override { return 0; }

    std::map<std::string, int> answerByTitle;
    std::vector<std::string> boxes;
};

} // namespace orvex::test
