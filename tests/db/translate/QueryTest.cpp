// Queries: names, functions, (+) joins, ordering, FOR UPDATE, the hidden rowid column; and the queries
// that must be refused with Oracle's error.
#include <gtest/gtest.h>

#include "FakeCatalog.h"
#include "db/Error.h"

namespace db::embedded::sql::test {
namespace {

// One translation example: the Oracle text fed to the translator and the exact SQLite text
// expected back. The comparison is plain string equality, so upper-casing, quoting, spacing and
// the appended rowid column must all match character for character.
struct Case {
  const char* oracle;
  const char* sqlite;
};

// Fixture for the query tests. Google Test builds a new fixture object for every test, so each
// test starts from a freshly constructed FakeCatalog with OMRA as the current schema. A setSchema
// call in one test therefore never carries over into another.
class QueryTranslation : public ::testing::Test {
 protected:
  // Translates the text against the fixture's catalog and unwraps the Query alternative of the
  // result body. An Error thrown by translate is not caught here; Google Test reports it as a
  // failure of the calling test.
  Query query(const std::string& sql) {
    Translation t = translate(sql, catalog_);
    // get_if yields nullptr when the body holds another alternative, such as a Ddl or a DML
    // statement.
    auto* q = std::get_if<Query>(&t.body);
    if (!q) {
      ADD_FAILURE() << "not a query: " << sql;
      // Returns a value-initialised Query after the non-fatal failure. The caller's comparison
      // then fails on the empty text instead of dereferencing nothing.
      return {};
    }
    return *q;
  }
  // Walks the half-open range [begin, end) and checks every case independently. Each failure
  // message carries the Oracle text, so one run lists every wrong translation.
  void expectAll(const Case* begin, const Case* end) {
    for (const Case* c = begin; c != end; ++c)
      EXPECT_EQ(query(c->oracle).statement.text, c->sqlite) << c->oracle;
  }
  // The catalog each test translates against. Tests may change its current schema, which stays
  // local to that test.
  FakeCatalog catalog_;
};

// Shows the translator's visible rules on a single statement. Names and binds are upper-cased (":
// s000" becomes :S000). A table is emitted as one quoted "OWNER.NAME" identifier. Oracle functions
// become ora_-prefixed calls, and an unnamed expression gets its Oracle text without blanks as its
// heading. A plain single-table query gets an extra ROWID AS __VELARIS_ROWID column, qualified by
// the alias when one is given.
TEST_F(QueryTranslation, NamesFunctionsAndLiterals) {
  const Case cases[] = {
      // Unqualified table in the current schema, text binds, CHAR literal; the hidden rowid column.
      {"select * from omra.ka000hed where sifra000=:s000 and stat_000='1'",
       "SELECT *, \"OMRA.KA000HED\".ROWID AS __VELARIS_ROWID FROM \"OMRA.KA000HED\" WHERE SIFRA000 = :S000 "
       "AND "
       "STAT_000 = '1'"},
      {"select * from KA000HED where SIFRA000 = : s000",
       "SELECT *, \"OMRA.KA000HED\".ROWID AS __VELARIS_ROWID FROM \"OMRA.KA000HED\" WHERE SIFRA000 = :S000"},
      // DUAL lives in SYS; SYSDATE, TO_CHAR, TO_DATE; an alias without AS.
      {"select to_date(to_char(sysdate,'DD.MM.YYYY HH24:MI'),'DD.MM.YYYY HH24:MI') datum from dual  ",
       "SELECT ora_to_date(ora_to_char(ora_sysdate(), 'DD.MM.YYYY HH24:MI'), 'DD.MM.YYYY HH24:MI') AS DATUM, "
       "\"SYS.DUAL\".ROWID AS __VELARIS_ROWID FROM \"SYS.DUAL\""},
      // An alias glued to the closing parenthesis; an aggregate query gets no rowid column.
      {"select max(sifra900)zadnja from omra.ka900rep",
       "SELECT max(SIFRA900) AS ZADNJA FROM \"OMRA.KA900REP\""},
      {"select count(*) vseh, count(distinct stat_900) from omra.ka900rep",
       "SELECT count(*) AS VSEH, count(DISTINCT STAT_900) AS \"COUNT(DISTINCTSTAT_900)\" FROM "
       "\"OMRA.KA900REP\""},
      // '' is NULL, || is ora_concat (flattened), / is ora_div; unnamed expressions get Oracle's heading.
      {"select '' a, 'x'||desc_900||'y' b, 7/2, -sifra900 from omra.ka900rep",
       "SELECT NULL AS A, ora_concat('x', DESC_900, 'y') AS B, ora_div(7, 2) AS \"7/2\", -SIFRA900 AS "
       "\"-SIFRA900\", "
       "\"OMRA.KA900REP\".ROWID AS __VELARIS_ROWID FROM \"OMRA.KA900REP\""},
      // A double minus stays apart: "--" would start a comment in SQLite.
      {"select - -sifra900 x, 1 - -2 y from omra.ka900rep",
       "SELECT - -SIFRA900 AS X, 1 - -2 AS Y, \"OMRA.KA900REP\".ROWID AS __VELARIS_ROWID FROM "
       "\"OMRA.KA900REP\""},
      {"select user, sysdate from dual",
       "SELECT ora_user() AS USER, ora_sysdate() AS SYSDATE, \"SYS.DUAL\".ROWID AS __VELARIS_ROWID FROM "
       "\"SYS.DUAL\""},
      {"select * from omra.kg000ss0 where sifra000=:s000 and rTrim(kljuc000)=:kljuc000 order by stat_000 "
       "desc",
       "SELECT *, \"OMRA.KG000SS0\".ROWID AS __VELARIS_ROWID FROM \"OMRA.KG000SS0\" WHERE SIFRA000 = :S000 "
       "AND "
       "ora_rtrim(KLJUC000) = :KLJUC000 ORDER BY STAT_000 DESC NULLS FIRST"},
      {"select grp.*,to_char(grp.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from omra.ka061grp grp where "
       "code_061 is "
       "not null and instr('A,B,' ,code_061||',')>0",
       "SELECT GRP.*, ora_to_char(GRP.DATUMIPL, 'DD.MM.YYYY HH24:MI:SS') AS DATIPL, GRP.ROWID AS "
       "__VELARIS_ROWID "
       "FROM \"OMRA.KA061GRP\" GRP WHERE CODE_061 IS NOT NULL AND ora_instr('A,B,', ora_concat(CODE_061, "
       "',')) > 0"},
      // A table named without alias, a three-part column name, a blank after the dot.
      {"select ka062nhh.*,omra.ka011nhc.code_011, ka062nhh. stat_062 from omra.ka062nhh ,omra.ka011nhc "
       "  where sifra055=:sifra055 and ka011nhc.sifra011=ka062nhh.sifra011",
       "SELECT \"OMRA.KA062NHH\".*, \"OMRA.KA011NHC\".CODE_011, \"OMRA.KA062NHH\".STAT_062, "
       "\"OMRA.KA062NHH\".ROWID AS "
       "__VELARIS_ROWID FROM \"OMRA.KA062NHH\", \"OMRA.KA011NHC\" WHERE SIFRA055 = :SIFRA055 AND "
       "\"OMRA.KA011NHC\".SIFRA011 = \"OMRA.KA062NHH\".SIFRA011"},
      // Sequences, qualified or not; routines with and without parentheses.
      {"select omra.seq_ka061.nextval naslednji, seq_ka061.currval from dual",
       "SELECT ora_nextval('OMRA.SEQ_KA061') AS NASLEDNJI, ora_currval('OMRA.SEQ_KA061') AS CURRVAL, "
       "\"SYS.DUAL\".ROWID AS __VELARIS_ROWID FROM \"SYS.DUAL\""},
      {"select ravido.seq_r.nextval from dual where omra.getSequence('X') > omra.pckLogParam.getUser",
       "SELECT ora_nextval('RAVIDO.SEQ_R') AS NEXTVAL, \"SYS.DUAL\".ROWID AS __VELARIS_ROWID FROM "
       "\"SYS.DUAL\" WHERE "
       "ora_call('OMRA.GETSEQUENCE', 'X') > ora_call('OMRA.PCKLOGPARAM.GETUSER')"},
      // A column named like a function (INSTR) stays a column without parentheses.
      {"select instr, instr(instr, 'x') pos from omra.ka055lab",
       "SELECT INSTR, ora_instr(INSTR, 'x') AS POS, \"OMRA.KA055LAB\".ROWID AS __VELARIS_ROWID FROM "
       "\"OMRA.KA055LAB\""},
      // Views (the dictionary) have no rowid column.
      {"select * from all_tab_columns where owner=:upor and table_name=:tabela order by column_id",
       "SELECT * FROM \"SYS.ALL_TAB_COLUMNS\" WHERE OWNER = :UPOR AND TABLE_NAME = :TABELA ORDER BY "
       "COLUMN_ID NULLS "
       "LAST"},
      {"select nvl(a.desc_900, 'x'), decode(stat_900, '1', 'A', 'B') d, substr(desc_900, 1, 2) s, "
       "case when stat_900 = '1' then 1 else 0 end c from omra.ka900rep a where desc_900 like 'A%' and "
       "sifra900 "
       "between 1 and 9 and stat_900 not in ('2', '3') and not exists (select 1 from dual)",
       "SELECT ora_nvl(A.DESC_900, 'x') AS \"NVL(A.DESC_900,'x')\", ora_decode(STAT_900, '1', 'A', 'B') AS "
       "D, "
       "ora_substr(DESC_900, 1, 2) AS S, CASE WHEN STAT_900 = '1' THEN 1 ELSE 0 END AS C, A.ROWID AS "
       "__VELARIS_ROWID FROM \"OMRA.KA900REP\" A WHERE DESC_900 LIKE 'A%' AND SIFRA900 BETWEEN 1 AND 9 AND "
       "STAT_900 NOT IN ('2', '3') AND NOT EXISTS (SELECT 1 AS \"1\" FROM \"SYS.DUAL\")"},
  };
  // std::begin and std::end on the array give the range over every case.
  expectAll(std::begin(cases), std::end(cases));
}

// In every expected text here, only the outermost SELECT may carry the hidden rowid column.
// Grouped, aggregate, set-operator and nested selects carry none. ORDER BY gains an explicit null
// placement: DESC becomes NULLS FIRST and ascending becomes NULLS LAST. An explicit NULLS LAST, as
// in the fourth case, is kept.
TEST_F(QueryTranslation, SubqueriesAndSetOperators) {
  const Case cases[] = {
      // Correlated reference to the outer alias, IN (subquery), scalar subquery.
      {"select vrstakvt,to_char(datumkvt,'DD.MM.YYYY HH24:MI') datumkvt  from ardo_util.ardo_kvt vrs  where "
       "vrstaKvt in (select vrstaKvt from ardo_util.ardo_kvt group by vrstakvt)        and datumkvt=(select "
       "max(datumkvt) from ardo_util.ardo_kvt where vrstakvt=vrs.vrstaKvt            and napakekvt='N')",
       "SELECT VRSTAKVT, ora_to_char(DATUMKVT, 'DD.MM.YYYY HH24:MI') AS DATUMKVT, VRS.ROWID AS "
       "__VELARIS_ROWID FROM "
       "\"ARDO_UTIL.ARDO_KVT\" VRS WHERE VRSTAKVT IN (SELECT VRSTAKVT FROM \"ARDO_UTIL.ARDO_KVT\" GROUP BY "
       "VRSTAKVT) "
       "AND DATUMKVT = (SELECT max(DATUMKVT) AS \"MAX(DATUMKVT)\" FROM \"ARDO_UTIL.ARDO_KVT\" WHERE VRSTAKVT "
       "= "
       "VRS.VRSTAKVT AND NAPAKEKVT = 'N')"},
      // A union inside a FROM subquery with an alias.
      {"select hc.* from omra.ka055hc0 hc  where sifra055 in (select sifra055 from      (select sifra055 "
       "from "
       "omra.po065hc0 where sifra061=:grupa       union       select sifna055 from omra.po055shc where "
       "sifra055 in "
       "         (select sifra055 from omra.po065hc0 where sifra061=:grupa)      ) vsiHc  group by sifra055) "
       "order "
       "by stat_055 desc",
       "SELECT HC.*, HC.ROWID AS __VELARIS_ROWID FROM \"OMRA.KA055HC0\" HC WHERE SIFRA055 IN (SELECT "
       "SIFRA055 FROM "
       "(SELECT SIFRA055 FROM \"OMRA.PO065HC0\" WHERE SIFRA061 = :GRUPA UNION SELECT SIFNA055 FROM "
       "\"OMRA.PO055SHC\" WHERE SIFRA055 IN (SELECT SIFRA055 FROM \"OMRA.PO065HC0\" WHERE SIFRA061 = "
       ":GRUPA)) VSIHC "
       "GROUP BY SIFRA055) ORDER BY STAT_055 DESC NULLS FIRST"},
      // MINUS is EXCEPT; a compound query is ordered by its output columns, and has no rowid column.
      {"select code_060 from omra.ka060ak0 minus select code_061 from omra.ka061grp order by code_060",
       "SELECT CODE_060 FROM \"OMRA.KA060AK0\" EXCEPT SELECT CODE_061 FROM \"OMRA.KA061GRP\" ORDER BY "
       "CODE_060 NULLS "
       "LAST"},
      {"select distinct stat_900 from omra.ka900rep union all select '1' from dual order by 1 desc nulls "
       "last",
       "SELECT DISTINCT STAT_900 FROM \"OMRA.KA900REP\" UNION ALL SELECT '1' AS \"'1'\" FROM \"SYS.DUAL\" "
       "ORDER BY 1 "
       "DESC NULLS LAST"},
      // ORDER BY a select-list alias; GROUP BY and HAVING.
      {"select stat_900 s, count(*) n from omra.ka900rep group by stat_900 having count(*) > 1 order by s",
       "SELECT STAT_900 AS S, count(*) AS N FROM \"OMRA.KA900REP\" GROUP BY STAT_900 HAVING count(*) > 1 "
       "ORDER BY S "
       "NULLS LAST"},
  };
  // Runs all five cases; each reports its own mismatch.
  expectAll(std::begin(cases), std::end(cases));
}

// A column marked (+) names the optional table. Its conditions move into the ON clause of a LEFT
// JOIN placed after its partner, and the remaining conditions stay in WHERE. For example, "a.k(+)
// = b.k" with a listed first emits b first, then LEFT JOIN a ON ....
TEST_F(QueryTranslation, OuterJoins) {
  const Case cases[] = {
      // The optional table's join condition moves into its ON; the other condition stays in WHERE.
      {"select pal.*,odd.code_031 from omra.ka116pal pal,omra.kr031org odd  where instr('A,B,' "
       ",code_116||',')>0 "
       "  and odd.sifra031(+)=pal.sifra031 ",
       "SELECT PAL.*, ODD.CODE_031, PAL.ROWID AS __VELARIS_ROWID FROM \"OMRA.KA116PAL\" PAL LEFT JOIN "
       "\"OMRA.KR031ORG\" ODD ON ODD.SIFRA031 = PAL.SIFRA031 WHERE ora_instr('A,B,', ora_concat(CODE_116, "
       "',')) > 0"},
      // Two optional tables, each to its own partner, after a subquery condition.
      {"select sto.*,art.code_010,dav.code_170 from omra.ka011nhc sto,omra.ka010res art,omra.pr170dk0 dav "
       "where "
       "sifra011 in (select sifra011 from omra.po116nhc where sifra116=:PALETA group by sifra011)       and "
       "art.sifra010(+)=sto.sifra010 and dav.sifra170(+)=sto.sifra170 ",
       "SELECT STO.*, ART.CODE_010, DAV.CODE_170, STO.ROWID AS __VELARIS_ROWID FROM \"OMRA.KA011NHC\" STO "
       "LEFT JOIN "
       "\"OMRA.KA010RES\" ART ON ART.SIFRA010 = STO.SIFRA010 LEFT JOIN \"OMRA.PR170DK0\" DAV ON DAV.SIFRA170 "
       "= "
       "STO.SIFRA170 WHERE SIFRA011 IN (SELECT SIFRA011 FROM \"OMRA.PO116NHC\" WHERE SIFRA116 = :PALETA "
       "GROUP BY "
       "SIFRA011)"},
      // ORACLE.md 11: a constant condition with (+) joins too; one without (+) stays in WHERE.
      {"select a.code_060 from omra.ka060ak0 a, omra.kr031org b where a.sifra031 = b.sifra031(+) and "
       "b.stat_031(+) = '1' and a.stat_060 = '1' and b.code_031 is null",
       "SELECT A.CODE_060, A.ROWID AS __VELARIS_ROWID FROM \"OMRA.KA060AK0\" A LEFT JOIN \"OMRA.KR031ORG\" B "
       "ON "
       "A.SIFRA031 = B.SIFRA031 AND B.STAT_031 = '1' WHERE A.STAT_060 = '1' AND B.CODE_031 IS NULL"},
      // a.k(+) = b.k with a listed first: b comes first, a is joined to it.
      {"select b.code_031 from omra.ka060ak0 a, omra.kr031org b where a.sifra031(+) = b.sifra031",
       "SELECT B.CODE_031, A.ROWID AS __VELARIS_ROWID FROM \"OMRA.KR031ORG\" B LEFT JOIN \"OMRA.KA060AK0\" A "
       "ON "
       "A.SIFRA031 = B.SIFRA031"},
      // A chain: c joins to the optional b, which joins to a.
      {"select a.sifra061 from omra.ka061grp a, omra.po061grp b, omra.ka060ak0 c where c.sifra060(+) = "
       "b.sifra060 "
       "and b.sifra061(+) = a.sifra061",
       "SELECT A.SIFRA061, A.ROWID AS __VELARIS_ROWID FROM \"OMRA.KA061GRP\" A LEFT JOIN \"OMRA.PO061GRP\" B "
       "ON "
       "B.SIFRA061 = A.SIFRA061 LEFT JOIN \"OMRA.KA060AK0\" C ON C.SIFRA060 = B.SIFRA060"},
      // An unqualified column marked (+) belongs to the table that has it.
      {"select pov.sifra116 from omra.po116nhc pov, omra.ka011nhc sto where code_011(+) = 'X' and "
       "sto.sifra011(+) = pov.sifra011",
       "SELECT POV.SIFRA116, POV.ROWID AS __VELARIS_ROWID FROM \"OMRA.PO116NHC\" POV LEFT JOIN "
       "\"OMRA.KA011NHC\" STO "
       "ON CODE_011 = 'X' AND STO.SIFRA011 = POV.SIFRA011"},
  };
  // Runs all six outer-join cases.
  expectAll(std::begin(cases), std::end(cases));
}

// FOR UPDATE is dropped from the emitted text. The row identity is reported through rowidTable and
// rowidColumn instead. A rowid named in the select list becomes "GRP.ROWID AS ROWID", and the
// hidden column is still appended after the listed columns.
TEST_F(QueryTranslation, ForUpdateAndRowid) {
  Query q = query(
      "select grp.rowid,grp.idpo_061,akt.code_060 from omra.po061grp grp,omra.ka060ak0 akt \n"
      " where sifra061=12 and akt.sifra060=grp.sifra060 for update");
  EXPECT_EQ(
      q.statement.text,
      "SELECT GRP.ROWID AS ROWID, GRP.IDPO_061, AKT.CODE_060, GRP.ROWID AS __VELARIS_ROWID FROM "
      "\"OMRA.PO061GRP\" GRP, \"OMRA.KA060AK0\" AKT WHERE SIFRA061 = 12 AND AKT.SIFRA060 = GRP.SIFRA060");
  // rowidTable is the owner-qualified name of the first FROM table, not its alias GRP.
  EXPECT_EQ(q.rowidTable, "OMRA.PO061GRP");
  // rowidColumn names the appended column the caller reads the row identity from.
  EXPECT_EQ(q.rowidColumn, "__VELARIS_ROWID");

  // The OF column list and NOWAIT vanish along with FOR UPDATE. A bare ROWID in WHERE stays
  // unqualified.
  EXPECT_EQ(
      query("select * from omra.ka061grp where rowid = :r for update of code_061 nowait").statement.text,
      "SELECT *, \"OMRA.KA061GRP\".ROWID AS __VELARIS_ROWID FROM \"OMRA.KA061GRP\" WHERE ROWID = :R");

  // No rowid column when the first FROM item is not a table, or the rows are not the table's rows.
  for (const char* sql :
       {"select * from v_groups", "select * from (select * from omra.ka061grp) x",
        "select distinct stat_061 from omra.ka061grp", "select stat_061 from omra.ka061grp group by stat_061",
        "select code_061 from omra.ka061grp union select code_060 from omra.ka060ak0"}) {
    // Each text in the list is expected to produce a query without the hidden column.
    Query r = query(sql);
    // An empty rowidTable is how a query with no rowid column reports it.
    EXPECT_EQ(r.rowidTable, "") << sql;
    // Also checks the text itself, so a column emitted without rowidTable being set is caught too.
    EXPECT_EQ(r.statement.text.find("__VELARIS_ROWID"), std::string::npos) << sql;
  }
}

// Binds are listed once each, upper-cased, in order of first appearance. Tracing ":b", ":a", ":B"
// gives B, then A, and the second B is already present, so the result is {"B", "A"}.
TEST_F(QueryTranslation, BindsInOrderOfFirstUse) {
  Query q = query("select * from omra.ka061grp where sifra061 = :b or code_061 = :a or desc_061 = :B");
  EXPECT_EQ(q.statement.binds, (std::vector<std::string>{"B", "A"}));
}

// Only this test's catalog changes, since the fixture is rebuilt for every test.
TEST_F(QueryTranslation, CurrentSchemaDecidesUnqualifiedNames) {
  catalog_.setSchema("RAVIDO");
  // The unqualified table now resolves in RAVIDO instead of OMRA.
  EXPECT_EQ(query("select note_061 from ka061grp").statement.text,
            "SELECT NOTE_061, \"RAVIDO.KA061GRP\".ROWID AS __VELARIS_ROWID FROM \"RAVIDO.KA061GRP\"");
  // Unqualified sequences follow the current schema too, while DUAL still resolves to SYS.DUAL.
  EXPECT_EQ(query("select seq_r.nextval from dual").statement.text,
            "SELECT ora_nextval('RAVIDO.SEQ_R') AS NEXTVAL, \"SYS.DUAL\".ROWID AS __VELARIS_ROWID FROM "
            "\"SYS.DUAL\"");
}

// Each text must make translate throw an Error carrying the given code. Code 0 marks constructs
// the engine does not translate at all; their message must also contain "cannot translate". A text
// that translates without throwing is a failure of its own.
TEST_F(QueryTranslation, Refused) {
  const std::pair<const char*, int> cases[] = {
      {"select * from omra.nosuch", 942},
      {"select * from nosuch", 942},
      {"select nosuch from omra.ka000hed", 904},
      {"select x.nosuch from omra.ka000hed x", 904},
      {"select y.sifra000 from omra.ka000hed x", 904},
      {"select omra.nosuch('x') from dual", 904},
      {"select nofunction(1) from dual", 904},
      {"select nosuch.nextval from dual", 2289},
      {"select sifra061 from omra.ka061grp, omra.po061grp", 918},
      {"select substr('x') from dual", 909},
      {"select * from dual where", 936},
      {"select * dual", 923},
      {"select (1 from dual", 907},
      {"select 1 from dual dual2 extra", 933},
      {"selec 1 from dual", 900},
      {"", 900},
      // (+) misuse.
      {"select a.sifra060 from omra.ka060ak0 a, omra.kr031org b where a.sifra031 = b.sifra031(+) or 1 = 1",
       1719},
      {"select a.sifra060 from omra.ka060ak0 a, omra.kr031org b where a.sifra031(+) = b.sifra031(+)", 1468},
      {"select a.sifra060 from omra.ka060ak0 a, omra.kr031org b where a.sifra031(+) = b.sifra031 and "
       "b.sifra031(+) = a.sifra031",
       1416},
      {"select a.sifra060(+) from omra.ka060ak0 a", 30563},
      // Forms the engine does not translate: code 0, naming what was met.
      {"select rownum from dual", 0},
      {"select 1 from omra.ka060ak0 a join omra.kr031org b on a.sifra031 = b.sifra031", 0},
      {"select 1 from dual connect by level < 3", 0},
      {"select 1 from dual@remote", 0},
      {"with x as (select 1 from dual) select * from x", 0},
  };
  // Structured bindings split each pair into the text and the expected code.
  for (const auto& [sql, code] : cases) {
    try {
      translate(sql, catalog_);
      // Reached only when translate returned normally, meaning the text was accepted.
      ADD_FAILURE() << "accepted: " << sql;
    } catch (const Error& e) {
      // The failure message includes e.what(), so a wrong code shows which error was raised
      // instead.
      EXPECT_EQ(e.code(), code) << sql << ": " << e.what();
      // For code 0 the message text is checked as well as the code.
      if (code == 0) {
        EXPECT_NE(std::string(e.what()).find("cannot translate"), std::string::npos) << e.what();
      }
    }
  }
}

// Pins the exact message form. An unknown identifier is reported as the upper-cased, double-quoted
// qualifier and name after the zero-padded ORA- code. A missing table's message names nothing.
TEST_F(QueryTranslation, ErrorMessagesNameWhatWasMet) {
  try {
    translate("select x.nosuch from omra.ka000hed x", catalog_);
    // FAIL() is fatal and ends the test at once if translate did not throw.
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "ORA-00904: \"X\".\"NOSUCH\": invalid identifier");
  }
  try {
    translate("select * from omra.nosuch", catalog_);
    FAIL();
  } catch (const Error& e) {
    // The table error carries only the fixed text, without the table's name.
    EXPECT_STREQ(e.what(), "ORA-00942: table or view does not exist");
  }
}

}  // namespace
}  // namespace db::embedded::sql::test
