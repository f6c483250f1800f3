// Installations: the marker file vecInstalacij, the installations table ARDO_UTIL.ARDO_INSTALATIONS and the
// current installation's schema users.
#include "base/Path.h"
#include "base/Text.h"
#include "core/KvtState.h"
#include "core/result.h"

namespace core {

// The marker file is looked for in the work directory (or "." when none is set), its name matched
// without regard to case; no file means false.
bool KvtState::aliJeVecInstacijNaTrenutniInstanci(const std::string& instanca) {
  const std::string key = base::upperAscii(instanca) + "=";
  const std::string dir = options_.workDir.empty() ? std::string(".") : options_.workDir;
  const auto name = base::findFileNoCase(dir, "vecInstalacij", env_);
  if (!name) return false;
  std::vector<std::string> lines;
  std::string error;
  if (!readTextLines(*env_, base::joinPath(dir, *name), &lines, UINT64_MAX, &error)) {
    // Not knowing whether the database hosts several installations is not the same as knowing it does not.
    ui_.showMessage("Napaka pri branju: " + error);
    zabeleziNapako("Napaka pri branju: vecInstalacij");
    return false;
  }
  meMU.setLines(lines);
  // The first line starting with the upper-cased alias and "=" decides, true when it contains TRUE
  // anywhere: for alias prod, "PROD=true" gives true and later lines for prod are never read.
  for (const std::string& line : lines) {
    const std::string upper = base::upperAscii(line);
    if (base::startsWith(upper, key)) return upper.find("TRUE") != std::string::npos;
  }
  return false;
}

// The defaults stand unless several installations are set; then the first row for the current user
// overrides all three, and no row keeps the defaults.
void KvtState::NapolniMUuser() {
  currInstanceAs = currServer;
  currUserAsOmra = "OMRA";
  currUserAsRavido = "RAVIDO";
  if (!currMoreInstall) return;
  quDyn.reset();
  // The user name is bound, never pasted into the text.
  quDyn.sqlAdd("select * from ARDO_UTIL.ARDO_INSTALATIONS where userName=:userName");
  quDyn.declareVariable("userName", db::VarType::String);
  quDyn.setVariable("userName", currUser);
  quDyn.open();
  if (!quDyn.eof()) {
    currInstanceAs = quDyn.fieldAsString("INSTANCE");
    currUserAsOmra = quDyn.fieldAsString("USER_OMRA");
    currUserAsRavido = quDyn.fieldAsString("USER_RAVIDO");
  }
  quDyn.close();
}

void KvtState::naloziInstalacije() {
  // Reset together with the list, so after a full read p_iMUStevecVseh equals the number of rows
  // in p_instalacije.
  p_iMUStevecVseh = 0;
  p_instalacije.clear();
  quDyn.reset();
  quDyn.sqlAdd("select * from ARDO_UTIL.ARDO_INSTALATIONS order by userIndex");
  quDyn.open();
  for (; !quDyn.eof(); quDyn.next()) {
    Instalacija ins;
    ins.bUserOmra = quDyn.fieldAsString("USER_OMRA");
    ins.bPassOmra = quDyn.fieldAsString("PASS_OMRA");
    ins.bUserRavido = quDyn.fieldAsString("USER_RAVIDO");
    ins.bPassRavido = quDyn.fieldAsString("PASS_RAVIDO");
    ins.bInstance = quDyn.fieldAsString("INSTANCE");
    ins.bUserIndex = static_cast<int>(quDyn.fieldAsInteger("USERINDEX"));
    ins.bScriptStatus = quDyn.fieldAsString("LASTSCRIPTSTATUS");
    p_instalacije.push_back(std::move(ins));
    ++p_iMUStevecVseh;
  }
  quDyn.close();
}

// The installation's alias also becomes the server, so a later ShraniNastavitev stores it and the
// login dialog preselects it.
void KvtState::nastaviInstalacijo(const Instalacija& ins) {
  currUserIndex = ins.bUserIndex;
  currInstanceAs = ins.bInstance;
  currUserAsOmra = ins.bUserOmra;
  currPassAsOmra = ins.bPassOmra;
  currUserAsRavido = ins.bUserRavido;
  currPassAsRavido = ins.bPassRavido;
  currServer = ins.bInstance;
}

}  // namespace core
