// Indexes the engine's lookups rely on: a function-based index (an expression key) is built as a SQLite
// expression index that the translated lookup actually uses, and it keeps Oracle's results.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "TestDatabase.h"
#include "db/embedded/Database.h"
#include "db/embedded/Script.h"

namespace db {
namespace {

namespace fs = std::filesystem;
using test::exec;
using test::rows;

// The served schema, as an installation is set up.
void runServedSchema(Session& s) {
  const fs::path path = fs::path(VELARIS_SOURCE_DIR) / "schema" / "served.sql";
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path;
  std::stringstream text;
  text << in.rdbuf();
  embedded::ScriptOptions options;
  options.baseDir = path.parent_path().string();
  options.fileName = "served.sql";
  for (const auto& step : embedded::runScript(s, text.str(), options))
    ASSERT_FALSE(step.failed()) << step.file << ":" << step.line << ": " << step.error;
}

// The code-list refresh finds and updates a value by its list and its key without trailing blanks; on the
// served schema both statements search the function-based index with both terms, not the list alone.
TEST(FunctionBasedIndex, CodeListLookupsUseTheServedIndex) {
  test::TestDatabase db;
  auto s = db.connect();
  runServedSchema(*s);
  for (const char* sql :
       {"select * from omra.kg000ss0 where sifra000=:s000 and rTrim(kljuc000)=:kljuc000 order by stat_000 desc",
        "update omra.kg000ss0 set opis_000=:opis_000,opis1000=:opis1000,stat_000='1'   where sifra000=:sifra000 "
        "and rTrim(kljuc000)=:kljuc000"}) {
    const std::string plan = embedded::queryPlan(*s, sql);
    EXPECT_NE(plan.find("USING INDEX index:OMRA.KG000SS0_RTRIM (SIFRA000=? AND <expr>=?)"), std::string::npos)
        << sql << "\n" << plan;
  }
}

// Every refresh looks up each record's row by its code or by the keys of a link. On the served schema none
// of those lookups reads a whole table: each searches an index, by the columns it compares.
TEST(ServedSchemaIndexes, PerRecordLookupsSearchAnIndex) {
  test::TestDatabase db;
  auto s = db.connect();
  runServedSchema(*s);
  struct Case {
    const char* sql;
    const char* search;  // the plan's step for the looked-up table
  };
  const Case cases[] = {
      {"select sifra055 from omra.ka055hc0 where code_055=:code_055", "KA055HC0_CODE (CODE_055=?)"},
      {"select * from omra.ka061grp where code_061=:KODA order by stat_061 desc", "KA061GRP_CODE (CODE_061=?)"},
      {"select sifra060 from omra.ka060ak0 where code_060=:code_060", "KA060AK0_CODE (CODE_060=?)"},
      {"select sifra023 from omra.ka023grp where code_023=:code_023", "KA023GRP_CODE (CODE_023=?)"},
      {"select * from omra.po061grp where sifra061=:sifra061 and sifra060=:sifra060",
       "PO061GRP_GRP (SIFRA061=? AND SIFRA060=?)"},
      {"select po.* from omra.po061spg po where sifra061=:sifra061 and sifra031=:sifra031",
       "PO061SPG_GRP (SIFRA061=? AND SIFRA031=?)"},
      {"select po.* from omra.po065hc0 po where sifra061=:sifra061 and sifra055=:sifra055",
       "PO065HC0_GRP (SIFRA061=? AND SIFRA055=?)"},
      {"select ka.* from omra.ka055lab ka where ka.sifra055=:sifra055", "KA055LAB_HC (SIFRA055=?)"},
      {"update omra.ka055lab set izvid055=:izvid055 where sifra055=:sifra055", "KA055LAB_HC (SIFRA055=?)"},
      {"select * from omra.po055shc where sifna055=:sifna055", "PO055SHC_NA (SIFNA055=?)"},
      {"select * from omra.ka900rep where desc_900=:desc_900 and stat_900='1'", "KA900REP_DESC (DESC_900=?)"},
      {"select * from omra.ka901rat where sifra900=:sifra900 and ordin901=:ordin901 and stat_901='1'",
       "KA901RAT_REP (SIFRA900=? AND ORDIN901=?)"},
      {"select * from omra.ka902rpr where sifra900=:sifra900 and desc_902=:desc_902 and stat_902='1'",
       "KA902RPR_REP (SIFRA900=? AND DESC_902=?)"},
  };
  for (const Case& c : cases) {
    const std::string plan = embedded::queryPlan(*s, c.sql);
    EXPECT_NE(plan.find(std::string("INDEX index:OMRA.") + c.search), std::string::npos) << c.sql << "\n" << plan;
    EXPECT_EQ(plan.find("SCAN"), std::string::npos) << c.sql << "\n" << plan;
  }
}

class ExpressionKey : public ::testing::Test {
 protected:
  void SetUp() override {
    s = db.connect();
    exec(*s, "create user omra identified by omra");
    exec(*s, "create table omra.t (id number(10) not null, code varchar2(10), kljuc char(6), "
             "constraint t_uk unique (code, kljuc))");
  }
  test::TestDatabase db;
  std::unique_ptr<Session> s;
};

// The results through the index are Oracle's: a CHAR key is found by its text without the padding, an
// all-blank key trims to NULL and is found by no comparison, and a bound value with blanks finds nothing.
TEST_F(ExpressionKey, LookupThroughTheIndexKeepsOracleResults) {
  exec(*s, "create index omra.t_rk on omra.t (code, rtrim(kljuc))");
  exec(*s, "insert into omra.t values (1, 'L', 'A')");
  exec(*s, "insert into omra.t values (2, 'L', 'AB  ')");
  exec(*s, "insert into omra.t values (3, 'L', ' ')");
  exec(*s, "insert into omra.t values (4, 'M', 'A')");
  const std::string lookup = "select id from omra.t where code = :c and rtrim(kljuc) = :k";
  // Beside the unique key on the plain column, which covers the statements that only need to find rows.
  for (const std::string& sql : {lookup, std::string("update omra.t set id = id + 1 where code = :c and rtrim(kljuc) = :k"),
                                 std::string("delete from omra.t where code = :c and rtrim(kljuc) = :k")})
    EXPECT_NE(embedded::queryPlan(*s, sql).find("INDEX index:OMRA.T_RK (CODE=? AND <expr>=?)"), std::string::npos)
        << sql << "\n" << embedded::queryPlan(*s, sql);
  struct Case {
    const char* code;
    const char* key;
    std::vector<std::string> ids;
  };
  const Case cases[] = {{"L", "A", {"1"}},   {"L", "AB", {"2"}}, {"L", "A ", {}}, {"L", "A     ", {}},
                        {"M", "A", {"4"}},   {"L", "", {}},      {"X", "A", {}}};
  for (const Case& c : cases) {
    Query q(*s);
    q.sqlAdd(lookup);
    q.declareVariable("c", VarType::String);
    q.declareVariable("k", VarType::String);
    q.setVariable("c", std::string(c.code));
    q.setVariable("k", std::string(c.key));
    q.open();
    std::vector<std::string> ids;
    for (; !q.eof(); q.next()) ids.push_back(q.fieldAsString("ID"));
    EXPECT_EQ(ids, c.ids) << c.code << "/'" << c.key << "'";
  }
  EXPECT_EQ(rows(*s, "select id from omra.t where rtrim(kljuc) is null"), (std::vector<std::string>{"3"}));
  // An update through the index changes the row it finds and keeps the index in step.
  EXPECT_EQ(exec(*s, "update omra.t set kljuc = 'Z' where code = 'L' and rtrim(kljuc) = 'AB'"), 1);
  EXPECT_EQ(rows(*s, "select id from omra.t where code = 'L' and rtrim(kljuc) = 'Z'"),
            (std::vector<std::string>{"2"}));
  exec(*s, "drop index omra.t_rk");
  EXPECT_EQ(embedded::queryPlan(*s, lookup).find("T_RK"), std::string::npos);
}

// A unique function-based index names itself in ORA-00001, as a unique constraint does.
TEST_F(ExpressionKey, UniqueExpressionKeyIsNamedInTheViolation) {
  exec(*s, "create unique index omra.t_upper on omra.t (upper(code))");
  exec(*s, "insert into omra.t (id, code) values (1, 'abc')");
  try {
    exec(*s, "insert into omra.t (id, code) values (2, 'ABC')");
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "ORA-00001: unique constraint (OMRA.T_UPPER) violated");
  }
  EXPECT_EQ(exec(*s, "insert into omra.t (id, code) values (3, 'abd')"), 1);
}

// What Oracle refuses in the key of a function-based index, refused with its error.
TEST_F(ExpressionKey, KeysOracleRefuses) {
  exec(*s, "create or replace function omra.getSequence(p_table in varchar2) return number language builtin "
           "'KEY_GENERATOR'");
  exec(*s, "create sequence omra.s");
  const std::pair<const char*, int> cases[] = {
      {"create index omra.i on omra.t (rtrim(nosuch))", 904},
      {"create index omra.i on omra.t (code, x.kljuc)", 904},
      {"create index omra.i on omra.t (code || :b)", 1027},
      {"create index omra.i on omra.t (nvl(code, sysdate))", 1743},
      {"create index omra.i on omra.t (code || user)", 1743},
      {"create index omra.i on omra.t (omra.getSequence(code))", 1743},
      {"create index omra.i on omra.t (omra.s.nextval)", 1743},
      {"create index omra.i on omra.t (max(id))", 934},
      {"create index omra.i on omra.t ((select 1 from dual))", 22818},
  };
  for (const auto& [sql, code] : cases) {
    try {
      exec(*s, sql);
      ADD_FAILURE() << sql << ": no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.code(), code) << sql << ": " << e.what();
    }
  }
  // None of them left an index behind.
  EXPECT_NO_THROW(exec(*s, "create index omra.i on omra.t (substr(code, 1, 2), id desc)"));
}

}  // namespace
}  // namespace db
