// INSERT, UPDATE, DELETE: store wrappers per column type, RETURNING, column checks.
#include <gtest/gtest.h>

#include "FakeCatalog.h"
#include "db/Error.h"

namespace db::embedded::sql::test {
namespace {

class DmlTranslation : public ::testing::Test {
 protected:
  // Translates and takes out the Dml body. Any other kind of translation records a failure and
  // returns an empty Dml, so the text comparison fails instead of crashing.
  Dml dml(const std::string& sql) {
    Translation t = translate(sql, catalog_);
    auto* d = std::get_if<Dml>(&t.body);
    if (!d) {
      ADD_FAILURE() << "not DML: " << sql;
      return {};
    }
    return *d;
  }
  FakeCatalog catalog_;
};

// An Oracle input paired with the exact SQLite text it must become.
struct Case {
  const char* oracle;
  const char* sqlite;
};

TEST_F(DmlTranslation, StatementsAndStoreFunctions) {
  // Store functions take the value, then the length (VARCHAR2 and CHAR) or precision and scale
  // (NUMBER), then owner, table and column. DATE takes only the value. For example, DOL__000
  // NUMBER(3) gives ora_store_number(:DOL__000, 3, 0, ...). Table names become one quoted
  // "OWNER.NAME" identifier, and IZVAJAKVT, an INTEGER, passes -1 and 0.
  const Case cases[] = {
      // Every type's store function; a routine without parentheses; SYSDATE; a literal for a CHAR column.
      {"insert into omra.ka000hed (sifra000,dol__000,type_000,datumipl,user_ipl) values "
       "(:sifra000,:dol__000,'S',sysdate,omra.pckLogParam.getUser) ",
       "INSERT INTO \"OMRA.KA000HED\" (SIFRA000, DOL__000, TYPE_000, DATUMIPL, USER_IPL) VALUES "
       "(ora_store_varchar(:SIFRA000, 6, 'OMRA', 'KA000HED', 'SIFRA000'), ora_store_number(:DOL__000, 3, 0, "
       "'OMRA', "
       "'KA000HED', 'DOL__000'), ora_store_char('S', 1, 'OMRA', 'KA000HED', 'TYPE_000'), "
       "ora_store_date(ora_sysdate()), ora_store_varchar(ora_call('OMRA.PCKLOGPARAM.GETUSER'), 30, 'OMRA', "
       "'KA000HED', 'USER_IPL'))"},
      // The blank after the colon of ": SIFRA031"; getSequence inside the values; INTEGER has precision -1.
      {"insert into omra.ka116pal (SIFRA116, SIFRA031) values (omra.getSequence('KA116PAL'),: SIFRA031)",
       "INSERT INTO \"OMRA.KA116PAL\" (SIFRA116, SIFRA031) VALUES "
       "(ora_store_number(ora_call('OMRA.GETSEQUENCE', "
       "'KA116PAL'), 7, 0, 'OMRA', 'KA116PAL', 'SIFRA116'), ora_store_number(:SIFRA031, 7, 0, 'OMRA', "
       "'KA116PAL', "
       "'SIFRA031'))"},
      {"insert into ardo_util.ardo_kvt (izvajakvt) values (:izvajakvt)",
       "INSERT INTO \"ARDO_UTIL.ARDO_KVT\" (IZVAJAKVT) VALUES (ora_store_number(:IZVAJAKVT, -1, 0, "
       "'ARDO_UTIL', "
       "'ARDO_KVT', 'IZVAJAKVT'))"},
      // No column list: every column in order. '' is NULL and still goes through the store function.
      {"insert into omra.kr031org values (1, '', 'x')",
       "INSERT INTO \"OMRA.KR031ORG\" (SIFRA031, CODE_031, STAT_031) VALUES (ora_store_number(1, 7, 0, "
       "'OMRA', "
       "'KR031ORG', 'SIFRA031'), ora_store_varchar(NULL, 10, 'OMRA', 'KR031ORG', 'CODE_031'), "
       "ora_store_char('x', 1, "
       "'OMRA', 'KR031ORG', 'STAT_031'))"},
      // INSERT ... SELECT: values come through numbered columns so each can be wrapped.
      {"insert into omra.kr031org (sifra031, code_031) select sifra061, code_061 from omra.ka061grp where "
       "stat_061 = :s",
       "WITH __VELARIS_SRC(__C1, __C2) AS (SELECT SIFRA061, CODE_061 FROM \"OMRA.KA061GRP\" WHERE STAT_061 = "
       ":S) "
       "INSERT INTO \"OMRA.KR031ORG\" (SIFRA031, CODE_031) SELECT ora_store_number(__C1, 7, 0, 'OMRA', "
       "'KR031ORG', "
       "'SIFRA031'), ora_store_varchar(__C2, 10, 'OMRA', 'KR031ORG', 'CODE_031') FROM __VELARIS_SRC"},
      // CLOB has no store function; EMPTY_CLOB() is ora_empty_clob().
      {"update omra.i_xml_x03 set XML__003=empty_clob(), STAT_X03 = NULL where sifrax03=:sifrax03",
       "UPDATE \"OMRA.I_XML_X03\" SET XML__003 = ora_empty_clob(), STAT_X03 = ora_store_char(NULL, 1, "
       "'OMRA', "
       "'I_XML_X03', 'STAT_X03') WHERE SIFRAX03 = :SIFRAX03"},
      // An alias on the updated table; a qualified SET column.
      {"update omra.ka061grp g set g.desc_061 = g.desc_061 || 'x' where g.sifra061 = 1",
       "UPDATE \"OMRA.KA061GRP\" AS G SET DESC_061 = ora_store_varchar(ora_concat(G.DESC_061, 'x'), 60, "
       "'OMRA', "
       "'KA061GRP', 'DESC_061') WHERE G.SIFRA061 = 1"},
      // NUMBER without precision: -1/-1; a column named INSTR.
      {"update omra.ka055lab set INSTR=:INSTR, RED=:RED where SIFRA055=:SIFRA055",
       "UPDATE \"OMRA.KA055LAB\" SET INSTR = ora_store_number(:INSTR, 10, 3, 'OMRA', 'KA055LAB', 'INSTR'), "
       "RED = "
       "ora_store_number(:RED, -1, -1, 'OMRA', 'KA055LAB', 'RED') WHERE SIFRA055 = :SIFRA055"},
      {"update omra.ka061grp set desc_061 = (select code_060 from omra.ka060ak0 where sifra060 = sifra061)",
       "UPDATE \"OMRA.KA061GRP\" SET DESC_061 = ora_store_varchar((SELECT CODE_060 FROM \"OMRA.KA060AK0\" "
       "WHERE "
       "SIFRA060 = SIFRA061), 60, 'OMRA', 'KA061GRP', 'DESC_061')"},
      {"delete from omra.ka061grp where sifra061 = :s", "DELETE FROM \"OMRA.KA061GRP\" WHERE SIFRA061 = :S"},
      {"delete omra.ka061grp g where g.sifra061 = :s and rowid = :r",
       "DELETE FROM \"OMRA.KA061GRP\" AS G WHERE G.SIFRA061 = :S AND ROWID = :R"},
      {"update omra.ka061grp set code_061 = omra.seq_ka061.nextval;",
       "UPDATE \"OMRA.KA061GRP\" SET CODE_061 = ora_store_varchar(ora_nextval('OMRA.SEQ_KA061'), 10, 'OMRA', "
       "'KA061GRP', 'CODE_061')"},
  };
  // Each input is compared in full. A DML helper that fails leaves an empty Dml, whose text then
  // differs.
  for (const Case& c : cases) EXPECT_EQ(dml(c.oracle).statement.text, c.sqlite) << c.oracle;
}

TEST_F(DmlTranslation, ReturningIntoOfInsert) {
  Dml d =
      dml("insert into omra.i_xml_x03 ( SIFRAX03, TYPE_X03, XML__003, STAT_X03,DATUMIPL, USER_IPL) values "
          "(:SIFRAX03,:TYPE_X03,empty_clob(),'1'    ,:DATUMIPL,:USER_IPL) returning XML__003 into :XML__003");
  // empty_clob() is not wrapped, and the literal '1' for the CHAR(1) STAT_X03 goes through
  // ora_store_char.
  EXPECT_EQ(
      d.statement.text,
      "INSERT INTO \"OMRA.I_XML_X03\" (SIFRAX03, TYPE_X03, XML__003, STAT_X03, DATUMIPL, USER_IPL) VALUES "
      "(ora_store_number(:SIFRAX03, 9, 0, 'OMRA', 'I_XML_X03', 'SIFRAX03'), ora_store_varchar(:TYPE_X03, 10, "
      "'OMRA', 'I_XML_X03', 'TYPE_X03'), ora_empty_clob(), ora_store_char('1', 1, 'OMRA', 'I_XML_X03', "
      "'STAT_X03'), ora_store_date(:DATUMIPL), ora_store_varchar(:USER_IPL, 30, 'OMRA', 'I_XML_X03', "
      "'USER_IPL'))");
  // The INTO variable is not a bind of the SQLite statement.
  EXPECT_EQ(d.statement.binds, (std::vector<std::string>{"SIFRAX03", "TYPE_X03", "DATUMIPL", "USER_IPL"}));
  // The returned columns are tied to the OWNER.NAME table and to the INTO binds, in matching
  // order.
  ASSERT_TRUE(d.returning);
  EXPECT_EQ(d.returning->table, "OMRA.I_XML_X03");
  EXPECT_EQ(d.returning->columns, std::vector<std::string>{"XML__003"});
  EXPECT_EQ(d.returning->intoBinds, std::vector<std::string>{"XML__003"});
  // An INSERT gets no preceding rowid query, unlike the UPDATE below.
  EXPECT_FALSE(d.returning->rowidQuery);
}

TEST_F(DmlTranslation, ReturningIntoOfUpdateSelectsTheRowsFirst) {
  Dml d =
      dml("update omra.i_xml_x03 set TYPE_X03=:TYPE_X03, XML__003=empty_clob() where sifrax03=:sifrax03  "
          "returning "
          "XML__003 INTO :XML__003 ");
  // As with INSERT, the RETURNING clause is removed from the UPDATE text.
  EXPECT_EQ(d.statement.text,
            "UPDATE \"OMRA.I_XML_X03\" SET TYPE_X03 = ora_store_varchar(:TYPE_X03, 10, 'OMRA', 'I_XML_X03', "
            "'TYPE_X03'), XML__003 = ora_empty_clob() WHERE SIFRAX03 = :SIFRAX03");
  EXPECT_EQ(d.statement.binds, (std::vector<std::string>{"TYPE_X03", "SIFRAX03"}));
  ASSERT_TRUE(d.returning && d.returning->rowidQuery);
  // The rowid query reuses the UPDATE's WHERE text and only that clause's binds, so it selects the
  // rows the UPDATE will touch.
  EXPECT_EQ(d.returning->rowidQuery->text, "SELECT rowid FROM \"OMRA.I_XML_X03\" WHERE SIFRAX03 = :SIFRAX03");
  EXPECT_EQ(d.returning->rowidQuery->binds, std::vector<std::string>{"SIFRAX03"});
  EXPECT_EQ(d.returning->intoBinds, std::vector<std::string>{"XML__003"});
}

TEST_F(DmlTranslation, Refused) {
  // Column and table checks come from the fake catalog. DELETE with RETURNING, an UPDATE of
  // V_GROUPS (marked as a view) and a multi-column SET are refused with 0.
  const std::pair<const char*, int> cases[] = {
      {"insert into omra.nosuch values (1)", 942},
      {"insert into omra.ka061grp (sifra061, nosuch) values (1, 2)", 904},
      {"insert into omra.ka061grp (sifra061, code_061) values (1)", 947},
      {"insert into omra.ka061grp (sifra061) values (1, 2)", 913},
      {"insert into omra.ka061grp (sifra061, sifra061) values (1, 2)", 957},
      {"insert into omra.kr031org (sifra031, code_031) select sifra061 from omra.ka061grp", 947},
      {"insert into omra.ka061grp (sifra061) values (1) returning nosuch into :x", 904},
      {"insert into omra.ka061grp (sifra061) values (1) returning sifra061, code_061 into :x", 947},
      {"insert omra.ka061grp values (1)", 925},
      {"update omra.ka061grp set nosuch = 1", 904},
      {"update omra.ka061grp set code_061 = 1, code_061 = 2", 957},
      {"update omra.ka061grp code_061 = 1", 971},
      {"update omra.ka061grp set code_061 = 1 where nosuch = 2", 904},
      {"delete from omra.ka061grp where sifra061 = 1 returning sifra061 into :x", 0},
      {"delete from omra.nosuch", 942},
      {"update v_groups set code_061 = 'x'", 0},
      {"update omra.ka061grp set (code_061, desc_061) = (select 'a', 'b' from dual)", 0},
  };
  for (const auto& [sql, code] : cases) {
    try {
      translate(sql, catalog_);
      ADD_FAILURE() << "accepted: " << sql;
    } catch (const Error& e) {
      EXPECT_EQ(e.code(), code) << sql << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace db::embedded::sql::test
