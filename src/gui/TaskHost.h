// What a page needs from the main window to run a task: one task at a time, with the menus closed while it
// runs (a task lets events through so that "Prekini" works, and nothing else may start meanwhile).
#pragma once

#include <functional>

namespace gui {

class TaskHost {
 public:
  virtual ~TaskHost() = default;
  // Runs `task` unless another one is running; an exception that escapes it is shown, never lost.
  virtual void runTask(const std::function<void()>& task) = 0;
};

}  // namespace gui
