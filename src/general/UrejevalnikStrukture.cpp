// The shared part of the structure editors (see UrejevalnikStrukture.h).
#include "general/UrejevalnikStrukture.h"

#include <memory>

#include "base/CodePage.h"
#include "base/Env.h"
#include "base/Path.h"
#include "base/Text.h"
#include "core/KvtState.h"
#include "core/Zamenjave.h"
#include "general/Splosno.h"

namespace general {

// Row 0 is the heading row, so every data row is later made as wide as the headings given here.
GridField::GridField(std::string name, std::vector<std::string> headings) : FieldBase(std::move(name)) {
  cells_.push_back(std::move(headings));
}

void GridField::setDataRows(int rows) {
  // The size counts the heading row as well: setDataRows(3) leaves four rows. Added rows are empty
  // and as wide as row 0, while rows that stay keep their text, so a call with 0 followed by one
  // with n leaves n empty rows. Observers are notified even when the size does not change.
  cells_.resize(static_cast<std::size_t>(rows) + 1, std::vector<std::string>(cells_[0].size()));
  notify();
}

void GridField::setCell(int col, int row, std::string text) {
  // The at() calls throw std::out_of_range for a cell outside the grid; the grid never grows here.
  std::string& c = cells_.at(row).at(col);
  // Writing the text a cell already holds notifies nobody, so a widget that writes the same value
  // back cannot start a loop.
  if (c == text) return;
  c = std::move(text);
  notify();
}

UrejevalnikStrukture::UrejevalnikStrukture(core::KvtState& kvt, Splosno& sp, std::vector<std::string> headings)
    : sgCol("sgCol", std::move(headings)),
      kvt_(kvt),
      sp_(sp),
      quUporabniki_(kvt.osOracle),
      quTabele_(kvt.osOracle),
      quKolone_(kvt.osOracle) {
  quUporabniki_.sqlAdd("select username from all_users");
  quUporabniki_.sqlAdd("order by userName");
  quTabele_.sqlAdd("select table_name from all_tables where owner=:upor");
  quTabele_.sqlAdd("order by table_name");
  // The bind variables are set before each open, in cbTabeleEnter and preberiKolone.
  quTabele_.declareVariable("upor", db::VarType::String);
  quKolone_.sqlAdd("select * from all_tab_columns where owner=:upor and table_name=:tabela");
  quKolone_.sqlAdd("order by column_id");
  quKolone_.declareVariable("upor", db::VarType::String);
  quKolone_.declareVariable("tabela", db::VarType::String);
}

std::string UrejevalnikStrukture::upper(const std::string& s) { return base::upperAscii(s); }

void UrejevalnikStrukture::FormCreate() {
  std::vector<std::string> users;
  try {
    quUporabniki_.open();
    for (; !quUporabniki_.eof(); quUporabniki_.next()) users.push_back(quUporabniki_.fieldAsString("USERNAME"));
    quUporabniki_.close();
  } catch (const db::Error&) {
    // On a failure, names already read are dropped, so the owner list is either complete or empty,
    // and no message is shown.
    users.clear();
    quUporabniki_.close();
  }
  cbUpor.setItems(users);
  pcNastavi.setText(kTabNastavi);
}

void UrejevalnikStrukture::cbTabeleEnter() {
  // trenTabeleUser records the owner the list was last loaded for, so entering the combo again for
  // the same owner does not rerun the query. It is set even after a failed load, so an empty list
  // is not retried until the owner changes.
  if (trenUser == trenTabeleUser) return;
  std::vector<std::string> tables;
  try {
    quTabele_.close();
    quTabele_.setVariable("upor", trenUser);
    quTabele_.open();
    for (; !quTabele_.eof(); quTabele_.next()) tables.push_back(quTabele_.fieldAsString("TABLE_NAME"));
    quTabele_.close();
  } catch (const db::Error&) {
    tables.clear();
    quTabele_.close();
  }
  cbTabele.setItems(tables);
  trenTabeleUser = trenUser;
}

std::vector<UrejevalnikStrukture::KolonaSlovarja> UrejevalnikStrukture::preberiKolone() {
  std::vector<KolonaSlovarja> out;
  try {
    quKolone_.close();
    quKolone_.setVariable("upor", trenUser);
    quKolone_.setVariable("tabela", cbTabele.text());
    quKolone_.open();
    for (; !quKolone_.eof(); quKolone_.next()) {
      KolonaSlovarja k;
      k.ime = quKolone_.fieldAsString("COLUMN_NAME");
      k.tip = quKolone_.fieldAsString("DATA_TYPE");
      k.nullable = quKolone_.fieldAsString("NULLABLE");
      // Precision and scale stay -1 when the dictionary holds null. vrsticaIzSlovarja uses that
      // value to choose how the width is derived.
      if (!quKolone_.fieldIsNull("DATA_PRECISION")) k.precision = quKolone_.fieldAsInteger("DATA_PRECISION");
      if (!quKolone_.fieldIsNull("DATA_SCALE")) k.scale = quKolone_.fieldAsInteger("DATA_SCALE");
      k.dolzina = quKolone_.fieldAsInteger("DATA_LENGTH");
      out.push_back(k);
    }
    quKolone_.close();
  } catch (const db::Error&) {
    quKolone_.close();
    // Columns read before the failure are discarded, so the caller sees an empty list rather than
    // a partial one.
    out.clear();
  }
  return out;
}

void UrejevalnikStrukture::vrsticaIzSlovarja(int r, const KolonaSlovarja& k, bool prenese, int sirinaDatuma) {
  sgCol.setCell(kPR, r, prenese ? "+" : " ");
  sgCol.setCell(kUPD, r, prenese ? "+" : " ");
  sgCol.setCell(kKolona, r, k.ime);
  sgCol.setCell(kTip, r, k.tip);
  // Examples: NUMBER(10,2) gives width 11 and decimals "2"; NUMBER(5,0) gives 5 and "0", because a
  // scale of 0 adds nothing. A VARCHAR2 with length 40 and null precision gives 40 and an empty
  // decimals cell. A DATE with null precision gives sirinaDatuma.
  const long long dol =
      k.precision >= 0 ? k.precision + (k.scale >= 1 ? 1 : 0) : (k.tip == "DATE" ? sirinaDatuma : k.dolzina);
  sgCol.setCell(kDol, r, std::to_string(dol));
  sgCol.setCell(kDec, r, k.scale >= 0 ? std::to_string(k.scale) : std::string());
}

void UrejevalnikStrukture::cbTabeleChange() { napolniMrezo(); }

void UrejevalnikStrukture::sgColClick(int col, int row) {
  // Only data rows in the PR and UPD columns react; the heading row and every other column are
  // ignored.
  if (row < 1 || row >= sgCol.rowCount() || (col != kPR && col != kUPD)) return;
  // Any text other than "+" counts as unmarked, so a click on it sets the mark.
  const bool set = sgCol.cell(col, row) != "+";
  sgCol.setCell(col, row, set ? "+" : " ");
  // These two lines keep the rule that UPD implies PR: marking UPD marks PR too, and clearing PR
  // clears UPD.
  if (col == kUPD && set) sgCol.setCell(kPR, row, "+");
  if (col == kPR && !set) sgCol.setCell(kUPD, row, " ");
}

std::string UrejevalnikStrukture::tipVrstice(int row) const {
  const std::string& tip = sgCol.cell(kTip, row);
  const std::string dec = base::trim(sgCol.cell(kDec, row));
  // Decimals are trimmed first. NUMBER with "", "0" or " 0 " becomes INTEGER, NUMBER with "2"
  // stays NUMBER, and every other type is returned unchanged.
  return tip == "NUMBER" && (dec.empty() || dec == "0") ? "INTEGER" : tip;
}

bool UrejevalnikStrukture::mere(int row, int& dolz, int& dec) {
  const std::string d = base::trim(sgCol.cell(kDol, row)), c = base::trim(sgCol.cell(kDec, row));
  // An empty cell counts as 0, so a text row without decimals gives dec 0.
  const auto a = d.empty() ? std::optional<long long>(0) : base::toInt(d);
  const auto b = c.empty() ? std::optional<long long>(0) : base::toInt(c);
  // Both values must be whole numbers from 0 to 100000. Otherwise the message names the column and
  // the trimmed texts, and dolz and dec are left untouched.
  if (!a || !b || *a < 0 || *b < 0 || *a > 100000 || *b > 100000) {
    kvt_.ui().showMessage("Kolona " + sgCol.cell(kKolona, row) + ": širina \"" + d + "\" ali decimalna mesta \"" + c +
                          "\" niso celo število");
    return false;
  }
  dolz = static_cast<int>(*a);
  dec = static_cast<int>(*b);
  return true;
}

void UrejevalnikStrukture::dodajDefinicijo(const std::string& polje, std::string tip, int dolz, int dec) {
  // The derived editor may change the type, width and decimals before the entry is stored.
  prirediTip(tip, dolz, dec);
  prAStr.push_back({polje, tip, dolz, dec});
  // prPoz stays one less than the list size, -1 when it is empty, so prPoz + 1 is the entry count
  // passed to kreirajDBF.
  prPoz = static_cast<int>(prAStr.size()) - 1;
}

void UrejevalnikStrukture::btPripraviClick() {
  // The list is reset before each compose, so pressing Pripravi again does not append to the
  // earlier definition.
  prAStr.clear();
  prPoz = -1;
  if (!sestavi()) return;
  pcNastavi.setText(kTabPregled);
  // With currReplikacija set, the save dialog follows at once.
  if (kvt_.currReplikacija) btShraniClick();
}

void UrejevalnikStrukture::btShraniClick() {
  predShranjevanjem();
  core::FileDialogRequest r;
  r.initialDir = kvt_.currSaveDir;
  r.fileName = cbTabele.text();
  r.filter = filterDatotek();
  if (const auto chosen = kvt_.ui().saveFileDialog(r)) {
    std::string name, dir;
    // The chosen file's folder becomes currSaveDir, which is both the next dialog's start and the
    // folder where the transfer DBF is created.
    core::FileDirName(*chosen, name, dir);
    kvt_.currSaveDir = dir;
    // zaprt_ is set only after a successful write; a cancelled dialog or a failed write leaves the
    // editor open.
    if (base::writeTextFile(kvt_.env(), *chosen, meStr.lines()).ok())
      zaprt_ = true;
    else
      kvt_.porociNapako("Napaka pri pisanju v: " + *chosen);
  }
  // The empty transfer file is created whether or not the structure was saved.
  kreirajDBF(kvt_, sp_.tabele.taDBF, base::joinPath(kvt_.currSaveDir, cbTabele.text()), prAStr, prPoz + 1);
}

void UrejevalnikStrukture::spOpenFileClick() {
  core::FileDialogRequest r;
  r.initialDir = kvt_.currSaveDir;
  r.filter = filterDatotek();
  const auto chosen = kvt_.ui().openFileDialog(r);
  if (!chosen) return;
  std::string name, dir;
  core::FileDirName(*chosen, name, dir);
  kvt_.currSaveDir = dir;
  edStrFile.setText(*chosen);
  try {
    // Reading, showing and parsing run in this order. If parsing throws, the lines already shown
    // stay, but the owner, table and grid are not touched.
    const std::vector<std::string> lines = beriStrukturnoDatoteko(kvt_.env(), *chosen);
    meStr.setLines(lines);
    kvt_.meDyn.setLines(lines);
    razcleniStrukturo(kvt_, lines, sp_.struktura, *chosen);
  } catch (const std::exception& e) {
    kvt_.ui().showMessage(e.what());
    return;
  }
  const Struktura& s = sp_.struktura;
  const auto dot = s.tabela.find('.');
  // The split is at the first dot: "OWNER.TAB" gives owner "OWNER" and table "TAB", while a name
  // without a dot gives an empty owner and the whole name as the table.
  cbUpor.setText(dot == std::string::npos ? std::string() : s.tabela.substr(0, dot));
  cbTabele.setText(dot == std::string::npos ? s.tabela : s.tabela.substr(dot + 1));
  // The grid shows the file's columns only (cells an earlier table left are cleared), also when a column
  // check failed: the structure state holds them all the same.
  sgCol.setDataRows(0);
  const int n = s.steviloKolon();
  sgCol.setDataRows(n);
  for (int i = 0; i < n; ++i) {
    const tipKolone& k = s.aKolone[i];
    // Every column from the file is marked for transfer; only UPD comes from the file.
    sgCol.setCell(kPR, i + 1, "+");
    sgCol.setCell(kUPD, i + 1, k.update ? "+" : " ");
    sgCol.setCell(kKolona, i + 1, k.imePolja);
    sgCol.setCell(kTip, i + 1, k.tipPolja);
    sgCol.setCell(kDol, i + 1, std::to_string(k.dolzina));
    // Only NUMBER rows get decimals; the others keep the empty cell left by the clearing above.
    if (k.tipPolja == "NUMBER") sgCol.setCell(kDec, i + 1, std::to_string(k.decMest));
    // kOdvTabela is 8, so only a grid with at least nine headings gets the dependent column and
    // table.
    if (sgCol.colCount() > kOdvTabela) {
      sgCol.setCell(kOdvKolona, i + 1, k.mKolona);
      sgCol.setCell(kOdvTabela, i + 1, k.mTabela);
    }
  }
  // The derived editor's hook runs after the grid is filled.
  poOdprtju(*chosen);
}

}  // namespace general
