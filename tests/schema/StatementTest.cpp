// Every SQL text the fixed data sets (and the general refresh's generated forms, the run log, the
// installations and housekeeping) issue, run against the sample installations with suitable binds.
// Each text stands as the system issues it, line by line. A case states what the statement must give:
// a number of rows (and the first row's value of one field), a number of rows affected, a fresh key from
// a sequence block, or an Oracle error. Every case runs in its own transaction and is rolled back, so the
// samples stay as built.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "SampleDatabases.h"
#include "db/Error.h"
#include "db/Query.h"

namespace velaris::testing {
namespace {

using db::VarType;

// Selects the runner's branch. Rows counts fetched rows, Execute compares rows affected, FreshKey
// checks that a sequence key is unused and not repeated, and Error requires execute to throw.
enum class Kind { Rows, Execute, FreshKey, Error };

// Names are written in either case against the placeholders, e.g. "sifra000" for :SIFRA000. value
// is always text, and type is what declareVariable receives.
struct Bind {
  std::string name;
  VarType type;
  std::string value;  // "" binds NULL; "$seq:TABLE" binds a fresh key of omra.getSequence('TABLE')
};

// Each Case is one parameter of StatementTest. Its name, prefixed with its index, becomes the test
// name.
struct Case {
  std::string name;
  std::string alias;               // SOURCE, TARGET or MULTI
  std::vector<std::string> lines;  // the statement's lines as the system adds them
  std::vector<Bind> binds;
  Kind kind = Kind::Rows;
  long long expect = 0;            // rows, rows affected (-1: not counted), or the ORA code (-1: any)
  std::string field = {};          // Rows: a field of the first row ...
  std::string value = {};          // ... and its expected text
  std::string freshCheck = {};     // FreshKey: "select count(*) n from ... where key=:v" must give 0
};

// Short aliases used throughout the case tables below.
const std::string kT = "TARGET";
const std::string kS = "SOURCE";
constexpr VarType I = VarType::Integer;
constexpr VarType F = VarType::Float;
constexpr VarType S = VarType::String;
constexpr VarType D = VarType::Date;

// Builds a Rows case. field and value stay empty when only the count matters.
Case rows(std::string name, std::string alias, std::vector<std::string> lines, std::vector<Bind> binds,
          long long n, std::string field = {}, std::string value = {}) {
  return Case{std::move(name), std::move(alias), std::move(lines), std::move(binds), Kind::Rows, n,
              std::move(field), std::move(value)};
}
// An Execute case leaves field, value and freshCheck at their defaults.
Case exec(std::string name, std::string alias, std::vector<std::string> lines, std::vector<Bind> binds,
          long long affected) {
  return Case{std::move(name), std::move(alias), std::move(lines), std::move(binds), Kind::Execute, affected};
}
// An Error case. An ora of -1 accepts any error whose message is not empty.
Case error(std::string name, std::string alias, std::vector<std::string> lines, std::vector<Bind> binds,
           long long ora) {
  return Case{std::move(name), std::move(alias), std::move(lines), std::move(binds), Kind::Error, ora};
}
// Builds a one-line block that assigns omra.getSequence(table) to :naslednji. The variable is
// declared Integer and bound NULL through its empty value, and execute fills it. For "KG000SS0" on
// TARGET the name is "sequence block KG000SS0 TARGET". keyCheck must count 0 rows for the key
// bound as :v.
Case fresh(std::string table, std::string alias, std::string keyCheck) {
  return Case{"sequence block " + table + " " + alias, alias,
              {"begin :naslednji:=omra.getSequence('" + table + "'); end;"}, {{"naslednji", I, ""}},
              Kind::FreshKey, 0, {}, {}, std::move(keyCheck)};
}

// Declared ahead so that allCases can append these cases after its own.
void addGroupCases(std::vector<Case>& c);
void addGeneralRefreshCases(std::vector<Case>& c);

// The vector's order is the instantiation order and gives the index in each test name. Cases with
// the same alias share one session, so each relies on the rollback at the end of the case before
// it.
std::vector<Case> allCases() {
  std::vector<Case> c;
  // ------------------------------------------------------------------ run log, installations, housekeeping
  c.push_back(rows("run log: minute of sysdate", kS,
                   {"select to_date(to_char(sysdate,'DD.MM.YYYY HH24:MI'),'DD.MM.YYYY HH24:MI') datum from dual  "}, {},
                   1));
  // The date is bound as a Date in dotted form with a time. The rollback at the end of this case
  // removes the row before the next case reads the run log.
  c.push_back(exec("run log: insert", kS,
                   {"insert into ardo_util.ardo_kvt", "(datumkvt,user_kvt,vrstakvt,napakekvt,izvajakvt)", "values",
                    "(:datumkvt,:user_kvt,:vrstakvt,:napakekvt,:izvajakvt)"},
                   {{"datumkvt", D, "05.03.2024 14:07:00"}, {"user_kvt", S, "OMRA"}, {"vrstakvt", S, "SKS"},
                    {"napakekvt", S, "N"}, {"izvajakvt", I, "12"}},
                   1));
  // The correlated subquery keeps, for each kind, the row at its latest error-free time. The
  // SOURCE sample must give three such rows.
  c.push_back(rows("run log: last refresh without errors per kind", kS,
                   {"select vrstakvt,to_char(datumkvt,'DD.MM.YYYY HH24:MI') datumkvt  from ardo_util.ardo_kvt vrs  where "
                    "vrstaKvt in (select vrstaKvt from ardo_util.ardo_kvt group by vrstakvt)        and datumkvt=(select "
                    "max(datumkvt) from ardo_util.ardo_kvt where vrstakvt=vrs.vrstaKvt            and napakekvt='N')"},
                   {}, 3));
  // Reads MULTI's installations table. The second installation's OMRA2 and RAVIDO2 match the --map
  // pairs that the samples are built with.
  c.push_back(rows("installations: all", "MULTI", {"select * from ARDO_UTIL.ARDO_INSTALATIONS order by userIndex"}, {},
                   2, "USER_OMRA", "OMRA"));
  c.push_back(rows("installations: of a user", "MULTI",
                   {"select * from ARDO_UTIL.ARDO_INSTALATIONS where userName='OMRA2'"}, {}, 1, "USER_RAVIDO",
                   "RAVIDO2"));
  // The case expects execute to report 1 for an anonymous block.
  c.push_back(exec("initLogParam", kT, {"begin ", " omra.pckLogParam.initParam('ARD'); ", "end; "}, {}, 1));
  c.push_back(rows("triggers of a table", kT,
                   {"select trigger_name from dba_triggers where table_owner='OMRA' and table_name='KA061GRP'"}, {}, 1,
                   "TRIGGER_NAME", "BTKA061GRP"));
  // The same block with an unknown segment name, in the next case, must fail with any error (-1).
  c.push_back(exec("large rollback segment online", kT,
                   {"begin", "ardo_util.activateLARGERB('LARGERB','ONLINE');", "end;"}, {}, 1));
  c.push_back(error("large rollback segment: unknown name", kT,
                    {"begin", "ardo_util.activateLARGERB('NOSUCHRB','ONLINE');", "end;"}, {}, -1));
  // Binds the owner and table. KG000SS0 must have eight dictionary columns, with ID___000 first by
  // column_id.
  c.push_back(rows("dictionary columns of a table (generirajDBF)", kT,
                   {"select * from all_tab_columns where owner=:upor and table_name=:tabela", "order by column_id"},
                   {{"upor", S, "OMRA"}, {"tabela", S, "KG000SS0"}}, 8, "COLUMN_NAME", "ID___000"));

  // ------------------------------------------------------------------------------------ common code lists
  c.push_back(rows("SKS prepare headers", kS,
                   {"select * from omra.ka000hed where (sifra000 like 'Z%' or sifra000 like 'P1%' or sifra000 like 'G34')",
                    "   and type_000='S' and stat_000='1' order by sifra000"},
                   {}, 2, "SIFRA000", "G34"));
  // The same query without the type filter, expecting 3 rows where the filtered one gives 2.
  c.push_back(rows("SKS prepare headers, replication", kS,
                   {"select * from omra.ka000hed where (sifra000 like 'Z%' or sifra000 like 'P1%' or sifra000 like 'G34')",
                    "   and stat_000='1' order by sifra000"},
                   {}, 3));
  // The first key "M" comes back blank-padded to ten characters, so the expected text carries the
  // blanks.
  c.push_back(rows("SKS prepare values", kS,
                   {"select * from omra.kg000ss0 where sifra000 in ",
                    "   (select sifra000 from omra.ka000hed where (sifra000 like 'Z%' or sifra000 like 'P1%' or sifra000 "
                    "like 'G34') and type_000='S' and stat_000='1') ",
                    "   and stat_000='1' order by sifra000,kljuc000"},
                   {}, 5, "KLJUC000", "M         "));
  // The lookup keeps only active rows, so ZDR finds one and, in the next case, G34 finds none.
  c.push_back(rows("SKS header lookup", kT, {"select * from omra.ka000hed where sifra000=:s000 and stat_000='1'"},
                   {{"s000", S, "ZDR"}}, 1, "DESC_000", "Zdravniki (stari opis)"));
  c.push_back(rows("SKS header lookup: only inactive", kT, {"select * from omra.ka000hed where sifra000=:s000 and stat_000='1'"},
                   {{"s000", S, "G34"}}, 0));
  // The type and status are literals in the text and the user comes from omra.pckLogParam.getUser,
  // so seven binds cover the placeholders.
  const std::vector<std::string> sksInsert = {
      "insert into omra.ka000hed (sifra000,dol__000,desc_000,type_000,prod1000,prod2000,",
      " prod3000,prod4000,stat_000,datumipl,user_ipl)",
      " values (:sifra000,:dol__000,:desc_000,'S',:prod1000,:prod2000,:prod3000,:prod4000,'1',sysdate,omra.pckLogParam."
      "getUser) "};
  // prod2000 and prod3000 are bound NULL through empty values.
  auto sksHeader = [](const std::string& code) {
    return std::vector<Bind>{{"sifra000", S, code}, {"dol__000", I, "5"}, {"desc_000", S, "Načini plačila"},
                             {"prod1000", S, "LAB"}, {"prod2000", S, ""}, {"prod3000", S, ""}, {"prod4000", S, "ŠOL"}};
  };
  c.push_back(exec("SKS header insert", kT, sksInsert, sksHeader("NOV1"), 1));
  // The same insert with G34, a code the target sample already holds, must fail with error code 1.
  c.push_back(error("SKS header insert: code exists inactive", kT, sksInsert, sksHeader("G34"), 1));
  // Reuses sksHeader's binds, since the update's placeholders are the same seven.
  c.push_back(exec("SKS header update", kT,
                   {"update omra.ka000hed set dol__000=:dol__000,", " desc_000=:desc_000,prod1000=:prod1000,prod2000=:prod2000,",
                    " prod3000=:prod3000,prod4000=:prod4000,user_ipl=omra.pckLogParam.getUser,datumipl=sysdate ",
                    " where sifra000=:sifra000"},
                   sksHeader("ZDR"), 1));
  // rTrim on the key lets the unpadded "002" match the blank-padded column. stat_000 desc puts a
  // '1' row before a '0' row.
  const std::string valueLookup =
      "select * from omra.kg000ss0 where sifra000=:s000 and rTrim(kljuc000)=:kljuc000 order by stat_000 desc";
  // The description keeps its trailing blank in the fetched text.
  c.push_back(rows("SKS value lookup (blank-padded key, trailing blank in the description)", kT, {valueLookup},
                   {{"s000", S, "ZDR"}, {"kljuc000", S, "002"}}, 1, "OPIS_000", "Dr. Špela Šuštar "));
  c.push_back(rows("SKS value lookup finds inactive rows", kT, {valueLookup}, {{"s000", S, "ZDR"}, {"kljuc000", S, "003"}}, 1,
                   "STAT_000", "0"));
  // Fresh KG000SS0 keys are checked against id___000 on both TARGET and SOURCE.
  c.push_back(fresh("KG000SS0", kT, "select count(*) n from omra.kg000ss0 where id___000=:v"));
  c.push_back(fresh("KG000SS0", kS, "select count(*) n from omra.kg000ss0 where id___000=:v"));
  // id___000 takes a fresh key, drawn on the same session just before the insert runs. opis1000 is
  // NULL.
  c.push_back(exec("SKS value insert", kT,
                   {"insert into omra.kg000ss0 (sifra000,kljuc000,opis_000,opis1000,stat_000,id___000,datumipl,user_ipl) ",
                    " values(:sifra000,:kljuc000,:opis_000,:opis1000,'1',:id___000,sysdate,omra.pckLogParam.getUser) "},
                   {{"sifra000", S, "NOV1"}, {"kljuc000", S, "GOT"}, {"opis_000", S, "Gotovina"}, {"opis1000", S, ""},
                    {"id___000", I, "$seq:KG000SS0"}},
                   1));
  const std::vector<std::string> valueUpdate = {"update omra.kg000ss0 set opis_000=:opis_000,opis1000=:opis1000,stat_000='1' ",
                                                "  where sifra000=:sifra000 and kljuc000=:kljuc000"};
  // The key bound as the DBF gives it (no trailing blanks) does not match the blank-padded CHAR key: as in
  // Oracle, nothing is updated. Bound with its blanks, the row is updated.
  c.push_back(exec("SKS value update, key without its padding", kT, valueUpdate,
                   {{"opis_000", S, "Dr. Špela Šuštar"}, {"opis1000", S, "spec."}, {"sifra000", S, "ZDR"},
                    {"kljuc000", S, "002"}},
                   0));
  // "002" padded with blanks to ten characters equals the CHAR key, so this update finds the row
  // that the unpadded bind missed.
  c.push_back(exec("SKS value update, padded key", kT, valueUpdate,
                   {{"opis_000", S, "Dr. Špela Šuštar"}, {"opis1000", S, "spec."}, {"sifra000", S, "ZDR"},
                    {"kljuc000", S, "002       "}},
                   1));

  // ----------------------------------------------------------------------------------------- report forms
  c.push_back(rows("OBR prepare headers, filter", kS, {"select * from omra.ka900rep where sifra900 in (40,41) and stat_900='1' order by sifra900"},
                   {}, 2));
  // All three active forms come back; the filter on 40 and 41 leaves two.
  c.push_back(rows("OBR prepare headers, all", kS, {"select * from omra.ka900rep where stat_900='1' order by sifra900"}, {}, 3));
  c.push_back(rows("OBR prepare fields", kS, {"select * from omra.ka901rat where sifra900=:sifra900 and stat_901='1' order by sifra901"},
                   {{"sifra900", I, "40"}}, 3, "DESC_901", "Priimek in ime"));
  c.push_back(rows("OBR prepare rectangles", kS,
                   {"select * from omra.ka902rpr where sifra900=:sifra900 and stat_902='1' order by sifra902"},
                   {{"sifra900", I, "40"}}, 2));
  // TARGET's highest form is 41 and its highest rectangle is 92. The inserts below use 42 and 93,
  // one above each.
  c.push_back(rows("OBR highest form number", kT, {"select max(sifra900)zadnja from omra.ka900rep"}, {}, 1, "ZADNJA", "41"));
  c.push_back(rows("OBR highest rectangle key", kT, {"select max(sifra902)zadnja from omra.ka902rpr"}, {}, 1, "ZADNJA", "92"));
  // Form 7, found by its description, is the form that the update cases change.
  c.push_back(rows("OBR header lookup", kT, {"select * from omra.ka900rep where desc_900=:desc_900 and stat_900='1'"},
                   {{"desc_900", S, "Izvid hematologije"}}, 1, "SIFRA900", "7"));
  c.push_back(fresh("KA901RAT", kT, "select count(*) n from omra.ka901rat where sifra901=:v"));
  c.push_back(rows("OBR field lookup", kT,
                   {"select * from omra.ka901rat where sifra900=:sifra900 and ordin901=:ordin901 and stat_901='1'"},
                   {{"sifra900", I, "7"}, {"ordin901", I, "2"}}, 1, "FONT_901", "Arial 8"));
  c.push_back(rows("OBR rectangle lookup", kT,
                   {"select * from omra.ka902rpr where sifra900=:sifra900 and desc_902=:desc_902 and stat_902='1'"},
                   {{"sifra900", I, "7"}, {"desc_902", S, "Glava"}}, 1));
  // relx_900, rely_900, SIFRAX03, NAME2900 and PARAM900 are bound NULL.
  const std::vector<Bind> formHeader = {{"sifra900", I, "42"},  {"desc_900", S, "Izvid biokemije"}, {"left_900", I, "10"},
                                        {"top_900", I, "20"},   {"relx_900", I, ""},  {"rely_900", I, ""},
                                        {"SIFRAX03", I, ""},    {"CODE_900", S, "BIO"}, {"CLASS900", S, "IZVID"},
                                        {"NAME_900", S, "biokemija.rpt"}, {"ACTIV900", S, "D"}, {"NAME2900", S, ""},
                                        {"PARAM900", S, ""}};
  c.push_back(exec("OBR header insert", kT,
                   {"insert into omra.ka900rep (sifra900,desc_900,left_900,top_900,relx_900,rely_900,stat_900,SIFRAX03,CODE_900,"
                    "CLASS900,NAME_900,ACTIV900,NAME2900,PARAM900) ",
                    " values(:sifra900,:desc_900,:left_900,:top_900,:relx_900,:rely_900,'1',:SIFRAX03,:CODE_900,:CLASS900,:NAME_"
                    "900,:ACTIV900,:NAME2900,:PARAM900) "},
                   formHeader, 1));
  // The update does not set desc_900, so the copy drops element 1 and points the key at the
  // existing form 7, which leaves twelve binds.
  std::vector<Bind> headerUpdate(formHeader);
  headerUpdate.erase(headerUpdate.begin() + 1);
  headerUpdate[0].value = "7";
  c.push_back(exec("OBR header update", kT,
                   {"update omra.ka900rep set left_900=:left_900,", " top_900=:top_900,relx_900=:relx_900,rely_900=:rely_900,",
                    " SIFRAX03=:SIFRAX03,CODE_900=:CODE_900,CLASS900=:CLASS900,NAME_900=:NAME_900,ACTIV900=:ACTIV900,NAME2900=:"
                    "NAME2900,PARAM900=:PARAM900",
                    " where sifra900=:sifra900"},
                   headerUpdate, 1));
  // Element 10 is ordin901, which appears only in the insert.
  auto formField = [](const std::string& form, const std::string& key) {
    return std::vector<Bind>{{"sifra900", I, form},      {"sifra901", I, key},       {"desc_901", S, "Datum odvzema"},
                             {"type_901", S, "D"},       {"axisx901", I, "10"},      {"axisy901", I, "40"},
                             {"leng_901", I, ""},        {"pict_901", S, "DD.MM.YYYY"}, {"font_901", S, "Arial 10"},
                             {"cond_901", S, ""},        {"ordin901", I, "3"},       {"deflt901", S, ""},
                             {"info901", S, "č"},        {"RATID901", S, "R3"}};
  };
  // sifra901 takes a fresh KA901RAT key.
  c.push_back(exec("OBR field insert", kT,
                   {"insert into omra.ka901rat (sifra900,sifra901,desc_901,type_901,axisx901,axisy901,",
                    "leng_901,pict_901,font_901,cond_901,ordin901,stat_901,deflt901,info901,ratid901) ",
                    "values (:sifra900,:sifra901,:desc_901,:type_901,:axisx901,:axisy901,",
                    ":leng_901,:pict_901,:font_901,:cond_901,:ordin901,'1',:deflt901,:info901,:ratid901) "},
                   formField("7", "$seq:KA901RAT"), 1));
  // Updates field 72 of form 7.
  std::vector<Bind> fieldUpdate = formField("7", "72");
  fieldUpdate.erase(fieldUpdate.begin() + 10);  // no ordin901 in the update
  c.push_back(exec("OBR field update", kT,
                   {"update omra.ka901rat set type_901=:type_901,axisx901=:axisx901,axisy901=:axisy901,",
                    " leng_901=:leng_901,pict_901=:pict_901,font_901=:font_901,cond_901=:cond_901,",
                    " deflt901=:deflt901,info901=:info901,desc_901=:desc_901 ,ratid901=:ratid901",
                    " where sifra900=:sifra900 and  sifra901=:sifra901"},
                   fieldUpdate, 1));
  // The rectangle key is given directly, and the user and date are literals in the text. rely_902
  // is NULL.
  c.push_back(exec("OBR rectangle insert", kT,
                   {"insert into omra.ka902rpr (sifra902,sifra900,desc_902,init_902,left_902,top__902,",
                    "  relx_902,rely_902,stat_902,datumipl,user_ipl) ", "   values(:sifra902,:sifra900,:desc_902,:init_902,:left_902,:top__902,",
                    "    :relx_902,:rely_902,'1',sysdate,'ARD') "},
                   {{"sifra902", I, "93"}, {"sifra900", I, "7"}, {"desc_902", S, "Noga"}, {"init_902", S, ""},
                    {"left_902", I, "0"}, {"top__902", I, "270"}, {"relx_902", I, "200"}, {"rely_902", I, ""}},
                   1));
  // Updates rectangle 91 of form 7, with relx_902 NULL.
  c.push_back(exec("OBR rectangle update", kT,
                   {"update omra.ka902rpr set init_902=:init_902,left_902=:left_902,",
                    " top__902=:top__902,relx_902=:relx_902,rely_902=:rely_902 ", " where sifra900=:sifra900 and sifra902=:sifra902"},
                   {{"init_902", S, "okvir=2"}, {"left_902", I, "1"}, {"top__902", I, "1"}, {"relx_902", I, ""},
                    {"rely_902", I, "30"}, {"sifra900", I, "7"}, {"sifra902", I, "91"}},
                   1));

  // ------------------------------------------------------------------------------------------- parameters
  c.push_back(rows("PARAM prepare parameters", kS, {"select * from omra.ka007par  where stat_007='1'  order by sifra007"}, {}, 4));
  // Joins class IZPIS with the values of workstation WKS1 through an unqualified pr107par.
  c.push_back(rows("PARAM prepare parameters, both filters", kS,
                   {"select * from omra.ka007par  where class007='IZPIS' and stat_007='1'  and sifra007 in (select sifra007 from "
                    "pr107par where wksid107='WKS1') order by sifra007"},
                   {}, 1, "ATTR_007", "TISKALNIK"));
  // Parameter 701 has one active default ('0000') value. Under the workstation filter in the next
  // case, it has one row with VAL1_107 HP-SPREJEM.
  c.push_back(rows("PARAM prepare values, default only", kS,
                   {"select * from omra.pr107par where sifra007=:sifra007 and stat_107='1'  and depen107='0000'   order by sifra107"},
                   {{"sifra007", I, "701"}}, 1));
  c.push_back(rows("PARAM prepare values, value filter", kS,
                   {"select * from omra.pr107par where sifra007=:sifra007 and stat_107='1'  and wksid107='WKS1'   order by sifra107"},
                   {{"sifra007", I, "701"}}, 1, "VAL1_107", "HP-SPREJEM"));
  // Value 7103 has two active extensions.
  c.push_back(rows("PARAM prepare extensions", kS,
                   {"select * from omra.pr207ext where sifra107=:sifra107 and stat_207='1' order by sifra107"},
                   {{"sifra107", I, "7103"}}, 2));
  // count(*) always returns one row, so the cases check VSEH: 1 for an active match and 0 when
  // only inactive rows exist.
  const std::string parExists =
      "select count(*) vseh from omra.ka007par where class007=:class007 and attr_007=:attr_007 and stat_007='1'";
  c.push_back(rows("PARAM existence test", kT, {parExists}, {{"attr_007", S, "TISKALNIK"}, {"class007", S, "IZPIS"}}, 1, "VSEH", "1"));
  c.push_back(rows("PARAM existence test: only inactive", kT, {parExists}, {{"attr_007", S, "PRIVZETI"}, {"class007", S, "JEZIK"}},
                   1, "VSEH", "0"));
  // Keys from each sequence are checked against that table's own key column.
  c.push_back(fresh("KA007PAR", kT, "select count(*) n from omra.ka007par where sifra007=:v"));
  c.push_back(fresh("PR107PAR", kT, "select count(*) n from omra.pr107par where sifra107=:v"));
  c.push_back(fresh("PR207EXT", kT, "select count(*) n from omra.pr207ext where sifra207=:v"));
  const std::vector<std::string> parInsert = {
      "insert into omra.ka007par (SIFRA007, APP__007, CLASS007, ATTR_007, DESC_007, DEPEN007, PCODE007, DESCL007, "
      "STAT_007,USER_IPL,DATUMIPL) ",
      " values(:SIFRA007,:APP__007,:CLASS007,:ATTR_007,:DESC_007,:DEPEN007,:PCODE007,:DESCL007, '1','ARD',sysdate) "};
  // sifra007 takes a fresh KA007PAR key, and the user and date are literals in the text.
  auto param = [](const std::string& cls, const std::string& attr) {
    return std::vector<Bind>{{"sifra007", I, "$seq:KA007PAR"}, {"attr_007", S, attr}, {"class007", S, cls},
                             {"app__007", S, "LAB"}, {"desc_007", S, "Meje za hemoglobin"}, {"depen007", S, "0000"},
                             {"pcode007", S, "P2"}, {"descl007", S, ""}};
  };
  c.push_back(exec("PARAM parameter insert", kT, parInsert, param("MEJE", "HEMOGLOBIN"), 1));
  // JEZIK/PRIVZETI has no active row (the existence test gives 0), yet the insert must fail with
  // code 1.
  c.push_back(error("PARAM parameter insert: exists inactive", kT, parInsert, param("JEZIK", "PRIVZETI"), 1));
  // The binds are listed in a different order from the placeholders. SIFRAX31 is NULL and sifra107
  // takes a fresh key.
  c.push_back(exec("PARAM value insert", kT,
                   {"insert into omra.pr107par (SIFRA007, APP__007, CLASS007, ATTR_007, DEPEN107, WKSID107, SIFRAX31,",
                    "USERDEF1, VAL1_107, TIP__X31, SIFRA107, DATUMIPL, USER_IPL, STAT_107) ",
                    "values (:SIFRA007,:APP__007,:CLASS007,:ATTR_007,:DEPEN107,:WKSID107,:SIFRAX31,",
                    ":USERDEF1,:VAL1_107,:TIP__X31,:SIFRA107,sysdate,'ARD','1')"},
                   {{"sifra007", I, "1"}, {"sifra107", I, "$seq:PR107PAR"}, {"app__007", S, "LAB"}, {"class007", S, "IZPIS"},
                    {"attr_007", S, "TISKALNIK"}, {"depen107", S, "0001"}, {"wksid107", S, "WKS1"}, {"SIFRAX31", I, ""},
                    {"userdef1", S, "LABORANT"}, {"tip__x31", S, "T"}, {"val1_107", S, "HP-SPREJEM"}},
                   1));
  // sifra107 is bound as the text "11".
  c.push_back(exec("PARAM extension insert", kT,
                   {"insert into omra.pr207ext (SIFRA207, VAL1_207, SIFRA107, STAT_207,USER_IPL,DATUMIPL)",
                    "   values(:SIFRA207,:VAL1_207,:SIFRA107,'1','ARD',sysdate)"},
                   {{"sifra207", I, "$seq:PR207EXT"}, {"sifra107", S, "11"}, {"val1_207", S, "pladenj=2"}}, 1));
  // Each off case is pushed directly before its on case, so after the pair the trigger is enabled
  // again for the cases that follow on the shared TARGET session. These names are not
  // schema-qualified.
  for (const char* t : {"BTKA007PAR", "BTPR107PAR", "BTPR207EXT"}) {
    c.push_back(exec(std::string("PARAM trigger off ") + t, kT, {std::string("ALTER TRIGGER ") + t + " DISABLE"}, {}, -1));
    c.push_back(exec(std::string("PARAM trigger on ") + t, kT, {std::string("ALTER TRIGGER ") + t + " ENABLE"}, {}, -1));
  }

  // -------------------------------------------------------------------------------- analysis definitions
  c.push_back(rows("ANALIZEHC prepare definitions", kS,
                   {"select cxr.*,hc.code_055 from omra.pr908cxr cxr, omra.ka055hc0 hc where  stat_908='1' and code_908 IS NOT "
                    "NULL  and hc.sifra055=cxr.sifra055 order by sifra908"},
                   {}, 3, "CODE_055", "HB"));
  // Filtering on POR and AND leaves 2 of the 3 definitions.
  c.push_back(rows("ANALIZEHC prepare definitions, filter", kS,
                   {"select cxr.*,hc.code_055 from omra.pr908cxr cxr, omra.ka055hc0 hc where code_908 in ('POR','AND') and "
                    "stat_908='1' and code_908 IS NOT NULL  and hc.sifra055=cxr.sifra055 order by sifra908"},
                   {}, 2));
  // Reads document row 3001, the same row that SampleFlowsTest reads.
  c.push_back(rows("ANALIZEHC prepare documents", kS, {"select * from omra.i_xml_x03 where sifrax03=:sifrax03 and stat_x03='1' "},
                   {{"sifrax03", I, "3001"}}, 1, "TYPE_X03", "XML"));
  // POR's definition points at document 31, the row that the document update test changes.
  c.push_back(rows("ANALIZEHC definition lookup", kT,
                   {"select sifra908,sifrax03 from omra.pr908cxr where code_908=:code_908 and stat_908='1' "},
                   {{"code_908", S, "POR"}}, 1, "SIFRAX03", "31"));
  c.push_back(fresh("PR908CXR", kT, "select count(*) n from omra.pr908cxr where sifra908=:v"));
  c.push_back(fresh("I_XML_X03", kT, "select count(*) n from omra.i_xml_x03 where sifrax03=:v"));
  // GLU has key 52, the key bound in the definition insert below.
  c.push_back(rows("ANALIZEHC analysis lookup", kT, {"select sifra055 from omra.ka055hc0 where code_055=:code_055"},
                   {{"code_055", S, "GLU"}}, 1, "SIFRA055", "52"));
  // date_908 is a Date bound as eight digits without separators, and datumipl is bound the same
  // way with a time.
  std::vector<Bind> definition = {{"sifra908", I, "$seq:PR908CXR"}, {"sifra055", I, "52"}, {"SIFRAX03", I, "31"},
                                  {"desc_908", S, "Analiza glukoze – trend"}, {"type_908", S, "T"}, {"filtr908", S, ""},
                                  {"date_908", D, "02022024"}, {"datumipl", D, "12022024 09:15:00"},
                                  {"user_ipl", S, "ANA"}, {"code_908", S, "AND"}};
  c.push_back(exec("ANALIZEHC definition insert (dates without dots)", kT,
                   {"insert into omra.pr908cxr (SIFRA908,SIFRA055,SIFRAX03,DESC_908,TYPE_908,FILTR908,DATE_908,STAT_908,DATUMIPL,"
                    "USER_IPL,CODE_908)  values(:SIFRA908,:SIFRA055,:SIFRAX03,:DESC_908,:TYPE_908,:FILTR908,:DATE_908,'1',:"
                    "DATUMIPL,:USER_IPL,:CODE_908) "},
                   definition, 1));
  // Updates definition 81 without touching its code or test.
  std::vector<Bind> defUpdate = {{"sifra908", I, "81"}, {"desc_908", S, "Porazdelitev"}, {"type_908", S, "P"},
                                 {"filtr908", S, ""}, {"date_908", D, "01022024"}, {"datumipl", D, "12022024 09:15:00"},
                                 {"user_ipl", S, "ANA"}};
  c.push_back(exec("ANALIZEHC definition update", kT,
                   {"update omra.pr908cxr set DESC_908=:DESC_908,TYPE_908=:TYPE_908,FILTR908=:FILTR908,DATE_908=:DATE_908,"
                    "DATUMIPL=:DATUMIPL,USER_IPL=:USER_IPL     where sifra908=:sifra908"},
                   defUpdate, 1));

  // -------------------------------------------------------------------------------------------- palettes
  c.push_back(rows("PALETE prepare palettes (outer join to the department)", kS,
                   {"select pal.*,odd.code_031 from omra.ka116pal pal,omra.kr031org odd", "  where instr('P1,P2,P9,' ,code_116||',')>0",
                    "   and odd.sifra031(+)=pal.sifra031 "},
                   {}, 3));
  // The outer join on sifra011 keeps links whose service is missing. Palette 1161 has three links.
  c.push_back(rows("PALETE prepare links", kS,
                   {"select pov.*,sto.code_011 from omra.po116nhc pov,omra.ka011nhc sto", "  where sifra116=:PALETA and ",
                    "       sto.sifra011(+)=pov.sifra011 "},
                   {{"PALETA", I, "1161"}}, 3));
  // group by lists each service of palette 1161 once, and both outer joins keep services that have
  // no article or tax.
  c.push_back(rows("PALETE prepare services (two outer joins)", kS,
                   {"select sto.*,art.code_010,dav.code_170 from omra.ka011nhc sto,omra.ka010res art,omra.pr170dk0 dav",
                    " where sifra011 in (select sifra011 from omra.po116nhc where sifra116=:PALETA group by sifra011) ",
                    "      and art.sifra010(+)=sto.sifra010 and dav.sifra170(+)=sto.sifra170 "},
                   {{"PALETA", I, "1161"}}, 3));
  // The lookup has no status filter, so RTG is found although its stat_031 is '0'. Compare the
  // active department lookup, which finds nothing for RTG.
  c.push_back(rows("PALETE department lookup (inactive found)", kT, {"select sifra031 from omra.kr031org where code_031=:code_031"},
                   {{"code_031", S, "RTG"}}, 1, "SIFRA031", "4"));
  c.push_back(rows("PALETE palette lookup", kT, {"select * from omra.ka116pal where code_116=:code_116"}, {{"code_116", S, "P1"}},
                   1));
  // The placeholder ": SIFRA031" has a blank after the colon, and the bind SIFRA031 must still
  // reach it. SIFRA116 comes from getSequence inside the text.
  c.push_back(exec("PALETE palette insert (': SIFRA031')", kT,
                   {"insert into omra.ka116pal", " (SIFRA116, DATUMIPL, USER_IPL, CODE_116, DESC_116, SERV_116, STAT_116, SIFRA031)",
                    "  values", " (omra.getSequence('KA116PAL'),sysdate,'ARD',:CODE_116,:DESC_116,:SERV_116,:STAT_116,: SIFRA031)"},
                   {{"CODE_116", S, "P2"}, {"DESC_116", S, "Paleta interna – ambulanta"}, {"SERV_116", S, "D"},
                    {"STAT_116", S, "1"}, {"SIFRA031", I, "2"}},
                   1));
  // P1 has key 21, the palette that the link cases use.
  c.push_back(rows("PALETE palette key", kT, {"select sifra116 from omra.ka116pal where code_116=:code_116"},
                   {{"code_116", S, "P1"}}, 1, "SIFRA116", "21"));
  // S002 is not in TARGET, which is why the service insert below adds it.
  c.push_back(rows("PALETE service key", kT, {"select sifra011 from omra.ka011nhc where code_011=:code_011"},
                   {{"code_011", S, "S002"}}, 0));
  c.push_back(rows("PALETE link lookup", kT, {"select * from omra.po116nhc where sifra116=:sifra116 and sifra011=:sifra011"},
                   {{"sifra116", I, "21"}, {"sifra011", I, "11"}}, 1));
  // Both keys are bound as text, and IDPO_116 comes from getSequence in the text.
  c.push_back(exec("PALETE link insert", kT,
                   {"insert into omra.po116nhc", " (SIFRA116, SIFRA011, IDPO_116)", "  values",
                    " (:SIFRA116,:SIFRA011,omra.getSequence('PO116NHC'))"},
                   {{"SIFRA116", S, "21"}, {"SIFRA011", S, "12"}}, 1));
  // DDV0 is absent from TARGET, as SamplesHoldWhatTheSetsNeed also checks.
  c.push_back(rows("PALETE tax lookup: missing code", kT, {"select sifra170 from omra.pr170dk0 where code_170=:code_170"},
                   {{"code_170", S, "DDV0"}}, 0));
  c.push_back(rows("PALETE article lookup", kT, {"select sifra010 from omra.ka010res where code_010=:code_010"},
                   {{"code_010", S, "ART1"}}, 1));
  c.push_back(rows("PALETE service lookup", kT, {"select * from omra.ka011nhc where code_011=:code_011"}, {{"code_011", S, "S001"}},
                   1, "OPIS_011", "Odvzem krvi (star opis)"));
  // Uses twenty-five binds. COEF_011 is the text "1.5", DATOD011 is a dotted Date, and DATDO011
  // and most codes are NULL. The key, date and user come from the text.
  c.push_back(exec("PALETE service insert", kT,
                   {"insert into omra.ka011nhc", " (SIFRA011, TYPE_011, OPIS_011, SSIF_K05, KOL__011, SSIF_P23, SIFRA081,",
                    "  SSIF_P11, SSIF_Z07, CODE_011, SIFRA170, SSIF_Z17, COEF_011, SIFRA013,",
                    "  KONTO011, DATUMIPL, USER_IPL, DATOD011, DATDO011, SSIF_Z68, SSIF_Z67,",
                    "  DODOP011, DEJOB011, SIFRA010, STAT_011, DECL_011, SSIF_P20, INFO_011)", "  values",
                    " (omra.getSequence('KA011NHC'),:TYPE_011,:OPIS_011,:SSIF_K05,:KOL__011,:SSIF_P23,:SIFRA081,",
                    "  :SSIF_P11, :SSIF_Z07,:CODE_011,:SIFRA170,:SSIF_Z17,:COEF_011,:SIFRA013,",
                    "  :KONTO011,sysdate,'ARD',:DATOD011,:DATDO011,:SSIF_Z68,:SSIF_Z67,",
                    "  :DODOP011,:DEJOB011,:SIFRA010,:STAT_011,:DECL_011,:SSIF_P20,:INFO_011 )"},
                   {{"TYPE_011", S, "L"}, {"OPIS_011", S, "Hemogram s črtnim diferencialom"}, {"SSIF_K05", S, ""},
                    {"KOL__011", I, "1"}, {"SSIF_P23", S, ""}, {"SIFRA081", S, ""}, {"SSIF_P11", S, ""}, {"SSIF_Z07", S, ""},
                    {"CODE_011", S, "S002"}, {"SIFRA170", I, "1"}, {"SSIF_Z17", S, ""}, {"COEF_011", S, "1.5"},
                    {"SIFRA013", S, ""}, {"KONTO011", S, ""}, {"DATOD011", D, "01.01.2024"}, {"DATDO011", D, ""},
                    {"SSIF_Z68", S, ""}, {"SSIF_Z67", S, ""}, {"DODOP011", S, ""}, {"DEJOB011", S, ""}, {"SIFRA010", I, ""},
                    {"STAT_011", S, "1"}, {"DECL_011", S, ""}, {"SSIF_P20", S, ""}, {"INFO_011", S, ""}},
                   1));
  // The group cases come next and then the general-refresh cases, after all of the above.
  addGroupCases(c);
  addGeneralRefreshCases(c);
  return c;
}

// Groups and activities (prepare and refresh, laboratory definitions) and groups 023.
void addGroupCases(std::vector<Case>& c) {
  // Group 6101 of SOURCE, shared by several prepare cases.
  const std::vector<Bind> g1 = {{"GRUPA", I, "6101"}};
  // instr(list, code_061||',') is nonzero when the code followed by a comma occurs in the list. G1
  // gives "G1,", found at position 1. A code G10 would give "G10,", which does not occur.
  c.push_back(rows("GRUPE prepare groups", kS,
                   {"select grp.*,to_char(grp.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from omra.ka061grp grp where code_061 is "
                    "not null and instr('G1,G2,G3,' ,code_061||',')>0"},
                   {}, 3));
  // stat_060 desc puts active rows first, so the first row shows STAT_060 "1". The outer join
  // keeps activities that have no department.
  c.push_back(rows("GRUPE prepare activities (outer join, inactive last)", kS,
                   {"select ak.*,to_char(ak.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl,odd.code_031 from omra.ka060ak0 ak,omra.kr031org odd",
                    "  where sifra060 in ", "    ( select sifra060 from omra.po061grp where sifra061=:grupa group by sifra060)",
                    "   and odd.sifra031(+)=ak.sifra031   order by ak.stat_060 desc"},
                   g1, 3, "STAT_060", "1"));
  // Group 6102 gives two activities, and the outer join keeps the one without a department.
  c.push_back(rows("GRUPE prepare activities: one without a department", kS,
                   {"select ak.*,to_char(ak.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl,odd.code_031 from omra.ka060ak0 ak,omra.kr031org odd",
                    "  where sifra060 in ", "    ( select sifra060 from omra.po061grp where sifra061=:grupa group by sifra060)",
                    "   and odd.sifra031(+)=ak.sifra031   order by ak.stat_060 desc"},
                   {{"GRUPA", I, "6102"}}, 2));
  c.push_back(rows("GRUPE prepare group-activity links", kS,
                   {"select code_060,to_char(datumipl,'DD.MM.YYYY HH24:MI:SS') datipl,user_ipl from omra.ka060ak0 where sifra060 in ",
                    "(select sifra060 from omra.po061grp where sifra061=:grupa group by sifra060) "},
                   g1, 3));
  // "po. LABG_061" has a blank after the dot, and the text must still run and give 2 rows.
  c.push_back(rows("GRUPE prepare group-department links ('po. LABG_061')", kS,
                   {"select po.ORDR_061, po.PERF_061, po. LABG_061,to_char(po.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl,po.user_ipl,odd.code_031",
                    "   from omra.po061spg po,omra.kr031org odd", "       where po.sifra061=:grupa and odd.sifra031=po.sifra031"},
                   g1, 2));
  c.push_back(rows("GRUPE prepare group-test links", kS,
                   {"select po.ORDIN065, po.CARD_065,po.SIFRA055,to_char(po.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl,po.user_ipl,hc.code_055",
                    "   from omra.po065hc0 po,omra.ka055hc0 hc", "       where po.sifra061=:grupa and hc.sifra055=po.sifra055"},
                   g1, 2));
  // The union adds the sub-tests of the group's tests, and :grupa appears twice under one bind.
  // The outer group by removes repeats.
  c.push_back(rows("GRUPE prepare tests of a group (union, inline view)", kS,
                   {"select hc.*,to_char(hc.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from omra.ka055hc0 hc",
                    "  where sifra055 in (select sifra055 from", "      (select sifra055 from omra.po065hc0 where sifra061=:grupa",
                    "       union", "       select sifna055 from omra.po055shc where sifra055 in",
                    "          (select sifra055 from omra.po065hc0 where sifra061=:grupa)", "      ) vsiHc  group by sifra055) order by stat_055 desc"},
                   g1, 2));
  c.push_back(rows("GRUPE prepare services of an activity", kS,
                   {"select hc.*,to_char(hc.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl,sto.code_011 from omra.ka062nhc hc,omra.ka011nhc sto",
                    "where sifra060=:AKTIVNOST and sto.sifra011=hc.sifra011 order by stat_062 desc"},
                   {{"AKTIVNOST", I, "6001"}}, 2));
  // DATIPL is formatted down to the seconds, so the exact text can be compared.
  c.push_back(rows("GRUPE prepare test by key", kS,
                   {"select hc.*,to_char(hc.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from omra.ka055hc0 hc where hc.sifra055=:sifra055 order by stat_055 desc"},
                   {{"sifra055", I, "5501"}}, 1, "DATIPL", "05.03.2024 14:07:09"));
  // The numeric tolerance reads back as "2.5".
  c.push_back(rows("GRUPE prepare laboratory definition", kS,
                   {"select lab.*,to_char(lab.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from omra.ka055lab lab where sifra055=:sifra055"},
                   {{"sifra055", I, "5501"}}, 1, "TOL__055", "2.5"));
  // The select list names a column as schema.table.column.
  c.push_back(rows("GRUPE prepare test services (schema.table.column)", kS,
                   {"select ka062nhh.*,to_char(ka062nhh.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl,omra.ka011nhc.code_011 from omra.ka062nhh ,omra.ka011nhc ",
                    "  where sifra055=:sifra055 and ka011nhc.sifra011=ka062nhh.sifra011 order by stat_062 desc"},
                   {{"sifra055", I, "5501"}}, 1, "CODE_011", "S002"));
  // HB exists twice in SOURCE, and stat_055 desc makes 5501 come first.
  c.push_back(rows("GRUPE prepare test key by code (active first)", kS,
                   {"select sifra055 from omra.ka055hc0 where code_055=:code_055 order by stat_055 desc"}, {{"code_055", S, "HB"}},
                   2, "SIFRA055", "5501"));
  // Two tests have 5503 as their sub-test. The bind is written SIFNA055 against :sifna055.
  c.push_back(rows("GRUPE prepare sub-tests", kS,
                   {"select to_char(po.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl,po.user_ipl, po.sifra055,po.ordin055,card_055,hc1.code_055 code_055,hc2.code_055  coden055",
                    "from omra.po055shc po, omra.ka055hc0 hc1,omra.ka055hc0 hc2", "where po.sifna055=:sifna055",
                    "and hc1.sifra055=po.sifra055 and hc2.sifra055=po.sifna055"},
                   {{"SIFNA055", I, "5503"}}, 2, "CODEN055", "KKS"));

  // Refresh, step 1: groups.
  c.push_back(rows("GRUPE groups lookup", kT,
                   {"select grp.*,to_char(grp.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from omra.ka061grp grp where code_061=:code_061 order by stat_061 desc"},
                   {{"code_061", S, "G1"}}, 1, "DATIPL", "05.03.2024 09:00:00"));
  // DATUMIPL is bound as text and converted by to_date in the statement, and SIFRA038 is NULL.
  // Element 2 is CODE_061.
  const std::vector<Bind> group = {{"DESC_061", S, "Ambulantni pregledi"}, {"LEVEL231", S, "2"}, {"CODE_061", S, "G3"},
                                   {"EMPTY061", S, "D"}, {"TYPE_061", S, "A"}, {"STAT_061", S, "1"},
                                   {"DATUMIPL", S, "06.03.2024 08:30:00"}, {"USER_IPL", S, "ADMIN"}, {"SIFRA038", I, ""}};
  c.push_back(exec("GRUPE groups insert", kT,
                   {"insert into omra.ka061grp", " (SIFRA061, DESC_061, LEVEL231, CODE_061, EMPTY061, DATUMIPL, USER_IPL,",
                    "  TYPE_061, STAT_061,SIFRA038)", "  values",
                    " (omra.getSequence('KA061GRP'),:DESC_061,:LEVEL231,:CODE_061,:EMPTY061,to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'),:USER_IPL,",
                    "  :TYPE_061,:STAT_061,:SIFRA038)"},
                   group, 1));
  // The copy changes the code to G1 and appends the key 61 that the update needs. The insert case
  // keeps its own copy of group.
  std::vector<Bind> groupUpdate(group);
  groupUpdate[2].value = "G1";
  groupUpdate.push_back({"SIFRA061", I, "61"});
  c.push_back(exec("GRUPE groups update", kT,
                   {"update omra.ka061grp set ", " DESC_061=:DESC_061, LEVEL231=:LEVEL231, CODE_061=:CODE_061, EMPTY061=:EMPTY061,",
                    "  DATUMIPL=to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'), USER_IPL=:USER_IPL,TYPE_061=:TYPE_061, STAT_061=:STAT_061,SIFRA038=:SIFRA038 ",
                    " WHERE SIFRA061=:SIFRA061"},
                   groupUpdate, 1));
  // Each schema-qualified trigger is switched off and back on in two consecutive cases, so each
  // one ends enabled.
  for (const char* t : {"BTKA061GRP", "BTKA060AK0", "BTPO061SPG", "BTKA055HC0", "BTPO065HC0", "BT055SHC", "BTKA062NHC",
                        "BTKA055LAB", "BTKA062NHH"}) {
    c.push_back(exec(std::string("GRUPE trigger off ") + t, kT, {std::string("ALTER TRIGGER OMRA.") + t + " DISABLE"}, {}, -1));
    c.push_back(exec(std::string("GRUPE trigger on ") + t, kT, {std::string("ALTER TRIGGER OMRA.") + t + " ENABLE"}, {}, -1));
  }
  // For this trigger name the case requires error code 4080.
  c.push_back(error("trigger that does not exist", kT, {"ALTER TRIGGER OMRA.BTPO055SHC DISABLE"}, {}, 4080));

  // Step 2: activities.
  const std::string activeDept = "select sifra031 from omra.kr031org where code_031=:code_031 and stat_031='1'";
  // activeDept keeps stat_031='1', so LAB gives key 1 and RTG gives no row.
  c.push_back(rows("GRUPE active department lookup", kT, {activeDept}, {{"code_031", S, "LAB"}}, 1, "SIFRA031", "1"));
  c.push_back(rows("GRUPE active department lookup: only inactive", kT, {activeDept}, {{"code_031", S, "RTG"}}, 0));
  c.push_back(rows("GRUPE activity lookup", kT,
                   {"select ak.*,to_char(ak.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from omra.ka060ak0 ak where code_060=:code_060 order by stat_060 desc"},
                   {{"code_060", S, "A1"}}, 1, "DATIPL", "05.03.2023 00:00:00"));
  // DATUMIPL holds a date without a time and goes into a to_date with a time mask. SIFRA031 and
  // the TR fields are NULL.
  std::vector<Bind> activity = {
      {"TIP__060", S, "L"}, {"SIFR1061", S, "G2"}, {"OPIS_060", S, "Analiza urina"}, {"TIPIZ060", S, "I"},
      {"DOD__060", S, "N"}, {"IZVID060", S, "D"}, {"TRAJ_060", I, "15"}, {"SOCT_060", S, ""}, {"CASE_060", S, ""},
      {"CODE_060", S, "A3"}, {"SSIF_NE4", S, ""}, {"DATUMIPL", S, "05.03.2024"}, {"USER_IPL", S, "ADMIN"},
      {"PREV_060", S, ""}, {"SIFRA031", I, ""}, {"EXSTC060", S, "N"}, {"STAT_060", S, "1"}, {"TR_TP060", I, ""},
      {"TR_PA060", I, ""}, {"TRTPR060", I, ""}, {"TRTEX060", I, ""}, {"TRTAD060", I, ""}, {"TEZ__060", I, ""},
      {"TTER_060", S, ""}, {"INFO_060", S, "Šifra"}, {"SIFR2060", S, ""}};
  c.push_back(exec("GRUPE activity insert", kT,
                   {"insert into omra.ka060ak0", " (SIFRA060, TIP__060, SIFR1061, OPIS_060, TIPIZ060, DOD__060, IZVID060,",
                    "  TRAJ_060, SOCT_060, CASE_060, CODE_060, SSIF_NE4, DATUMIPL, USER_IPL,",
                    "  PREV_060, SIFRA031, EXSTC060, STAT_060,TR_TP060, TR_PA060, TRTPR060,",
                    "  TRTEX060, TRTAD060, TEZ__060, TTER_060, INFO_060, SIFR2060)", "  values",
                    " (omra.getSequence('KA060AK0'),:TIP__060,:SIFR1061,:OPIS_060,:TIPIZ060,:DOD__060,:IZVID060,",
                    "  :TRAJ_060,:SOCT_060,:CASE_060,:CODE_060,:SSIF_NE4, to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'),:USER_IPL,",
                    "  :PREV_060,:SIFRA031,:EXSTC060,:STAT_060,:TR_TP060, :TR_PA060, :TRTPR060,",
                    "  :TRTEX060,:TRTAD060,:TEZ__060,:TTER_060,:INFO_060,:SIFR2060)"},
                   activity, 1));
  // The update sets every column except CODE_060, so it drops that bind and appends SIFRA060 601.
  std::vector<Bind> activityUpdate;
  for (const auto& b : activity)
    if (b.name != "CODE_060") activityUpdate.push_back(b);
  activityUpdate.push_back({"SIFRA060", I, "601"});
  c.push_back(exec("GRUPE activity update", kT,
                   {"update omra.ka060ak0 set ",
                    " TIP__060=:TIP__060, SIFR1061=:SIFR1061, OPIS_060=:OPIS_060, TIPIZ060=:TIPIZ060,DOD__060=:DOD__060, IZVID060=:IZVID060,",
                    " TRAJ_060=:TRAJ_060, SOCT_060=:SOCT_060, CASE_060=:CASE_060, SSIF_NE4=:SSIF_NE4,DATUMIPL=to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'), USER_IPL=:USER_IPL,",
                    " PREV_060=:PREV_060, SIFRA031=:SIFRA031, EXSTC060=:EXSTC060, STAT_060=:STAT_060,TR_TP060=:TR_TP060, TR_PA060=:TR_PA060, TRTPR060=:TRTPR060,",
                    " TRTEX060=:TRTEX060, TRTAD060=:TRTAD060, TEZ__060=:TEZ__060, TTER_060=:TTER_060, INFO_060=:INFO_060, SIFR2060=:SIFR2060",
                    " WHERE SIFRA060=:SIFRA060 "},
                   activityUpdate, 1));

  // Step 3: group-activity links.
  c.push_back(rows("GRUPE group key", kT, {"select sifra061 from omra.ka061grp where code_061=:code_061"}, {{"code_061", S, "G1"}}, 1,
                   "SIFRA061", "61"));
  // A2 has key 602, the activity that the link insert pairs with group 61.
  c.push_back(rows("GRUPE activity key", kT, {"select sifra060 from omra.ka060ak0 where code_060=:code_060"}, {{"code_060", S, "A2"}},
                   1, "SIFRA060", "602"));
  // Group 61 is already linked to activity 601.
  c.push_back(rows("GRUPE group-activity link lookup", kT, {"select * from omra.po061grp where sifra061=:sifra061 and sifra060=:sifra060"},
                   {{"sifra061", I, "61"}, {"sifra060", I, "601"}}, 1));
  c.push_back(exec("GRUPE group-activity link insert", kT,
                   {"insert into omra.po061grp", " (SIFRA061, SIFRA060, DATUMIPL, USER_IPL,IDPO_061)", "  values",
                    " (:SIFRA061,:SIFRA060,to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'),:USER_IPL,omra.getSequence('PO061GRP'))"},
                   {{"SIFRA061", I, "61"}, {"SIFRA060", I, "602"}, {"DATUMIPL", S, "05.03.2024 00:00:00"}, {"USER_IPL", S, "ADMIN"}},
                   1));

  // Step 4: group-department links.
  c.push_back(rows("GRUPE group-department link lookup", kT,
                   {"select po.*,to_char(po.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from omra.po061spg po where sifra061=:sifra061 and sifra031=:sifra031"},
                   {{"sifra061", I, "61"}, {"sifra031", I, "1"}}, 1));
  // LABG_061 is NULL and the date has no time.
  const std::vector<Bind> spg = {{"SIFRA061", I, "61"},     {"SIFRA031", I, "2"},          {"ORDR_061", S, "2"},
                                 {"PERF_061", S, "N"},      {"LABG_061", S, ""},           {"DATUMIPL", S, "05.03.2024"},
                                 {"USER_IPL", S, "ADMIN"}};
  c.push_back(exec("GRUPE group-department link insert", kT,
                   {"insert into omra.po061spg", " (SIFRA061, SIFRA031, ORDR_061, PERF_061,LABG_061,IDPO_061,DATUMIPL,USER_IPL)", "  values",
                    " (:SIFRA061,:SIFRA031,:ORDR_061,:PERF_061,:LABG_061,omra.getSequence('PO061SPG'),to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'),:USER_IPL)"},
                   spg, 1));
  // Updates link row 621 through its IDPO_061.
  c.push_back(exec("GRUPE group-department link update", kT,
                   {"update omra.po061spg set",
                    "ORDR_061=:ORDR_061, PERF_061=:PERF_061,LABG_061=:LABG_061,DATUMIPL=to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'),USER_IPL=:USER_IPL",
                    "  WHERE idpo_061=:IDPO_061"},
                   {{"ORDR_061", S, "1"}, {"PERF_061", S, "D"}, {"LABG_061", S, "HEM"}, {"DATUMIPL", S, "05.03.2024 14:07:09"},
                    {"USER_IPL", S, "ADMIN"}, {"IDPO_061", I, "621"}},
                   1));

  // Step 5: laboratory tests.
  c.push_back(rows("GRUPE test lookup", kT,
                   {"select hc.*,to_char(hc.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from omra.ka055hc0 hc where code_055=:code_055 order by stat_055 desc"},
                   {{"code_055", S, "HB"}}, 1, "DESC_055", "Hemoglobin (star)"));
  // Element 9 is CODE_055, which is changed after the insert.
  std::vector<Bind> test = {{"KONC_055", S, "10^9/L"}, {"STRU_055", S, "N"}, {"DATUMIPL", S, "05.03.2024"}, {"USER_IPL", S, "ADMIN"},
                            {"SIFRA000", S, ""},       {"TYPE_055", S, "L"}, {"VALID055", S, "D"},        {"DESC_055", S, "Levkociti"},
                            {"STAT_055", S, "1"},      {"CODE_055", S, "LEU"}, {"INFO_055", S, ""},       {"CRIT_055", S, ""},
                            {"COTX_055", S, ""},       {"COTXD055", S, ""},  {"COTXL055", I, ""}};
  c.push_back(exec("GRUPE test insert", kT,
                   {"insert into omra.ka055hc0", " (SIFRA055, KONC_055, STRU_055, DATUMIPL, USER_IPL, SIFRA000, TYPE_055,",
                    "  VALID055, DESC_055, STAT_055, CODE_055, INFO_055, CRIT_055, COTX_055,", "  COTXD055, COTXL055)", "  values",
                    " (omra.getSequence('KA055HC0'),:KONC_055,:STRU_055,to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'),:USER_IPL,:SIFRA000,:TYPE_055,",
                    "  :VALID055, :DESC_055, :STAT_055, :CODE_055, :INFO_055, :CRIT_055, :COTX_055,", "  :COTXD055, :COTXL055)"},
                   test, 1));
  // rows and exec take the binds by value, so the insert case above keeps its own copy with LEU.
  // Here the code becomes HB and key 51 is appended for the update.
  test[9].value = "HB";
  test.push_back({"SIFRA055", I, "51"});
  c.push_back(exec("GRUPE test update", kT,
                   {"update omra.ka055hc0 set ",
                    " KONC_055=:KONC_055, STRU_055=:STRU_055, DATUMIPL=to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'), USER_IPL=:USER_IPL, SIFRA000=:SIFRA000, TYPE_055=:TYPE_055,",
                    "  VALID055=:VALID055, DESC_055=:DESC_055, STAT_055=:STAT_055, CODE_055=:CODE_055, INFO_055=:INFO_055, CRIT_055=:CRIT_055, COTX_055=:COTX_055,",
                    "  COTXD055=:COTXD055, COTXL055=:COTXL055 ", "  WHERE SIFRA055=:SIFRA055"},
                   test, 1));

  // Step 6: group-test links.
  c.push_back(rows("GRUPE group-test link lookup", kT,
                   {"select po.*,to_char(po.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from omra.po065hc0 po where sifra061=:sifra061 and sifra055=:sifra055"},
                   {{"sifra061", I, "61"}, {"sifra055", I, "51"}}, 1, "DATIPL", "08.08.2024 00:00:00"));
  // Links test 53 to group 61, with ORDIN065 bound as text.
  c.push_back(exec("GRUPE group-test link insert", kT,
                   {"insert into omra.po065hc0", " (SIFRA055, DATUMIPL, USER_IPL, SIFRA061, ORDIN065, CARD_065, IDPO_065)", "  values",
                    " (:SIFRA055,to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'),:USER_IPL,:SIFRA061,:ORDIN065,:CARD_065,omra.getSequence('PO065HC0'))"},
                   {{"SIFRA055", I, "53"}, {"DATUMIPL", S, "05.03.2024"}, {"USER_IPL", S, "ADMIN"}, {"SIFRA061", I, "61"},
                    {"ORDIN065", S, "2"}, {"CARD_065", S, "1"}},
                   1));
  // Updates link 651 with CARD_065 NULL.
  c.push_back(exec("GRUPE group-test link update", kT,
                   {"update omra.po065hc0 set ",
                    " DATUMIPL=to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'), USER_IPL=:USER_IPL,ORDIN065=:ORDIN065, CARD_065=:CARD_065 ",
                    " WHERE IDPO_065=:IDPO_065 "},
                   {{"DATUMIPL", S, "09.09.2024 10:00:00"}, {"USER_IPL", S, "ADMIN"}, {"ORDIN065", S, "1"}, {"CARD_065", S, ""},
                    {"IDPO_065", I, "651"}},
                   1));

  // Step 7: test-sub-test links.
  c.push_back(rows("GRUPE sub-test link lookup", kT,
                   {"select po.*,to_char(po.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from omra.po055shc po where sifra055=:sifra055 and sifna055=:sifna055"},
                   {{"sifra055", I, "51"}, {"sifna055", I, "53"}}, 1));
  // Adds 54 as a test with sub-test 53.
  c.push_back(exec("GRUPE sub-test link insert", kT,
                   {"insert into omra.po055shc", " (SIFNA055,SIFRA055, DATUMIPL, USER_IPL, ORDIN055, CARD_055, IDPO_055)", "  values",
                    " (:SIFNA055,:SIFRA055,to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'),:USER_IPL,:ORDIN055,:CARD_055,omra.getSequence('PO055SHC'))"},
                   {{"SIFNA055", I, "53"}, {"SIFRA055", I, "54"}, {"DATUMIPL", S, "05.03.2024 10:00:00"}, {"USER_IPL", S, "ADMIN"},
                    {"ORDIN055", S, "2"}, {"CARD_055", S, "1"}},
                   1));
  // Updates sub-test link 551.
  c.push_back(exec("GRUPE sub-test link update", kT,
                   {"update omra.po055shc set ",
                    " DATUMIPL=to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'), USER_IPL=:USER_IPL, ORDIN055=:ORDIN055, CARD_055=:CARD_055",
                    "  WHERE IDPO_055=:IDPO_055"},
                   {{"DATUMIPL", S, "05.03.2024"}, {"USER_IPL", S, "ADMIN"}, {"ORDIN055", S, "1"}, {"CARD_055", S, "1"},
                    {"IDPO_055", I, "551"}},
                   1));

  // Step 8: activity-service links.
  c.push_back(rows("GRUPE activity-service link lookup", kT,
                   {"select ka.*,to_char(ka.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from omra.ka062nhc ka where ka.sifra060=:sifra060 and ka.sifra011=:sifra011"},
                   {{"sifra060", I, "601"}, {"sifra011", I, "11"}}, 1));
  // SIFRA062 comes from getSequence in the text, and DAY__231 and the two type fields are NULL.
  c.push_back(exec("GRUPE activity-service link insert", kT,
                   {"insert into omra.ka062nhc",
                    " (SIFRA060,SIFRA011, KOL1_062, STAT_062,DATUMIPL, USER_IPL, SIFRA062,OBV__110,DAY__231,TYPE_231,TYPES231)", "  values",
                    " (:SIFRA060,:SIFRA011,:KOL1_062,:STAT_062,to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'),:USER_IPL,omra.getSequence('KA062NHC'),:OBV__110,:DAY__231,:TYPE_231,:TYPES231)"},
                   {{"SIFRA060", I, "602"}, {"SIFRA011", I, "12"}, {"KOL1_062", I, "1"}, {"STAT_062", S, "1"},
                    {"DATUMIPL", S, "05.03.2024"}, {"USER_IPL", S, "ADMIN"}, {"OBV__110", S, "N"}, {"DAY__231", S, ""},
                    {"TYPE_231", S, ""}, {"TYPES231", S, ""}},
                   1));
  // Updates activity-service link 631.
  c.push_back(exec("GRUPE activity-service link update", kT,
                   {"update omra.ka062nhc set ",
                    " KOL1_062=:KOL1_062, STAT_062=:STAT_062,DATUMIPL=to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'),USER_IPL=:USER_IPL,OBV__110=:OBV__110,DAY__231=:DAY__231,TYPE_231=:TYPE_231,TYPES231=:TYPES231",
                    "  WHERE SIFRA062=:SIFRA062"},
                   {{"KOL1_062", I, "2"}, {"STAT_062", S, "1"}, {"DATUMIPL", S, "05.03.2024 14:07:09"}, {"USER_IPL", S, "ADMIN"},
                    {"OBV__110", S, "D"}, {"DAY__231", S, "1"}, {"TYPE_231", S, "A"}, {"TYPES231", S, "B"}, {"SIFRA062", I, "631"}},
                   1));

  // Step 9: laboratory definitions (the key bound as text; floating-point values; SIFRA069 null).
  c.push_back(rows("GRUPE laboratory definition lookup (key bound as text)", kT,
                   {"select ka.*,to_char(ka.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl  from omra.ka055lab ka where ka.sifra055=:sifra055"},
                   {{"sifra055", S, "51"}}, 1, "DATIPL", "06.06.2024 10:00:00"));
  // The numeric columns bind as Float from text, SIFRA055 included, keyed by the argument.
  // RMIZE055 and SIFRA069 are NULL.
  auto lab = [](const std::string& key) {
    return std::vector<Bind>{
        {"IZVID055", S, "I1"},  {"SSIF_GP1", S, "GP1"}, {"REF__055", S, "120-160"}, {"REFMI055", F, "120"},
        {"REFMA055", F, "160"}, {"VRMIN055", F, "30"},  {"VRMAX055", F, "250"},     {"VRED_055", S, ""},
        {"TOL__055", F, "2.5"}, {"OPOZ_055", F, "5"},   {"PREV_055", S, "Preveri hemolizo"}, {"STIZP055", S, "1"},
        {"STDEC055", I, "0"},   {"SIFRA055", F, key},   {"RESUL055", S, "N"},       {"SIFRA", F, "1"},
        {"INSTR", F, "3"},      {"INSTRU", F, "2"},     {"LAB", F, "1"},            {"ULAB", F, "1"},
        {"TIP_IZPIS", F, "1"},  {"SK_IZPIS", F, "10"},  {"RSIFRA", S, "HB1"},       {"PIKE", F, "0"},
        {"RED", F, "1"},        {"VKLOP", F, "1"},      {"RMIMO055", F, "115"},     {"RMAMO055", F, "165"},
        {"RMIZE055", F, ""},    {"RMAZE055", F, "170"}, {"SIFRA069", I, ""},        {"DATUMIPL", S, "05.03.2024 14:07:09"},
        {"USER_IPL", S, "ADMIN"}};
  };
  // Inserts a definition for test 53. The update below targets 51, the key that the lookup above
  // finds when bound as text.
  c.push_back(exec("GRUPE laboratory definition insert", kT,
                   {"insert into omra.ka055lab (",
                    "IZVID055, SSIF_GP1, REF__055, REFMI055, REFMA055, VRMIN055, VRMAX055, VRED_055, TOL__055,OPOZ_055, PREV_055, STIZP055, STDEC055, SIFRA055, RESUL055, SIFRA, INSTR, INSTRU,LAB, ULAB, TIP_IZPIS, SK_IZPIS, RSIFRA, PIKE, RED, VKLOP,RMIMO055,RMAMO055,RMIZE055,RMAZE055,SIFRA069,DATUMIPL,USER_IPL)",
                    "  values (",
                    ":IZVID055, :SSIF_GP1, :REF__055, :REFMI055, :REFMA055, :VRMIN055, :VRMAX055, :VRED_055, :TOL__055,:OPOZ_055, :PREV_055, :STIZP055, :STDEC055, :SIFRA055, :RESUL055, :SIFRA, :INSTR, :INSTRU,:LAB, :ULAB, :TIP_IZPIS, :SK_IZPIS, :RSIFRA, :PIKE, :RED, :VKLOP,:RMIMO055,:RMAMO055,:RMIZE055,:RMAZE055,:SIFRA069,to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'),:USER_IPL)"},
                   lab("53"), 1));
  c.push_back(exec("GRUPE laboratory definition update", kT,
                   {"update omra.ka055lab set ",
                    "IZVID055=:IZVID055, SSIF_GP1=:SSIF_GP1, REF__055=:REF__055, REFMI055=:REFMI055, REFMA055=:REFMA055, VRMIN055=:VRMIN055, VRMAX055=:VRMAX055, VRED_055=:VRED_055, TOL__055=:TOL__055,OPOZ_055=:OPOZ_055, PREV_055=:PREV_055, STIZP055=:STIZP055, STDEC055=:STDEC055, RESUL055=:RESUL055, SIFRA=:SIFRA, INSTR=:INSTR, INSTRU=:INSTRU,LAB=:LAB, ULAB=:ULAB, TIP_IZPIS=:TIP_IZPIS, SK_IZPIS=:SK_IZPIS, RSIFRA=:RSIFRA, PIKE=:PIKE, RED=:RED, VKLOP=:VKLOP,RMIMO055=:RMIMO055,RMAMO055=:RMAMO055,RMIZE055=:RMIZE055,RMAZE055=:RMAZE055,SIFRA069=:SIFRA069,DATUMIPL=to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'),USER_IPL=:USER_IPL",
                    " where SIFRA055=:SIFRA055 "},
                   lab("51"), 1));

  // Step 10: test-service links.
  c.push_back(rows("GRUPE test-service link lookup", kT,
                   {"select ka.*,to_char(ka.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from omra.ka062nhh ka where ka.sifra055=:sifra055 and ka.sifra011=:sifra011"},
                   {{"sifra055", I, "53"}, {"sifra011", I, "11"}}, 1, "USER_IPL", "LOKALNI"));
  // KOL1_062 is bound as the Float "1", and the update binds "1.5".
  c.push_back(exec("GRUPE test-service link insert", kT,
                   {"insert into omra.ka062NHH", "(SIFRA055, SIFRA011, SIFRA062, KOL1_062, STAT_062, DATUMIPL, USER_IPL)", "  values ",
                    "(:SIFRA055, :SIFRA011, omra.getSequence('KA062NHH'), :KOL1_062, :STAT_062, to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'), :USER_IPL)"},
                   {{"SIFRA055", I, "51"}, {"SIFRA011", I, "12"}, {"KOL1_062", F, "1"}, {"STAT_062", S, "1"},
                    {"DATUMIPL", S, "05.03.2024 14:07:09"}, {"USER_IPL", S, "ADMIN"}},
                   1));
  // Updates test-service link 21.
  c.push_back(exec("GRUPE test-service link update", kT,
                   {"update omra.ka062NHH set ",
                    "KOL1_062=:KOL1_062, STAT_062=:STAT_062, DATUMIPL=to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'), USER_IPL=:USER_IPL ",
                    "  where SIFRA062=:SIFRA062 "},
                   {{"KOL1_062", F, "1.5"}, {"STAT_062", S, "1"}, {"DATUMIPL", S, "05.03.2024"}, {"USER_IPL", S, "ADMIN"},
                    {"SIFRA062", I, "21"}},
                   1));

  // Pruning: the group query (the for-update queries run in their own test below).
  c.push_back(rows("GRUPE pruning group query", kT, {"select * from omra.ka061grp where code_061=:KODA"}, {{"KODA", S, "G1"}}, 1));

  // Groups 023.
  const std::string list = ",Z1,Z2,";
  // list has a leading and a trailing comma and is pasted into the text rather than bound. For Z1,
  // instr(',Z1,Z2,', 'Z1,') is 2.
  c.push_back(rows("GRUPE023 prepare groups", kS,
                   {"select grp.*,to_char(grp.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from omra.ka023grp grp where code_023 is not null and instr('" +
                    list + "' ,code_023||',')>0"},
                   {}, 2));
  // datumcre comes from hc.* and again as the alias of the formatted value. The statement must
  // still run and give four links.
  c.push_back(rows("GRUPE023 prepare test links (datumcre twice)", kS,
                   {"select hc.*,to_char(hc.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl,to_char(hc.datumcre,'DD.MM.YYYY HH24:MI:SS') datumcre, kat.code_055,grp.code_023  from omra.po011hc0 hc, omra.ka055hc0 kat , omra.ka023grp grp where hc.sifra023 in (select sifra023 from omra.ka023grp where instr('" +
                    list + "' ,code_023||',')>0 )        and kat.sifra055=hc.sifra055  and grp.sifra023=hc.sifra023"},
                   {}, 4));
  c.push_back(rows("GRUPE023 prepare service links", kS,
                   {"select grp.*,to_char(grp.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl,to_char(grp.datumcre,'DD.MM.YYYY HH24:MI:SS') datumcre, hc.code_011, kat.code_023  from omra.po023grp grp, omra.ka011nhc hc, omra.ka023grp kat  where grp.sifra023 in (select sifra023 from omra.ka023grp where instr('" +
                    list + "' ,code_023||',')>0 )        and hc.sifra011=grp.sifra011  and kat.sifra023=grp.sifra023 "},
                   {}, 3));
  c.push_back(rows("GRUPE023 group lookup", kT,
                   {"select grp.*,to_char(grp.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from omra.ka023grp grp where code_023=:code_023"},
                   {{"code_023", S, "Z1"}}, 1));
  // The key, creation date and user come from the text, leaving four binds.
  c.push_back(exec("GRUPE023 group insert", kT,
                   {"insert into omra.ka023grp", " (SIFRA023, DESC_023, CODE_023, STAT_023, TYPE_023,DATUMCRE,USER_CRE)", "  values",
                    " (omra.getSequence('KA023GRP'),:DESC_023,:CODE_023,:STAT_023, :TYPE_023,sysdate,omra.pckLogParam.getUser", ")"},
                   {{"DESC_023", S, "Skupina 023 – urinska"}, {"CODE_023", S, "Z2"}, {"STAT_023", S, "1"}, {"TYPE_023", S, "L"}}, 1));
  // 23 is Z1's key, as the next case checks.
  c.push_back(exec("GRUPE023 group update", kT,
                   {"update omra.ka023grp set ", "  DESC_023=:DESC_023, TYPE_023=:TYPE_023, STAT_023=:STAT_023,",
                    "  DATUMIPL=sysdate, USER_IPL=omra.pckLogParam.getUser ", " WHERE SIFRA023=:SIFRA023"},
                   {{"DESC_023", S, "Skupina 023 – hematološka"}, {"TYPE_023", S, "H"}, {"STAT_023", S, "1"}, {"SIFRA023", I, "23"}},
                   1));
  c.push_back(rows("GRUPE023 group key", kT, {"select sifra023 from omra.ka023grp where code_023=:code_023"}, {{"code_023", S, "Z1"}},
                   1, "SIFRA023", "23"));
  c.push_back(rows("GRUPE023 test link lookup", kT,
                   {"select po.*,to_char(po.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl  from omra.po011hc0 po where po.sifra023=:sifra023 and po.sifra055=:SIFRA055"},
                   {{"sifra023", I, "23"}, {"sifra055", I, "51"}}, 1));
  // Links test 52 to group 23, with CARD_011 and INF__011 NULL.
  c.push_back(exec("GRUPE023 test link insert", kT,
                   {"insert into omra.po011hc0", " (IDPO_011, SIFRA023, SIFRA055, ORDIN011, CARD_011, INF__011, STAT_011, DATUMCRE,USER_CRE)",
                    "  values",
                    " (omra.getSequence('PO011HC0'),:SIFRA023,:SIFRA055,:ORDIN011,:CARD_011,:INF__011,:STAT_011,sysdate,omra.pckLogParam.getUser)"},
                   {{"SIFRA023", I, "23"}, {"SIFRA055", I, "52"}, {"ORDIN011", I, "2"}, {"CARD_011", I, ""}, {"INF__011", S, ""},
                    {"STAT_011", S, "1"}},
                   1));
  // Updates test link 231.
  c.push_back(exec("GRUPE023 test link update", kT,
                   {"update omra.po011hc0 set ", "  ORDIN011=:ORDIN011, CARD_011=:CARD_011,INF__011=:INF__011,STAT_011=:STAT_011",
                    " WHERE IDPO_011=:IDPO_011"},
                   {{"ORDIN011", I, "1"}, {"CARD_011", I, "1"}, {"INF__011", S, "osnovni"}, {"STAT_011", S, "1"}, {"IDPO_011", I, "231"}},
                   1));
  c.push_back(rows("GRUPE023 service link lookup", kT,
                   {"select po.*,to_char(po.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl  from omra.po023grp po where po.sifra023=:sifra023 and po.sifra011=:SIFRA011"},
                   {{"sifra023", I, "23"}, {"sifra011", I, "11"}}, 1));
  // Adds service 12 to group 23.
  c.push_back(exec("GRUPE023 service link insert", kT,
                   {"insert into omra.po023grp", " (IDPO_023, SIFRA023, SIFRA011, STAT_023, DATUMCRE,USER_CRE)", "  values",
                    " (omra.getSequence('PO023GRP'),:SIFRA023,:SIFRA011,:STAT_023,sysdate,:USER_CRE)"},
                   {{"SIFRA023", I, "23"}, {"SIFRA011", I, "12"}, {"STAT_023", S, "1"}, {"USER_CRE", S, "ADMIN"}}, 1));
  // Sets link 232 inactive.
  c.push_back(exec("GRUPE023 service link update", kT, {"update omra.po023grp set ", "  STAT_023=:STAT_023", " WHERE IDPO_023=:IDPO_023"},
                   {{"STAT_023", S, "0"}, {"IDPO_023", I, "232"}}, 1));
}

// The texts the general refresh builds from a structure file, here for KG000SS0 (keys SIFRA000 and the
// blank-padded KLJUC000, numbered column ID___000), a table with a MEMO column, a DATE key and a
// reference to another table.
void addGeneralRefreshCases(std::vector<Case>& c) {
  // There is no rTrim here, so the key is bound padded to ten characters to match the CHAR column
  // directly.
  c.push_back(rows("general existence query (CHAR key padded)", kT,
                   {"select * from OMRA.KG000SS0 where SIFRA000=:SIFRA000 and KLJUC000=:KLJUC000"},
                   {{"SIFRA000", S, "ZDR"}, {"KLJUC000", S, "001       "}}, 1));
  // This case has the same name as the earlier KG000SS0 TARGET case. The index prefix in caseName
  // keeps the two test names apart.
  c.push_back(fresh("KG000SS0", kT, "select count(*) n from omra.kg000ss0 where id___000=:v"));
  // The maximum-plus-one numbering must give 6 in TARGET.
  c.push_back(rows("general numbering, maximum kind", kT, {"select max(id___000)+1 naslednji from omra.kg000ss0"}, {}, 1,
                   "NASLEDNJI", "6"));
  // ID___000 takes a fresh key, and a date without a time goes through to_date.
  c.push_back(exec("general insert", kT,
                   {"insert into OMRA.KG000SS0", " (ID___000,SIFRA000,KLJUC000,OPIS_000,OPIS1000,STAT_000,DATUMIPL,USER_IPL) ",
                    " values(:ID___000,:SIFRA000,:KLJUC000,:OPIS_000,:OPIS1000,:STAT_000,to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'),:USER_IPL) "},
                   {{"ID___000", I, "$seq:KG000SS0"}, {"SIFRA000", S, "POS"}, {"KLJUC000", S, "LIP"}, {"OPIS_000", S, "Lipemija"},
                    {"OPIS1000", S, ""}, {"STAT_000", S, "1"}, {"DATUMIPL", S, "05.03.2024"}, {"USER_IPL", S, "ADMIN"}},
                   1));
  // OPIS1000 is declared Float and bound NULL.
  c.push_back(exec("general update", kT,
                   {"update OMRA.KG000SS0", " set OPIS_000=:OPIS_000,OPIS1000=:OPIS1000,DATUMIPL=to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS') ",
                    "  where SIFRA000=:SIFRA000 and KLJUC000=:KLJUC000"},
                   {{"OPIS_000", S, "Dr. Špela Šuštar"}, {"OPIS1000", F, ""}, {"DATUMIPL", S, "05.03.2024 14:07:09"},
                    {"SIFRA000", S, "ZDR"}, {"KLJUC000", S, "002       "}},
                   1));
  // The MEMO column gets empty_clob() in the text and has no bind.
  c.push_back(exec("general insert with a MEMO column", kT,
                   {"insert into OMRA.I_XML_X03", " (SIFRAX03,TYPE_X03,XML__003,STAT_X03,DATUMIPL,USER_IPL) ",
                    " values(:SIFRAX03,:TYPE_X03,empty_clob(),:STAT_X03,to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'),:USER_IPL) "},
                   {{"SIFRAX03", I, "$seq:I_XML_X03"}, {"TYPE_X03", S, "XML"}, {"STAT_X03", S, "1"}, {"DATUMIPL", S, "05.03.2024"},
                    {"USER_IPL", S, "ANA"}},
                   1));
  // The key is bound as the Float "31".
  c.push_back(exec("general update with a MEMO column", kT,
                   {"update OMRA.I_XML_X03", " set TYPE_X03=:TYPE_X03,XML__003=empty_clob() ", "  where SIFRAX03=:SIFRAX03"},
                   {{"TYPE_X03", S, "XML"}, {"SIFRAX03", F, "31"}}, 1));
  // to_date here takes only a date mask, and the case expects no run-log row for that day and
  // kind.
  c.push_back(rows("general existence query with a DATE key", kS,
                   {"select * from ARDO_UTIL.ARDO_KVT where DATUMKVT=to_date(:DATUMKVT,'DD.MM.YYYY') and VRSTAKVT=:VRSTAKVT"},
                   {{"DATUMKVT", S, "01.03.2024"}, {"VRSTAKVT", S, "SKS"}}, 0));
  // The column is aliased SIFRA, so the field is read by its alias. INT has key 2.
  c.push_back(rows("general reference query", kT, {"select SIFRA031 SIFRA from OMRA.KR031ORG  where CODE_031 =:KODA"},
                   {{"KODA", S, "INT"}}, 1, "SIFRA", "2"));
}

// ------------------------------------------------------------------------------------------------ runner

class StatementTest : public ::testing::TestWithParam<Case> {
 protected:
  // Keeps one session per alias, created on first use and kept for the whole program. Cases run on
  // it one after another, and each ends with a rollback.
  static db::Session& session(const std::string& alias) {
    static std::map<std::string, std::unique_ptr<db::Session>> sessions;
    auto& s = sessions[alias];
    if (!s) s = sampleSession(alias);
    return *s;
  }
};

// Runs the same block as a FreshKey case and returns the key. It throws std::runtime_error when
// the variable holds no integer, and the runner's db::Error handler does not catch that.
std::int64_t freshKey(db::Session& s, const std::string& table) {
  db::Query q(s);
  q.setSql("begin :naslednji:=omra.getSequence('" + table + "'); end;");
  q.declareVariable("naslednji", VarType::Integer);
  q.execute();
  const db::Value v = q.getVariable("naslednji");
  if (!v.isInteger()) throw std::runtime_error("getSequence('" + table + "') gave no integer");
  return std::get<std::int64_t>(v.raw());
}

// Declares each variable with its type before setting it. "$seq:KG000SS0" draws a fresh key
// through freshKey("KG000SS0"), the text after the five-character prefix, on the same session. An
// empty value binds NULL, and any other value is passed as text.
void bindAll(db::Query& q, db::Session& s, const std::vector<Bind>& binds) {
  for (const auto& b : binds) {
    q.declareVariable(b.name, b.type);
    // rfind with position 0 can only match at the start, so this is a prefix test.
    if (b.value.rfind("$seq:", 0) == 0)
      q.setVariable(b.name, db::Value(freshKey(s, b.value.substr(5))));
    else if (b.value.empty())
      q.setVariableNull(b.name);
    else
      q.setVariable(b.name, b.value);
  }
}

// Joins the lines with "\n" and adds no trailing newline, so {"a", "b"} gives "a\nb".
std::string joined(const std::vector<std::string>& lines) {
  std::string t;
  for (std::size_t i = 0; i < lines.size(); ++i) t += (i ? "\n" : "") + lines[i];
  return t;
}

TEST_P(StatementTest, RunsAsTheSystemIssuesIt) {
  const Case& c = GetParam();
  // sampleDataDir has already reported the empty directory as a failure, so the case stops without
  // opening a session.
  if (sampleDataDir().empty()) return;
  db::Session& s = session(c.alias);
  db::Query q(s);
  for (const auto& line : c.lines) q.sqlAdd(line);
  // Before anything runs, confirms that adding the lines one by one gives the joined text, because
  // the cases keep each statement split as it is issued.
  ASSERT_EQ(q.sqlText(), joined(c.lines));
  // Any db::Error from binding or running fails the case and shows the statement text, and the
  // rollback below still runs.
  try {
    bindAll(q, s, c.binds);
    switch (c.kind) {
      case Kind::Rows: {
        q.open();
        long long n = 0;
        std::string first;
        bool haveFirst = false;
        // Fetches to the end so that n is the full row count. The field is read only once, from
        // the first row.
        while (!q.eof()) {
          if (!haveFirst && !c.field.empty()) {
            first = q.fieldAsString(c.field);
            haveFirst = true;
          }
          ++n;
          q.next();
        }
        EXPECT_EQ(n, c.expect) << c.name;
        // With no rows there is no first value, so only the count is compared.
        if (!c.field.empty() && haveFirst) {
          EXPECT_EQ(first, c.value) << c.name << ": " << c.field;
        }
        break;
      }
      case Kind::Execute: {
        const auto n = q.execute();
        if (c.expect >= 0) {  // -1: data definition, no count
          EXPECT_EQ(n, c.expect) << c.name;
        }
        break;
      }
      // The ASSERT below ends the case early when the block gave no integer.
      case Kind::FreshKey: {
        q.execute();
        const db::Value v = q.getVariable("naslednji");
        ASSERT_TRUE(v.isInteger()) << c.name << ": the block gave no integer";
        const std::int64_t key = std::get<std::int64_t>(v.raw());
        EXPECT_GT(key, 0);
        db::Query check(s);
        check.setSql(c.freshCheck);
        check.declareVariable("v", VarType::Integer);
        check.setVariable("v", db::Value(key));
        check.open();
        // count(*) returns one row, so N is read without an eof check. The next call recovers the
        // table from the block text: for "begin :naslednji:=omra.getSequence('KG000SS0'); end;",
        // the text between the first and last quote is "KG000SS0", of length rfind minus find
        // minus 1.
        EXPECT_EQ(check.fieldAsInteger("N"), 0) << c.name << ": key " << key << " is in use";
        // A second call never repeats the first.
        EXPECT_NE(freshKey(s, c.lines[0].substr(c.lines[0].find('\'') + 1,
                                                c.lines[0].rfind('\'') - c.lines[0].find('\'') - 1)),
                  key);
        break;
      }
      // A positive expect must equal the error code, while -1 only requires a non-empty message.
      // If execute returns normally, the case fails.
      case Kind::Error:
        try {
          q.execute();
          ADD_FAILURE() << c.name << ": no error";
        } catch (const db::Error& e) {
          if (c.expect > 0) {
            EXPECT_EQ(e.code(), c.expect) << e.what();
          } else {
            EXPECT_FALSE(std::string(e.what()).empty());
          }
        }
        break;
    }
  } catch (const db::Error& e) {
    ADD_FAILURE() << c.name << ": " << e.what() << "\n" << q.sqlText();
  }
  // Undoes the case's changes on the shared session, so the next case with this alias sees the
  // samples as built.
  s.rollback();
}

// Prefixes the index and replaces each byte that is not a letter or digit with '_'. Case 1, "run
// log: insert", becomes "1_run_log__insert". The index keeps names unique even when case names
// repeat.
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  std::string n = std::to_string(info.index) + "_";
  for (char ch : info.param.name) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return n;
}

// allCases is evaluated when the suite is registered, before any test runs, and does not touch the
// samples.
INSTANTIATE_TEST_SUITE_P(Sets, StatementTest, ::testing::ValuesIn(allCases()), caseName);

}  // namespace
}  // namespace velaris::testing
