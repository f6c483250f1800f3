// Benchmark of the general-table refresh against a baseline in the same run (not a timed test).
//
// A transfer file of N palettes (KA116PAL), each with one reference column into a reference file of 10,000
// departments (KR031ORG), is refreshed into an embedded database twice: first every record is new, then every
// record is equal. The baseline does the same database work directly through db:: — per record the reference
// query, the existence query and, in the first pass, the insert with its own commit — from values already in
// memory, so the difference is the refresh's own overhead (DBF reading, references, statements, result file,
// counters). Memory: the resident set is read before and after each pass, for two record counts.
//
// The case "durable" refreshes N new records with a sync per commit (the program's default) beside the same
// db:: work with a sync per commit and beside the machine's bare fdatasync rate, measured in the same run.
//
// Usage: general_bench [durable] [records (default 100000)]
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/KvtState.h"
#include "core/ScriptedUi.h"
#include "dbf/XBase1.h"
#include "general/Splosno.h"
#include "tools/DbConsole.h"

namespace fs = std::filesystem;

namespace {

constexpr int kReferenc = 10000;
constexpr int kRefOsnova = 500000;  // the sending site's department keys

const char* const kShema = R"(CREATE USER omra IDENTIFIED BY OMRA_BENCH;
CREATE USER ardo_util IDENTIFIED BY ARDO_BENCH;
CREATE TABLE ardo_util.ardo_kvt (datumkvt DATE NOT NULL, user_kvt VARCHAR2(30), vrstakvt VARCHAR2(60), napakekvt CHAR(1), izvajakvt NUMBER(10));
GRANT SELECT, INSERT ON ardo_util.ardo_kvt TO omra;
CREATE TABLE omra.kr031org (sifra031 NUMBER(10) NOT NULL, code_031 VARCHAR2(10), desc_031 VARCHAR2(60),
  CONSTRAINT kr031org_pk PRIMARY KEY (sifra031), CONSTRAINT kr031org_uk UNIQUE (code_031));
CREATE TABLE omra.ka116pal (sifra116 NUMBER(10) NOT NULL, code_116 VARCHAR2(10), desc_116 VARCHAR2(60), sifra031 NUMBER(10),
  CONSTRAINT ka116pal_pk PRIMARY KEY (sifra116), CONSTRAINT ka116pal_uk UNIQUE (code_116));
)";

double sekunde(std::chrono::steady_clock::time_point od) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - od).count();
}

long rssKb() {
  std::ifstream f("/proc/self/statm");
  long pages = 0, resident = 0;
  f >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

std::string koda(const char* p, int i) {
  char b[16];
  std::snprintf(b, sizeof b, "%s%06d", p, i);
  return b;
}
int referencaZapisa(int i) { return static_cast<int>((static_cast<long long>(i) * 7919) % kReferenc); }

void konzola(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  velaris::tools::ConsoleEnvironment env;
  env.password = "SYSTEM_BENCH";
  if (velaris::tools::runDbConsole(args, out, err, env) != 0) throw std::runtime_error("console: " + err.str());
}

db::EmbeddedOptions moznosti(const std::string& dataDir, bool syncPerCommit = false) {
  db::EmbeddedOptions o;
  o.dataDir = dataDir;
  o.syncEveryCommit = syncPerCommit;
  return o;
}

// A database with the departments of the receiving site (local keys 1..10000).
void ustvariBazo(const std::string& dataDir, const std::string& alias, const std::string& shema) {
  konzola({"--data-dir", dataDir, "create", alias});
  konzola({"--data-dir", dataDir, "run", alias, shema});
  db::Session s(moznosti(dataDir));
  s.logonUsername = "OMRA";
  s.logonPassword = "OMRA_BENCH";
  s.logonDatabase = alias;
  s.setConnected(true);
  db::Query q(s);
  q.sqlAdd("insert into omra.kr031org (sifra031, code_031, desc_031) values (:s, :c, :d)");
  q.declareVariable("s", db::VarType::Integer);
  q.declareVariable("c", db::VarType::String);
  q.declareVariable("d", db::VarType::String);
  for (int i = 0; i < kReferenc; ++i) {
    q.setVariable("s", i + 1);
    q.setVariable("c", koda("D", i));
    q.setVariable("d", "Oddelek " + std::to_string(i));
    q.execute();
  }
  s.commit();
}

void ustvariPrenos(const std::string& dir, int zapisov) {
  dbf::TXBase t;
  t.DBFCreate(dir + "/KR031ORG", {"POPRAVI=C1", "SIFRA031=C10", "CODE_031=C10"});
  t.setFilename(dir + "/KR031ORG");
  t.Open();
  for (int i = 0; i < kReferenc; ++i) {
    t.Insert();
    t.PutFieldByName("POPRAVI", "*");
    t.PutFieldByName("SIFRA031", std::to_string(kRefOsnova + i));
    t.PutFieldByName("CODE_031", koda("D", i));
    t.Post();
  }
  t.Close();
  t.DBFCreate(dir + "/KA116PAL", {"POPRAVI=C1", "SIFRA116=C10", "CODE_116=C10", "DESC_116=C60", "SIFRA031=C10"});
  t.setFilename(dir + "/KA116PAL");
  t.Open();
  for (int i = 0; i < zapisov; ++i) {
    t.Insert();
    t.PutFieldByName("POPRAVI", "*");
    t.PutFieldByName("SIFRA116", std::to_string(900000 + i));
    t.PutFieldByName("CODE_116", koda("P", i));
    t.PutFieldByName("DESC_116", "Paleta " + std::to_string(i));
    t.PutFieldByName("SIFRA031", std::to_string(kRefOsnova + referencaZapisa(i)));
    t.Post();
  }
  t.Close();
  std::ofstream(dir + "/KA116PAL.str")
      << "TABELA=OMRA.KA116PAL\r\nKLJUC=CODE_116 VARCHAR2\r\n"
         "AUTO=SIFRA116 select nvl(max(sifra116),0)+1 naslednji from omra.ka116pal\r\nSTRUKTURA\r\n"
         "SIFRA116,,INTEGER,10,0,,,\r\nCODE_116,,VARCHAR2,10,,,,\r\nDESC_116,U,VARCHAR2,60,,,,\r\n"
         "SIFRA031,U,INTEGER,10,0,,CODE_031,KR031ORG\r\n";
}

struct Prehod {
  double sekund = 0;
  long rssPrej = 0, rssPotem = 0;
};

// The refresh as the script runner presses it.
Prehod osvezi(const std::string& dataDir, const std::string& alias, const std::string& dir, int zapisov,
              const char* pricakovano, bool syncPerCommit = false) {
  core::ScriptedUi ui;
  core::KvtOptions o;
  o.database = moznosti(dataDir, syncPerCommit);
  core::KvtState kvt(ui, o);
  general::Splosno sp(kvt);
  kvt.osOracle.logonUsername = "OMRA";
  kvt.osOracle.logonPassword = "OMRA_BENCH";
  kvt.osOracle.logonDatabase = alias;
  kvt.osOracle.setConnected(true);
  kvt.currUser = "OMRA";
  kvt.currSaveDir = dir + "/";
  kvt.currDirLog = dir + "/log/";
  kvt.p_kvtShrani = true;
  kvt.pAutomatika = true;
  Prehod r;
  r.rssPrej = rssKb();
  const auto t0 = std::chrono::steady_clock::now();
  general::osveziSplosnoIzSkripte(kvt, sp, "KA116PAL");
  r.sekund = sekunde(t0);
  r.rssPotem = rssKb();
  const std::string stevci = sp.tabOsSplosno.edOsSplStevec.text() + "/" + sp.tabOsSplosno.edOsSplInsert.text() + "/" +
                             sp.tabOsSplosno.edOsSplPopr.text();
  if (stevci != pricakovano || !ui.texts("message").empty() || !ui.texts("dialog").empty())
    throw std::runtime_error("refresh of " + std::to_string(zapisov) + " records: counters " + stevci + ", expected " +
                             pricakovano + "\n" + ui.allText());
  return r;
}

// The same lookups and inserts straight through db::, one commit per inserted row.
double osnova(const std::string& dataDir, const std::string& alias, int zapisov, bool vstavljaj,
              bool syncPerCommit = false) {
  db::Session s(moznosti(dataDir, syncPerCommit));
  s.logonUsername = "OMRA";
  s.logonPassword = "OMRA_BENCH";
  s.logonDatabase = alias;
  s.setConnected(true);
  db::Query ref(s), obs(s), ins(s);
  ref.sqlAdd("select SIFRA031 SIFRA from OMRA.KR031ORG  where CODE_031 =:KODA");
  ref.declareVariable("KODA", db::VarType::String);
  obs.sqlAdd("select * from OMRA.KA116PAL where CODE_116=:CODE_116");
  obs.declareVariable("CODE_116", db::VarType::String);
  ins.sqlAdd("insert into OMRA.KA116PAL (SIFRA116,CODE_116,DESC_116,SIFRA031) values(:SIFRA116,:CODE_116,:DESC_116,:SIFRA031)");
  ins.declareVariable("SIFRA116", db::VarType::Integer);
  ins.declareVariable("CODE_116", db::VarType::String);
  ins.declareVariable("DESC_116", db::VarType::String);
  ins.declareVariable("SIFRA031", db::VarType::String);
  std::vector<std::string> kode(kReferenc);
  for (int i = 0; i < kReferenc; ++i) kode[i] = koda("D", i);
  const auto t0 = std::chrono::steady_clock::now();
  long long naslednja = 1;
  for (int i = 0; i < zapisov; ++i) {
    ref.setVariable("KODA", kode[referencaZapisa(i)]);
    ref.open();
    const std::string sifra = ref.fieldAsString("SIFRA");
    ref.close();
    const std::string code = koda("P", i);
    obs.setVariable("CODE_116", code);
    obs.open();
    const bool nov = obs.eof();
    if (!nov && (obs.fieldAsString("DESC_116") != "Paleta " + std::to_string(i) || obs.fieldAsString("SIFRA031") != sifra))
      throw std::runtime_error("baseline: row differs");
    obs.close();
    if (nov && vstavljaj) {
      ins.setVariable("SIFRA116", static_cast<std::int64_t>(naslednja++));
      ins.setVariable("CODE_116", code);
      ins.setVariable("DESC_116", "Paleta " + std::to_string(i));
      ins.setVariable("SIFRA031", sifra);
      ins.execute();
      s.commit();
    }
  }
  return sekunde(t0);
}

// The disk's own limit: 4 KiB written into a journal-like file and fdatasync'ed, as a commit does, for about
// two seconds (at least 200 times). Gives syncs per second.
double fdatasyncNaSekundo(const std::string& dir) {
  const std::string pot = dir + "/sync-probe";
  const int fd = ::open(pot.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
  if (fd < 0) throw std::runtime_error("cannot create " + pot);
  std::vector<char> blok(4096, 'x');
  // The region is written and synced once beforehand, so the loop overwrites in place like a journal that
  // is reused after a checkpoint: no file growth, hence no metadata commit per sync.
  for (off_t o = 0; o < (4 << 20); o += 4096)
    if (::pwrite(fd, blok.data(), blok.size(), o) != static_cast<ssize_t>(blok.size())) {
      ::close(fd);
      throw std::runtime_error("write failed on " + pot);
    }
  if (::fsync(fd) != 0) {
    ::close(fd);
    throw std::runtime_error("fsync failed on " + pot);
  }
  const auto t0 = std::chrono::steady_clock::now();
  long n = 0;
  off_t odmik = 0;
  while (n < 200 || sekunde(t0) < 2.0) {
    if (::pwrite(fd, blok.data(), blok.size(), odmik) != static_cast<ssize_t>(blok.size()) || ::fdatasync(fd) != 0) {
      ::close(fd);
      throw std::runtime_error("write or fdatasync failed on " + pot);
    }
    odmik = (odmik + 4096) % (4 << 20);
    ++n;
  }
  const double s = sekunde(t0);
  ::close(fd);
  fs::remove(pot);
  return n / s;
}

// The process's CPU time so far: in user mode (the program and SQLite) and in the kernel (system calls,
// the file system's share of each sync).
struct Cpu {
  double user = 0, sys = 0;
};
Cpu cpuSekunde() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return {static_cast<double>(u.ru_utime.tv_sec) + static_cast<double>(u.ru_utime.tv_usec) * 1e-6,
          static_cast<double>(u.ru_stime.tv_sec) + static_cast<double>(u.ru_stime.tv_usec) * 1e-6};
}

// A refresh of N new records with a sync per commit (the program's default) beside the same lookups and
// inserts through db:: with a sync per commit, and beside the bare fdatasync rate, all in this run.
//
// The disk's sync rate drifts on a shared machine (from a few hundred to several thousand a second within
// minutes), so the work runs in eight rounds of N/8 records, each on
// fresh databases, the two sides alternating which goes first; each pass reports its wall time and the CPU
// time of the process in user mode and in the kernel, so the rest (wall minus CPU) is the time spent waiting
// for the disk.
int trajno(const fs::path& root, const std::string& dataDir, const std::string& shema, int zapisov) {
  constexpr int kKrogov = 8;
  const int naKrog = std::max(1, zapisov / kKrogov);
  std::printf("durable general refresh benchmark: %d rounds of %d new records, a sync per commit\n", kKrogov, naKrog);
  const std::string dir = (root / "prenos").string();
  fs::create_directories(dir);
  ustvariPrenos(dir, naKrog);
  const std::string vsi = std::to_string(naKrog);
  struct Meritev {
    double sekund = 0, user = 0, sys = 0;
    void dodaj(const Meritev& m) {
      sekund += m.sekund;
      user += m.user;
      sys += m.sys;
    }
  };
  Meritev vsotaOsv, vsotaOsn;
  std::vector<double> sinhronizacije, razmerja;
  std::printf("\n  %-6s %-8s %10s %10s %10s %10s %10s %10s %10s\n", "round", "first", "refresh s", "user",
              "kernel", "db:: s", "user", "kernel", "db::/refr");
  for (int k = 0; k < kKrogov; ++k) {
    const std::string a = "REFRESH" + std::to_string(k), b = "BASE" + std::to_string(k);
    ustvariBazo(dataDir, a, shema);
    ustvariBazo(dataDir, b, shema);
    sinhronizacije.push_back(fdatasyncNaSekundo(dataDir));
    Meritev osv, osn;
    auto osvezevanje = [&] {
      const Cpu c0 = cpuSekunde();
      osv.sekund = osvezi(dataDir, a, dir, naKrog, (vsi + "/" + vsi + "/").c_str(), true).sekund;
      const Cpu c1 = cpuSekunde();
      osv.user = c1.user - c0.user;
      osv.sys = c1.sys - c0.sys;
    };
    auto osnovno = [&] {
      const Cpu c0 = cpuSekunde();
      osn.sekund = osnova(dataDir, b, naKrog, true, true);
      const Cpu c1 = cpuSekunde();
      osn.user = c1.user - c0.user;
      osn.sys = c1.sys - c0.sys;
    };
    if (k % 2 == 0) {
      osvezevanje();
      osnovno();
    } else {
      osnovno();
      osvezevanje();
    }
    std::printf("  %-6d %-8s %10.3f %10.3f %10.3f %10.3f %10.3f %10.3f %10.2f\n", k + 1,
                k % 2 == 0 ? "refresh" : "db::", osv.sekund, osv.user, osv.sys, osn.sekund, osn.user, osn.sys,
                osn.sekund / osv.sekund);
    razmerja.push_back(osn.sekund / osv.sekund);
    vsotaOsv.dodaj(osv);
    vsotaOsn.dodaj(osn);
  }
  sinhronizacije.push_back(fdatasyncNaSekundo(dataDir));
  const int skupaj = naKrog * kKrogov;
  std::printf("\n  %-28s %9s %11s %9s %9s %12s\n", "what", "seconds", "per second", "user s", "kernel s",
              "disk wait s");
  for (const auto& [ime, m] : {std::pair<const char*, Meritev>{"refresh, all new", vsotaOsv},
                               std::pair<const char*, Meritev>{"db:: lookups + insert/commit", vsotaOsn}})
    std::printf("  %-28s %9.3f %11.0f %9.3f %9.3f %12.3f\n", ime, m.sekund, skupaj / m.sekund, m.user, m.sys,
                m.sekund - m.user - m.sys);
  std::printf("  bare fdatasync per second, before each round and after the last:");
  double vsotaSync = 0;
  for (double v : sinhronizacije) {
    std::printf(" %.0f", v);
    vsotaSync += v;
  }
  std::sort(razmerja.begin(), razmerja.end());
  const double mediana = (razmerja[kKrogov / 2 - 1] + razmerja[kKrogov / 2]) / 2;
  std::printf("\n  refresh reaches %.2f of the db:: rate over all rounds (median of the rounds %.2f) and %.2f of the "
              "mean bare fdatasync rate\n",
              vsotaOsn.sekund / vsotaOsv.sekund, mediana,
              (skupaj / vsotaOsv.sekund) / (vsotaSync / static_cast<double>(sinhronizacije.size())));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool durable = argc > 1 && std::string(argv[1]) == "durable";
  if (durable) {
    --argc;
    ++argv;
  }
  const int zapisov = argc > 1 ? std::atoi(argv[1]) : 100000;
  if (zapisov < 5) {
    std::fprintf(stderr, "usage: general_bench [durable] [records (at least 5, default 100000)]\n");
    return 2;
  }
  const fs::path root = fs::temp_directory_path() / ("velaris-general-bench-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "data");
  const std::string dataDir = (root / "data").string(), shema = (root / "shema.sql").string();
  std::ofstream(shema) << kShema;
  try {
    if (durable) {
      const int rc = trajno(root, dataDir, shema, zapisov);
      fs::remove_all(root);
      return rc;
    }
    std::printf("general refresh benchmark: %d records, one reference into %d reference records\n", zapisov, kReferenc);
    for (const int n : {zapisov / 5, zapisov}) {
      const std::string dir = (root / ("prenos" + std::to_string(n))).string();
      fs::create_directories(dir);
      ustvariPrenos(dir, n);
      const std::string a = "REFRESH" + std::to_string(n), b = "BASE" + std::to_string(n);
      ustvariBazo(dataDir, a, shema);
      ustvariBazo(dataDir, b, shema);
      const std::string vsi = std::to_string(n);
      const Prehod novi = osvezi(dataDir, a, dir, n, (vsi + "/" + vsi + "/").c_str());
      const Prehod enaki = osvezi(dataDir, a, dir, n, (vsi + "//").c_str());
      const double osnovaNovi = osnova(dataDir, b, n, true);
      const double osnovaEnaki = osnova(dataDir, b, n, false);
      std::printf("\n%d records\n", n);
      std::printf("  %-10s %12s %12s %12s %12s %8s\n", "pass", "refresh s", "records/s", "baseline s", "records/s",
                  "ratio");
      std::printf("  %-10s %12.3f %12.0f %12.3f %12.0f %8.2f\n", "all new", novi.sekund, n / novi.sekund, osnovaNovi,
                  n / osnovaNovi, novi.sekund / osnovaNovi);
      std::printf("  %-10s %12.3f %12.0f %12.3f %12.0f %8.2f\n", "all equal", enaki.sekund, n / enaki.sekund,
                  osnovaEnaki, n / osnovaEnaki, enaki.sekund / osnovaEnaki);
      std::printf("  resident set: %ld KB before the first pass, +%ld KB after it, +%ld KB after the second\n",
                  novi.rssPrej, novi.rssPotem - novi.rssPrej, enaki.rssPotem - enaki.rssPrej);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "general_bench: %s\n", e.what());
    fs::remove_all(root);
    return 1;
  }
  fs::remove_all(root);
  return 0;
}
