// Object privileges between sessions: a statement a session holds prepared is checked again when another
// session revokes or grants, for reads (outside a transaction as well as inside one) and writes; deleting
// the current row of a query needs DELETE.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "TestDatabase.h"
#include "db/Error.h"
#include "db/embedded/Database.h"

namespace db {
namespace {

using test::exec;
using test::rows;
using test::TestDatabase;

int errorCode(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.code();
  }
  return -1;
}

class Privileges : public ::testing::Test {
 protected:
  Privileges() : admin(db.connect()) {
    exec(*admin, "create user omra identified by omra");
    exec(*admin, "create user ravido identified by ravido");
    exec(*admin, "create table omra.t (id number(10) primary key, code varchar2(10))");
    exec(*admin, "insert into omra.t values (1, 'ena')");
    admin->commit();
    ravido = db.connect("RAVIDO", "RAVIDO");
  }
  TestDatabase db;
  std::unique_ptr<Session> admin;
  std::unique_ptr<Session> ravido;
};

TEST_F(Privileges, PreparedStatementsAreCheckedAgainAfterAnotherSessionChangesThem) {
  Query read(*ravido), write(*ravido);
  read.sqlAdd("select code from omra.t");
  write.sqlAdd("insert into omra.t (id, code) values (:id, 'nova')");
  write.declareVariable("id", VarType::Integer);
  EXPECT_EQ(errorCode([&] { read.open(); }), 942);

  exec(*admin, "grant select, insert on omra.t to ravido");
  read.open();  // refused before: the grant of the other session counts at once
  EXPECT_FALSE(read.eof());
  read.close();
  write.setVariable("id", std::int64_t{2});
  EXPECT_EQ(write.execute(), 1);
  ravido->commit();

  // The same prepared statements, after a REVOKE by the administrator's session.
  exec(*admin, "revoke select on omra.t from ravido");
  EXPECT_EQ(errorCode([&] { read.open(); }), 1031);  // it may still insert: the table is there for it
  write.setVariable("id", std::int64_t{3});
  EXPECT_EQ(write.execute(), 1);
  // Inside its own transaction, too.
  EXPECT_EQ(errorCode([&] { read.open(); }), 1031);
  ravido->commit();
  exec(*admin, "revoke insert on omra.t from ravido");
  write.setVariable("id", std::int64_t{4});
  EXPECT_EQ(errorCode([&] { write.execute(); }), 942);
  EXPECT_EQ(test::rows(*admin, "select count(*) from omra.t"), std::vector<std::string>{"3"});
}

TEST_F(Privileges, DeletingTheCurrentRowNeedsDelete) {
  exec(*admin, "grant select on omra.t to ravido");
  Query q(*ravido);
  q.sqlAdd("select id from omra.t");
  q.open();
  ASSERT_FALSE(q.eof());
  EXPECT_EQ(errorCode([&] { q.deleteCurrent(); }), 1031);
  q.close();
  exec(*admin, "grant delete on omra.t to ravido");
  q.open();
  q.deleteCurrent();
  EXPECT_EQ(test::rows(*admin, "select count(*) from omra.t"), std::vector<std::string>{"0"});
}

// The first user of a database is its administrator, whatever its name; it may not be dropped.
TEST(Administrator, IsTheFirstUser) {
  TestDatabase db("ADM");
  auto system = db.connect();
  exec(*system, "create user omra identified by omra");
  exec(*system, "create table omra.t (x number)");
  auto omra = db.connect("OMRA", "OMRA");
  EXPECT_EQ(errorCode([&] { exec(*omra, "create user x identified by x"); }), 1031);
  EXPECT_EQ(errorCode([&] { exec(*omra, "drop user system cascade"); }), 1031);
  EXPECT_EQ(errorCode([&] { exec(*system, "drop user system cascade"); }), 1031);
  EXPECT_EQ(test::rows(*system, "select count(*) from omra.t"), std::vector<std::string>{"0"});
}

// A database made before object privileges: opening it adds them without closing anything that worked (the
// objects that exist stay everybody's); objects made afterwards are their owners' alone.
TEST(PrivilegesUpgrade, ADatabaseFromBeforeKeepsItsObjectsOpenAndClosesNewOnes) {
  TestDatabase db;
  {
    auto admin = db.connect();
    exec(*admin, "create user omra identified by omra");
    exec(*admin, "create user ravido identified by ravido");
    exec(*admin, "create table omra.t (id number(10) primary key)");
    exec(*admin, "create sequence omra.s");
    admin->commit();
  }
  {
    // What such a file lacks: the privileges table and its dictionary view.
    sqlite3* raw = nullptr;
    const std::string file = embedded::aliasFolder(db.dir.path(), db.alias) + "/" + embedded::kDatabaseFileName;
    ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(raw,
                                "DROP TABLE velaris_privileges; DROP VIEW \"SYS.ALL_TAB_PRIVS\"; "
                                "DELETE FROM velaris_columns WHERE owner = 'SYS' AND table_name = 'ALL_TAB_PRIVS'; "
                                "DELETE FROM velaris_tables WHERE owner = 'SYS' AND name = 'ALL_TAB_PRIVS';",
                                nullptr, nullptr, &err);
    EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(raw);
  }
  auto ravido = db.connect("RAVIDO", "RAVIDO");
  exec(*ravido, "insert into omra.t values (1)");
  EXPECT_EQ(rows(*ravido, "select count(*) from omra.t"), std::vector<std::string>{"1"});
  EXPECT_EQ(rows(*ravido, "select omra.s.nextval from dual"), std::vector<std::string>{"1"});
  ravido->commit();

  auto omra = db.connect("OMRA", "OMRA");
  exec(*omra, "create table omra.nova (id number(10))");
  EXPECT_EQ(errorCode([&] { rows(*ravido, "select count(*) from omra.nova"); }), 942);
  exec(*omra, "revoke all on omra.t from public");
  EXPECT_EQ(errorCode([&] { rows(*ravido, "select count(*) from omra.t"); }), 942);
}

}  // namespace
}  // namespace db
