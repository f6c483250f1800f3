// What the groups-style sets share (see GrupeSkupno.h).
#include "sets/GrupeSkupno.h"

#include <cstdio>

#include "base/DateText.h"
#include "base/Env.h"
#include "base/Path.h"
#include "base/Text.h"
#include "base/TextFile.h"
#include "core/KvtState.h"
#include "core/result.h"
#include "dbf/XBase1.h"

namespace sets {

// ---------------------------------------------------------------------------------------------- init text

bool tipGrupaStr::vzemiAktivnost(const std::string& koda) const {
  // The "all activities" case is checked before any line is compared, so a lone "*" or an empty
  // list accepts every code. Otherwise a code matches only an activity line equal to it, case and
  // all; beriGrupInit has already trimmed those lines.
  if (vseAktivnosti()) return true;
  for (const std::string& a : aktivnosti)
    if (a == koda) return true;
  return false;
}

tipGrupaStr GrupInit::moznosti(const std::string& koda) const {
  // Entries without a header never match, and the first match wins, so a code repeated after a
  // later "###" is never reached. With no match the default entry comes back: its empty activity
  // list makes vseAktivnosti() true, and storitve is false.
  for (const tipGrupaStr& v : vnosi)
    if (v.imaGlavo && v.grupa == koda) return v;
  return {};
}

// Example: the lines "A STORITVE", "x", "###", "B", "POLJA", "y" give entry 0 {A, services, [x]}
// and entry 1 {B, no services, no activities}. kode is [A, B] and imaLocila is set. "y" is skipped
// because it comes after "POLJA".
GrupInit beriGrupInit(const std::vector<std::string>& vrstice) {
  GrupInit g;
  // Entry 0 is created before any line is read, so vnosi is never empty and back() below is always
  // valid. With no lines at all, the result is one entry with no header and no codes.
  g.vnosi.emplace_back();
  // Entry 0 (the lines before the first "###") has no header line of its own: its first line is its header.
  bool cakaGlavo = true;
  bool polja = false;
  for (const std::string& surova : vrstice) {
    const std::string v = base::trim(surova);
    if (v == "###") {
      g.imaLocila = true;
      g.vnosi.emplace_back();
      cakaGlavo = true;
      polja = false;
      continue;
    }
    tipGrupaStr& e = g.vnosi.back();
    if (cakaGlavo) {
      // The header, even an empty line: the code up to the first blank; "STORITVE" anywhere wants services.
      cakaGlavo = false;
      e.imaGlavo = true;
      // A blank or a TAB ends the code. A header with neither is all code, so "ABC" gives grupa
      // "ABC".
      const std::size_t presledek = v.find_first_of(" \t");
      e.grupa = presledek == std::string::npos ? v : v.substr(0, presledek);
      e.storitve = v.find("STORITVE") != std::string::npos;
      continue;
    }
    // Blank lines are never activities. Once "POLJA" is seen, every line up to the next "###" is
    // ignored.
    if (polja || v.empty()) continue;
    if (v == "POLJA") {
      polja = true;
      continue;
    }
    e.aktivnosti.push_back(v);
  }
  // An entry that ended without its header line is dropped.
  if (!g.vnosi.back().imaGlavo && g.vnosi.size() > 1) g.vnosi.pop_back();
  // Codes are gathered in entry order, and a linear scan keeps each one only once. An empty header
  // line gives an empty code, which is left out.
  for (const tipGrupaStr& e : g.vnosi) {
    if (!e.imaGlavo || e.grupa.empty()) continue;
    bool ze = false;
    for (const std::string& k : g.kode) ze = ze || k == e.grupa;
    if (!ze) g.kode.push_back(e.grupa);
  }
  return g;
}

std::optional<std::vector<std::string>> naloziGrupInit(core::KvtState& kvt, const std::string& pot) {
  // The name is matched to the file on disk without regard to case before the existence check. A
  // missing file and a failed read both give nullopt, so the caller cannot tell them apart.
  const std::string dejanska = base::resolveNoCase(pot, &kvt.env());
  if (!base::fileExists(dejanska, &kvt.env())) return std::nullopt;
  std::vector<std::string> vrstice;
  // The read is capped at 64 << 20 bytes, that is 67,108,864.
  if (!core::readTextLines(kvt.env(), dejanska, &vrstice, 64ull << 20)) return std::nullopt;
  return vrstice;
}

bool shraniGrupInit(core::KvtState& kvt, const std::string& pot, const std::vector<std::string>& vrstice) {
  base::TextFileWriter w(kvt.env());
  // Lines are written only when open succeeds. Success is judged by close, and a failure is
  // reported with the path as the caller gave it, not the resolved one.
  if (w.open(base::resolveNoCase(pot, &kvt.env())).ok())
    for (const std::string& v : vrstice) w.line(v);
  if (w.close().ok()) return true;
  kvt.porociNapako("Napaka pri pisanju v: " + pot);
  return false;
}

// ---------------------------------------------------------------------------------------------- transfer files

std::string manjkajocaDatoteka(core::KvtState& kvt, const std::vector<DatotekaGrup>& datoteke) {
  // The files are checked in the given order and the first missing one ends the search. The path
  // returned is the joined path before case resolution.
  for (const DatotekaGrup& d : datoteke) {
    const std::string pot = base::joinPath(kvt.currSaveDir, d.ime);
    if (!base::fileExists(base::resolveNoCase(pot, &kvt.env()), &kvt.env())) return pot;
  }
  return "";
}

bool odpriDatotekeGrup(core::KvtState& kvt, const std::vector<DatotekaGrup>& datoteke, bool prazni) {
  for (const DatotekaGrup& d : datoteke) {
    // The first file that fails to open ends the loop with false. Files opened before it are not
    // closed here, so the caller closes the list with zapriDatotekeGrup.
    if (!kvt.odpriDBF(*d.ta, d.ime, "")) return false;
    if (prazni) d.ta->DBFZap(0);
    // Each file is left at its start, so a later read or append begins from its first record.
    d.ta->GotoBOF();
  }
  return true;
}

void zapriDatotekeGrup(const std::vector<DatotekaGrup>& datoteke) {
  // Every file in the list is closed and no report is made.
  for (const DatotekaGrup& d : datoteke) core::zapriTiho(*d.ta);
}

// ---------------------------------------------------------------------------------------------- time stamps

std::string datumZaDBF(const std::string& t) {
  // A text of 10 characters or fewer is only cut and has its dots removed. "DD.MM.YYYY 00:00:00"
  // becomes "DDMMYYYY". "DD.MM.YYYY HH:MI:SS" becomes "DDMMYYYY HH:MI:SS", because only the date
  // part has dots and the time uses colons.
  std::string r = t.size() <= 10 || t.substr(11, 8) == "00:00:00" ? t.substr(0, 10) : t.substr(0, 19);
  std::string brez;
  for (char c : r)
    if (c != '.') brez += c;
  return brez;
}

std::optional<base::DateTime> preberiCas(const std::string& t, bool* prazen) {
  const std::string s = base::trim(t);
  if (prazen) *prazen = s.empty();
  if (s.empty()) return std::nullopt;
  std::string datum = s, cas;
  // Only the first blank separates the date from the time, and the rest is trimmed. With no blank,
  // the whole text is taken as the date.
  if (const std::size_t p = s.find(' '); p != std::string::npos) {
    datum = s.substr(0, p);
    cas = base::trim(s.substr(p + 1));
  }
  // The undotted form the prepare writes: DDMMYYYY.
  if (datum.size() == 8 && datum.find('.') == std::string::npos)
    datum = datum.substr(0, 2) + "." + datum.substr(2, 2) + "." + datum.substr(4);
  // Only the form is checked here: dots at positions 2 and 5, digits elsewhere. Whether the day
  // and month form a real date is left to parseDateTime.
  if (datum.size() != 10 || datum[2] != '.' || datum[5] != '.') return std::nullopt;
  for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u, 8u, 9u})
    if (datum[i] < '0' || datum[i] > '9') return std::nullopt;
  return base::parseDateTime(cas.empty() ? datum : datum + " " + cas);
}

namespace {

std::optional<base::DateTime> casAliNapaka(const std::string& t) {
  bool prazen = false;
  // preberiCas gives nullopt in two cases, and this separates them. Empty text gives nullopt,
  // while any other unreadable text throws NapakaPolja, which callers count against the record.
  auto c = preberiCas(t, &prazen);
  if (!c && !prazen) throw NapakaPolja("napačen časovni žig '" + t + "'");
  return c;
}

}  // namespace

int primerjajCasa(const std::string& a, const std::string& b) {
  const auto ca = casAliNapaka(a);
  const auto cb = casAliNapaka(b);
  // Both empty gives 0. An empty a against a real b gives -1, and the reverse gives 1. Two moments
  // are compared field by field from year to second through tuple ordering.
  if (!ca && !cb) return 0;
  if (!ca) return -1;
  if (!cb) return 1;
  const auto k = [](const base::DateTime& d) {
    return std::tuple(d.year, d.month, d.day, d.hour, d.minute, d.second);
  };
  return k(*ca) < k(*cb) ? -1 : (k(*cb) < k(*ca) ? 1 : 0);
}

std::string datumZaBazo(const std::string& t) {
  const auto c = casAliNapaka(t);
  // An empty stamp gives "", while a malformed one has already thrown in casAliNapaka.
  return c ? base::formatDateTime(*c) : std::string();
}

// ---------------------------------------------------------------------------------------------- numbers

db::Value celoPolje(const std::string& polje, const std::string& besedilo) {
  // Text that is blank after trimming binds Null, not 0.
  if (base::trim(besedilo).empty()) return db::Value();
  const auto n = base::toInt(besedilo);
  if (!n) throw NapakaPolja("polje " + polje + " ni celo število: '" + besedilo + "'");
  return db::Value(static_cast<std::int64_t>(*n));
}

db::Value decimalnoPolje(const std::string& polje, const std::string& besedilo) {
  if (base::trim(besedilo).empty()) return db::Value();
  // toFloat reads "." and "," alike and refuses a text with both or with thousands separators.
  const auto n = base::toFloat(besedilo);
  if (!n) throw NapakaPolja("polje " + polje + " ni število: '" + besedilo + "'");
  return db::Value(*n);
}


// ---------------------------------------------------------------------------------------------- statements

void izvediDDL(core::KvtState& kvt, const std::string& besedilo, core::MemoField* memo) {
  // The trigger is named in this installation's schema: with several installations in one database the
  // text must not switch another installation's trigger.
  const std::string stavek = kvt.zamenjave(besedilo, "SQL");
  // Only db::Error is caught. A failed statement is reported and the run goes on, so a failed
  // DISABLE does not stop the step that follows.
  try {
    kvt.quSQL.reset();
    kvt.quSQL.sqlAdd(stavek);
    kvt.quSQL.execute();
  } catch (const db::Error& e) {
    // The memo and the progress output get the statement text after replacement together with the
    // database message. The attended dialog shows only the message.
    const std::string sporocilo = stavek + ": " + e.what();
    if (memo) memo->add(sporocilo);
    if (kvt.pAutomatika)
      kvt.ui().progress(sporocilo);
    else
      kvt.ui().showMessage(e.what());
  }
}

IzklopTrigerja::IzklopTrigerja(core::KvtState& kvt, std::string triger, core::MemoField* memo)
    : kvt_(kvt), triger_(std::move(triger)), memo_(memo) {
  // If DISABLE fails, the failure is only reported: the object still exists and its destructor
  // still runs ENABLE.
  izvediDDL(kvt_, "ALTER TRIGGER OMRA." + triger_ + " DISABLE", memo_);
}

IzklopTrigerja::~IzklopTrigerja() {
  try {
    izvediDDL(kvt_, "ALTER TRIGGER OMRA." + triger_ + " ENABLE", memo_);
  } catch (...) {
    // izvediDDL reports database errors itself; nothing else may leave a destructor.
  }
}

// ---------------------------------------------------------------------------------------------- closing

std::string tabelaZakljucka(const std::vector<VrsticaZakljucka>& vrstice) {
  ZakljucnaTabela t;
  // The column heads are separated by TABs, with 13 blanks after "tabela" and its TAB. The dashed
  // line is 94 long, and napakeNicCePrazno is off.
  t.glava = "tabela\t" + std::string(13, ' ') + "vseh\tnovih\tpopr\tnapak";
  t.crtic = 94;
  t.napakeNicCePrazno = false;
  for (const VrsticaZakljucka& v : vrstice)
    t.vrstice.emplace_back(v.oznaka, v.dvaTab ? "\t\t" : "\t", v.vseh, v.novih, v.popr, v.napak);
  return t.niz();
}

std::string vDelovnemDirektoriju(core::KvtState& kvt, const std::string& ime) {
  const std::string& dir = kvt.options().workDir;
  // With no working directory set, the bare name is returned, so the file lands in the process's
  // current directory.
  return dir.empty() ? ime : base::joinPath(dir, ime);
}

bool zakljuciGrupe(core::KvtState& kvt, core::MemoField& memo, const std::string& tabela, const std::string& ime,
                   const std::string& naslovLoga, const std::string& konec) {
  // Whether there are notes is decided before the table is added, so the table alone never counts
  // as a note.
  const bool opombe = !memo.lines().empty();
  memo.add(tabela);
  // The memo's entries are saved as its lines: the table's own CR LFs end its lines in the file.
  const std::string pot = vDelovnemDirektoriju(kvt, ime);
  base::TextFileWriter w(kvt.env());
  if (w.open(pot).ok()) {
    for (const std::string& v : memo.lines()) {
      // The table is written as one line per CR LF piece. Example: "\r\nA\r\nB" writes "", then
      // "A", then "B". The last piece has no CR LF and is written by the check after the loop.
      if (v == tabela) {
        std::size_t zacetek = 0;
        for (std::size_t i = tabela.find("\r\n"); i != std::string::npos; i = tabela.find("\r\n", zacetek)) {
          w.line(tabela.substr(zacetek, i - zacetek));
          zacetek = i + 2;
        }
        if (zacetek < tabela.size()) w.line(tabela.substr(zacetek));
      } else {
        w.line(v);
      }
    }
  }
  // A failed close is reported, which also covers a file that never opened.
  if (!w.close().ok()) kvt.porociNapako("Napaka pri pisanju v LOG datoteko");

  // meDyn is cleared first so that DajVLog logs only this entry.
  kvt.meDyn.clear();
  kvt.meDyn.add(base::formatDate(kvt.env().now()) + naslovLoga + tabela);
  kvt.DajVLog();

  // An unattended run shows neither the result window nor the closing message.
  if (!kvt.pAutomatika) {
    if (opombe)
      kvt.pregledRezultata(pot);
    else if (!kvt.p_autoPrepare)
      kvt.ui().showMessage(konec);
  }
  return opombe;
}

}  // namespace sets
