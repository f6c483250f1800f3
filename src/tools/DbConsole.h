// velaris-db, the embedded database console: creates embedded databases, runs script files and single
// statements as a user, prints query results, and creates the transfer-file templates.
//
// runDbConsole is the whole program: it takes its arguments (without the program name), the output and
// error streams and the two environment values it reads, so tests call it in-process. It never reads
// standard input (only the shell command reads ConsoleEnvironment::input). Exit codes: 0 success; 1 a statement failed (the script stopped there, its work since
// the last COMMIT or data definition rolled back); 2 nothing ran (wrong usage, a missing script file, no
// password, a failed logon or an unknown alias, a database that exists already).
#pragma once

#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace velaris::tools {

struct ConsoleEnvironment {
  std::optional<std::string> password;  // VELARIS_DB_PASSWORD
  std::optional<std::string> dataDir;   // VELARIS_DATA_DIR
  // The shell command only (tools/Shell.h): where statements come from (nullptr: none), whether that is a
  // terminal (line editing, prompts, a password may be asked), how a password is asked without echo, and
  // whether Ctrl+C is taken over while the shell runs.
  std::istream* input = nullptr;
  bool terminal = false;
  std::function<std::optional<std::string>(const std::string& prompt)> askPassword;
  bool handleInterrupt = false;
};

inline constexpr int kExitOk = 0;
inline constexpr int kExitStatementFailed = 1;
inline constexpr int kExitNothingRan = 2;

int runDbConsole(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const ConsoleEnvironment& env);

}  // namespace velaris::tools
