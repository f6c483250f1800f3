// The database console (see DbConsole.h): command-line parsing, the commands, and running statements
// through db::Session and db::Query exactly as the tasks do.
#include "tools/DbConsole.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <memory>

#include "base/Path.h"
#include "base/Text.h"
#include "db/Error.h"
#include "db/Query.h"
#include "db/Session.h"
#include "db/embedded/Database.h"
#include "tools/ResultPrinter.h"
#include "tools/SchemaMap.h"
#include "tools/ScriptFile.h"
#include "tools/TransferFile.h"
#include "tools/Shell.h"
#include "tools/TransferTemplates.h"

#ifndef VELARIS_VERSION
// Fallback used by --version when the build defines no version of its own.
#define VELARIS_VERSION "0.0.0"
#endif

namespace velaris::tools {

namespace {

// Default for --user; create upper-cases whatever name ends up in Options::user before it stores
// or reports it.
constexpr const char* kDefaultUser = "SYSTEM";

// Printed unchanged by --help, which runDbConsole checks before --version and before any command,
// so the help text wins over every other argument.
constexpr const char* kHelp =
    R"(Usage: velaris-db [options] <command> [arguments]

Commands:
  create <alias>                 create an embedded database; its first user is the administrator
                                 (--user, default SYSTEM) with the given password
  run <alias> <script>...        run script files as --user; '@file' lines include other scripts
  sql <alias> <statement>        run one statement or PL/SQL block as --user
  aliases                        list the databases of the data directory
  templates <directory>          create the sixteen fixed transfer files (xgk61grp.dbf ...) there
  transfer-file <alias> <file.str> [directory]
                                 create the empty transfer file (<table>.DBF) a structure file (.str or
                                 .mst) describes, its columns checked against the dictionary of <alias>
                                 as --user; beside the structure file unless a directory is given
  shell <alias>                  an interactive console on one session (statements end with ';', a
                                 PL/SQL block with a line '/'; HELP inside lists its commands); reads
                                 standard input when it is not a terminal. Without --password and
                                 VELARIS_DB_PASSWORD the password is asked on the terminal

Options:
  --user <name>                  the user to log on as (default SYSTEM)
  --password <text>              the password; better: set VELARIS_DB_PASSWORD, which keeps it out of
                                 the process list
  --data-dir <dir>               where databases live (else VELARIS_DATA_DIR, else
                                 $XDG_DATA_HOME/velaris/databases or ~/.local/share/velaris/databases)
  --replace                      create: remove an existing database of that alias first
  --csv                          print query results as CSV instead of an aligned table
  --map <FROM=TO>                run/sql: rename the schema prefix FROM. to TO. (repeatable)
  --bind <NAME=value>            sql: declare a text variable :NAME with a value (repeatable); the
                                 variables are printed after a block runs
  --help                         this text
  --version                      the program's version

A script runs in one transaction: COMMIT and ROLLBACK statements in it act at once, the rest is
committed at its end. Data definition (CREATE, ALTER, DROP) commits the work before it and itself at
once, as in Oracle. On the first failing statement the console reports the file, the line and the
database's message, rolls back what was not committed yet, says what stays committed and exits with 1.
)";

// Everything the command line yields: the first word that is not an option becomes command, each
// later one is appended to positional in order, and maps and binds keep the order in which they
// were repeated.
struct Options {
  std::string command;
  std::vector<std::string> positional;
  std::string user = kDefaultUser;
  std::optional<std::string> password;
  std::optional<std::string> dataDir;
  bool replace = false;
  bool csv = false;
  bool help = false;
  bool version = false;
  std::vector<SchemaMapping> maps;
  std::vector<std::pair<std::string, std::string>> binds;
};

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Options may stand anywhere, before or after the command. The value lambda takes the next
// argument and advances i, so "--user --csv" makes "--csv" the user name. A repeated --user,
// --password or --data-dir keeps only the last value, and a missing value throws UsageError.
Options parseArgs(const std::vector<std::string>& args) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) throw UsageError("option " + a + " needs a value");
      return args[++i];
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--user") {
      o.user = value();
    } else if (a == "--password") {
      o.password = value();
    } else if (a == "--data-dir") {
      o.dataDir = value();
    } else if (a == "--replace") {
      o.replace = true;
    } else if (a == "--csv") {
      o.csv = true;
    } else if (a == "--map") {
      SchemaMapping m;
      const std::string v = value();
      if (!parseSchemaMapping(v, m)) throw UsageError("--map needs FROM=TO with two schema names, not " + v);
      o.maps.push_back(m);
    } else if (a == "--bind") {
      const std::string v = value();
      const auto eq = v.find('=');
      // eq == 0 rejects an empty name ("=x") and npos rejects text without '='. Only the first '='
      // splits, so "A=b=c" binds A to "b=c", and "A=" binds A to an empty value.
      if (eq == 0 || eq == std::string::npos) throw UsageError("--bind needs NAME=value, not " + v);
      o.binds.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
      throw UsageError("unknown option " + a);
    } else if (o.command.empty()) {
      o.command = a;
    } else {
      o.positional.push_back(a);
    }
  }
  return o;
}

// Skips leading blanks and opening parentheses, then takes letters, digits and underscores,
// upper-cased: "  ( select 1" gives "SELECT". Text starting with any other character, such as a
// comment, gives an empty word.
std::string firstWord(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == '(')) ++i;
  std::size_t j = i;
  while (j < text.size() && (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '_')) ++j;
  return base::upperAscii(text.substr(i, j - i));
}

// The console's own statements: COMMIT and ROLLBACK (optionally WORK, optionally ';').
bool isWord(const std::string& text, const std::string& word) {
  // Blanks and semicolons are removed everywhere, not just at the ends, so "commit work ;" becomes
  // "COMMITWORK" and matches, while "commit comment" does not.
  std::string t = base::upperAscii(text);
  t.erase(std::remove_if(t.begin(), t.end(), [](unsigned char c) { return std::isspace(c) || c == ';'; }),
          t.end());
  return t == word || t == word + "WORK";
}

// Data definition (CREATE, ALTER, DROP ...): the engine commits before and after it, as Oracle does.
bool isDataDefinition(const std::string& text) {
  // The list decides which statements execute treats as possible commit points and whether a
  // failure means the earlier work was already committed.
  static const char* const kWords[] = {"CREATE", "ALTER",  "DROP",   "TRUNCATE",
                                       "GRANT",  "REVOKE", "RENAME", "COMMENT"};
  const std::string w = firstWord(text);
  return std::any_of(std::begin(kWords), std::end(kWords), [&](const char* k) { return w == k; });
}

// One open session for run and sql.
class Console {
 public:
  // Keeps references to the options, both streams and the environment, so all of them must outlive
  // the Console; no session exists until connect runs.
  Console(const Options& o, std::ostream& out, std::ostream& err, const ConsoleEnvironment& env)
      : o_(o), out_(out), err_(err), env_(env) {}

  // Dispatches on the exact command name; an unknown one throws UsageError, which runDbConsole
  // turns into exit code 2 with the help hint.
  int run() {
    if (o_.command == "create") return create();
    if (o_.command == "run") return runScripts();
    if (o_.command == "sql") return runOne();
    if (o_.command == "aliases") return listAliases();
    if (o_.command == "templates") return templates();
    if (o_.command == "transfer-file") return transferFile();
    if (o_.command == "shell") return shell();
    throw UsageError("unknown command " + o_.command);
  }

 private:
  // Precedence: --data-dir, then the environment value, then the platform default.
  std::string dataDir() const {
    if (o_.dataDir) return *o_.dataDir;
    if (env_.dataDir) return *env_.dataDir;
    return base::defaultDataDir();
  }

  // A password asked by the shell comes first, then --password, then the environment. With none of
  // them, UsageError ends the run with exit 2 before anything logs on.
  std::string password() const {
    if (askedPassword_) return *askedPassword_;
    if (o_.password) return *o_.password;
    if (env_.password) return *env_.password;
    throw UsageError("no password: give --password or set VELARIS_DB_PASSWORD");
  }

  void need(std::size_t n, const char* what) const {
    if (o_.positional.size() < n) throw UsageError(std::string(o_.command) + " needs " + what);
  }

  // Only db::Error is caught here and reported as exit 2. A missing alias or password throws
  // UsageError before the try.
  int create() {
    need(1, "an alias");
    if (o_.positional.size() > 1) throw UsageError("create takes one alias");
    const std::string alias = o_.positional[0];
    const std::string pw = password();
    try {
      const std::string dir = dataDir();
      db::embedded::createDatabase(dir, alias, base::upperAscii(o_.user), pw, o_.replace);
      out_ << "created database " << alias << " in " << db::embedded::aliasFolder(dir, alias) << " (user "
           << base::upperAscii(o_.user) << ")\n";
      return kExitOk;
    } catch (const db::Error& e) {
      err_ << "velaris-db: cannot create " << alias << ": " << e.what() << "\n";
      return kExitNothingRan;
    }
  }

  int listAliases() {
    for (const auto& a : db::embedded::listAliases(dataDir())) out_ << a << "\n";
    return kExitOk;
  }

  int templates() {
    need(1, "a directory");
    return createTransferTemplates(o_.positional[0], out_, err_) ? kExitOk : kExitNothingRan;
  }

  // Hands the user over as typed, without upper-casing it, and returns writeTransferFile's result
  // unchanged as the exit code.
  int transferFile() {
    need(2, "an alias and a structure file");
    if (o_.positional.size() > 3) throw UsageError("transfer-file takes an alias, a structure file and a directory");
    TransferFileRequest r;
    r.dataDir = dataDir();
    r.alias = o_.positional[0];
    r.user = o_.user;
    r.password = password();
    r.structureFile = o_.positional[1];
    if (o_.positional.size() > 2) r.outputDir = o_.positional[2];
    return writeTransferFile(r, out_, err_);
  }

  // Replaces any earlier session. The logon values must be set before setConnected(true), which
  // performs the logon. A failure is reported with the upper-cased user, and callers turn false
  // into exit 2.
  bool connect(const std::string& alias) {
    db::EmbeddedOptions opts;
    opts.dataDir = dataDir();
    session_ = std::make_unique<db::Session>(opts);
    session_->logonUsername = o_.user;
    session_->logonDatabase = alias;
    session_->logonPassword = password();
    try {
      session_->setConnected(true);
      return true;
    } catch (const db::Error& e) {
      err_ << "velaris-db: cannot log on to " << alias << " as " << base::upperAscii(o_.user) << ": "
           << e.what() << "\n";
      return false;
    }
  }

  // velaris-db shell ALIAS (tools/Shell.h).
  int shell() {
    need(1, "an alias");
    if (o_.positional.size() > 1) throw UsageError("shell takes one alias");
    const std::string alias = o_.positional[0];
    // The shell reads statements only from env_.input, so without a stream it stops as a usage
    // error.
    if (!env_.input) throw UsageError("shell needs standard input");
    // A password is asked only when neither --password nor the environment gives one, input is a
    // terminal and an asking function exists. An empty optional from that function stops the run;
    // otherwise password() inside connect decides.
    if (!o_.password && !env_.password && env_.terminal && env_.askPassword) {
      askedPassword_ = env_.askPassword("Password for " + base::upperAscii(o_.user) + "@" + alias + ": ");
      if (!askedPassword_) throw UsageError("no password given");
    }
    if (!connect(alias)) return kExitNothingRan;
    ShellOptions so;
    so.user = o_.user;
    so.alias = alias;
    so.csv = o_.csv;
    so.maps = o_.maps;
    so.binds = o_.binds;
    // On a terminal, lines come from a line-editing reader with the default history file;
    // otherwise they are read plainly from the input stream.
    const auto in = env_.terminal ? terminalLineSource(defaultHistoryFile()) : streamLineSource(*env_.input);
    if (env_.handleInterrupt) installShellInterrupt();
    // A zero result from runShell gives exit 0; any other value gives exit 1.
    return runShell(*session_, so, *in, out_, err_) == 0 ? kExitOk : kExitStatementFailed;
  }

  // Every script is loaded and concatenated before logging on, so an unreadable file (ScriptError)
  // ends with exit 2 before any statement runs; the items of all files then run in order as one
  // transaction.
  int runScripts() {
    need(2, "an alias and at least one script file");
    std::vector<ScriptItem> items;
    try {
      for (std::size_t i = 1; i < o_.positional.size(); ++i) {
        auto part = loadScript(o_.positional[i]);
        items.insert(items.end(), part.begin(), part.end());
      }
    } catch (const ScriptError& e) {
      err_ << "velaris-db: " << e.what() << "\n";
      return kExitNothingRan;
    }
    if (!connect(o_.positional[0])) return kExitNothingRan;
    return execute(items, false);
  }

  int runOne() {
    need(2, "an alias and a statement");
    if (o_.positional.size() > 2) throw UsageError("sql takes one statement (quote it)");
    auto items = splitScriptText(o_.positional[1], "statement", ".");
    if (items.size() != 1) {
      // A lone statement without its ';' is not split into an item by every splitter: take the text.
      items = {ScriptItem{o_.positional[1], "statement", 1}};
    }
    if (!connect(o_.positional[0])) return kExitNothingRan;
    return execute(items, true);
  }

  // Runs items in order, each mapped through --map first and labelled file:line for messages. On
  // the first db::Error it reports, rolls back, explains (scripts only) and returns 1; otherwise a
  // final commit decides between 0 and 1.
  int execute(const std::vector<ScriptItem>& items, bool single) {
    // Where everything before was last committed: a COMMIT, or data definition, which commits the work
    // before it and itself (as in Oracle); empty while the whole run is still undone by a rollback.
    std::string keptThrough;
    for (const auto& item : items) {
      const std::string where = item.file + ":" + std::to_string(item.line);
      const std::string text = o_.maps.empty() ? item.text : mapSchemas(item.text, o_.maps);
      const bool definition = isDataDefinition(text);
      // Captured before the statement runs: a data definition that fails with work pending before
      // it and no transaction open afterwards has committed that earlier work.
      const bool pendingBefore = session_->inTransaction();
      try {
        if (isWord(text, "COMMIT")) {
          session_->commit();
          // continue skips the data-definition check below, which a COMMIT never matches anyway.
          keptThrough = "the COMMIT at " + where;
          continue;
        }
        // A ROLLBACK leaves keptThrough alone, because whatever was committed before it stays
        // committed.
        if (isWord(text, "ROLLBACK")) {
          session_->rollback();
          continue;
        }
        runStatement(text, single);
        // Data definition counts as a commit point only when the session reports no open
        // transaction after it.
        if (definition && !session_->inTransaction()) keptThrough = "the data definition at " + where;
      } catch (const db::Error& e) {
        err_ << where << ": " << e.what() << "\n";
        // Data definition that fails once it runs has committed the work before it already.
        const bool committedBefore = definition && pendingBefore && !session_->inTransaction();
        // Errors from this rollback are dropped so that the statement's own error, already
        // printed, and exit 1 stand.
        try {
          session_->rollback();
        } catch (const db::Error&) {
        }
        // The sql command runs one statement, so the summary of what stayed committed is printed
        // only for scripts.
        if (!single)
          err_ << "velaris-db: stopped; " << stopSummary(keptThrough, committedBefore, where) << "\n";
        return kExitStatementFailed;
      }
    }
    try {
      // Commits whatever the last COMMIT or data definition left pending; a failure here still
      // returns 1.
      session_->commit();
    } catch (const db::Error& e) {
      err_ << "velaris-db: commit failed: " << e.what() << "\n";
      return kExitStatementFailed;
    }
    return kExitOk;
  }

  // What a failed run kept and what it undid.
  static std::string stopSummary(const std::string& keptThrough, bool committedBefore,
                                 const std::string& where) {
    // A failed data definition takes precedence. Otherwise, e.g. COMMIT at a.sql:3 then a failing
    // insert at a.sql:7, the message names "the COMMIT at a.sql:3" as kept.
    if (committedBefore)
      return "the work before the failing data definition at " + where +
             " stays committed (data definition commits before it runs, as in Oracle); the failed statement "
             "itself changed nothing";
    if (keptThrough.empty()) return "all work of the run was rolled back";
    return "the work up to " + keptThrough +
           " stays committed (COMMIT and data definition commit, as in Oracle); any data changes after it "
           "were "
           "rolled back";
  }

  // Each statement gets a fresh Query, and every --bind is declared as a text variable and set on
  // it, whether or not the text uses that name.
  void runStatement(const std::string& text, bool single) {
    db::Query q(*session_);
    q.setSql(text);
    for (const auto& [name, value] : o_.binds) {
      q.declareVariable(name, db::VarType::String);
      q.setVariable(name, value);
    }
    const std::string word = firstWord(text);
    // Queries beginning with SELECT or WITH are opened and read in full, every value as a string
    // looked up by column name, then printed in the chosen format; all other statements are
    // executed.
    if (word == "SELECT" || word == "WITH") {
      q.open();
      ResultTable t;
      for (int i = 0; i < q.fieldCount(); ++i) t.columns.push_back(q.fieldName(i));
      while (!q.eof()) {
        std::vector<std::string> row;
        for (const auto& c : t.columns) row.push_back(q.fieldAsString(c));
        t.rows.push_back(std::move(row));
        q.next();
      }
      q.close();
      printResult(t, o_.csv ? OutputFormat::Csv : OutputFormat::Table, out_);
      return;
    }
    // n is the count execute returns; it is printed only for the sql command and only after the
    // four data-changing words below.
    const auto n = q.execute();
    if (!single) return;
    // After a PL/SQL block each bind is read back from the query and printed with its name
    // upper-cased, so values the block assigned become visible.
    if (word == "BEGIN" || word == "DECLARE") {
      for (const auto& [name, value] : o_.binds)
        out_ << base::upperAscii(name) << " = " << q.getVariableAsString(name) << "\n";
    } else if (word == "INSERT" || word == "UPDATE" || word == "DELETE" || word == "MERGE") {
      out_ << n << (n == 1 ? " row" : " rows") << " processed\n";
    } else {
      out_ << "done\n";
    }
  }

  const Options& o_;
  std::ostream& out_;
  std::ostream& err_;
  const ConsoleEnvironment& env_;
  // Owned here; null until connect succeeds in creating it.
  std::unique_ptr<db::Session> session_;
  // Set only by shell; when present, password() returns it ahead of any other source.
  std::optional<std::string> askedPassword_;
};

}  // namespace

// Order matters: --help is checked before --version, both before the command, and UsageError must
// be caught before std::exception (its base) so that the help hint is printed. Every caught error
// exits with 2.
int runDbConsole(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const ConsoleEnvironment& env) {
  try {
    const Options o = parseArgs(args);
    if (o.help) {
      out << kHelp;
      return kExitOk;
    }
    if (o.version) {
      out << "velaris-db " << VELARIS_VERSION << "\n";
      return kExitOk;
    }
    if (o.command.empty()) throw UsageError("no command given");
    Console console(o, out, err, env);
    return console.run();
  } catch (const UsageError& e) {
    err << "velaris-db: " << e.what() << "\n" << "Try 'velaris-db --help'.\n";
    return kExitNothingRan;
  } catch (const db::Error& e) {
    err << "velaris-db: " << e.what() << "\n";
    return kExitNothingRan;
  } catch (const std::exception& e) {
    err << "velaris-db: " << e.what() << "\n";
    return kExitNothingRan;
  }
}

}  // namespace velaris::tools
