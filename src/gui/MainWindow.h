// TfmKVT drawn: the main window over app::TfmKVT. Its menus ("Prijava/Nastavitev", "Osveževanje", "Priprava",
// "Pomoč", "Konec") with every item, the page control pcKVT with hidden tabs (the idle page, the settings page,
// the help page and the pages of the tasks built so far), and the caption bound to the core's Caption.
//
// The window drives the core as an event loop should: FormActivate once it is first shown (directories, the
// script's first line, the login dialog), then, when the core enables it, the auto-start timer (500 ms, one
// shot) that runs the script; the window closes itself when the core says it has closed (a failed first
// login, the end of a script, "Konec"). One task runs at a time (tasks share the core's statements): while it
// runs the menus stay usable, but an item of a task only shows its page and a second task does not start; the
// status bar names the task in work; a close request ("Konec", the close box) asks the task to stop
// ("Prekini"), then closes the window once it has stopped. The menus' enabled state is the core's alone
// (OmogociMenije), never changed by running a task.
//
// Keys: Enter presses the shown page's default button (also from an edit), Esc its "Prekini" button.
//
// Contract: the TfmKVT, the Ui and the page models outlive the window. Every menu item runs its task.
#pragma once

#include <map>
#include <string>

#include <QMainWindow>
#include <QSize>
#include <QTimer>

#include "gui/TaskHost.h"

class QAction;
class QMenu;
class QStackedWidget;

namespace app {
class TfmKVT;
}
namespace general {
struct Splosno;
}
namespace sets {
struct Sks;
}

namespace gui {

class DbfWindow;
class QtUi;

class MainWindow : public QMainWindow, public TaskHost {
 public:
  MainWindow(app::TfmKVT& kvt, QtUi& ui, QWidget* parent = nullptr);
  ~MainWindow() override;

  // Runs a task named after the page shown (its title).
  void runTask(const std::function<void()>& task) override;
  // Runs a task with that name in the status bar.
  void runNamedTask(const QString& name, const std::function<void()>& task);
  void browseDbf(const std::string& path) override;
  // The one DBF browse window, created with the main window and reused for every opening.
  DbfWindow* dbfWindow() const { return fmDBF_; }
  // Shows the page of that name (an unknown page shows the idle page).
  void showPage(const std::string& name);
  QWidget* currentPage() const;
  // The menu item of that object name (mmOsveziSKS ...), nullptr when there is none.
  QAction* menuItem(const QString& name) const;
  bool taskRunning() const override { return busy_; }
  void observeTasks(QObject* owner, std::function<void()> changed) override;
  // The name of the running task ("" when none).
  QString runningTask() const { return runningName_; }

  // The first size of the window before the settings give one.
  static constexpr QSize kFirstSize{820, 560};

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void buildPages();
  void buildMenus();
  // A menu item; `page` is the page its handler shows (shown alone while another task runs).
  QAction* addItem(QMenu* menu, const QString& name, const QString& caption, std::function<void()> run,
                   const char* page = nullptr);
  void firstActivation();
  void autoStart();
  void closeIfDone();
  // busy_ set to `busy`, told to the observers of tasks.
  void setBusy(bool busy);

  app::TfmKVT& kvt_;
  QtUi& ui_;
  QStackedWidget* pcKVT_ = nullptr;
  std::map<std::string, QWidget*> pages_;
  QTimer tiAutoStart_;
  bool activated_ = false;
  bool busy_ = false;
  bool closeAfterTask_ = false;
  QString runningName_;
  struct TaskObserver {
    std::function<void()> changed;
    QMetaObject::Connection ownerGone;
  };
  std::map<int, TaskObserver> taskObservers_;
  int nextTaskObserver_ = 0;
  DbfWindow* fmDBF_ = nullptr;
};

}  // namespace gui
