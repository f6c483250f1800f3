// TfmNastavi (see Nastavi.h).
#include "general/Nastavi.h"

#include <cctype>

#include "base/Path.h"
#include "base/Text.h"
#include "core/KvtState.h"
#include "general/Splosno.h"

namespace general {

TfmNastavi::TfmNastavi(core::KvtState& kvt, Splosno& sp)
    : UrejevalnikStrukture(kvt, sp, {"PR", "UPD", "Kolona", "Tip", "Dol", "Dec", "Null", "odv-kolona", "odv-tabela"}) {
  meAuto.setVisible(false);
}

std::string TfmNastavi::base_trim(const std::string& s) { return base::trim(s); }

void TfmNastavi::FormCreate() {
  UrejevalnikStrukture::FormCreate();
  cbUpor.setText(kvt_.currOwner);
  if (!kvt_.currOwner.empty()) trenUser = kvt_.currOwner;
}

void TfmNastavi::cbUporExit() {
  cbUpor.setText(upper(cbUpor.text()));
  trenUser = cbUpor.text();
}

// The field is looked for as a substring of each key line, so an auto field ID is also refused
// when the key holds CODE_ID. A refused field is cleared.
void TfmNastavi::cbAutoExit() {
  const std::string polje = base::trim(cbAuto.text());
  if (polje.empty()) return;
  for (const std::string& line : meKljuc.lines())
    if (line.find(polje) != std::string::npos) {
      kvt_.ui().showMessage("Polje za automatsko številčenje ne sme biti v ključu !");
      cbAuto.setText("");
      cbAutoChange();
      return;
    }
}

void TfmNastavi::napolniMrezo() {
  const std::string tabela = cbTabele.text();
  std::string stevilka;
  const auto digit = tabela.find_first_of("0123456789");
  // Takes three characters from the first digit, but only when at least one character follows that
  // digit. PR908CXR gives 908, so SIFRA908 and STAT_908; T1 gives nothing, so SIFRA and STAT_.
  if (digit != std::string::npos && digit + 1 < tabela.size()) stevilka = tabela.substr(digit, 3);
  const std::string sifra = "SIFRA" + stevilka, stat = "STAT_" + stevilka;

  const auto kolone = preberiKolone();
  sgCol.setDataRows(0);
  sgCol.setDataRows(static_cast<int>(kolone.size()));
  // The list starts with an empty entry, so the combo box also offers no auto field.
  std::vector<std::string> auto_{""};
  std::string kljuc, predlogAuto;
  for (std::size_t i = 0; i < kolone.size(); ++i) {
    const KolonaSlovarja& k = kolone[i];
    const int r = static_cast<int>(i) + 1;
    // DATUMIPL and USER_IPL are preselected only under replication.
    const bool prenese = !((k.ime == "DATUMIPL" || k.ime == "USER_IPL") && !kvt_.currReplikacija);
    vrsticaIzSlovarja(r, k, prenese, 19);
    sgCol.setCell(kNull, r, k.nullable);
    auto_.push_back(k.ime);
    // The last CODE_ column seen becomes the proposed key; when there is none, the first column is
    // used.
    if (base::startsWith(k.ime, "CODE_")) kljuc = k.ime + " " + k.tip;
    if (k.ime == sifra) {
      if (k.tip == "NUMBER") predlogAuto = k.ime;
      sgCol.setCell(kPR, r, " ");
      sgCol.setCell(kUPD, r, " ");
    } else if (k.ime == stat) {
      sgCol.setCell(kPR, r, "+");
      sgCol.setCell(kUPD, r, kvt_.currReplikacija ? "+" : " ");
    }
  }
  if (kljuc.empty() && !kolone.empty()) kljuc = kolone[0].ime + " " + kolone[0].tip;
  cbAuto.setItems(auto_);
  meKljuc.setLines(kljuc.empty() ? std::vector<std::string>{} : std::vector<std::string>{kljuc});
  // A key that holds the SIFRA column needs no automatic numbering. Otherwise the numeric SIFRA
  // column is proposed, together with a block that fetches the table's sequence.
  if (!kljuc.empty() && kljuc.find(sifra) != std::string::npos) {
    cbAuto.setText("");
    meAuto.clear();
  } else {
    cbAuto.setText(predlogAuto);
    meAuto.setLines({"begin", ":naslednji:=", "   omra.getSequence('" + upper(tabela) + "');", "end;"});
  }
  cbAutoChange();
}

// Key columns are first forced into the transfer and out of updates. The text then holds TABELA,
// optional KLJUC and AUTO lines, and STRUKTURA. After that comes one line per chosen column: name,
// U, type, width, decimals, an empty part, then the reference column and table.
bool TfmNastavi::sestavi() {
  for (const std::string& line : meKljuc.lines()) {
    // The key name is the text before the first space, matching the "NAME TYPE" lines that
    // napolniMrezo writes.
    const std::string ime = base::trim(line.substr(0, line.find(' ')));
    for (int r = 1; r < sgCol.rowCount(); ++r)
      if (sgCol.cell(kKolona, r) == ime) {
        sgCol.setCell(kPR, r, "+");
        sgCol.setCell(kUPD, r, " ");
      }
  }
  std::vector<std::string> text{"TABELA=" + cbUpor.text() + "." + cbTabele.text()};
  std::vector<std::string> kljuci;
  for (const std::string& line : meKljuc.lines())
    if (!base::trim(line).empty()) kljuci.push_back(base::trim(line));
  if (!kljuci.empty()) text.push_back("KLJUC=" + base::join(kljuci, ","));
  if (!base::trim(cbAuto.text()).empty()) text.push_back("AUTO=" + cbAuto.text() + " " + base::join(meAuto.lines(), ""));
  text.push_back("STRUKTURA");
  // POPRAVI is already a DBF definition: it does not pass the type mapping (where "C" would read as CLOB).
  prAStr.push_back({"POPRAVI", "C", 1, 0});
  prPoz = 0;
  prMastStr.clear();
  for (int r = 1; r < sgCol.rowCount(); ++r) {
    if (sgCol.cell(kPR, r) != "+") continue;
    int dolz = 0, dec = 0;
    if (!mere(r, dolz, dec)) {
      meStr.setLines(text);
      return false;
    }
    const std::string tip = tipVrstice(r), odvK = sgCol.cell(kOdvKolona, r), odvT = sgCol.cell(kOdvTabela, r);
    text.push_back(sgCol.cell(kKolona, r) + "," + (sgCol.cell(kUPD, r) == "+" ? "U" : "") + "," + tip + "," +
                   sgCol.cell(kDol, r) + "," + sgCol.cell(kDec, r) + ",," + odvK + "," + odvT);
    dodajDefinicijo(sgCol.cell(kKolona, r), tip, dolz, dec);
    if (base::trim(odvT).empty()) continue;
    prMastStr.push_back(odvT);
    dbf::TXBase& ta = sp_.tabele.tmpDataSet;
    // For each referenced table, its transfer file is opened. A missing file only gives a message,
    // and the row still counts.
    if (!odpriDBF(kvt_, ta, odvT, "")) {
      kvt_.ui().showMessage("Pripravi tabelo " + odvT + " s poljem " + odvK);
      continue;
    }
    // The reference is checked against the referenced transfer file for real.
    for (const std::string& polje : {sgCol.cell(kKolona, r), odvK})
      if (ta.GetFieldNumberFromName(upper(polje.substr(0, 10))) == 0)
        kvt_.ui().showMessage("MASTER/DETAIL    polje " + polje + " NE OBSTAJA!");
    zapriTiho(ta);
  }
  // More than four references only give a warning; the structure is still composed and true is
  // returned.
  if (prMastStr.size() > 4) kvt_.ui().showMessage("PREVEČ MASTER/DETAIL polj (>4)");
  meStr.setLines(text);
  return true;
}

// Warns, without blocking the save, about each referenced table whose .dbf is not found in
// currSaveDir. The lookup ignores the case of the name.
void TfmNastavi::predShranjevanjem() {
  std::string manjkajo;
  for (const std::string& t : prMastStr)
    if (!base::fileExists(base::resolveNoCase(base::joinPath(kvt_.currSaveDir, t + ".dbf"), &kvt_.env()), &kvt_.env()))
      manjkajo += t + "\r\n\r\n";
  if (!manjkajo.empty())
    kvt_.ui().showMessage("OPOZORILO :\r\n\r\nPotrebno je kreirati Master/Detail tabele :\r\n\r\n" + manjkajo);
}

void TfmNastavi::poOdprtju(const std::string& fileName) {
  const Struktura& s = sp_.struktura;
  std::vector<std::string> kljuci;
  for (int i = 0; i < s.steviloKljucev(); ++i) kljuci.push_back(s.aKljuc[i].imePolja + " " + s.aKljuc[i].tipPolja);
  meKljuc.setLines(kljuci);
  cbAuto.setText(s.poljeAuto);
  meAuto.setLines(s.sekAuto.empty() ? std::vector<std::string>{} : std::vector<std::string>{s.sekAuto});
  cbAutoChange();
  // A file name containing .MST, in any case, marks the structure as a detail.
  sp_.tabPrSplosne.cbDetail.setChecked(upper(fileName).find(".MST") != std::string::npos);
}

}  // namespace general
