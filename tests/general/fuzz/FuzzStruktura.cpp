// libFuzzer target for structure files: the input is a .str file as it lies in a transfer directory, read by
// general::beriStrukturnoDatoteko (byte-order marks, windows-1250, line ends) and parsed by
// general::razcleniStrukturo against a small embedded database (the dictionary checks of the columns), then
// turned into the DBF layout of its transfer file (general::definicijeIzStrukture, presegaMejeDBF) as the
// structure editor does. A refused file (NapakaStrukture) and a database error are accepted outcomes; a crash,
// a sanitizer report, or a parse that leaves more keys or columns than the state holds is not.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/KvtState.h"
#include "core/ScriptedUi.h"
#include "db/Error.h"
#include "db/Query.h"
#include "db/embedded/Database.h"
#include "general/DbfStruktura.h"
#include "general/Struktura.h"
#include "support/FuzzScratch.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

// The database the dictionary checks run against: user OMRA with two tables of the sample installation.
struct Site {
  testsupport::FuzzScratch scratch;
  core::ScriptedUi ui;
  std::unique_ptr<core::KvtState> kvt;

  Site() {
    db::EmbeddedOptions o;
    o.dataDir = scratch.dir();
    o.syncEveryCommit = false;
    db::embedded::createDatabase(o.dataDir, "FUZZ", "SYSTEM", "MANAGER");
    {
      db::Session admin(o);
      admin.logonUsername = "SYSTEM";
      admin.logonPassword = "MANAGER";
      admin.logonDatabase = "FUZZ";
      admin.setConnected(true);
      for (const char* sql : {
               "CREATE USER omra IDENTIFIED BY omra",
               "CREATE TABLE omra.kr031org (sifra031 NUMBER(10) NOT NULL, code_031 VARCHAR2(10), "
               "desc_031 VARCHAR2(60), stat_031 CHAR(1), datumipl DATE, CONSTRAINT kr031org_pk PRIMARY KEY "
               "(sifra031))",
               "CREATE TABLE omra.ka116pal (sifra116 NUMBER(10) NOT NULL, code_116 VARCHAR2(10), desc_116 "
               "VARCHAR2(60), stop_116 NUMBER(6,2), sifra031 NUMBER(10), xml__116 CLOB)",
           }) {
        db::Query q(admin);
        q.sqlAdd(sql);
        q.execute();
      }
    }
    core::KvtOptions ko;
    ko.database = o;
    ko.iniPath = scratch.dir() + "/VELARIS.INI";
    kvt = std::make_unique<core::KvtState>(ui, ko);
    kvt->osOracle.logonUsername = "OMRA";
    kvt->osOracle.logonPassword = "OMRA";
    kvt->osOracle.logonDatabase = "FUZZ";
    kvt->osOracle.setConnected(true);
    kvt->currUser = "OMRA";
    kvt->currServer = "FUZZ";
    kvt->currSaveDir = scratch.dir() + "/";
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Site site;
  const std::string path = site.scratch.write("T.str", data, size);
  site.ui.events.clear();
  general::Struktura s;
  try {
    const std::vector<std::string> lines = general::beriStrukturnoDatoteko(site.kvt->env(), path);
    const int columns = general::razcleniStrukturo(*site.kvt, lines, s, "T.str");
    check(columns >= -1 && columns <= general::Struktura::kMaxKolon);
    const auto defs = general::definicijeIzStrukture(s);
    (void)general::presegaMejeDBF(defs, static_cast<int>(defs.size()));
  } catch (const general::NapakaStrukture&) {
  } catch (const db::Error&) {
  }
  return 0;
}
