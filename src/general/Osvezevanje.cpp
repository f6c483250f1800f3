// Refreshing a general table: the page "Osveževanje splošnih tabel" and the refresh that applies a transfer DBF
// to the table its structure file describes.
//
// The run, in states:
//   preparation  reference slots opened and indexed; the page switches to running, the result file is
//                created with its title line and the counters are emptied; numbering statement checked,
//                statements built once, transfer file opened and checked against the structure. A failure
//                here ends the run with a message before any row is read (no log line, no run-log row).
//   record loop  per record: references translated (once each), keys set, existence query, then insert
//                (new) or compare and update (present), each write committed by itself. Only variables
//                change per record.
//   end          commit, files closed, counters, the PREGLED? question, the log line and the run-log row.
//                An error that escapes the loop (a key that does not convert ...) still reaches the end: the
//                rows written stay, the log line says how far the run got and the run-log row is marked "D".
//
// References: each reference slot's transfer file is read once into an index (the search field's text to the
// first record's identifying value), so a translation finds a value wherever it stands in the file and the
// cost of a run grows with the records of the transfer file plus those of the reference files.
#include <memory>
#include <algorithm>
#include <unordered_map>

#include "base/CodePage.h"
#include "base/DateText.h"
#include "base/Env.h"
#include "base/Path.h"
#include "base/Text.h"
#include "core/KvtState.h"
#include "core/Stevilcenje.h"
#include "core/Zamenjave.h"
#include "general/Splosno.h"

namespace general {

namespace {

constexpr const char* kCrLf = "\r\n";

std::string stevec(long long n) { return n == 0 ? std::string() : std::to_string(n); }

// The DBF field of a column: DBF names are at most 10 characters, as the file was created.
std::string imePoljaDbf(const std::string& column) { return base::upperAscii(column.substr(0, 10)); }

// Trailing blanks make no difference for a CHAR column: the database keeps its values padded to the width,
// the transfer file has lost the padding.
bool jeChar(const std::string& tip) { return tip == "CHAR" || tip == "NCHAR"; }

// A failure of the preparation: the message is shown and the run ends before any row is read.
struct KonecPriprave {
  std::string sporocilo;
  bool porocano = false;  // already shown and counted (a result file that cannot be created)
};

struct Referenca {
  dbf::TXBase* ta = nullptr;
  db::Query* qu = nullptr;
  std::unordered_map<std::string, std::string> indeks;  // search field's text -> identifying value (cp1250)
};

// One transferred column as the run uses it.
struct Kolona {
  const tipKolone* k = nullptr;
  std::string ime;  // upper-cased name (variable and column of the statements)
  int polje = 0;    // DBF field number
  int referenca = -1;
  bool kljuc = false;
  bool memo = false;
  bool vInsertu = false;     // has a variable in the insert
  bool vUpdatu = false;      // has a variable in the update
  std::string prevedeno;     // the translated reference of the current record
};

struct KljucTxt {
  int kolona = 0;  // index into the columns
  bool niz = false;  // bound as text (else as integer)
};

enum class VrstaStevilcenja { Brez, Sekvenca, Blok, Maksimum };

class Osvezevanje {
 public:
  Osvezevanje(core::KvtState& kvt, Splosno& sp)
      : kvt_(kvt), sp_(sp), s_(sp.struktura), p_(sp.tabOsSplosno), rez_(kvt.env()) {}

  void izvedi();

 private:
  void pripravi();
  void zacniRezultat();
  void pripraviStavke();
  void pripraviReference();
  void pripraviStevilcenje();
  void zgradiStavke();
  void odpriPrenos();
  void zanka();
  bool zapis();
  bool novZapis(bool pisi, const std::string& opis, const std::string& opisRez);
  bool obstojecZapis(bool pisi, const std::string& opis, const std::string& opisRez);
  bool napakaZapisa(const std::string& opis, const db::Error& e);
  void zakljuci(const std::string& napaka);
  void prikaziStevce();
  void pokazi(core::TextField& polje, long long n);

  std::string dbfBesedilo(const Kolona& c);
  void nastaviIzDBF(db::Query& q, const Kolona& c, bool isKey);
  bool poisciReferenco(Kolona& c);
  long long vzemiStevilko();
  void deklarirajSpremenljivko(db::Query& q, const std::string& column, const std::string& type);

  core::KvtState& kvt_;
  Splosno& sp_;
  const Struktura& s_;
  StranOsSplosno& p_;
  base::TextFileWriter rez_;

  std::string lastnik_;  // owner prefix with its '.', "" without an owner
  std::string poljeAuto_;
  VrstaStevilcenja stevilcenje_ = VrstaStevilcenja::Brez;
  long long drzana_ = -1;     // the held automatic number, -1 when none is held
  long long naslednjaMax_ = -1;
  std::vector<Kolona> kolone_;
  std::vector<KljucTxt> kljuci_;
  std::vector<Referenca> reference_;
  dbf::TXBase* ta_ = nullptr;
  int poljePopravi_ = 0;
  bool samoPreverjanje_ = false;
  std::string napaka_ = "N";
  long long zapisov_ = 0, novih_ = 0, razlicnih_ = 0, dodanih_ = 0, popravljenih_ = 0, napak_ = 0;
  bool konec_ = false;  // a No to the error question
  std::string buf_;     // reused field buffer
};

void Osvezevanje::deklarirajSpremenljivko(db::Query& q, const std::string& column, const std::string& type) {
  bool known = false;
  db::VarType kind = db::VarType::String;
  if (vsebovanV(type, "CHAR,VARCHAR2")) kind = db::VarType::String, known = true;
  if (vsebovanV(type, "INTEGER")) kind = db::VarType::Integer, known = true;
  if (vsebovanV(type, "NUMBER")) kind = db::VarType::Float, known = true;
  if (type == "DATE") kind = db::VarType::String, known = true;
  if (vsebovanV(type, "CLOB,BLOB")) kind = db::VarType::String, known = true;
  if (!known) {
    kvt_.ui().showMessage("NAPAČEN TIP : " + type);
    kind = db::VarType::String;
  }
  q.declareVariable(column, kind);
}

void Osvezevanje::pripraviReference() {
  int slot = 0;
  dbf::TXBase* tables[] = {&sp_.tabele.taDBF1, &sp_.tabele.taDBF2, &sp_.tabele.taDBF3, &sp_.tabele.taDBF4};
  db::Query* queries[] = {&kvt_.quSeq1, &kvt_.quSeq2, &kvt_.quSeq3, &kvt_.quSeq4};
  for (Kolona& c : kolone_) {
    if (base::trim(c.k->mKolona).empty()) continue;
    if (slot >= 4) throw KonecPriprave{"PREVEČ MASTER/DETAIL polj (>4)"};
    std::string ime = c.k->mTabela;
    if (const auto dot = ime.find('.'); dot != std::string::npos) ime = ime.substr(0, dot);
    if (!odpriDBF(kvt_, *tables[slot], ime, c.k->imePolja)) throw KonecPriprave{};
    Referenca r;
    r.ta = tables[slot];
    r.qu = queries[slot];
    const std::string iskalno = imePoljaDbf(c.k->imePolja), identifikacija = imePoljaDbf(c.k->mKolona);
    const int fi = r.ta->GetFieldNumberFromName(iskalno), fk = r.ta->GetFieldNumberFromName(identifikacija);
    if (fi == 0 || fk == 0)
      throw KonecPriprave{"Tabela " + r.ta->Filename() + " nima polj:" + (fi == 0 ? " " + iskalno : "") +
                          (fk == 0 ? " " + identifikacija : "")};
    // The whole reference file, once: the first record holding a value is the one a search finds.
    for (r.ta->GotoBOF(); !r.ta->Eof(); r.ta->GotoNext()) {
      std::string key = r.ta->GetFieldByNumber(fi);
      if (!r.indeks.count(key)) r.indeks.emplace(std::move(key), r.ta->GetFieldByNumber(fk));
    }
    zapriTiho(*r.ta);
    r.qu->reset();
    r.qu->sqlAdd("select " + c.ime + " SIFRA from " + lastnik_ + c.k->mTabela + "  where " + c.k->mKolona +
                 " =:KODA");
    r.qu->declareVariable("KODA", db::VarType::String);
    c.referenca = slot++;
    reference_.push_back(std::move(r));
  }
}

void Osvezevanje::pripraviStevilcenje() {
  if (poljeAuto_.empty()) return;
  db::Query& q = kvt_.quDyn1;
  q.reset();
  q.sqlAdd(s_.sekAuto);
  const std::string u = base::upperAscii(s_.sekAuto);
  if (u.find("NEXTVAL") != std::string::npos || u.find("GETSEQUENCE") != std::string::npos) {
    if (u.find("GETSEQUENCE") != std::string::npos) {
      stevilcenje_ = VrstaStevilcenja::Blok;
      q.declareVariable("naslednji", db::VarType::Integer);
    } else {
      stevilcenje_ = VrstaStevilcenja::Sekvenca;
    }
  } else if (u.find("MAX(") != std::string::npos) {
    stevilcenje_ = VrstaStevilcenja::Maksimum;
    try {
      q.open();
      naslednjaMax_ = q.fieldAsInteger("NASLEDNJI");
      q.close();
    } catch (const db::Error& e) {
      q.close();
      throw KonecPriprave{std::string("Napaka v stavku za automatično šifriranje") + kCrLf + kCrLf + e.what()};
    }
  } else {
    throw KonecPriprave{"Stavek za automatično številčenje mora vsebovati NEXTVAL,GETSEQUENCE ali MAX!"};
  }
}

void Osvezevanje::zgradiStavke() {
  db::Query& ins = kvt_.quInsert;
  db::Query& upd = kvt_.quUpdate;
  db::Query& obs = kvt_.quDyn;
  for (db::Query* q : {&ins, &upd, &obs}) q->reset();
  std::string stolpci, vrednosti, set, pogoj;
  if (!poljeAuto_.empty()) {
    stolpci = poljeAuto_;
    vrednosti = ":" + poljeAuto_;
    ins.declareVariable(poljeAuto_, db::VarType::Integer);
  }
  auto dodaj = [](std::string& list, const std::string& item, const char* sep) {
    if (!list.empty()) list += sep;
    list += item;
  };
  for (Kolona& c : kolone_) {
    if (c.ime == poljeAuto_) continue;
    const std::string& tip = c.k->tipPolja;
    dodaj(stolpci, c.ime, ",");
    if (c.memo) {
      dodaj(vrednosti, "empty_clob()", ",");
    } else {
      dodaj(vrednosti, tip == "DATE" ? "to_date(:" + c.ime + ",'DD.MM.YYYY HH24:MI:SS')" : ":" + c.ime, ",");
      deklarirajSpremenljivko(ins, c.ime, tip);
      c.vInsertu = true;
    }
    if (c.kljuc) {
      dodaj(pogoj, c.ime + "=:" + c.ime, " and ");
      deklarirajSpremenljivko(upd, c.ime, tip);
      c.vUpdatu = true;
    } else if (c.k->update) {
      if (c.memo) {
        dodaj(set, c.ime + "=empty_clob()", ",");
      } else {
        dodaj(set, tip == "DATE" ? c.ime + "=to_date(:" + c.ime + ",'DD.MM.YYYY HH24:MI:SS')" : c.ime + "=:" + c.ime,
              ",");
        deklarirajSpremenljivko(upd, c.ime, tip);
        c.vUpdatu = true;
      }
    }
  }
  ins.sqlAdd("insert into " + s_.tabela);
  ins.sqlAdd(" (" + stolpci + ") ");
  ins.sqlAdd(" values(" + vrednosti + ") ");
  upd.sqlAdd("update " + s_.tabela);
  upd.sqlAdd(" set " + set + " ");
  upd.sqlAdd("  where " + pogoj);

  std::string obstoj;
  for (KljucTxt& kl : kljuci_) {
    const Kolona& c = kolone_[kl.kolona];
    const std::string& tip = c.k->tipPolja;
    dodaj(obstoj, tip == "DATE" ? c.ime + "=to_date(:" + c.ime + ",'DD.MM.YYYY')" : c.ime + "=:" + c.ime, " and ");
    kl.niz = vsebovanV(tip, "CHAR,VARCHAR2") || vsebovanV(tip, "DATE");
    obs.declareVariable(c.ime, kl.niz ? db::VarType::String : db::VarType::Integer);
  }
  obs.sqlAdd("select * from " + s_.tabela + " where " + obstoj);
}

void Osvezevanje::odpriPrenos() {
  ta_ = &sp_.tabele.taDBF;
  zapriTiho(*ta_);
  const std::string pot = datotekaPrenosa(p_.edOsvFile.text(), false);
  try {
    ta_->setFilename(pot);
    ta_->Open();
  } catch (const std::exception& e) {
    throw KonecPriprave{"NE MOREM ODPRETI tabele: " + pot + kCrLf + e.what()};
  }
  std::string manjkajo;
  poljePopravi_ = ta_->GetFieldNumberFromName("POPRAVI");
  if (poljePopravi_ == 0) manjkajo += " POPRAVI";
  for (Kolona& c : kolone_) {
    c.polje = ta_->GetFieldNumberFromName(imePoljaDbf(c.ime));
    if (c.polje == 0) manjkajo += " " + imePoljaDbf(c.ime);
  }
  if (!manjkajo.empty()) throw KonecPriprave{"Tabela " + ta_->Filename() + " nima polj strukture:" + manjkajo};
}

void Osvezevanje::pripravi() {
  if (const auto dot = s_.tabela.find('.'); dot != std::string::npos) lastnik_ = s_.tabela.substr(0, dot + 1);
  poljeAuto_ = base::upperAscii(s_.poljeAuto);
  samoPreverjanje_ = kvt_.cbSamoPregled.checked();

  const int n = std::min(s_.steviloKolon(), Struktura::kMaxKolon);
  for (int i = 0; i < n; ++i) {
    Kolona c;
    c.k = &s_.aKolone[i];
    c.ime = base::upperAscii(c.k->imePolja);
    c.memo = c.k->tipPolja == "MEMO";
    kolone_.push_back(c);
  }
  // Every key must be a transferred column, and none may be the numbered one: a key left out of the
  // existence query would match rows it does not identify.
  for (int j = 0; j < s_.steviloKljucev(); ++j) {
    const std::string ime = base::upperAscii(s_.aKljuc[j].imePolja);
    if (ime == poljeAuto_) throw KonecPriprave{"Polje za automatsko številčenje ne sme biti v ključu !"};
    int found = -1;
    for (std::size_t i = 0; i < kolone_.size(); ++i)
      if (kolone_[i].ime == ime) found = static_cast<int>(i);
    if (found < 0) throw KonecPriprave{"Ključno polje " + s_.aKljuc[j].imePolja + " ni med kolonami strukture " + s_.tabela};
    if (kolone_[found].kljuc) continue;
    kolone_[found].kljuc = true;
    kljuci_.push_back({found, false});
  }
  pripraviReference();
}

void Osvezevanje::pripraviStavke() {
  pripraviStevilcenje();
  zgradiStavke();
}

std::string Osvezevanje::dbfBesedilo(const Kolona& c) { return base::cp1250ToUtf8(ta_->GetFieldByNumber(c.polje)); }

void Osvezevanje::nastaviIzDBF(db::Query& q, const Kolona& c, bool isKey) {
  const std::string& tip = c.k->tipPolja;
  std::string raw = ta_->GetFieldByNumber(c.polje);
  if (vsebovanV(tip, "NUMBER,INTEGER")) {
    const std::string t = base::trim(raw);
    if (t.empty()) return q.setVariableNull(c.ime);
    if (vsebovanV(tip, "INTEGER")) {
      const auto v = base::toInt(t);
      if (!v) throw std::runtime_error("'" + base::cp1250ToUtf8(t) + "' ni veljavno celo število (" + c.ime + ")");
      return q.setVariable(c.ime, db::Value(static_cast<std::int64_t>(*v)));
    }
    const auto v = base::toFloat(t);
    if (!v) throw std::runtime_error("'" + base::cp1250ToUtf8(t) + "' ni veljavno število (" + c.ime + ")");
    return q.setVariable(c.ime, db::Value(*v));
  }
  if (tip == "DATE") {
    if (raw.empty()) return q.setVariableNull(c.ime);
    return q.setVariable(c.ime, db::Value(base::cp1250ToUtf8(raw)));
  }
  if (c.k->dolzina >= 0 && raw.size() > static_cast<std::size_t>(c.k->dolzina)) raw.resize(c.k->dolzina);
  std::string v = base::cp1250ToUtf8(raw);
  if (isKey) v = dopolniKljuc(v, c.k->dolzina, tip);
  q.setVariable(c.ime, db::Value(std::move(v)));
}

bool Osvezevanje::poisciReferenco(Kolona& c) {
  c.prevedeno.clear();
  ta_->GetFieldByName(imePoljaDbf(c.ime), buf_);
  if (base::trim(buf_).empty()) return true;
  Referenca& r = reference_[c.referenca];
  const auto it = r.indeks.find(buf_);
  if (it == r.indeks.end()) return false;
  db::Query& q = *r.qu;
  q.setVariable("KODA", db::Value(base::cp1250ToUtf8(it->second)));
  q.open();
  if (!q.eof()) c.prevedeno = q.fieldAsString("SIFRA");
  q.close();
  return !c.prevedeno.empty();
}

long long Osvezevanje::vzemiStevilko() {
  if (stevilcenje_ == VrstaStevilcenja::Maksimum) return naslednjaMax_;
  return core::naslednjaStevilka(kvt_.quDyn1, stevilcenje_ == VrstaStevilcenja::Blok ? core::VrstaStevilcenja::Blok
                                                                                     : core::VrstaStevilcenja::Poizvedba);
}

// A refused insert or update: counted on the page, the run's mark "D"; false when the person answered No.
bool Osvezevanje::napakaZapisa(const std::string& opis, const db::Error& e) {
  napaka_ = "D";
  return kvt_.napakaZapisa(p_.edOsSplError, napak_,
                           std::string("NAPAKA ") + kCrLf + opis + kCrLf + kCrLf + e.what() + kCrLf + kCrLf +
                               "NADALJEVANJE?",
                           s_.tabela + " " + base::trimRight(opis) + ": " + e.what());
}

// A result counted: its counter is shown at once and the window processes its messages, so "Prekini" also
// reaches a run between the 100-record marks. The records-read counter is shown every 100 records only.
void Osvezevanje::pokazi(core::TextField& polje, long long n) {
  polje.setText(stevec(n));
  kvt_.processEvents();
}

void Osvezevanje::prikaziStevce() {
  p_.edOsSplStevec.setText(stevec(zapisov_));
  p_.edOsSplNovih.setText(stevec(novih_));
  p_.edOsSplPopr.setText(stevec(razlicnih_));
  p_.edOsSplInsert.setText(stevec(dodanih_));
  p_.edOsSplUpdate.setText(stevec(popravljenih_));
  p_.edOsSplError.setText(stevec(napak_));
}

// One record: references translated, keys set, existence looked up, then the new-record or the
// present-record branch. False when the run is to stop after it.
bool Osvezevanje::zapis() {
  db::Query& ins = kvt_.quInsert;
  db::Query& upd = kvt_.quUpdate;
  db::Query& obs = kvt_.quDyn;
  if (++zapisov_ % 100 == 0) {
    prikaziStevce();
    kvt_.processEvents();
  }
  const bool pisi = ta_->GetFieldByNumber(poljePopravi_) == "*";

  for (Kolona& c : kolone_) {
    if (c.referenca >= 0) {
      // A record whose reference is missing is skipped: nothing is counted, reported or written for it.
      if (!poisciReferenco(c)) return true;
      for (db::Query* q : {&ins, &upd}) {
        const bool has = q == &ins ? c.vInsertu : c.vUpdatu;
        if (!has) continue;
        if (c.prevedeno.empty()) q->setVariableNull(c.ime);
        else q->setVariable(c.ime, db::Value(c.prevedeno));
      }
    } else if (c.ime != poljeAuto_ && !c.memo) {
      nastaviIzDBF(ins, c, false);
    }
  }

  std::string opis, opisRez;
  for (const KljucTxt& kl : kljuci_) {
    const Kolona& c = kolone_[kl.kolona];
    std::string v;
    if (c.referenca >= 0) v = base::trimRight(c.prevedeno);
    else if (vsebovanV(c.k->tipPolja, "CHAR")) v = dopolniKljuc(dbfBesedilo(c), c.k->dolzina, c.k->tipPolja);
    else v = dbfBesedilo(c);
    opis += c.ime + " (" + v + ") ";
    opisRez += " " + c.ime + "  " + v;
    if (kl.niz) {
      obs.setVariable(c.ime, db::Value(v));
    } else {
      const auto n = base::toInt(v);
      if (!n) throw std::runtime_error("Ključ " + c.ime + " (" + v + ") ni celo število");
      obs.setVariable(c.ime, db::Value(static_cast<std::int64_t>(*n)));
    }
  }

  bool nov = kljuci_.empty();
  if (!nov) {
    obs.open();
    nov = obs.eof();
  }
  if (nov) {
    obs.close();
    return novZapis(pisi, opis, opisRez);
  }
  return obstojecZapis(pisi, opis, opisRez);
}

// A record the table lacks: counted and listed; unless check-only, and only when it is to be written, it
// gets its automatic number and is inserted.
bool Osvezevanje::novZapis(bool pisi, const std::string& opis, const std::string& opisRez) {
  db::Query& ins = kvt_.quInsert;
  p_.edOsSplNovih.setText(stevec(++novih_));  // processed after the insert: "Prekini" waits for it
  if (!kljuci_.empty()) rez_.line("NOVO: " + opisRez);
  if (samoPreverjanje_ || !pisi) return true;
  if (!poljeAuto_.empty()) {
    if (drzana_ < 0) drzana_ = vzemiStevilko();
    if (drzana_ < 1) {
      // The run stops itself here; a script goes on with its next item.
      drzana_ = -1;
      kvt_.ui().showMessage(std::string(" AUTOMATSKO ŠTEVILČENJE NE DELA !") + kCrLf + kCrLf + s_.sekAuto);
      kvt_.pKonec = true;  // the run's mark becomes "D" at its end, which counts it
      return true;
    }
    ins.setVariable(poljeAuto_, db::Value(static_cast<std::int64_t>(drzana_)));
  }
  // "Prekini" may have come while the number was taken: the record is not inserted then.
  if (kvt_.pKonec) return true;
  try {
    ins.execute();
    kvt_.osOracle.commit();
    pokazi(p_.edOsSplInsert, ++dodanih_);
    if (stevilcenje_ == VrstaStevilcenja::Maksimum) naslednjaMax_ = drzana_ + 1;
    drzana_ = -1;
    return true;
  } catch (const db::Error& e) {
    // The number stays held for the next new record.
    return napakaZapisa(opis, e);
  }
}

// A record the table has (the existence query stands on its row): the columns marked for update are
// compared; a difference is counted and listed and, unless check-only, the row updated.
bool Osvezevanje::obstojecZapis(bool pisi, const std::string& opis, const std::string& opisRez) {
  db::Query& upd = kvt_.quUpdate;
  db::Query& obs = kvt_.quDyn;
  std::vector<std::string> razlike;
  for (const Kolona& c : kolone_) {
    if (!c.k->update) continue;
    std::string vBazi = obs.fieldAsString(c.ime);
    std::string novo;
    bool enako;
    if (c.k->tipPolja == "DATE") {
      novo = base::trimRight(dbfBesedilo(c));
      if (vBazi.size() > novo.size()) vBazi.resize(novo.size());
      enako = vBazi == novo;
    } else if (c.referenca >= 0) {
      novo = c.prevedeno;
      enako = vBazi == novo;
    } else {
      novo = dbfBesedilo(c);
      enako = jeChar(c.k->tipPolja) ? base::trimRight(vBazi) == base::trimRight(novo) : vBazi == novo;
    }
    if (!enako) razlike.push_back(std::string(13, ' ') + c.ime + "  staro:" + vBazi + "  novo:" + novo);
  }
  obs.close();
  if (razlike.empty()) return true;
  pokazi(p_.edOsSplPopr, ++razlicnih_);
  rez_.line("POPR: " + opisRez);
  for (const std::string& r : razlike) rez_.line(r);
  rez_.line("");
  if (samoPreverjanje_ || !pisi) return true;
  for (const Kolona& c : kolone_)
    if (c.k->update && !c.kljuc && c.vUpdatu && c.referenca < 0) nastaviIzDBF(upd, c, false);
  for (const KljucTxt& kl : kljuci_)
    if (kolone_[kl.kolona].referenca < 0) nastaviIzDBF(upd, kolone_[kl.kolona], true);
  try {
    upd.execute();
    kvt_.osOracle.commit();
    pokazi(p_.edOsSplUpdate, ++popravljenih_);
    return true;
  } catch (const db::Error& e) {
    return napakaZapisa(opis, e);
  }
}

void Osvezevanje::zanka() {
  for (ta_->GotoBOF(); !konec_ && !kvt_.pKonec && !ta_->Eof(); ta_->GotoNext())
    if (!zapis()) konec_ = true;
}

void Osvezevanje::zakljuci(const std::string& napaka) {
  try {
    kvt_.osOracle.commit();
  } catch (const std::exception&) {
    // Every write was committed by itself; nothing is pending that could be lost here.
  }
  kvt_.quDyn.close();
  zapriTiho(*ta_);
  prikaziStevce();
  const long long vrstic = rez_.lines();
  if (!kvt_.zapriRezultat(rez_)) napaka_ = "D";
  // A run that did not reach the end of its file did not do all its work: "Prekini", Ctrl+C, a numbering
  // that gave no number, or an error that escaped the loop. The latter is also counted on the page, so
  // the log line shows it, and it ends a script: a later line may rely on this table.
  if (kvt_.pKonec) napaka_ = "D";
  if (!napaka.empty()) {
    napaka_ = "D";
    ++napak_;
    prikaziStevce();
    const std::string sporocilo = "Osveževanje tabele " + s_.tabela + " je prekinjeno po " +
                                  std::to_string(zapisov_) + " zapisih:" + kCrLf + napaka;
    kvt_.ui().showMessage(sporocilo);
    kvt_.koncajSkripto(sporocilo);
  } else if (!kvt_.pAutomatika) {
    if (vrstic > 1) {
      const std::string text = std::string(samoPreverjanje_ ? "Konec preverjanja tabele " : "Konec osveževanja tabele ") +
                               s_.tabela + ".       PREGLED?" + kCrLf;
      if (kvt_.AMessageDlg(text, core::MsgDlgType::mtInformation, core::mbYes | core::mbNo) == core::mrYes)
        kvt_.pregledRezultata(rez_.path());
    } else {
      kvt_.ui().showMessage("Konec osveževanja " + s_.tabela);
    }
  }
  kvt_.meDyn.setLines({base::formatDate(kvt_.env().today()) + "  REFRESH:" + " " + kvt_.currUser + "  " +
                       base::upperAscii(s_.tabela) + "  INS:" + stevec(dodanih_) + "  UPD:" + stevec(popravljenih_) +
                       "  ERR:" + stevec(napak_)});
  kvt_.DajVLog();
  p_.btOsSplosno.setEnabled(true);
  p_.btOsvPrekini.setEnabled(false);
  kvt_.porocilo().stevci(s_.tabela, zapisov_, novih_, razlicnih_, napak_);
  kvt_.shranivARDOKVT(s_.tabela, napaka_);
}

void Osvezevanje::zacniRezultat() {
  p_.btOsSplosno.setEnabled(false);
  p_.btOsvPrekini.setEnabled(true);
  std::string ime = s_.tabela;
  if (const auto dot = ime.find('.'); dot != std::string::npos) ime = ime.substr(dot + 1);
  // A result file that cannot be created ends the run before anything is read or written.
  if (!kvt_.ustvariRezultat(rez_, kvt_.currSaveDir + "rezultati\\" + ime + ".rez")) throw KonecPriprave{"", true};
  rez_.line("TABELA :" + s_.tabela);
  zapisov_ = novih_ = razlicnih_ = dodanih_ = popravljenih_ = napak_ = 0;
  prikaziStevce();
}

void Osvezevanje::izvedi() {
  kvt_.uraStart();
  // Reference slots and the transfer file first (opened, and so locked against a second run, before any
  // output is created or emptied); then the page switches to running and the result file is created with
  // its title line; then the numbering statement and the statements. A failure in either part ends the run
  // with its message before any row is read: no log line and no run-log row (a failure after the result file
  // was created leaves the file with its title line only; one before it leaves every file as it was).
  bool rezultat = false;
  try {
    pripravi();
    odpriPrenos();
    zacniRezultat();
    rezultat = true;
    pripraviStavke();
  } catch (const KonecPriprave& k) {
    for (auto* t : {&sp_.tabele.taDBF, &sp_.tabele.taDBF1, &sp_.tabele.taDBF2, &sp_.tabele.taDBF3, &sp_.tabele.taDBF4})
      zapriTiho(*t);
    if (rezultat) kvt_.zapriRezultat(rez_);
    if (!k.sporocilo.empty()) kvt_.ui().showMessage(k.sporocilo);
    // The table was not refreshed, and a later line of a script may rely on it.
    if (k.porocano)
      kvt_.koncajSkripto();
    else
      kvt_.koncajSkripto("Osveževanje " + s_.tabela + " se ni začelo" +
                         (k.sporocilo.empty() ? std::string() : ": " + k.sporocilo));
    return;
  }
  std::string napaka;
  try {
    zanka();
  } catch (const std::exception& e) {
    napaka = e.what();
  }
  zakljuci(napaka);
}

}  // namespace

std::string dopolniKljuc(const std::string& value, int width, const std::string& type) {
  if (base::startsWith(type, "VARCHAR")) return value;
  const long long missing = static_cast<long long>(width) - static_cast<long long>(value.size());
  if (missing <= 0) return value;
  // Padded to the column's whole width: the database keeps a CHAR value padded, and a bound text is
  // compared without padding, so a shorter pad would never find the row.
  return value + std::string(static_cast<std::size_t>(missing), ' ');
}

void osveziSplosno(core::KvtState& kvt, Splosno& sp) {
  Osvezevanje run(kvt, sp);
  run.izvedi();
}

void mmOsvSplosneClick(core::KvtState& kvt, Splosno& sp) {
  (void)sp;
  kvt.initLogParam();
  kvt.showPage(kTabOsSplosno);
}

bool preberiStrukturo(core::KvtState& kvt, Splosno& sp) {
  StranOsSplosno& p = sp.tabOsSplosno;
  try {
    std::vector<std::string> lines = beriStrukturnoDatoteko(kvt.env(), p.edOsvFile.text());
    kvt.meDyn.setLines(lines);
    kvt.processEvents();
    razcleniStrukturo(kvt, lines, sp.struktura, p.edOsvFile.text());
  } catch (const std::exception& e) {
    p.btOsSplosno.setEnabled(false);
    kvt.porociNapako(e.what());
    kvt.koncajSkripto();
    return false;
  }
  const Struktura& s = sp.struktura;
  p.gbOsvOst.setText(s.tabela);
  const auto dot = s.tabela.find('.');
  kvt.currTabela = dot == std::string::npos ? s.tabela : s.tabela.substr(dot + 1);
  p.btOsSplosno.setEnabled(true);
  std::vector<std::string> kljuci;
  for (int i = 0; i < s.steviloKljucev(); ++i) kljuci.push_back(s.aKljuc[i].imePolja);
  p.edOsvKljuc.setText(base::join(kljuci, ", "));
  p.edOsvAuto.setText(s.poljeAuto.empty() ? std::string() : " " + s.poljeAuto + ",  " + s.sekAuto);
  return true;
}

void sbOsvGetStrClick(core::KvtState& kvt, Splosno& sp) {
  StranOsSplosno& p = sp.tabOsSplosno;
  core::FileDialogRequest r;
  r.initialDir = kvt.currSaveDir;
  r.filter = "Strukture|*.str";
  const auto chosen = kvt.ui().openFileDialog(r);
  if (!chosen) return;
  std::string name, dir;
  core::FileDirName(*chosen, name, dir);
  kvt.currSaveDir = dir;
  p.edOsvFile.setText(*chosen);
  for (core::TextField* f : {&p.edOsvKljuc, &p.edOsvAuto, &p.edOsSplStevec, &p.edOsSplNovih, &p.edOsSplInsert,
                             &p.edOsSplPopr, &p.edOsSplUpdate, &p.edOsSplError})
    f->setText("");
  preberiStrukturo(kvt, sp);
}

void btOsvPrekiniClick(core::KvtState& kvt) { kvt.prekini(); }

void btOsSplosnoClick(core::KvtState& kvt, Splosno& sp) {
  StranOsSplosno& p = sp.tabOsSplosno;
  if (p.edOsvFile.text().empty()) {
    kvt.ui().showMessage("Izberi strukturno datoteko");
    return;
  }
  kvt.pKonec = false;
  // The triggers are enabled again however the refresh ends, an escaping error included.
  try {
    kvt.preklopiTrigerje(kvt.currUser, kvt.currTabela, "DISABLE");
    osveziSplosno(kvt, sp);
  } catch (const std::exception& e) {
    kvt.porociNapako(e.what());
    kvt.koncajSkripto();
  }
  try {
    kvt.preklopiTrigerje(kvt.currUser, kvt.currTabela, "ENABLE");
  } catch (const std::exception& e) {
    kvt.porociNapako(e.what());
  }
  p.btOsSplosno.setEnabled(true);
  p.btOsvPrekini.setEnabled(false);
}

void osveziSplosnoIzSkripte(core::KvtState& kvt, Splosno& sp, const std::string& element) {
  if (!imeTabeleIzSkripte(kvt, element)) return;
  mmOsvSplosneClick(kvt, sp);
  kvt.currTabela = element;
  sp.tabOsSplosno.edOsvFile.setText(kvt.currSaveDir + element + ".str");
  if (!preberiStrukturo(kvt, sp)) return;
  btOsSplosnoClick(kvt, sp);
}

}  // namespace general
