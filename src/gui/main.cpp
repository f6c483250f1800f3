// velaris: the desktop program. Creates the core (TfmKVT), the Ui with real windows and the main window, and
// runs the event loop until the window closes (by "Konec", a failed first login, or the end of a scheduled
// run). Its exit code is the one velaris-cli gives for the same run (see Startup.h).
#include <QApplication>
#include <QMessageBox>

#include <iostream>

#include "app/main.h"
#include "general/Splosno.h"
#include "gui/MainWindow.h"
#include "gui/QtUi.h"
#include "gui/Startup.h"
#include "sets/Sks.h"

int main(int argc, char** argv) {
  // --help and --version answer without a display.
  {
    std::vector<std::string> args(argv + 1, argv + argc);
    const gui::Startup early = gui::parseStartup(args, gui::programFile());
    if (early.helpOrVersion) {
      std::cout << early.message;
      return 0;
    }
  }
  // Qt takes its own options (-platform ...) out of the arguments; the rest are ours.
  QApplication application(argc, argv);
  application.setApplicationName("velaris");
  std::vector<std::string> args(argv + 1, argv + argc);
  gui::Startup startup = gui::parseStartup(args, gui::programFile());
  if (!startup.ok) {
    std::cerr << startup.message;
    QMessageBox::critical(nullptr, "velaris", QString::fromStdString(startup.message));
    return 2;
  }

  gui::QtUi ui(startup.options.appTitle);
  app::TfmKVT kvt(ui, startup.options, std::move(startup.secrets));
  kvt.FormCreate(startup.params);
  int code = 0;
  {
    gui::MainWindow window(kvt, ui);
    window.show();
    application.exec();
    code = gui::exitCodeOf(kvt.declRunParam, kvt.osOracle.connected(), kvt.skriptaNeberljiva(), kvt.napakeTeka(),
                           kvt.tekPrekinjen());
  }
  return code;
}
