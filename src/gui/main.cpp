// velaris: the desktop program. Creates the core (TfmKVT), the Ui with real windows and the main window, and
// runs the event loop until the window closes (by "Konec", a failed first login, or the end of a scheduled
// run). Start-up and the exit code are app's (app/Startup.h), the same as velaris-cli's for the same run; a
// scheduled run also writes velaris-cli's summary of failures to standard error.
#include <QApplication>
#include <QMessageBox>

#include <iostream>

#include "app/RunReport.h"
#include "app/main.h"
#include "base/Env.h"
#include "base/Ini.h"
#include "gui/MainWindow.h"
#include "gui/QtTranslations.h"
#include "gui/QtUi.h"
#include "gui/Startup.h"

namespace {

// A scheduled run writes the JSON run report (app/RunReport.h) to the file the settings name in
// [KVT] CURR_POROCILO, as velaris-cli --report does; a report that cannot be written fails a clean run.
int zapisiPorocilo(const app::Startup& startup, const app::TfmKVT& kvt, const app::RunOutcome& outcome,
                   const base::DateTime& start) {
  base::Env& env = *startup.options.env;
  base::IniFile ini(startup.options.iniPath, &env);
  const std::string pot = ini.load() ? ini.readString("KVT", "CURR_POROCILO") : std::string();
  if (pot.empty() || startup.params.empty()) return outcome.exitCode;
  app::RunReportInfo info;
  info.program = "velaris";
  info.version = startup.options.version;
  info.start = start;
  info.end = env.now();
  std::string napaka;
  if (app::writeRunReport(pot, app::runReportJson(info, &kvt, outcome), env, &napaka)) return outcome.exitCode;
  std::cerr << "velaris: the run report could not be written to " << pot << ": " << napaka << "\n";
  return outcome.exitCode == app::kExitClean ? app::kExitFailures : outcome.exitCode;
}

}  // namespace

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
  base::Env& env = *startup.options.env;
  const base::DateTime start = env.now();
  gui::QtUi ui(startup.options.appTitle);
  app::TfmKVT kvt(ui, startup.options, std::move(startup.secrets));
  kvt.FormCreate(startup.params);
  // The window shows no progress lines: which directories stand in for Windows drive paths of the settings is
  // said here, once, on standard error (core/Nastavitve.h).
  for (const core::NadomestnaPot& p : kvt.nadomestnePoti())
    std::cerr << "velaris: the setting " << p.kljuc << " " << p.izvirna << " names a Windows drive; using "
              << p.nadomestna << " (" << startup.options.iniPath << " keeps its value)\n";
  app::RunOutcome outcome;
  {
    gui::MainWindow window(kvt, ui);
    window.show();
    application.exec();
    outcome = app::runOutcome(kvt);
  }
  for (const std::string& line : outcome.summary) std::cerr << "velaris: " << line << "\n";
  return zapisiPorocilo(startup, kvt, outcome, start);
}
