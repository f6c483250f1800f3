// Running a script of Oracle statements on a session: the schema scripts and the database console use it.
//
// The script is split with the translator's splitScript (';' ends a statement, blocks end with "END;" or
// a line holding only '/'); a statement "@file" runs another script, named relative to
// ScriptOptions::baseDir. Each statement runs in the session's transaction (data definition commits, as in
// Oracle); queries run and their rows are counted. At the end the work is committed when every statement
// succeeded, and rolled back when the script stopped at an error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "db/Session.h"

namespace db::embedded {

struct ScriptOptions {
  bool stopOnError = true;
  std::string baseDir;  // folder of "@file" includes; empty: the current directory
  std::string fileName; // for the steps' file field
};

struct ScriptStep {
  std::string file;      // the script file the statement came from (ScriptOptions::fileName for the top)
  int line = 0;          // its first line
  std::string text;
  std::int64_t rows = 0; // rows affected or fetched
  int errorCode = 0;     // the db::Error's code when it failed
  std::string error;     // the db::Error's message when it failed; empty on success
  bool failed() const { return !error.empty(); }
};

std::vector<ScriptStep> runScript(Session& session, std::string_view script, const ScriptOptions& options = {});

}  // namespace db::embedded
