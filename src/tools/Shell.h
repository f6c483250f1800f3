// velaris-db shell ALIAS: an interactive console on one database session, as sqlplus or sqlite3 give one.
//
// Statements end with ';' at the end of a line; a PL/SQL block (BEGIN, DECLARE, CREATE ... PROCEDURE,
// FUNCTION, PACKAGE, TRIGGER, TYPE) and any statement may be ended by a line holding only '/'. Everything
// runs in the one session, so a transaction, a CURRVAL or a bind variable spans statements; COMMIT and
// ROLLBACK end the transaction, and the end of the input or EXIT rolls back what was not committed (and
// says so). Console commands, taken only at the start of a statement and ended by the line:
//
//   VARIABLE [name [value]]   set the text bind variable :name (no value: NULL); alone: list them
//   PRINT [name]              the bind variables (a block's OUT values land there)
//   SET FORMAT TABLE|CSV      aligned tables or CSV for query results
//   HELP                      the commands
//   EXIT, QUIT                leave
//
// The prompt is user@ALIAS> and user@ALIAS*> while a transaction is open. A failing statement prints the
// database's message and changes nothing else: the session and its transaction go on.
//
// Input comes from a LineSource: a terminal with line editing and history (libedit), or any stream (a pipe,
// a file, a test), which prints no prompts. Ctrl+C (interrupt()) cancels the statement that is running
// (the database reports ORA-01013) or, at the prompt, the statement being typed; the console goes on.
#pragma once

#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tools/SchemaMap.h"

namespace db {
class Session;
}

namespace velaris::tools {

class LineSource {
 public:
  virtual ~LineSource() = default;
  // The next line without its line end; nullopt at the end of the input. A line cancelled with Ctrl+C at
  // the prompt comes back as nullopt with cancelled() true.
  virtual std::optional<std::string> readLine(const std::string& prompt) = 0;
  virtual bool cancelled() { return false; }
  // Whether prompts and the closing notes are shown (a terminal).
  virtual bool interactive() const { return false; }
};

// Lines of a stream (standard input that is not a terminal).
std::unique_ptr<LineSource> streamLineSource(std::istream& in);
// The terminal, with libedit's line editing and a history kept in `historyFile` ("" for none).
std::unique_ptr<LineSource> terminalLineSource(const std::string& historyFile);
// $XDG_STATE_HOME/velaris/velaris-db_history, else ~/.local/state/velaris/velaris-db_history ("" without a
// home directory).
std::string defaultHistoryFile();

// Asks for a password on the terminal without echo; nullopt when there is no terminal.
std::optional<std::string> askPasswordNoEcho(const std::string& prompt);

struct ShellOptions {
  std::string user;   // for the prompt
  std::string alias;  // for the prompt
  bool csv = false;
  std::vector<SchemaMapping> maps;
  std::vector<std::pair<std::string, std::string>> binds;  // --bind NAME=value
};

// Runs the console until the input ends or EXIT. Returns 0 when every statement went through, 1 when one
// failed (the console still went on).
int runShell(db::Session& session, const ShellOptions& options, LineSource& in, std::ostream& out,
             std::ostream& err);

// Ctrl+C while runShell runs: safe to call from a signal handler.
void interruptShell();
// Installs SIGINT handling that calls interruptShell (without SA_RESTART, so a read at the prompt returns).
void installShellInterrupt();

}  // namespace velaris::tools
