// Test support for the desktop front end: a site (settings file, transfer and log directories, the served
// database SOURCE), the core, a Ui with real windows whose file dialogs answer from a list, the main window;
// transfer files of the departments table; and a driver that answers modal windows from inside their own
// event loops, as a person at the screen would.
#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/main.h"
#include "general/Splosno.h"
#include "gui/MainWindow.h"
#include "gui/QtUi.h"
#include "sets/Sks.h"
#include "support/SampleDatabases.h"
#include "support/TempDir.h"

#include <QString>
#include <QWidget>

namespace guitest {

// The descendant of `root` of that object name; the test ends at once when there is none.
template <class W>
W* child(QWidget* root, const char* name) {
  W* w = root->findChild<W*>(QString::fromLatin1(name));
  if (!w) qFatal("no widget %s", name);
  return w;
}

// The records of a DBF file (its header's count).
std::uint32_t dbfRecords(const std::string& path);

// A Ui whose open and save dialogs answer from a list instead of waiting for a person.
class TestUi : public gui::QtUi {
 public:
  TestUi() : gui::QtUi("velaris") {}
  std::deque<std::string> fileAnswers;
  std::optional<std::string> openFileDialog(const core::FileDialogRequest&) override;
  std::optional<std::string> saveFileDialog(const core::FileDialogRequest&) override;
};

// Answers modal windows: each step is offered the active modal window until it returns true (done); a step
// reads the window at once and posts its clicks (post()). Every
// modal window seen is described in `seen` ("MessageForm: <text>", "showMessage: <text>", "TfmConnectOn" ...).
class ModalDriver : public QObject {
 public:
  using Step = std::function<bool(QWidget* modal)>;
  ModalDriver();
  void add(Step step) { steps_.push_back(std::move(step)); }
  bool done() const { return steps_.empty(); }
  std::vector<std::string> seen;

 private:
  void tick();
  std::deque<Step> steps_;
  QTimer timer_;
  QWidget* lastSeen_ = nullptr;
};

// Runs `action` from the event loop, after the current step has returned: an action that opens a modal window
// must not block the driver's own timer inside its step.
void post(std::function<void()> action);

// Once `counter` shows `records` or more (a task in work lets events through between records), sets `reached`
// and runs `action` from the event loop, once.
void whenCounterReaches(QWidget* counter, int records, bool& reached, std::function<void()> action);

// Steps for the common windows.
ModalDriver::Step clickMessageButton(const char* buttonName, std::string* text = nullptr);  // MessageForm
ModalDriver::Step acknowledgeMessage(std::string* text = nullptr);                           // showMessage
ModalDriver::Step closeResultWindow(std::vector<std::string>* lines = nullptr);              // TfmResult

struct Site {
  // `params`: the call parameters given to FormCreate; a non-empty `script` is written to a file whose "@" name
  // is put in front of them.
  explicit Site(std::vector<std::string> params = {}, const std::string& iniExtra = {},
                const std::string& script = {});
  ~Site();

  // Shows the main window and logs on as OMRA to SOURCE through its login dialog, as a person does at start;
  // false when that did not work out.
  bool showAndLogOn();
  // The transfer file KR031ORG.DBF with `count` departments D0001 ... and its structure file.
  void writeDepartments(int count);
  // Runs a statement in the program's own session (which holds the database open between tasks; another
  // connection would wait for its locks) and commits it.
  void execute(const std::string& statement);
  // Opens the general refresh page from its menu item with the departments' structure chosen.
  QWidget* generalRefreshPage();
  std::string sql(const std::string& statement) const {
    return testsupport::sql(dataDir, "SOURCE", statement);
  }

  testsupport::TempDir dir;
  std::string dataDir, prenos, logDir, ini;
  TestUi ui;
  std::unique_ptr<app::TfmKVT> kvt;
  std::unique_ptr<gui::MainWindow> window;
};

}  // namespace guitest
