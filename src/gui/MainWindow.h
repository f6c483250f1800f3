// TfmKVT drawn: the main window over app::TfmKVT. Its menus ("Prijava/Nastavitev", "Osveževanje", "Priprava",
// "Pomoč", "Konec") with every item, the page control pcKVT with hidden tabs (the idle page, the settings page,
// the help page and the pages of the tasks built so far), and the caption bound to the core's Caption.
//
// The window drives the core as an event loop should: FormActivate once it is first shown (directories, the
// script's first line, the login dialog), then, when the core enables it, the auto-start timer (500 ms, one
// shot) that runs the script; the window closes itself when the core says it has closed (a failed first
// login, the end of a script, "Konec"). One task runs at a time: while it runs the menus are closed and a close
// request only asks the task to stop ("Prekini"), then closes the window once it has stopped.
//
// Contract: the TfmKVT, the Ui and the page models outlive the window. Menu items whose task is not built yet
// are disabled with the tooltip "Ni še na voljo".
#pragma once

#include <map>
#include <string>

#include <QMainWindow>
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

class QtUi;

class MainWindow : public QMainWindow, public TaskHost {
 public:
  MainWindow(app::TfmKVT& kvt, QtUi& ui, QWidget* parent = nullptr);
  ~MainWindow() override;

  void runTask(const std::function<void()>& task) override;
  // Shows the page of that name (an unknown page shows the idle page).
  void showPage(const std::string& name);
  QWidget* currentPage() const;
  // The menu item of that object name (mmOsveziSKS ...), nullptr when there is none.
  QAction* menuItem(const QString& name) const;
  bool taskRunning() const { return busy_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildPages();
  void buildMenus();
  QAction* addItem(QMenu* menu, const QString& name, const QString& caption, std::function<void()> run);
  void firstActivation();
  void autoStart();
  void closeIfDone();

  app::TfmKVT& kvt_;
  QtUi& ui_;
  QStackedWidget* pcKVT_ = nullptr;
  std::map<std::string, QWidget*> pages_;
  QTimer tiAutoStart_;
  bool activated_ = false;
  bool busy_ = false;
  bool closeAfterTask_ = false;
};

}  // namespace gui
