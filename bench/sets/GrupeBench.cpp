// Benchmark of the groups-and-activities set (GRUPE) against a baseline in the same run (not a timed test).
//
// A source installation holds G groups (type "L"), each with 10 activities of its own (the first with one
// service), one department link and 10 laboratory tests of its own (the first with a laboratory definition
// and one test service). The tests form sub-test chains 20 deep: test j of group g is above test j of group
// g+1 within each block of 20 groups, and the last of a block is above the first again, so every chain is
// also a cycle. The initialisation text names all G groups with services.
//
//   prepare   the ten transfer files from the source (the sub-test recursion follows every chain to its
//             cycle, each test once);
//   refresh   the files into an empty target (everything new), then once more (nothing new; the tests are
//             written again by their rule); each ends with the pruning of every group's links;
//   baseline  the same database work of the first refresh straight through db:: — per record the code
//             lookups, the row lookup and the insert, one commit per insert — and of the second (the lookups
//             and the tests' updates), then the pruning's queries (per group its key and its links, read for
//             update), from values in memory; the difference is the set's own overhead (DBF
//             reading and writing, code pages, statements through schema substitution, time stamps, counters,
//             closing table, event processing).
// Records/s count the records of the ten files. The peak resident size is printed after each phase.
// The linear growth shows when the benchmark is run at two sizes (records/s stay level).
//
// The schema is the served installation of schema/ with the indexes a production installation has on the
// codes and the link keys; without them every code lookup is a scan of its table.
//
// Usage: grupe_bench [groups (default 10000)]
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/KvtState.h"
#include "core/ScriptedUi.h"
#include "db/embedded/Database.h"
#include "db/embedded/Script.h"
#include "dbf/XBase1.h"
#include "sets/Grupe.h"
#include "tools/TransferTemplates.h"

namespace fs = std::filesystem;

namespace {

constexpr int kAktivnosti = 10;  // per group
constexpr int kTestov = 10;      // per group
constexpr int kGlobina = 20;     // groups per block: the depth of every sub-test chain (and its cycle)
constexpr int kOddelkov = 10;

const char* const kIndeksi = R"(CREATE INDEX omra.ka061grp_code ON omra.ka061grp (code_061);
CREATE INDEX omra.ka060ak0_code ON omra.ka060ak0 (code_060);
CREATE INDEX omra.ka055hc0_code ON omra.ka055hc0 (code_055);
CREATE INDEX omra.po061grp_grp ON omra.po061grp (sifra061, sifra060);
CREATE INDEX omra.po061spg_grp ON omra.po061spg (sifra061, sifra031);
CREATE INDEX omra.po065hc0_grp ON omra.po065hc0 (sifra061, sifra055);
CREATE INDEX omra.po065hc0_hc ON omra.po065hc0 (sifra055);
CREATE INDEX omra.po055shc_nad ON omra.po055shc (sifna055);
CREATE INDEX omra.ka062nhc_akt ON omra.ka062nhc (sifra060, sifra011);
CREATE INDEX omra.ka055lab_hc ON omra.ka055lab (sifra055);
CREATE INDEX omra.ka062nhh_hc ON omra.ka062nhh (sifra055, sifra011);
)";

double sekunde(std::chrono::steady_clock::time_point od) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - od).count();
}

long maxRssKb() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

std::string koda(char p, long long i) {
  char b[16];
  std::snprintf(b, sizeof b, "%c%06lld", p, i);
  return b;
}
std::string grupa(int g) { return koda('G', g); }
std::string aktivnost(int g, int j) { return koda('A', static_cast<long long>(g) * kAktivnosti + j); }
std::string test(int g, int j) { return koda('T', static_cast<long long>(g) * kTestov + j); }
std::string oddelek(int g) { return koda('D', g % kOddelkov); }
std::string storitev(int g) { return koda('S', g % 100); }
// The group below g in its block's cycle.
int podGrupa(int g, int grup) {
  const int blok = g - g % kGlobina;
  const int n = std::min(kGlobina, grup - blok);
  return blok + (g - blok + 1) % n;
}

db::EmbeddedOptions moznosti(const std::string& dataDir) {
  db::EmbeddedOptions o;
  o.dataDir = dataDir;
  o.syncEveryCommit = false;
  return o;
}

void povezi(db::Session& s, const std::string& alias) {
  s.logonUsername = "OMRA";
  s.logonPassword = "OMRA_SAMPLE";
  s.logonDatabase = alias;
  s.setConnected(true);
}

void skripta(db::Session& s, const std::string& besedilo, const std::string& baseDir) {
  db::embedded::ScriptOptions so;
  so.baseDir = baseDir;
  for (const auto& step : db::embedded::runScript(s, besedilo, so))
    if (step.failed()) throw std::runtime_error("schema: " + step.file + ":" + std::to_string(step.line) + ": " + step.error);
  s.commit();
}

// The served installation with its indexes, departments and services.
void ustvariBazo(const std::string& dataDir, const std::string& alias) {
  db::embedded::createDatabase(dataDir, alias, "SYSTEM", "MANAGER", true);
  db::Session s(moznosti(dataDir));
  s.logonUsername = "SYSTEM";
  s.logonPassword = "MANAGER";
  s.logonDatabase = alias;
  s.setConnected(true);
  skripta(s, "@served.sql\n", VELARIS_SCHEMA_DIR);
  skripta(s, kIndeksi, "");
  std::string vrstice;
  for (int d = 0; d < kOddelkov; ++d)
    vrstice += "INSERT INTO omra.kr031org (sifra031, code_031, desc_031, stat_031) VALUES (" + std::to_string(d + 1) +
               ", '" + oddelek(d) + "', 'Oddelek', '1');\n";
  for (int i = 0; i < 100; ++i)
    vrstice += "INSERT INTO omra.ka011nhc (sifra011, code_011, opis_011, stat_011) VALUES (" + std::to_string(i + 1) +
               ", '" + storitev(i) + "', 'Storitev', '1');\n";
  skripta(s, vrstice, "");
}

// A prepared statement with its variables, run with values in order.
struct Stavek {
  Stavek(db::Session& s, const std::string& sql, std::vector<std::pair<std::string, db::VarType>> sprem)
      : q(s), imena() {
    q.sqlAdd(sql);
    for (auto& [ime, tip] : sprem) {
      q.declareVariable(ime, tip);
      imena.push_back(ime);
    }
  }
  void vezi(const std::vector<db::Value>& v) {
    for (std::size_t i = 0; i < v.size(); ++i) q.setVariable(imena[i], v[i]);
  }
  void izvedi(const std::vector<db::Value>& v) {
    vezi(v);
    q.execute();
  }
  // The first column of the first row, 0 when there is none.
  std::int64_t kljuc(const std::vector<db::Value>& v) {
    vezi(v);
    q.open();
    const std::int64_t k = q.eof() ? 0 : q.fieldAsInteger(q.fieldName(0));
    q.close();
    return k;
  }
  db::Query q;
  std::vector<std::string> imena;
};

using T = db::VarType;
db::Value S(const std::string& s) { return db::Value(s); }
db::Value I(std::int64_t i) { return db::Value(i); }

// The source rows, with keys of their own, straight through db:: (setup, not measured).
void napolniVir(const std::string& dataDir, int grup) {
  db::Session s(moznosti(dataDir));
  povezi(s, "SOURCE");
  const std::string cas = "to_date('05.03.2024 14:07:09','DD.MM.YYYY HH24:MI:SS')";
  Stavek grp(s, "insert into omra.ka061grp (sifra061, code_061, desc_061, level231, type_061, stat_061, datumipl, user_ipl) "
                "values (:k, :c, :d, '1', 'L', '1', " + cas + ", 'ADMIN')",
             {{"k", T::Integer}, {"c", T::String}, {"d", T::String}});
  Stavek akt(s, "insert into omra.ka060ak0 (sifra060, code_060, opis_060, traj_060, sifra031, stat_060, datumipl, user_ipl) "
                "values (:k, :c, :o, 15, :odd, '1', " + cas + ", 'ADMIN')",
             {{"k", T::Integer}, {"c", T::String}, {"o", T::String}, {"odd", T::Integer}});
  Stavek p061(s, "insert into omra.po061grp (idpo_061, sifra061, sifra060, datumipl, user_ipl) values (:i, :g, :a, " +
                     cas + ", 'ADMIN')",
              {{"i", T::Integer}, {"g", T::Integer}, {"a", T::Integer}});
  Stavek spg(s, "insert into omra.po061spg (idpo_061, sifra061, sifra031, ordr_061, datumipl, user_ipl) values (:i, :g, "
                ":o, '1', " + cas + ", 'ADMIN')",
             {{"i", T::Integer}, {"g", T::Integer}, {"o", T::Integer}});
  Stavek nhc(s, "insert into omra.ka062nhc (sifra062, sifra060, sifra011, kol1_062, stat_062, datumipl, user_ipl) values "
                "(:i, :a, :s, 1.5, '1', " + cas + ", 'ADMIN')",
             {{"i", T::Integer}, {"a", T::Integer}, {"s", T::Integer}});
  Stavek hc(s, "insert into omra.ka055hc0 (sifra055, code_055, desc_055, type_055, stat_055, cotxl055, datumipl, user_ipl) "
               "values (:k, :c, :d, 'N', '1', 2, " + cas + ", 'ADMIN')",
            {{"k", T::Integer}, {"c", T::String}, {"d", T::String}});
  Stavek p065(s, "insert into omra.po065hc0 (idpo_065, sifra061, sifra055, ordin065, datumipl, user_ipl) values (:i, :g, "
                 ":h, :o, " + cas + ", 'ADMIN')",
              {{"i", T::Integer}, {"g", T::Integer}, {"h", T::Integer}, {"o", T::Integer}});
  Stavek shc(s, "insert into omra.po055shc (idpo_055, sifra055, sifna055, ordin055, datumipl, user_ipl) values (:i, :h, "
                ":n, 1, " + cas + ", 'ADMIN')",
             {{"i", T::Integer}, {"h", T::Integer}, {"n", T::Integer}});
  Stavek lab(s, "insert into omra.ka055lab (sifra055, izvid055, refmi055, refma055, stdec055, sifra069, datumipl, "
                "user_ipl) values (:h, 'I', 3.5, 7.25, 2, 9, " + cas + ", 'ADMIN')",
             {{"h", T::Integer}});
  Stavek nhh(s, "insert into omra.ka062nhh (sifra062, sifra055, sifra011, kol1_062, stat_062, datumipl, user_ipl) values "
                "(:i, :h, :s, 2, '1', " + cas + ", 'ADMIN')",
             {{"i", T::Integer}, {"h", T::Integer}, {"s", T::Integer}});
  for (int g = 0; g < grup; ++g) {
    const std::int64_t kg = g + 1;
    grp.izvedi({I(kg), S(grupa(g)), S("Skupina " + std::to_string(g))});
    spg.izvedi({I(kg), I(kg), I(g % kOddelkov + 1)});
    for (int j = 0; j < kAktivnosti; ++j) {
      const std::int64_t ka = kg * kAktivnosti + j;
      akt.izvedi({I(ka), S(aktivnost(g, j)), S("Aktivnost " + std::to_string(ka)), I(g % kOddelkov + 1)});
      p061.izvedi({I(ka), I(kg), I(ka)});
      if (j == 0) nhc.izvedi({I(ka), I(ka), I(g % 100 + 1)});
    }
    for (int j = 0; j < kTestov; ++j) {
      const std::int64_t kh = kg * kTestov + j;
      hc.izvedi({I(kh), S(test(g, j)), S("Preiskava " + std::to_string(kh))});
      p065.izvedi({I(kh), I(kg), I(kh), I(j + 1)});
      const std::int64_t pod = (podGrupa(g, grup) + 1) * static_cast<std::int64_t>(kTestov) + j;
      shc.izvedi({I(kh), I(pod), I(kh)});
      if (j == 0) {
        lab.izvedi({I(kh)});
        nhh.izvedi({I(kh), I(kh), I(g % 100 + 1)});
      }
    }
    if (g % 500 == 499) s.commit();
  }
  s.commit();
}

// The records of the ten files (each group: itself, its activities and links, one department link, its
// tests with their group links and sub-test links, one activity service, one definition, one test service).
long long zapisov(int grup) {
  return static_cast<long long>(grup) * (1 + 2 * kAktivnosti + 1 + 3 * kTestov + 1 + 1 + 1);
}

struct Okolje {
  Okolje(const std::string& dataDir, const std::string& alias, const std::string& dir) : kvt(ui, opcije(dataDir, dir)) {
    povezi(kvt.osOracle, alias);
    kvt.currUser = "OMRA";
    kvt.currSaveDir = dir + "/prenos/";
    kvt.currDirLog = dir + "/log/";
    kvt.p_kvtShrani = true;
    kvt.pAutomatika = true;
    kvt.p_autoPrepare = true;
  }
  static core::KvtOptions opcije(const std::string& dataDir, const std::string& dir) {
    core::KvtOptions o;
    o.database = moznosti(dataDir);
    o.workDir = dir;
    return o;
  }
  core::ScriptedUi ui;
  core::KvtState kvt;
  sets::Grupe g;
};

double pripravi(const std::string& dataDir, const std::string& dir, int grup) {
  {
    std::ofstream init(dir + "/prenos/xg_grupe.str", std::ios::binary);
    for (int g = 0; g < grup; ++g) init << "###\r\n" << grupa(g) << " STORITVE\r\n";
  }
  Okolje o(dataDir, "SOURCE", dir);
  const auto t0 = std::chrono::steady_clock::now();
  sets::mmGrupeaktivnostiClick(o.kvt, o.g);
  sets::btPrGrupeClick(o.kvt, o.g);
  const double s = sekunde(t0);
  if (o.kvt.napakeTeka() != 0 || !o.ui.texts("message").empty())
    throw std::runtime_error("prepare failed:\n" + o.ui.allText());
  return s;
}

long long zapisovVDatotekah(const std::string& dir) {
  long long n = 0;
  for (const char* ime : {"xgk61grp.dbf", "xgk60ak0.dbf", "xgo61grp.dbf", "xgo61spg.dbf", "xgo65hc0.dbf", "xgo55shc.dbf",
                          "xgk55hc0.dbf", "xgk62nhc.dbf", "xgk55lab.dbf", "xgk62nhh.dbf"}) {
    dbf::TXBase t;
    t.setFilename(dir + "/prenos/" + ime);
    t.Open();
    n += t.RecordCount();
    t.Close();
  }
  return n;
}

double osvezi(const std::string& dataDir, const std::string& dir, const std::string& pricakovano) {
  Okolje o(dataDir, "TARGET", dir);
  const auto t0 = std::chrono::steady_clock::now();
  sets::mmOsveziGrupeClick(o.kvt, o.g);
  sets::btOsveziGrupeClick(o.kvt, o.g);
  const double s = sekunde(t0);
  const sets::StranOsveziGrupe& p = o.g.tabOsveziGrupe;
  std::string stevci;
  for (const sets::StevciGrupe* st : {&p.grupe, &p.akt, &p.p061, &p.hc, &p.p061s, &p.p065, &p.p055s, &p.k062, &p.lab,
                                      &p.nhh})
    stevci += st->vseh.text() + "/" + st->novih.text() + "/" + st->popr.text() + "/" + st->napak.text() + " ";
  if (stevci != pricakovano || o.kvt.napakeTeka() != 0 || !o.ui.texts("progress").empty())
    throw std::runtime_error("refresh: counters " + stevci + "\nexpected " + pricakovano + "\n" + o.ui.allText());
  return s;
}

// The database work of the refresh straight through db::; `vstavljaj`: the first pass (everything new).
double osnova(const std::string& dataDir, int grup, bool vstavljaj) {
  db::Session s(moznosti(dataDir));
  povezi(s, "BASE");
  const std::string cas = "to_date(:dat,'DD.MM.YYYY HH24:MI:SS')";
  Stavek isciGrupo(s, "select sifra061 from omra.ka061grp where code_061=:c", {{"c", T::String}});
  Stavek isciAkt(s, "select sifra060 from omra.ka060ak0 where code_060=:c", {{"c", T::String}});
  Stavek isciHc(s, "select sifra055 from omra.ka055hc0 where code_055=:c", {{"c", T::String}});
  Stavek isciOdd(s, "select sifra031 from omra.kr031org where code_031=:c and stat_031='1'", {{"c", T::String}});
  Stavek isciOddVsi(s, "select sifra031 from omra.kr031org where code_031=:c", {{"c", T::String}});
  Stavek isciSto(s, "select sifra011 from omra.ka011nhc where code_011=:c", {{"c", T::String}});
  Stavek vrGrp(s, "select sifra061 from omra.ka061grp where code_061=:c order by stat_061 desc", {{"c", T::String}});
  Stavek vrAkt(s, "select sifra060 from omra.ka060ak0 where code_060=:c order by stat_060 desc", {{"c", T::String}});
  Stavek vr061(s, "select idpo_061 from omra.po061grp where sifra061=:g and sifra060=:a", {{"g", T::Integer}, {"a", T::Integer}});
  Stavek vrSpg(s, "select idpo_061 from omra.po061spg where sifra061=:g and sifra031=:o", {{"g", T::Integer}, {"o", T::Integer}});
  Stavek vrHc(s, "select sifra055 from omra.ka055hc0 where code_055=:c order by stat_055 desc", {{"c", T::String}});
  Stavek vr065(s, "select idpo_065 from omra.po065hc0 where sifra061=:g and sifra055=:h", {{"g", T::Integer}, {"h", T::Integer}});
  Stavek vrShc(s, "select idpo_055 from omra.po055shc where sifra055=:h and sifna055=:n", {{"h", T::Integer}, {"n", T::Integer}});
  Stavek vrNhc(s, "select sifra062 from omra.ka062nhc where sifra060=:a and sifra011=:s", {{"a", T::Integer}, {"s", T::Integer}});
  Stavek vrLab(s, "select sifra055 from omra.ka055lab where sifra055=:h", {{"h", T::Integer}});
  Stavek vrNhh(s, "select sifra062 from omra.ka062nhh where sifra055=:h and sifra011=:s", {{"h", T::Integer}, {"s", T::Integer}});
  Stavek insGrp(s, "insert into omra.ka061grp (sifra061, desc_061, level231, code_061, datumipl, user_ipl, type_061, "
                   "stat_061) values (omra.getSequence('KA061GRP'), :d, '1', :c, " + cas + ", 'ADMIN', 'L', '1')",
                {{"d", T::String}, {"c", T::String}, {"dat", T::String}});
  Stavek insAkt(s, "insert into omra.ka060ak0 (sifra060, opis_060, traj_060, code_060, datumipl, user_ipl, sifra031, "
                   "stat_060) values (omra.getSequence('KA060AK0'), :o, 15, :c, " + cas + ", 'ADMIN', :odd, '1')",
                {{"o", T::String}, {"c", T::String}, {"dat", T::String}, {"odd", T::Integer}});
  Stavek ins061(s, "insert into omra.po061grp (sifra061, sifra060, datumipl, user_ipl, idpo_061) values (:g, :a, " + cas +
                       ", 'ADMIN', omra.getSequence('PO061GRP'))",
                {{"g", T::Integer}, {"a", T::Integer}, {"dat", T::String}});
  Stavek insSpg(s, "insert into omra.po061spg (sifra061, sifra031, ordr_061, idpo_061, datumipl, user_ipl) values (:g, :o, "
                   "'1', omra.getSequence('PO061SPG'), " + cas + ", 'ADMIN')",
                {{"g", T::Integer}, {"o", T::Integer}, {"dat", T::String}});
  Stavek insHc(s, "insert into omra.ka055hc0 (sifra055, datumipl, user_ipl, type_055, desc_055, stat_055, code_055, "
                  "cotxl055) values (omra.getSequence('KA055HC0'), " + cas + ", 'ADMIN', 'N', :d, '1', :c, 2)",
               {{"dat", T::String}, {"d", T::String}, {"c", T::String}});
  Stavek updHc(s, "update omra.ka055hc0 set datumipl=" + cas + ", user_ipl='ADMIN', type_055='N', desc_055=:d, "
                  "stat_055='1', code_055=:c, cotxl055=2 where sifra055=:k",
               {{"dat", T::String}, {"d", T::String}, {"c", T::String}, {"k", T::Integer}});
  Stavek ins065(s, "insert into omra.po065hc0 (sifra055, datumipl, user_ipl, sifra061, ordin065, idpo_065) values (:h, " +
                       cas + ", 'ADMIN', :g, :o, omra.getSequence('PO065HC0'))",
                {{"h", T::Integer}, {"dat", T::String}, {"g", T::Integer}, {"o", T::Integer}});
  Stavek insShc(s, "insert into omra.po055shc (sifna055, sifra055, datumipl, user_ipl, ordin055, idpo_055) values (:n, :h, " +
                       cas + ", 'ADMIN', 1, omra.getSequence('PO055SHC'))",
                {{"n", T::Integer}, {"h", T::Integer}, {"dat", T::String}});
  Stavek insNhc(s, "insert into omra.ka062nhc (sifra060, sifra011, kol1_062, stat_062, datumipl, user_ipl, sifra062) "
                   "values (:a, :s, 1.5, '1', " + cas + ", 'ADMIN', omra.getSequence('KA062NHC'))",
                {{"a", T::Integer}, {"s", T::Integer}, {"dat", T::String}});
  Stavek insLab(s, "insert into omra.ka055lab (izvid055, refmi055, refma055, stdec055, sifra055, sifra069, datumipl, "
                   "user_ipl) values ('I', 3.5, 7.25, 2, :h, null, " + cas + ", 'ADMIN')",
                {{"h", T::Integer}, {"dat", T::String}});
  Stavek insNhh(s, "insert into omra.ka062nhh (sifra055, sifra011, sifra062, kol1_062, stat_062, datumipl, user_ipl) "
                   "values (:h, :s, omra.getSequence('KA062NHH'), 2, '1', " + cas + ", 'ADMIN')",
                {{"h", T::Integer}, {"s", T::Integer}, {"dat", T::String}});
  const db::Value dat = S("05.03.2024 14:07:09");
  const auto vstavi = [&](Stavek& st, const std::vector<db::Value>& v) {
    if (!vstavljaj) return;
    st.izvedi(v);
    s.commit();
  };

  const auto t0 = std::chrono::steady_clock::now();
  // In the order of the refresh's steps, each over its file's records.
  for (int g = 0; g < grup; ++g)
    if (!vrGrp.kljuc({S(grupa(g))})) vstavi(insGrp, {S("Skupina " + std::to_string(g)), S(grupa(g)), dat});
  for (int g = 0; g < grup; ++g)
    for (int j = 0; j < kAktivnosti; ++j) {
      const std::int64_t odd = isciOdd.kljuc({S(oddelek(g))});
      if (!vrAkt.kljuc({S(aktivnost(g, j))}))
        vstavi(insAkt, {S("Aktivnost"), S(aktivnost(g, j)), dat, I(odd)});
    }
  for (int g = 0; g < grup; ++g)
    for (int j = 0; j < kAktivnosti; ++j) {
      const std::int64_t a = isciAkt.kljuc({S(aktivnost(g, j))}), k = isciGrupo.kljuc({S(grupa(g))});
      if (!vr061.kljuc({I(k), I(a)})) vstavi(ins061, {I(k), I(a), dat});
    }
  for (int g = 0; g < grup; ++g) {
    const std::int64_t o = isciOddVsi.kljuc({S(oddelek(g))}), k = isciGrupo.kljuc({S(grupa(g))});
    if (!vrSpg.kljuc({I(k), I(o)})) vstavi(insSpg, {I(k), I(o), dat});
  }
  // The tests: new ones inserted; existing ones written again (their rule is Always).
  for (int g = 0; g < grup; ++g)
    for (int j = 0; j < kTestov; ++j) {
      if (const std::int64_t k = vrHc.kljuc({S(test(g, j))}); k == 0) {
        vstavi(insHc, {dat, S("Preiskava"), S(test(g, j))});
      } else {
        updHc.izvedi({dat, S("Preiskava"), S(test(g, j)), I(k)});
        s.commit();
      }
    }
  for (int g = 0; g < grup; ++g)
    for (int j = 0; j < kTestov; ++j) {
      const std::int64_t h = isciHc.kljuc({S(test(g, j))}), k = isciGrupo.kljuc({S(grupa(g))});
      if (!vr065.kljuc({I(k), I(h)})) vstavi(ins065, {I(h), dat, I(k), I(j + 1)});
    }
  for (int g = 0; g < grup; ++g)
    for (int j = 0; j < kTestov; ++j) {
      const std::int64_t h = isciHc.kljuc({S(test(podGrupa(g, grup), j))}), n = isciHc.kljuc({S(test(g, j))});
      if (!vrShc.kljuc({I(h), I(n)})) vstavi(insShc, {I(n), I(h), dat});
    }
  for (int g = 0; g < grup; ++g) {
    const std::int64_t a = isciAkt.kljuc({S(aktivnost(g, 0))}), so = isciSto.kljuc({S(storitev(g))});
    if (!vrNhc.kljuc({I(a), I(so)})) vstavi(insNhc, {I(a), I(so), dat});
  }
  for (int g = 0; g < grup; ++g) {
    const std::int64_t h = isciHc.kljuc({S(test(g, 0))});
    if (!vrLab.kljuc({I(h)})) vstavi(insLab, {I(h), dat});
  }
  for (int g = 0; g < grup; ++g) {
    const std::int64_t h = isciHc.kljuc({S(test(g, 0))}), so = isciSto.kljuc({S(storitev(g))});
    if (!vrNhh.kljuc({I(h), I(so)})) vstavi(insNhh, {I(h), I(so), dat});
  }
  // The pruning: per group its key and its three kinds of links, read for update (the files name them all).
  Stavek pGrupa(s, "select * from omra.ka061grp where code_061=:c order by stat_061 desc", {{"c", T::String}});
  Stavek pAkt(s, "select grp.rowid,grp.idpo_061,akt.code_060 from omra.po061grp grp,omra.ka060ak0 akt where sifra061=:g "
                 "and akt.sifra060=grp.sifra060 for update", {{"g", T::Integer}});
  Stavek pSpg(s, "select spg.rowid,spg.*,org.code_031 from omra.po061spg spg,omra.kr031org org where sifra061=:g and "
                 "org.sifra031=spg.sifra031 for update", {{"g", T::Integer}});
  Stavek pHc(s, "select spg.rowid,spg.idpo_065,org.code_055 from omra.po065hc0 spg,omra.ka055hc0 org where sifra061=:g "
                "and org.sifra055=spg.sifra055 for update", {{"g", T::Integer}});
  for (int g = 0; g < grup; ++g) {
    const std::int64_t k = pGrupa.kljuc({S(grupa(g))});
    for (Stavek* st : {&pAkt, &pSpg, &pHc}) {
      st->vezi({I(k)});
      st->q.open();
      for (; !st->q.eof(); st->q.next()) {
      }
      st->q.close();
    }
  }
  return sekunde(t0);
}

std::string stevci(int grup, bool novi) {
  const auto vrsta = [&](long long n, bool vedno = false) {
    const std::string t = std::to_string(n);
    return t + "/" + (novi ? t : "") + "/" + (vedno && !novi ? t : "") + "/ ";
  };
  const long long g = grup;
  return vrsta(g) + vrsta(g * kAktivnosti) + vrsta(g * kAktivnosti) + vrsta(g * kTestov, true) + vrsta(g) +
         vrsta(g * kTestov) + vrsta(g * kTestov) + vrsta(g) + vrsta(g) + vrsta(g);
}

}  // namespace

int main(int argc, char** argv) {
  const int grup = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
  const fs::path root = fs::temp_directory_path() / ("velaris-grupe-bench-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "data");
  fs::create_directories(root / "prenos");
  fs::create_directories(root / "log");
  const std::string dataDir = (root / "data").string(), dir = root.string();
  try {
    std::printf("groups benchmark: %d groups, %d activities and %d tests each, sub-test chains %d deep (cycles)\n",
                grup, kAktivnosti, kTestov, std::min(grup, kGlobina));
    std::ostringstream out, err;
    if (!velaris::tools::createTransferTemplates(dir + "/prenos", out, err)) throw std::runtime_error(err.str());
    auto t0 = std::chrono::steady_clock::now();
    for (const char* alias : {"SOURCE", "TARGET", "BASE"}) ustvariBazo(dataDir, alias);
    napolniVir(dataDir, grup);
    std::printf("  setup (three databases, source rows): %.1f s\n", sekunde(t0));

    const double priprava = pripravi(dataDir, dir, grup);
    const long rssPriprava = maxRssKb();
    const long long n = zapisovVDatotekah(dir);
    if (n != zapisov(grup))
      throw std::runtime_error("prepare wrote " + std::to_string(n) + " records, expected " + std::to_string(zapisov(grup)));
    const double novi = osvezi(dataDir, dir, stevci(grup, true));
    const long rssNovi = maxRssKb();
    const double enaki = osvezi(dataDir, dir, stevci(grup, false));
    const long rssEnaki = maxRssKb();
    const double osnovaNovi = osnova(dataDir, grup, true);
    const double osnovaEnaki = osnova(dataDir, grup, false);

    std::printf("  %-10s %10s %10s %11s %10s %7s %12s\n", "phase", "task s", "records/s", "baseline s", "records/s",
                "ratio", "peak RSS kB");
    std::printf("  %-10s %10.2f %10.0f %11s %10s %7s %12ld\n", "prepare", priprava, n / priprava, "-", "-", "-",
                rssPriprava);
    std::printf("  %-10s %10.2f %10.0f %11.2f %10.0f %7.2f %12ld\n", "all new", novi, n / novi, osnovaNovi,
                n / osnovaNovi, novi / osnovaNovi, rssNovi);
    std::printf("  %-10s %10.2f %10.0f %11.2f %10.0f %7.2f %12ld\n", "all equal", enaki, n / enaki, osnovaEnaki,
                n / osnovaEnaki, enaki / osnovaEnaki, rssEnaki);
    std::printf("  (%lld records in the ten files; refresh and baseline include the pruning of %d groups' links)\n", n,
                grup);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "grupe_bench: %s\n", e.what());
    fs::remove_all(root);
    return 1;
  }
  fs::remove_all(root);
  return 0;
}
