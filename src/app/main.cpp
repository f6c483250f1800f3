// TfmKVT: start-up, settings, the first activation and the login flow.
#include "app/main.h"

#include "base/Path.h"
#include "base/Text.h"
#include "connect/connOn.h"
#include "core/result.h"

namespace app {

TfmKVT::TfmKVT(core::Ui& ui, core::KvtOptions options, connect::DeploymentSecrets secrets)
    : core::KvtState(ui, std::move(options)),
      secrets_(std::move(secrets)),
      kript_(secrets_.kript, iniPath(), env_) {
  // The closing question of a fixed set names the general table last loaded from a structure file.
  sks.tabela = &splosno.struktura.tabela;
  analize.tabela = &splosno.struktura.tabela;
  obr.tabela = &splosno.struktura.tabela;
  param.tabela = &splosno.struktura.tabela;
}

void TfmKVT::FormCreate(const std::vector<std::string>& params) {
  p_prvicNaFormi = true;
  p_sl.clear();
  p_replikacija = false;
  p_kvtShrani = false;
  p_autoPrepare = false;
  pOrgMainCaption = p_nizMain + "     Ver." + options().version + " (" + options().programDate + ") ";
  Caption.setText(p_nizMain);
  currReplikacija = false;
  currInclude.clear();
  currTabela.clear();
  currUserAsOmra = "OMRA";
  currUserAsRavido = "RAVIDO";
  PreberiNastavitev();
  showPage(kTabNull);
  zajemiKlicneParametre(params);
  pAutomatika = false;
}

std::string TfmKVT::shranjenoGeslo(const std::string& instanca, const std::string& upor) {
  try {
    return kript_.vzemiGeslo(instanca, upor);
  } catch (const connect::KriptError& e) {
    // Without the scrambling key the message says where the key was looked for.
    std::string text = e.what();
    if (!secrets_.kript) text += " (" + connect::opisSkrivnosti(secrets_) + ")";
    ui_.showMessage(text);
    return {};
  }
}

void TfmKVT::PreberiNastavitev() {
  preberiNastavitveIzDatoteke();
  if (currShrani == "ECM1") currPassword = shranjenoGeslo(currServer, currUser);
}

void TfmKVT::connectGeslo(const std::string& instanca, const std::string& upor, const std::string& sGeslo,
                          std::string& geslo) {
  auto stored = [this](const std::string& ins, const std::string& user) { return shranjenoGeslo(ins, user); };
  connect::connectGeslo(secrets_.codes, stored, instanca, upor, sGeslo, geslo, pautoG);
  if (!pautoG && connect::utf8Length(sGeslo) == 1) {
    // A one-character password code that chose nothing: say why, and where the codes were looked for.
    std::string why = secrets_.codes.empty() ? "there are no password codes"
                                             : "it is none of the password codes";
    ui_.progress("the password code \"" + sGeslo + "\" for " + upor + "@" + instanca + " chose no password: " + why +
                 " (" + connect::opisSkrivnosti(secrets_) + ") and no password is stored for that user" +
                 (connect::utf8Length(geslo) >= 2 ? "; the previous login's password is used" : ""));
  }
}

void TfmKVT::naloziSkripto() {
  const std::string name = runParamType.substr(1, 50);
  std::vector<std::string> lines;
  std::string error;
  if (!core::readTextLines(env(), base::resolveNoCase(name, env_), &lines, UINT64_MAX, &error))
    throw std::runtime_error("Napaka pri branju skripte: " + error);
  p_sl = std::move(lines);
}

void TfmKVT::FormActivate() {
  edNPotLog.setText(currDirLog);
  edNPot.setText(currSaveDir);
  edNReplPotLog.setText(currReplDirLog);
  edNReplPot.setText(currReplSaveDir);
  edOwner.setText(currOwner);
  // The first-activation steps run once: a window activated again later does not log in again.
  if (!p_prvicNaFormi) return;

  // Group 1. Before the directories are checked (and offered for creation): which of them stand in for
  // Windows drive paths of the settings.
  sporociNadomestnePoti();
  if (!preveriDirektorije()) showPage(kTabNastavi);
  if (base::startsWith(runParamType, "@MU_")) {
    currMoreInstall = true;
    p_autoConnect = true;
  }
  std::string prvaVrstica;
  if (base::startsWith(runParamType, "@")) {
    pAutomatika = true;
    try {
      naloziSkripto();
    } catch (const std::exception& e) {
      ui_.showMessage(e.what());
      skriptaNeberljiva_ = true;
      p_prvicNaFormi = false;
      return;
    }
    if (!p_sl.empty()) prvaVrstica = p_sl.front();
  } else if (declRunParam) {
    // The one-line form: its command is the script's first line, so that a one-line CONNECT logs in by itself
    // as a script's first CONNECT does (otherwise an unattended one-line run would wait for a person).
    prvaVrstica = runParamType + " " + runParamvalue1 + " " + runParamvalue2 + " " + runParamvalue3;
  }
  const RazclenjenaVrstica prva = razcleniVrstico(prvaVrstica);
  if (prva.ukaz == "CONNECT") {
    currUser = prva.p1;
    currPassword = prva.p2;
    // The "@" forms name the source and destination bases already now, so that the first login reaches the
    // database the script's CONNECT means.
    std::string alias = prva.p3;
    if (base::startsWith(runParamType, "@"))
      alias = zamenjajBazo(alias, runParamvalue1 == "NULL" ? p_sourceBase : runParamvalue1,
                           runParamvalue2 == "NULL" ? p_destBase : runParamvalue2);
    currServer = alias;
    p_autoConnect = true;
    currUser = base::upperAscii(currUser);
    currServer = base::upperAscii(currServer);
    connectGeslo(currServer, currUser, prva.p2, currPassword);
  }
  PokaziPrijavo();
  if (!osOracle.connected()) {
    zaprto_ = true;
    p_prvicNaFormi = false;
    return;
  }
  if (aliJeVecInstacijNaTrenutniInstanci(currServer)) {
    Caption.setText(p_nizMain + "  " + currUser + "@" + currServer + "  (MULTIUSER) ");
    currMoreInstall = true;
  } else {
    currMoreInstall = false;
  }
  if ((osOracle.connected() || !p_autoConnect) && declRunParam) tiAutoStart_ = true;
  initLogParam();

  // Group 2: an unattended run learns its installations.
  if (!runParamType.empty() && osOracle.connected()) {
    p_iMUStevecVseh = 0;
    p_prvicNaFormi = false;
    if (currMoreInstall)
      naloziInstalacije();
    else
      currUserIndex = -1;
  }
  // Group 3: an interactive run fills the current installation's names.
  if (p_prvicNaFormi && osOracle.connected()) {
    NapolniMUuser();
    p_autoConnect = true;
    p_sl.clear();
    pautoG = false;
    pAutomatika = false;
  }
  p_prvicNaFormi = false;
}

void TfmKVT::PokaziPrijavo() {
  connect::TfmConnectOn dlg(*this);
  if (!currMoreInstall) {
    p_autoConnect = pautoG;
    pautoG = false;
  }
  dlg.edUser.setText(currUser);
  dlg.edPassword.setText(currPassword);
  dlg.cbDatabases.setText(currServer);
  ui_.showLogin(dlg);
  OmogociMenije(osOracle.connected());
  Caption.setText(pOrgMainCaption + "       " + base::upperAscii(currServer));
}

void TfmKVT::btNShraniClick() {
  if (!preveriDirektorije()) return;
  currSaveDir = edNPot.text();
  currDirLog = edNPotLog.text();
  currReplSaveDir = edNReplPot.text();
  currReplDirLog = edNReplPotLog.text();
  currSamoPreverjanje = cbNSamoPreverjanje.checked();
  currReplikacija = cbReplikacija.checked();
  currOwner = edOwner.text();
  ShraniNastavitev();
  PreberiNastavitev();
  showPage(kTabNull);
}

}  // namespace app
