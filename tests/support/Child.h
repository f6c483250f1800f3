// A piece of a test run in a child process (fork): for what must not block (a reader given a FIFO) and for
// what a process does when it is killed in the middle of its work.
#pragma once

#include <functional>

namespace testsupport {

struct ChildEnd {
  bool exited = false;  // ended by _exit: `code` holds its status
  int code = -1;
  int signal = 0;       // ended by this signal (SIGALRM: it was still running after the time allowed)
};

// Runs `body` in a child process and waits for it; the child ends with _exit(body()). An alarm ends a child
// still running after `seconds`, so a call that would block forever fails the test instead of hanging it.
ChildEnd runInChild(const std::function<int()>& body, unsigned seconds = 20);

}  // namespace testsupport
