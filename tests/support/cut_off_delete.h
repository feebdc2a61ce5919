// Another program's delete of a structure that stops half way, between its renames, its
// journal left in the database folder: as a program killed, or held up (a lost connection,
// a suspended program) with the folder still locked.
#pragma once

#include "platform/atomic_file.h"
#include "platform/folder_journal.h"
#include "store/structure_db.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace orvex::test {

// Deletes structure `plan` of the database folder `database` in a child process that stops
// before the delete's second rename: killed (`stopped` false), or stopped with SIGSTOP.
// Returns the child's process number.
inline pid_t CutOffDelete(const std::filesystem::path& database, const std::string& plan, bool stopped)
{
    const pid_t pid = fork();
    if (pid == 0) {
        int renames = 0;
        SetFileStepFault([&](FileStep step, const std::filesystem::path&) {
            if (step == FileStep::Rename && ++renames == 2) raise(stopped ? SIGSTOP : SIGKILL);
            return false;
        });
        DeleteStructureRecords(plan);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, stopped ? WUNTRACED : 0);
    const bool cut = stopped ? WIFSTOPPED(status) : WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    EXPECT_TRUE(cut) << "the delete was not stopped half way";
    EXPECT_TRUE(HasJournal(database));
    return pid;
}

} // namespace orvex::test
