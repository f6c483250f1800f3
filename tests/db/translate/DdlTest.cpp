// Data definition: the structures handed to the runtime, and the definitions that must be refused.
#include <gtest/gtest.h>

#include <algorithm>

#include "FakeCatalog.h"
#include "db/Error.h"

namespace db::embedded::sql::test {
namespace {

class DdlTranslation : public ::testing::Test {
 protected:
  // Checks twice: the body must be a Ddl, and that Ddl must hold the requested alternative T.
  // Otherwise it records a failure and returns a default T, so later field checks fail instead of
  // crashing.
  template <typename T>
  T ddl(const std::string& sql) {
    Translation t = translate(sql, catalog_);
    auto* d = std::get_if<Ddl>(&t.body);
    if (!d || !std::holds_alternative<T>(*d)) {
      ADD_FAILURE() << "not the expected definition: " << sql;
      return T{};
    }
    return std::get<T>(*d);
  }
  FakeCatalog catalog_;
};

TEST_F(DdlTranslation, CreateTableTypesAndConstraints) {
  auto t = ddl<CreateTable>(
      "CREATE TABLE omra.t1 (\n"
      "  id      NUMBER(10) NOT NULL,\n"
      "  code    VARCHAR2(10 CHAR) CONSTRAINT t1_code_uk UNIQUE,\n"
      "  flag    CHAR(1) DEFAULT '1',\n"
      "  amount  NUMBER(14,4),\n"
      "  plain   NUMBER,\n"
      "  cnt     INTEGER DEFAULT 0 NOT NULL,\n"
      "  stamp   DATE DEFAULT sysdate,\n"
      "  doc     CLOB,\n"
      "  ch      CHAR,\n"
      "  CONSTRAINT t1_pk PRIMARY KEY (id),\n"
      "  UNIQUE (flag, amount)\n"
      ");");
  EXPECT_EQ(t.owner, "OMRA");
  EXPECT_EQ(t.name, "T1");
  // One expected column. A precision or scale of -1 marks a value the definition did not give, and
  // def is the stored default text.
  struct Expected {
    const char* name;
    const char* type;
    int length, precision, scale;
    bool nullable;
    std::optional<std::string> def;
  };
  // Worked rows: NUMBER(10) gives length 22, precision 10 and scale 0. VARCHAR2(10 CHAR) keeps
  // length 10 without the CHAR qualifier. INTEGER gives precision -1 and scale 0. DATE gets 7,
  // CLOB gets 4000, and a CHAR with no length gets 1. Defaults stay as text, except that sysdate
  // is rewritten to ora_sysdate().
  const Expected cols[] = {
      {"ID", "NUMBER", 22, 10, 0, false, std::nullopt},
      {"CODE", "VARCHAR2", 10, -1, -1, true, std::nullopt},
      {"FLAG", "CHAR", 1, -1, -1, true, "'1'"},
      {"AMOUNT", "NUMBER", 22, 14, 4, true, std::nullopt},
      {"PLAIN", "NUMBER", 22, -1, -1, true, std::nullopt},
      {"CNT", "INTEGER", 22, -1, 0, false, "0"},
      {"STAMP", "DATE", 7, -1, -1, true, "ora_sysdate()"},
      {"DOC", "CLOB", 4000, -1, -1, true, std::nullopt},
      {"CH", "CHAR", 1, -1, -1, true, std::nullopt},
  };
  // The size is asserted first because the loop indexes t.columns by the expected table's
  // positions.
  ASSERT_EQ(t.columns.size(), std::size(cols));
  for (std::size_t i = 0; i < std::size(cols); ++i) {
    const ColumnDef& c = t.columns[i];
    EXPECT_EQ(c.info.name, cols[i].name);
    EXPECT_EQ(c.info.type, cols[i].type) << cols[i].name;
    EXPECT_EQ(c.info.length, cols[i].length) << cols[i].name;
    EXPECT_EQ(c.info.precision, cols[i].precision) << cols[i].name;
    EXPECT_EQ(c.info.scale, cols[i].scale) << cols[i].name;
    EXPECT_EQ(c.info.nullable, cols[i].nullable) << cols[i].name;
    EXPECT_EQ(c.defaultExpr, cols[i].def) << cols[i].name;
  }
  // Constraints keep source order: the inline named UNIQUE on CODE, then the table-level primary
  // key, then the unnamed UNIQUE on two columns.
  ASSERT_EQ(t.constraints.size(), 3u);
  EXPECT_EQ(t.constraints[0].kind, ConstraintDef::Kind::Unique);
  EXPECT_EQ(t.constraints[0].name, "T1_CODE_UK");
  EXPECT_EQ(t.constraints[0].columns, std::vector<std::string>{"CODE"});
  EXPECT_EQ(t.constraints[1].kind, ConstraintDef::Kind::PrimaryKey);
  EXPECT_EQ(t.constraints[1].name, "T1_PK");
  EXPECT_EQ(t.constraints[2].columns, (std::vector<std::string>{"FLAG", "AMOUNT"}));
  // An unnamed constraint gets a generated name that starts with SYS_C and has 11 characters in
  // all.
  EXPECT_EQ(t.constraints[2].name.substr(0, 5), "SYS_C");
  EXPECT_EQ(t.constraints[2].name.size(), 11u);
  // The generated name is stable: the same text gets the same name.
  EXPECT_EQ(ddl<CreateTable>("create table omra.t1 (id number, unique (id))").constraints[0].name,
            ddl<CreateTable>("create table omra.t1 (id number, unique (id))").constraints[0].name);
}

TEST_F(DdlTranslation, InlinePrimaryKeyMakesTheColumnNotNull) {
  // No owner is written here, and the inline PRIMARY KEY alone must clear nullable even though NOT
  // NULL is never written.
  auto t = ddl<CreateTable>("create table t2 (id integer primary key, name varchar2(5))");
  EXPECT_EQ(t.owner, "OMRA");  // the current schema
  EXPECT_FALSE(t.columns[0].info.nullable);
  ASSERT_EQ(t.constraints.size(), 1u);
  EXPECT_EQ(t.constraints[0].kind, ConstraintDef::Kind::PrimaryKey);
}

TEST_F(DdlTranslation, OtherDefinitions) {
  auto user = ddl<CreateUser>(
      "CREATE USER omra3 IDENTIFIED BY Secret_3 DEFAULT TABLESPACE users QUOTA UNLIMITED ON users");
  EXPECT_EQ(user.name, "OMRA3");
  // Unlike the user name, the password is not upper-cased.
  EXPECT_EQ(user.password, "Secret_3");
  // A quoted password keeps its case and inner space, without the quotes.
  EXPECT_EQ(ddl<CreateUser>("create user x identified by \"Mixed Pw\"").password, "Mixed Pw");

  // Owners come from the written names. DESC is dropped from the key column list, as the expected
  // columns show.
  auto ix =
      ddl<CreateIndex>("create unique index omra.ka061grp_i1 on omra.ka061grp (code_061 desc, stat_061)");
  EXPECT_TRUE(ix.unique);
  EXPECT_EQ(ix.owner + "." + ix.name + " " + ix.tableOwner + "." + ix.table,
            "OMRA.KA061GRP_I1 OMRA.KA061GRP");
  EXPECT_EQ(ix.columns, (std::vector<std::string>{"CODE_061", "STAT_061"}));
  EXPECT_EQ(ix.isExpression, (std::vector<bool>{false, false}));
  // A function-based key is written as a query on the table writes the same expression.
  auto fb = ddl<CreateIndex>("create index omra.ka061grp_i2 on omra.ka061grp (code_061, RTrim(stat_061))");
  // The function call is rewritten as in a query, and expressionColumns names the table columns
  // the expression reads.
  EXPECT_EQ(fb.columns, (std::vector<std::string>{"CODE_061", "ora_rtrim(STAT_061)"}));
  EXPECT_EQ(fb.isExpression, (std::vector<bool>{false, true}));
  EXPECT_EQ(fb.expressionColumns, std::vector<std::string>{"STAT_061"});

  auto seq = ddl<CreateSequence>("create sequence seq_x start with 100 increment by 5 nocache nocycle");
  EXPECT_EQ(seq.owner + "." + seq.name, "OMRA.SEQ_X");
  EXPECT_EQ(seq.startWith, 100);
  EXPECT_EQ(seq.incrementBy, 5);
  // Without START WITH the sequence starts at 1.
  EXPECT_EQ(ddl<CreateSequence>("create sequence ravido.s2").startWith, 1);

  auto f = ddl<CreateRoutine>(
      "CREATE OR REPLACE FUNCTION omra.getSequence(p_table IN VARCHAR2) RETURN NUMBER\nLANGUAGE BUILTIN "
      "'KEY_GENERATOR';");
  EXPECT_EQ(f.path, "OMRA.GETSEQUENCE");
  EXPECT_TRUE(f.isFunction);
  EXPECT_TRUE(f.orReplace);
  // The quoted LANGUAGE BUILTIN name is kept as written, not upper-cased.
  EXPECT_EQ(f.builtin, "KEY_GENERATOR");
  auto pr = ddl<CreateRoutine>(
      "create procedure omra.pckLogParam.initParam(p_tag in varchar2) language builtin "
      "'LOG_PARAM_INIT'");
  // A three-part name is owner, package and routine.
  EXPECT_EQ(pr.path, "OMRA.PCKLOGPARAM.INITPARAM");
  EXPECT_FALSE(pr.isFunction);
  // Two parts: owner.name when the first is a user, else a package of the current schema.
  EXPECT_EQ(ddl<CreateRoutine>("create function pckX.getUser return varchar2 language builtin 'B'").path,
            "OMRA.PCKX.GETUSER");
  EXPECT_EQ(ddl<CreateRoutine>("create function ravido.f return number language builtin 'B'").path,
            "RAVIDO.F");

  auto on = ddl<AlterTrigger>("ALTER TRIGGER OMRA.BTKA061GRP ENABLE");
  EXPECT_EQ(on.owner + "." + on.name, "OMRA.BTKA061GRP");
  EXPECT_TRUE(on.enable);
  // Without an owner, the current schema is used. The doubled space before DISABLE is accepted.
  auto off = ddl<AlterTrigger>("alter trigger BTKA007PAR  DISABLE");
  EXPECT_EQ(off.owner + "." + off.name, "OMRA.BTKA007PAR");
  EXPECT_FALSE(off.enable);
}

TEST_F(DdlTranslation, Drops) {
  struct Case {
    const char* sql;
    Drop::Kind kind;
    const char* owner;
    const char* name;
    bool cascade;
  };
  // A user drop has an empty owner. A routine drop keeps package.routine together as the name,
  // with only the owner split off. Only CASCADE, or CASCADE CONSTRAINTS, sets cascade, and PURGE
  // changes none of the checked fields.
  const Case cases[] = {
      {"drop table omra.ka061grp cascade constraints purge", Drop::Kind::Table, "OMRA", "KA061GRP", true},
      {"drop table ka061grp", Drop::Kind::Table, "OMRA", "KA061GRP", false},
      {"drop index ravido.i1", Drop::Kind::Index, "RAVIDO", "I1", false},
      {"drop sequence seq_ka061", Drop::Kind::Sequence, "OMRA", "SEQ_KA061", false},
      {"drop user omra2 cascade", Drop::Kind::User, "", "OMRA2", true},
      {"drop trigger omra.btka061grp", Drop::Kind::Trigger, "OMRA", "BTKA061GRP", false},
      {"drop procedure omra.pckLogParam.initParam", Drop::Kind::Routine, "OMRA", "PCKLOGPARAM.INITPARAM",
       false},
  };
  for (const Case& c : cases) {
    Drop d = ddl<Drop>(c.sql);
    EXPECT_EQ(d.kind, c.kind) << c.sql;
    EXPECT_EQ(d.owner, c.owner) << c.sql;
    EXPECT_EQ(d.name, c.name) << c.sql;
    EXPECT_EQ(d.cascade, c.cascade) << c.sql;
  }
}

TEST_F(DdlTranslation, AuditTrigger) {
  // A row trigger whose body is only :new assignments becomes a list of column assignments rather
  // than trigger text.
  auto tr = ddl<CreateTrigger>(
      "CREATE OR REPLACE TRIGGER omra.btka061grp BEFORE INSERT OR UPDATE ON omra.ka061grp FOR EACH ROW\n"
      "BEGIN\n  :new.datumipl := sysdate;\n  :new.user_ipl := omra.pckLogParam.getUser;\n"
      "  :new.desc_061 := :new.desc_061 || :old.code_061;\nEND;");
  EXPECT_EQ(tr.owner + "." + tr.name, "OMRA.BTKA061GRP");
  EXPECT_EQ(tr.tableOwner + "." + tr.table, "OMRA.KA061GRP");
  EXPECT_TRUE(tr.onInsert && tr.onUpdate && !tr.onDelete && tr.orReplace);
  ASSERT_EQ(tr.assignments.size(), 3u);
  EXPECT_EQ(tr.assignments[0].column, "DATUMIPL");
  // Each value is wrapped for its target column as the catalog types it. DATUMIPL is a DATE, so it
  // gets ora_store_date with no size.
  EXPECT_EQ(tr.assignments[0].sqliteExpr, "ora_store_date(ora_sysdate())");
  // USER_IPL is VARCHAR2(30) in the catalog, and DESC_061 is VARCHAR2(60). :new and :old become
  // NEW. and OLD., and || becomes ora_concat.
  EXPECT_EQ(tr.assignments[1].sqliteExpr,
            "ora_store_varchar(ora_call('OMRA.PCKLOGPARAM.GETUSER'), 30, 'OMRA', 'KA061GRP', 'USER_IPL')");
  EXPECT_EQ(tr.assignments[2].sqliteExpr,
            "ora_store_varchar(ora_concat(NEW.DESC_061, OLD.CODE_061), 60, 'OMRA', 'KA061GRP', 'DESC_061')");
}

TEST_F(DdlTranslation, Refused) {
  // Collisions come from the fake catalog: OMRA.KA061GRP and OMRA.SEQ_KA061 already exist, OMRA is
  // already a user, and nobody is not one. Cases expecting 0 are constructs the translator refuses
  // outright, such as BLOB, CHECK, REFERENCES, PL/SQL function bodies and statement-level or IF
  // triggers.
  const std::pair<const char*, int> cases[] = {
      {"create table omra.ka061grp (a number)", 955},
      {"create table nobody.t (a number)", 1918},
      {"create table t (a number, a varchar2(2))", 957},
      {"create table t (a number, constraint pk primary key (b))", 904},
      {"create table t (a number primary key, b number, primary key (b))", 2260},
      {"create table t (a varchar2)", 906},
      {"create table t (a varchar2(5000))", 910},
      {"create table t (a number(50))", 1727},
      {"create table t (a blob)", 0},
      {"create table t (a number, check (a > 0))", 0},
      {"create table t (a number references omra.ka061grp)", 0},
      {"create table t (a number default :x)", 1036},
      {"create user omra identified by x", 1920},
      {"create index i on omra.nosuch (a)", 942},
      {"create index i on omra.ka061grp (nosuch)", 904},
      {"create sequence s increment by 0", 4002},
      {"create sequence s start with 5111111111111111111111111111111111 increment by 1", 1426},
      {"create table t (a varchar2(99999999999999999999))", 1426},
      {"create sequence seq_ka061", 955},
      {"create function f return number is begin return 1; end;", 0},
      {"create trigger t before insert on omra.nosuch for each row begin null; end;", 942},
      {"create trigger t before insert on omra.ka061grp for each row begin :new.nosuch := 1; end;", 6550},
      {"create trigger t after insert on omra.ka061grp for each row begin :new.code_061 := 'x'; end;", 4084},
      {"create trigger t before insert on omra.ka061grp begin null; end;", 0},
      {"create trigger t before insert on omra.ka061grp for each row begin if 1=1 then null; end if; end;",
       0},
      {"alter trigger t compile", 0},
      {"alter table omra.ka061grp add (x number)", 0},
      {"create view v as select 1 from dual", 0},
      {"drop package omra.p", 0},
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

// transactionControl accepts only a bare COMMIT or ROLLBACK, with optional WORK, semicolon and
// surrounding blanks; any other text gives nullopt. translate itself refuses commit, so a caller
// must try transactionControl first.
TEST(TransactionControl, CommitAndRollbackStatements) {
  EXPECT_EQ(transactionControl("COMMIT"), TransactionControl::Commit);
  EXPECT_EQ(transactionControl("commit work;"), TransactionControl::Commit);
  EXPECT_EQ(transactionControl(" rollback ; "), TransactionControl::Rollback);
  EXPECT_EQ(transactionControl("commit x"), std::nullopt);
  EXPECT_EQ(transactionControl("select 1 from dual"), std::nullopt);
  FakeCatalog catalog;
  EXPECT_THROW(translate("commit", catalog), Error);
}

// GRANT and REVOKE: privileges, object (the current schema when not given) and grantees; what the engine
// does not take is refused with a message naming it.
TEST_F(DdlTranslation, GrantAndRevoke) {
  // privileges is a bit set ORed from the k constants. ALL sets the flag and leaves privileges at
  // 0.
  const struct {
    const char* sql;
    bool revoke, all;
    unsigned privileges;
    const char *owner, *name;
    std::vector<std::string> grantees;
  } cases[] = {
      {"grant select, insert on ka000hed to ravido", false, false, kSelect | kInsert, "OMRA", "KA000HED", {"RAVIDO"}},
      {"GRANT ALL PRIVILEGES ON ravido.t TO ardo_util, public;", false, true, 0, "RAVIDO", "T",
       {"ARDO_UTIL", "PUBLIC"}},
      {"grant execute on omra.pckLogParam to public", false, false, kExecute, "OMRA", "PCKLOGPARAM", {"PUBLIC"}},
      {"revoke update, delete on omra.t from ravido", true, false, kUpdate | kDelete, "OMRA", "T", {"RAVIDO"}},
      {"revoke all on t from public", true, true, 0, "OMRA", "T", {"PUBLIC"}},
  };
  for (const auto& c : cases) {
    Grant g = ddl<Grant>(c.sql);
    EXPECT_EQ(g.revoke, c.revoke) << c.sql;
    EXPECT_EQ(g.all, c.all) << c.sql;
    EXPECT_EQ(g.privileges, c.privileges) << c.sql;
    EXPECT_EQ(g.owner + "." + g.name, std::string(c.owner) + "." + c.name) << c.sql;
    EXPECT_EQ(g.grantees, c.grantees) << c.sql;
  }
  // OMRA is the current schema, so granting to it is refused. A REVOKE written with TO instead of
  // FROM is refused too. The last case only requires some ORA- numbered message.
  const std::pair<const char*, const char*> refused[] = {
      {"grant select on t to nobody", "ORA-01917"},
      {"grant select on t to omra", "ORA-01749"},
      {"grant alter on t to ravido", "the embedded engine cannot translate this privilege"},
      {"grant create session to ravido", "the embedded engine cannot translate this privilege"},
      {"grant update (code_000) on ka000hed to ravido", "the embedded engine cannot translate privileges on single"},
      {"grant select on t to ravido with grant option", "the embedded engine cannot translate WITH GRANT OPTION"},
      {"revoke select on t to ravido", "ORA-00923"},
      {"grant select on t", "ORA-"},
  };
  for (const auto& [sql, message] : refused) {
    try {
      translate(sql, catalog_);
      ADD_FAILURE() << "accepted: " << sql;
    } catch (const Error& e) {
      // rfind with start position 0 can only match at the very beginning, so this checks that the
      // message starts with the expected prefix.
      EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0u) << sql << ": " << e.what();
    }
  }
}

// What a statement reads, changes and runs, for the engine's privilege check: each object with each
// privilege once; a package routine stands for its package.
TEST_F(DdlTranslation, StatementsNameTheObjectsTheyUse) {
  // Formats each use as OWNER.NAME:privilege, adding :plsql when flagged, and sorts the list so
  // the order in which uses are reported does not matter.
  auto uses = [&](const std::string& sql) {
    std::vector<std::string> out;
    for (const ObjectUse& u : translate(sql, catalog_).uses)
      out.push_back(u.owner + "." + u.name + ":" + std::to_string(u.privilege) + (u.plsql ? ":plsql" : ""));
    std::sort(out.begin(), out.end());
    return out;
  };
  using V = std::vector<std::string>;
  // The expectations show privileges as bit values: a read is 1, the INSERT target 2, the UPDATE
  // target 4, the DELETE target 8 and a routine call 16. Both spellings of kr031org resolve to one
  // object and are listed once.
  EXPECT_EQ(uses("select code_031 from kr031org k where exists (select 1 from omra.kr031org where sifra031 = 1)"),
            V{"OMRA.KR031ORG:1"});
  EXPECT_EQ(uses("insert into omra.kr031org (sifra031, code_031) select omra.seq_ka061.nextval, code_010 from "
                 "omra.ka010res"),
            (V{"OMRA.KA010RES:1", "OMRA.KR031ORG:2", "OMRA.SEQ_KA061:1"}));
  EXPECT_EQ(uses("update omra.kr031org set sifra031 = omra.getSequence('KR031ORG') where code_031 = 'A'"),
            (V{"OMRA.GETSEQUENCE:16", "OMRA.KR031ORG:4"}));
  EXPECT_EQ(uses("delete from omra.pr170dk0 where sifra170 = 1"), V{"OMRA.PR170DK0:8"});
  // Two routines of one package collapse into a single execute use of the package, flagged as
  // called from PL/SQL.
  EXPECT_EQ(uses("begin omra.pckLogParam.initParam('ARD'); :u := omra.pckLogParam.getUser; end;"),
            (V{"OMRA.PCKLOGPARAM:16:plsql"}));
}

}  // namespace
}  // namespace db::embedded::sql::test
