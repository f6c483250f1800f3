/*
 * Runs a callback in a forked child process, waits for it, and reports whether it exited with a
 * code or was ended by a signal.
 */
#include "support/Child.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace testsupport {

ChildEnd runInChild(const std::function<int()>& body, unsigned seconds) {
  std::fflush(nullptr);  // nothing buffered is written twice
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::alarm(seconds);
    int code = 99;
    try {
      code = body();
    } catch (...) {
      // An exception escaping the callback becomes exit code 98.
      code = 98;
    }
    std::fflush(nullptr);
    ::_exit(code);
  }
  ChildEnd end;
  // If fork fails, the returned ChildEnd keeps its defaults: not exited, code -1, signal 0.
  if (pid < 0) return end;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) {
    end.exited = true;
    end.code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    end.signal = WTERMSIG(status);
  }
  return end;
}

}  // namespace testsupport
