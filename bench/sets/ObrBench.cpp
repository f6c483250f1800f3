// Benchmark of the report-form refresh (OBR) against a baseline in the same run (not a timed test).
//
// Transfer files of N forms with 20 fields and 5 rectangles each are refreshed into an embedded database
// twice: first every form, field and rectangle is new, then every one is equal. The baseline does the same
// database work directly through db:: — per form the lookup by description and, in the first pass, the
// insert; per field the lookup and, in the first pass, the sequence block and the insert; per rectangle the
// lookup and, in the first pass, the insert; one commit per inserted row — from values already in memory,
// so the difference is the refresh's own overhead (DBF reading and the per-run index of the details, code
// pages, statements through schema substitution, comparing, result file, counters, event processing).
// The peak resident size is printed after each pass: the refresh keeps only the index of the detail files.
//
// Usage: obr_bench [forms (default 10000)]
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "core/KvtState.h"
#include "core/ScriptedUi.h"
#include "db/embedded/Database.h"
#include "db/embedded/Script.h"
#include "dbf/XBase1.h"
#include "sets/Obr.h"

namespace fs = std::filesystem;

namespace {

// Fields per form. Used by the transfer file, the baseline loop, the expected insert counter and
// the record count in main, so these stay consistent when it changes.
constexpr int kPolj = 20;
// Rectangles per form, used in the same four places as kPolj.
constexpr int kPravokotnikov = 5;

// Schema run by SYSTEM in both databases. Each index matches one baseline lookup: desc_900 for
// forms, (sifra900, ordin901) for fields and (sifra900, desc_902) for rectangles. Without them,
// each lookup would have to scan its whole table.
const char* const kShema = R"(CREATE USER omra IDENTIFIED BY OMRA_BENCH;
CREATE USER ardo_util IDENTIFIED BY ARDO_BENCH;
CREATE TABLE ardo_util.ardo_kvt (datumkvt DATE NOT NULL, user_kvt VARCHAR2(30), vrstakvt VARCHAR2(60), napakekvt CHAR(1), izvajakvt NUMBER(10));
GRANT SELECT, INSERT ON ardo_util.ardo_kvt TO omra;
CREATE OR REPLACE FUNCTION omra.getSequence(p_table IN VARCHAR2) RETURN NUMBER
LANGUAGE BUILTIN 'KEY_GENERATOR';
/
CREATE OR REPLACE PROCEDURE omra.pckLogParam.initParam(p_tag IN VARCHAR2)
LANGUAGE BUILTIN 'LOG_PARAM_INIT';
/
CREATE TABLE omra.ka900rep (sifra900 NUMBER(6) NOT NULL, desc_900 VARCHAR2(60), left_900 NUMBER(6), top_900 NUMBER(6),
  relx_900 NUMBER(6), rely_900 NUMBER(6), stat_900 CHAR(1), sifrax03 NUMBER(10), code_900 VARCHAR2(10),
  class900 VARCHAR2(10), name_900 VARCHAR2(40), activ900 VARCHAR2(10), name2900 VARCHAR2(40), param900 VARCHAR2(200),
  datumipl DATE, user_ipl VARCHAR2(30), CONSTRAINT ka900rep_pk PRIMARY KEY (sifra900));
CREATE INDEX omra.ka900rep_desc ON omra.ka900rep (desc_900);
CREATE TABLE omra.ka901rat (sifra900 NUMBER(6) NOT NULL, sifra901 NUMBER(10) NOT NULL, desc_901 VARCHAR2(60),
  type_901 VARCHAR2(10), axisx901 NUMBER(6), axisy901 NUMBER(6), leng_901 NUMBER(6), pict_901 VARCHAR2(40),
  font_901 VARCHAR2(40), cond_901 VARCHAR2(200), ordin901 NUMBER(6), stat_901 CHAR(1), deflt901 VARCHAR2(60),
  info901 VARCHAR2(200), ratid901 VARCHAR2(20), datumipl DATE, user_ipl VARCHAR2(30),
  CONSTRAINT ka901rat_pk PRIMARY KEY (sifra901));
CREATE INDEX omra.ka901rat_obr ON omra.ka901rat (sifra900, ordin901);
CREATE TABLE omra.ka902rpr (sifra902 NUMBER(10) NOT NULL, sifra900 NUMBER(6) NOT NULL, desc_902 VARCHAR2(40),
  init_902 VARCHAR2(200), left_902 NUMBER(6), top__902 NUMBER(6), relx_902 NUMBER(6), rely_902 NUMBER(6),
  stat_902 CHAR(1), datumipl DATE, user_ipl VARCHAR2(30), CONSTRAINT ka902rpr_pk PRIMARY KEY (sifra902));
CREATE INDEX omra.ka902rpr_obr ON omra.ka902rpr (sifra900, desc_902);
)";

// Seconds since od on the steady clock, so changes to the wall clock during a pass don't distort
// the timing.
double sekunde(std::chrono::steady_clock::time_point od) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - od).count();
}

// ru_maxrss is the process's peak resident size so far, not the current size. A later reading is
// never lower than an earlier one, so the "all equal" figure also covers the first pass.
long maxRssKb() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// Form descriptions are the lookup key for forms and contain a non-ASCII letter. The transfer file
// stores them via cp1250, while the baseline binds this UTF-8 form.
std::string opisObrazca(int i) { return "Obrazec številka " + std::to_string(i); }
std::string opisPolja(int j) { return "Polje " + std::to_string(j); }
std::string opisPravokotnika(int k) { return "Okvir " + std::to_string(k); }

// Both the refresh and the baseline use these options. With per-commit syncing off, the
// one-commit-per-row pattern on both sides is not dominated by disk flushes.
db::EmbeddedOptions moznosti(const std::string& dataDir) {
  db::EmbeddedOptions o;
  o.dataDir = dataDir;
  o.syncEveryCommit = false;
  return o;
}

// Logs on as the OMRA user that kShema creates, with its password. It is used both for the
// refresh's session and for the baseline's session.
void povezi(db::Session& s, const std::string& alias) {
  s.logonUsername = "OMRA";
  s.logonPassword = "OMRA_BENCH";
  s.logonDatabase = alias;
  s.setConnected(true);
}

// Creates one database under alias in the shared data directory and loads kShema as SYSTEM. The
// first failing script step throws with its error. main calls it twice, so the refresh and the
// baseline each start from an empty copy of the same schema.
void ustvariBazo(const std::string& dataDir, const std::string& alias) {
  db::embedded::createDatabase(dataDir, alias, "SYSTEM", "MANAGER", true);
  db::Session s(moznosti(dataDir));
  s.logonUsername = "SYSTEM";
  s.logonPassword = "MANAGER";
  s.logonDatabase = alias;
  s.setConnected(true);
  for (const auto& step : db::embedded::runScript(s, kShema))
    if (step.failed()) throw std::runtime_error("schema: " + step.error);
  s.commit();
}

// windows-1250, as the prepare writes it.
std::string cp1250(std::string s) {
  // Replaces each two-byte UTF-8 "š" with its single byte; the 2 is that UTF-8 length. Any other
  // non-ASCII character passes through unchanged, so only descriptions limited to ASCII plus this
  // letter come out fully converted.
  for (std::size_t i; (i = s.find("š")) != std::string::npos;) s.replace(i, 2, "\x9a");
  return s;
}

void ustvariPrenos(const std::string& dir, int obrazcev) {
  dbf::TXBase t;
  // All columns are character columns ("NAME=Cwidth"). After creating the file, the table must be
  // given the filename and opened before rows can be inserted. Columns not set below stay blank.
  t.DBFCreate(dir + "/KA900REP", {"POPRAVI=C1", "SIFRA900=C10", "DESC_900=C60", "LEFT_900=C10", "TOP_900=C10",
                                  "RELX_900=C10", "RELY_900=C10", "SIFRAX03=C10", "CODE_900=C10", "CLASS900=C10",
                                  "NAME_900=C40", "ACTIV900=C10", "NAME2900=C40", "PARAM900=C200"});
  t.setFilename(dir + "/KA900REP");
  t.Open();
  for (int i = 1; i <= obrazcev; ++i) {
    t.Insert();
    // Every row is marked with "*" in POPRAVI, in all three files.
    t.PutFieldByName("POPRAVI", "*");
    t.PutFieldByName("SIFRA900", std::to_string(i));
    // Only the form description goes through cp1250, because the field and rectangle descriptions
    // are plain ASCII.
    t.PutFieldByName("DESC_900", cp1250(opisObrazca(i)));
    t.PutFieldByName("LEFT_900", "10");
    t.PutFieldByName("TOP_900", "20");
    t.PutFieldByName("CODE_900", "K" + std::to_string(i));
    t.PutFieldByName("CLASS900", "IZVID");
    t.PutFieldByName("NAME_900", "obrazec.rpt");
    t.Post();
  }
  t.Close();
  t.DBFCreate(dir + "/KA901RAT", {"POPRAVI=C1", "SIFRA900=C10", "SIFRA901=C10", "DESC_901=C60", "TYPE_901=C10",
                                  "AXISX901=C10", "AXISY901=C10", "LENG_901=C10", "PICT_901=C40", "FONT_901=C40",
                                  "COND_901=C200", "ORDIN901=C10", "DEFLT901=C60", "INFO901=C200", "RATID901=C20"});
  t.setFilename(dir + "/KA901RAT");
  t.Open();
  for (int i = 1; i <= obrazcev; ++i)
    for (int j = 1; j <= kPolj; ++j) {
      t.Insert();
      t.PutFieldByName("POPRAVI", "*");
      t.PutFieldByName("SIFRA900", std::to_string(i));
      // Field code i*100+j, e.g. form 3 field 7 gives 307. It is unique because j never exceeds
      // 20.
      t.PutFieldByName("SIFRA901", std::to_string(i * 100 + j));
      t.PutFieldByName("DESC_901", opisPolja(j));
      t.PutFieldByName("TYPE_901", "T");
      t.PutFieldByName("AXISX901", std::to_string(j * 10));
      t.PutFieldByName("AXISY901", "30");
      t.PutFieldByName("LENG_901", "40");
      t.PutFieldByName("FONT_901", "Arial 10");
      t.PutFieldByName("ORDIN901", std::to_string(j));
      t.PutFieldByName("RATID901", "R" + std::to_string(j));
      t.Post();
    }
  t.Close();
  t.DBFCreate(dir + "/KA902RPR", {"POPRAVI=C1", "SIFRA902=C10", "SIFRA900=C10", "DESC_902=C40", "INIT_902=C200",
                                  "LEFT_902=C10", "TOP__902=C10", "RELX_902=C10", "RELY_902=C10"});
  t.setFilename(dir + "/KA902RPR");
  t.Open();
  for (int i = 1; i <= obrazcev; ++i)
    for (int k = 1; k <= kPravokotnikov; ++k) {
      t.Insert();
      t.PutFieldByName("POPRAVI", "*");
      // Rectangle code i*10+k, e.g. form 3 rectangle 4 gives 34. It stays unique while
      // kPravokotnikov is below 10.
      t.PutFieldByName("SIFRA902", std::to_string(i * 10 + k));
      t.PutFieldByName("SIFRA900", std::to_string(i));
      t.PutFieldByName("DESC_902", opisPravokotnika(k));
      t.PutFieldByName("INIT_902", "okvir=1");
      t.PutFieldByName("LEFT_902", "0");
      t.PutFieldByName("TOP__902", std::to_string(k * 50));
      t.PutFieldByName("RELX_902", "200");
      t.Post();
    }
  t.Close();
}

// The refresh as the script runner presses it (unattended).
double osvezi(const std::string& dataDir, const std::string& alias, const std::string& dir,
              const std::string& pricakovano) {
  // ScriptedUi collects the texts the task would show, and the checks after the run read them by
  // kind.
  core::ScriptedUi ui;
  core::KvtOptions o;
  o.database = moznosti(dataDir);
  core::KvtState kvt(ui, o);
  sets::Obr obr;
  povezi(kvt.osOracle, alias);
  kvt.currUser = "OMRA";
  kvt.currSaveDir = dir + "/";
  kvt.currDirLog = dir + "/log/";
  kvt.p_kvtShrani = true;
  // Run unattended, as the script runner does.
  kvt.pAutomatika = true;
  // The timing starts after the state and the connection are set up and covers just the checkbox
  // change and the two clicks.
  const auto t0 = std::chrono::steady_clock::now();
  kvt.cbOBRsamoPreverjanje.setChecked(false);
  sets::mmOsveziObrClick(kvt, obr);
  sets::btOsveziOBRClick(kvt, obr);
  const double s = sekunde(t0);
  const sets::StranOsveziOBR& p = obr.tabOsveziOBR;
  // Builds inserted/updated/error counts for forms, fields and rectangles, separated by spaces. An
  // empty edit leaves just the slashes.
  const std::string stevci = p.edIns900.text() + "/" + p.edUp900.text() + "/" + p.edErr900.text() + " " +
                             p.edIns901.text() + "/" + p.edUp901.text() + "/" + p.edErr901.text() + " " +
                             p.edIns902.text() + "/" + p.edUp902.text() + "/" + p.edErr902.text();
  // A pass counts as failed if the counters differ or any message or progress text was produced.
  // The exception carries all UI text so the cause can be seen.
  if (stevci != pricakovano || !ui.texts("message").empty() || !ui.texts("progress").empty())
    throw std::runtime_error("refresh: counters " + stevci + ", expected " + pricakovano + "\n" + ui.allText());
  return s;
}

// The same lookups, sequence blocks and inserts straight through db::, one commit per inserted row.
double osnova(const std::string& dataDir, const std::string& alias, int obrazcev, bool vstavljaj) {
  // The query preparation below happens before t0, so only the per-row work is timed.
  db::Session s(moznosti(dataDir));
  povezi(s, alias);
  db::Query glava(s), insGlava(s), polje(s), seq(s), insPolje(s), okvir(s), insOkvir(s);
  glava.sqlAdd("select * from omra.ka900rep where desc_900=:desc_900 and stat_900='1'");
  glava.declareVariable("desc_900", db::VarType::String);
  insGlava.sqlAdd("insert into omra.ka900rep (sifra900,desc_900,left_900,top_900,stat_900,code_900,class900,name_900) "
                  "values(:sifra900,:desc_900,:left_900,:top_900,'1',:code_900,:class900,:name_900)");
  for (const char* v : {"sifra900", "left_900", "top_900"}) insGlava.declareVariable(v, db::VarType::Integer);
  for (const char* v : {"desc_900", "code_900", "class900", "name_900"}) insGlava.declareVariable(v, db::VarType::String);
  polje.sqlAdd("select * from omra.ka901rat where sifra900=:sifra900 and ordin901=:ordin901 and stat_901='1'");
  polje.declareVariable("sifra900", db::VarType::Integer);
  polje.declareVariable("ordin901", db::VarType::Integer);
  // Fetches one value from the KEY_GENERATOR builtin per inserted field, matching the per-field
  // sequence block of the refresh.
  seq.sqlAdd("begin :naslednji:=omra.getSequence('KA901RAT'); end;");
  seq.declareVariable("naslednji", db::VarType::Integer);
  insPolje.sqlAdd("insert into omra.ka901rat (sifra900,sifra901,desc_901,type_901,axisx901,axisy901,leng_901,font_901,"
                  "ordin901,stat_901,ratid901) values (:sifra900,:sifra901,:desc_901,:type_901,:axisx901,:axisy901,"
                  ":leng_901,:font_901,:ordin901,'1',:ratid901)");
  for (const char* v : {"sifra900", "sifra901", "axisx901", "axisy901", "leng_901", "ordin901"})
    insPolje.declareVariable(v, db::VarType::Integer);
  for (const char* v : {"desc_901", "type_901", "font_901", "ratid901"}) insPolje.declareVariable(v, db::VarType::String);
  okvir.sqlAdd("select * from omra.ka902rpr where sifra900=:sifra900 and desc_902=:desc_902 and stat_902='1'");
  okvir.declareVariable("sifra900", db::VarType::Integer);
  okvir.declareVariable("desc_902", db::VarType::String);
  // Only the rectangle insert sets datumipl and user_ipl.
  insOkvir.sqlAdd("insert into omra.ka902rpr (sifra902,sifra900,desc_902,init_902,left_902,top__902,relx_902,stat_902,"
                  "datumipl,user_ipl) values(:sifra902,:sifra900,:desc_902,:init_902,:left_902,:top__902,:relx_902,'1',"
                  "sysdate,'ARD')");
  for (const char* v : {"sifra902", "sifra900", "left_902", "top__902", "relx_902"})
    insOkvir.declareVariable(v, db::VarType::Integer);
  for (const char* v : {"desc_902", "init_902"}) insOkvir.declareVariable(v, db::VarType::String);

  const auto t0 = std::chrono::steady_clock::now();
  // Rectangle codes come from a counter local to each call, not from the transfer file's i*10+k.
  // Starting at 0, the first call numbers rectangles 1 to 5N.
  std::int64_t zadnjiOkvir = 0;
  for (int i = 1; i <= obrazcev; ++i) {
    glava.setVariable("desc_900", opisObrazca(i));
    glava.open();
    const bool nova = glava.eof();
    // A new form takes code i, the same SIFRA900 the transfer file gives it. An existing form
    // takes its stored code.
    const std::int64_t sifra = nova ? i : glava.fieldAsInteger("SIFRA900");
    glava.close();
    // vstavljaj is false only in the second call, when every row already exists. It keeps that
    // pass to lookups, so no sequence calls and no commits happen there.
    if (nova && vstavljaj) {
      insGlava.setVariable("sifra900", sifra);
      insGlava.setVariable("desc_900", opisObrazca(i));
      insGlava.setVariable("left_900", 10);
      insGlava.setVariable("top_900", 20);
      insGlava.setVariable("code_900", "K" + std::to_string(i));
      insGlava.setVariable("class900", "IZVID");
      insGlava.setVariable("name_900", "obrazec.rpt");
      insGlava.execute();
      // One commit per inserted row, so the first pass commits 26 times per form (1 + 20 + 5). For
      // 10000 forms that is 260000 commits.
      s.commit();
    }
    for (int j = 1; j <= kPolj; ++j) {
      polje.setVariable("sifra900", sifra);
      polje.setVariable("ordin901", j);
      polje.open();
      const bool novo = polje.eof();
      // The baseline compares only the description of an existing field, and throws if it differs,
      // so a mismatch between the two runs cannot go unnoticed.
      if (!novo && polje.fieldAsString("DESC_901") != opisPolja(j)) throw std::runtime_error("baseline: field differs");
      polje.close();
      if (novo && vstavljaj) {
        seq.execute();
        insPolje.setVariable("sifra900", sifra);
        insPolje.setVariable("sifra901", seq.getVariable("naslednji"));
        insPolje.setVariable("desc_901", opisPolja(j));
        insPolje.setVariable("type_901", "T");
        insPolje.setVariable("axisx901", j * 10);
        insPolje.setVariable("axisy901", 30);
        insPolje.setVariable("leng_901", 40);
        insPolje.setVariable("font_901", "Arial 10");
        insPolje.setVariable("ordin901", j);
        insPolje.setVariable("ratid901", "R" + std::to_string(j));
        insPolje.execute();
        s.commit();
      }
    }
    for (int k = 1; k <= kPravokotnikov; ++k) {
      okvir.setVariable("sifra900", sifra);
      okvir.setVariable("desc_902", opisPravokotnika(k));
      okvir.open();
      const bool novo = okvir.eof();
      okvir.close();
      if (novo && vstavljaj) {
        insOkvir.setVariable("sifra902", ++zadnjiOkvir);
        insOkvir.setVariable("sifra900", sifra);
        insOkvir.setVariable("desc_902", opisPravokotnika(k));
        insOkvir.setVariable("init_902", "okvir=1");
        insOkvir.setVariable("left_902", 0);
        insOkvir.setVariable("top__902", k * 50);
        insOkvir.setVariable("relx_902", 200);
        insOkvir.execute();
        s.commit();
      }
    }
  }
  return sekunde(t0);
}

}  // namespace

int main(int argc, char** argv) {
  // A missing argument gives 10000. A non-numeric, zero or negative argument becomes 1 through
  // atoi and the max.
  const int obrazcev = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
  // The directory is named after the process id so parallel runs don't share files. remove_all
  // clears anything left under the same name.
  const fs::path root = fs::temp_directory_path() / ("velaris-obr-bench-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "data");
  fs::create_directories(root / "prenos" / "log");
  const std::string dataDir = (root / "data").string(), dir = (root / "prenos").string();
  try {
    std::printf("report-form refresh benchmark: %d forms, %d fields and %d rectangles each\n", obrazcev, kPolj,
                kPravokotnikov);
    // The transfer files are written once and read by both refresh passes.
    ustvariPrenos(dir, obrazcev);
    ustvariBazo(dataDir, "REFRESH");
    ustvariBazo(dataDir, "BASE");
    const std::string f = std::to_string(obrazcev), p = std::to_string(obrazcev * kPolj),
                      r = std::to_string(obrazcev * kPravokotnikov);
    // In the first pass every row must be inserted. For 10000 forms the expected counters are
    // "10000// 200000// 50000//", with empty update and error counts.
    const double novi = osvezi(dataDir, "REFRESH", dir, f + "// " + p + "// " + r + "//");
    // This is read before the baseline runs, so the peak reflects the refresh and the setup before
    // it.
    const long rssNovi = maxRssKb();
    // The second pass over the same files and database must insert, update and report nothing.
    const double enaki = osvezi(dataDir, "REFRESH", dir, "// // //");
    const long rssEnaki = maxRssKb();
    const double osnovaNovi = osnova(dataDir, "BASE", obrazcev, true);
    const double osnovaEnaki = osnova(dataDir, "BASE", obrazcev, false);
    // Records per pass: forms + fields + rectangles, e.g. 10000 × 26 = 260000.
    const int n = obrazcev * (1 + kPolj + kPravokotnikov);
    std::printf("  %-10s %12s %12s %12s %12s %8s %12s\n", "pass", "refresh s", "records/s", "baseline s", "records/s",
                "ratio", "peak RSS kB");
    // The ratio is refresh time over baseline time, so a value above 1 is the refresh's overhead
    // factor.
    std::printf("  %-10s %12.3f %12.0f %12.3f %12.0f %8.2f %12ld\n", "all new", novi, n / novi, osnovaNovi,
                n / osnovaNovi, novi / osnovaNovi, rssNovi);
    std::printf("  %-10s %12.3f %12.0f %12.3f %12.0f %8.2f %12ld\n", "all equal", enaki, n / enaki, osnovaEnaki,
                n / osnovaEnaki, enaki / osnovaEnaki, rssEnaki);
    std::printf("  (records = forms + fields + rectangles; the baseline does the same database work without the task)\n");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "obr_bench: %s\n", e.what());
    // The temporary tree is removed on failure as well, before the exit code 1.
    fs::remove_all(root);
    return 1;
  }
  fs::remove_all(root);
  return 0;
}
