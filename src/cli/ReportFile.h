// velaris-cli --report FILE: writes the run's JSON report (app/RunReport.h) when the run ends, however it
// ended once the options were read. A report that cannot be written is said on standard error and turns a
// clean exit code into 1 (a failure the scheduler must see: its monitoring would miss the run).
#pragma once

#include <ostream>
#include <string>

#include "app/Startup.h"
#include "base/DateTime.h"

namespace base {
class Env;
}
namespace app {
class TfmKVT;
}

namespace cli {

// The exit code to end with: outcome.exitCode, or 1 when the report of a clean run could not be written.
// Without a report path it does nothing.
int finishWithReport(const app::Startup& startup, const app::TfmKVT* kvt, const app::RunOutcome& outcome,
                     const base::DateTime& start, std::ostream& err, base::Env& env);

}  // namespace cli
