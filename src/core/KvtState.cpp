// KvtState: construction, settings, call parameters, pages, menus and the directory checks.
#include "core/KvtState.h"

#include "base/Env.h"
#include "base/Ini.h"
#include "base/Path.h"

namespace core {

// Every query shares the one session osOracle and every DBF table gets the options' env; env_
// falls back to the default environment when that is null.
KvtState::KvtState(Ui& ui, KvtOptions options)
    : osOracle(options.database),
      quDyn(osOracle), quDyn1(osOracle), quDyn2(osOracle), quDyn3(osOracle), quDyn4(osOracle), quDyn5(osOracle),
      quDyn6(osOracle), quDyn7(osOracle), quDyn8(osOracle), quDyn9(osOracle), quDyn10(osOracle),
      quDyn11(osOracle), quSeq(osOracle), quSeq1(osOracle), quSeq2(osOracle), quSeq3(osOracle), quSeq4(osOracle),
      quTmp(osOracle), quCol(osOracle), quARDO_KVT(osOracle), quInsert(osOracle), quInsert1(osOracle),
      quInsert2(osOracle), quUpdate(osOracle), quUpdate1(osOracle), quUpdate2(osOracle), quTemporary(osOracle),
      quSQL(osOracle), quUpdateARDO_KVT(osOracle),
      taDBF(options.env), taDBF1(options.env), taDBF2(options.env), taDBF3(options.env), taDBF4(options.env),
      taDBF5(options.env), taDBF6(options.env), taDBF7(options.env), taDBF8(options.env), taDBF9(options.env),
      ui_(ui),
      env_(options.env ? options.env : base::Env::defaultEnv()),
      options_(std::move(options)) {
  // quCol is prepared once and rebound with :upor and :tabela per use; quARDO_KVT is the query the
  // login dialog closes and reopens to test whether the run-log table can be read.
  quDyn.setFetchRows(1000);
  quCol.sqlAdd("select * from all_tab_columns where owner=:upor and table_name=:tabela");
  quCol.sqlAdd("order by column_id");
  quARDO_KVT.sqlAdd("select * from ardo_util.ardo_kvt");
  // Menus start disabled.
  OmogociMenije(false);
  // A table's DebugErr messages reach the person as message boxes.
  for (dbf::TXBase* t : {&taDBF, &taDBF1, &taDBF2, &taDBF3, &taDBF4, &taDBF5, &taDBF6, &taDBF7, &taDBF8, &taDBF9})
    t->setOnDebugMessage([this](const std::string& message) { ui_.showMessage(message); });
}

KvtState::~KvtState() = default;

void KvtState::preberiNastavitveIzDatoteke() {
  base::IniFile ini(options_.iniPath, env_);
  // A file that cannot be loaded is reported, and reading still goes on from the unloaded file
  // object.
  if (!ini.load()) ui_.showMessage("Napaka pri branju: " + options_.iniPath);
  Nastavitve n = preberiNastavitve(ini);
  // Kept so ShraniNastavitev can write the original directories back and sporociNadomestnePoti can
  // list the substitutes.
  nadomestnePoti_ = nadomestiPogonskePoti(n, *env_);
  currUser = n.currUser;
  currServer = n.currServer;
  currSaveDir = n.currSaveDir;
  currDirLog = n.currDirLog;
  currReplSaveDir = n.currReplSaveDir;
  currReplDirLog = n.currReplDirLog;
  currOwner = n.currOwner;
  currReplikacija = n.currReplikacija;
  currSamoPreverjanje = n.currSamoPreverjanje;
  currLargeRBName = n.currLargeRBName;
  currShrani = n.currShrani;

  edNPot.setText(currSaveDir);
  cbSamoPregled.setChecked(currSamoPreverjanje);
  cbNSamoPreverjanje.setChecked(currSamoPreverjanje);
  cbSKSsamoPreverjanje.setChecked(currSamoPreverjanje);
  cbOBRsamoPreverjanje.setChecked(currSamoPreverjanje);
  cbReplikacija.setChecked(currReplikacija);

  // Runs after the fields are filled, so edNPot shows the normal transfer directory while
  // currSaveDir and currDirLog hold the replication ones.
  if (currReplikacija) {
    currSaveDir = currReplSaveDir;
    currDirLog = currReplDirLog;
  }
  // The refresh pages check for their files and write their result files where the DBF files are opened.
  uskladiPotiPrenosa();
}

bool KvtState::ShraniNastavitev() {
  base::IniFile ini(options_.iniPath, env_);
  // A file that exists but cannot be read is not overwritten: its other sections would be lost.
  if (!ini.load()) {
    ui_.showMessage("Napaka pri pisanju v: " + options_.iniPath);
    return false;
  }
  // The password is not set here.
  Nastavitve n;
  n.currUser = currUser;
  n.currServer = currServer;
  n.currSaveDir = currSaveDir;
  n.currDirLog = currDirLog;
  n.currReplSaveDir = currReplSaveDir;
  n.currReplDirLog = currReplDirLog;
  n.currOwner = currOwner;
  n.currSamoPreverjanje = currSamoPreverjanje;
  n.currReplikacija = currReplikacija;
  // Substituted directories are put back to their original values before writing, so the file
  // keeps what it had.
  obnoviIzvirnePoti(n, nadomestnePoti_);
  zapisiNastavitve(ini, n);
  if (!ini.save()) {
    ui_.showMessage("Napaka pri pisanju v: " + options_.iniPath);
    return false;
  }
  return true;
}

void KvtState::sporociNadomestnePoti() {
  if (nadomestnePotiSporocene_) return;
  // Set before the list is built, so the message is given at most once per state, even when there
  // was nothing to list.
  nadomestnePotiSporocene_ = true;
  std::string seznam;
  for (const NadomestnaPot& p : nadomestnePoti_) {
    // Only the directories in effect now (transfer and log; the replication ones when replication is on): a
    // directory the call parameters gave instead, or one of a mode not in use, is nothing to speak of.
    const bool vVeljavi = p.nadomestna == currSaveDir || p.nadomestna == currDirLog;
    // Each entry adds "; KEY ORIGINAL -> SUBSTITUTE" to the end of the message.
    if (vVeljavi) seznam += "; " + p.kljuc + " " + p.izvirna + " -> " + p.nadomestna;
  }
  if (seznam.empty()) return;
  ui_.progress("the settings name Windows drives, which this system has none of, so these directories are used "
               "instead (" + options_.iniPath + " keeps its values)" + seznam);
}

void KvtState::zajemiKlicneParametre(const std::vector<std::string>& params) {
  std::string* fields[] = {&runParamType,   &runParamvalue1, &runParamvalue2,
                           &runParamvalue3, &runParamvalue4, &runParamvalue5};
  // Missing parameters become "".
  for (std::size_t i = 0; i < 6; ++i) *fields[i] = i < params.size() ? params[i] : std::string();
  declRunParam = !params.empty();
  // Five parameters set both directories to the fifth; a sixth then moves only the log directory,
  // so with six currSaveDir is the fifth and currDirLog the sixth.
  if (params.size() >= 5) {
    currSaveDir = runParamvalue4;
    currDirLog = runParamvalue4;
    uskladiPotiPrenosa();
  }
  if (params.size() >= 6) currDirLog = runParamvalue5;
}

void KvtState::uskladiPotiPrenosa() {
  edPotSKS.setText(currSaveDir);
  edPotOBR.setText(currSaveDir);
}

void KvtState::showPage(const std::string& page) {
  // pcKVT records the shown page in the core.
  pcKVT.setText(page);
  ui_.showPage(page);
}

void KvtState::OmogociMenije(bool enabled) {
  mmOsvezevanje.setEnabled(enabled);
  mmPriprava.setEnabled(enabled);
}

bool KvtState::preveriDirektorij(TextField& edit) {
  const std::string path = edit.text();
  auto exists = [&](const std::string& p) { return base::dirExists(base::resolveNoCase(p, env_), env_); };
  // The question comes back each time the path is still missing; a "no" returns false.
  while (!exists(path)) {
    if (AMessageDlg("Direktorij " + path + " ne obstaja!       Generiraj ?", MsgDlgType::mtWarning, mbYes | mbNo) !=
        mrYes)
      return false;
    // Creates each missing prefix that ends at a separator, then the whole path, outermost first:
    // for a/b/c with only a present, a/b/ then a/b/c are made.
    for (std::size_t i = 0; i < path.size(); ++i) {
      if (!base::isPathSeparator(path[i]) && i + 1 != path.size()) continue;
      const std::string prefix = path.substr(0, i + 1);
      if (exists(prefix)) continue;
      if (!env_->createDir(base::resolveNoCase(prefix, env_)).ok()) {
        ui_.showMessage("Direktorija " + prefix + " NE MOREM KREIRATI!");
        return false;
      }
    }
    // A path that still does not exist (an empty one, say) would make the question come back for ever.
    if (!exists(path)) {
      ui_.showMessage("Direktorija " + path + " NE MOREM KREIRATI!");
      return false;
    }
  }
  return true;
}

// The log directory is checked only when the transfer directory passed.
bool KvtState::preveriDirektorije() { return preveriDirektorij(edNPot) && preveriDirektorij(edNPotLog); }

// Close errors are swallowed so a failed close does not stop the next open.
void zapriTiho(dbf::TXBase& table) {
  if (!table.Active()) return;
  try {
    table.Close();
  } catch (const std::exception&) {
  }
}

bool KvtState::odpriDBF(dbf::TXBase& table, const std::string& fileName, const std::string& searchField) {
  zapriTiho(table);
  // Files are opened from the current transfer directory.
  table.setFilename(base::joinPath(currSaveDir, fileName));
  try {
    table.Open();
  } catch (const std::exception&) {
    // Only the file name is shown, not the full path.
    ui_.showMessage("NE MOREM ODPRETI tabele: " + fileName);
    return false;
  }
  if (!searchField.empty()) table.setSearchField(searchField);
  // The result is the table's own Active state after opening.
  return table.Active();
}

// Descriptions are appended in order; nothing here shows or clears them.
void KvtState::zabeleziNapako(const std::string& opis) { opisiNapak_.push_back(opis); }

}  // namespace core
