// TfmNastMast (see NastMast.h).
#include "general/NastMast.h"

#include "base/Text.h"
#include "core/KvtState.h"

namespace general {

TfmNastMast::TfmNastMast(core::KvtState& kvt, Splosno& sp)
    : UrejevalnikStrukture(kvt, sp, {"PR", "UPD", "Kolona", "Tip", "Dol", "Dec"}) {}

void TfmNastMast::napolniMrezo() {
  const std::string tabela = cbTabele.text();
  // The key column's name takes three characters after the first two of the table name: PR908CXR
  // gives SIFRA908, and a name of two characters or fewer gives plain SIFRA.
  const std::string sifra = "SIFRA" + (tabela.size() > 2 ? tabela.substr(2, 3) : std::string());
  const auto kolone = preberiKolone();
  sgCol.setDataRows(0);
  sgCol.setDataRows(static_cast<int>(kolone.size()));
  for (std::size_t i = 0; i < kolone.size(); ++i) {
    const KolonaSlovarja& k = kolone[i];
    const int r = static_cast<int>(i) + 1;
    // Every row is preselected except DATUMIPL, USER_IPL and a numeric SIFRA column.
    const bool prenese = k.ime != "DATUMIPL" && k.ime != "USER_IPL" && !(k.ime == sifra && k.tip == "NUMBER");
    vrsticaIzSlovarja(r, k, prenese, 10);
  }
}

// Only rows marked "+" in PR add a line "column,U or empty,type,width,,,,". When mere rejects a
// row, the lines built so far are shown and false is returned.
bool TfmNastMast::sestavi() {
  std::vector<std::string> text{"TABELA=" + cbUpor.text() + "." + cbTabele.text(), "STRUKTURA"};
  for (int r = 1; r < sgCol.rowCount(); ++r) {
    if (sgCol.cell(kPR, r) != "+") continue;
    int dolz = 0, dec = 0;
    if (!mere(r, dolz, dec)) {
      meStr.setLines(text);
      return false;
    }
    const std::string tip = tipVrstice(r);
    text.push_back(sgCol.cell(kKolona, r) + "," + (sgCol.cell(kUPD, r) == "+" ? "U" : "") + "," + tip + "," +
                   sgCol.cell(kDol, r) + ",,,,");
    dodajDefinicijo(sgCol.cell(kKolona, r), sgCol.cell(kTip, r), dolz, dec);
  }
  meStr.setLines(text);
  return true;
}

}  // namespace general
