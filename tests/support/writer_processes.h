// Several processes writing into one folder at the same moment, as several engineers on
// one shared database folder do. Each child runs its part with boxes answered by their
// default button and reports, one line each, what it was told was done; the test then
// checks the folder against every report.
#pragma once

#include "platform/ui.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <functional>
#include <memory>
#include <cstring>
#include <sched.h>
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

// Puts the calling process's next child into a process namespace of its own, where it
// is process 1: as a sandboxed or containerised copy of the program sees itself, on the
// same host as others. An empty result when done, else why it was not permitted.
inline std::string EnterOwnProcessNamespace()
{
    if (unshare(CLONE_NEWPID) == 0) return {};
    const std::string plain = std::strerror(errno);
    // Without the right to make one, a user namespace may still be permitted.
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWPID) != 0) return plain + "; with a user namespace: " + std::strerror(errno);
    const auto write = [](const char* file, const std::string& text) {
        std::ofstream out(file);
        out << text;
        out.close();
        return static_cast<bool>(out);
    };
    write("/proc/self/setgroups", "deny");
    if (!write("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
        !write("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1"))
        return "the user namespace's ids could not be mapped";
    return {};
}

inline constexpr const char* kNotPermitted = "NOT PERMITTED: ";

// Runs `work(index, report, boxes)` in `count` child processes, all let go at the same
// moment; returns each child's report. A child that fails to finish fails the test. With
// `ownNamespaces` each runs as process 1 of a process namespace of its own; where that
// is not permitted, its report is one line starting with kNotPermitted.
inline std::vector<std::vector<std::string>>
RunInProcesses(int count, const std::function<void(int, std::vector<std::string>&, DefaultAnswers&)>& work,
               bool ownNamespaces = false)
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
            while (read(start[0], &go, 1) > 0) {} // the parent closes its end to start every child at once
            std::vector<std::string> report;
            int status = 0;
            if (ownNamespaces) {
                if (const std::string why = EnterOwnProcessNamespace(); !why.empty()) {
                    const std::string line = kNotPermitted + why + "\n";
                    (void)!write(out[1], line.data(), line.size());
                    _exit(0);
                }
                const pid_t inner = fork();
                if (inner < 0) _exit(1);
                if (inner > 0) {
                    close(out[1]);
                    int innerStatus = 0;
                    waitpid(inner, &innerStatus, 0);
                    _exit(WIFEXITED(innerStatus) ? WEXITSTATUS(innerStatus) : 1);
                }
            }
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

// Whether the reports say process namespaces were not permitted here; `why` is then set.
inline bool NotPermitted(const std::vector<std::vector<std::string>>& reports, std::string& why)
{
    for (const auto& report : reports)
        if (!report.empty() && report.front().starts_with(kNotPermitted)) {
            why = report.front();
            return true;
        }
    return false;
}

// A child process that holds a folder's lock (taken by `take`) until it is let go: as
// another user's copy of the program does. `take` returns what the child must keep.
class HolderProcess {
public:
    explicit HolderProcess(const std::function<std::shared_ptr<void>()>& take)
    {
        int held[2], release[2];
        if (pipe(held) != 0 || pipe(release) != 0) throw std::runtime_error("pipe failed");
        pid = fork();
        if (pid < 0) throw std::runtime_error("fork failed");
        if (pid == 0) {
            close(held[0]);
            close(release[1]);
            char status = 'y';
            std::shared_ptr<void> hold;
            try {
                hold = take();
            } catch (const std::exception&) {
                status = 'n';
            }
            (void)!write(held[1], &status, 1);
            char c;
            while (read(release[0], &c, 1) > 0) {}
            hold.reset();
            _exit(0);
        }
        close(held[1]);
        close(release[0]);
        releaseFd_ = release[1];
        char status = 'n';
        holding = read(held[0], &status, 1) == 1 && status == 'y';
        close(held[0]);
    }
    ~HolderProcess() { LetGo(); }
    // Lets the child let go of what it holds and end; waits for it.
    void LetGo()
    {
        if (releaseFd_ < 0) return;
        close(releaseFd_);
        releaseFd_ = -1;
        int status = 0;
        waitpid(pid, &status, 0);
    }
    pid_t pid = -1;
    bool holding = false;

private:
    int releaseFd_ = -1;
};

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
