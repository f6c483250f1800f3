// velaris-cli --report FILE (see ReportFile.h).
#include "cli/ReportFile.h"

#include "app/RunReport.h"
#include "base/Env.h"

#ifndef VELARIS_VERSION
#define VELARIS_VERSION "0.0.0"
#endif

namespace cli {

int finishWithReport(const app::Startup& startup, const app::TfmKVT* kvt, const app::RunOutcome& outcome,
                     const base::DateTime& start, std::ostream& err, base::Env& env) {
  // Without --report the exit code passes through unchanged.
  if (startup.reportPath.empty()) return outcome.exitCode;
  app::RunReportInfo info;
  info.program = "velaris-cli";
  info.version = VELARIS_VERSION;
  info.start = start;
  // End time from the same Env clock as the start.
  info.end = env.now();
  info.checkOnly = startup.checkOnly;
  std::string error;
  if (app::writeRunReport(startup.reportPath, app::runReportJson(info, kvt, outcome), env, &error))
    return outcome.exitCode;
  err << "velaris-cli: the run report could not be written to " << startup.reportPath << ": " << error << "\n";
  // Example: a clean 0 becomes 1; a 2 or 130 is kept, since it already reports a failure.
  return outcome.exitCode == app::kExitClean ? app::kExitFailures : outcome.exitCode;
}

}  // namespace cli
