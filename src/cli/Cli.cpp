// velaris-cli: one unattended run of TfmKVT; start-up and the exit code come from app/Startup.h.
#include "cli/Cli.h"

#include <csignal>
#include <filesystem>
#include <string_view>
#include <unistd.h>

#include "app/main.h"
#include "base/DateText.h"
#include "base/Text.h"
#include "cli/HeadlessUi.h"
#include "cli/Progress.h"
#include "cli/ReportFile.h"
#include "base/Env.h"

#ifndef VELARIS_VERSION
// Version given to start-up when the build defines none.
#define VELARIS_VERSION "0.0.0"
#endif

namespace cli {

namespace {

// The refreshes of the fixed sets and groups: each counter of records read against the transfer file its
// loop reads, as their desktop pages show them.
void watchSets(RecordProgress& progress, app::TfmKVT& kvt) {
  sets::StranOsveziOBR& obr = kvt.obr.tabOsveziOBR;
  progress.watch(obr.edSt900, &kvt.taDBF, "Obrazci, tabela 900");
  progress.watch(obr.edSt901, &kvt.taDBF2, "Obrazci, tabela 901");
  progress.watch(obr.edSt902, &kvt.taDBF3, "Obrazci, tabela 902");
  sets::StranOsveziParametri& par = kvt.param.tabOsveziParametri;
  progress.watch(par.edSt007, &kvt.taDBF, "Parametri KA007PAR");
  progress.watch(par.edSt107, &kvt.taDBF2, "Parametri PR107PAR");
  progress.watch(par.edSt207, &kvt.taDBF3, "Parametri PR207EXT");
  progress.watch(kvt.analize.tabOsveziAnaMedHC.ed908Vseh, &kvt.taDBF, "Analize");
  sets::StranOsvPal& pal = kvt.palete.tabOsvPal;
  progress.watch(pal.edPalVseh, &kvt.taDBF, "Palete");
  progress.watch(pal.ed011Vseh, &kvt.taDBF2, "Palete, storitve");
  progress.watch(pal.ed116Vseh, &kvt.taDBF1, "Palete, PO116NHC");
  // Every record a groups loop reads, also those it skips, so the total is reached.
  for (const sets::VrsticaGrup& v : sets::vrsticeOsvezitve(kvt, kvt.grupe))
    progress.watch(v.stevci->prebranih, v.datoteka, std::string("Grupe ") + v.oznaka);
  // The 023 groups are labelled "Grupe 023" so their lines differ from the plain groups.
  for (const sets::VrsticaGrup& v : sets::vrsticeOsvezitve023(kvt, kvt.grupe023))
    progress.watch(v.stevci->prebranih, v.datoteka, std::string("Grupe 023 ") + v.oznaka);
}

// Only counts; the second Ctrl+C ends with _exit, which is async-signal-safe, unlike exit.
void onSigint(int) {
  HeadlessUi::interrupt();
  if (HeadlessUi::interrupts() >= 2) _exit(app::kExitInterrupted);
}

}  // namespace

// When /proc/self/exe cannot be read, programFile and programDate stay empty; otherwise the date
// is the file's modification day in local time.
CliEnvironment processEnvironment() {
  CliEnvironment e;
  e.errIsTerminal = ::isatty(STDERR_FILENO) == 1;
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    e.programFile = exe.string();
    const auto time = std::filesystem::last_write_time(exe, ec);
    if (!ec) {
      const auto sys = std::chrono::file_clock::to_sys(time);
      const std::time_t t = std::chrono::system_clock::to_time_t(sys);
      std::tm tm{};
      localtime_r(&t, &tm);
      e.programDate = base::formatDate({tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, 0, 0, 0});
    }
  }
  return e;
}

void installInterruptHandler() {
  // Zero-initialised, so sa_flags has no SA_RESTART and a blocking call that SIGINT interrupts may
  // fail with EINTR.
  struct sigaction sa {};
  sa.sa_handler = onSigint;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
}

// Example: "prog --ini a.ini CONNECT u pw alias" skips to index 3, finds CONNECT (in any case) and
// overwrites argv[5] "pw" with "xx".
void scrubPassword(int argc, char** argv) {
  int i = 1;
  // The options as start-up reads them: each of these takes a value; "--" ends them.
  while (i < argc) {
    const std::string_view a = argv[i];
    if (a == "--") {
      ++i;
      break;
    }
    if (a == "--ini" || a == "--secrets" || a == "--data-dir") {
      i += 2;
      continue;
    }
    if (a.size() > 1 && a[0] == '-' && a != "-") return;  // not a run: start-up refuses it
    break;
  }
  // Without a word two places after CONNECT there is no password to hide.
  if (i + 2 >= argc || !base::iequalsAscii(argv[i], "CONNECT")) return;
  // Byte by byte in place, so the length is kept; the copy main made keeps the real password.
  for (char* p = argv[i + 2]; *p != '\0'; ++p) *p = 'x';
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const CliEnvironment& environment) {
  app::StartupRequest request;
  request.program = app::Program::Cli;
  request.args = args;
  request.programFile = environment.programFile;
  request.version = VELARIS_VERSION;
  request.programDate = environment.programDate;
  request.env = environment.env;
  app::Startup startup = app::parseStartup(request);
  if (startup.action == app::Startup::Action::Print) {
    out << startup.text;
    return kExitClean;
  }
  // This path returns before finishWithReport, so no report is written.
  if (startup.action == app::Startup::Action::Fail) {
    err << startup.text;
    return kExitNothingRan;
  }

  err << startup.text;  // warnings (a secrets file others can read)
  base::Env& env = *startup.options.env;
  // Taken from the Env's clock, which finishWithReport also reads for the end time.
  const base::DateTime start = env.now();
  HeadlessUi ui(err);
  app::TfmKVT kvt(ui, startup.options, std::move(startup.secrets));
  kvt.samoPreverjanjeTeka = startup.checkOnly;
  ui.setInterruptHandler([&kvt] { kvt.prekini(); });
  // Declared after kvt, so it is destroyed first and stops observing the counter fields while they
  // still exist.
  RecordProgress progress(err, environment.errIsTerminal);
  // Ends the rewritten progress line before any message, so a message never lands on it.
  ui.setBeforeOutput([&progress] { progress.endLine(); });
  progress.watch(kvt.splosno.tabOsSplosno.edOsSplStevec, &kvt.taDBF, "Osveževanje splošne tabele");
  // Without a transfer file the line shows only the count.
  progress.watch(kvt.splosno.tabPrSplosne.edPrStevec, nullptr, "Priprava splošne tabele");
  progress.watch(kvt.sks.tabOsveziSKS.edStGlSKS, &kvt.taDBF, "Glave šifrantov");
  progress.watch(kvt.sks.tabOsveziSKS.edStVrSKS, &kvt.taDBF2, "Vrednosti šifrantov");
  watchSets(progress, kvt);
  // An exception from start-up or activation ends with exit code 2, but the report is still
  // written, with the message as its summary.
  try {
    kvt.FormCreate(startup.params);
    kvt.FormActivate();
  } catch (const std::exception& e) {
    progress.endLine();
    err << "velaris-cli: " << e.what() << "\n";
    app::RunOutcome failed;
    failed.exitCode = kExitNothingRan;
    failed.summary.push_back(e.what());
    return finishWithReport(startup, &kvt, failed, start, err, env);
  }
  // The auto-start timer's handler runs at once rather than being waited for.
  if (kvt.tiAutoStartEnabled()) kvt.tiAutoStartTimer();
  progress.endLine();
  const app::RunOutcome outcome = app::runOutcome(kvt);
  for (const std::string& line : outcome.summary) err << "velaris-cli: " << line << "\n";
  return finishWithReport(startup, &kvt, outcome, start, err, env);
}

}  // namespace cli
