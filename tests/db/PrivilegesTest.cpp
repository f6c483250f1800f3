// Object privileges between sessions: a statement a session holds prepared is checked again when another
// session revokes or grants, for reads (outside a transaction as well as inside one) and writes; deleting
// the current row of a query needs DELETE.
#include <gtest/gtest.h>

#include "TestDatabase.h"
#include "db/Error.h"

namespace db {
namespace {

using test::exec;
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

}  // namespace
}  // namespace db
