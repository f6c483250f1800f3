// Groups 023 (GRUPE023): prepare of the chosen groups with their test and service links, refresh with rule
// Newer in three loops, closing table "napGrupe023.txt".
#include "sets/Grupe023.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <utility>

#include "base/Path.h"
#include "base/Text.h"
#include "core/KvtState.h"
#include "dbf/XBase1.h"
#include "sets/FixedSet.h"
#include "sets/GrupeSkupno.h"

namespace sets {

namespace {

using core::KvtState;
using db::VarType;

// Pairs each transfer file with the DBF handle that carries it: groups in taDBF1, test links in
// taDBF2, service links in taDBF3. The refresh loops and vrsticeOsvezitve023 read the same
// handles, so a change of pairing here must be made there too.
std::vector<DatotekaGrup> datoteke023(KvtState& kvt) {
  return {{&kvt.taDBF1, "xgk23grp.dbf"}, {&kvt.taDBF2, "xgp11hc0.dbf"}, {&kvt.taDBF3, "xgp23grp.dbf"}};
}

// The 023 list lives in currSaveDir, the same place the prepare page loads it from and saves it
// to.
std::string potInit023(KvtState& kvt) { return base::joinPath(kvt.currSaveDir, kInit023Datoteka); }

// Returns true, after telling the user, when g.tece shows a task of this set already running.
// Callers then return at once and leave that task and its flag untouched.
bool zavrniDrugZagon(KvtState& kvt, const Grupe023& g) {
  if (!g.tece) return false;
  kvt.ui().showMessage("Priprava ali osveževanje GRUP 023 že teče.");
  return true;
}

// =============================================================================================== prepare

// One query per chosen code, bound as a value: a code matches only itself.
const char* kGrupe =
    "select grp.*,to_char(grp.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl,to_char(grp.datumcre,'DD.MM.YYYY "
    "HH24:MI:SS') datcre from omra.ka023grp grp where code_023 is not null and code_023=:code_023 order by "
    "grp.sifra023";
// Joins each test link to its test and its group, so every exported row carries CODE_055 and
// CODE_023 beside the numeric keys. The refresh matches rows by those codes.
const char* kTesti =
    "select hc.*,to_char(hc.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl,to_char(hc.datumcre,'DD.MM.YYYY HH24:MI:SS') "
    "datcre, kat.code_055,grp.code_023 from omra.po011hc0 hc, omra.ka055hc0 kat, omra.ka023grp grp where "
    "grp.code_023=:code_023 and hc.sifra023=grp.sifra023 and kat.sifra055=hc.sifra055 order by hc.idpo_011";
// The same for service links: each row carries CODE_011 of its service and CODE_023 of its group.
const char* kStoritve =
    "select grp.*,to_char(grp.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl,to_char(grp.datumcre,'DD.MM.YYYY "
    "HH24:MI:SS') datcre, hc.code_011, kat.code_023 from omra.po023grp grp, omra.ka011nhc hc, omra.ka023grp kat "
    "where kat.code_023=:code_023 and grp.sifra023=kat.sifra023 and hc.sifra011=grp.sifra011 order by grp.idpo_023";

// Export of the chosen groups: for each of the three tables it runs one query per code and appends
// one DBF record per returned row. Texts that do not fit their DBF column are gathered in
// odrezane_ and reported once, after all three tables.
class Priprava023 {
 public:
  explicit Priprava023(KvtState& kvt) : kvt_(kvt) {}

  // Order is groups, then test links, then service links, each over all codes. A db::Error from
  // any query leaves this method and skips porocaj. Records already posted stay in the files.
  void izvedi(const std::vector<std::string>& kode) {
    // The key field named here (CODE_023, IDPO_011, IDPO_023) only labels records in the notes
    // about cut texts; `polja` lists the DBF fields written, in order.
    izvozi(kvt_.taDBF1, "KA023GRP", kGrupe, "CODE_023",
           {"SIFRA023", "CODE_023", "DESC_023", "TYPE_023", "STAT_023", "USER_CRE", "USER_IPL", "DATUMIPL", "DATUMCRE"},
           kode);
    izvozi(kvt_.taDBF2, "PO011HC0", kTesti, "IDPO_011",
           {"SIFRA023", "CODE_023", "SIFRA055", "CODE_055", "ORDIN011", "CARD_011", "INF__011", "STAT_011", "USER_IPL",
            "USER_CRE", "DATUMIPL", "DATUMCRE"},
           kode);
    izvozi(kvt_.taDBF3, "PO023GRP", kStoritve, "IDPO_023",
           {"SIFRA023", "CODE_023", "SIFRA011", "CODE_011", "STAT_023", "USER_CRE", "USER_IPL", "DATUMIPL", "DATUMCRE"},
           kode);
    odrezane_.porocaj(kvt_);
  }

 private:
  // The fields exported as whole numbers; any other field goes out as the query's text.
  static bool celoPolje(const std::string& p) {
    return p == "SIFRA023" || p == "SIFRA055" || p == "SIFRA011" || p == "ORDIN011" || p == "CARD_011";
  }

  // The value of one field from the current row: keys and orders as whole numbers (a null one as an empty
  // field, so the refresh stores null again), the two stamps as DATUMIPL is written, the rest as text.
  static std::string vrednost(const db::Query& q, const std::string& polje) {
    // The stamps are read from the to_char aliases DATIPL and DATCRE ("DD.MM.YYYY HH24:MI:SS"),
    // not from the raw date columns, and datumZaDBF turns that text into the DBF form.
    if (polje == "DATUMIPL") return datumZaDBF(q.fieldAsString("DATIPL"));
    if (polje == "DATUMCRE") return datumZaDBF(q.fieldAsString("DATCRE"));
    // For example, SIFRA023 of 42 becomes "42", and a null ORDIN011 becomes "" rather than "0".
    if (celoPolje(polje)) return q.fieldIsNull(polje) ? std::string() : std::to_string(q.fieldAsInteger(polje));
    return q.fieldAsString(polje);
  }

  // The query is prepared once with code_023 bound as a string, then reopened for each code. A
  // code with no rows adds nothing. A repeated code would export its rows twice, which is why
  // seznamGrup023 drops repeats.
  void izvozi(dbf::TXBase& ta, const std::string& tabela, const char* sql, const std::string& kljuc,
              const std::vector<std::string>& polja, const std::vector<std::string>& kode) {
    db::Query& q = kvt_.quDyn;
    pripraviStavek(kvt_, q, {sql}, {{"code_023", VarType::String}});
    for (const std::string& koda : kode) {
      q.close();
      q.setVariable("code_023", koda);
      q.open();
      for (; !q.eof(); q.next()) {
        // Built before the record is appended, e.g. "IDPO_011=17", so a cut text can be traced
        // back to its row.
        const std::string oznaka = kljuc + "=" + q.fieldAsString(kljuc);
        // One blank record per row, filled field by field, then posted. Nothing is posted for a
        // row whose field write throws.
        ta.AppendBlank();
        for (const std::string& p : polja) odrezane_.vpisi(ta, tabela, oznaka, p, vrednost(q, p));
        ta.Post();
        // Keeps the window responsive during long exports.
        kvt_.processEvents();
      }
      // Closed after each code, so the next setVariable is made on a closed query.
      q.close();
    }
  }

  KvtState& kvt_;
  OdrezaneVrednosti odrezane_;
};

// =============================================================================================== refresh

std::vector<SpremenljivkaStavka> besedila(std::initializer_list<const char*> imena) {
  // Every name in the list is bound as a string variable.
  std::vector<SpremenljivkaStavka> v;
  for (const char* i : imena) v.push_back({i, VarType::String});
  return v;
}

// Appends b's entries after a's. `a` is taken by value, so neither operand changes.
std::vector<SpremenljivkaStavka> operator+(std::vector<SpremenljivkaStavka> a, const std::vector<SpremenljivkaStavka>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Rows of the closing table in the order groups, service links, test links, which differs from the
// order the loops run in. The labels are used as written, trailing spaces included.
std::vector<VrsticaZakljucka> vrsticeZakljucka(StranOsvezi023& s) {
  const auto v = [](const char* oznaka, StevciGrupe& st) {
    return VrsticaZakljucka{oznaka, &st.vseh, &st.novih, &st.popr, &st.napak};
  };
  return {v("KA023GRP      ", s.g023), v("PO023GRP ", s.po023), v("PO011HC0 ", s.po011)};
}

// One refresh run. The three loops reuse quDyn1 (row lookup), quInsert and quUpdate, each
// re-preparing them for its own table, so a loop must prepare before its zanka and the loops must
// not overlap. grupe() fills noveGrupe_ in check-only mode, and the link loops read it, so grupe
// must run first.
class Osvezevanje023 {
 public:
  // The check-only box is read once here; ticking or unticking it during a run has no effect on
  // that run.
  Osvezevanje023(KvtState& kvt, StranOsvezi023& s, core::MemoField& memo)
      : kvt_(kvt),
        memo_(memo),
        strani_(s),
        grupe_(s.g023.vseh, s.g023.novih, s.g023.popr, s.g023.napak),
        testi_(s.po011.vseh, s.po011.novih, s.po011.popr, s.po011.napak),
        storitve_(s.po023.vseh, s.po023.novih, s.po023.popr, s.po023.napak),
        samoPreverjanje_(s.cb023SamoPreverjanje.checked()) {}

  // False once a No to a refused statement cleared nadaljuj_, or once kvt.pKonec is set.
  bool tece() const { return nadaljuj_ && !kvt_.pKonec; }
  // Sum of the record errors of all three tables. osveziGrupe023 uses it to count the run in the
  // error tally.
  long long napak() const { return grupe_.napake + testi_.napake + storitve_.napake; }

  // Groups are matched by CODE_023. A new row takes its key from omra.getSequence, an update finds
  // the row by SIFRA023, and both stamp the receiving database's time and user.
  void grupe() {
    pripraviStavek(kvt_, kvt_.quDyn1,
                   {"select grp.*,to_char(grp.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from omra.ka023grp grp where "
                    "code_023=:code_023 order by grp.sifra023"},
                   {{"code_023", VarType::String}});
    pripraviStavek(kvt_, kvt_.quInsert,
                   {"insert into omra.ka023grp",
                    " (SIFRA023, DESC_023, CODE_023, STAT_023, TYPE_023,DATUMCRE,USER_CRE,DATUMIPL,USER_IPL)", "  values",
                    " (omra.getSequence('KA023GRP'),:DESC_023,:CODE_023,:STAT_023, "
                    ":TYPE_023,sysdate,omra.pckLogParam.getUser,sysdate,omra.pckLogParam.getUser)"},
                   besedila({"DESC_023", "CODE_023", "STAT_023", "TYPE_023"}));
    pripraviStavek(kvt_, kvt_.quUpdate,
                   {"update omra.ka023grp set ", "  DESC_023=:DESC_023, TYPE_023=:TYPE_023, STAT_023=:STAT_023,",
                    "  DATUMIPL=sysdate, USER_IPL=omra.pckLogParam.getUser ", " WHERE SIFRA023=:SIFRA023"},
                   besedila({"DESC_023", "TYPE_023", "STAT_023"}) +
                       std::vector<SpremenljivkaStavka>{{"SIFRA023", VarType::Integer}});
    zanka(kvt_.taDBF1, grupe_, strani_.g023.prebranih, "GRUPE023", [&](dbf::TXBase& ta) {
      const std::string koda = besediloPolja(ta, "CODE_023");
      // A record without a code names no group: skipped and not counted.
      if (koda.empty()) return false;
      // Counted only after a code is found, so vseh for groups excludes the skipped records that
      // `prebranih` still shows.
      grupe_.stejVse();
      grupe_.pokaziVse();
      zapisGrupe(ta, koda);
      return true;
    });
  }

  // quDyn2 finds the group by code, quDyn3 the test by CODE_055, and quDyn1 the link row by both
  // numeric keys.
  void testi() {
    pripraviIskanja("select sifra055 from omra.ka055hc0 where code_055=:code_055", "code_055");
    pripraviStavek(kvt_, kvt_.quDyn1,
                   {"select po.*,to_char(po.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl  from omra.po011hc0 po where "
                    "po.sifra023=:sifra023 and po.sifra055=:sifra055 order by po.idpo_011"},
                   {{"sifra023", VarType::Integer}, {"sifra055", VarType::Integer}});
    // The four record values bound into both the insert and the update, so a new and an updated
    // link carry the same fields.
    const std::vector<SpremenljivkaStavka> vrednosti = {{"ORDIN011", VarType::Integer},
                                                       {"CARD_011", VarType::Integer},
                                                       {"INF__011", VarType::String},
                                                       {"STAT_011", VarType::String}};
    pripraviStavek(kvt_, kvt_.quInsert,
                   {"insert into omra.po011hc0",
                    " (IDPO_011, SIFRA023, SIFRA055, ORDIN011, CARD_011, INF__011, STAT_011, "
                    "DATUMCRE,USER_CRE,DATUMIPL,USER_IPL)",
                    "  values",
                    " (omra.getSequence('PO011HC0'),:SIFRA023,:SIFRA055,:ORDIN011,:CARD_011,:INF__011,:STAT_011,"
                    "sysdate,omra.pckLogParam.getUser,sysdate,omra.pckLogParam.getUser)"},
                   std::vector<SpremenljivkaStavka>{{"SIFRA023", VarType::Integer}, {"SIFRA055", VarType::Integer}} +
                       vrednosti);
    pripraviStavek(kvt_, kvt_.quUpdate,
                   {"update omra.po011hc0 set ",
                    "  ORDIN011=:ORDIN011, CARD_011=:CARD_011,INF__011=:INF__011,STAT_011=:STAT_011,",
                    "  DATUMIPL=sysdate, USER_IPL=omra.pckLogParam.getUser", " WHERE IDPO_011=:IDPO_011"},
                   vrednosti + std::vector<SpremenljivkaStavka>{{"IDPO_011", VarType::Integer}});
    zanka(kvt_.taDBF2, testi_, strani_.po011.prebranih, "PO011HC0", [&](dbf::TXBase& ta) {
      // Partner for tests: DBF field CODE_055, lookup variable code_055, row-lookup variable
      // sifra055, insert variable SIFRA055, and the message prefix followed by the missing code.
      povezava(ta, testi_, "PO011HC0", {"CODE_055", "code_055", "sifra055", "SIFRA055", "NAPAKA : NE OBSTAJA HC "}, "IDPO_011",
               [&ta](db::Query& q) {
                 // ORDIN011 and CARD_011 go through celoPolje with their field name; the other two
                 // are bound as text.
                 q.setVariable("ORDIN011", celoPolje("ORDIN011", besediloPolja(ta, "ORDIN011")));
                 q.setVariable("CARD_011", celoPolje("CARD_011", besediloPolja(ta, "CARD_011")));
                 q.setVariable("INF__011", besediloPolja(ta, "INF__011"));
                 q.setVariable("STAT_011", besediloPolja(ta, "STAT_011"));
               },
               {});
      return true;
    });
  }

  // Same as testi() for services looked up by CODE_011. Here the update changes STAT_023 alone,
  // and the insert also takes the record's creating user.
  void storitve() {
    pripraviIskanja("select sifra011 from omra.ka011nhc where code_011=:code_011", "code_011");
    pripraviStavek(kvt_, kvt_.quDyn1,
                   {"select po.*,to_char(po.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl  from omra.po023grp po where "
                    "po.sifra023=:sifra023 and po.sifra011=:sifra011 order by po.idpo_023"},
                   {{"sifra023", VarType::Integer}, {"sifra011", VarType::Integer}});
    pripraviStavek(kvt_, kvt_.quInsert,
                   {"insert into omra.po023grp",
                    " (IDPO_023, SIFRA023, SIFRA011, STAT_023, DATUMCRE,USER_CRE,DATUMIPL,USER_IPL)", "  values",
                    " (omra.getSequence('PO023GRP'),:SIFRA023,:SIFRA011,:STAT_023,sysdate,:USER_CRE,sysdate,"
                    "omra.pckLogParam.getUser)"},
                   {{"SIFRA023", VarType::Integer},
                    {"SIFRA011", VarType::Integer},
                    {"STAT_023", VarType::String},
                    {"USER_CRE", VarType::String}});
    pripraviStavek(kvt_, kvt_.quUpdate,
                   {"update omra.po023grp set ", "  STAT_023=:STAT_023, DATUMIPL=sysdate, USER_IPL=omra.pckLogParam.getUser",
                    " WHERE IDPO_023=:IDPO_023"},
                   {{"STAT_023", VarType::String}, {"IDPO_023", VarType::Integer}});
    zanka(kvt_.taDBF3, storitve_, strani_.po023.prebranih, "PO023GRP", [&](dbf::TXBase& ta) {
      povezava(ta, storitve_, "PO023GRP", {"CODE_011", "code_011", "sifra011", "SIFRA011", "NAPAKA : NE OBSTAJA STORITEV "},
               "IDPO_023", [&ta](db::Query& q) { q.setVariable("STAT_023", besediloPolja(ta, "STAT_023")); },
               // The creating user travels with a new link (the other tables take the receiving user).
               [&ta](db::Query& q) { q.setVariable("USER_CRE", besediloPolja(ta, "USER_CRE")); });
      return true;
    });
  }

 private:
  // The partner of a link: its code field, the code lookup's variable, the key's variable in the row lookup
  // and in the insert, and the message when the code is missing.
  struct Partner {
    std::string polje;
    std::string spremenljivka;
    // The lower-case name binds the partner key in the row lookup (quDyn1), the upper-case kljuc
    // binds it in the insert, e.g. sifra055 and SIFRA055.
    std::string vrstica;
    std::string kljuc;
    std::string sporocilo;
  };

  // The record loop of one file: the loop ends at the file's end, at a No to a refused statement and at
  // "Prekini". `zapis` handles one record and says whether it was counted; a field text that does not fit
  // its column is an error of that record. `prebranih` counts every record read, counted or not.
  void zanka(dbf::TXBase& ta, Stevci& s, core::TextField& prebranih, const std::string& oznaka,
             const std::function<bool(dbf::TXBase&)>& zapis) {
    // Counts every record read, including those `zapis` skips, and shows it in `prebranih`.
    long long n = 0;
    // tece() is checked before each record, so a No or "Prekini" stops at a record boundary, never
    // inside one.
    for (ta.GotoBOF(); tece() && !ta.Eof(); ta.GotoNext()) {
      prebranih.setText(std::to_string(++n));
      try {
        // A skipped record goes straight to GotoNext and does not call processEvents.
        if (!zapis(ta)) continue;
      } catch (const NapakaPolja& e) {
        // The note names table and codes, e.g. "PO011HC0:G1/H5: " followed by the error text.
        const std::string besedilo = oznaka + ":" + kodeZapisa(ta) + ": " + e.what();
        kvt_.napakaZapisa(s.edNapake(), s.napake, besedilo, besedilo, false);
        memo_.add(besedilo);
      }
      kvt_.processEvents();
    }
    // Closes the loop's file once the loop ends.
    core::zapriTiho(ta);
  }

  // Joins, with "/", only the code fields this file has: the group file gives "G1", a test link
  // "G1/H5", a service link "G1/S3".
  static std::string kodeZapisa(dbf::TXBase& ta) {
    std::string k;
    for (const char* p : {"CODE_023", "CODE_055", "CODE_011"})
      if (ta.GetFieldNumberFromName(p) > 0) k += (k.empty() ? "" : "/") + besediloPolja(ta, p);
    return k;
  }

  // quDyn2 always finds a group by CODE_023; quDyn3 takes the partner's query and its single
  // string variable.
  void pripraviIskanja(const std::string& partner, const std::string& spremenljivka) {
    pripraviStavek(kvt_, kvt_.quDyn2, {"select sifra023 from omra.ka023grp where code_023=:code_023"},
                   {{"code_023", VarType::String}});
    pripraviStavek(kvt_, kvt_.quDyn3, {partner}, {{spremenljivka, VarType::String}});
  }

  // A code lookup: the first row's key, or nothing when there is no row.
  static std::optional<std::int64_t> poisci(db::Query& q, const std::string& spremenljivka, const std::string& koda) {
    // Closed before the variable is set so the new code applies. Only the first row counts, so a
    // code found twice yields the key of the first row. No row yields an empty result.
    q.close();
    q.setVariable(spremenljivka, koda);
    q.open();
    std::optional<std::int64_t> kljuc;
    // The partner and group lookups select one column, so column 0 is the key.
    if (!q.eof()) kljuc = q.fieldAsInteger(q.fieldName(0));
    q.close();
    return kljuc;
  }

  // A failed lookup: an error of its table, shown on the page; the messages go to a person only when one is
  // there (never in an unattended run, where they go to the progress output).
  void napakaIskanja(Stevci& s, const std::vector<std::string>& sporocila) {
    // One error per record, even when both the group and the partner are missing and two messages
    // follow.
    s.dodajNapako();
    for (const std::string& m : sporocila) {
      // In an automatic run the messages go to the progress output. With p_autoPrepare and no
      // automation they are shown nowhere and only counted.
      if (kvt_.pAutomatika)
        kvt_.ui().progress(m);
      else if (!kvt_.p_autoPrepare)
        kvt_.ui().showMessage(m);
    }
  }

  void zapisGrupe(dbf::TXBase& ta, const std::string& koda) {
    // The record's stamp, compared with the row's DATIPL under rule Newer.
    const std::string datum = besediloPolja(ta, "DATUMIPL");
    db::Query& vrstica = kvt_.quDyn1;
    vrstica.close();
    vrstica.setVariable("code_023", koda);
    vrstica.open();
    if (vrstica.eof()) {
      vrstica.close();
      // The stamp is read before the record is counted as new, so a bad stamp does not leave it
      // counted.
      preberiCasZapisa(datum);
      grupe_.dodajNovo();
      // Check-only: counted as new and remembered, so its links count as new too; nothing is
      // written.
      if (samoPreverjanje_) {
        noveGrupe_.insert(koda);
        return;
      }
      izvediStavek(
          kvt_, kvt_.quInsert,
          [&](db::Query& q) {
            for (const char* p : {"DESC_023", "CODE_023", "STAT_023", "TYPE_023"}) q.setVariable(p, besediloPolja(ta, p));
          },
          "GRUPE", grupe_, memo_, nadaljuj_);
      return;
    }
    // Both values are read before the query is closed.
    const std::string datipl = vrstica.fieldAsString("DATIPL");
    const std::int64_t sifra = vrstica.fieldAsInteger("SIFRA023");
    vrstica.close();
    // Rule Newer: a row whose stamp is the same as or later than the record's is left alone and
    // counted only in vseh. Only a row stamped earlier is updated.
    if (primerjajCasa(datipl, datum) >= 0) return;
    // Counted as a correction in check-only mode as well, without writing.
    grupe_.dodajPopravek();
    if (samoPreverjanje_) return;
    izvediStavek(
        kvt_, kvt_.quUpdate,
        [&](db::Query& q) {
          for (const char* p : {"DESC_023", "TYPE_023", "STAT_023"}) q.setVariable(p, besediloPolja(ta, p));
          q.setVariable("SIFRA023", sifra);
        },
        "GRUPE023", grupe_, memo_, nadaljuj_);
  }

  // A record's time stamp must be one (or empty) before its row is written.
  static void preberiCasZapisa(const std::string& datum) { primerjajCasa(datum, datum); }

  // One link record: the group and the partner by their codes, then insert or (rule Newer) update.
  // `vrednosti` binds the record's values both statements take, `samoVstavi` those only the insert takes.
  void povezava(dbf::TXBase& ta, Stevci& s, const std::string& oznaka, const Partner& partner,
                const std::string& kljucVrstice, const std::function<void(db::Query&)>& vrednosti,
                const std::function<void(db::Query&)>& samoVstavi) {
    const std::string kodaGrupe = besediloPolja(ta, "CODE_023");
    const std::string kodaPartnerja = besediloPolja(ta, partner.polje);
    const std::string datum = besediloPolja(ta, "DATUMIPL");
    // Counted in vseh before the lookups, so a record whose codes are missing appears in both vseh
    // and napak.
    s.stejVse();
    s.pokaziVse();
    const auto grupa = poisci(kvt_.quDyn2, "code_023", kodaGrupe);
    const auto drugi = poisci(kvt_.quDyn3, partner.spremenljivka, kodaPartnerja);
    // The record's values are checked before anything is counted for it.
    db::Query& vstavi = kvt_.quInsert;
    // The values are first bound into quInsert only to read and check the record's texts. They are
    // bound again inside izvediStavek.
    vrednosti(vstavi);
    preberiCasZapisa(datum);
    // Check-only with a group that this run would insert: the link is counted as new without a row
    // lookup, provided the partner exists.
    if (!grupa && drugi && samoPreverjanje_ && noveGrupe_.count(kodaGrupe)) {
      // Checking only: the group would be new in this run, so would its links.
      s.dodajNovo();
      return;
    }
    // Example: group G9 and test H7 both missing gives two messages ("... NE OBSTAJA HC H7", "...
    // NE OBSTAJA GRUPA G9") and one error.
    if (!grupa || !drugi) {
      std::vector<std::string> sporocila;
      if (!drugi) sporocila.push_back(partner.sporocilo + kodaPartnerja);
      if (!grupa) sporocila.push_back("NAPAKA : NE OBSTAJA GRUPA " + kodaGrupe);
      napakaIskanja(s, sporocila);
      return;
    }

    db::Query& vrstica = kvt_.quDyn1;
    vrstica.close();
    // A link row is found by the group key and the partner key together.
    vrstica.setVariable("sifra023", *grupa);
    vrstica.setVariable(partner.vrstica, *drugi);
    vrstica.open();
    // No such link yet: counted as new and inserted unless only checking.
    if (vrstica.eof()) {
      vrstica.close();
      s.dodajNovo();
      if (samoPreverjanje_) return;
      izvediStavek(
          kvt_, vstavi,
          [&](db::Query& q) {
            vrednosti(q);
            if (samoVstavi) samoVstavi(q);
            // The numeric keys found by the lookups are bound after the record's values.
            q.setVariable("SIFRA023", *grupa);
            q.setVariable(partner.kljuc, *drugi);
          },
          oznaka, s, memo_, nadaljuj_);
      return;
    }
    const std::string datipl = vrstica.fieldAsString("DATIPL");
    // The row key (IDPO_011 or IDPO_023) is taken from the found row, and the update addresses it.
    const std::int64_t kljuc = vrstica.fieldAsInteger(kljucVrstice);
    vrstica.close();
    // Same rule Newer as for groups: a same or later row stamp leaves the link untouched.
    if (primerjajCasa(datipl, datum) >= 0) return;
    s.dodajPopravek();
    if (samoPreverjanje_) return;
    izvediStavek(
        kvt_, kvt_.quUpdate,
        [&](db::Query& q) {
          // The update rebinds the record's values and the row key; the link's group and partner
          // are not changed.
          vrednosti(q);
          q.setVariable(kljucVrstice, kljuc);
        },
        oznaka, s, memo_, nadaljuj_);
  }

  KvtState& kvt_;
  core::MemoField& memo_;
  StranOsvezi023& strani_;
  Stevci grupe_, testi_, storitve_;
  bool samoPreverjanje_;
  // Passed by reference to izvediStavek, which clears it on a No; tece() then stops the current
  // loop and the ones after it.
  bool nadaljuj_ = true;
  std::set<std::string> noveGrupe_;  // checking only: the groups this run would insert
};

}  // namespace

// Example: lines "  G1 ", "", "G2", "G1" give the codes G1, G2. Order is kept and the first
// occurrence wins.
std::vector<std::string> seznamGrup023(const std::vector<std::string>& vrstice) {
  std::vector<std::string> kode;
  std::set<std::string> videne;
  for (const std::string& v : vrstice) {
    const std::string koda = base::trim(v);
    if (!koda.empty() && videne.insert(koda).second) kode.push_back(koda);
  }
  return kode;
}

// =============================================================================================== entries

void mmpriprGrupe0231Click(KvtState& kvt, Grupe023& g) {
  // The memo is refilled only when naloziGrupInit returns lines; otherwise it keeps its text.
  if (auto vrstice = naloziGrupInit(kvt, potInit023(kvt))) g.tabPripr023.meGrupInit023.setLines(std::move(*vrstice));
  kvt.showPage(kTabPripr023);
}

// Writes the memo's current lines; the result reports whether saving succeeded.
bool btShrInit023Click(KvtState& kvt, Grupe023& g) {
  return shraniGrupInit(kvt, potInit023(kvt), g.tabPripr023.meGrupInit023.lines());
}

void btPripravi023Click(KvtState& kvt, Grupe023& g) {
  if (zavrniDrugZagon(kvt, g)) return;
  ZasedenaNaloga z(g.tece);
  // Disabled for the run and enabled again on both the normal and the throwing path.
  g.tabPripr023.btPripravi023.setEnabled(false);
  try {
    pripraviGrupe023(kvt, g);
  } catch (...) {
    // On any exception the three files are closed, the button is restored and the exception goes
    // on to the caller.
    zapriDatotekeGrup(datoteke023(kvt));
    g.tabPripr023.btPripravi023.setEnabled(true);
    throw;
  }
  g.tabPripr023.btPripravi023.setEnabled(true);
}

bool pripraviGrupe023(KvtState& kvt, Grupe023& g) {
  const std::vector<DatotekaGrup> datoteke = datoteke023(kvt);
  // All three must be there before any is emptied.
  if (const std::string manjka = manjkajocaDatoteka(kvt, datoteke); !manjka.empty()) {
    kvt.porociNapako("Datoteka " + manjka + " ne obstaja");
    kvt.koncajSkripto();
    return false;
  }
  // Opened with true here and with false by the refresh.
  if (!odpriDatotekeGrup(kvt, datoteke, true)) {
    zapriDatotekeGrup(datoteke);
    kvt.koncajSkripto("NE MOREM ODPRETI tabel GRUP 023");
    return false;
  }
  try {
    // Uses the memo's current lines whether or not they were saved, deduplicated by seznamGrup023.
    Priprava023(kvt).izvedi(seznamGrup023(g.tabPripr023.meGrupInit023.lines()));
  } catch (const db::Error& e) {
    zapriDatotekeGrup(datoteke);
    kvt.porociNapako(std::string("NAPAKA pri pripravi GRUP 023: ") + e.what());
    kvt.koncajSkripto();
    return false;
  }
  zapriDatotekeGrup(datoteke);
  // The closing message is shown only outside an automatic prepare.
  if (!kvt.p_autoPrepare) kvt.ui().showMessage("KONČANA PRIPRAVA GRUP 023!");
  return true;
}

void mmGrupe023Click(KvtState& kvt, Grupe023&) { kvt.showPage(kTabOsvezi023); }

void btPrekini023Click(KvtState& kvt) { kvt.prekini(); }

// The refresh rows in loop order (groups, tests, services), each with the handle its loop reads.
std::vector<VrsticaGrup> vrsticeOsvezitve023(KvtState& kvt, Grupe023& g) {
  StranOsvezi023& p = g.TabOsvezi023;
  return {{"KA023GRO", &p.g023, &kvt.taDBF1}, {"PO011HC0", &p.po011, &kvt.taDBF2}, {"PO023GRP", &p.po023, &kvt.taDBF3}};
}

void btOsvezi023Click(KvtState& kvt, Grupe023& g) {
  if (zavrniDrugZagon(kvt, g)) return;
  ZasedenaNaloga z(g.tece);
  // Called before any statement of the refresh runs.
  kvt.initLogParam();
  g.TabOsvezi023.btOsvezi023.setEnabled(false);
  try {
    osveziGrupe023(kvt, g, kvt.meDyn);
  } catch (...) {
    zapriDatotekeGrup(datoteke023(kvt));
    g.TabOsvezi023.btOsvezi023.setEnabled(true);
    throw;
  }
  // Closed on the normal path too, after osveziGrupe023 has already closed them.
  zapriDatotekeGrup(datoteke023(kvt));
  g.TabOsvezi023.btOsvezi023.setEnabled(true);
}

void osveziGrupe023(KvtState& kvt, Grupe023& g, core::MemoField& memo) {
  StranOsvezi023& s = g.TabOsvezi023;
  const std::vector<DatotekaGrup> datoteke = datoteke023(kvt);
  // The connection is checked before the files, so an unconnected run touches no file.
  if (!kvt.osOracle.connected()) {
    kvt.porociNapako("NOT CONNECTED");
    kvt.koncajSkripto();
    return;
  }
  // Every file must be there before anything changes.
  if (const std::string manjka = manjkajocaDatoteka(kvt, datoteke); !manjka.empty()) {
    kvt.porociNapako("Datoteka " + manjka + " ne obstaja");
    kvt.koncajSkripto();
    return;
  }
  // Timing starts only after the files are known to exist.
  kvt.uraStart();
  if (!odpriDatotekeGrup(kvt, datoteke, false)) {
    zapriDatotekeGrup(datoteke);
    kvt.koncajSkripto("NE MOREM ODPRETI tabel GRUP 023");
    return;
  }
  // Cleared so that a "Prekini" from an earlier run does not stop this one.
  kvt.pKonec = false;
  memo.clear();
  // All counters and read counts are emptied before the loops fill them.
  for (StevciGrupe* st : {&s.g023, &s.po011, &s.po023}) st->pocisti();

  Osvezevanje023 run(kvt, s, memo);
  try {
    // A No to a refused statement or "Prekini" ends the loop it happens in and the ones after it.
    for (void (Osvezevanje023::*zanka)() : {&Osvezevanje023::grupe, &Osvezevanje023::testi, &Osvezevanje023::storitve})
      if (run.tece()) (run.*zanka)();
    // Reached after all loops return, also when a No or "Prekini" ended them early. A query error
    // skips this commit.
    kvt.osOracle.commit();
  } catch (const std::exception& e) {
    // A lookup that fails ends the loops; the closing steps still run.
    const std::string sporocilo = std::string("NAPAKA pri osveževanju GRUP 023: ") + e.what();
    memo.add(sporocilo);
    kvt.porociNapako(sporocilo);
    kvt.koncajSkripto();
  }
  // Runs whether the loops ended normally or by an exception.
  zapriDatotekeGrup(datoteke);

  // Each table's four counters are reported, then the closing table is built from the same rows.
  for (const VrsticaZakljucka& v : vrsticeZakljucka(s)) porociStevce(kvt, v.oznaka, *v.vseh, *v.novih, *v.popr, *v.napak);
  zakljuciGrupe(kvt, memo, tabelaZakljucka(vrsticeZakljucka(s)), kNapGrupe023, " REFRESH GRUPE023 : ",
                "KONEC osveževanja GRUP !");
  // No run-log row records this set: a run with errors is counted in the run's tally.
  if (run.napak() > 0) kvt.zabeleziNapako("Osveževanje GRUPE023 z napakami");
}

}  // namespace sets
