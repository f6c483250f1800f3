// Speed of the embedded engine through db::Query beside SQLite driven directly with the same durability
// settings, in the same run and on the same disk: lookups by key through one prepared statement, and
// inserts each followed by a commit (with and without a sync per commit). Prints rates and ratios.
//
// The machine is shared, so each measurement without a sync per commit runs in three rounds, engine and
// SQLite alternating, and the best round of each side is reported.
//
// Usage: velaris_db_bench [lookups] [inserts] [work directory]
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "db/Query.h"
#include "db/Session.h"
#include "db/embedded/Database.h"
#include "db/embedded/sql/Translator.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRows = 10000;
constexpr int kRounds = 3;

// Wall-clock seconds since the given point; only the inserts use it.
double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// The lookups are timed by the thread's CPU time: on a shared machine the wall clock also counts the time
// other processes hold the cores, which says nothing about either side. (Inserts with a sync per commit
// wait for the disk, so they keep the wall clock.)
double cpuNow() {
  // Seconds of CPU time used by the calling thread alone, so time spent waiting or descheduled is
  // not counted.
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Counts SQLITE_OK, SQLITE_DONE and SQLITE_ROW as success, so the same helper fits exec, step and
// open; any other code prints SQLite's message and ends the process.
void check(int rc, sqlite3* db, const char* what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
    std::exit(1);
  }
}

// ------------------------------------------------------------------------------------------ direct

struct Direct {
  sqlite3* db = nullptr;
  // WAL journal on both runs; only the synchronous level changes, FULL when sync is set and NORMAL
  // otherwise. CREATE IF NOT EXISTS lets the constructor run on a file that already holds the
  // table.
  explicit Direct(const std::string& file, bool sync) {
    check(sqlite3_open(file.c_str(), &db), db, "open");
    std::string pragmas = std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=") + (sync ? "FULL" : "NORMAL") + ";";
    check(sqlite3_exec(db, pragmas.c_str(), nullptr, nullptr, nullptr), db, "pragmas");
    check(sqlite3_exec(db,
                       "CREATE TABLE IF NOT EXISTS t (id INT NOT NULL, code VARCHAR2, amount NUMBER, datum DATE, "
                       "PRIMARY KEY (id));",
                       nullptr, nullptr, nullptr),
          db, "create");
  }
  ~Direct() { sqlite3_close(db); }

  // Loads ids 1..kRows in a single transaction, so the load costs one commit. SQLITE_TRANSIENT
  // makes SQLite copy the code text, which matters because the string is destroyed at the end of
  // each iteration.
  void fill() {
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* s;
    sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?, ?, ?, '2024-03-05 00:00:00')", -1, &s, nullptr);
    for (int i = 1; i <= kRows; ++i) {
      std::string code = "C";
      code += std::to_string(i);
      sqlite3_bind_int(s, 1, i);
      sqlite3_bind_text(s, 2, code.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_double(s, 3, i * 1.5);
      check(sqlite3_step(s), db, "fill");
      sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }

  // The statement is prepared once and rebound per lookup; keys cycle through 1..kRows, e.g. i =
  // 10000 gives id 1 again. Each column is read to match the engine side, and testing the sum
  // keeps those reads from being dropped. Returns lookups per CPU second.
  double lookups(int n) {
    sqlite3_stmt* s;
    sqlite3_prepare_v3(db, "SELECT code, amount, datum FROM t WHERE id = ?", -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    long long sum = 0;
    const double t0 = cpuNow();
    for (int i = 0; i < n; ++i) {
      sqlite3_bind_int(s, 1, i % kRows + 1);
      while (sqlite3_step(s) == SQLITE_ROW) {
        sum += sqlite3_column_bytes(s, 0);  // read the row as a client would
        sum += static_cast<long long>(sqlite3_column_double(s, 1));
        sum += sqlite3_column_bytes(s, 2);
      }
      sqlite3_reset(s);
    }
    double secs = cpuNow() - t0;
    sqlite3_finalize(s);
    if (sum == 42) std::puts("");
    return n / secs;
  }

  // Each row gets its own BEGIN IMMEDIATE and COMMIT, so the rate is commits per wall second. Ids
  // start at 1000000 + round * n, e.g. n = 100000, round 2, i = 5 gives 1200005, so rounds never
  // reuse a key and never touch the filled ids 1..kRows.
  double inserts(int n, int round) {
    sqlite3_stmt *s, *begin, *commit;
    sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?, ?, ?, '2024-03-05 00:00:00')", -1, &s, nullptr);
    sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr);
    sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
    auto t0 = Clock::now();
    for (int i = 0; i < n; ++i) {
      check(sqlite3_step(begin), db, "begin");
      sqlite3_reset(begin);
      std::string code = "N";
      code += std::to_string(i);
      sqlite3_bind_int(s, 1, 1000000 + round * n + i);
      sqlite3_bind_text(s, 2, code.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_double(s, 3, i * 0.5);
      check(sqlite3_step(s), db, "insert");
      sqlite3_reset(s);
      check(sqlite3_step(commit), db, "commit");
      sqlite3_reset(commit);
    }
    double secs = seconds(t0);
    sqlite3_finalize(s);
    sqlite3_finalize(begin);
    sqlite3_finalize(commit);
    return n / secs;
  }
};

// ------------------------------------------------------------------------------------------ engine

struct Engine {
  db::Session session;
  // Logs on with the alias and credentials that main passes to createDatabase; the session is
  // connected before any Query is built on it.
  explicit Engine(const std::string& dataDir, bool sync) : session(options(dataDir, sync)) {
    session.logonUsername = "SYSTEM";
    session.logonPassword = "MANAGER";
    session.logonDatabase = "BENCH";
    session.setConnected(true);
  }
  static db::EmbeddedOptions options(const std::string& dataDir, bool sync) {
    db::EmbeddedOptions o;
    o.dataDir = dataDir;
    o.syncEveryCommit = sync;
    return o;
  }

  // Mirrors Direct::fill: one statement reused with new variable values for each row, and a single
  // commit after all kRows rows.
  void fill() {
    db::Query q(session);
    q.setSql("create table t (id number(10) not null, code varchar2(20), amount number(14,4), datum date, "
             "constraint t_pk primary key (id))");
    q.execute();
    q.setSql("insert into t (id, code, amount, datum) values (:id, :code, :amount, to_date('05.03.2024','DD.MM.YYYY'))");
    q.declareVariable("id", db::VarType::Integer);
    q.declareVariable("code", db::VarType::String);
    q.declareVariable("amount", db::VarType::Float);
    for (int i = 1; i <= kRows; ++i) {
      q.setVariable("id", i);
      std::string code = "C";
      code += std::to_string(i);
      q.setVariable("code", code);
      q.setVariable("amount", i * 1.5);
      q.execute();
    }
    session.commit();
  }

  // Each key is a full open, walk to eof and close cycle, and the date is read as text, matching
  // the three column reads on the SQLite side. Timed by thread CPU time like Direct::lookups.
  double lookups(int n) {
    db::Query q(session);
    q.setSql("select code, amount, datum from t where id = :id");
    q.declareVariable("id", db::VarType::Integer);
    long long sum = 0;
    const double t0 = cpuNow();
    for (int i = 0; i < n; ++i) {
      q.setVariable("id", i % kRows + 1);
      q.open();
      for (; !q.eof(); q.next()) {
        sum += static_cast<long long>(q.fieldAsString("code").size());
        sum += static_cast<long long>(q.fieldAsFloat("amount"));
        sum += static_cast<long long>(q.fieldAsString("datum").size());
      }
      q.close();
    }
    double secs = cpuNow() - t0;
    if (sum == 42) std::puts("");
    return n / secs;
  }

  // Same id scheme and values as Direct::inserts, with session.commit after every execute, so each
  // row is one durable commit when syncEveryCommit is set.
  double inserts(int n, int round) {
    db::Query q(session);
    q.setSql("insert into t (id, code, amount, datum) values (:id, :code, :amount, to_date('05.03.2024','DD.MM.YYYY'))");
    q.declareVariable("id", db::VarType::Integer);
    q.declareVariable("code", db::VarType::String);
    q.declareVariable("amount", db::VarType::Float);
    auto t0 = Clock::now();
    for (int i = 0; i < n; ++i) {
      q.setVariable("id", 1000000 + round * n + i);
      std::string code = "N";
      code += std::to_string(i);
      q.setVariable("code", code);
      q.setVariable("amount", i * 0.5);
      q.execute();
      session.commit();
    }
    return n / seconds(t0);
  }
};

}  // namespace

int main(int argc, char** argv) {
  // Counts come from atoi, so the defaults apply only when an argument is absent.
  int lookups = argc > 1 ? std::atoi(argv[1]) : 100000;
  int inserts = argc > 2 ? std::atoi(argv[2]) : 100000;
  fs::path work = argc > 3 ? fs::path(argv[3]) : fs::temp_directory_path() / "velaris-db-bench";
  fs::remove_all(work);
  fs::create_directories(work);
  std::printf("%-34s %14s %14s %8s\n", "", "engine/s", "sqlite/s", "ratio");
  // The NORMAL pass runs first, then FULL. Each pass deletes and refills both stores, so the FULL
  // pass starts from the same kRows rows and its round 0 ids do not collide with those inserted by
  // the earlier pass.
  for (bool sync : {false, true}) {
    fs::remove_all(work / "engine");
    fs::remove_all(work / "direct");
    fs::create_directories(work / "direct");
    // The database must exist on disk before Engine's session connects to it.
    db::embedded::createDatabase((work / "engine").string(), "BENCH", "SYSTEM", "MANAGER");
    Engine engine((work / "engine").string(), sync);
    Direct direct((work / "direct" / "direct.sqlite").string(), sync);
    engine.fill();
    direct.fill();
    const char* mode = sync ? "synchronous FULL" : "synchronous NORMAL";
    // Lookups are measured only in the NORMAL pass, since they commit nothing and the sync setting
    // does not touch them.
    if (!sync) {
      double e = 0, d = 0;
      for (int r = 0; r < kRounds; ++r) {
        // The engine goes first in every round, and each side keeps its best rate across the
        // rounds.
        e = std::max(e, engine.lookups(lookups));
        d = std::max(d, direct.lookups(lookups));
      }
      // The ratio is SQLite's rate divided by the engine's, so a value above 1 means SQLite was
      // faster.
      std::printf("%-34s %14.0f %14.0f %8.2f\n", "lookups by key (prepared, CPU)", e, d, d / e);
    }
    double e = 0, d = 0;
    // With a sync per commit the disk's fsync rate decides; one round keeps the run short.
    for (int r = 0; r < (sync ? 1 : kRounds); ++r) {
      e = std::max(e, engine.inserts(inserts, r));
      // Each round adds n rows to both tables, so later rounds insert into larger tables than
      // round 0.
      d = std::max(d, direct.inserts(inserts, r));
    }
    std::string label = std::string("insert + commit, ") + mode;
    std::printf("%-34s %14.0f %14.0f %8.2f\n", label.c_str(), e, d, d / e);
  }
  // Removes the whole work directory, including a directory given on the command line.
  fs::remove_all(work);
  return 0;
}
