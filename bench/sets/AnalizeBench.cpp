// Benchmark of the analysis-definition refresh (ANALIZEHC) against a baseline in the same run (not a timed
// test).
//
// Transfer files of N definitions, each with a document of 20 KB (a memo of I_XML_X03.DBT), are refreshed
// into an embedded database twice: first every definition and document is new, then every one exists (the
// set does not compare: each existing definition and its document are rewritten). The baseline does the
// same database work directly through db:: — per definition the two lookups, then two sequence blocks, the
// document insert with its CLOB written through the locator and the definition insert, one commit; or the
// definition update, a commit, the document update with its CLOB and a commit — from documents generated in
// memory, so the difference is the refresh's own overhead (DBF and memo reading, code pages, date
// conversion, statements through schema substitution, result file, counters, event processing).
//
// Memory: the peak resident size is read before and after the refresh passes; a document is held only while
// its record is processed, so the growth stays far below the documents' total size.
//
// Usage: analize_bench [definitions (default 10000)] [document bytes (default 20480)]
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "base/CodePage.h"
#include "core/KvtState.h"
#include "core/ScriptedUi.h"
#include "db/embedded/Database.h"
#include "db/embedded/Script.h"
#include "dbf/XBase1.h"
#include "sets/AnalizeHC.h"

namespace fs = std::filesystem;

namespace {

// Every database gets the same script: two users, the log table with its grant, the built-in
// sequence function and log procedure (each ended by a "/" line), the three tables, and one
// ka055hc0 row with code 'HB'. Each transfer definition has CODE_055 "HB", and the baseline reads
// that row's key without checking for end of data, so both sides need this row.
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
CREATE TABLE omra.ka055hc0 (sifra055 NUMBER(10) NOT NULL, code_055 VARCHAR2(10), CONSTRAINT ka055hc0_pk PRIMARY KEY (sifra055));
CREATE TABLE omra.i_xml_x03 (sifrax03 NUMBER(10) NOT NULL, type_x03 VARCHAR2(10), xml__003 CLOB, stat_x03 CHAR(1),
  datumipl DATE, user_ipl VARCHAR2(30), CONSTRAINT i_xml_x03_pk PRIMARY KEY (sifrax03));
CREATE TABLE omra.pr908cxr (sifra908 NUMBER(10) NOT NULL, sifrd908 NUMBER(10), sifra055 NUMBER(10), sifrax03 NUMBER(10),
  desc_908 VARCHAR2(100), type_908 VARCHAR2(10), filtr908 VARCHAR2(400), date_908 DATE, stat_908 CHAR(1), datumipl DATE,
  user_ipl VARCHAR2(30), code_908 VARCHAR2(20), CONSTRAINT pr908cxr_pk PRIMARY KEY (sifra908),
  CONSTRAINT pr908cxr_uk UNIQUE (code_908));
INSERT INTO omra.ka055hc0 (sifra055, code_055) VALUES (1, 'HB');
)";

// Elapsed seconds on the steady clock, which does not move when the wall clock is set.
double sekunde(std::chrono::steady_clock::time_point od) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - od).count();
}

// ru_maxrss is a high-water mark, so it never goes down. The before/after pair shows how far the
// refresh passes raised the peak, not how much memory they gave back.
double vrhMB() {
  rusage r{};
  ::getrusage(RUSAGE_SELF, &r);
  return static_cast<double>(r.ru_maxrss) / 1024.0;  // kB on Linux
}

// Definition code: "A" and six zero-padded digits, e.g. i = 42 gives "A000042". The transfer file,
// the refresh's expected data and the baseline lookups all call this, so they all see the same
// codes.
std::string koda(int i) {
  char b[16];
  std::snprintf(b, sizeof b, "A%06d", i);
  return b;
}

// A document of `bajtov` windows-1250 bytes (UTF-8 in the database), different for every definition.
std::string dokument(int i, std::size_t bajtov) {
  // The code in the header makes each document differ from the others.
  std::string s = "<?xml version=\"1.0\"?><analiza ime=\"" + koda(i) + "\">\r\n";
  // Whole lines are appended until the size reaches `bajtov`. The resize below then cuts the text
  // to exactly that length, which may split the last line. main keeps `bajtov` at 64 or more.
  for (int v = 0; s.size() < bajtov; ++v)
    s += "\t<vrstica st=\"" + std::to_string(v) + "\">\x8aifra \xe8" "as \x9e" "ilni dostop \x8d" "</vrstica>\r\n";
  s.resize(bajtov);
  return s;
}

// The refresh (through KvtOptions.database) and the baseline sessions get these same options, so
// commit costs match on both sides.
db::EmbeddedOptions moznosti(const std::string& dataDir) {
  db::EmbeddedOptions o;
  o.dataDir = dataDir;
  o.syncEveryCommit = false;
  return o;
}

// Logs on as OMRA with the password that kShema gives that user.
void povezi(db::Session& s, const std::string& alias) {
  s.logonUsername = "OMRA";
  s.logonPassword = "OMRA_BENCH";
  s.logonDatabase = alias;
  s.setConnected(true);
}

// REFRESH and BASE are both created here under one data directory, so the refresh and the baseline
// start from the same empty schema. The first failed script step throws its error.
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

// Writes the two transfer files. Every PR908CXR field is character data, so keys and dates are
// text (dates as DDMMYYYY). Definition i and document i share SIFRAX03 5000+i, which links them.
// CODE_908 is koda(i), as the baseline uses. The database keys come from the sequences, not from
// these numbers.
void ustvariPrenos(const std::string& dir, int n, std::size_t bajtov) {
  dbf::TXBase t;
  t.DBFCreate(dir + "/PR908CXR", {"POPRAVI=C1", "SIFRA908=C10", "SIFRD908=C10", "SIFRA055=C10", "SIFRAX03=C10",
                                  "DESC_908=C100", "TYPE_908=C10", "FILTR908=C255", "DATE_908=C19", "STAT_908=C1",
                                  "DATUMIPL=C19", "USER_IPL=C30", "CODE_908=C20", "CODE_055=C10"});
  t.setFilename(dir + "/PR908CXR");
  t.Open();
  for (int i = 0; i < n; ++i) {
    t.Insert();
    t.PutFieldByName("POPRAVI", "*");
    t.PutFieldByName("SIFRA908", std::to_string(1000 + i));
    t.PutFieldByName("SIFRAX03", std::to_string(5000 + i));
    t.PutFieldByName("DESC_908", "Analiza " + std::to_string(i));
    t.PutFieldByName("TYPE_908", "P");
    t.PutFieldByName("DATE_908", "01022024");
    t.PutFieldByName("STAT_908", "1");
    t.PutFieldByName("DATUMIPL", "12022024 09:15:00");
    t.PutFieldByName("USER_IPL", "ANA");
    t.PutFieldByName("CODE_908", koda(i));
    t.PutFieldByName("CODE_055", "HB");
    t.Post();
  }
  t.Close();
  // The memo field (M10) needs its memo file created before the table is opened; the documents go
  // there.
  t.DBFCreate(dir + "/I_XML_X03", {"POPRAVI=C1", "SIFRAX03=C10", "TYPE_X03=C10", "XML__003=M10", "STAT_X03=C1",
                                   "DATUMIPL=C19", "USER_IPL=C30"});
  t.DBFCreateMemoFile(dir + "/I_XML_X03");
  t.setFilename(dir + "/I_XML_X03");
  t.Open();
  // The field number is looked up once, outside the loop, because UpdateMemoData takes a number,
  // not a name.
  const int polje = t.GetFieldNumberFromName("XML__003");
  for (int i = 0; i < n; ++i) {
    t.Insert();
    t.PutFieldByName("POPRAVI", "*");
    t.PutFieldByName("SIFRAX03", std::to_string(5000 + i));
    t.PutFieldByName("TYPE_X03", "XML");
    t.PutFieldByName("STAT_X03", "1");
    t.PutFieldByName("DATUMIPL", "12022024 09:15:00");
    t.PutFieldByName("USER_IPL", "ANA");
    // Each document is built for its own record only, so writing the file holds one document in
    // memory at a time.
    t.UpdateMemoData(polje, dokument(i, bajtov));
    t.Post();
  }
  t.Close();
}

// The refresh as the script runner presses it (unattended).
double osvezi(const std::string& dataDir, const std::string& alias, const std::string& dir, const std::string& pricakovano) {
  // Sets up the state the way the unattended script runner does, then calls the two handlers in
  // order: first the menu handler, then the refresh button. Only these two calls are timed. The
  // eight counters on the refresh page are then joined as definitions first, then documents, in
  // the form a/b/c/d. Any difference from `pricakovano`, or any run error, throws with all the UI
  // text attached.
  core::ScriptedUi ui;
  core::KvtOptions o;
  o.database = moznosti(dataDir);
  o.workDir = dir;
  core::KvtState kvt(ui, o);
  sets::AnalizeHC a;
  povezi(kvt.osOracle, alias);
  kvt.currUser = "OMRA";
  kvt.currSaveDir = dir + "/";
  kvt.currDirLog = dir + "/log/";
  kvt.edPotSKS.setText(kvt.currSaveDir);
  kvt.p_kvtShrani = true;
  kvt.pAutomatika = true;
  const auto t0 = std::chrono::steady_clock::now();
  sets::mmAnalizemedpodatkovOsvClick(kvt, a);
  sets::btAHCOsveziClick(kvt, a);
  const double s = sekunde(t0);
  const sets::StranOsveziAHC& p = a.tabOsveziAnaMedHC;
  const std::string stevci = p.ed908Vseh.text() + "/" + p.ed908Novih.text() + "/" + p.ed908Popr.text() + "/" +
                             p.ed908Nap.text() + " " + p.edXMLVseh.text() + "/" + p.edXMLNovih.text() + "/" +
                             p.edXMLPopr.text() + "/" + p.edXMLNap.text();
  // ui.allText() puts the refresh's own messages into the error, so a failed pass shows its cause.
  if (stevci != pricakovano || kvt.napakeTeka() != 0)
    throw std::runtime_error("refresh: counters " + stevci + ", expected " + pricakovano + "\n" + ui.allText());
  return s;
}

// The same database work straight through db::, documents generated in memory.
double osnova(const std::string& dataDir, const std::string& alias, int n, std::size_t bajtov, bool novi) {
  // The eight statements are prepared before t0, so only their execution is timed. For each
  // definition the loop does the two lookups, converts the document to UTF-8 as the refresh must,
  // and then runs either the insert path or the update path.
  db::Session s(moznosti(dataDir));
  povezi(s, alias);
  db::Query najdi(s), analiza(s), seq(s), seq1(s), insDok(s), insDef(s), updDef(s), updDok(s);
  najdi.sqlAdd("select sifra908,sifrax03 from omra.pr908cxr where code_908=:code_908 and stat_908='1' ");
  najdi.declareVariable("code_908", db::VarType::String);
  analiza.sqlAdd("select sifra055 from omra.ka055hc0 where code_055=:code_055");
  analiza.declareVariable("code_055", db::VarType::String);
  seq.sqlAdd("begin :naslednji:=omra.getSequence('PR908CXR'); end;");
  seq.declareVariable("naslednji", db::VarType::Integer);
  seq1.sqlAdd("begin :naslednji:=omra.getSequence('I_XML_X03'); end;");
  seq1.declareVariable("naslednji", db::VarType::Integer);
  insDok.sqlAdd("insert into omra.i_xml_x03 ( SIFRAX03, TYPE_X03, XML__003, STAT_X03,DATUMIPL, USER_IPL) values "
                "(:SIFRAX03,:TYPE_X03,empty_clob(),'1'    ,:DATUMIPL,:USER_IPL) returning XML__003 into :XML__003");
  updDok.sqlAdd("update omra.i_xml_x03 set TYPE_X03=:TYPE_X03, XML__003=empty_clob(),DATUMIPL=:DATUMIPL, "
                "USER_IPL=:USER_IPL    where sifrax03=:sifrax03  returning XML__003 INTO :XML__003 ");
  for (db::Query* q : {&insDok, &updDok}) {
    q->declareVariable("sifrax03", db::VarType::Integer);
    q->declareVariable("type_x03", db::VarType::String);
    q->declareVariable("datumipl", db::VarType::Date);
    q->declareVariable("user_ipl", db::VarType::String);
    q->declareVariable("xml__003", db::VarType::Clob);
  }
  insDef.sqlAdd("insert into omra.pr908cxr (SIFRA908,SIFRA055,SIFRAX03,DESC_908,TYPE_908,FILTR908,DATE_908,STAT_908,"
                "DATUMIPL,USER_IPL,CODE_908)  values(:SIFRA908,:SIFRA055,:SIFRAX03,:DESC_908,:TYPE_908,:FILTR908,"
                ":DATE_908,'1',:DATUMIPL,:USER_IPL,:CODE_908) ");
  updDef.sqlAdd("update omra.pr908cxr set DESC_908=:DESC_908,TYPE_908=:TYPE_908,FILTR908=:FILTR908,DATE_908=:DATE_908,"
                "DATUMIPL=:DATUMIPL,USER_IPL=:USER_IPL     where sifra908=:sifra908");
  for (db::Query* q : {&insDef, &updDef}) {
    q->declareVariable("sifra908", db::VarType::Integer);
    for (const char* v : {"desc_908", "type_908", "filtr908", "user_ipl"}) q->declareVariable(v, db::VarType::String);
    q->declareVariable("date_908", db::VarType::Date);
    q->declareVariable("datumipl", db::VarType::Date);
  }
  insDef.declareVariable("sifra055", db::VarType::Integer);
  insDef.declareVariable("sifrax03", db::VarType::Integer);
  insDef.declareVariable("code_908", db::VarType::String);

  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i) {
    najdi.setVariable("code_908", koda(i));
    najdi.open();
    // A row found by the active-code lookup means the definition exists, and its two keys are used
    // for the updates.
    const bool obstaja = !najdi.eof();
    const std::int64_t sifra908 = obstaja ? najdi.fieldAsInteger("SIFRA908") : 0;
    const std::int64_t sifrax03 = obstaja ? najdi.fieldAsInteger("SIFRAX03") : 0;
    najdi.close();
    analiza.setVariable("code_055", "HB");
    analiza.open();
    const std::int64_t sifra055 = analiza.fieldAsInteger("SIFRA055");
    analiza.close();
    // In the first pass no definition may exist yet, and in the second every one must. Any other
    // state would time a different mix of work, so it throws.
    if (obstaja == novi) throw std::runtime_error("baseline: unexpected row state");
    const std::string besedilo = base::cp1250ToUtf8(dokument(i, bajtov));
    // The dates are bound as DD.MM.YYYY text, while the DBF holds DDMMYYYY, so the refresh's date
    // conversion is not part of the baseline.
    auto veziDef = [&](db::Query& q, const db::Value& kljuc) {
      q.setVariable("sifra908", kljuc);
      q.setVariable("desc_908", "Analiza " + std::to_string(i));
      q.setVariable("type_908", "P");
      q.setVariable("filtr908", "");
      q.setVariable("date_908", "01.02.2024");
      q.setVariable("datumipl", "12.02.2024 09:15:00");
      q.setVariable("user_ipl", "ANA");
    };
    // The new temporary LOB is bound before execute. The statement returns the row's CLOB locator
    // into it, and the text is written only after execute, through that locator. Writing first
    // would not reach the row's column.
    auto zapisiDok = [&](db::Query& q, const db::Value& kljuc) {
      auto lob = s.createTemporaryLob();
      q.setComplexVariable("xml__003", lob);
      q.setVariable("sifrax03", kljuc);
      q.setVariable("type_x03", "XML");
      q.setVariable("datumipl", "12.02.2024 09:15:00");
      q.setVariable("user_ipl", "ANA");
      q.execute();
      lob->write(besedilo);
    };
    // The document is inserted before the definition so its sequence key nDok can go into the
    // definition's sifrax03. Both inserts share one commit. The update path below commits twice,
    // once after each update, as the refresh does for existing records.
    if (novi) {
      seq.execute();
      seq1.execute();
      const db::Value nDef = seq.getVariable("naslednji"), nDok = seq1.getVariable("naslednji");
      zapisiDok(insDok, nDok);
      veziDef(insDef, nDef);
      insDef.setVariable("sifra055", sifra055);
      insDef.setVariable("sifrax03", nDok);
      insDef.setVariable("code_908", koda(i));
      insDef.execute();
      s.commit();
    } else {
      veziDef(updDef, sifra908);
      updDef.execute();
      s.commit();
      zapisiDok(updDok, sifrax03);
      s.commit();
    }
  }
  // Measured from t0, after the statements were prepared.
  return sekunde(t0);
}

}  // namespace

int main(int argc, char** argv) {
  // A missing, zero or non-numeric count becomes at least 1. The document size is kept at 64 bytes
  // or more.
  const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
  const std::size_t bajtov = argc > 2 ? static_cast<std::size_t>(std::max(64, std::atoi(argv[2]))) : 20480;
  // The process id in the name keeps runs apart. The tree is cleared first, and removed again both
  // on success and on error.
  const fs::path root = fs::temp_directory_path() / ("velaris-analize-bench-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "data");
  fs::create_directories(root / "prenos" / "log");
  const std::string dataDir = (root / "data").string(), dir = (root / "prenos").string();
  try {
    // Total document size in MB, the numerator of both MB/s columns. E.g. 10000 × 20480 bytes is
    // about 195.3 MB.
    const double mb = static_cast<double>(n) * static_cast<double>(bajtov) / (1024.0 * 1024.0);
    std::printf("analysis-definition refresh benchmark: %d definitions, documents of %zu bytes (%.1f MB)\n", n,
                bajtov, mb);
    ustvariPrenos(dir, n, bajtov);
    ustvariBazo(dataDir, "REFRESH");
    ustvariBazo(dataDir, "BASE");
    const std::string v = std::to_string(n);
    // Taken after setup, so the growth covers the two refresh passes only. The baseline runs after
    // vrhPotem and is not included.
    const double vrhPrej = vrhMB();
    // For n = 3 the first pass expects "3/3// 3/3//" (all new) and the second "3//3/ 3//3/" (none
    // new, all counted in the third field).
    const double novi = osvezi(dataDir, "REFRESH", dir, v + "/" + v + "// " + v + "/" + v + "//");
    const double enaki = osvezi(dataDir, "REFRESH", dir, v + "//" + v + "/ " + v + "//" + v + "/");
    const double vrhPotem = vrhMB();
    const double osnovaNovi = osnova(dataDir, "BASE", n, bajtov, true);
    const double osnovaEnaki = osnova(dataDir, "BASE", n, bajtov, false);
    // Ratio is refresh time over baseline time. E.g. 12 s against 4 s prints 3.00, which means the
    // refresh's own overhead doubled the database work.
    std::printf("  %-10s %10s %10s %8s %11s %10s %8s %7s\n", "pass", "refresh s", "records/s", "MB/s", "baseline s",
                "records/s", "MB/s", "ratio");
    std::printf("  %-10s %10.3f %10.0f %8.1f %11.3f %10.0f %8.1f %7.2f\n", "all new", novi, n / novi, mb / novi,
                osnovaNovi, n / osnovaNovi, mb / osnovaNovi, novi / osnovaNovi);
    std::printf("  %-10s %10.3f %10.0f %8.1f %11.3f %10.0f %8.1f %7.2f\n", "all exist", enaki, n / enaki, mb / enaki,
                osnovaEnaki, n / osnovaEnaki, mb / osnovaEnaki, enaki / osnovaEnaki);
    std::printf("  peak resident size: %.1f MB before the refresh passes, %.1f MB after (documents: %.1f MB)\n",
                vrhPrej, vrhPotem, mb);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "analize_bench: %s\n", e.what());
    fs::remove_all(root);
    return 1;
  }
  fs::remove_all(root);
  return 0;
}
