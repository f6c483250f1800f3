// The served schema's own scripts and the SQL texts the tasks issue, translated against the catalog those
// scripts define: every definition, every sample row, every task text must translate.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "db/Error.h"
#include "db/embedded/sql/Translator.h"

namespace db::embedded::sql {
namespace {

// A catalog that learns from the definitions it is given, with the SYS objects the engine provides.
class SchemaCatalog : public Catalog {
 public:
  // Starts with SYS as the only user and with the SYS objects the scripts and tasks query. DUAL
  // and VELARIS_RB_SEGMENTS pass false and so count as tables, not views. Per the query tests, a
  // view gets no hidden rowid column, so this choice decides whether those names get one.
  SchemaCatalog() {
    users_ = {"SYS"};
    view("DUAL", {"DUMMY"}, false);
    view("ALL_USERS", {"USERNAME", "USER_ID", "CREATED"});
    view("ALL_TABLES", {"OWNER", "TABLE_NAME"});
    // One column list shared by ALL_TAB_COLUMNS and DBA_TAB_COLUMNS.
    const std::vector<std::string> cols = {"OWNER",      "TABLE_NAME",  "COLUMN_NAME",
                                           "DATA_TYPE",  "DATA_LENGTH", "DATA_PRECISION",
                                           "DATA_SCALE", "NULLABLE",    "COLUMN_ID"};
    view("ALL_TAB_COLUMNS", cols);
    view("DBA_TAB_COLUMNS", cols);
    // DBA_TRIGGERS is queried by the task texts with TABLE_OWNER and TABLE_NAME.
    view("DBA_TRIGGERS", {"OWNER", "TRIGGER_NAME", "TABLE_OWNER", "TABLE_NAME", "STATUS"});
    // The engine's own table of rollback segments, which served.sql fills.
    view("VELARIS_RB_SEGMENTS", {"SEGMENT_NAME", "STATUS"}, false);
  }

  // Records what one definition creates, so later statements can refer to it. A Ddl holds a single
  // alternative, so at most one branch runs. Other definition kinds, such as ALTER statements,
  // leave the catalog unchanged. A table defined twice replaces the earlier entry; users, routines
  // and sequences sit in sets, so repeats are ignored.
  void learn(const Ddl& d) {
    if (auto* u = std::get_if<CreateUser>(&d)) users_.insert(u->name);
    if (auto* t = std::get_if<CreateTable>(&d)) {
      // A learnt table is never a view. Its columns come from each column definition's info in
      // declared order.
      TableInfo info{t->owner, t->name, false, {}};
      for (const auto& c : t->columns) info.columns.push_back(c.info);
      // Keyed "OWNER.NAME", the same form findTable and hasSequence build.
      tables_[t->owner + "." + t->name] = info;
    }
    if (auto* r = std::get_if<CreateRoutine>(&d)) routines_.insert(r->path);
    if (auto* s = std::get_if<CreateSequence>(&d)) sequences_.insert(s->owner + "." + s->name);
  }
  void setSchema(const std::string& s) { schema_ = s; }

  // Read by translate whenever a name comes without an owner.
  std::string currentSchema() const override { return schema_; }
  // Exact-case key lookup; the translator upper-cases names, as the query tests show. A miss
  // returns nullptr.
  const TableInfo* findTable(const std::string& owner, const std::string& name) const override {
    auto it = tables_.find(owner + "." + name);
    return it == tables_.end() ? nullptr : &it->second;
  }
  bool hasSequence(const std::string& o, const std::string& n) const override {
    // The count of 0 or 1 converts to bool.
    return sequences_.count(o + "." + n);
  }
  bool hasRoutine(const std::string& path) const override { return routines_.count(path) > 0; }
  bool hasUser(const std::string& name) const override { return users_.count(name) > 0; }

 private:
  // Registers a SYS object whose columns are all VARCHAR2 of length 128, whatever the real type.
  // isView defaults to true, so only DUAL and VELARIS_RB_SEGMENTS are tables.
  void view(const std::string& name, const std::vector<std::string>& columns, bool isView = true) {
    TableInfo t{"SYS", name, isView, {}};
    for (const auto& c : columns) t.columns.push_back(ColumnInfo{c, "VARCHAR2", 128});
    tables_["SYS." + name] = t;
  }
  // SYS is current at first, so unqualified names in served.sql resolve in SYS until SetUp
  // switches to OMRA.
  std::string schema_ = "SYS";
  std::map<std::string, TableInfo> tables_;
  std::set<std::string> sequences_, routines_, users_;
};

// Reads a script from the directory the VELARIS_SCHEMA_DIR macro names, in binary mode, so line
// breaks reach the splitter unchanged. A file that cannot be opened yields an empty string, which
// runScript rejects.
std::string readFile(const std::string& name) {
  std::ifstream in(std::string(VELARIS_SCHEMA_DIR) + "/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Each test gets a new fixture, so served.sql is run again from an empty catalog before every
// test.
class SchemaTexts : public ::testing::Test {
 protected:
  // Runs a script as the administrator would: every statement must translate; definitions are learnt.
  void runScript(const std::string& name) {
    // Nested scripts named by '@' are read by the same function.
    std::string text = readFile(name);
    // ASSERT in a void function returns at once, so an unreadable script stops this script and
    // translates nothing.
    ASSERT_FALSE(text.empty()) << name;
    // splitScript yields each statement's text together with its starting line, which the failure
    // message reports.
    for (const ScriptStatement& st : splitScript(text)) {
      // A statement starting with '@' runs the named script immediately, depth-first, against the
      // same catalog. Its definitions are therefore known to the statements after the include.
      if (st.text[0] == '@') {
        runScript(st.text.substr(1));
        continue;
      }
      // Statements that transactionControl recognises are skipped, never passed to translate.
      if (transactionControl(st.text)) continue;
      try {
        // Each statement is translated against the catalog as learnt so far, so a definition must
        // precede its uses in script order.
        Translation t = translate(st.text, catalog_);
        // Only definitions change the catalog; sample-row DML is translated and then dropped.
        if (auto* d = std::get_if<Ddl>(&t.body)) catalog_.learn(*d);
      } catch (const Error& e) {
        // The failure is non-fatal and the script goes on. Statements that depend on a failed
        // definition may then fail too.
        ADD_FAILURE() << name << ":" << st.line << ": " << e.what() << "\n" << st.text;
      }
    }
  }

  // served.sql runs with SYS current, as the constructor leaves it; OMRA then becomes current for
  // the task texts.
  void SetUp() override {
    runScript("served.sql");
    catalog_.setSchema("OMRA");
  }

  SchemaCatalog catalog_;
};

TEST_F(SchemaTexts, SampleRowsTranslate) {
  // The row scripts run with SYS current, matching how served.sql itself was run.
  catalog_.setSchema("SYS");
  // The three row scripts run in this order against the catalog served.sql defined. Any
  // definitions they hold are learnt for the later scripts.
  runScript("source.sql");
  runScript("multi.sql");
  runScript("target.sql");
}

// Texts the tasks issue, as they reach the session (lines joined with line breaks).
TEST_F(SchemaTexts, TaskTextsTranslate) {
  // Each text is taken as the session receives it, blanks and line breaks included. Several reuse
  // cases from the query tests, so the same forms are checked against the schema's real
  // definitions.
  const char* texts[] = {
      "select * from ardo_util.ardo_kvt",
      "insert into ardo_util.ardo_kvt\n(datumkvt,user_kvt,vrstakvt,napakekvt,izvajakvt)\nvalues\n"
      "(:datumkvt,:user_kvt,:vrstakvt,:napakekvt,:izvajakvt)",
      "select to_date(to_char(sysdate,'DD.MM.YYYY HH24:MI'),'DD.MM.YYYY HH24:MI') datum from dual  ",
      "select vrstakvt,to_char(datumkvt,'DD.MM.YYYY HH24:MI') datumkvt  from ardo_util.ardo_kvt vrs  where "
      "vrstaKvt "
      "in (select vrstaKvt from ardo_util.ardo_kvt group by vrstakvt)        and datumkvt=(select "
      "max(datumkvt) from "
      "ardo_util.ardo_kvt where vrstakvt=vrs.vrstaKvt            and napakekvt='N')",
      "select * from ARDO_UTIL.ARDO_INSTALATIONS order by userIndex",
      "select * from ARDO_UTIL.ARDO_INSTALATIONS where userName='OMRA'",
      "begin \n omra.pckLogParam.initParam('ARD'); \nend; ",
      "begin\nardo_util.activateLARGERB('LARGERB','ONLINE');\nend;",
      "select trigger_name from dba_triggers where table_owner='OMRA' and table_name='KA061GRP'",
      "alter trigger BTKA061GRP DISABLE",
      "ALTER TRIGGER OMRA.BTKA061GRP ENABLE",
      "select * from all_tab_columns where owner=:upor and table_name=:tabela\norder by column_id",
      "select username from all_users\norder by userName",
      "select table_name from all_tables where owner=:upor\norder by table_name",
      "select count(*) obstaja from dba_tab_columns where owner=:lastnik  and table_name=:tabela and "
      "column_name=:kolona",
      "select * from omra.ka061grp \n where stat_061='1' and  datumipl>= to_date('01.02.2024 "
      "10:00','DD.MM.YYYY "
      "HH24:MI')",
      "select sifra031 SIFRA from omra.kr031org  where code_031 =:KODA",
      "begin\n:naslednji:=\n   omra.getSequence('KA055HC0');\nend;",
      "select max(sifra061)+1 naslednji from omra.ka061grp",
      "select * from omra.ka000hed where sifra000 like 'A%'\n   and stat_000='1' order by sifra000",
      "select * from omra.kg000ss0 where sifra000 in \n   (select sifra000 from omra.ka000hed where sifra000 "
      "like "
      "'A%' and type_000='S' and stat_000='1') \n   and stat_000='1' order by sifra000,kljuc000",
      "select * from omra.ka000hed where sifra000=:s000 and stat_000='1'",
      "insert into omra.ka000hed (sifra000,dol__000,desc_000,type_000,prod1000,prod2000,\n prod3000,prod4000,"
      "stat_000,datumipl,user_ipl)\n values (:sifra000,:dol__000,:desc_000,'S',:prod1000,:prod2000,:prod3000,"
      ":prod4000,'1',sysdate,omra.pckLogParam.getUser) ",
      "update omra.ka000hed set dol__000=:dol__000,\n "
      "desc_000=:desc_000,prod1000=:prod1000,prod2000=:prod2000,\n "
      "prod3000=:prod3000,prod4000=:prod4000,user_ipl=omra.pckLogParam.getUser,datumipl=sysdate \n where "
      "sifra000=:sifra000",
      "select * from omra.kg000ss0 where sifra000=:s000 and rTrim(kljuc000)=:kljuc000 order by stat_000 desc",
      "begin :naslednji:=omra.getSequence('KG000SS0'); end;",
      "insert into omra.kg000ss0 (sifra000,kljuc000,opis_000,opis1000,stat_000,id___000,datumipl,user_ipl) "
      "\n "
      "values(:sifra000,:kljuc000,:opis_000,:opis1000,'1',:id___000,sysdate,omra.pckLogParam.getUser) ",
      "update omra.kg000ss0 set opis_000=:opis_000,opis1000=:opis1000,stat_000='1' \n  where "
      "sifra000=:sifra000 "
      "and kljuc000=:kljuc000",
      "select * from omra.ka900rep where stat_900='1' order by sifra900",
      "select * from omra.ka901rat where sifra900=:sifra900 and stat_901='1' order by sifra901",
      "select max(sifra900)zadnja from omra.ka900rep",
      "select max(sifra902)zadnja from omra.ka902rpr",
      "insert into omra.ka902rpr (sifra902,sifra900,desc_902,init_902,left_902,top__902,\n  "
      "relx_902,rely_902,"
      "stat_902,datumipl,user_ipl) \n   "
      "values(:sifra902,:sifra900,:desc_902,:init_902,:left_902,:top__902,\n    "
      ":relx_902,:rely_902,'1',sysdate,'ARD') ",
      "update omra.ka901rat set type_901=:type_901,axisx901=:axisx901,axisy901=:axisy901,\n "
      "leng_901=:leng_901,"
      "pict_901=:pict_901,font_901=:font_901,cond_901=:cond_901,\n deflt901=:deflt901,info901=:info901,"
      "desc_901=:desc_901 ,ratid901=:ratid901\n where sifra900=:sifra900 and  sifra901=:sifra901",
      // The sub-select names pr107par without a schema: the logged-on user's.
      "select * from omra.ka007par  where stat_007='1'  and sifra007 in (select sifra007 from pr107par where "
      "val1_107 like 'A%') order by sifra007",
      "select * from omra.pr107par where sifra007=:sifra007 and stat_107='1'  and depen107='0000'  and "
      "val1_107 like "
      "'A%'   order by sifra107",
      "select count(*) vseh from omra.ka007par where class007=:class007 and attr_007=:attr_007 and "
      "stat_007='1'",
      "insert into omra.pr207ext (SIFRA207, VAL1_207, SIFRA107, STAT_207,USER_IPL,DATUMIPL)\n   "
      "values(:SIFRA207,:VAL1_207,:SIFRA107,'1','ARD',sysdate)",
      "ALTER TRIGGER BTKA007PAR DISABLE",
      "select cxr.*,hc.code_055 from omra.pr908cxr cxr, omra.ka055hc0 hc where  stat_908='1' and code_908 IS "
      "NOT "
      "NULL  and hc.sifra055=cxr.sifra055 order by sifra908",
      "select * from omra.i_xml_x03 where sifrax03=:sifrax03 and stat_x03='1' ",
      "insert into omra.i_xml_x03 ( SIFRAX03, TYPE_X03, XML__003, STAT_X03,DATUMIPL, USER_IPL) values "
      "(:SIFRAX03,:TYPE_X03,empty_clob(),'1'    ,:DATUMIPL,:USER_IPL) returning XML__003 into :XML__003",
      "update omra.i_xml_x03 set TYPE_X03=:TYPE_X03, XML__003=empty_clob(),DATUMIPL=:DATUMIPL, "
      "USER_IPL=:USER_IPL  "
      "  where sifrax03=:sifrax03  returning XML__003 INTO :XML__003 ",
      "insert into omra.pr908cxr (SIFRA908,SIFRA055,SIFRAX03,DESC_908,TYPE_908,FILTR908,DATE_908,STAT_908,"
      "DATUMIPL,USER_IPL,CODE_908)  "
      "values(:SIFRA908,:SIFRA055,:SIFRAX03,:DESC_908,:TYPE_908,:FILTR908,:DATE_908,"
      "'1',:DATUMIPL,:USER_IPL,:CODE_908) ",
      "select pal.*,odd.code_031 from omra.ka116pal pal,omra.kr031org odd\n  where instr('P1,P2,' "
      ",code_116||',')>0"
      "\n   and odd.sifra031(+)=pal.sifra031 ",
      "select pov.*,sto.code_011 from omra.po116nhc pov,omra.ka011nhc sto\n  where sifra116=:PALETA and \n   "
      "    "
      "sto.sifra011(+)=pov.sifra011 ",
      "select sto.*,art.code_010,dav.code_170 from omra.ka011nhc sto,omra.ka010res art,omra.pr170dk0 dav\n "
      "where "
      "sifra011 in (select sifra011 from omra.po116nhc where sifra116=:PALETA group by sifra011) \n      and "
      "art.sifra010(+)=sto.sifra010 and dav.sifra170(+)=sto.sifra170 ",
      "insert into omra.ka116pal\n (SIFRA116, DATUMIPL, USER_IPL, CODE_116, DESC_116, SERV_116, STAT_116, "
      "SIFRA031)\n  values\n "
      "(omra.getSequence('KA116PAL'),sysdate,'ARD',:CODE_116,:DESC_116,:SERV_116,:STAT_116,"
      ": SIFRA031)",
      "insert into omra.po116nhc\n (SIFRA116, SIFRA011, IDPO_116)\n  values\n "
      "(:SIFRA116,:SIFRA011,omra.getSequence('PO116NHC'))",
      "select grp.*,to_char(grp.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from omra.ka061grp grp where "
      "code_061 is "
      "not null and instr('G1,' ,code_061||',')>0",
      "select ak.*,to_char(ak.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl,odd.code_031 from omra.ka060ak0 ak,"
      "omra.kr031org odd\n  where sifra060 in \n    ( select sifra060 from omra.po061grp where "
      "sifra061=:grupa group "
      "by sifra060)\n   and odd.sifra031(+)=ak.sifra031   order by ak.stat_060 desc",
      "select code_060,to_char(datumipl,'DD.MM.YYYY HH24:MI:SS') datipl,user_ipl from omra.ka060ak0 where "
      "sifra060 "
      "in \n(select sifra060 from omra.po061grp where sifra061=:grupa group by sifra060) ",
      "select po.ORDR_061, po.PERF_061, po. LABG_061,to_char(po.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl,"
      "po.user_ipl,odd.code_031\n   from omra.po061spg po,omra.kr031org odd\n       where po.sifra061=:grupa "
      "and "
      "odd.sifra031=po.sifra031",
      "select hc.*,to_char(hc.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from omra.ka055hc0 hc\n  where "
      "sifra055 in "
      "(select sifra055 from\n      (select sifra055 from omra.po065hc0 where sifra061=:grupa\n       "
      "union\n       "
      "select sifna055 from omra.po055shc where sifra055 in\n          (select sifra055 from omra.po065hc0 "
      "where "
      "sifra061=:grupa)\n      ) vsiHc  group by sifra055) order by stat_055 desc",
      "select ka062nhh.*,to_char(ka062nhh.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl,omra.ka011nhc.code_011 "
      "from "
      "omra.ka062nhh ,omra.ka011nhc \n  where sifra055=:sifra055 and ka011nhc.sifra011=ka062nhh.sifra011 "
      "order by "
      "stat_062 desc",
      "select to_char(po.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl,po.user_ipl, "
      "po.sifra055,po.ordin055,card_055,"
      "hc1.code_055 code_055,hc2.code_055  coden055\nfrom omra.po055shc po, omra.ka055hc0 hc1,omra.ka055hc0 "
      "hc2\n"
      "where po.sifna055=:sifna055\nand hc1.sifra055=po.sifra055 and hc2.sifra055=po.sifna055",
      "insert into omra.ka061grp\n (SIFRA061, DESC_061, LEVEL231, CODE_061, EMPTY061, DATUMIPL, USER_IPL,\n  "
      "TYPE_061, STAT_061,SIFRA038)\n  values\n (omra.getSequence('KA061GRP'),:DESC_061,:LEVEL231,:CODE_061,"
      ":EMPTY061,to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'),:USER_IPL,\n  :TYPE_061,:STAT_061,:SIFRA038)",
      "update omra.ka061grp set \n DESC_061=:DESC_061, LEVEL231=:LEVEL231, CODE_061=:CODE_061, "
      "EMPTY061=:EMPTY061,\n"
      "  DATUMIPL=to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'), USER_IPL=:USER_IPL,TYPE_061=:TYPE_061, "
      "STAT_061=:STAT_061,SIFRA038=:SIFRA038 \n WHERE SIFRA061=:SIFRA061",
      "select grp.rowid,grp.idpo_061,akt.code_060 from omra.po061grp grp,omra.ka060ak0 akt \n where "
      "sifra061=12 and "
      "akt.sifra060=grp.sifra060 for update",
      "select spg.rowid,spg.*,org.code_031 from omra.po061spg spg,omra.kr031org org \n where sifra061=12 and "
      "org.sifra031=spg.sifra031 for update",
      "select spg.rowid,spg.idpo_065,org.code_055 from omra.po065hc0 spg,omra.ka055hc0 org \n where "
      "sifra061=12 "
      "and org.sifra055=spg.sifra055 for update",
      "select hc.*,to_char(hc.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl,to_char(hc.datumcre,'DD.MM.YYYY "
      "HH24:MI:SS') "
      "datumcre, kat.code_055,grp.code_023  from omra.po011hc0 hc, omra.ka055hc0 kat , omra.ka023grp grp "
      "where "
      "hc.sifra023 in (select sifra023 from omra.ka023grp where instr('A,' ,code_023||',')>0 )        and "
      "kat.sifra055=hc.sifra055  and grp.sifra023=hc.sifra023",
      "insert into omra.ka023grp\n (SIFRA023, DESC_023, CODE_023, STAT_023, TYPE_023,DATUMCRE,USER_CRE)\n  "
      "values\n"
      " (omra.getSequence('KA023GRP'),:DESC_023,:CODE_023,:STAT_023, "
      ":TYPE_023,sysdate,omra.pckLogParam.getUser\n)",
      "update omra.ka023grp set \n  DESC_023=:DESC_023, TYPE_023=:TYPE_023, STAT_023=:STAT_023,\n  "
      "DATUMIPL=sysdate, "
      "USER_IPL=omra.pckLogParam.getUser \n WHERE SIFRA023=:SIFRA023",
      "insert into omra.ka062NHH\n(SIFRA055, SIFRA011, SIFRA062, KOL1_062, STAT_062, DATUMIPL, USER_IPL)\n  "
      "values \n"
      "(:SIFRA055, :SIFRA011, omra.getSequence('KA062NHH'), :KOL1_062, :STAT_062, "
      "to_date(:DATUMIPL,'DD.MM.YYYY "
      "HH24:MI:SS'), :USER_IPL)",
      "select ka.*,to_char(ka.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl  from omra.ka055lab ka where "
      "ka.sifra055=:sifra055",
  };
  // Every text is translated against the OMRA-current catalog, and the result is discarded. Only a
  // thrown Error counts.
  for (const char* text : texts) {
    try {
      translate(text, catalog_);
    } catch (const Error& e) {
      // Non-fatal, so one run reports every text that fails to translate.
      ADD_FAILURE() << e.what() << "\n" << text;
    }
  }
}

}  // namespace
}  // namespace db::embedded::sql
