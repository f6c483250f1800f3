// The machine-readable run report (velaris-cli --report FILE): one JSON document per run for monitoring,
// written with nlohmann::json. Its schema is docs/run-report.schema.json; docs/running.md describes it.
//
// It is an addition: the log lines, result files and run-log rows a run writes are not touched. The tasks
// are the entries TfmKVT's script runner kept in core::PorociloTeka.
//
// Contract: runReportJson never throws for any state of a run; writeRunReport writes the file whole or not
// at all (a temporary file beside it, then renamed), so a reader never sees half a report.
#pragma once

#include <string>

#include "app/Startup.h"
#include "base/DateTime.h"

namespace base {
class Env;
}

namespace app {

class TfmKVT;

struct RunReportInfo {
  std::string program;   // "velaris-cli"
  std::string version;   // "0.1.0"
  base::DateTime start;  // local time at which the run started
  base::DateTime end;    // local time at which it ended
  bool checkOnly = false;
};

// The report of a finished run. `kvt` is null when the run ended before the main state existed.
std::string runReportJson(const RunReportInfo& info, const TfmKVT* kvt, const RunOutcome& outcome);

// Writes `text` to `path`; false with the reason in `error` when it cannot.
bool writeRunReport(const std::string& path, const std::string& text, base::Env& env, std::string* error);

// A local date and time as RFC 3339 text with the machine's UTC offset ("2026-12-13T08:50:00+01:00").
std::string rfc3339(const base::DateTime& t);

}  // namespace app
