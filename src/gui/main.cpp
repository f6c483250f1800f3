// velaris: the desktop program. Creates the core (TfmKVT), the Ui with real windows and the main window, and
// runs the event loop until the window closes (by "Konec", a failed first login, or the end of a scheduled
// run). Start-up and the exit code are app's (app/Startup.h), the same as velaris-cli's for the same run; a
// scheduled run also writes velaris-cli's summary of failures to standard error.
#include <QApplication>
#include <QMessageBox>

#include <iostream>

#include "app/main.h"
#include "gui/MainWindow.h"
#include "gui/QtTranslations.h"
#include "gui/QtUi.h"
#include "gui/Startup.h"

int main(int argc, char** argv) {
  const std::string program = gui::programFile();
  // --help and --version answer without a display.
  {
    const app::Startup early = app::parseStartup(gui::startupRequest({argv + 1, argv + argc}, program));
    if (early.action == app::Startup::Action::Print) {
      std::cout << early.text;
      return app::kExitClean;
    }
  }
  // Qt takes its own options (-platform ...) out of the arguments; the rest are ours.
  QApplication application(argc, argv);
  application.setApplicationName("velaris");
  gui::loadQtTranslations(application, QStringLiteral("sl"), gui::qtTranslationsDir());
  app::Startup startup = app::parseStartup(gui::startupRequest({argv + 1, argv + argc}, program));
  if (startup.action == app::Startup::Action::Print) {  // --help after Qt's own options
    std::cout << startup.text;
    return app::kExitClean;
  }
  if (startup.action == app::Startup::Action::Fail) {
    std::cerr << startup.text;
    QMessageBox::critical(nullptr, "velaris", QString::fromStdString(startup.text));
    return app::kExitNothingRan;
  }

  std::cerr << startup.text;  // warnings (a secrets file others can read)
  gui::QtUi ui(startup.options.appTitle);
  app::TfmKVT kvt(ui, startup.options, std::move(startup.secrets));
  kvt.FormCreate(startup.params);
  app::RunOutcome outcome;
  {
    gui::MainWindow window(kvt, ui);
    window.show();
    application.exec();
    outcome = app::runOutcome(kvt);
  }
  for (const std::string& line : outcome.summary) std::cerr << "velaris: " << line << "\n";
  return outcome.exitCode;
}
