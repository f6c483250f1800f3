// velaris-db shell (see Shell.h): statement assembly, console commands, execution on one session, the
// terminal (libedit) and the Ctrl+C handling.
#include "tools/Shell.h"

#include <editline/readline.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "base/Text.h"
#include "db/Error.h"
#include "db/Query.h"
#include "db/Session.h"
#include "tools/ResultPrinter.h"

namespace velaris::tools {

namespace {

// runStatement sets this only while a statement runs. interruptShell, called from the signal
// handler, therefore cancels through the session only then, and never at the prompt.
std::atomic<db::Session*> g_running{nullptr};  // the session while a statement runs
// Set by interruptShell and cleared before each terminal read and each statement. TerminalLines
// checks it after readline to tell Ctrl+C from the end of input.
volatile sig_atomic_t g_interrupted = 0;

void onSigint(int) { interruptShell(); }

std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// Collects up to n upper-cased words of letters, digits and '_', skipping blanks and '(' between
// them and stopping at any other character. For n = 3, "(select x.y" gives {"SELECT", "X"}.
std::vector<std::string> words(const std::string& text, std::size_t n) {
  std::vector<std::string> w;
  std::size_t i = 0;
  while (w.size() < n) {
    while (i < text.size() && (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == '(')) ++i;
    std::size_t j = i;
    while (j < text.size() && (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '_')) ++j;
    if (j == i) break;
    w.push_back(base::upperAscii(text.substr(i, j - i)));
    i = j;
  }
  return w;
}

std::string firstWord(const std::string& text) {
  const auto w = words(text, 1);
  return w.empty() ? std::string() : w[0];
}

// A PL/SQL block or stored code: ends only with a line "/", since its own lines end with ';'.
bool isBlock(const std::string& text) {
  // Five words are enough for the longest head checked, CREATE OR REPLACE EDITIONABLE PROCEDURE.
  const auto w = words(text, 5);
  if (w.empty()) return false;
  if (w[0] == "BEGIN" || w[0] == "DECLARE") return true;
  if (w[0] != "CREATE") return false;
  std::size_t k = 1;
  // For "create or replace trigger t", k moves from 1 to 3 and w[3] is TRIGGER, so the text is a
  // block. "CREATE OR REPLACE VIEW" is not.
  if (k + 1 < w.size() && w[k] == "OR" && w[k + 1] == "REPLACE") k += 2;
  if (k < w.size() && (w[k] == "EDITIONABLE" || w[k] == "NONEDITIONABLE")) ++k;
  if (k >= w.size()) return false;
  return w[k] == "PROCEDURE" || w[k] == "FUNCTION" || w[k] == "PACKAGE" || w[k] == "TRIGGER" || w[k] == "TYPE";
}

bool isDataDefinition(const std::string& text) {
  static const std::set<std::string> kWords = {"CREATE", "ALTER", "DROP", "TRUNCATE", "GRANT", "REVOKE", "RENAME", "COMMENT"};
  // execute declares no bind variables for these statements, so a ":NEW" inside a CREATE TRIGGER
  // body stays plain text.
  return kWords.count(firstWord(text)) > 0;
}

// COMMIT [WORK] or ROLLBACK [WORK], with or without ';'.
bool isWord(const std::string& text, const std::string& word) {
  std::string t = base::upperAscii(text);
  // All blanks and ';' are removed before comparing, so "commit work ;" becomes "COMMITWORK" and
  // matches.
  t.erase(std::remove_if(t.begin(), t.end(), [](unsigned char c) { return std::isspace(c) || c == ';'; }), t.end());
  return t == word || t == word + "WORK";
}

// An odd number of quotes: the line end is inside a string literal, so a ';' there ends nothing.
bool insideLiteral(const std::string& text) { return std::count(text.begin(), text.end(), '\'') % 2 == 1; }

// The bind variables a statement names (":NAME"), upper case, outside literals and comments.
std::set<std::string> bindNames(const std::string& text) {
  std::set<std::string> names;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A literal is skipped to its closing quote. In 'it''s' the doubled quote closes and reopens
    // it, which leaves the same characters outside. An unterminated literal ends the scan.
    if (c == '\'') {
      const auto end = text.find('\'', i + 1);
      if (end == std::string::npos) break;
      i = end;
    } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
      i = text.find('\n', i);
      if (i == std::string::npos) break;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      i = text.find("*/", i + 2);
      if (i == std::string::npos) break;
      // After find, i is at '*'. This step moves it to '/', and the loop's ++i then steps past the
      // comment.
      ++i;
    } else if (c == ':' && i + 1 < text.size() &&
               (std::isalpha(static_cast<unsigned char>(text[i + 1])) || text[i + 1] == '_')) {
      // The ':' must be followed by a letter or '_', so ":=" is not taken for a name. "x := :a_1"
      // gives {"A_1"}.
      std::size_t j = i + 1;
      while (j < text.size() && (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '_')) ++j;
      names.insert(base::upperAscii(text.substr(i + 1, j - i - 1)));
      // Using j - 1 makes the loop's ++i land on the first character after the name.
      i = j - 1;
    }
  }
  return names;
}

constexpr const char* kHelp =
    "Statements end with ';' at the end of a line; a PL/SQL block, or any statement, with a line '/'.\n"
    "COMMIT and ROLLBACK end the transaction; leaving rolls back what was not committed.\n"
    "Commands (at the start of a statement, ended by the line):\n"
    "  VARIABLE [name [value]]   set the text bind variable :name (no value: NULL); alone: list them\n"
    "  PRINT [name]              show bind variables (a block's OUT values land there)\n"
    "  SET FORMAT TABLE|CSV      aligned tables or CSV\n"
    "  HELP                      this text\n"
    "  EXIT, QUIT                leave\n"
    "Ctrl+C cancels the running statement, or the statement being typed.\n";

// Gathers lines into a statement, takes console commands at the start of a statement, and runs
// statements on the one session. binds_ keeps the bind variables across all statements of the run.
class Shell {
 public:
  Shell(db::Session& session, const ShellOptions& o, LineSource& in, std::ostream& out, std::ostream& err)
      : session_(session), o_(o), in_(in), out_(out), err_(err), csv_(o.csv) {
    // Names are upper-cased so that --bind x=1 matches ":x" in a statement, since bindNames also
    // upper-cases.
    for (const auto& [name, value] : o.binds) binds_[base::upperAscii(name)] = value;
  }

  int run() {
    std::string buffer;
    int lineNo = 0, startLine = 0;
    for (;;) {
      // The continuation prompt has the main prompt's width: "SCOTT@DB> " is 10 characters, giving
      // seven blanks and "-> ". mainPrompt is never shorter than 3 characters, so the subtraction
      // cannot wrap.
      const std::string prompt = buffer.empty() ? mainPrompt() : std::string(mainPrompt().size() - 3, ' ') + "-> ";
      std::optional<std::string> line = in_.readLine(prompt);
      if (!line) {
        if (in_.cancelled()) {  // Ctrl+C at the prompt: the statement being typed is dropped
          buffer.clear();
          continue;
        }
        break;
      }
      // Cancelled reads are not counted. startLine is the line named in messages for
      // non-interactive input.
      ++lineNo;
      const std::string t = trim(*line);
      if (buffer.empty()) {
        if (t.empty()) continue;
        startLine = lineNo;
        if (t == "/") continue;  // nothing to run again
        // Commands are tried only on a statement's first line, so "exit" inside an unfinished
        // statement is just part of its text.
        if (const auto done = command(t)) {
          if (*done) break;
          continue;
        }
      }
      if (t == "/") {
        // A block keeps its final "END;", while an ordinary statement loses its trailing ';'.
        runStatement(buffer, startLine, !isBlock(buffer));
        buffer.clear();
        continue;
      }
      buffer += *line;
      buffer += '\n';
      // A ';' ends the statement only outside blocks and outside an open literal. After "insert
      // into t values ('a;" the buffer holds one quote, so the line does not run yet.
      if (!isBlock(buffer) && !t.empty() && t.back() == ';' && !insideLiteral(buffer)) {
        runStatement(buffer, startLine, true);
        buffer.clear();
      }
    }
    if (!trim(buffer).empty()) err_ << "velaris-db: the last statement was not ended (';' or '/'); it did not run\n";
    // Errors from this last rollback are ignored, and the note is written either way.
    if (session_.inTransaction()) {
      try {
        session_.rollback();
      } catch (const db::Error&) {
      }
      err_ << "velaris-db: uncommitted work rolled back (COMMIT keeps it)\n";
    }
    // failed_ stays true after any failed statement or command, even when later ones succeed.
    return failed_ ? 1 : 0;
  }

 private:
  std::string mainPrompt() const {
    // The '*' marks an open transaction and is checked anew for every prompt.
    return base::upperAscii(o_.user) + "@" + base::upperAscii(o_.alias) + (session_.inTransaction() ? "*" : "") + "> ";
  }

  // A console command: nullopt when the line is not one; true when the console is to end.
  std::optional<bool> command(const std::string& line) {
    std::string t = line;
    // One trailing ';' is taken off, so "exit;" and "print x;" work too.
    if (!t.empty() && t.back() == ';') t = trim(t.substr(0, t.size() - 1));
    // At most three words are collected, so words after "SET FORMAT CSV" are not looked at.
    const auto w = words(t, 3);
    if (w.empty()) return std::nullopt;
    // "EXIT 1" is not a command and goes on to the buffer as SQL.
    if ((w[0] == "EXIT" || w[0] == "QUIT") && w.size() == 1) return true;
    if (w[0] == "HELP" && w.size() == 1) {
      out_ << kHelp;
      return false;
    }
    if (w[0] == "VAR" || w[0] == "VARIABLE") {
      variable(t);
      return false;
    }
    if (w[0] == "PRINT") {
      print(w.size() > 1 ? w[1] : std::string());
      return false;
    }
    if (w[0] == "SET" && w.size() == 3 && w[1] == "FORMAT" && (w[2] == "CSV" || w[2] == "TABLE")) {
      csv_ = w[2] == "CSV";
      return false;
    }
    // Any other line, such as "SET TRANSACTION READ ONLY", is sent to the database as a statement.
    return std::nullopt;
  }

  void variable(const std::string& t) {
    // VARIABLE name value: the value is the rest of the line; '...' quotes are taken off ('' is a quote).
    std::size_t i = t.find_first_of(" \t");
    if (i == std::string::npos) {
      print({});
      return;
    }
    std::string rest = trim(t.substr(i));
    std::size_t j = 0;
    while (j < rest.size() && (std::isalnum(static_cast<unsigned char>(rest[j])) || rest[j] == '_')) ++j;
    const std::string name = base::upperAscii(rest.substr(0, j));
    // The name must end at a blank or at the line end. "VARIABLE x-y 1" is refused and marks the
    // run as failed.
    if (name.empty() || (j < rest.size() && !std::isspace(static_cast<unsigned char>(rest[j])))) {
      err_ << "velaris-db: VARIABLE needs a name of letters, digits and '_'\n";
      failed_ = true;
      return;
    }
    std::string value = trim(rest.substr(j));
    // For "VARIABLE x 'it''s'" the outer quotes go and each '' becomes one quote, giving it's. A
    // value without both outer quotes is stored as typed, and a missing value stores an empty
    // text.
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') {
      std::string unquoted;
      for (std::size_t k = 1; k + 1 < value.size(); ++k) {
        unquoted += value[k];
        if (value[k] == '\'' && value[k + 1] == '\'') ++k;
      }
      value = unquoted;
    }
    binds_[name] = value;
  }

  void print(const std::string& name) {
    // name arrives upper-cased from words, matching the keys of binds_.
    if (!name.empty() && !binds_.count(name)) {
      err_ << "velaris-db: no bind variable " << name << "\n";
      failed_ = true;
      return;
    }
    ResultTable t;
    t.columns = {"NAME", "VALUE"};
    // Rows come out in the map's sorted order by name.
    for (const auto& [n, v] : binds_)
      if (name.empty() || n == name) t.rows.push_back({n, v});
    printResult(t, csv_ ? OutputFormat::Csv : OutputFormat::Table, out_);
  }

  void runStatement(std::string text, int line, bool dropSemicolon) {
    text = trim(text);
    if (dropSemicolon && !text.empty() && text.back() == ';') text = trim(text.substr(0, text.size() - 1));
    if (text.empty()) return;
    // Mapping runs on the whole statement only after the console has decided where the statement
    // ends.
    if (!o_.maps.empty()) text = mapSchemas(text, o_.maps);
    // Compared after a failure to tell whether the failed statement closed a transaction that was
    // open.
    const bool wasOpen = session_.inTransaction();
    g_interrupted = 0;
    // From here until nullptr is stored again, Ctrl+C cancels this statement.
    g_running.store(&session_);
    try {
      if (isWord(text, "COMMIT")) {
        session_.commit();
        out_ << "Commit complete.\n";
      } else if (isWord(text, "ROLLBACK")) {
        session_.rollback();
        out_ << "Rollback complete.\n";
      } else {
        execute(text);
      }
    } catch (const db::Error& e) {
      failed_ = true;
      if (!in_.interactive()) err_ << "line " << line << ": ";
      err_ << e.what() << "\n";
      if (wasOpen && !session_.inTransaction())
        err_ << "velaris-db: the database rolled back the open transaction with the failed statement\n";
    }
    g_running.store(nullptr);
  }

  void execute(const std::string& text) {
    db::Query q(session_);
    q.setSql(text);
    std::set<std::string> names;
    if (!isDataDefinition(text)) names = bindNames(text);
    // Every name found is declared as text. Its value comes from binds_, or is an empty text when
    // the console has no such variable.
    for (const std::string& name : names) {
      q.declareVariable(name, db::VarType::String);
      const auto it = binds_.find(name);
      q.setVariable(name, it == binds_.end() ? std::string() : it->second);
    }
    const std::string word = firstWord(text);
    // SELECT and WITH are read to the end, and all rows are held in memory before printing. Each
    // cell is fetched by its column name.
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
      printResult(t, csv_ ? OutputFormat::Csv : OutputFormat::Table, out_);
      return;
    }
    const auto n = q.execute();
    // A block's OUT values (and RETURNING ... INTO) are kept for later statements and PRINT.
    for (const std::string& name : names) binds_[name] = q.getVariableAsString(name);
    // The count n is printed only for INSERT, UPDATE, DELETE and MERGE.
    if (word == "INSERT" || word == "UPDATE" || word == "DELETE" || word == "MERGE")
      out_ << n << (n == 1 ? " row" : " rows") << " processed\n";
    else
      out_ << "done\n";
  }

  // The session, options, line source and streams are held by reference, so they must outlive
  // run().
  db::Session& session_;
  const ShellOptions& o_;
  LineSource& in_;
  std::ostream& out_;
  std::ostream& err_;
  bool csv_;
  bool failed_ = false;
  std::map<std::string, std::string> binds_;
};

// No prompt is printed, and a trailing '\r' is dropped so that files with CR LF line ends read
// like LF ones.
class StreamLines : public LineSource {
 public:
  explicit StreamLines(std::istream& in) : in_(in) {}
  std::optional<std::string> readLine(const std::string&) override {
    std::string line;
    if (!std::getline(in_, line)) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }

 private:
  std::istream& in_;
};

class TerminalLines : public LineSource {
 public:
  // With an empty file name no history is read or written.
  explicit TerminalLines(std::string historyFile) : history_(std::move(historyFile)) {
    rl_readline_name = "velaris-db";
    using_history();
    if (!history_.empty()) read_history(history_.c_str());
  }
  ~TerminalLines() override {
    if (history_.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(history_).parent_path(), ec);
    // The file is created with mode 0600 before write_history writes to it. An existing file keeps
    // its mode.
    const int fd = ::open(history_.c_str(), O_WRONLY | O_CREAT, 0600);  // private from its first write on
    if (fd >= 0) ::close(fd);
    write_history(history_.c_str());
    // The history file is cut to its last 2000 entries.
    history_truncate_file(history_.c_str(), 2000);
  }
  std::optional<std::string> readLine(const std::string& prompt) override {
    cancelled_ = false;
    // Cleared before reading, so only a Ctrl+C during this readline cancels the line.
    g_interrupted = 0;
    char* raw = readline(prompt.c_str());
    // After Ctrl+C the partial line is dropped. Returning nullopt with cancelled_ true makes run()
    // clear its buffer instead of ending.
    if (g_interrupted) {
      std::free(raw);
      cancelled_ = true;
      std::fputs("\n", stdout);
      return std::nullopt;
    }
    // End of input (Ctrl+D) also returns nullopt, with cancelled_ false, so run() leaves. The
    // newline puts later messages on a line of their own.
    if (!raw) {
      std::fputs("\n", stdout);
      return std::nullopt;
    }
    std::string line(raw);
    std::free(raw);
    // A statement that sets a password stays out of the history file.
    if (!trim(line).empty() && base::upperAscii(line).find("IDENTIFIED BY") == std::string::npos)
      add_history(line.c_str());
    return line;
  }
  bool cancelled() override { return cancelled_; }
  bool interactive() const override { return true; }

 private:
  std::string history_;
  bool cancelled_ = false;
};

}  // namespace

std::unique_ptr<LineSource> streamLineSource(std::istream& in) { return std::make_unique<StreamLines>(in); }

std::unique_ptr<LineSource> terminalLineSource(const std::string& historyFile) {
  return std::make_unique<TerminalLines>(historyFile);
}

std::string defaultHistoryFile() {
  const char* state = std::getenv("XDG_STATE_HOME");
  // An empty variable counts as unset, and so does an empty HOME.
  if (state && *state) return std::string(state) + "/velaris/velaris-db_history";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.local/state/velaris/velaris-db_history";
  return {};
}

std::optional<std::string> askPasswordNoEcho(const std::string& prompt) {
  // Reads the controlling terminal rather than standard input, so a password can be asked while
  // statements come from a pipe.
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  termios before{};
  const bool terminal = tcgetattr(fd, &before) == 0;
  if (terminal) {
    termios quiet = before;
    // Echo is turned off and canonical mode on, so the line is typed and edited as a whole.
    // TCSAFLUSH also drops input typed before the prompt.
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ICANON;
    tcsetattr(fd, TCSAFLUSH, &quiet);
  }
  [[maybe_unused]] const auto w = ::write(fd, prompt.data(), prompt.size());
  std::string password;
  char c;
  bool ended = false;
  // If tcgetattr failed, the bytes are still read without changing any setting. Reading stops at
  // CR or LF, and end of input after some characters still returns them.
  while (::read(fd, &c, 1) == 1) {
    if (c == '\n' || c == '\r') {
      ended = true;
      break;
    }
    password += c;
  }
  if (terminal) tcsetattr(fd, TCSAFLUSH, &before);
  // Writes the newline that the hidden Enter did not echo.
  [[maybe_unused]] const auto w2 = ::write(fd, "\n", 1);
  ::close(fd);
  // End of input with nothing typed is answered like a missing terminal.
  if (!ended && password.empty()) return std::nullopt;
  return password;
}

int runShell(db::Session& session, const ShellOptions& options, LineSource& in, std::ostream& out,
             std::ostream& err) {
  Shell shell(session, options, in, out, err);
  return shell.run();
}

void interruptShell() {
  // The flag is set first, so a readline in progress sees the cancel. A running statement's
  // session is then cancelled through the atomic pointer.
  g_interrupted = 1;
  if (db::Session* s = g_running.load()) s->cancel();
}

void installShellInterrupt() {
  struct sigaction sa {};
  sa.sa_handler = onSigint;
  // No extra signal is blocked while onSigint runs.
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a read at the prompt returns, and the typed statement is dropped
  sigaction(SIGINT, &sa, nullptr);
}

}  // namespace velaris::tools
