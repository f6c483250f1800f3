// The task table. Names are compared exactly: "sks" is a general table called sks, not the code lists.
// There is no scripted prepare of GRUPE023 or ANALIZEHC: such PREPARE items are general tables.
#include "app/Naloge.h"

#include "app/main.h"
#include "general/Splosno.h"
#include "sets/Grupe.h"
#include "sets/Sks.h"

namespace app {

namespace {

// Each entry does what a user would: set the page's fields, choose the menu item, press the button.
void osveziSKS(TfmKVT& kvt, const std::string&, const std::string&) {
  kvt.cbSKSsamoPreverjanje.setChecked(false);
  sets::mmOsveziSKSClick(kvt, kvt.sks);
  sets::btOsveziSKSClick(kvt, kvt.sks);
}

void pripraviSKS(TfmKVT& kvt, const std::string&, const std::string&) {
  sets::mmPripraviSKSClick(kvt, kvt.sks);
  sets::btPripravaSKSClick(kvt, kvt.sks);
}

void osveziGrupe(TfmKVT& kvt, const std::string&, const std::string&) {
  sets::mmOsveziGrupeClick(kvt, kvt.grupe);
  sets::btOsveziGrupeClick(kvt, kvt.grupe);
}

void pripraviGrupe(TfmKVT& kvt, const std::string&, const std::string&) {
  sets::mmGrupeaktivnostiClick(kvt, kvt.grupe);
  sets::btPrGrupeClick(kvt, kvt.grupe);
}

// Every other item is a general table: its structure file in the transfer directory drives the task.
void osveziSplosno(TfmKVT& kvt, const std::string& element, const std::string&) {
  general::osveziSplosnoIzSkripte(kvt, kvt.splosno, element);
}

void pripraviSplosno(TfmKVT& kvt, const std::string& element, const std::string& filter) {
  general::pripraviSplosnoIzSkripte(kvt, kvt.splosno, element, filter);
}

}  // namespace

const std::vector<Naloga>& tabelaNalog() {
  static const std::vector<Naloga> kNaloge = {
      {"SKS", VrstaNaloge::Osvezi, osveziSKS},       {"OBR", VrstaNaloge::Osvezi, nullptr},
      {"PARAM", VrstaNaloge::Osvezi, nullptr},     {"GRUPE", VrstaNaloge::Osvezi, osveziGrupe},
      {"GRUPE023", VrstaNaloge::Osvezi, nullptr},  {"PALETE", VrstaNaloge::Osvezi, nullptr},
      {"ANALIZEHC", VrstaNaloge::Osvezi, nullptr}, {"", VrstaNaloge::Osvezi, osveziSplosno},
      {"SKS", VrstaNaloge::Pripravi, pripraviSKS},     {"OBR", VrstaNaloge::Pripravi, nullptr},
      {"GRUPE", VrstaNaloge::Pripravi, pripraviGrupe},   {"PALETE", VrstaNaloge::Pripravi, nullptr},
      {"PARAM", VrstaNaloge::Pripravi, nullptr},   {"", VrstaNaloge::Pripravi, pripraviSplosno},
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

}  // namespace app
