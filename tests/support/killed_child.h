#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

// Runs `body` in a forked child and kills the child (SIGKILL) once the body has returned, as a
// crash at that point would. The body reports its own failure by _exit with a code of its own.
inline ::testing::AssertionResult KillChildAfter(const std::function<void()>& body) {
    int ready[2];
    if (pipe(ready) != 0) return ::testing::AssertionFailure() << "no pipe";
    const pid_t child = fork();
    if (child < 0) return ::testing::AssertionFailure() << "no fork";
    if (child == 0) {
        close(ready[0]);
        body();
        if (write(ready[1], "x", 1) != 1) _exit(5);
        pause();
        _exit(0);
    }
    close(ready[1]);
    char byte = 0;
    const bool readied = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    if (readied) kill(child, SIGKILL);
    int status = 0;
    if (waitpid(child, &status, 0) != child) return ::testing::AssertionFailure() << "the child was lost";
    if (!readied)
        return ::testing::AssertionFailure()
               << "the child failed before the kill (exit " << WEXITSTATUS(status) << ")";
    return ::testing::AssertionSuccess();
}
