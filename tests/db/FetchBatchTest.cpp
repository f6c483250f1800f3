// A query hands out its rows in batches of setFetchRows() rows, so a long result never sits in memory at
// once, and the rows stay one snapshot of the moment it was opened: whatever this session or another one
// writes while the query is being read does not show in it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestDatabase.h"
#include "db/embedded/Database.h"

namespace db {
namespace {

using test::exec;
using test::rows;

class FetchBatch : public ::testing::Test {
 protected:
  void SetUp() override {
    s = db.connect();
    embedded::applyDdl(*s, test::table("SYSTEM", "T", {"ID NUMBER(10) NOT NULL", "CODE VARCHAR2(10)", "DATUM DATE"},
                                       {{embedded::sql::ConstraintDef::Kind::PrimaryKey, "T_PK", {"ID"}}}));
  }
  void fill(int n) {
    Query ins(*s);
    ins.setSql("insert into t (id, code, datum) values (:id, :code, to_date('05.03.2024','DD.MM.YYYY'))");
    ins.declareVariable("id", VarType::Integer);
    ins.declareVariable("code", VarType::String);
    for (int i = 1; i <= n; ++i) {
      ins.setVariable("id", i);
      ins.setVariable("code", "C" + std::to_string(i));
      ins.execute();
    }
    s->commit();
  }
  // Reads the open query to its end, calling `during` before each next().
  std::vector<std::string> readAll(Query& q, const std::function<void(int)>& during = {}) {
    std::vector<std::string> seen;
    for (int i = 0; !q.eof(); ++i) {
      seen.push_back(q.fieldAsString("ID") + ":" + q.fieldAsString("CODE") + ":" + q.fieldAsString("DATUM"));
      if (during) during(i);
      q.next();
    }
    return seen;
  }
  static std::vector<std::string> expected(int n) {
    std::vector<std::string> v;
    for (int i = 1; i <= n; ++i) v.push_back(std::to_string(i) + ":C" + std::to_string(i) + ":05.03.2024");
    return v;
  }

  test::TestDatabase db;
  std::unique_ptr<Session> s;
};

// Every row once, in order, whatever the result's size against the batch: none, fewer, exactly one or two
// batches, one more than a batch.
TEST_F(FetchBatch, EveryRowOnceAcrossBatchBoundaries) {
  fill(21);
  for (int total : {0, 1, 9, 10, 11, 20, 21}) {
    Query q(*s);
    q.setFetchRows(10);
    q.setSql("select id, code, datum from t where id <= :n order by id");
    q.declareVariable("n", VarType::Integer);
    q.setVariable("n", total);
    q.open();
    EXPECT_EQ(readAll(q), expected(total)) << total;
    EXPECT_THROW(q.next(), Error);  // past the end
  }
}

// Writes of the same session, committed or not, and a commit of another session made while the query is
// being read do not change what it returns; the writes themselves take effect, and other statements see
// them.
TEST_F(FetchBatch, RowsStayTheSnapshotOfTheOpen) {
  fill(25);
  auto other = db.connect();
  Query q(*s);
  q.setFetchRows(10);
  q.setSql("select id, code, datum from t order by id");
  q.open();
  const auto seen = readAll(q, [&](int i) {
    if (i == 3) exec(*s, "update t set code = 'CHANGED'");
    if (i == 12) exec(*s, "delete from t where id > 20");
    if (i == 13) s->commit();
    if (i == 15) {
      exec(*other, "insert into t (id, code) values (100, 'OTHER')");
      other->commit();
    }
    // A statement run meanwhile reads the latest committed state, not the open query's snapshot.
    if (i == 16) {
      EXPECT_EQ(rows(*s, "select code from t where id = 100"), std::vector<std::string>{"OTHER"});
    }
  });
  EXPECT_EQ(seen, expected(25));
  EXPECT_EQ(rows(*s, "select count(*), min(code), max(id) from t"), std::vector<std::string>{"21|CHANGED|100"});

  // Read in batches with nothing else in between, the query does not see another session's commit either.
  exec(*s, "delete from t where id > 20");
  s->commit();
  Query r(*s);
  r.setFetchRows(4);
  r.setSql("select id, code, datum from t order by id");
  r.open();
  std::vector<std::string> codes;
  for (; !r.eof(); r.next()) {
    codes.push_back(r.fieldAsString("CODE"));
    if (codes.size() == 2) {
      exec(*other, "update t set code = 'LATER'");
      exec(*other, "insert into t (id, code) values (101, 'OTHER')");
      other->commit();
    }
  }
  EXPECT_EQ(codes, std::vector<std::string>(20, "CHANGED"));
  EXPECT_EQ(rows(*s, "select count(*), min(code) from t"), std::vector<std::string>{"21|LATER"});
}

// Two queries of the same text share one prepared statement: opening the second one leaves the first with
// all its rows. Closing a query in the middle ends it; the session goes on.
TEST_F(FetchBatch, QueriesOfOneTextAndClosingInTheMiddle) {
  fill(30);
  const char* sql = "select id, code, datum from t where id > :von order by id";
  Query a(*s), b(*s);
  for (Query* q : {&a, &b}) {
    q->setFetchRows(7);
    q->setSql(sql);
    q->declareVariable("von", VarType::Integer);
  }
  a.setVariable("von", 0);
  a.open();
  a.next();
  b.setVariable("von", 20);
  b.open();
  const auto all = expected(30);
  EXPECT_EQ(readAll(b), std::vector<std::string>(all.begin() + 20, all.end()));
  EXPECT_EQ(readAll(a), std::vector<std::string>(all.begin() + 1, all.end()));

  Query c(*s);
  c.setFetchRows(5);
  c.setSql("select id from t order by id");
  c.open();
  for (int i = 0; i < 7; ++i) c.next();
  EXPECT_EQ(c.fieldAsInteger("ID"), 8);
  c.close();
  exec(*s, "delete from t where id > 10");
  s->commit();
  EXPECT_EQ(rows(*s, "select count(*) from t"), std::vector<std::string>{"10"});
}

// A row that fails to convert stops the query when it is reached, as a fetch does: after the rows before
// it, whether they came in batches or all at once because another statement ran meanwhile (which itself
// succeeds). The query is closed then.
TEST_F(FetchBatch, AFailingRowStopsTheQueryWhereItIs) {
  fill(30);
  exec(*s, "update t set code = 'CX' where id = 15");
  s->commit();
  for (bool otherStatement : {false, true}) {
    Query q(*s);
    q.setFetchRows(10);
    q.setSql("select id, to_number(substr(code, 2)) n from t order by id");
    q.open();
    int read = 0, code = 0;
    try {
      for (; !q.eof(); q.next()) {
        ++read;
        if (otherStatement && read == 3) {
          EXPECT_EQ(rows(*s, "select count(*) from t"), std::vector<std::string>{"30"});
        }
      }
    } catch (const Error& e) {
      code = e.code();
    }
    EXPECT_EQ(code, 1722) << otherStatement;
    EXPECT_EQ(read, 14) << otherStatement;
    EXPECT_FALSE(q.active());
  }
}

// Deleting the current row at the end of a batch stands the query on the first row of the next one.
TEST_F(FetchBatch, DeleteCurrentAtTheEndOfABatch) {
  fill(12);
  Query q(*s);
  q.setFetchRows(4);
  q.setSql("select t.rowid, t.id from t order by id");
  q.open();
  std::vector<std::int64_t> kept;
  while (!q.eof()) {
    if (q.fieldAsInteger("ID") % 4 == 0) {
      q.deleteCurrent();
    } else {
      kept.push_back(q.fieldAsInteger("ID"));
      q.next();
    }
  }
  EXPECT_EQ(kept, (std::vector<std::int64_t>{1, 2, 3, 5, 6, 7, 9, 10, 11}));
  EXPECT_EQ(rows(*s, "select count(*) from t"), std::vector<std::string>{"9"});
}

}  // namespace
}  // namespace db
