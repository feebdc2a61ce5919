// Several processes writing into one folder at the same moment, as several engineers on
// one shared database folder do. Each child runs its part with boxes answered by their
// default button and reports, one line each, what it was told was done; the test then
// checks the folder against every report.
#pragma once

#include "platform/ui.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace orvex::test {

// Answers every box with its default button and keeps the texts.
class DefaultAnswers : public UiBackend {
public:
    DefaultAnswers() { SetUiBackend(this); }
    ~DefaultAnswers() override { SetUiBackend(nullptr); }
    int MsgBox(const MsgBoxCall& call) override
    {
        texts.push_back(call.text);
        return DefaultAnswer(call.style);
    }
    std::string InputBox(const InputBoxCall& call) override { return call.defaultText; }
    int RunModal(const std::string&, const std::function<int()>&) override { return 0; }
    std::vector<std::string> texts;
};

// Runs `work(index, report, boxes)` in `count` child processes, all let go at the same
// moment; returns each child's report. A child that fails to finish fails the test.
inline std::vector<std::vector<std::string>> RunInProcesses(
    int count, const std::function<void(int, std::vector<std::string>&, DefaultAnswers&)>& work)
{
    int start[2];
    if (pipe(start) != 0) throw std::runtime_error("pipe failed");
    std::vector<pid_t> children;
    std::vector<int> outputs;
    for (int i = 0; i < count; ++i) {
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe failed");
        const pid_t pid = fork();
        if (pid < 0) throw std::runtime_error("fork failed");
        if (pid == 0) {
            close(out[0]);
            close(start[1]);
            char go;
            while (read(start[0], &go, 1) > 0) {
            } // the parent closes its end to start every child at once
            std::vector<std::string> report;
            int status = 0;
            try {
                DefaultAnswers boxes;
                work(i, report, boxes);
            } catch (const std::exception& e) {
                report.push_back(std::string("FAILED: ") + e.what());
                status = 1;
            }
            std::string text;
            for (const std::string& line : report) text += line + "\n";
            for (size_t done = 0; done < text.size();) {
                const ssize_t n = write(out[1], text.data() + done, text.size() - done);
                if (n <= 0) break;
                done += static_cast<size_t>(n);
            }
            close(out[1]);
            _exit(status); // nothing of the test's own state is torn down in a child
        }
        close(out[1]);
        children.push_back(pid);
        outputs.push_back(out[0]);
    }
    close(start[0]);
    close(start[1]);

    std::vector<std::vector<std::string>> reports(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::string text;
        char buffer[4096];
        ssize_t n;
        while ((n = read(outputs[static_cast<size_t>(i)], buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<size_t>(n));
        close(outputs[static_cast<size_t>(i)]);
        for (size_t from = 0; from < text.size();) {
            const size_t end = text.find('\n', from);
            reports[static_cast<size_t>(i)].push_back(text.substr(from, end - from));
            from = end == std::string::npos ? text.size() : end + 1;
        }
        int status = 0;
        waitpid(children[static_cast<size_t>(i)], &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "writer " << i << " did not finish: "
            << (reports[static_cast<size_t>(i)].empty() ? "" : reports[static_cast<size_t>(i)].back());
    }
    return reports;
}

// The number of a process that has ended (for a lock left behind by it).
inline long EndedProcess()
{
    const pid_t pid = fork();
    if (pid == 0) _exit(0);
    int status = 0;
    waitpid(pid, &status, 0);
    return static_cast<long>(pid);
}

} // namespace orvex::test
