// The fixed-set transfer pattern (see FixedSet.h).
#include "sets/FixedSet.h"

#include <optional>
#include <stdexcept>
#include <variant>

#include "base/CodePage.h"
#include "base/DateText.h"
#include "base/Env.h"
#include "base/Path.h"
#include "base/Text.h"
#include "core/KvtState.h"
#include "core/Stevilcenje.h"
#include "dbf/XBase1.h"
#include "general/DbfStruktura.h"

namespace sets {

namespace {

// The first `n` characters of a UTF-8 text (the 8-bit original counted one byte per character).
std::string prvihZnakov(const std::string& s, std::size_t n) {
  // Counts one character at each lead byte and skips the continuation bytes after it, so a cut
  // never splits a character. For "čab" and n = 2 it returns "ča", which is three bytes.
  std::size_t i = 0;
  for (std::size_t znakov = 0; i < s.size() && znakov < n; ++znakov) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return s.substr(0, i);
}

}  // namespace

// ---------------------------------------------------------------------------------------------- prepare

namespace {

// The transfer file of a table in the transfer directory, as it is found there (or will be created).
std::string potPrenosa(core::KvtState& kvt, const std::string& tabela) {
  // The directory's existing spelling of the name is used when one differs only in case, so locks
  // and renames reach the file the transfer directory already has.
  return base::resolveNoCase(dbf::TXBase::StandardDBFName(base::joinPath(kvt.currSaveDir, tabela)), &kvt.env());
}

}  // namespace

// memo_ starts from each file's own memo flag; zakleniObstojece replaces it with whether the
// existing table has a memo file.
PripravaDatotek::PripravaDatotek(core::KvtState& kvt, std::vector<DatotekaPrenosa> datoteke, Vir vir)
    : kvt_(kvt), datoteke_(std::move(datoteke)), vir_(vir) {
  for (const DatotekaPrenosa& d : datoteke_) memo_.push_back(d.memo);
}

PripravaDatotek::~PripravaDatotek() {
  // zacet_ is true only between pripravi's locks and a complete potrdi. A prepare that ended
  // without confirming loses its working files here and says so.
  if (!zacet_) return;
  try {
    opusti();
    std::string imena;
    for (const DatotekaPrenosa& d : datoteke_) imena += (imena.empty() ? "" : ", ") + d.tabela;
    kvt_.ui().progress("Priprava ni končana: datoteke " + imena + " ostajajo, kot so bile");
  } catch (...) {
    // Nothing may escape a destructor; the files were closed and removed as far as possible.
  }
}

void PripravaDatotek::opusti() {
  // Cleared first, so the destructor does not repeat the cleanup.
  zacet_ = false;
  for (std::size_t i = 0; i < datoteke_.size(); ++i) {
    core::zapriTiho(*datoteke_[i].ta);
    const std::string delovna = base::workingPath(potPrenosa(kvt_, datoteke_[i].tabela));
    // Only the working file and its memo are removed. The final file, still locked until
    // sprostiZaklepe below, stays as it was.
    kvt_.env().removeFile(delovna);
    if (memo_[i]) kvt_.env().removeFile(dbf::TXBase::MemoFileName(delovna));
  }
  sprostiZaklepe();
}

void PripravaDatotek::sprostiZaklepe() {
  // Dropping the exclusive handles of the dictionary path releases those locks; the tables opened
  // by zakleniObstojece are closed as well.
  zaklepi_.clear();
  for (auto& ta : obstojece_) core::zapriTiho(*ta);
  obstojece_.clear();
}

bool PripravaDatotek::zakleniObstojece() {
  for (std::size_t i = 0; i < datoteke_.size(); ++i) {
    const DatotekaPrenosa& d = datoteke_[i];
    auto ta = std::make_unique<dbf::TXBase>(&kvt_.env());
    // Opened under its final name, the table stays open as the source of the structure until
    // sprostiZaklepe. A failure closes the tables opened before it.
    if (!kvt_.odpriDBF(*ta, d.tabela, "")) {
      sprostiZaklepe();
      kvt_.koncajSkripto("NE MOREM ODPRETI tabele: " + d.tabela);
      return false;
    }
    memo_[i] = ta->HasMemoFile();
    obstojece_.push_back(std::move(ta));
  }
  return true;
}

bool PripravaDatotek::pripravi() {
  for (const DatotekaPrenosa& d : datoteke_) core::zapriTiho(*d.ta);
  kvt_.pKonec = false;
  // Every lock first: a prepare or refresh already working on one of the files leaves all of them alone.
  sprostiZaklepe();
  // Vir::Obstojece copies each existing table's layout; the other path takes the layout from the
  // dictionary.
  if (vir_ == Vir::Obstojece) {
    if (!zakleniObstojece()) return false;
    zacet_ = true;
    for (std::size_t i = 0; i < datoteke_.size(); ++i) {
      const DatotekaPrenosa& d = datoteke_[i];
      const std::string delovna = base::workingPath(potPrenosa(kvt_, d.tabela));
      bool ok = false;
      try {
        // The working file gets the existing table's structure, plus a memo file only when that
        // table has one. A thrown error counts as a failure, like a false result.
        ok = obstojece_[i]->DBFCopyStruct(delovna) && (!memo_[i] || d.ta->DBFCreateMemoFile(delovna));
      } catch (const std::exception&) {
        ok = false;
      }
      if (!ok) {
        kvt_.porociNapako("Neuspešno kreiranje tabele:" + delovna);
        kvt_.koncajSkripto();
        return false;
      }
    }
    return odpriDelovne();
  }
  for (const DatotekaPrenosa& d : datoteke_) {
    // A final file that is not there yet needs no lock. One that cannot be opened exclusively
    // fails the whole prepare before any working file exists.
    const std::string pot = potPrenosa(kvt_, d.tabela);
    if (!kvt_.env().fileExists(pot)) continue;
    std::unique_ptr<base::File> f;
    base::OpenOptions o;
    o.lock = base::FileLock::Exclusive;
    if (const base::Status st = kvt_.env().openFile(pot, o, &f); !st.ok()) {
      zaklepi_.clear();
      kvt_.ui().showMessage("NE MOREM ODPRETI tabele: " + d.tabela);
      kvt_.koncajSkripto("NE MOREM ODPRETI tabele: " + d.tabela + " (" + st.message() + ")");
      return false;
    }
    zaklepi_.push_back(std::move(f));
  }
  // From here on, the destructor removes the working files if the prepare does not get through
  // potrdi.
  zacet_ = true;
  // The empty files under their working names, from the dictionary (the general-table library owns the layout).
  for (const DatotekaPrenosa& d : datoteke_)
    general::generirajDBF(kvt_, *d.ta, "OMRA", d.tabela, base::workingPath(potPrenosa(kvt_, d.tabela)));
  for (const DatotekaPrenosa& d : datoteke_) {
    if (!d.memo) continue;
    const std::string pot = base::workingPath(potPrenosa(kvt_, d.tabela));
    if (d.ta->DBFCreateMemoFile(pot)) continue;
    // The message names the file by its final path. The working files already made are removed by
    // the destructor, since zacet_ is set.
    kvt_.porociNapako("Neuspešno kreiranje tabele:" + base::joinPath(kvt_.currSaveDir, d.tabela));
    kvt_.koncajSkripto();
    return false;
  }
  return odpriDelovne();
}

bool PripravaDatotek::odpriDelovne() {
  for (const DatotekaPrenosa& d : datoteke_) {
    // odpriDBF gets only the working file's name, without its directory.
    if (kvt_.odpriDBF(*d.ta, base::fileNamePart(base::workingPath(potPrenosa(kvt_, d.tabela))), "")) {
      if (vir_ == Vir::Obstojece) d.ta->GotoBOF();
      continue;
    }
    // Nothing was exported: a later line of a script may rely on these files.
    kvt_.koncajSkripto("NE MOREM ODPRETI tabele: " + d.tabela);
    return false;
  }
  return true;
}

bool PripravaDatotek::potrdi() {
  if (!zacet_) return false;
  if (kvt_.pKonec) return false;  // stopped: the destructor removes the working files and says so
  for (const DatotekaPrenosa& d : datoteke_) {
    try {
      // Closing comes first so the renames below move closed files; a failed close reports the
      // file and ends a script.
      if (d.ta->Active()) d.ta->Close();
    } catch (const std::exception& e) {
      kvt_.porociNapako("Napaka pri pisanju v: " + d.ta->Filename() + "\r\n" + e.what());
      kvt_.koncajSkripto();
      return false;
    }
  }
  for (std::size_t i = 0; i < datoteke_.size(); ++i) {
    const std::string pot = potPrenosa(kvt_, datoteke_[i].tabela);
    const std::string delovna = base::workingPath(pot);
    base::Status st;
    // The memo is renamed before its table, so a failed memo rename leaves the table under its
    // working name.
    if (memo_[i]) st = kvt_.env().renameFile(dbf::TXBase::MemoFileName(delovna), dbf::TXBase::MemoFileName(pot));
    if (st.ok()) st = kvt_.env().renameFile(delovna, pot);
    if (!st.ok()) {
      kvt_.porociNapako("Napaka pri pisanju v: " + pot + "\r\n" + st.message());
      kvt_.koncajSkripto();
      return false;
    }
  }
  // zacet_ is cleared only after every file was renamed. After an earlier false return, the
  // destructor removes the working files still left.
  zacet_ = false;
  sprostiZaklepe();
  return true;
}

Izvoz::Izvoz(core::KvtState& kvt, dbf::TXBase& ta, std::string tabela, std::vector<std::string> polja,
             std::vector<std::string> kljuc)
    : kvt_(kvt), ta_(ta), tabela_(std::move(tabela)), polja_(std::move(polja)), kljuc_(std::move(kljuc)) {
  // Widths are read once per field. A field the table lacks gets width 0 and is never reported as
  // cut.
  for (const std::string& polje : polja_) {
    const int st = ta_.GetFieldNumberFromName(polje);
    sirine_.push_back(st > 0 ? ta_.GetFieldSize(st) : 0);
  }
}

void Izvoz::zapisi(const db::Query& q) {
  ta_.AppendBlank();
  // Every exported record is marked "*", the mark a refresh reads as a record to update.
  ta_.PutFieldByName("POPRAVI", "*");
  for (std::size_t i = 0; i < polja_.size(); ++i) {
    // The length check counts windows-1250 bytes, the unit of a DBF field's width.
    const std::string vrednost = base::utf8ToCp1250(q.fieldAsString(polja_[i]));
    // Trailing blanks never travel (a field is read back without them), so only the rest counts.
    std::size_t dolzina = vrednost.size();
    while (dolzina > 0 && vrednost[dolzina - 1] == ' ') --dolzina;
    // For a 10-wide field and a 12-byte value the line reads "PRIREZANO: TABLE  KEY=value  FIELD
    // (12 znakov, polje 10)". It is shown as progress and kept for porociPrirezane.
    if (sirine_[i] > 0 && dolzina > static_cast<std::size_t>(sirine_[i])) {
      std::string kljuc;
      for (const std::string& k : kljuc_) kljuc += (kljuc.empty() ? "" : ",") + k + "=" + q.fieldAsString(k);
      std::string vrstica = "PRIREZANO: " + tabela_ + "  " + kljuc + "  " + polja_[i] + " (" +
                            std::to_string(dolzina) + " znakov, polje " + std::to_string(sirine_[i]) + ")";
      kvt_.ui().progress(vrstica);
      prirezane_.push_back(std::move(vrstica));
    }
    ta_.PutFieldByName(polja_[i], vrednost);
  }
  ta_.Post();
  ++zapisov_;
}

long long Izvoz::izvozi(db::Query& q) {
  long long n = 0;
  // Reads from wherever q stands to its end, one record per row, and lets the window process
  // events after each row.
  for (; !q.eof(); q.next()) {
    zapisi(q);
    ++n;
    kvt_.processEvents();
  }
  return n;
}

bool vpisiPolje(dbf::TXBase& ta, const std::string& polje, const std::string& vrednost) {
  const std::string bajti = base::utf8ToCp1250(vrednost);
  ta.PutFieldByName(polje, bajti);
  const int st = ta.GetFieldNumberFromName(polje);
  // True when the bytes fit the field's width, or when the table has no such field (number below
  // 1). The value is written either way.
  return st < 1 || bajti.size() <= static_cast<std::size_t>(ta.GetFieldSize(st));
}

void OdrezaneVrednosti::vpisi(dbf::TXBase& ta, const std::string& tabela, const std::string& kljuc,
                              const std::string& polje, const std::string& vrednost) {
  // Each cut value is kept as "TABLE key: FIELD" for one message at the end.
  if (!vpisiPolje(ta, polje, vrednost)) opisi_.push_back(tabela + " " + kljuc + ": " + polje);
}

void OdrezaneVrednosti::porocaj(core::KvtState& kvt) const {
  if (opisi_.empty()) return;
  std::string s = "Vrednosti, daljše od polja, so odrezane:";
  for (const std::string& o : opisi_) s += kCrLf + o;
  kvt.porociNapako(s);
}

long long izvozi(core::KvtState& kvt, db::Query& q, dbf::TXBase& ta, const std::vector<std::string>& polja) {
  // The table name for the messages comes from the file name, so "pr908cxr~.dbf" gives "PR908CXR".
  // The first field serves as the key shown in a cut line.
  std::string ime = base::fileNamePart(ta.Filename());
  if (const std::size_t pika = ime.rfind('.'); pika != std::string::npos) ime.erase(pika);
  if (!ime.empty() && ime.back() == '~') ime.pop_back();  // a prepare writes under the working name
  Izvoz izvoz(kvt, ta, base::upperAscii(ime), polja,
              polja.empty() ? std::vector<std::string>{} : std::vector<std::string>{polja.front()});
  return izvoz.izvozi(q);
}

void porociPrirezane(core::KvtState& kvt, const std::vector<std::string>& prirezane) {
  // An automated run shows no dialog.
  if (prirezane.empty() || kvt.pAutomatika) return;
  constexpr std::size_t kNajvec = 20;
  std::string besedilo = "Vrednosti, daljše od polja v datoteki DBF, so prirezane:";
  for (std::size_t i = 0; i < prirezane.size() && i < kNajvec; ++i) besedilo += kCrLf + prirezane[i];
  // With 23 lines, the message lists 20 and ends with "... in še 3".
  if (prirezane.size() > kNajvec) besedilo += kCrLf + ("... in še " + std::to_string(prirezane.size() - kNajvec));
  kvt.ui().showMessage(besedilo);
}

FilterPogoj razcleniFilter(const std::string& filter, const std::string& stolpec) {
  FilterPogoj f;
  std::string ostanek = filter;
  // The closing comma makes the last pattern end at a comma like the others. For "A%,B%" and
  // column CODE the patterns are "A%" and "B%", and pogoj is "(CODE like :filter1 or CODE like
  // :filter2)".
  if (!base::endsWith(ostanek, ",")) ostanek += ",";
  while (!ostanek.empty()) {
    const std::size_t vejica = ostanek.find(',');
    // A rest cut at 100 characters may have lost its last comma: what remains is the last pattern.
    const std::string del = vejica == std::string::npos ? ostanek : ostanek.substr(0, vejica);
    // After each comma the rest is cut to 100 characters, counted as UTF-8 characters by
    // prvihZnakov.
    ostanek = vejica == std::string::npos ? std::string() : prvihZnakov(ostanek.substr(vejica + 1), 100);
    // An empty filter still gives one empty pattern and "(column like :filter1)".
    f.vzorci.push_back(base::trim(del));
    f.pogoj += (f.vzorci.size() == 1 ? "(" : " or ") + stolpec + " like :filter" + std::to_string(f.vzorci.size());
  }
  f.pogoj += ")";
  return f;
}

void vezi(db::Query& q, const FilterPogoj& f) {
  // Declares and binds filter1 to filterN in pattern order, matching the names razcleniFilter put
  // into pogoj.
  for (std::size_t i = 0; i < f.vzorci.size(); ++i) {
    const std::string ime = "filter" + std::to_string(i + 1);
    q.declareVariable(ime, db::VarType::String);
    q.setVariable(ime, f.vzorci[i]);
  }
}

// ---------------------------------------------------------------------------------------------- helpers

std::string vPotu(const std::string& dir, const std::string& ime) {
  // A backslash joins the two unless dir is empty or already ends in a separator, so sks and
  // rezultati\X.rez give sks\rezultati\X.rez.
  if (dir.empty() || base::isPathSeparator(dir.back())) return dir + ime;
  return dir + "\\" + ime;
}

std::optional<long long> celoStevilo(const std::string& besedilo) { return base::toInt(base::trim(besedilo)); }

void IndeksZapisov::zgradi(dbf::TXBase& ta, const std::string& polje) {
  zapisi_.clear();
  std::string kljuc;
  for (ta.GotoBOF(); !ta.Eof(); ta.GotoNext()) {
    // Keys are the field's text exactly as GetFieldByName gives it, not trimmed (unlike
    // kazaloDokumentov). Every record of a key is kept, in file order.
    ta.GetFieldByName(polje, kljuc);
    zapisi_[kljuc].push_back(ta.Recno());
  }
  ta.GotoBOF();
}

const std::vector<std::uint32_t>& IndeksZapisov::zapisi(const std::string& kljuc) const {
  // A static empty vector lets a missing key return a reference that stays valid.
  static const std::vector<std::uint32_t> kNobenega;
  const auto it = zapisi_.find(kljuc);
  return it == zapisi_.end() ? kNobenega : it->second;
}

void preklopiSprozilce(db::Query& q, const std::vector<std::string>& imena, const std::string& beseda) {
  for (const std::string& ime : imena) {
    try {
      // Each trigger is its own statement, so one that fails does not stop the others from being
      // switched.
      q.reset();
      q.sqlAdd("ALTER TRIGGER " + ime + " " + beseda);
      q.execute();
    } catch (const db::Error&) {
      // A trigger this installation lacks, or one the user may not alter: nothing to switch.
    }
  }
}

// ---------------------------------------------------------------------------------------------- counters

void Stevci::pocisti() {
  // Counters go to zero and their fields are blanked, so an untouched error field stays empty,
  // which zakljuci reads as no errors.
  naNic();
  for (core::TextField* f : {&edVsi_, &edNovi_, &edPopravki_, &edNapake_}) f->setText("");
}

void Stevci::naNic() { vsi = novi = popravki = napake = 0; }
void Stevci::pokaziVse() { edVsi_.setText(std::to_string(vsi)); }
// Each counter is increased before it is shown, so the first new record shows 1.
void Stevci::dodajNovo() { edNovi_.setText(std::to_string(++novi)); }
void Stevci::dodajPopravek() { edPopravki_.setText(std::to_string(++popravki)); }
void Stevci::dodajNapako() { edNapake_.setText(std::to_string(++napake)); }

// ---------------------------------------------------------------------------------------------- refresh

void pripraviStavek(core::KvtState& kvt, db::Query& q, const std::vector<std::string>& vrstice,
                    const std::vector<SpremenljivkaStavka>& spremenljivke) {
  q.reset();
  // Lines are joined with newlines and passed through zamenjave. Variables are declared here, but
  // binding is left to the caller.
  q.setSql(kvt.zamenjave(base::join(vrstice, "\n"), "SQL"));
  for (const SpremenljivkaStavka& s : spremenljivke) q.declareVariable(s.ime, s.tip);
}

std::string besediloPolja(dbf::TXBase& ta, const std::string& polje) {
  // Field bytes are read as windows-1250 and returned as UTF-8, untrimmed.
  return base::cp1250ToUtf8(ta.GetFieldByName(polje));
}

Osvezitev::Osvezitev(core::KvtState& kvt) : kvt_(kvt), rezultat_(kvt.env()) {}

bool Osvezitev::odpriDatoteke(const std::vector<Odpiranje>& datoteke) {
  // "N" until zakljuci finds errors or a stop and sets "D"; the value goes to shranivARDOKVT.
  napaka = "N";
  for (const Odpiranje& d : datoteke) {
    if (kvt_.odpriDBF(*d.ta, d.tabela, d.iskalnoPolje)) continue;
    kvt_.koncajSkripto("NE MOREM ODPRETI tabele: " + d.tabela);
    return false;
  }
  return true;
}

void Osvezitev::zacni(core::ButtonField& btOsvezi, const core::CheckField& cbSamoPreverjanje,
                      const std::vector<Stevci*>& stevci) {
  // The button stays disabled for the whole run; the click handlers enable it again.
  btOsvezi.setEnabled(false);
  kvt_.pKonec = false;
  spremembe = false;
  nadaljuj = true;
  // Each run starts with the standard prefix. A caller may change it after this call, as osveziAHC
  // clears it.
  predpona = kNapakaPredpona;
  kvt_.uraStart();
  samoPreverjanje = cbSamoPreverjanje.checked();
  for (Stevci* s : stevci) s->pocisti();
}

bool Osvezitev::ustvariRezultat(const std::string& pot, const std::string& naslov) {
  // Creates "rezultati" under the transfer directory if it is missing, before the result file at
  // pot is created.
  const std::string rezultati = base::resolveNoCase(base::joinPath(kvt_.currSaveDir, "rezultati"), &kvt_.env());
  if (!base::dirExists(rezultati, &kvt_.env())) base::makeDirs(rezultati, &kvt_.env());
  kvt_.processEvents();
  if (!kvt_.ustvariRezultat(rezultat_, pot)) return false;
  rezultat_.line(naslov);
  return true;
}

bool Osvezitev::obstajaDatoteka(const std::string& pot, const std::string& prikaz) {
  // A missing file also closes the result file, so the caller must end the refresh.
  if (base::fileExists(base::resolveNoCase(pot, &kvt_.env()), &kvt_.env())) return true;
  kvt_.porociNapako("Datoteka " + prikaz + " ne obstaja");
  kvt_.zapriRezultat(rezultat_);
  return false;
}

bool Osvezitev::tece() const { return nadaljuj && !kvt_.pKonec; }

void Osvezitev::novo(Stevci& s, const std::string& vrstica) {
  s.dodajNovo();
  rezultat_.line(vrstica);
  spremembe = true;
}

void Osvezitev::popravek(Stevci& s, const std::vector<std::string>& vrstice) {
  s.dodajPopravek();
  for (const std::string& v : vrstice) rezultat_.line(v);
  spremembe = true;
}

bool Osvezitev::izvedi(db::Query& q, const std::function<void(db::Query&)>& vezi, Stevci& s,
                       const std::string& vrsticaNapake, bool vprasaj, core::MsgDlgType tip,
                       const std::string& zapis) {
  // A check-only run binds and executes nothing and reports success.
  if (samoPreverjanje) return true;
  try {
    vezi(q);
    q.execute();
    // With sprotnaPotrditev each statement is committed on its own; otherwise the caller decides
    // when to commit.
    if (sprotnaPotrditev) kvt_.osOracle.commit();
    return true;
  } catch (const db::Error& e) {
    if (!vrsticaNapake.empty()) rezultat_.line(vrsticaNapake);
    // The message starts with the error line if one is given, else the record's description, else
    // the prefix. With vrsticaNapake "POPR : X", the dialog reads "POPR : X: " followed by the
    // database's message.
    const std::string uvod = !vrsticaNapake.empty() ? vrsticaNapake + ": "
                             : !zapis.empty()       ? zapis + ": "
                                                    : predpona;
    // napakaZapisa counts the error into s and returns false when the run should stop; tece then
    // ends the caller's loop.
    if (!kvt_.napakaZapisa(s.edNapake(), s.napake, predpona + e.what(), uvod + e.what(), vprasaj, tip))
      nadaljuj = false;
    return false;
  }
}

void Osvezitev::napakaStavka(Stevci& s, const std::string& sporocilo, const std::string& vrsticaNapake,
                             bool vprasaj, core::MsgDlgType tip) {
  if (!vrsticaNapake.empty()) rezultat_.line(vrsticaNapake);
  if (!kvt_.napakaZapisa(s.edNapake(), s.napake, predpona + sporocilo,
                         (vrsticaNapake.empty() ? predpona : vrsticaNapake + ": ") + sporocilo, vprasaj, tip))
    nadaljuj = false;
}

// Returns whether the run goes on. The dialog text is the record's description, a colon and the
// error.
bool Osvezitev::napakaZapisa(Stevci& s, const std::string& vrsticaNapake, const std::string& sporocilo,
                             const std::string& zapis, bool vprasaj) {
  if (!vrsticaNapake.empty()) rezultat_.line(vrsticaNapake);
  if (kvt_.napakaZapisa(s.edNapake(), s.napake, predpona + sporocilo, zapis + ": " + sporocilo, vprasaj)) return true;
  nadaljuj = false;
  return false;
}

long long Osvezitev::naslednjiKljuc(db::Query& sekvenca) {
  const long long n = core::naslednjaStevilka(sekvenca, core::VrstaStevilcenja::Blok);
  // A key below 1 raises db::Error, so no row is written with it.
  if (n < 1) throw db::Error(0, "the sequence block gave no key: " + std::to_string(n));
  return n;
}

std::vector<std::string> vrsticePovzetka(const std::string& datum, const std::string& uporabnik,
                                         const std::vector<KonecOsvezitve::Tabela>& tabele) {
  std::vector<std::string> vrstice;
  for (const KonecOsvezitve::Tabela& t : tabele) {
    // The first line starts with the date and "  REFRESH: ". Later lines start with 21 spaces,
    // which line up under the user when the date has 10 characters.
    const std::string zacetek = vrstice.empty() ? datum + "  REFRESH:" + " " : std::string(21, ' ');
    // Each line holds the user, the table's label and the new count, then "  UPD:" with
    // corrections only when popravki is set, then "  ERR:" with the errors, all as the fields show
    // them.
    vrstice.push_back(zacetek + uporabnik + t.oznaka + t.stevci->edNovi().text() +
                      (t.popravki ? "  UPD:" + t.stevci->edPopravki().text() : std::string()) + "  ERR:" +
                      t.stevci->edNapake().text());
  }
  return vrstice;
}

void Osvezitev::zakljuci(const KonecOsvezitve& k) {
  bool napake = false;
  // Errors are judged by the text of the error fields, not by the counters; pocisti left those
  // fields empty.
  for (const KonecOsvezitve::Tabela& t : k.tabele) napake = napake || !t.stevci->edNapake().text().empty();
  if (napake) {
    if (k.napakaPrekoInfo)
      kvt_.infoMessage(k.sporociloNapake);
    else
      kvt_.ui().showMessage(k.sporociloNapake);
    napaka = "D";
  }
  // Stopped before the end of its files ("Prekini", Ctrl+C, or the task itself): not a clean run.
  if (kvt_.pKonec) napaka = "D";

  // Counters go to the report, the state to shranivARDOKVT, and the summary to meDyn and the log.
  // The result file closes before it can be offered for review.
  for (const KonecOsvezitve::Tabela& t : k.tabele) porociStevce(kvt_, t.oznaka, *t.stevci);
  kvt_.shranivARDOKVT(k.vrsta, napaka);

  kvt_.meDyn.clear();
  for (std::string& v : vrsticePovzetka(base::formatDate(kvt_.env().now()), kvt_.currUser, k.tabele))
    kvt_.meDyn.add(std::move(v));
  kvt_.DajVLog();

  kvt_.zapriRezultat(rezultat_);

  // An automated run asks nothing and shows nothing.
  if (!kvt_.pAutomatika) {
    if (spremembe) {
      const bool preverjanje = k.cbSamoPreverjanje && k.cbSamoPreverjanje->checked();
      const std::string vprasanje =
          (preverjanje ? k.konecPreverjanja : k.konecOsvezevanja) + k.tabela + ".       PREGLED?" + kCrLf;
      if (kvt_.AMessageDlg(vprasanje, core::MsgDlgType::mtInformation, core::mbYes | core::mbNo) == core::mrYes)
        kvt_.pregledRezultata(rezultat_.path());
    } else {
      kvt_.ui().showMessage(k.sporociloKonca);
    }
  }

  // The page is left in every case, after the question.
  kvt_.showPage(core::KvtState::kTabNull);
}

// ---------------------------------------------------------------- closing counter table (groups style)

std::string nicCePrazno(const std::string& besedilo) { return besedilo.empty() ? "0" : besedilo; }

namespace {

std::string imeIzOznake(std::string oznaka) {
  // "  OMRA.PR908CXR  INS:" gives "OMRA.PR908CXR".
  if (const auto ins = oznaka.find("INS:"); ins != std::string::npos) oznaka.erase(ins);
  return base::trim(oznaka);
}

long long stevilo(const core::TextField& f) {
  const std::string t = base::trim(f.text());
  if (t.empty()) return 0;
  try {
    // stoll reads a leading number, so "12 x" gives 12. Text with no number, or a number out of
    // range, gives 0.
    return std::stoll(t);
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

void porociStevce(core::KvtState& kvt, const std::string& oznaka, const Stevci& s) {
  // This overload uses the counters themselves; the one below reads the numbers from fields.
  kvt.porocilo().stevci(imeIzOznake(oznaka), s.vsi, s.novi, s.popravki, s.napake);
}

void porociStevce(core::KvtState& kvt, const std::string& oznaka, const core::TextField& vseh,
                  const core::TextField& novih, const core::TextField& popr, const core::TextField& napak) {
  kvt.porocilo().stevci(imeIzOznake(oznaka), stevilo(vseh), stevilo(novih), stevilo(popr), stevilo(napak));
}

std::vector<std::string> ZakljucnaTabela::besedilo() const {
  const std::string p(16, ' ');
  // A blank line, the header and crtic dashes, each indented by 16 spaces.
  std::vector<std::string> out = {"", p + glava, p + std::string(static_cast<std::size_t>(crtic), '-')};
  for (const Vrstica& v : vrstice) {
    const std::string& napake = v.napak->text();
    // Empty fields show as 0; the errors field stays empty unless napakeNicCePrazno is set.
    out.push_back(p + v.oznaka + v.locilo + nicCePrazno(v.vseh->text()) + "\t" + nicCePrazno(v.novih->text()) +
                  "\t" + nicCePrazno(v.popr->text()) + "\t" + (napakeNicCePrazno ? nicCePrazno(napake) : napake));
  }
  return out;
}

std::string ZakljucnaTabela::niz() const {
  std::string t;
  // Every line ends with CRLF, the last one included.
  for (const std::string& v : besedilo()) t += v + kCrLf;
  return t;
}

bool shraniZakljucek(core::KvtState& kvt, const std::string& ime, std::string* pot) {
  const std::string& dir = kvt.options().workDir;
  // Without a work directory, the name is used as a relative path.
  const std::string p = dir.empty() ? ime : base::joinPath(dir, ime);
  if (pot) *pot = p;
  base::TextFileWriter f(kvt.env());
  // A file that does not open gets no lines, and the status of close then decides success.
  if (f.open(p).ok())
    for (const std::string& v : kvt.meDyn.lines()) f.line(v);
  if (f.close().ok()) return true;
  kvt.porociNapako("Napaka pri pisanju v LOG datoteko");
  return false;
}

bool izvediStavek(core::KvtState& kvt, db::Query& q, const std::function<void(db::Query&)>& vezi,
                  const std::string& oznaka, long long& stevilo, core::TextField& edNapake, core::MemoField& memo,
                  bool& nadaljuj) {
  try {
    // vezi is optional; an empty function binds nothing.
    if (vezi) vezi(q);
    q.execute();
    // Each statement is committed on its own.
    kvt.osOracle.commit();
    return true;
  } catch (const db::Error& e) {
    const std::string besedilo = oznaka + ":" + e.what();
    if (!kvt.napakaZapisa(edNapake, stevilo, besedilo, besedilo, true, core::MsgDlgType::mtWarning)) nadaljuj = false;
    // The error goes to memo whether or not the run continues.
    memo.add(besedilo);
    return false;
  }
}

}  // namespace sets
