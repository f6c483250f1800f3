// db::Query through each operation the tasks rely on: SQL lines, variables of every kind, open / eof /
// next / fields, execute, out variables of blocks, CLOB locators filled by RETURNING ... INTO, deleting
// the current row of a FOR UPDATE query; and the errors of bad use.
#include <gtest/gtest.h>

#include <functional>

#include "TestDatabase.h"
#include "db/embedded/Database.h"

namespace db {
namespace {

using test::exec;
using test::rows;

int errorCode(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.code();
  }
  return -1;
}

class QueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s = db.connect();
    embedded::sql::CreateUser u;
    u.name = "OMRA";
    u.password = "OMRA";
    embedded::applyDdl(*s, u);
    embedded::applyDdl(*s, test::table("OMRA", "T",
                                       {"ID NUMBER(10) NOT NULL", "CODE VARCHAR2(10)", "KLJUC CHAR(5)",
                                        "AMOUNT NUMBER(14,4)", "DATUM DATE", "DOC CLOB", "USER_IPL VARCHAR2(30)"},
                                       {{embedded::sql::ConstraintDef::Kind::PrimaryKey, "T_PK", {"ID"}},
                                        {embedded::sql::ConstraintDef::Kind::Unique, "T_UK", {"CODE"}}}));
    embedded::applyDdl(*s, embedded::sql::CreateRoutine{"OMRA.GETSEQUENCE", true, "KEY_GENERATOR", false});
    embedded::applyDdl(*s, embedded::sql::CreateRoutine{"OMRA.PCKLOGPARAM.INITPARAM", false, "LOG_PARAM_INIT", false});
    embedded::applyDdl(*s, embedded::sql::CreateRoutine{"OMRA.PCKLOGPARAM.GETUSER", true, "LOG_PARAM_USER", false});
    exec(*s, "insert into omra.t (id, code, kljuc, amount, datum) values (1, 'A', 'K1', 12.50, "
             "to_date('05.03.2024','DD.MM.YYYY'))");
    exec(*s, "insert into omra.t (id, code, kljuc, amount, datum) values (2, 'B', 'K2', 85, "
             "to_date('05.03.2024 14:07:09','DD.MM.YYYY HH24:MI:SS'))");
    exec(*s, "insert into omra.t (id, code) values (3, 'C')");
    s->commit();
  }

  test::TestDatabase db;
  std::unique_ptr<Session> s;
};

TEST_F(QueryTest, LinesVariablesAndFields) {
  Query q(*s);
  q.sqlAdd("select id, code, kljuc, amount, datum");
  q.sqlAdd("  from omra.t where id >= :First order by id");
  EXPECT_EQ(q.sqlText(), "select id, code, kljuc, amount, datum\n  from omra.t where id >= :First order by id");
  q.declareVariable("first", VarType::Integer);
  EXPECT_TRUE(q.hasVariable("FIRST"));
  EXPECT_EQ(errorCode([&] { q.declareVariable("FIRST", VarType::String); }), 0);
  q.setVariable("First", "1");
  q.setFetchRows(1000);
  q.open();
  ASSERT_TRUE(q.active());
  ASSERT_FALSE(q.eof());
  EXPECT_EQ(q.fieldCount(), 5);
  EXPECT_EQ(q.fieldName(1), "CODE");
  EXPECT_EQ(q.fieldAsString("id"), "1");
  EXPECT_EQ(q.fieldAsString("KLJUC"), "K1   ");  // CHAR(5) comes back blank-padded
  EXPECT_EQ(q.fieldAsString("amount"), "12.5");
  EXPECT_DOUBLE_EQ(q.fieldAsFloat("amount"), 12.5);
  EXPECT_EQ(q.fieldAsInteger("amount"), 12);
  EXPECT_EQ(q.fieldAsString("datum"), "05.03.2024");
  EXPECT_EQ(errorCode([&] { q.fieldAsString("nope"); }), 904);
  q.next();
  EXPECT_EQ(q.fieldAsString("amount"), "85");
  EXPECT_EQ(q.fieldAsString("datum"), "05.03.2024 14:07:09");
  q.next();
  EXPECT_TRUE(q.fieldIsNull("amount"));
  EXPECT_EQ(q.fieldAsString("amount"), "");
  EXPECT_EQ(q.fieldAsInteger("amount"), 0);
  q.next();
  EXPECT_TRUE(q.eof());
  EXPECT_EQ(errorCode([&] { q.next(); }), 0);  // fetching past the end
  EXPECT_EQ(errorCode([&] { q.fieldAsString("id"); }), 0);
  q.close();
  EXPECT_FALSE(q.active());

  // Reopening with another value only rebinds.
  q.setVariable("FIRST", std::int64_t{3});
  q.open();
  EXPECT_EQ(q.fieldAsString("CODE"), "C");
  q.deleteVariable("first");
  EXPECT_EQ(errorCode([&] { q.open(); }), 1008);  // a bind without its variable
  EXPECT_EQ(errorCode([&] { q.deleteVariable("first"); }), 0);
  EXPECT_EQ(errorCode([&] { q.setVariable("missing", 1); }), 0);
}

TEST_F(QueryTest, ResetLeavesTheQueryAsNew) {
  Query q(*s);
  q.setSql("select code from omra.t where id = :id");
  q.declareVariable("id", VarType::Integer);
  q.setVariable("id", std::int64_t{2});
  q.open();
  ASSERT_EQ(q.fieldAsString("code"), "B");
  q.reset();
  EXPECT_FALSE(q.active());
  EXPECT_TRUE(q.eof());
  EXPECT_EQ(q.sqlText(), "");
  EXPECT_FALSE(q.hasVariable("id"));
  // The same name can be declared again, with another kind, for the next statement.
  q.setSql("select count(*) n from omra.t where code = :id");
  q.declareVariable("id", VarType::String);
  q.setVariable("id", "C");
  q.open();
  EXPECT_EQ(q.fieldAsString("n"), "1");
  // A reset query that is run again without new text has nothing to run.
  q.reset();
  EXPECT_NE(errorCode([&] { q.open(); }), -1);
}

// Fields are found by name in the statement open now: after new text with the columns in another order,
// and after data definition changed what "*" stands for, the same names give the right values.
TEST_F(QueryTest, FieldsFollowTheColumnsOfTheStatementOpenNow) {
  exec(*s, "create table omra.u (x number)");
  Query q(*s);
  for (const char* sql : {"select id, code from omra.t where id = 2", "select code, id from omra.t where id = 2",
                          "select * from omra.t where id = 2"}) {
    q.setSql(sql);
    q.execute();  // run first without opening: the fields are found afresh all the same
    for (int i = 0; i < 2; ++i) {
      q.open();
      EXPECT_EQ(q.fieldAsString("CODE") + "/" + q.fieldAsString("id"), "B/2") << sql;
    }
  }
  q.setSql("select * from omra.u");
  for (const char* ddl : {"create table omra.u (a varchar2(5), b varchar2(5))",
                          "create table omra.u (b varchar2(5), a varchar2(5))"}) {
    exec(*s, "drop table omra.u");
    exec(*s, ddl);
    exec(*s, "insert into omra.u (a, b) values ('A', 'B')");
    q.open();
    EXPECT_EQ(q.fieldAsString("a") + q.fieldAsString("b"), "AB") << ddl;
  }
}

TEST_F(QueryTest, VariableKindsAndConversions) {
  Query q(*s);
  q.setSql("insert into omra.t (id, code, kljuc, amount, datum) values (:id, :code, :kljuc, :amount, :datum)");
  q.declareVariable("id", VarType::Integer);
  q.declareVariable("code", VarType::String);
  q.declareVariable("kljuc", VarType::String);
  q.declareVariable("amount", VarType::Float);
  q.declareVariable("datum", VarType::Date);
  EXPECT_EQ(errorCode([&] { q.setVariable("id", "x1"); }), 1722);
  EXPECT_EQ(errorCode([&] { q.setVariable("datum", "31.02.2024"); }), 1839);
  q.setVariable("id", 10);
  q.setVariable("code", "");  // '' binds as NULL
  q.setVariable("kljuc", "K");
  q.setVariable("amount", 0.5);
  q.setVariable("datum", "6.3.2024 8:05");
  EXPECT_EQ(q.execute(), 1);
  EXPECT_EQ(q.rowsProcessed(), 1);
  EXPECT_EQ(q.getVariableAsString("datum"), "06.03.2024 08:05:00");
  EXPECT_EQ(rows(*s, "select code, kljuc, amount, datum from omra.t where id = 10"),
            std::vector<std::string>{"|K    |0.5|06.03.2024 08:05:00"});
  EXPECT_EQ(rows(*s, "select count(*) from omra.t where code is null"), std::vector<std::string>{"1"});
  q.setVariableNull("kljuc");
  q.setVariable("id", 11);
  q.execute();
  EXPECT_EQ(rows(*s, "select count(*) from omra.t where kljuc is null"), std::vector<std::string>{"2"});
}

TEST_F(QueryTest, BlockOutVariableAndProcedureCall) {
  Query q(*s);
  q.sqlAdd("begin");
  q.sqlAdd(" omra.pckLogParam.initParam('ARD'); ");
  q.sqlAdd("end; ");
  EXPECT_EQ(q.execute(), 1);

  Query seq(*s);
  seq.setSql("begin :naslednji:=omra.getSequence('T'); end;");
  seq.declareVariable("naslednji", VarType::Integer);
  seq.open();  // a block may be opened, as the tasks do
  // The key generator never hands out a key at or below one stored in the table's key column.
  EXPECT_EQ(std::get<std::int64_t>(seq.getVariable("NASLEDNJI").raw()), 4);
  seq.execute();
  EXPECT_EQ(seq.getVariableAsString("naslednji"), "5");
  // Inside SQL, too.
  exec(*s, "insert into omra.t (id, code, user_ipl) values (omra.getSequence('T'), 'D', omra.pckLogParam.getUser)");
  EXPECT_EQ(rows(*s, "select id, user_ipl from omra.t where code = 'D'"), std::vector<std::string>{"6|ARD:SYSTEM"});
  // Keys are transactional: a rolled-back key may come again, a committed one never.
  s->commit();
  seq.execute();
  EXPECT_EQ(seq.getVariableAsString("naslednji"), "7");
}

TEST_F(QueryTest, ClobLocatorFilledByReturningAndWrittenBeforeCommit) {
  std::shared_ptr<Lob> lob = s->createTemporaryLob();
  Query q(*s);
  q.sqlAdd("insert into omra.t (id, code, doc) values (:id, 'X', empty_clob())");
  q.sqlAdd(" returning doc into :xml__003");
  q.declareVariable("id", VarType::Integer);
  q.declareVariable("XML__003", VarType::Clob);
  q.setVariable("id", 20);
  q.setComplexVariable("XML__003", lob);
  EXPECT_EQ(q.execute(), 1);
  ASSERT_TRUE(lob->valid());
  EXPECT_EQ(lob->read(), "");  // EMPTY_CLOB() is empty, not NULL
  EXPECT_EQ(rows(*s, "select count(*) from omra.t where doc is not null and id = 20"), std::vector<std::string>{"1"});
  std::string doc = "<xml>" + std::string(100000, 'd') + "č</xml>";
  lob->write(doc);
  s->commit();
  EXPECT_FALSE(lob->valid());
  EXPECT_EQ(errorCode([&] { lob->write("late"); }), 22990);
  EXPECT_EQ(rows(*s, "select doc from omra.t where id = 20"), std::vector<std::string>{doc});

  // UPDATE ... RETURNING, and a rollback that takes the written text away.
  auto lob2 = s->createTemporaryLob();
  Query u(*s);
  u.setSql("update omra.t set doc = empty_clob() where id = :id returning doc into :d");
  u.declareVariable("id", VarType::Integer);
  u.declareVariable("d", VarType::Clob);
  u.setVariable("id", 20);
  u.setComplexVariable("d", lob2);
  EXPECT_EQ(u.execute(), 1);
  lob2->write("changed");
  EXPECT_EQ(lob2->read(), "changed");
  s->rollback();
  EXPECT_FALSE(lob2->valid());
  EXPECT_EQ(rows(*s, "select doc from omra.t where id = 20"), std::vector<std::string>{doc});
}

TEST_F(QueryTest, ReturningIntoPlainVariable) {
  Query q(*s);
  q.setSql("update omra.t set amount = amount * 2 where id = :id returning amount into :a");
  q.declareVariable("id", VarType::Integer);
  q.declareVariable("a", VarType::Float);
  q.setVariable("id", 1);
  q.execute();
  EXPECT_EQ(q.getVariableAsString("a"), "25");
  q.setVariable("id", 99);  // no row: the variable keeps what it had
  EXPECT_EQ(q.execute(), 0);
  EXPECT_EQ(q.getVariableAsString("a"), "25");
}

TEST_F(QueryTest, DeleteCurrentRowOfForUpdateQuery) {
  Query q(*s);
  q.sqlAdd("select grp.rowid, grp.id, grp.code from omra.t grp ");
  q.sqlAdd(" where grp.id > 0 for update");
  q.open();
  std::vector<std::string> kept;
  while (!q.eof()) {
    if (q.fieldAsString("CODE") == "B") {
      q.deleteCurrent();  // moves to the following row
    } else {
      kept.push_back(q.fieldAsString("code"));
      q.next();
    }
  }
  EXPECT_EQ(kept, (std::vector<std::string>{"A", "C"}));
  s->commit();
  EXPECT_EQ(rows(*s, "select code from omra.t order by id"), (std::vector<std::string>{"A", "C"}));
  q.close();
  EXPECT_EQ(errorCode([&] { q.deleteCurrent(); }), 0);
}

TEST_F(QueryTest, ConstraintErrorsAndStatementAtomicity) {
  EXPECT_EQ(errorCode([&] { exec(*s, "insert into omra.t (id, code) values (7, 'A')"); }), 1);
  try {
    exec(*s, "insert into omra.t (id, code) values (1, 'Z')");
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "ORA-00001: unique constraint (OMRA.T_PK) violated");
  }
  try {
    exec(*s, "insert into omra.t (code) values ('Z')");
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "ORA-01400: cannot insert NULL into (\"OMRA\".\"T\".\"ID\")");
  }
  try {
    exec(*s, "update omra.t set id = null where id = 1");
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "ORA-01407: cannot update (\"OMRA\".\"T\".\"ID\") to NULL");
  }
  EXPECT_EQ(errorCode([&] { exec(*s, "insert into omra.t (id, kljuc) values (8, 'TOOLONG')"); }), 12899);
  // A failed statement undoes only itself: earlier uncommitted work stays.
  exec(*s, "update omra.t set amount = 1 where id = 3");
  EXPECT_EQ(errorCode([&] { exec(*s, "update omra.t set code = 'SAME'"); }), 1);
  EXPECT_EQ(rows(*s, "select code, amount from omra.t order by id"),
            (std::vector<std::string>{"A|12.5", "B|85", "C|1"}));
  // A failing block undoes its own earlier steps.
  EXPECT_EQ(errorCode([&] {
              exec(*s, "begin update omra.t set amount = 2 where id = 3; insert into omra.t (id) values (1); end;");
            }),
            1);
  EXPECT_EQ(rows(*s, "select amount from omra.t where id = 3"), std::vector<std::string>{"1"});
  s->rollback();
  EXPECT_EQ(rows(*s, "select amount from omra.t where id = 3"), std::vector<std::string>{""});
}

TEST_F(QueryTest, TriggersStampAndCanBeDisabled) {
  embedded::sql::CreateTrigger t;
  t.owner = "OMRA";
  t.name = "BTT";
  t.tableOwner = "OMRA";
  t.table = "T";
  t.onInsert = t.onUpdate = true;
  t.assignments = {{"DATUM", "ora_store_date(ora_sysdate())"},
                   {"USER_IPL", "ora_store_varchar(ora_call('OMRA.PCKLOGPARAM.GETUSER'), 30, 'OMRA', 'T', 'USER_IPL')"}};
  embedded::applyDdl(*s, t);
  exec(*s, "update omra.t set code = 'C2' where id = 3");
  EXPECT_EQ(rows(*s, "select user_ipl, case when datum is null then 'N' else 'D' end from omra.t where id = 3"),
            std::vector<std::string>{"SYSTEM|D"});
  embedded::applyDdl(*s, embedded::sql::AlterTrigger{"OMRA", "BTT", false});
  exec(*s, "insert into omra.t (id, code) values (30, 'Q')");
  EXPECT_EQ(rows(*s, "select count(*) from omra.t where id = 30 and user_ipl is null and datum is null"),
            std::vector<std::string>{"1"});
  embedded::applyDdl(*s, embedded::sql::AlterTrigger{"OMRA", "BTT", true});
  exec(*s, "insert into omra.t (id, code) values (31, 'R')");
  EXPECT_EQ(rows(*s, "select user_ipl from omra.t where id = 31"), std::vector<std::string>{"SYSTEM"});
  EXPECT_EQ(errorCode([&] { embedded::applyDdl(*s, embedded::sql::AlterTrigger{"OMRA", "NOPE", true}); }), 4080);
}

}  // namespace
}  // namespace db

namespace db {
namespace {

// The decimal separator of the number texts tasks read is a setting of the session; number variables
// accept it in the texts they are given.
TEST(DecimalSeparator, ConfiguredSeparatorInTexts) {
  EmbeddedOptions options;
  options.decimalSeparator = ',';
  test::TestDatabase db("TEST", options);
  auto s = db.connect();
  embedded::applyDdl(*s, test::table("SYSTEM", "N", {"A NUMBER(10,2)"}));
  Query q(*s);
  q.setSql("insert into n (a) values (:a)");
  q.declareVariable("a", VarType::Float);
  q.setVariable("a", "12,5");
  q.execute();
  EXPECT_EQ(q.getVariableAsString("a"), "12,5");
  EXPECT_EQ(test::rows(*s, "select a, a / 4 from n"), std::vector<std::string>{"12,5|3,125"});
}

}  // namespace
}  // namespace db
