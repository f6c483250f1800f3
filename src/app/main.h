// TfmKVT: the main window's core, without widgets. It builds on the shared state (core::KvtState) and adds
// what only the top knows: start-up (FormCreate, PreberiNastavitev), the first activation (directory checks,
// the first script line, the login, the installations), the login flow (PokaziPrijavo, connectGeslo), the
// settings page's "Shrani", and the script runner (tiAutoStartTimer, IzvediSkripto and its commands) with
// the task table of app/Naloge.h.
//
// A front end drives it in the order of an event loop: FormCreate(params), FormActivate(), then, when
// tiAutoStartEnabled(), tiAutoStartTimer() (500 ms later in a window; at once headless). zaprto() says the
// window has closed itself: after a failed first login, or after the script ran to its end.
//
// Contract: failures are reported through the Ui and counted in the run's error tally. Three ways a task can
// end early, and what the runner does with each:
//   - the person asked for a stop ("Prekini", Ctrl+C: prekinilUporabnik()): the run ends after the task;
//   - an error escaped the task (it called koncajSkripto, or an exception left it): the run ends after the task;
//   - the task stopped itself (it set pKonec: a numbering that gives no key, a No to a question): only that
//     task ends; the script goes on with the next item and line, and the run counts as failed.
// A script run always ends by closing the window (zaprto()), so a scheduled run never waits for a person.
#pragma once

#include <string>
#include <vector>

#include "app/Skripta.h"
#include "connect/Secrets.h"
#include "connect/aKript.h"
#include "core/KvtState.h"
#include "general/Splosno.h"
#include "sets/AnalizeHC.h"
#include "sets/Palete.h"
#include "sets/Obr.h"
#include "sets/Param.h"
#include "sets/Grupe.h"
#include "sets/Grupe023.h"
#include "sets/Sks.h"

namespace app {

class TfmKVT : public core::KvtState {
 public:
  TfmKVT(core::Ui& ui, core::KvtOptions options, connect::DeploymentSecrets secrets = {});

  // ---- start-up and activation ----
  void FormCreate(const std::vector<std::string>& params);
  void PreberiNastavitev();
  void FormActivate();
  void PokaziPrijavo();
  void connectGeslo(const std::string& instanca, const std::string& upor, const std::string& sGeslo,
                    std::string& geslo);
  void btNShraniClick();
  void mmKonecClick() { zaprto_ = true; }
  bool zaprto() const { return zaprto_; }
  // The script file named by the call parameters could not be read at the first activation.
  bool skriptaNeberljiva() const { return skriptaNeberljiva_; }
  // The run was cut short: an error escaped a task, or "Prekini" (Ctrl+C) stopped it.
  bool tekPrekinjen() const { return prekinilUporabnik() || skriptaKoncana(); }
  // The auto-start timer ran the script (the first login succeeded).
  bool skriptaZagnana() const { return skriptaZagnana_; }

  // ---- the script runner ----
  bool tiAutoStartEnabled() const { return tiAutoStart_; }
  void tiAutoStartTimer();
  void IzvediSkripto();
  // One script line as written (comment, tagged or command line).
  void izvediVrstico(const std::string& line);

  // ---- commands ----
  void ukazConnect(const std::string& upor, const std::string& geslo, const std::string& alias);
  void ukazLargeRB(const std::string& argument);
  void ukazRefresh(const std::string& seznam);
  void ukazPrepare(const std::string& seznam);
  void ukazReplikacija();
  void ukazSQL(const std::string& argument);

  // ---- a dry run (velaris-cli --check-only) ----
  // Every REFRESH only checks: the runner ticks the check-only box of each set and general table after its
  // own clearing of it; a set without a check-only mode (the groups, the palettes) is not run and is
  // reported as skipped, and so is every SQL command. PREPARE items run as usual (they write transfer files,
  // not the target). Set by the front end before FormCreate.
  bool samoPreverjanjeTeka = false;

  // ---- pages of the tasks ----
  general::Splosno splosno{*this};  // general tables: tabPrSplosne, tabOsSplosno, the structure in work
  sets::Sks sks;                    // common code lists: tabPripravaSKS, tabOsveziSKS
  sets::AnalizeHC analize;          // analysis definitions: tabPrAnaMedHC, tabOsveziAnaMedHC
  sets::Palete palete;              // palettes: tabPrPalete, tabOsvPal
  sets::Obr obr;                    // report forms: tabPripravaObr, tabOsveziOBR
  sets::Param param;                // parameters: tabPripravaParametri, tabOsveziParametri
  sets::Grupe grupe;                // groups and activities: tabPrGrupe, tabOsveziGrupe
  sets::Grupe023 grupe023;          // groups 023: tabPripr023, TabOsvezi023

  const connect::TKript& kript() const { return kript_; }
  const connect::DeploymentSecrets& secrets() const { return secrets_; }

 private:
  // The password stored for a user on an alias ("" when none or when it cannot be read, which is reported).
  std::string shranjenoGeslo(const std::string& instanca, const std::string& upor);
  // Reads the script file of the "@" forms into p_sl; throws std::runtime_error with a clear text.
  void naloziSkripto();
  void nastaviNapisPoPrijavi();
  void izvediNalogo(bool osvezi, const std::string& element, const std::string& filter);
  // Opens the run report's entry of a task (core::PorociloTeka) with who and where it runs.
  void zacniNalogoPorocila(const std::string& ukaz, const std::string& element, bool splosna);
  // The run must end now (a stop the person asked for, or an error that escaped a task); says so once.
  bool konecTeka();

  connect::DeploymentSecrets secrets_;
  connect::TKript kript_;
  bool tiAutoStart_ = false;
  bool zaprto_ = false;
  bool skriptaNeberljiva_ = false;
  bool skriptaZagnana_ = false;
  bool konecSporocen_ = false;
  bool largeRBVklopljen_ = false;  // this script switched the large rollback segment on
};

}  // namespace app
