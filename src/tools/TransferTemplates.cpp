// The layout of the sixteen fixed transfer files and their creation (see TransferTemplates.h).
#include "tools/TransferTemplates.h"

#include <filesystem>

#include "dbf/XBase1.h"

namespace velaris::tools {

// Builds the table once, on the first call, as a function-local static; that initialisation is
// thread-safe since C++11, and every later call returns a reference to the same object, so callers
// never copy the table.
const std::vector<TransferTemplate>& transferTemplates() {
  // Each entry is the lower-case file name, then its field lines in the order the fields will
  // appear in the created file, so reordering lines changes the column order of that file.
  // Thirteen of the sixteen entries start with POPRAVI=C1; the three group-023 entries do not.
  static const std::vector<TransferTemplate> kTemplates = {
      // Groups and activities (prepare and refresh of GRUPE).
      {"xgk61grp.dbf",
       {"POPRAVI=C1", "CODE_061=C10", "DESC_061=C60", "LEVEL231=C10", "EMPTY061=C10", "TYPE_061=C1", "STAT_061=C1",
        "SIFRA038=C10", "DATUMIPL=C19", "USER_IPL=C30"}},
      {"xgk60ak0.dbf",
       {"POPRAVI=C1", "CODE_060=C10", "CODE_031=C10", "SIFR1061=C10", "TIP__060=C10", "OPIS_060=C100", "TIPIZ060=C10",
        "DOD__060=C10", "IZVID060=C10", "TRAJ_060=C6", "SOCT_060=C10", "CASE_060=C10", "SSIF_NE4=C10", "PREV_060=C60",
        "EXSTC060=C10", "STAT_060=C1", "TR_TP060=C6", "TR_PA060=C6", "TRTPR060=C6", "TRTEX060=C6", "TRTAD060=C6",
        "TEZ__060=C6", "TTER_060=C10", "INFO_060=C200", "SIFR2060=C10", "DATUMIPL=C19", "USER_IPL=C30"}},
      {"xgo61grp.dbf", {"POPRAVI=C1", "CODE_061=C10", "CODE_060=C10", "DATUMIPL=C19", "USER_IPL=C30"}},
      {"xgo61spg.dbf",
       {"POPRAVI=C1", "CODE_061=C10", "CODE_031=C10", "ORDR_061=C10", "PERF_061=C10", "LABG_061=C10", "DATUMIPL=C19", "USER_IPL=C30"}},
      {"xgo65hc0.dbf", {"POPRAVI=C1", "CODE_061=C10", "ORDIN065=C6", "CODE_055=C10", "CARD_065=C6", "DATUMIPL=C19", "USER_IPL=C30"}},
      {"xgo55shc.dbf", {"POPRAVI=C1", "CODE_055=C10", "CODEN055=C10", "ORDIN055=C6", "CARD_055=C6", "DATUMIPL=C19", "USER_IPL=C30"}},
      {"xgk55hc0.dbf",
       {"POPRAVI=C1", "KONC_055=C10", "STRU_055=C10", "SIFRA000=C10", "TYPE_055=C10", "VALID055=C10", "DESC_055=C100",
        "STAT_055=C1", "CODE_055=C10", "INFO_055=C200", "CRIT_055=C60", "COTX_055=C60", "COTXD055=C60", "COTXL055=C6",
        "DATUMIPL=C19", "USER_IPL=C30"}},
      {"xgk62nhc.dbf",
       {"POPRAVI=C1", "CODE_060=C10", "CODE_011=C10", "KOL1_062=C11", "STAT_062=C1", "OBV__110=C10", "DAY__231=C10",
        "TYPE_231=C10", "TYPES231=C10", "DATUMIPL=C19", "USER_IPL=C30"}},
      {"xgk55lab.dbf",
       {"POPRAVI=C1",   "IZVID055=C10", "SSIF_GP1=C10", "REF__055=C60",  "REFMI055=C15", "REFMA055=C15",
        "VRMIN055=C15", "VRMAX055=C15", "VRED_055=C60", "TOL__055=C15",  "OPOZ_055=C15", "PREV_055=C60",
        "STIZP055=C10", "STDEC055=C2",  "CODE_055=C10", "RESUL055=C60",  "SIFRA031=C10", "SIFRA=C15",
        "INSTRU=C15",   "INSTR=C15",    "LAB=C15",      "ULAB=C15",      "TIP_IZPIS=C15", "SK_IZPIS=C15",
        "RSIFRA=C20",   "PIKE=C15",     "RED=C15",      "VKLOP=C15",     "RMIMO055=C15", "RMAMO055=C15",
        "RMIZE055=C15", "RMAZE055=C15", "SIFRA069=C10", "DATUMIPL=C19", "USER_IPL=C30"}},
      {"xgk62nhh.dbf",
       {"POPRAVI=C1", "CODE_055=C10", "SIFRA062=C10", "KOL1_062=C11", "STAT_062=C1", "DATUMIPL=C19", "USER_IPL=C30", "CODE_011=C10"}},
      // Groups 023: no POPRAVI field; keys of the sending database and both time stamps travel.
      {"xgk23grp.dbf",
       {"SIFRA023=C10", "CODE_023=C10", "DESC_023=C60", "TYPE_023=C10", "STAT_023=C1", "USER_CRE=C30", "USER_IPL=C30",
        "DATUMIPL=C19", "DATUMCRE=C19"}},
      {"xgp11hc0.dbf",
       {"SIFRA023=C10", "CODE_023=C10", "SIFRA055=C10", "CODE_055=C10", "ORDIN011=C6", "CARD_011=C6", "INF__011=C60",
        "STAT_011=C1", "USER_IPL=C30", "USER_CRE=C30", "DATUMIPL=C19", "DATUMCRE=C19"}},
      {"xgp23grp.dbf",
       {"SIFRA023=C10", "CODE_023=C10", "SIFRA011=C10", "CODE_011=C10", "STAT_023=C1", "USER_CRE=C30", "USER_IPL=C30",
        "DATUMIPL=C19", "DATUMCRE=C19"}},
      // Palettes.
      {"xp116pal.dbf",
       {"POPRAVI=C1", "CODE_116=C10", "DESC_116=C60", "SERV_116=C10", "STAT_116=C1", "CODE_031=C10"}},
      {"xp116nhc.dbf", {"POPRAVI=C1", "CODE_116=C10", "CODE_011=C10"}},
      {"xp011nhc.dbf",
       {"POPRAVI=C1",   "CODE_011=C10", "TYPE_011=C10", "OPIS_011=C100", "SSIF_K05=C10", "KOL__011=C10",
        "SSIF_P23=C10", "SIFRA081=C10", "SSIF_P11=C10", "SSIF_Z07=C10",  "CODE_170=C10", "SSIF_Z17=C10",
        "COEF_011=C10", "SIFRA013=C10", "KONTO011=C10", "DATOD011=C19",  "DATDO011=C19", "SSIF_Z68=C10",
        "SSIF_Z67=C10", "DODOP011=C10", "DEJOB011=C10", "CODE_010=C10",  "STAT_011=C1",  "DECL_011=C10",
        "SSIF_P20=C10", "INFO_011=C200"}},
  };
  // Returns a const reference, so callers can read the table but never change it.
  return kTemplates;
}

// Checks the directory first, then creates the files one at a time in table order. It stops at the
// first file that cannot be created, so earlier files stay written and are already listed on
// `out`, and later ones are not tried.
bool createTransferTemplates(const std::string& dir, std::ostream& out, std::ostream& err) {
  // Uses the error_code overload so is_directory never throws; an error such as a refused
  // permission counts as "not a directory" and gives the same message.
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    err << "velaris-db: the transfer directory " << dir << " does not exist\n";
    return false;
  }
  for (const auto& t : transferTemplates()) {
    // The template name is joined to `dir` as given, for example "/x" and "xgk61grp.dbf" give
    // "/x/xgk61grp.dbf"; an existing file of that name is replaced by DBFCreate.
    const std::string path = (std::filesystem::path(dir) / t.fileName).string();
    // DBFCreate takes a vector of std::string, so the table's const char* lines are copied into
    // strings here for each file.
    std::vector<std::string> lines(t.fieldLines.begin(), t.fieldLines.end());
    // A fresh TXBase for each file, so no state of one creation carries into the next.
    dbf::TXBase table;
    if (!table.DBFCreate(path, lines)) {
      err << "velaris-db: cannot create " << path << "\n";
      return false;
    }
    // A path is printed only after its file was created, so `out` lists exactly the files that
    // were written.
    out << path << "\n";
  }
  return true;
}

}  // namespace velaris::tools
