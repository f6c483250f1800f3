// The script runner: the auto-start timer, one run of the script per installation, and the commands.
#include "app/Naloge.h"
#include "app/main.h"
#include "base/Env.h"
#include "base/Text.h"
#include "connect/connOn.h"

namespace app {

namespace {

// A script line as it may be shown: CONNECT's password is never echoed, and a long line is cut (it still runs
// whole).
std::string zaPrikaz(const RazclenjenaVrstica& r, const std::string& line) {
  if (r.ukaz != "CONNECT") return skrajsajZaIzpis(line);
  return skrajsajZaIzpis("CONNECT " + r.p1 + (r.p2.empty() ? "" : " *****") + " " + r.p3);
}

}  // namespace

bool TfmKVT::konecTeka() {
  if (!prekinilUporabnik() && !skriptaKoncana()) return false;
  if (!konecSporocen_) {
    konecSporocen_ = true;
    if (prekinilUporabnik()) {
      ui_.progress("Prekinjeno.");
    } else {
      const std::string zadnja = opisiNapak_.empty() ? std::string() : opisiNapak_.back();
      ui_.progress("the script ends here, after an error that a task could not handle: " + skrajsajZaIzpis(zadnja));
    }
  }
  return true;
}

void TfmKVT::tiAutoStartTimer() {
  tiAutoStart_ = false;
  skriptaZagnana_ = true;
  const std::string user = currUser, server = currServer, password = currPassword;
  try {
    if (currMoreInstall && p_instalacije.empty()) {
      // Several installations, but none listed: running nothing must not look like a clean run.
      ui_.showMessage("Ni instalacij v ARDO_UTIL.ARDO_INSTALATIONS: skripta se ni izvedla.");
      zabeleziNapako("Ni instalacij v ARDO_UTIL.ARDO_INSTALATIONS");
    }
    if (currMoreInstall) {
      int i = 0;
      for (const core::Instalacija& ins : std::vector<core::Instalacija>(p_instalacije)) {
        if (konecTeka()) break;
        nastaviInstalacijo(ins);
        ui_.progress("installation " + std::to_string(++i) + " of " + std::to_string(p_iMUStevecVseh) + ": " +
                     ins.bInstance + " (" + ins.bUserOmra + ")");
        IzvediSkripto();
      }
    } else {
      IzvediSkripto();
    }
  } catch (const std::exception& e) {
    // An error outside every task (a script file that cannot be read again, a login that throws): the run ends
    // here. It is reported and not waited on, so a scheduled run still ends with its exit code.
    koncajSkripto(e.what());
    konecTeka();
  }
  currUser = user;
  currServer = server;
  currPassword = password;
  // Closing the program ends the session normally, which keeps its work (see TfmConnectOn::btConnectClick),
  // also when the run ended early: what ran before was done.
  try {
    if (osOracle.connected()) osOracle.commit();
  } catch (const std::exception& e) {
    ui_.showMessage(e.what());
    zabeleziNapako(e.what());
  }
  zaprto_ = true;
}

void TfmKVT::IzvediSkripto() {
  p_replikacija = false;
  largeRBVklopljen_ = false;
  p_sl.clear();
  if ((osOracle.connected() || declRunParam) && !runParamType.empty()) {
    if (base::startsWith(runParamType, "@")) {
      naloziSkripto();
      if (runParamvalue1 != "NULL") p_sourceBase = runParamvalue1;
      if (runParamvalue2 != "NULL") p_destBase = runParamvalue2;
      currInclude = runParamvalue3;
    } else {
      p_sl.push_back(runParamType + " " + runParamvalue1 + " " + runParamvalue2 + " " + runParamvalue3);
    }
  }
  for (const std::string& line : std::vector<std::string>(p_sl)) {
    processEvents();
    if (konecTeka()) break;
    pAutomatika = true;
    izvediVrstico(line);
  }
  // A stop during the last line still ends the run as a stop.
  konecTeka();
  if (largeRBVklopljen_) {
    mmActivateLargeRB.setChecked(true);
    mmActivateLargeRBClick();
  }
}

void TfmKVT::izvediVrstico(const std::string& line) {
  const std::optional<std::string> ukazna = vrsticaZaIzvedbo(line, currInclude);
  if (!ukazna) return;
  const RazclenjenaVrstica r = razcleniVrstico(*ukazna);
  if (r.ukaz.empty()) return;
  ui_.progress(zaPrikaz(r, *ukazna));
  if (r.ukaz == "CONNECT") {
    ukazConnect(r.p1, r.p2, r.p3);
  } else if (r.ukaz == "LARGERB") {
    ukazLargeRB(r.p1);
  } else if (r.ukaz == "REFRESH") {
    ukazRefresh(r.p1);
  } else if (r.ukaz == "PREPARE") {
    ukazPrepare(r.p1);
  } else if (r.ukaz == "REPLIKACIJA") {
    ukazReplikacija();
  } else if (r.ukaz == "SQL") {
    ukazSQL(r.p1);
  } else {
    ui_.progress("unknown command, line ignored: " + skrajsajZaIzpis(r.ukaz));
  }
}

void TfmKVT::nastaviNapisPoPrijavi() {
  std::string napis = pOrgMainCaption + "       " + base::upperAscii(currUser) + "@" + base::upperAscii(currServer);
  if (aliJeVecInstacijNaTrenutniInstanci(currServer)) napis += "  (MULTIUSER) ";
  Caption.setText(napis);
}

void TfmKVT::ukazConnect(const std::string& upor, const std::string& geslo, const std::string& aliasIzSkripte) {
  const std::string alias = zamenjajBazo(aliasIzSkripte, p_sourceBase, p_destBase);
  connectGeslo(alias, upor, geslo, currPassword);
  if (!upor.empty()) currUser = upor;
  if (!alias.empty()) currServer = alias;
  if (currMoreInstall) {
    currServer = currInstanceAs;
    if (currUser == "OMRA") {
      currUser = currUserAsOmra;
      currPassword = currPassAsOmra;
    } else if (currUser == "RAVIDO") {
      currUser = currUserAsRavido;
      currPassword = currPassAsRavido;
    }
  }
  connect::TfmConnectOn dlg(*this);
  dlg.edUser.setText(currUser);
  dlg.edPassword.setText(currPassword);
  dlg.cbDatabases.setText(currServer);
  dlg.btConnectClick();
  if (!osOracle.connected()) {
    connect::TfmConnectOn shown(*this);
    ui_.showLogin(shown);
  }
  if (!osOracle.connected()) zabeleziNapako("CONNECT " + currUser + "@" + currServer + ": " + dlg.lastError());
  OmogociMenije(osOracle.connected());
  nastaviNapisPoPrijavi();
}

void TfmKVT::ukazLargeRB(const std::string& argument) {
  if (argument == "OFF") {
    mmActivateLargeRB.setChecked(true);
    largeRBVklopljen_ = false;
  } else {
    mmActivateLargeRB.setChecked(false);
    largeRBVklopljen_ = true;
  }
  mmActivateLargeRBClick();
}

void TfmKVT::zacniNalogoPorocila(const std::string& ukaz, const std::string& element, bool splosna) {
  core::NalogaPorocila n;
  n.ukaz = ukaz;
  n.element = element;
  n.splosna = splosna;
  n.instalacija = currServer;
  n.uporabnik = currUser;
  n.shema = currUserAsOmra;
  n.zacetek = env().now();
  n.samoPreverjanje = ukaz == "REFRESH" && samoPreverjanjeTeka;
  porocilo_.zacniNalogo(std::move(n));
}

void TfmKVT::izvediNalogo(bool osvezi, const std::string& element, const std::string& filter) {
  const VrstaNaloge vrsta = osvezi ? VrstaNaloge::Osvezi : VrstaNaloge::Pripravi;
  const Naloga& naloga = poisciNalogo(vrsta, element);
  const std::string ukaz = std::string(osvezi ? "REFRESH " : "PREPARE ") + element;
  zacniNalogoPorocila(osvezi ? "REFRESH" : "PREPARE", element, std::string_view(naloga.ime).empty());
  if (!naloga.izvedi) {
    const std::string opis = "Naloga ni na voljo: " + ukaz;
    ui_.showMessage(opis);
    zabeleziNapako(opis);
    porocilo_.koncajNalogo(env().now(), "not available", opis);
    return;
  }
  if (osvezi && samoPreverjanjeTeka && !imaSamoPreverjanje(element)) {
    // A dry run never writes to a target: a set that cannot only check is not run at all.
    const std::string opis = skrajsajZaIzpis(ukaz) + ": skipped, the set has no check-only mode (--check-only)";
    ui_.progress(opis);
    porocilo_.koncajNalogo(env().now(), "skipped", "the set has no check-only mode");
    return;
  }
  const int napakPrej = napakeTeka();
  std::string razlog;
  // A stop left by an earlier task is not this task's (a stop the person asked for ended the run before).
  pKonec = false;
  try {
    naloga.izvedi(*this, element, filter);
  } catch (const std::exception& e) {
    // An error the task did not handle: a later line may rely on this one, so the script ends.
    koncajSkripto(skrajsajZaIzpis(ukaz) + ": " + e.what());
    razlog = e.what();
  }
  std::string izid = "done";
  if (prekinilUporabnik()) {
    izid = "interrupted";
  } else if (pKonec) {
    // The task stopped itself (a numbering that gives no key, a No to a question): only this task ends. Its
    // stop counts as a failure of the run even when the task recorded nothing.
    if (napakeTeka() == napakPrej) zabeleziNapako(skrajsajZaIzpis(ukaz) + ": task stopped");
    ui_.progress(skrajsajZaIzpis(ukaz) + ": the task stopped before its end; the script goes on");
    pKonec = false;
    izid = "stopped";
  } else if (napakeTeka() > napakPrej) {
    izid = "failed";
  }
  if (izid != "done" && razlog.empty() && napakeTeka() > napakPrej) razlog = opisiNapak_.back();
  porocilo_.koncajNalogo(env().now(), izid, razlog);
}

void TfmKVT::ukazRefresh(const std::string& seznam) {
  for (const std::string& element : elementiOsvezitve(seznam)) {
    if (konecTeka()) break;
    izvediNalogo(true, element, {});
  }
}

void TfmKVT::ukazPrepare(const std::string& seznam) {
  p_autoPrepare = true;
  for (const std::string& element : elementiPriprave(seznam)) {
    if (konecTeka()) break;
    if (std::string_view(poisciNalogo(VrstaNaloge::Pripravi, element).ime).empty()) {
      std::string tabela, filter;
      razcleniFilter(element, tabela, filter);
      izvediNalogo(false, tabela, filter);
    } else {
      izvediNalogo(false, element, {});
    }
  }
  p_autoPrepare = true;
}

void TfmKVT::ukazReplikacija() {
  p_replikacija = true;
  currSaveDir = currReplSaveDir;
  currDirLog = currReplDirLog;
  uskladiPotiPrenosa();
  naloziZadnjeOsvezitve();
}

void TfmKVT::ukazSQL(const std::string& argument) {
  const std::string stavek = argument.size() >= 2 ? argument.substr(1, argument.size() - 2) : std::string();
  if (samoPreverjanjeTeka) {
    // A dry run never writes to a target, and a statement may write.
    ui_.progress("SQL skipped (--check-only): " + skrajsajZaIzpis(stavek));
    zacniNalogoPorocila("SQL", skrajsajZaIzpis(stavek), false);
    porocilo_.koncajNalogo(env().now(), "skipped", "a dry run runs no SQL command");
    return;
  }
  try {
    quTemporary.sqlClear();
    quTemporary.deleteVariables();
    quTemporary.sqlAdd(stavek);
    quTemporary.execute();
  } catch (const std::exception& e) {
    // The statement runs whole; the message shows a long one cut.
    const std::string opis = "NAPAKA pri izvajanju: " + skrajsajZaIzpis(stavek);
    ui_.showMessage(opis);
    ui_.progress(skrajsajZaIzpis(e.what()));
    zabeleziNapako(opis);
  }
}

}  // namespace app
