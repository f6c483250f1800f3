// db::Session — one database session (the original's Oracle session object).
//
// A session is given a logon user, password and alias, and is connected by setConnected(true). Statements
// (db::Query) are bound to one session and run inside its transaction until commit() or rollback().
// Failures throw db::Error with Oracle's code and text (ORA-01017 for a wrong user or password, ORA-12154
// for an unknown alias, ...). The backend behind a session is chosen when it is created; the embedded
// engine (db/embedded) is the default.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "db/Error.h"
#include "db/Value.h"

namespace base {
class Env;
}

namespace db {

class Backend;  // the engine behind a session (db/Backend.h)
class Lob;

// Where the embedded engine keeps its databases and how durable a commit is.
struct EmbeddedOptions {
  // Directory that holds one folder per alias, chosen by the program at start-up (base::defaultDataDir).
  // Empty: no databases (no aliases; a logon fails with ORA-12154).
  std::string dataDir;
  // true: every commit is synced to disk (survives a crash of the machine). false: faster commits that
  // survive a crash of the process but may lose the last commits on a power failure.
  bool syncEveryCommit = true;
  // How long a writer waits for another process holding the database, in milliseconds.
  int busyTimeoutMs = 10000;
  // The decimal separator of the number texts tasks read (fieldAsString, getVariableAsString).
  char decimalSeparator = '.';
  // The platform whose clock SYSDATE reads (and TO_DATE's default year and month); nullptr: the
  // process's (base::Env::defaultEnv()). A test hands in a base::FaultEnv to stop the clock. Not owned.
  base::Env* env = nullptr;
};

class Session {
 public:
  explicit Session(EmbeddedOptions options = {});
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Logon data, used by the next setConnected(true).
  std::string logonUsername;
  std::string logonPassword;
  std::string logonDatabase;

  // true connects (disconnecting first when connected), false disconnects (uncommitted work is rolled back).
  void setConnected(bool connected);
  bool connected() const;

  void commit();
  void rollback();
  // true while the session's transaction is open: work since the last commit (a COMMIT, or data
  // definition, which commits before and after itself as in Oracle) that a rollback would undo.
  bool inTransaction() const;
  // Asks the statement running now (in another thread, or interrupted by a signal handler) to stop; it fails
  // with ORA-01013. Safe to call from a signal handler; does nothing while no statement runs. (The embedded
  // engine then rolls back the whole open transaction when the statement was writing.)
  void cancel();

  // The aliases this backend can connect to: sorted, without duplicates.
  std::vector<std::string> aliases() const;

  // A temporary CLOB locator, to be bound with Query::setComplexVariable and filled by RETURNING ... INTO.
  std::shared_ptr<Lob> createTemporaryLob();

  const EmbeddedOptions& options() const { return options_; }
  Backend& backend();  // for db::Query and the engine's own tools

 private:
  EmbeddedOptions options_;
  std::unique_ptr<Backend> backend_;
};

// A CLOB locator. After a RETURNING ... INTO that bound it, it points at one column of one row; write()
// stores text there (inside the current transaction). It is invalid after commit or rollback.
class Lob {
 public:
  virtual ~Lob() = default;
  virtual void write(const std::string& text) = 0;
  virtual std::string read() const = 0;
  virtual bool valid() const = 0;
};

}  // namespace db
