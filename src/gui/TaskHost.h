// What a page needs from the main window: running a task, one at a time (a task lets events through so that
// "Prekini" and the menus work, but no second task may start meanwhile), and the DBF browse window.
#pragma once

#include <functional>
#include <string>

class QObject;

namespace gui {

class TaskHost {
 public:
  virtual ~TaskHost() = default;
  // Runs `task` unless another one is running; an exception that escapes it is shown, never lost.
  virtual void runTask(const std::function<void()>& task) = 0;
  // True while a task runs.
  virtual bool taskRunning() const = 0;
  // Calls `changed` whenever a task starts or ends, for as long as `owner` lives.
  virtual void observeTasks(QObject* owner, std::function<void()> changed) = 0;
  // Shows the DBF file `path` in the browse window (modal; the file is closed again when it is left).
  virtual void browseDbf(const std::string& path) = 0;
};

}  // namespace gui
