// Logging and run reporting: the log file, run timing, the run-log table ARDO_UTIL.ARDO_KVT, the list of last
// refreshes, the messages and the review of a result file.
#include <cstdlib>

#include "base/CodePage.h"
#include "base/Env.h"
#include "base/Path.h"
#include "core/KvtState.h"
#include "core/Zamenjave.h"
#include "core/result.h"

namespace core {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
long long daysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

long long secondsOf(const base::DateTime& t) {
  return daysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600LL + t.minute * 60LL + t.second;
}

}  // namespace

int sekundeMedCasoma(const base::DateTime& from, const base::DateTime& to) {
  // The time-of-day part of the difference, as the clock of a day would show it; a negative difference
  // (the clock was set back) shows its magnitude.
  const long long diff = std::llabs(secondsOf(to) - secondsOf(from));
  return static_cast<int>(diff % 86400);
}

std::string KvtState::imeLogDatoteke() const {
  // The directory is a prefix to which the name is appended as it stands (the settings write it with its
  // trailing backslash); no separator is inserted.
  if (currMoreInstall) return currDirLog + "KVT_" + currUserAsOmra + ".LOG";
  return currDirLog + "ARDO_SYS.LOG";
}

void KvtState::DajVLog() {
  // The log is appended to; a missing log directory is made. A directory or file that cannot be written is
  // reported and counted like a failed write, never thrown: an error escaping here would end the task after
  // its data work and before its run-log row, which would then be lost.
  const std::string ime = imeLogDatoteke();
  base::TextFileWriter log(*env_);
  if (log.open(ime, base::TextFileWriter::Mode::Append).ok())
    for (const std::string& line : meDyn.lines()) log.line(line);
  if (!log.close().ok()) porociNapako("Napaka pri pisanju v: " + ime);
}

void KvtState::porociNapako(const std::string& sporocilo) {
  ui_.showMessage(sporocilo);
  zabeleziNapako(sporocilo);
}

bool KvtState::napakaZapisa(TextField& stevec, long long& stevilo, const std::string& vprasanje,
                            const std::string& sporocilo, bool vprasaj, MsgDlgType tip) {
  stevec.setText(std::to_string(++stevilo));
  porocilo_.napaka(sporocilo);
  ui_.processEvents();
  if (pAutomatika) {
    // Nobody is there to answer: the run goes on, and the operator still learns why the record failed.
    ui_.progress(sporocilo);
    return true;
  }
  if (!vprasaj) return true;
  return AMessageDlg(vprasanje, tip, mbYes | mbNo) == mrYes;
}

bool KvtState::ustvariRezultat(base::TextFileWriter& rezultat, const std::string& path) {
  const base::Status s = rezultat.open(path);
  if (s.ok()) {
    porocilo_.rezultat(base::normalizePath(path));
    return true;
  }
  ui_.showMessage("Napaka pri pisanju v: " + path);
  zabeleziNapako("Napaka pri pisanju v: " + path + " (" + s.message() + ")");
  return false;
}

bool KvtState::zapriRezultat(base::TextFileWriter& rezultat) {
  // A file that was never opened had its failure reported when it was to be created.
  if (!rezultat.isOpen()) return true;
  const base::Status s = rezultat.close();
  if (s.ok()) return true;
  ui_.showMessage("Napaka pri pisanju v: " + rezultat.path());
  zabeleziNapako("Napaka pri pisanju v: " + rezultat.path() + " (" + s.message() + ")");
  return false;
}

void KvtState::uraStart() { p_startniCas = env_->now(); }

int KvtState::uraKonec() { return sekundeMedCasoma(p_startniCas, env_->now()); }

void KvtState::shranivARDOKVT(const std::string& vrsta, const std::string& napaka) {
  if (napaka == "D") zabeleziNapako("Osveževanje " + vrsta + " z napakami");
  porocilo_.runLog(vrsta, napaka);
  if (!p_kvtShrani) return;
  quDyn1.reset();
  quDyn1.sqlAdd("select to_date(to_char(sysdate,'DD.MM.YYYY HH24:MI'),'DD.MM.YYYY HH24:MI') datum from dual  ");
  quDyn1.open();
  const std::string datum = quDyn1.fieldAsString("DATUM");
  quDyn1.close();

  quUpdateARDO_KVT.reset();
  quUpdateARDO_KVT.sqlAdd("insert into ardo_util.ardo_kvt");
  quUpdateARDO_KVT.sqlAdd("(datumkvt,user_kvt,vrstakvt,napakekvt,izvajakvt)");
  quUpdateARDO_KVT.sqlAdd("values");
  quUpdateARDO_KVT.sqlAdd("(:datumkvt,:user_kvt,:vrstakvt,:napakekvt,:izvajakvt)");
  quUpdateARDO_KVT.declareVariable("datumkvt", db::VarType::Date);
  quUpdateARDO_KVT.declareVariable("user_kvt", db::VarType::String);
  quUpdateARDO_KVT.declareVariable("vrstakvt", db::VarType::String);
  quUpdateARDO_KVT.declareVariable("napakekvt", db::VarType::String);
  quUpdateARDO_KVT.declareVariable("izvajakvt", db::VarType::Integer);
  quUpdateARDO_KVT.setVariable("datumkvt", datum);
  quUpdateARDO_KVT.setVariable("user_kvt", currUser);
  quUpdateARDO_KVT.setVariable("vrstakvt", vrsta);
  quUpdateARDO_KVT.setVariable("napakekvt", napaka);
  quUpdateARDO_KVT.setVariable("izvajakvt", uraKonec());
  quUpdateARDO_KVT.execute();
  osOracle.commit();
}

void KvtState::naloziZadnjeOsvezitve() {
  if (!p_kvtShrani) return;
  quDyn1.reset();
  quDyn1.sqlAdd(
      "select vrstakvt,to_char(datumkvt,'DD.MM.YYYY HH24:MI') datumkvt  from ardo_util.ardo_kvt vrs  where vrstaKvt "
      "in (select vrstaKvt from ardo_util.ardo_kvt group by vrstakvt)        and datumkvt=(select max(datumkvt) from "
      "ardo_util.ardo_kvt where vrstakvt=vrs.vrstaKvt            and napakekvt='N')");
  quDyn1.open();
  for (; !quDyn1.eof(); quDyn1.next()) {
    ++p_refrZadnji;
    p_zadnjeOsvezitve.emplace_back(quDyn1.fieldAsString("VRSTAKVT"), quDyn1.fieldAsString("DATUMKVT"));
  }
  quDyn1.close();
}

std::string KvtState::najdizadnjiRefresh(const std::string& vrsta) const {
  for (const auto& [kind, when] : p_zadnjeOsvezitve)
    if (kind == vrsta) return when;
  return "1.1.1900";
}

void KvtState::infoMessage(const std::string& niz) {
  if (!pAutomatika) ui_.showMessage(niz);
}

int KvtState::AMessageDlg(const std::string& text, MsgDlgType type, MsgDlgButtons buttons, int helpContext) {
  return ui_.messageDlg(buildMessageDialog(options_.appTitle, text, type, buttons, helpContext));
}

void KvtState::pregledRezultata(const std::string& fileName) {
  // The message names the file as the task gave it, not as this system resolved it.
  core::pregledRezultata(ui_, *env_, fileName, base::resolveNoCase(fileName, env_));
}

void KvtState::initLogParam() {
  if (!osOracle.connected()) return;
  try {
    quDyn1.reset();
    quDyn1.sqlAdd(zamenjave("begin "));
    quDyn1.sqlAdd(zamenjave(" omra.pckLogParam.initParam('ARD'); "));
    quDyn1.sqlAdd(zamenjave("end; "));
    quDyn1.execute();
  } catch (const std::exception&) {
    // The log-parameter package is optional for this system: a failure changes nothing of the transfer.
  }
}

std::string KvtState::zamenjave(const std::string& niz, const std::string& tip) const {
  if (tip != "SQL") return niz;
  return zamenjaveSQL(niz, currUserAsOmra, currUserAsRavido);
}

}  // namespace core
