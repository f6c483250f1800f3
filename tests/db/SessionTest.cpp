// db::Session over the embedded engine: creating databases, the alias list, logons and their failures,
// damaged and read-only databases, users and schemas.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "TestDatabase.h"
#include "base/FaultEnv.h"
#include "db/embedded/Database.h"

namespace db {
namespace {

using test::TestDatabase;

int errorCode(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.code();
  }
  return -1;
}

TEST(Aliases, SortedFoldersHoldingADatabase) {
  testsupport::TempDir dir;
  embedded::createDatabase(dir.path(), "zeta", "SYSTEM", "MANAGER");
  embedded::createDatabase(dir.path(), "ALPHA", "SYSTEM", "MANAGER");
  std::filesystem::create_directories(dir.path() + "/EMPTY");  // no database inside: not an alias
  EmbeddedOptions o;
  o.dataDir = dir.path();
  Session s(o);
  EXPECT_EQ(s.aliases(), (std::vector<std::string>{"ALPHA", "ZETA"}));
  EXPECT_THROW(embedded::createDatabase(dir.path(), "ALPHA", "SYSTEM", "MANAGER"), Error);
  EXPECT_NO_THROW(embedded::createDatabase(dir.path(), "ALPHA", "SYSTEM", "OTHER", true));
  EXPECT_THROW(embedded::createDatabase(dir.path(), "../x", "SYSTEM", "MANAGER"), Error);
}

// A database holds password hashes and stored passwords: its folders are created 0700 and its files 0600
// whatever the umask (here none at all), the write-ahead log and shared-memory files included.
TEST(Aliases, NewDatabasesAreReadableByTheirOwnerOnly) {
  testsupport::TempDir dir;
  const std::string data = dir.path() + "/data/databases";
  const mode_t prej = ::umask(0);
  embedded::createDatabase(data, "ALPHA", "SYSTEM", "MANAGER");
  EmbeddedOptions o;
  o.dataDir = data;
  Session s(o);
  s.logonUsername = "SYSTEM";
  s.logonPassword = "MANAGER";
  s.logonDatabase = "ALPHA";
  s.setConnected(true);
  ::umask(prej);
  auto mode = [](const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
  };
  for (const std::string& folder : {dir.path() + "/data", data, data + "/ALPHA"}) EXPECT_EQ(mode(folder), 0700u) << folder;
  for (const char* file : {"database.sqlite", "database.sqlite-wal", "database.sqlite-shm"})
    EXPECT_EQ(mode(data + "/ALPHA/" + file), 0600u) << file;
}

// The database layer is always told where the databases are; it never looks at the environment.
TEST(DataDir, OnlyTheGivenDirectoryIsUsed) {
  testsupport::TempDir dir;
  embedded::createDatabase(dir.path(), "ALPHA", "SYSTEM", "MANAGER");
  setenv("VELARIS_DATA_DIR", dir.path().c_str(), 1);
  Session s{EmbeddedOptions{}};
  EXPECT_TRUE(s.aliases().empty());
  s.logonUsername = "SYSTEM";
  s.logonPassword = "MANAGER";
  s.logonDatabase = "ALPHA";
  EXPECT_EQ(errorCode([&] { s.setConnected(true); }), 12154);
  unsetenv("VELARIS_DATA_DIR");
}

TEST(Logon, SucceedsAndFailsWithOracleMessages) {
  TestDatabase db;
  auto s = db.connect();
  EXPECT_TRUE(s->connected());
  EXPECT_EQ(test::rows(*s, "select user from dual"), std::vector<std::string>{"SYSTEM"});
  s->setConnected(false);
  EXPECT_FALSE(s->connected());

  struct Case {
    const char* user;
    const char* password;
    const char* alias;
    int code;
  };
  const Case cases[] = {
      {"SYSTEM", "wrong", "TEST", 1017}, {"NOBODY", "MANAGER", "TEST", 1017}, {"SYS", "", "TEST", 1017},
      {"SYSTEM", "MANAGER", "NOWHERE", 12154}, {"SYSTEM", "MANAGER", "", 12154},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.user) + "/" + c.password + "@" + c.alias);
    Session t(db.options());
    t.logonUsername = c.user;
    t.logonPassword = c.password;
    t.logonDatabase = c.alias;
    EXPECT_EQ(errorCode([&] { t.setConnected(true); }), c.code);
    EXPECT_FALSE(t.connected());
  }
  // User and alias are matched without regard to case; so is the password (stored entries are upper case).
  Session t(db.options());
  t.logonUsername = "system";
  t.logonPassword = "manager";
  t.logonDatabase = "test";
  EXPECT_NO_THROW(t.setConnected(true));
}

TEST(Logon, NotConnectedStatementsFail) {
  TestDatabase db;
  Session s(db.options());
  Query q(s);
  q.setSql("select 1 from dual");
  EXPECT_EQ(errorCode([&] { q.open(); }), 3114);
  EXPECT_THROW(s.createTemporaryLob(), Error);
}

TEST(Logon, DamagedOrReadOnlyDatabaseIsAClearError) {
  TestDatabase db;
  std::string file = db.dir.path() + "/TEST/" + embedded::kDatabaseFileName;
  {
    // Not a database at all.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << std::string(8192, 'x');
  }
  Session s(db.options());
  s.logonUsername = "SYSTEM";
  s.logonPassword = "MANAGER";
  s.logonDatabase = "TEST";
  try {
    s.setConnected(true);
    FAIL() << "connected to a damaged database";
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), 0);
    EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
  }
  EXPECT_FALSE(s.connected());
}

TEST(Logon, ReadOnlyDatabase) {
  if (geteuid() == 0) GTEST_SKIP() << "root can write to read-only files";
  TestDatabase db;
  std::string folder = db.dir.path() + "/TEST";
  chmod((folder + "/" + embedded::kDatabaseFileName).c_str(), 0444);
  chmod(folder.c_str(), 0555);
  Session s(db.options());
  s.logonUsername = "SYSTEM";
  s.logonPassword = "MANAGER";
  s.logonDatabase = "TEST";
  EXPECT_THROW(s.setConnected(true), Error);
  chmod(folder.c_str(), 0755);
}

TEST(Transactions, DisconnectRollsBackReconnectSeesCommittedWork) {
  TestDatabase db;
  auto s = db.connect();
  embedded::applyDdl(*s, test::table("SYSTEM", "T", {"A NUMBER(5)"}));
  test::exec(*s, "insert into t (a) values (1)");
  s->commit();
  test::exec(*s, "insert into t (a) values (2)");
  // Another session reads only what was committed.
  auto other = db.connect();
  EXPECT_EQ(test::rows(*other, "select a from t"), std::vector<std::string>{"1"});
  s->setConnected(true);  // reconnecting disconnects first: the uncommitted row is gone
  EXPECT_EQ(test::rows(*s, "select a from t"), std::vector<std::string>{"1"});
  test::exec(*s, "insert into t (a) values (3)");
  s->setConnected(false);
  EXPECT_EQ(test::rows(*other, "select a from t"), std::vector<std::string>{"1"});
}

TEST(Users, CreateUserMakesASchemaAnyUserMayUse) {
  TestDatabase db;
  auto admin = db.connect();
  embedded::sql::CreateUser u;
  u.name = "OMRA";
  u.password = "Secret1";
  embedded::applyDdl(*admin, u);
  embedded::applyDdl(*admin, test::table("OMRA", "T", {"A NUMBER(5)", "B VARCHAR2(10)"}));
  test::exec(*admin, "insert into omra.t (a, b) values (1, 'x')");
  admin->commit();

  auto omra = db.connect("OMRA", "SECRET1");
  // Unqualified names resolve in the user's own schema.
  EXPECT_EQ(test::rows(*omra, "select a, b from t"), std::vector<std::string>{"1|x"});
  EXPECT_EQ(errorCode([&] { embedded::applyDdl(*admin, u); }), 1920);
  EXPECT_EQ(errorCode([&] { test::rows(*admin, "select * from t"); }), 942);
}

// SYSDATE is the clock of the session's platform (EmbeddedOptions::env): stopped, it gives that exact
// moment, in a query, a block and a stored default alike; TO_DATE takes the year and month a format
// leaves out from the same clock.
TEST(Clock, SysdateReadsTheSessionsClock) {
  base::FaultEnv env;
  env.setClock(base::DateTime{1999, 12, 31, 23, 59, 58});
  EmbeddedOptions options;
  options.env = &env;
  TestDatabase db("CLOCK", options);
  auto s = db.connect();
  EXPECT_EQ(test::rows(*s, "select sysdate, to_char(sysdate, 'YYYYMMDD HH24MISS') from dual"),
            std::vector<std::string>{"31.12.1999 23:59:58|19991231 235958"});
  EXPECT_EQ(test::rows(*s, "select to_date('05', 'DD') from dual"), std::vector<std::string>{"05.12.1999"});
  test::exec(*s, "create table stamp (id number, at date default sysdate)");
  test::exec(*s, "insert into stamp (id) values (1)");
  EXPECT_EQ(test::rows(*s, "select at from stamp"), std::vector<std::string>{"31.12.1999 23:59:58"});
  Query q(*s);
  q.setSql("begin :now := sysdate; end;");
  q.declareVariable("now", VarType::Date);
  q.execute();
  EXPECT_EQ(q.getVariableAsString("now"), "31.12.1999 23:59:58");
  // The clock moves on: the next statement sees the new moment.
  env.setClock(base::DateTime{2024, 3, 5, 0, 0, 0});
  EXPECT_EQ(test::rows(*s, "select sysdate from dual"), std::vector<std::string>{"05.03.2024"});
}

}  // namespace
}  // namespace db
