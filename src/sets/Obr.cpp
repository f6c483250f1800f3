// The report forms (OBR): prepare and refresh of KA900REP (headers), KA901RAT (fields), KA902RPR (rectangles).
#include "sets/Obr.h"

#include <cctype>

#include "base/Text.h"
#include "core/KvtState.h"
#include "dbf/XBase1.h"

namespace sets {

namespace {

using core::KvtState;
using db::VarType;

// These are the columns the prepare exports for each header, in this order. The key columns are
// passed to Izvoz separately.
const std::vector<std::string> kPoljaGlave = {"SIFRA900", "DESC_900", "LEFT_900", "TOP_900",  "RELX_900",
                                              "RELY_900", "SIFRAX03", "CODE_900", "CLASS900", "NAME_900",
                                              "ACTIV900", "NAME2900", "PARAM900"};
const std::vector<std::string> kPoljaPolj = {"SIFRA900", "SIFRA901", "TYPE_901", "AXISX901", "AXISY901",
                                             "LENG_901", "PICT_901", "FONT_901", "COND_901", "ORDIN901",
                                             "DEFLT901", "INFO901",  "DESC_901", "RATID901"};
const std::vector<std::string> kPoljaPravokotnikov = {"SIFRA900", "SIFRA902", "DESC_902", "INIT_902",
                                                      "LEFT_902", "TOP__902", "RELX_902", "RELY_902"};

// The columns a refresh compares, in this order, each against the DBF field of its name; the insert and
// update bind the same fields (each variable named as its field in lower case).
const std::vector<std::string> kPrimerjaneGlave = {"LEFT_900", "TOP_900",  "RELX_900", "RELY_900",
                                                   "SIFRAX03", "CODE_900", "CLASS900", "NAME_900",
                                                   "ACTIV900", "NAME2900", "PARAM900"};
// ORDIN901 and SIFRA901 are not in this list: the field is looked up by form number and ORDIN901,
// and SIFRA901 is its key here.
const std::vector<std::string> kPrimerjanaPolja = {"TYPE_901", "AXISX901", "AXISY901", "LENG_901",
                                                   "PICT_901", "FONT_901", "COND_901", "DEFLT901",
                                                   "DESC_901", "INFO901",  "RATID901"};
const std::vector<std::string> kPrimerjaniPravokotniki = {"INIT_902", "LEFT_902", "TOP__902", "RELX_902",
                                                          "RELY_902"};

// Variable names are in mixed case, and veziPolja upper-cases each one to find its DBF field. For
// example, "left_900" is read from LEFT_900.
const std::vector<SpremenljivkaStavka> kSpremenljivkeGlave = {
    {"left_900", VarType::Integer}, {"top_900", VarType::Integer},  {"relx_900", VarType::Integer},
    {"rely_900", VarType::Integer}, {"SIFRAX03", VarType::Integer}, {"CODE_900", VarType::String},
    {"CLASS900", VarType::String},  {"NAME_900", VarType::String},  {"ACTIV900", VarType::String},
    {"NAME2900", VarType::String},  {"PARAM900", VarType::String}};
const std::vector<SpremenljivkaStavka> kSpremenljivkePolja = {
    {"desc_901", VarType::String},  {"type_901", VarType::String}, {"axisx901", VarType::Integer},
    {"axisy901", VarType::Integer}, {"leng_901", VarType::Integer}, {"pict_901", VarType::String},
    {"font_901", VarType::String},  {"cond_901", VarType::String}, {"deflt901", VarType::String},
    {"info901", VarType::String},   {"ratid901", VarType::String}};
const std::vector<SpremenljivkaStavka> kSpremenljivkePravokotnika = {
    {"init_902", VarType::String},  {"left_902", VarType::Integer}, {"top__902", VarType::Integer},
    {"relx_902", VarType::Integer}, {"rely_902", VarType::Integer}};

// The key variables come first (a) and the shared field variables follow (b), so each statement's
// bound list is its keys plus the shared set.
std::vector<SpremenljivkaStavka> z(std::vector<SpremenljivkaStavka> a, const std::vector<SpremenljivkaStavka>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::string velike(std::string s) {
  // Each char goes through unsigned char because std::toupper is undefined for negative values
  // other than EOF.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Binds each variable from the DBF field of its name (an empty field binds Null, also to a number).
void veziPolja(db::Query& q, dbf::TXBase& ta, const std::vector<SpremenljivkaStavka>& spremenljivke) {
  for (const SpremenljivkaStavka& s : spremenljivke) q.setVariable(s.ime, besediloPolja(ta, velike(s.ime)));
}

// The first `n` characters of a UTF-8 text.
std::string prvihZnakov(const std::string& s, std::size_t n) {
  // The index advances one lead byte per character, then past every continuation byte (10xxxxxx).
  // In "čas" (bytes C4 8D 61 73) with n=2, i goes to 2 and then 3, giving "ča".
  std::size_t i = 0;
  for (std::size_t znakov = 0; i < s.size() && znakov < n; ++znakov) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return s.substr(0, i);
}

// Each database column is compared as text with the DBF field of the same name, and the first
// difference returns true. Text forms that differ count as a change even when the values are
// equal.
bool razlikuje(const db::Query& najdi, dbf::TXBase& ta, const std::vector<std::string>& stolpci) {
  for (const std::string& stolpec : stolpci)
    if (najdi.fieldAsString(stolpec) != besediloPolja(ta, stolpec)) return true;
  return false;
}

std::string niCeloStevilo(const std::string& polje, const std::string& besedilo) {
  return polje + " ni celo število: '" + besedilo + "'";
}

// One refresh run: its statements, counters, the highest numbers and the per-run index of the details.
class OsvezitevObr {
 public:
  // pripravi must run before glave. It reads the highest keys, prepares every statement the loop
  // uses, and builds the detail indexes.
  OsvezitevObr(KvtState& kvt, Osvezitev& run, Stevci& s900, Stevci& s901, Stevci& s902)
      : kvt_(kvt), run_(run), s900_(s900), s901_(s901), s902_(s902) {}

  void pripravi();
  void glave();

 private:
  void polja(const std::string& sifraBesedilo, long long prikaz, long long lokalni, bool novaGlava);
  void pravokotniki(const std::string& sifraBesedilo, long long prikaz, long long lokalni, bool novaGlava);

  KvtState& kvt_;
  Osvezitev& run_;
  Stevci &s900_, &s901_, &s902_;
  long long zadnjaObrazca_ = 0;       // highest form number, raised by every insert of the run
  long long zadnjiPravokotnik_ = 0;   // highest rectangle key, likewise
  // These map a header's SIFRA900 text, as found in the detail files, to the record numbers of its
  // fields and rectangles.
  IndeksZapisov polja_, pravokotniki_;
};

void OsvezitevObr::pripravi() {
  // quDyn1 is used first for the two max queries and only afterwards prepared for the sequence
  // call. Reversing this order would leave the sequence statement replaced.
  db::Query& q = kvt_.quDyn1;
  pripraviStavek(kvt_, q, {"select max(sifra900)zadnja from omra.ka900rep"}, {});
  q.open();
  // New form numbers continue from this value. For example, with a highest number of 120, the
  // first new forms of the run get 121, then 122.
  zadnjaObrazca_ = q.fieldAsInteger("ZADNJA");
  q.close();
  pripraviStavek(kvt_, q, {"select max(sifra902)zadnja from omra.ka902rpr"}, {});
  q.open();
  zadnjiPravokotnik_ = q.fieldAsInteger("ZADNJA");
  q.close();

  // A header is matched by its description, not its number, because the same form can carry a
  // different number here than in the source.
  pripraviStavek(kvt_, kvt_.quDyn, {"select * from omra.ka900rep where desc_900=:desc_900 and stat_900='1'"},
                 {{"desc_900", VarType::String}});
  // This block gives a new KA901RAT key each time naslednjiKljuc runs it. Rectangle keys are
  // counted locally instead.
  pripraviStavek(kvt_, kvt_.quDyn1, {"begin :naslednji:=omra.getSequence('KA901RAT'); end;"},
                 {{"naslednji", VarType::Integer}});
  // A field is matched within its form by ORDIN901.
  pripraviStavek(kvt_, kvt_.quDyn2,
                 {"select * from omra.ka901rat where sifra900=:sifra900 and ordin901=:ordin901 and stat_901='1'"},
                 {{"sifra900", VarType::Integer}, {"ordin901", VarType::Integer}});
  // A rectangle is matched within its form by DESC_902.
  pripraviStavek(kvt_, kvt_.quDyn3,
                 {"select * from omra.ka902rpr where sifra900=:sifra900 and desc_902=:desc_902 and stat_902='1'"},
                 {{"sifra900", VarType::Integer}, {"desc_902", VarType::String}});
  pripraviStavek(kvt_, kvt_.quInsert,
                 {"insert into omra.ka900rep (sifra900,desc_900,left_900,top_900,relx_900,rely_900,stat_900,SIFRAX03,"
                  "CODE_900,CLASS900,NAME_900,ACTIV900,NAME2900,PARAM900) ",
                  " values(:sifra900,:desc_900,:left_900,:top_900,:relx_900,:rely_900,'1',:SIFRAX03,:CODE_900,"
                  ":CLASS900,:NAME_900,:ACTIV900,:NAME2900,:PARAM900) "},
                 z({{"sifra900", VarType::Integer}, {"desc_900", VarType::String}}, kSpremenljivkeGlave));
  pripraviStavek(kvt_, kvt_.quInsert1,
                 {"insert into omra.ka901rat (sifra900,sifra901,desc_901,type_901,axisx901,axisy901,",
                  "leng_901,pict_901,font_901,cond_901,ordin901,stat_901,deflt901,info901,ratid901) ",
                  "values (:sifra900,:sifra901,:desc_901,:type_901,:axisx901,:axisy901,",
                  ":leng_901,:pict_901,:font_901,:cond_901,:ordin901,'1',:deflt901,:info901,:ratid901) "},
                 z({{"sifra900", VarType::Integer}, {"sifra901", VarType::Integer}, {"ordin901", VarType::Integer}},
                   kSpremenljivkePolja));
  // The insert fills datumipl with the database's sysdate and user_ipl with a fixed text.
  pripraviStavek(kvt_, kvt_.quInsert2,
                 {"insert into omra.ka902rpr (sifra902,sifra900,desc_902,init_902,left_902,top__902,",
                  "  relx_902,rely_902,stat_902,datumipl,user_ipl) ",
                  "   values(:sifra902,:sifra900,:desc_902,:init_902,:left_902,:top__902,",
                  "    :relx_902,:rely_902,'1',sysdate,'ARD') "},
                 z({{"sifra902", VarType::Integer}, {"sifra900", VarType::Integer}, {"desc_902", VarType::String}},
                   kSpremenljivkePravokotnika));
  pripraviStavek(kvt_, kvt_.quUpdate,
                 {"update omra.ka900rep set left_900=:left_900,", " top_900=:top_900,relx_900=:relx_900,rely_900=:rely_900,",
                  " SIFRAX03=:SIFRAX03,CODE_900=:CODE_900,CLASS900=:CLASS900,NAME_900=:NAME_900,ACTIV900=:ACTIV900,"
                  "NAME2900=:NAME2900,PARAM900=:PARAM900",
                  " where sifra900=:sifra900"},
                 z({{"sifra900", VarType::Integer}}, kSpremenljivkeGlave));
  pripraviStavek(kvt_, kvt_.quUpdate1,
                 {"update omra.ka901rat set type_901=:type_901,axisx901=:axisx901,axisy901=:axisy901,",
                  " leng_901=:leng_901,pict_901=:pict_901,font_901=:font_901,cond_901=:cond_901,",
                  " deflt901=:deflt901,info901=:info901,desc_901=:desc_901 ,ratid901=:ratid901",
                  " where sifra900=:sifra900 and  sifra901=:sifra901"},
                 z({{"sifra900", VarType::Integer}, {"sifra901", VarType::Integer}}, kSpremenljivkePolja));
  pripraviStavek(kvt_, kvt_.quUpdate2,
                 {"update omra.ka902rpr set init_902=:init_902,left_902=:left_902,",
                  " top__902=:top__902,relx_902=:relx_902,rely_902=:rely_902 ",
                  " where sifra900=:sifra900 and sifra902=:sifra902"},
                 z({{"sifra900", VarType::Integer}, {"sifra902", VarType::Integer}}, kSpremenljivkePravokotnika));

  // The details of every header are found through these, whatever the order of the detail files.
  polja_.zgradi(kvt_.taDBF2, "SIFRA900");
  pravokotniki_.zgradi(kvt_.taDBF3, "SIFRA900");
}

void OsvezitevObr::glave() {
  dbf::TXBase& ta = kvt_.taDBF;
  db::Query& najdi = kvt_.quDyn;
  std::string sifraBesedilo;
  // run_.tece() is checked only before each header, so a header's fields and rectangles are
  // finished before the loop can stop.
  while (!ta.Eof() && run_.tece()) {
    kvt_.processEvents();
    s900_.stejVse();
    s900_.pokaziVse();
    // predpona is reset for every header because the detail methods set it to texts that name
    // their keys.
    run_.predpona = kNapakaPredpona;
    // The raw SIFRA900 text is the source's number, and it is the key into the detail indexes,
    // whatever number the form gets here.
    ta.GetFieldByName("SIFRA900", sifraBesedilo);
    const std::string opis = besediloPolja(ta, "DESC_900");
    const std::optional<long long> sifra = celoStevilo(besediloPolja(ta, "SIFRA900"));
    if (!sifra) {
      // Without a number the form cannot be shown or its details placed: an error of this header only.
      run_.napakaZapisa(s900_, "", niCeloStevilo("SIFRA900", besediloPolja(ta, "SIFRA900")), "obrazec " + opis);
      ta.GotoNext();
      continue;
    }
    long long prikaz = *sifra;   // the number the result file shows
    long long lokalni = *sifra;  // the form's number here (the source's own in a check-only run)
    bool nova = false;

    // The lookup is closed before it is rebound, because its variables are changed for each
    // header.
    najdi.close();
    najdi.setVariable("desc_900", opis);
    najdi.open();
    // If no header has this description, the form is new. In a check-only run it is only counted,
    // and lokalni stays the source number.
    if (najdi.eof()) {
      nova = true;
      run_.novo(s900_, "NOVO(900): " + prvihZnakov(opis, 20));
      if (!run_.samoPreverjanje) {
        lokalni = ++zadnjaObrazca_;
        const bool vstavljena = run_.izvedi(
            kvt_.quInsert,
            [&](db::Query& q) {
              q.setVariable("sifra900", static_cast<std::int64_t>(lokalni));
              q.setVariable("desc_900", opis);
              veziPolja(q, ta, kSpremenljivkeGlave);
            },
            s900_, "", true, core::MsgDlgType::mtWarning, "NOVO(900): " + opis);
        // izvedi returns whether the insert went through. After a failed insert, this header's
        // fields and rectangles are skipped entirely.
        if (!vstavljena) {
          // No form carries this number: its fields and rectangles would belong to nobody (and to the next
          // form given the number), so none of them is written.
          najdi.close();
          ta.GotoNext();
          continue;
        }
      }
    } else {
      // When the header is found, both the displayed and the local number become the found one, so
      // the details are matched and written under it.
      prikaz = lokalni = najdi.fieldAsInteger("SIFRA900");
      if (razlikuje(najdi, ta, kPrimerjaneGlave)) {
        run_.popravek(s900_, {"POPR(900): " + std::to_string(lokalni)});
        // A difference is always counted as a correction, but only a source record whose POPRAVI
        // is "*" is written.
        if (besediloPolja(ta, "POPRAVI") == "*")
          run_.izvedi(
              kvt_.quUpdate,
              [&](db::Query& q) {
                q.setVariable("sifra900", static_cast<std::int64_t>(lokalni));
                veziPolja(q, ta, kSpremenljivkeGlave);
              },
              s900_, "", true, core::MsgDlgType::mtWarning, "POPR(900): " + std::to_string(lokalni));
      }
    }
    najdi.close();

    // Details are handled for every header with a usable number, new or found, also in a
    // check-only run.
    polja(sifraBesedilo, prikaz, lokalni, nova);
    pravokotniki(sifraBesedilo, prikaz, lokalni, nova);
    ta.GotoNext();
  }
}

void OsvezitevObr::polja(const std::string& sifraBesedilo, long long prikaz, long long lokalni, bool novaGlava) {
  dbf::TXBase& ta = kvt_.taDBF2;
  db::Query& najdi = kvt_.quDyn2;
  // Labels show prikaz: the source number in a check-only run for a new form, otherwise the local
  // number.
  const std::string glava = std::to_string(prikaz);
  // In a check-only run a new form has no local number: every detail of it is new, nothing is looked up (its
  // source number may belong to another form here).
  const bool vseNovo = novaGlava && run_.samoPreverjanje;
  // Records come from the index in their stored order. A header with no entry in the index has no
  // fields.
  for (const std::uint32_t zapis : polja_.zapisi(sifraBesedilo)) {
    ta.GotoRecord(zapis);
    kvt_.processEvents();
    s901_.stejVse();
    s901_.pokaziVse();
    run_.predpona = kNapakaPredpona;
    const std::optional<long long> ordin = celoStevilo(besediloPolja(ta, "ORDIN901"));
    // A field without a usable ORDIN901 counts as an error of this field only, and the loop moves
    // to the next record.
    if (!ordin) {
      run_.napakaZapisa(s901_, "", niCeloStevilo("ORDIN901", besediloPolja(ta, "ORDIN901")),
                        "polje obrazca " + glava);
      continue;
    }
    // Example: form 121 and ordinal 3 give the label "121  3".
    const std::string oznaka = glava + "  " + std::to_string(*ordin);
    bool najdeno = false;
    if (!vseNovo) {
      najdi.close();
      najdi.setVariable("sifra900", static_cast<std::int64_t>(lokalni));
      najdi.setVariable("ordin901", static_cast<std::int64_t>(*ordin));
      najdi.open();
      najdeno = !najdi.eof();
    }
    if (!najdeno) {
      run_.novo(s901_, "NOVO(901): " + oznaka);
      if (!run_.samoPreverjanje) {
        // The key comes from the database sequence through quDyn1, which pripravi prepared last
        // for that purpose.
        const long long kljuc = run_.naslednjiKljuc(kvt_.quDyn1);
        // The prefix names both keys, so an error message of this insert says which form and field
        // it was.
        run_.predpona = std::string(kNapakaPredpona) + "   900: " + std::to_string(lokalni) + "    901: " +
                        std::to_string(kljuc) + kCrLf + kCrLf;
        run_.izvedi(
            kvt_.quInsert1,
            [&](db::Query& q) {
              q.setVariable("sifra900", static_cast<std::int64_t>(lokalni));
              q.setVariable("sifra901", static_cast<std::int64_t>(kljuc));
              q.setVariable("ordin901", static_cast<std::int64_t>(*ordin));
              veziPolja(q, ta, kSpremenljivkePolja);
            },
            s901_, "", true, core::MsgDlgType::mtWarning, "NOVO(901): " + oznaka);
      }
    } else if (razlikuje(najdi, ta, kPrimerjanaPolja)) {
      // An update uses the key found here, while the correction label shows the source's SIFRA901
      // text.
      const long long kljuc = najdi.fieldAsInteger("SIFRA901");
      run_.popravek(s901_, {"POPR(901): " + glava + "  " + besediloPolja(ta, "SIFRA901")});
      if (besediloPolja(ta, "POPRAVI") == "*") {
        run_.predpona = std::string(kNapakaPredpona) + "   900: " + std::to_string(lokalni) + "    901: " +
                        std::to_string(kljuc) + kCrLf + kCrLf;
        run_.izvedi(
            kvt_.quUpdate1,
            [&](db::Query& q) {
              q.setVariable("sifra900", static_cast<std::int64_t>(lokalni));
              q.setVariable("sifra901", static_cast<std::int64_t>(kljuc));
              veziPolja(q, ta, kSpremenljivkePolja);
            },
            s901_, "", true, core::MsgDlgType::mtWarning, "POPR(901): " + oznaka);
      }
    }
    najdi.close();
  }
  // The prefix is set back so that messages after the fields do not carry the last field's keys.
  run_.predpona = kNapakaPredpona;
}

void OsvezitevObr::pravokotniki(const std::string& sifraBesedilo, long long prikaz, long long lokalni,
                                bool novaGlava) {
  dbf::TXBase& ta = kvt_.taDBF3;
  db::Query& najdi = kvt_.quDyn3;
  const std::string glava = std::to_string(prikaz);
  // As in polja, in a check-only run every rectangle of a new form counts as new without a lookup.
  const bool vseNovo = novaGlava && run_.samoPreverjanje;
  run_.predpona = kNapakaPredpona;
  for (const std::uint32_t zapis : pravokotniki_.zapisi(sifraBesedilo)) {
    ta.GotoRecord(zapis);
    kvt_.processEvents();
    s902_.stejVse();
    s902_.pokaziVse();
    const std::string opis = besediloPolja(ta, "DESC_902");
    const std::string oznaka = glava + "  " + opis;
    bool najdeno = false;
    if (!vseNovo) {
      najdi.close();
      najdi.setVariable("sifra900", static_cast<std::int64_t>(lokalni));
      najdi.setVariable("desc_902", opis);
      najdi.open();
      najdeno = !najdi.eof();
    }
    if (!najdeno) {
      run_.novo(s902_, "NOVO(902): " + oznaka);
      if (!run_.samoPreverjanje) {
        // Rectangle keys continue from the highest read in pripravi and rise with each insert of
        // the run, successful or not.
        const long long kljuc = ++zadnjiPravokotnik_;
        run_.izvedi(
            kvt_.quInsert2,
            [&](db::Query& q) {
              q.setVariable("sifra902", static_cast<std::int64_t>(kljuc));
              q.setVariable("sifra900", static_cast<std::int64_t>(lokalni));
              q.setVariable("desc_902", opis);
              veziPolja(q, ta, kSpremenljivkePravokotnika);
            },
            s902_, "", true, core::MsgDlgType::mtWarning, "NOVO(902): " + oznaka);
      }
    } else if (razlikuje(najdi, ta, kPrimerjaniPravokotniki)) {
      const long long kljuc = najdi.fieldAsInteger("SIFRA902");
      // The key is found by form and description. The label uses the source's SIFRA902 text, while
      // the update binds the key found here.
      run_.popravek(s902_, {"POPR(902): " + glava + "  " + besediloPolja(ta, "SIFRA902")});
      if (besediloPolja(ta, "POPRAVI") == "*")
        run_.izvedi(
            kvt_.quUpdate2,
            [&](db::Query& q) {
              q.setVariable("sifra900", static_cast<std::int64_t>(lokalni));
              q.setVariable("sifra902", static_cast<std::int64_t>(kljuc));
              veziPolja(q, ta, kSpremenljivkePravokotnika);
            },
            s902_, "", true, core::MsgDlgType::mtWarning, "POPR(902): " + oznaka);
    }
    najdi.close();
  }
}

void zapriDatoteke(KvtState& kvt) {
  // The three tables are closed without any report. Both the prepare and the refresh end through
  // this, including on an exception.
  core::zapriTiho(kvt.taDBF);
  core::zapriTiho(kvt.taDBF2);
  core::zapriTiho(kvt.taDBF3);
}

}  // namespace

std::optional<std::string> omejitevObrazcev(const std::string& filter) {
  const std::string besedilo = base::trim(filter);
  // Empty text or "%" gives "", which means no restriction. Otherwise every comma-separated part
  // must be digits only and fit celoStevilo. Example: " 40, 41 " gives "sifra900 in (40,41) and ",
  // and an empty part gives nullopt.
  if (besedilo.empty() || besedilo == "%") return std::string();
  std::string seznam;
  for (const std::string& del : base::split(besedilo, ',')) {
    const std::string stevilka = base::trim(del);
    if (stevilka.empty()) return std::nullopt;
    for (const char c : stevilka)
      if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    if (!celoStevilo(stevilka)) return std::nullopt;  // too large for a number
    seznam += (seznam.empty() ? "" : ",") + stevilka;
  }
  // The trailing "and " lets the caller put this directly in front of the stat_900 condition.
  return "sifra900 in (" + seznam + ") and ";
}

// ---------------------------------------------------------------------------------------------- prepare

void mmPripraviObrazciClick(KvtState& kvt, Obr&) { kvt.showPage(kTabPripravaObr); }

void btPripraviObrClick(KvtState& kvt, Obr& obr) {
  // On any exception the files are closed and the button is enabled again before rethrowing. On
  // the normal path pripraviOBR does both itself.
  try {
    pripraviOBR(kvt, obr);
  } catch (...) {
    zapriDatoteke(kvt);
    obr.tabPripravaObr.btPripraviObr.setEnabled(true);
    throw;
  }
}

bool pripraviOBR(KvtState& kvt, Obr& obr) {
  StranPripravaObr& p = obr.tabPripravaObr;
  // The three counters are cleared at the start, so a refused filter leaves them empty.
  for (core::TextField* f : {&p.ed900PrObr, &p.ed901PrObr, &p.ed902PrObr}) f->setText("");
  // The filter goes into the statement's text: only numbers may, before any file is emptied.
  const std::optional<std::string> omejitev = omejitevObrazcev(p.edFilterObr.text());
  // A refused filter is reported and ends the script. No file has been prepared yet at this point.
  if (!omejitev) {
    kvt.porociNapako("Filter obrazcev mora biti seznam številk obrazcev, ločenih z vejicami (npr. 40,41,42), ali % "
                     "za vse: " +
                     p.edFilterObr.text());
    kvt.koncajSkripto();
    return false;
  }
  PripravaDatotek datoteke(kvt, {{&kvt.taDBF, "KA900REP"}, {&kvt.taDBF2, "KA901RAT"}, {&kvt.taDBF3, "KA902RPR"}});
  // If preparing the files fails, the function returns false before the button is disabled.
  if (!datoteke.pripravi()) return false;
  p.btPripraviObr.setEnabled(false);
  kvt.processEvents();

  db::Query& glave = kvt.quDyn;
  db::Query& polja = kvt.quDyn1;
  db::Query& pravokotniki = kvt.quDyn2;
  glave.reset();
  glave.setFetchRows(1000);
  // With filter "40,41", the text becomes "... where sifra900 in (40,41) and stat_900='1' order by
  // sifra900". With no filter it is "... where stat_900='1' ...".
  glave.setSql(kvt.zamenjave("select * from omra.ka900rep where " + *omejitev + "stat_900='1' order by sifra900"));
  pripraviStavek(kvt, polja, {"select * from omra.ka901rat where sifra900=:sifra900 and stat_901='1' order by sifra901"},
                 {{"sifra900", VarType::Integer}});
  pripraviStavek(kvt, pravokotniki,
                 {"select * from omra.ka902rpr where sifra900=:sifra900 and stat_902='1' order by sifra902"},
                 {{"sifra900", VarType::Integer}});

  Izvoz izvozGlav(kvt, kvt.taDBF, "KA900REP", kPoljaGlave, {"SIFRA900"});
  Izvoz izvozPolj(kvt, kvt.taDBF2, "KA901RAT", kPoljaPolj, {"SIFRA900", "SIFRA901"});
  Izvoz izvozPravokotnikov(kvt, kvt.taDBF3, "KA902RPR", kPoljaPravokotnikov, {"SIFRA900", "SIFRA902"});
  glave.open();
  for (; !glave.eof(); glave.next()) {
    izvozGlav.zapisi(glave);
    p.ed900PrObr.setText(std::to_string(izvozGlav.zapisov()));
    // Each header's SIFRA900 is bound to both detail queries. They are closed before rebinding, so
    // each opens fresh for this header.
    const std::int64_t sifra = glave.fieldAsInteger("SIFRA900");
    polja.close();
    polja.setVariable("sifra900", sifra);
    polja.open();
    for (; !polja.eof(); polja.next()) {
      izvozPolj.zapisi(polja);
      p.ed901PrObr.setText(std::to_string(izvozPolj.zapisov()));
    }
    polja.close();
    pravokotniki.close();
    pravokotniki.setVariable("sifra900", sifra);
    pravokotniki.open();
    for (; !pravokotniki.eof(); pravokotniki.next()) {
      izvozPravokotnikov.zapisi(pravokotniki);
      p.ed902PrObr.setText(std::to_string(izvozPravokotnikov.zapisov()));
    }
    pravokotniki.close();
    kvt.processEvents();
  }
  glave.close();
  // The result of datoteke.potrdi() is what the function returns. The button and the files are
  // handled whether it succeeded or not.
  const bool potrjeno = datoteke.potrdi();

  p.btPripraviObr.setEnabled(true);
  zapriDatoteke(kvt);
  // Truncated values from all three exports are gathered and reported once, after the files are
  // closed.
  std::vector<std::string> prirezane = izvozGlav.prirezane();
  for (const Izvoz* i : {&izvozPolj, &izvozPravokotnikov})
    prirezane.insert(prirezane.end(), i->prirezane().begin(), i->prirezane().end());
  porociPrirezane(kvt, prirezane);
  return potrjeno;
}

// ---------------------------------------------------------------------------------------------- refresh

void mmOsveziObrClick(KvtState& kvt, Obr&) {
  // initLogParam and uskladiPotiPrenosa run before the page is shown, so its path fields show the
  // current transfer directory.
  kvt.initLogParam();
  kvt.uskladiPotiPrenosa();
  kvt.showPage(kTabOsveziOBR);
}

void btOsveziOBRClick(KvtState& kvt, Obr& obr) {
  kvt.initLogParam();
  // The files are closed before the run, again in the catch before rethrowing, and again after a
  // normal end, so each path leaves them closed and the button enabled.
  zapriDatoteke(kvt);
  try {
    osveziOBR(kvt, obr);
  } catch (...) {
    zapriDatoteke(kvt);
    obr.tabOsveziOBR.btOsveziOBR.setEnabled(true);
    throw;
  }
  zapriDatoteke(kvt);
  obr.tabOsveziOBR.btOsveziOBR.setEnabled(true);
}

void btPrekiniObrClick(KvtState& kvt) { kvt.prekini(); }

void osveziOBR(KvtState& kvt, Obr& obr) {
  StranOsveziOBR& s = obr.tabOsveziOBR;
  // The path fields show the transfer directory the DBF files are opened from, wherever it was last set.
  kvt.uskladiPotiPrenosa();
  kvt.uraStart();
  Osvezitev run(kvt);
  // The header file has no index field. Each detail file is opened with SIFRA900, the field its
  // index is built on.
  if (!run.odpriDatoteke({{&kvt.taDBF, "KA900REP", ""}, {&kvt.taDBF2, "KA901RAT", "SIFRA900"},
                          {&kvt.taDBF3, "KA902RPR", "SIFRA900"}}))
    return;

  Stevci s900(s.edSt900, s.edIns900, s.edUp900, s.edErr900);
  Stevci s901(s.edSt901, s.edIns901, s.edUp901, s.edErr901);
  Stevci s902(s.edSt902, s.edIns902, s.edUp902, s.edErr902);
  // The button is off while the run goes on: the run lets the window process events, and a second press
  // would start a second run over the same statements and files.
  run.zacni(s.btOsveziOBR, kvt.cbOBRsamoPreverjanje, {&s900, &s901, &s902});

  // This is the result file under the edPotSKS path, together with the title it carries.
  if (!run.ustvariRezultat(vPotu(kvt.edPotSKS.text(), "rezultati\\OBR.rez"), "OBRAZCI (KA900REP,KA901RAT,KA902RPR)"))
    return;
  const std::string pot = kvt.edPotOBR.text();
  // Each DBF is checked in turn, and the first missing one ends the run before any statement is
  // prepared.
  for (const char* datoteka : {"KA900REP.DBF", "KA901RAT.DBF", "KA902RPR.DBF"})
    if (!run.obstajaDatoteka(vPotu(pot, datoteka), vPotu(pot, datoteka))) return;

  OsvezitevObr obrazci(kvt, run, s900, s901, s902);
  // pripravi must come first: glave relies on the statements, highest keys and indexes it sets up.
  obrazci.pripravi();
  obrazci.glave();

  KonecOsvezitve konec;
  konec.tabele = {{&s900, "  OMRA.PR900REP  INS:"}, {&s901, "  OMRA.PR901RAT  INS:"}, {&s902, "  OMRA.PR902RPR  INS:"}};
  konec.sporociloNapake = "NAPAKA pri osveževanju OBRAZCEV!";
  konec.napakaPrekoInfo = false;
  konec.vrsta = "OBR";
  konec.konecPreverjanja = "Konec preverjanja OBRAZCEV ";
  konec.konecOsvezevanja = "Konec osveževanja OBRAZCEV ";
  konec.sporociloKonca = "Konec osveževanju OBRAZCEV!";
  konec.cbSamoPreverjanje = &kvt.cbOBRsamoPreverjanje;
  // An unset obr.tabela passes an empty text to the closing step.
  konec.tabela = obr.tabela ? *obr.tabela : std::string();
  run.zakljuci(konec);
}

}  // namespace sets
