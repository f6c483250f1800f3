// Preparing a general table: the page "Priprava splošnih tabel" and the export of the table's rows into its
// transfer DBF (one record per row: POPRAVI "*" and every column as text, written to a working file beside the
// transfer file that replaces it only when the prepare ends normally).
#include <memory>
#include <stdexcept>

#include "base/CodePage.h"
#include "base/Env.h"
#include "base/Path.h"
#include "base/Text.h"
#include "core/KvtState.h"
#include "core/Zamenjave.h"
#include "general/Splosno.h"

namespace general {

namespace {

// The DBF field of a column: DBF names are at most 10 characters, as the file was created.
std::string imePoljaDbf(const std::string& column) { return base::upperAscii(column.substr(0, 10)); }

// An error that ends the prepare: shown, counted, and a script ends after it (a later line may rely on the
// transfer file this prepare did not write).
void porociNapako(core::KvtState& kvt, const std::string& text) {
  kvt.porociNapako(text);
  kvt.koncajSkripto();
}

std::string opisKljucev(const Struktura& s, const char* sep) {
  std::string out;
  for (int i = 0; i < s.steviloKljucev(); ++i) out += sep + s.aKljuc[i].imePolja;
  return out;
}

// Position of a top-level ORDER BY in a filter (outside quotes and parentheses), npos when there is none.
std::size_t poisciOrderBy(const std::string& f) {
  const std::string u = base::upperAscii(f);
  int depth = 0;
  for (std::size_t i = 0; i < u.size(); ++i) {
    const char c = u[i];
    if (c == '\'' || c == '"') {
      const auto end = u.find(c, i + 1);
      if (end == std::string::npos) return std::string::npos;
      i = end;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      --depth;
    } else if (depth == 0 && u.compare(i, 5, "ORDER") == 0 && (i == 0 || (!std::isalnum(static_cast<unsigned char>(u[i - 1])) && u[i - 1] != '_'))) {
      std::size_t j = i + 5;
      if (j >= u.size() || !std::isspace(static_cast<unsigned char>(u[j]))) continue;
      while (j < u.size() && std::isspace(static_cast<unsigned char>(u[j]))) ++j;
      if (u.compare(j, 2, "BY") == 0 && (j + 2 == u.size() || !std::isalnum(static_cast<unsigned char>(u[j + 2]))))
        return i;
    }
  }
  return std::string::npos;
}

}  // namespace

std::string datotekaPrenosa(const std::string& strukturnaDatoteka, bool detail) {
  std::string path = strukturnaDatoteka.size() >= 4 ? strukturnaDatoteka.substr(0, strukturnaDatoteka.size() - 4)
                                                    : std::string();
  if (detail) {
    // Only the file's own name is cut: a directory may contain dots.
    const std::size_t nameStart = base::dirPart(path).size();
    const std::string normal = base::normalizePath(path);
    const auto dot = normal.find('.', nameStart);
    if (dot != std::string::npos) path = path.substr(0, dot);
  }
  return path;
}

std::string filterReplikacije(const std::string& filter, const std::string& zadnjiRefresh) {
  const std::string pogoj = " datumipl>= to_date('" + zadnjiRefresh + "','DD.MM.YYYY HH24:MI')";
  const auto order = poisciOrderBy(filter);
  if (order == std::string::npos) return filter + (filter.empty() ? " where " : " and ") + pogoj;
  // The condition belongs to the WHERE part: after an ORDER BY clause the database would reject it.
  const std::string where = base::trimRight(filter.substr(0, order));
  return (base::trim(where).empty() ? std::string(" where ") : where + " and ") + pogoj + " " + filter.substr(order);
}

void mmPriprSplosnoClick(core::KvtState& kvt, Splosno& sp) {
  sp.tabPrSplosne.laSplosne.setText("Priprava splošnih tabel");
  kvt.showPage(kTabPrSplosne);
}

bool naloziStrukturoZaPripravo(core::KvtState& kvt, Splosno& sp) {
  StranPrSplosne& p = sp.tabPrSplosne;
  try {
    std::vector<std::string> lines = beriStrukturnoDatoteko(kvt.env(), p.edSplFile.text());
    kvt.meDyn.setLines(lines);
    kvt.processEvents();
    razcleniStrukturo(kvt, lines, sp.struktura, p.edSplFile.text());
  } catch (const std::exception& e) {
    p.btPrSplosno.setEnabled(false);
    porociNapako(kvt, e.what());
    return false;
  }
  const Struktura& s = sp.struktura;
  p.gbSplosni.setText(s.tabela);
  p.btPrSplosno.setEnabled(true);
  p.edKljuc.setText(opisKljucev(s, " "));
  p.edAutoPolje.setText(s.poljeAuto.empty() ? std::string() : " " + s.poljeAuto + ",  " + s.sekAuto);
  return true;
}

void spGetStrClick(core::KvtState& kvt, Splosno& sp) {
  StranPrSplosne& p = sp.tabPrSplosne;
  core::FileDialogRequest r;
  r.initialDir = kvt.currSaveDir;
  r.filter = p.cbDetail.checked() ? "Strukture (*.mst)|*.mst" : "Strukture (*.str)|*.str";
  const auto chosen = kvt.ui().openFileDialog(r);
  if (chosen) {
    std::string name, dir;
    core::FileDirName(*chosen, name, dir);
    kvt.currSaveDir = dir;
    p.edSplFile.setText(*chosen);
    naloziStrukturoZaPripravo(kvt, sp);
  }
  p.edSplosnoFilter.setText("");
  p.edPrStevec.setText("");
}

void btPrekiniClick(core::KvtState& kvt) { kvt.prekini(); }

long long pripraviSplosno(core::KvtState& kvt, Splosno& sp) {
  StranPrSplosne& p = sp.tabPrSplosne;
  const Struktura& s = sp.struktura;
  dbf::TXBase& ta = sp.tabele.taDBF;
  const int stKolon = s.steviloKolon();
  const bool detail = p.cbDetail.checked();
  const std::string pot = datotekaPrenosa(p.edSplFile.text(), detail);

  // The transfer file must exist and carry every field of the structure before anything is emptied.
  zapriTiho(ta);
  try {
    ta.setFilename(pot);
    ta.Open();
  } catch (const std::exception& e) {
    porociNapako(kvt, "NE MOREM ODPRETI tabele: " + pot + "\r\n" + e.what());
    return -1;
  }
  std::string manjkajo;
  std::vector<std::string> polja;
  if (!detail && ta.GetFieldNumberFromName("POPRAVI") == 0) manjkajo += " POPRAVI";
  for (int i = 0; i < stKolon; ++i) {
    polja.push_back(imePoljaDbf(s.aKolone[i].imePolja));
    if (ta.GetFieldNumberFromName(polja.back()) == 0) manjkajo += " " + polja.back();
  }
  if (!manjkajo.empty()) {
    zapriTiho(ta);
    porociNapako(kvt, "Tabela " + ta.Filename() + " nima polj strukture:" + manjkajo);
    return -1;
  }

  // The records go to a working file beside the transfer file, which takes its place only when the prepare
  // ends normally: a failed, stopped or killed prepare leaves the previous transfer file as it was. The
  // transfer file stays open (and so locked) until then.
  const std::string prava = base::resolveNoCase(ta.Filename(), &kvt.env());
  const std::string delovna = base::workingPath(prava);
  const bool memo = ta.HasMemoFile();
  dbf::TXBase nova(&kvt.env());
  auto opusti = [&] {
    zapriTiho(nova);
    kvt.env().removeFile(delovna);
    if (memo) kvt.env().removeFile(dbf::TXBase::MemoFileName(delovna));
    zapriTiho(ta);
  };
  const std::string ostaja = "Datoteka " + prava + " ostaja, kot je bila.";

  long long stevec = 0;
  try {
    if (!ta.DBFCopyStruct(delovna) || (memo && !nova.DBFCreateMemoFile(delovna)))
      throw std::runtime_error("Neuspešno kreiranje tabele:" + delovna);
    nova.setFilename(delovna);
    nova.Open();
    if (kvt.p_replikacija) {
      std::string owner = kvt.currUser, table = s.tabela;
      if (const auto dot = s.tabela.find('.'); dot != std::string::npos) {
        owner = s.tabela.substr(0, dot);
        table = s.tabela.substr(dot + 1);
      }
      if (preveriPolje(kvt, owner, table, "DATUMIPL", false))
        p.edSplosnoFilter.setText(
            filterReplikacije(p.edSplosnoFilter.text(), kvt.najdizadnjiRefresh(base::upperAscii(s.tabela))));
    }
    db::Query& q = kvt.quDyn;
    q.reset();
    q.sqlAdd("select * from " + s.tabela + " ");
    if (!p.edSplosnoFilter.text().empty()) q.sqlAdd(p.edSplosnoFilter.text());
    q.open();
    kvt.processEvents();
    for (int i = 0; i < stKolon; ++i)
      if (!q.hasField(base::upperAscii(s.aKolone[i].imePolja)))
        throw std::runtime_error("Tabela " + s.tabela + " nima stolpca " + s.aKolone[i].imePolja);

    for (; !q.eof() && !kvt.pKonec; q.next()) {
      nova.Insert();
      if (!detail) nova.PutFieldByName("POPRAVI", "*");
      for (int i = 0; i < stKolon; ++i) {
        const tipKolone& k = s.aKolone[i];
        std::string v = q.fieldAsString(base::upperAscii(k.imePolja));
        if (k.tipPolja == "DATE") v = base::trimRight(v);
        nova.PutFieldByName(polja[i], base::utf8ToCp1250(v));
      }
      nova.Post();
      if (++stevec % 100 == 0) {
        p.edPrStevec.setText(std::to_string(stevec));
        kvt.processEvents();
      }
    }
    q.close();
  } catch (const std::exception& e) {
    kvt.quDyn.close();
    opusti();
    p.edPrStevec.setText(std::to_string(stevec));
    porociNapako(kvt, "Priprava tabele " + s.tabela + " je prekinjena po " + std::to_string(stevec) +
                          " zapisih (datoteka " + ta.Filename() + "):\r\n" + e.what() + "\r\n" + ostaja);
    return -1;
  }
  p.edPrStevec.setText(std::to_string(stevec));
  if (kvt.pKonec) {
    // Stopped on request: no failure of the run, but the file was not prepared and a later line may rely on it.
    opusti();
    kvt.ui().showMessage("Priprava tabele " + s.tabela + " je ustavljena po " + std::to_string(stevec) + " zapisih. " +
                         ostaja);
    kvt.koncajSkripto();
    return -1;
  }
  try {
    nova.Close();
  } catch (const std::exception& e) {
    opusti();
    porociNapako(kvt, std::string("Napaka pri pisanju v: ") + ta.Filename() + "\r\n" + e.what() + "\r\n" + ostaja);
    return -1;
  }
  base::Status st;
  if (memo) st = kvt.env().renameFile(dbf::TXBase::MemoFileName(delovna), dbf::TXBase::MemoFileName(prava));
  if (st.ok()) st = kvt.env().renameFile(delovna, prava);
  if (!st.ok()) {
    opusti();
    porociNapako(kvt, std::string("Napaka pri pisanju v: ") + ta.Filename() + "\r\n" + st.message());
    return -1;
  }
  zapriTiho(ta);  // the lock of the replaced file goes last
  if (!kvt.pAutomatika) kvt.ui().showMessage("PODATKI SO PRIPRAVLJENI");
  return stevec;
}

bool imeTabeleIzSkripte(core::KvtState& kvt, const std::string& element) {
  if (base::isTableName(element)) return true;
  // The item names the structure file, the transfer file and the result file: only an identifier may.
  porociNapako(kvt, "Ime tabele v skripti ni veljavno: \"" + element + "\" ([shema.]tabela iz črk, števk, _, $ in #)");
  return false;
}

void btPrSplosnoClick(core::KvtState& kvt, Splosno& sp) {
  kvt.pKonec = false;
  StranPrSplosne& p = sp.tabPrSplosne;
  if (p.edSplFile.text().empty()) return;
  p.edPrStevec.setText("");
  p.btPrSplosno.setEnabled(false);
  pripraviSplosno(kvt, sp);
  p.btPrSplosno.setEnabled(true);
  p.btDBFPregled.setVisible(true);
}

void pripraviSplosnoIzSkripte(core::KvtState& kvt, Splosno& sp, const std::string& element,
                              const std::string& filter) {
  if (!imeTabeleIzSkripte(kvt, element)) return;
  StranPrSplosne& p = sp.tabPrSplosne;
  p.edSplosnoFilter.setText(filter);
  mmPriprSplosnoClick(kvt, sp);
  p.edSplFile.setText(kvt.currSaveDir + element + ".str");
  std::string name, dir;
  core::FileDirName(p.edSplFile.text(), name, dir);
  kvt.currSaveDir = dir;
  if (!naloziStrukturoZaPripravo(kvt, sp)) return;
  p.btPrSplosno.setEnabled(true);
  btPrSplosnoClick(kvt, sp);
}

}  // namespace general
