// The task table. Names are compared exactly: "sks" is a general table called sks, not the code lists.
// There is no scripted prepare of GRUPE023 or ANALIZEHC: such PREPARE items are general tables.
#include "app/Naloge.h"

#include "app/main.h"
#include "general/Splosno.h"
#include "sets/AnalizeHC.h"
#include "sets/Palete.h"
#include "sets/Obr.h"
#include "sets/Param.h"
#include "sets/Grupe.h"
#include "sets/Grupe023.h"
#include "sets/Sks.h"

namespace app {

namespace {

// Each entry does what a user would: set the page's fields, choose the menu item, press the button.
void osveziSKS(TfmKVT& kvt, const std::string&, const std::string&) {
  kvt.cbSKSsamoPreverjanje.setChecked(false);
  if (kvt.samoPreverjanjeTeka) kvt.cbSKSsamoPreverjanje.setChecked(true);
  sets::mmOsveziSKSClick(kvt, kvt.sks);
  sets::btOsveziSKSClick(kvt, kvt.sks);
}

void pripraviSKS(TfmKVT& kvt, const std::string&, const std::string&) {
  sets::mmPripraviSKSClick(kvt, kvt.sks);
  sets::btPripravaSKSClick(kvt, kvt.sks);
}

// The analysis definitions are refreshed as the page's button does (its check-only box as the page has it).
void osveziAnalize(TfmKVT& kvt, const std::string&, const std::string&) {
  if (kvt.samoPreverjanjeTeka) kvt.analize.tabOsveziAnaMedHC.cbAHCTest.setChecked(true);
  sets::mmAnalizemedpodatkovOsvClick(kvt, kvt.analize);
  sets::btAHCOsveziClick(kvt, kvt.analize);
}

// Palettes always work in the transfer directory; the prepare takes "xp_palet.str" as the menu item loads it.
void osveziPalete(TfmKVT& kvt, const std::string&, const std::string&) {
  sets::mmOsveziPaleteClick(kvt, kvt.palete);
  sets::btOsvPALClick(kvt, kvt.palete);
}

void pripraviPalete(TfmKVT& kvt, const std::string&, const std::string&) {
  sets::mmPrPaleteClick(kvt, kvt.palete);
  sets::btPrPalClick(kvt, kvt.palete);
}

void osveziOBR(TfmKVT& kvt, const std::string&, const std::string&) {
  kvt.cbOBRsamoPreverjanje.setChecked(false);
  if (kvt.samoPreverjanjeTeka) kvt.cbOBRsamoPreverjanje.setChecked(true);
  sets::mmOsveziObrClick(kvt, kvt.obr);
  sets::btOsveziOBRClick(kvt, kvt.obr);
}

void pripraviOBR(TfmKVT& kvt, const std::string&, const std::string&) {
  sets::mmPripraviObrazciClick(kvt, kvt.obr);
  sets::btPripraviObrClick(kvt, kvt.obr);
}

// A scripted refresh writes: the box the parameters' refresh reads is its own page's, so that is the one
// unticked (unticking only the report forms' box would leave a ticked one in force).
void osveziPARAM(TfmKVT& kvt, const std::string&, const std::string&) {
  kvt.cbOBRsamoPreverjanje.setChecked(false);
  kvt.param.tabOsveziParametri.cbOsveziParametri.setChecked(false);
  if (kvt.samoPreverjanjeTeka) kvt.param.tabOsveziParametri.cbOsveziParametri.setChecked(true);
  sets::mmOsveziParametriClick(kvt, kvt.param);
  sets::btOsveziParamClick(kvt, kvt.param);
}

void pripraviPARAM(TfmKVT& kvt, const std::string&, const std::string&) {
  sets::mmPripraviParametriClick(kvt, kvt.param);
  sets::btPripravaParClick(kvt, kvt.param);
}

void osveziGrupe(TfmKVT& kvt, const std::string&, const std::string&) {
  sets::mmOsveziGrupeClick(kvt, kvt.grupe);
  sets::btOsveziGrupeClick(kvt, kvt.grupe);
}

void pripraviGrupe(TfmKVT& kvt, const std::string&, const std::string&) {
  sets::mmGrupeaktivnostiClick(kvt, kvt.grupe);
  sets::btPrGrupeClick(kvt, kvt.grupe);
}

// A scripted refresh of groups 023 writes: the page's check-only box is unticked (ticked again for a dry run).
void osveziGrupe023(TfmKVT& kvt, const std::string&, const std::string&) {
  kvt.grupe023.TabOsvezi023.cb023SamoPreverjanje.setChecked(false);
  if (kvt.samoPreverjanjeTeka) kvt.grupe023.TabOsvezi023.cb023SamoPreverjanje.setChecked(true);
  sets::mmGrupe023Click(kvt, kvt.grupe023);
  sets::btOsvezi023Click(kvt, kvt.grupe023);
}

// Every other item is a general table: its structure file in the transfer directory drives the task.
void osveziSplosno(TfmKVT& kvt, const std::string& element, const std::string&) {
  if (kvt.samoPreverjanjeTeka) kvt.cbSamoPregled.setChecked(true);
  general::osveziSplosnoIzSkripte(kvt, kvt.splosno, element);
}

void pripraviSplosno(TfmKVT& kvt, const std::string& element, const std::string& filter) {
  general::pripraviSplosnoIzSkripte(kvt, kvt.splosno, element, filter);
}

}  // namespace

const std::vector<Naloga>& tabelaNalog() {
  static const std::vector<Naloga> kNaloge = {
      {"SKS", VrstaNaloge::Osvezi, osveziSKS},           {"OBR", VrstaNaloge::Osvezi, osveziOBR},
      {"PARAM", VrstaNaloge::Osvezi, osveziPARAM},       {"GRUPE", VrstaNaloge::Osvezi, osveziGrupe},
      {"GRUPE023", VrstaNaloge::Osvezi, osveziGrupe023},    {"PALETE", VrstaNaloge::Osvezi, osveziPalete},
      {"ANALIZEHC", VrstaNaloge::Osvezi, osveziAnalize}, {"", VrstaNaloge::Osvezi, osveziSplosno},
      {"SKS", VrstaNaloge::Pripravi, pripraviSKS},       {"OBR", VrstaNaloge::Pripravi, pripraviOBR},
      {"GRUPE", VrstaNaloge::Pripravi, pripraviGrupe},   {"PALETE", VrstaNaloge::Pripravi, pripraviPalete},
      {"PARAM", VrstaNaloge::Pripravi, pripraviPARAM},   {"", VrstaNaloge::Pripravi, pripraviSplosno},
  };
  return kNaloge;
}

const Naloga& poisciNalogo(VrstaNaloge vrsta, const std::string& element) {
  const Naloga* splosna = nullptr;
  for (const Naloga& n : tabelaNalog()) {
    if (n.vrsta != vrsta) continue;
    if (element == n.ime && !element.empty()) return n;
    if (std::string_view(n.ime).empty()) splosna = &n;
  }
  return *splosna;
}

bool imaSamoPreverjanje(const std::string& element) {
  return element != "GRUPE" && element != "PALETE";
}

}  // namespace app
