// Benchmark of the code-list refresh (SKS) against a baseline in the same run (not a timed test).
//
// Many small lists: transfer files of 1,000 code-list headers and N values (N/1000 per list) are refreshed
// into an embedded database twice: first every header and value is new, then every one is equal. The
// baseline does the same database work directly through db:: — per header the lookup and, in the first
// pass, the insert; per value the lookup and, in the first pass, the sequence block and the insert; one
// commit per inserted row — from values already in memory, so the difference is the refresh's own overhead
// (DBF reading, code pages, statements through schema substitution, result file, counters, event
// processing).
//
// Few large lists: the same two passes for one list of L/2 values and one list of L values (a fresh
// database each). A value is found by its list and its key, so the time should grow with the number of
// values, not with its square: the line "L / L/2" gives the ratio of the two times (linear is 2).
//
// Usage: sets_bench [values (default 100000)] [values of the large list (default 30000, 0: skip)]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "core/KvtState.h"
#include "core/ScriptedUi.h"
#include "db/embedded/Database.h"
#include "db/embedded/Script.h"
#include "dbf/XBase1.h"
#include "sets/Sks.h"

namespace fs = std::filesystem;

namespace {

constexpr int kGlavMnogo = 1000;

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
CREATE OR REPLACE FUNCTION omra.pckLogParam.getUser RETURN VARCHAR2
LANGUAGE BUILTIN 'LOG_PARAM_USER';
/
CREATE TABLE omra.ka000hed (sifra000 VARCHAR2(10) NOT NULL, dol__000 NUMBER(5), desc_000 VARCHAR2(60), type_000 CHAR(1),
  prod1000 VARCHAR2(20), prod2000 VARCHAR2(20), prod3000 VARCHAR2(20), prod4000 VARCHAR2(20), stat_000 CHAR(1),
  datumipl DATE, user_ipl VARCHAR2(30), CONSTRAINT ka000hed_uk UNIQUE (sifra000));
CREATE TABLE omra.kg000ss0 (id___000 NUMBER(10) NOT NULL, sifra000 VARCHAR2(10) NOT NULL, kljuc000 CHAR(10) NOT NULL,
  opis_000 VARCHAR2(60), opis1000 VARCHAR2(60), stat_000 CHAR(1), datumipl DATE, user_ipl VARCHAR2(30),
  CONSTRAINT kg000ss0_pk PRIMARY KEY (id___000), CONSTRAINT kg000ss0_uk UNIQUE (sifra000, kljuc000));
CREATE INDEX omra.kg000ss0_rtrim ON omra.kg000ss0 (sifra000, RTRIM(kljuc000));
)";

// Both sides are timed by the process's CPU time (the refresh runs in this one thread and commits without a
// sync): on a shared machine the wall clock also counts the time other processes hold the cores.
double cpuSekunde() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
double sekunde(double od) { return cpuSekunde() - od; }

std::string koda(const char* p, int i) {
  char b[16];
  std::snprintf(b, sizeof b, "%s%05d", p, i);
  return b;
}
std::string glavaVrednosti(int i, int naGlavo) { return koda("L", i / naGlavo); }
std::string kljucVrednosti(int i, int naGlavo) { return koda("K", i % naGlavo); }
std::string opisVrednosti(int i) { return "Vrednost šifranta " + std::to_string(i); }

db::EmbeddedOptions moznosti(const std::string& dataDir) {
  db::EmbeddedOptions o;
  o.dataDir = dataDir;
  o.syncEveryCommit = false;
  return o;
}

db::Session* povezi(db::Session& s, const std::string& alias) {
  s.logonUsername = "OMRA";
  s.logonPassword = "OMRA_BENCH";
  s.logonDatabase = alias;
  s.setConnected(true);
  return &s;
}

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

void ustvariPrenos(const std::string& dir, int glav, int vrednosti) {
  const int naGlavo = vrednosti / glav;
  dbf::TXBase t;
  t.DBFCreate(dir + "/KA000HED", {"POPRAVI=C1", "SIFRA000=C10", "DOL__000=C5", "DESC_000=C60", "TYPE_000=C1",
                                  "PROD1000=C20", "PROD2000=C20", "PROD3000=C20", "PROD4000=C20", "STAT_000=C1",
                                  "DATUMIPL=C19", "USER_IPL=C30"});
  t.setFilename(dir + "/KA000HED");
  t.Open();
  for (int i = 0; i < glav; ++i) {
    t.Insert();
    t.PutFieldByName("POPRAVI", "*");
    t.PutFieldByName("SIFRA000", koda("L", i));
    t.PutFieldByName("DOL__000", "5");
    t.PutFieldByName("DESC_000", "Seznam " + std::to_string(i));
    t.PutFieldByName("PROD1000", "LAB");
    t.Post();
  }
  t.Close();
  t.DBFCreate(dir + "/KG000SS0", {"POPRAVI=C1", "ID___000=C10", "SIFRA000=C10", "KLJUC000=C10", "OPIS_000=C60",
                                  "OPIS1000=C60", "STAT_000=C1", "DATUMIPL=C19", "USER_IPL=C30"});
  t.setFilename(dir + "/KG000SS0");
  t.Open();
  for (int i = 0; i < vrednosti; ++i) {
    t.Insert();
    t.PutFieldByName("POPRAVI", "*");
    t.PutFieldByName("SIFRA000", glavaVrednosti(i, naGlavo));
    t.PutFieldByName("KLJUC000", kljucVrednosti(i, naGlavo));
    // The transfer file is windows-1250, as prepare writes it.
    std::string opis = opisVrednosti(i);
    opis.replace(opis.find("š"), 2, "\x9a");
    t.PutFieldByName("OPIS_000", opis);
    t.PutFieldByName("OPIS1000", "opomba");
    t.Post();
  }
  t.Close();
}

// The refresh as the script runner presses it (unattended).
double osvezi(const std::string& dataDir, const std::string& alias, const std::string& dir, const std::string& pricakovano) {
  core::ScriptedUi ui;
  core::KvtOptions o;
  o.database = moznosti(dataDir);
  core::KvtState kvt(ui, o);
  sets::Sks sks;
  povezi(kvt.osOracle, alias);
  kvt.currUser = "OMRA";
  kvt.currSaveDir = dir + "/";
  kvt.currDirLog = dir + "/log/";
  kvt.edPotSKS.setText(kvt.currSaveDir);
  kvt.p_kvtShrani = true;
  kvt.pAutomatika = true;
  const double t0 = cpuSekunde();
  kvt.cbSKSsamoPreverjanje.setChecked(false);
  sets::mmOsveziSKSClick(kvt, sks);
  sets::btOsveziSKSClick(kvt, sks);
  const double s = sekunde(t0);
  const sets::StranOsveziSKS& p = sks.tabOsveziSKS;
  const std::string stevci = p.edInsGlSKS.text() + "/" + p.edUpdGlSKS.text() + "/" + p.edErrGlSKS.text() + " " +
                             p.edStVrSKS.text() + "/" + p.edInsVrSKS.text() + "/" + p.edUpdVrSKS.text() + "/" +
                             p.edErrVrSKS.text();
  if (stevci != pricakovano || !ui.texts("message").empty() || !ui.texts("dialog").empty())
    throw std::runtime_error("refresh: counters " + stevci + ", expected " + pricakovano + "\n" + ui.allText());
  return s;
}

// The same lookups, sequence blocks and inserts straight through db::, one commit per inserted row.
double osnova(const std::string& dataDir, const std::string& alias, int glav, int vrednosti, bool vstavljaj) {
  const int naGlavo = vrednosti / glav;
  db::Session s(moznosti(dataDir));
  povezi(s, alias);
  db::Query glava(s), insGlava(s), najdi(s), seq(s), ins(s);
  glava.sqlAdd("select * from omra.ka000hed where sifra000=:s000 and stat_000='1'");
  glava.declareVariable("s000", db::VarType::String);
  insGlava.sqlAdd(
      "insert into omra.ka000hed (sifra000,dol__000,desc_000,type_000,prod1000,stat_000,datumipl,user_ipl) values "
      "(:sifra000,:dol__000,:desc_000,'S',:prod1000,'1',sysdate,omra.pckLogParam.getUser)");
  insGlava.declareVariable("sifra000", db::VarType::String);
  insGlava.declareVariable("dol__000", db::VarType::Integer);
  insGlava.declareVariable("desc_000", db::VarType::String);
  insGlava.declareVariable("prod1000", db::VarType::String);
  najdi.sqlAdd("select * from omra.kg000ss0 where sifra000=:s000 and rTrim(kljuc000)=:kljuc000 order by stat_000 desc");
  najdi.declareVariable("s000", db::VarType::String);
  najdi.declareVariable("kljuc000", db::VarType::String);
  seq.sqlAdd("begin :naslednji:=omra.getSequence('KG000SS0'); end;");
  seq.declareVariable("naslednji", db::VarType::Integer);
  ins.sqlAdd("insert into omra.kg000ss0 (sifra000,kljuc000,opis_000,opis1000,stat_000,id___000,datumipl,user_ipl) "
             "values(:sifra000,:kljuc000,:opis_000,:opis1000,'1',:id___000,sysdate,omra.pckLogParam.getUser)");
  for (const char* v : {"sifra000", "kljuc000", "opis_000", "opis1000"}) ins.declareVariable(v, db::VarType::String);
  ins.declareVariable("id___000", db::VarType::Integer);

  const double t0 = cpuSekunde();
  for (int i = 0; i < glav; ++i) {
    glava.setVariable("s000", koda("L", i));
    glava.open();
    const bool nov = glava.eof();
    glava.close();
    if (nov && vstavljaj) {
      insGlava.setVariable("sifra000", koda("L", i));
      insGlava.setVariable("dol__000", 5);
      insGlava.setVariable("desc_000", "Seznam " + std::to_string(i));
      insGlava.setVariable("prod1000", "LAB");
      insGlava.execute();
      s.commit();
    }
  }
  for (int i = 0; i < vrednosti; ++i) {
    const std::string sifra = glavaVrednosti(i, naGlavo), kljuc = kljucVrednosti(i, naGlavo);
    najdi.setVariable("s000", sifra);
    najdi.setVariable("kljuc000", kljuc);
    najdi.open();
    const bool nov = najdi.eof();
    if (!nov && najdi.fieldAsString("OPIS_000") != opisVrednosti(i)) throw std::runtime_error("baseline: row differs");
    najdi.close();
    if (nov && vstavljaj) {
      seq.execute();
      ins.setVariable("sifra000", sifra);
      ins.setVariable("kljuc000", kljuc);
      ins.setVariable("opis_000", opisVrednosti(i));
      ins.setVariable("opis1000", "opomba");
      ins.setVariable("id___000", seq.getVariable("naslednji"));
      ins.execute();
      s.commit();
    }
  }
  return sekunde(t0);
}

struct Izid {
  double novi = 0, enaki = 0, osnovaNovi = 0, osnovaEnaki = 0;
};

// Both passes of the refresh and of the baseline for `glav` lists holding `vrednosti` values in all, each
// on a database of its own under `root`.
Izid izmeri(const fs::path& root, int glav, int vrednosti) {
  fs::remove_all(root);
  fs::create_directories(root / "data");
  fs::create_directories(root / "prenos" / "log");
  const std::string dataDir = (root / "data").string(), dir = (root / "prenos").string();
  ustvariPrenos(dir, glav, vrednosti);
  ustvariBazo(dataDir, "REFRESH");
  ustvariBazo(dataDir, "BASE");
  const std::string g = std::to_string(glav), v = std::to_string(vrednosti);
  Izid r;
  r.novi = osvezi(dataDir, "REFRESH", dir, g + "// " + v + "/" + v + "//");
  r.enaki = osvezi(dataDir, "REFRESH", dir, "// " + v + "///");
  r.osnovaNovi = osnova(dataDir, "BASE", glav, vrednosti, true);
  r.osnovaEnaki = osnova(dataDir, "BASE", glav, vrednosti, false);
  fs::remove_all(root);
  return r;
}

void glavaTabele() {
  std::printf("  %-22s %12s %12s %12s %12s %8s\n", "pass (CPU time)", "refresh s", "records/s", "baseline s", "records/s",
              "ratio");
}
void vrstica(const std::string& oznaka, int n, double cas, double osnova) {
  std::printf("  %-22s %12.3f %12.0f %12.3f %12.0f %8.2f\n", oznaka.c_str(), cas, n / cas, osnova, n / osnova,
              cas / osnova);
}

}  // namespace

int main(int argc, char** argv) {
  const int vrednosti = argc > 1 ? std::max(kGlavMnogo, std::atoi(argv[1]) / kGlavMnogo * kGlavMnogo) : 100000;
  const int velik = argc > 2 ? std::max(0, std::atoi(argv[2]) / 2 * 2) : 30000;
  const fs::path root = fs::temp_directory_path() / ("velaris-sets-bench-" + std::to_string(::getpid()));
  try {
    std::printf("code-list refresh benchmark: %d headers, %d values (%d per list)\n", kGlavMnogo, vrednosti,
                vrednosti / kGlavMnogo);
    const Izid m = izmeri(root, kGlavMnogo, vrednosti);
    glavaTabele();
    vrstica("all new", kGlavMnogo + vrednosti, m.novi, m.osnovaNovi);
    vrstica("all equal", kGlavMnogo + vrednosti, m.enaki, m.osnovaEnaki);
    std::printf("  (records = headers + values; the baseline does the same database work without the task)\n");
    if (velik > 0) {
      std::printf("\nfew large lists: one list of %d values, then one list of %d values\n", velik / 2, velik);
      const Izid pol = izmeri(root, 1, velik / 2);
      const Izid cel = izmeri(root, 1, velik);
      glavaTabele();
      const std::string a = std::to_string(velik / 2), b = std::to_string(velik);
      vrstica("all new, " + a, 1 + velik / 2, pol.novi, pol.osnovaNovi);
      vrstica("all new, " + b, 1 + velik, cel.novi, cel.osnovaNovi);
      vrstica("all equal, " + a, 1 + velik / 2, pol.enaki, pol.osnovaEnaki);
      vrstica("all equal, " + b, 1 + velik, cel.enaki, cel.osnovaEnaki);
      std::printf("  %s / %s values, time ratio (linear: 2): all new %.2f, all equal %.2f; baseline %.2f, %.2f\n",
                  b.c_str(), a.c_str(), cel.novi / pol.novi, cel.enaki / pol.enaki, cel.osnovaNovi / pol.osnovaNovi,
                  cel.osnovaEnaki / pol.osnovaEnaki);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sets_bench: %s\n", e.what());
    fs::remove_all(root);
    return 1;
  }
  fs::remove_all(root);
  return 0;
}
