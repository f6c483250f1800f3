// Durability and locking between processes: a process killed during a stream of committed inserts leaves
// every committed row and no uncommitted one; a second writer waits for the busy timeout and then fails
// cleanly with ORA-00054, while readers go on reading the committed state.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestDatabase.h"
#include "db/embedded/Database.h"

namespace db {
namespace {

using test::exec;
using test::rows;

void makeTable(test::TestDatabase& db) {
  auto s = db.connect();
  embedded::applyDdl(*s, test::table("SYSTEM", "T", {"K NUMBER(10) NOT NULL", "P CHAR(1) NOT NULL"},
                                     {{embedded::sql::ConstraintDef::Kind::PrimaryKey, "T_PK", {"K", "P"}}}));
}

// With and without a sync per commit: a killed process (not a failed machine) loses nothing committed
// either way.
class KilledWriter : public ::testing::TestWithParam<bool> {};

TEST_P(KilledWriter, LeavesOnlyCommittedWork) {
  EmbeddedOptions options;
  options.syncEveryCommit = GetParam();
  test::TestDatabase db("TEST", options);
  makeTable(db);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    try {
      auto s = db.connect();
      Query a(*s), b(*s);
      a.setSql("insert into t (k, p) values (:k, 'a')");
      b.setSql("insert into t (k, p) values (:k, 'b')");
      a.declareVariable("k", VarType::Integer);
      b.declareVariable("k", VarType::Integer);
      for (std::int64_t k = 1;; ++k) {
        a.setVariable("k", k);
        b.setVariable("k", k);
        a.execute();
        b.execute();
        s->commit();
        if (write(fds[1], &k, sizeof k) != sizeof k) _exit(3);
      }
    } catch (...) {
      _exit(2);
    }
  }
  close(fds[1]);
  std::int64_t acked = 0, k = 0;
  while (acked < 300 && read(fds[0], &k, sizeof k) == sizeof k) acked = k;
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  while (read(fds[0], &k, sizeof k) == sizeof k) acked = k;
  close(fds[0]);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;

  auto s = db.connect();
  // Never half a transaction, every acknowledged commit there, at most one commit beyond it.
  EXPECT_TRUE(rows(*s, "select k from t group by k having count(*) <> 2").empty());
  std::int64_t top = std::stoll(rows(*s, "select max(k) from t").at(0));
  EXPECT_GE(top, acked);
  EXPECT_LE(top, acked + 1);
  EXPECT_EQ(rows(*s, "select count(*) from t").at(0), std::to_string(2 * top));
}

INSTANTIATE_TEST_SUITE_P(Durability, KilledWriter, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "SyncFull" : "SyncNormal"; });

TEST(Process, SecondWriterWaitsThenFailsCleanly) {
  test::TestDatabase db;
  makeTable(db);
  int ready[2], go[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(ready[0]);
    close(go[1]);
    try {
      auto s = db.connect();
      exec(*s, "insert into t (k, p) values (1, 'a')");  // holds the write lock until the commit
      char c = 'x';
      if (write(ready[1], &c, 1) != 1) _exit(3);
      if (read(go[0], &c, 1) != 1) _exit(3);
      s->commit();
      _exit(0);
    } catch (...) {
      _exit(2);
    }
  }
  close(ready[1]);
  close(go[0]);
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);

  EmbeddedOptions shortWait = db.options();
  shortWait.busyTimeoutMs = 200;
  Session w(shortWait);
  w.logonUsername = "SYSTEM";
  w.logonPassword = "MANAGER";
  w.logonDatabase = "TEST";
  w.setConnected(true);
  try {
    exec(w, "insert into t (k, p) values (2, 'a')");
    ADD_FAILURE() << "the second writer did not wait for the first";
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), 54) << e.what();
  }
  // Readers see the committed state meanwhile.
  EXPECT_EQ(rows(w, "select count(*) from t"), std::vector<std::string>{"0"});
  ASSERT_EQ(write(go[1], "g", 1), 1);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  exec(w, "insert into t (k, p) values (2, 'a')");
  w.commit();
  EXPECT_EQ(rows(w, "select count(*) from t"), std::vector<std::string>{"2"});
}

// SELECT ... FOR UPDATE locks until commit or rollback: the engine takes the write lock for it, so another
// writer waits (and here, with a short timeout, fails) until the first session commits.
TEST(Locking, ForUpdateQueryHoldsTheWriteLockUntilCommit) {
  test::TestDatabase db;
  makeTable(db);
  auto a = db.connect();
  EmbeddedOptions shortWait = db.options();
  shortWait.busyTimeoutMs = 100;
  Session b(shortWait);
  b.logonUsername = "SYSTEM";
  b.logonPassword = "MANAGER";
  b.logonDatabase = "TEST";
  b.setConnected(true);
  EXPECT_TRUE(rows(*a, "select k from t for update").empty());
  try {
    exec(b, "insert into t (k, p) values (1, 'a')");
    ADD_FAILURE() << "the FOR UPDATE query did not lock";
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), 54) << e.what();
  }
  a->commit();
  EXPECT_EQ(exec(b, "insert into t (k, p) values (1, 'a')"), 1);
  b.commit();
  // A plain query takes no lock.
  EXPECT_EQ(rows(*a, "select count(*) from t"), std::vector<std::string>{"1"});
  EXPECT_EQ(exec(b, "insert into t (k, p) values (2, 'a')"), 1);
  b.commit();
}

}  // namespace
}  // namespace db
