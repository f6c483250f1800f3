// The common code lists (SKS): prepare and refresh of KA000HED (headers) and KG000SS0 (values).
#include "sets/Sks.h"

#include <cctype>

#include "base/Path.h"
#include "core/KvtState.h"
#include "dbf/XBase1.h"

namespace sets {

namespace {

using core::KvtState;
using db::VarType;

// The KA000HED columns written for each header, in this order.
const std::vector<std::string> kPoljaGlave = {"SIFRA000", "DOL__000", "DESC_000", "PROD1000",
                                              "PROD2000", "PROD3000", "PROD4000"};
// The KG000SS0 columns written for each value; the target's id___000 is not carried, and the
// refresh draws a new one.
const std::vector<std::string> kPoljaVrednosti = {"SIFRA000", "KLJUC000", "OPIS_000", "OPIS1000"};

// The columns a header's refresh compares, in this order, and binds (each from the DBF field of its name).
const std::vector<std::string> kPrimerjaneGlave = {"DOL__000", "DESC_000", "PROD1000",
                                                   "PROD2000", "PROD3000", "PROD4000"};

// One list binds both the insert and the update, so both statements take the same seven variables;
// only dol__000 is an integer.
const std::vector<SpremenljivkaStavka> kSpremenljivkeGlave = {
    {"sifra000", VarType::String}, {"dol__000", VarType::Integer}, {"desc_000", VarType::String},
    {"prod1000", VarType::String}, {"prod2000", VarType::String},  {"prod3000", VarType::String},
    {"prod4000", VarType::String}};

// The insert of a value takes these plus id___000, added in osveziVrednosti.
const std::vector<SpremenljivkaStavka> kSpremenljivkeVrednosti = {{"sifra000", VarType::String},
                                                                  {"kljuc000", VarType::String},
                                                                  {"opis_000", VarType::String},
                                                                  {"opis1000", VarType::String}};

// Headers, first loop over KA000HED.DBF.
void osveziGlave(KvtState& kvt, Sks& sks, Osvezitev& run, Stevci& glave) {
  // With cbBrez checked a refused statement is not asked about.
  const bool vprasaj = !sks.tabOsveziSKS.cbBrez.checked();
  dbf::TXBase& ta = kvt.taDBF;
  db::Query& najdi = kvt.quDyn1;
  // Only active headers are found; a header present only with another stat_000 is treated as new
  // and inserted.
  pripraviStavek(kvt, najdi, {"select * from omra.ka000hed where sifra000=:s000 and stat_000='1'"},
                 {{"s000", VarType::String}});
  // Every inserted header gets type_000 'S', the type that the values' prepare selects by.
  pripraviStavek(kvt, kvt.quInsert,
                 {"insert into omra.ka000hed (sifra000,dol__000,desc_000,type_000,prod1000,prod2000,",
                  " prod3000,prod4000,stat_000,datumipl,user_ipl)",
                  " values (:sifra000,:dol__000,:desc_000,'S',:prod1000,:prod2000,:prod3000,:prod4000,'1',sysdate,"
                  "omra.pckLogParam.getUser) "},
                 kSpremenljivkeGlave);
  // The update finds the header by sifra000 alone, without the stat condition the lookup uses.
  pripraviStavek(kvt, kvt.quUpdate,
                 {"update omra.ka000hed set dol__000=:dol__000,", " desc_000=:desc_000,prod1000=:prod1000,prod2000=:prod2000,",
                  " prod3000=:prod3000,prod4000=:prod4000,user_ipl=omra.pckLogParam.getUser,datumipl=sysdate ",
                  " where sifra000=:sifra000"},
                 kSpremenljivkeGlave);
  // Binds from whatever record ta is on when it is called, reading each DBF field by the
  // upper-case variable name.
  const auto vezi = [&ta](db::Query& q) {
    for (const SpremenljivkaStavka& s : kSpremenljivkeGlave) {
      std::string polje = s.ime;
      for (char& c : polje) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      q.setVariable(s.ime, besediloPolja(ta, polje));
    }
  };

  while (!ta.Eof() && run.tece()) {
    kvt.processEvents();
    // Shown before counting, so the display lags one header behind the count.
    glave.pokaziVse();  // the headers done before this one
    glave.stejVse();
    const std::string sifra = besediloPolja(ta, "SIFRA000");
    najdi.close();
    najdi.setVariable("s000", sifra);
    najdi.open();
    if (najdi.eof()) {
      run.novo(glave, "NOVO: " + sifra);
      run.izvedi(kvt.quInsert, vezi, glave, "NAPAKA: dodajanje glave" + sifra, vprasaj,
                 core::MsgDlgType::mtInformation);
    } else {
      bool razlika = false;
      // Compared as text, column by column in kPrimerjaneGlave order; the first difference ends
      // the comparison.
      for (const std::string& stolpec : kPrimerjaneGlave)
        if (najdi.fieldAsString(stolpec) != besediloPolja(ta, stolpec)) {
          razlika = true;
          break;
        }
      if (razlika) {
        // Only a heading line is logged, without the old and new column values that the value loop
        // lists.
        run.popravek(glave, {"POPR: " + sifra});
        run.izvedi(kvt.quUpdate, vezi, glave, "NAPAKA: popravljanje glave " + sifra, vprasaj);
      }
    }
    najdi.close();
    ta.GotoNext();
  }
}

// Values, second loop over KG000SS0.DBF.
void osveziVrednosti(KvtState& kvt, Sks& sks, Osvezitev& run, Stevci& vred) {
  const bool vprasaj = !sks.tabOsveziSKS.cbBrez.checked();
  dbf::TXBase& ta = kvt.taDBF2;
  db::Query& najdi = kvt.quDyn1;
  db::Query& sekvenca = kvt.quDyn2;
  // Only the value counters are reset; the header counters keep their totals.
  vred.naNic();
  // Inactive rows are found too; ordering by stat_000 descending puts a '1' row before a '0' row
  // for the same key, and only the first row is compared.
  pripraviStavek(kvt, najdi,
                 {"select * from omra.kg000ss0 where sifra000=:s000 and rTrim(kljuc000)=:kljuc000 order by stat_000 "
                  "desc"},
                 {{"s000", VarType::String}, {"kljuc000", VarType::String}});
  pripraviStavek(kvt, sekvenca, {"begin :naslednji:=omra.getSequence('KG000SS0'); end;"},
                 {{"naslednji", VarType::Integer}});
  // A copy of the shared list, so the update keeps only the four value variables.
  std::vector<SpremenljivkaStavka> vstavi = kSpremenljivkeVrednosti;
  vstavi.push_back({"id___000", VarType::Integer});
  pripraviStavek(kvt, kvt.quInsert,
                 {"insert into omra.kg000ss0 (sifra000,kljuc000,opis_000,opis1000,stat_000,id___000,datumipl,user_ipl) ",
                  " values(:sifra000,:kljuc000,:opis_000,:opis1000,'1',:id___000,sysdate,omra.pckLogParam.getUser) "},
                 vstavi);
  // The key condition is the lookup's: a key stored with trailing blanks (a CHAR column) is found by
  // rTrim(kljuc000) and must be the row that is updated, or the value would stay as it was and be reported
  // as changed on every run.
  pripraviStavek(kvt, kvt.quUpdate,
                 {"update omra.kg000ss0 set opis_000=:opis_000,opis1000=:opis1000,stat_000='1' ",
                  "  where sifra000=:sifra000 and rTrim(kljuc000)=:kljuc000"},
                 kSpremenljivkeVrednosti);

  while (!ta.Eof() && run.tece()) {
    kvt.processEvents();
    const std::string sifra = besediloPolja(ta, "SIFRA000");
    const std::string kljuc = besediloPolja(ta, "KLJUC000");
    const std::string opis = besediloPolja(ta, "OPIS_000");
    const std::string opis1 = besediloPolja(ta, "OPIS1000");
    const std::string oznaka = sifra + "  " + kljuc;
    // Every message about this value starts with its code and key on a line of their own.
    run.predpona = oznaka + kCrLf;
    vred.stejVse();
    vred.pokaziVse();
    // Captures this record's values, so binding does not depend on where ta is when izvedi runs.
    const auto vezi = [&](db::Query& q) {
      q.setVariable("sifra000", sifra);
      q.setVariable("kljuc000", kljuc);
      q.setVariable("opis_000", opis);
      q.setVariable("opis1000", opis1);
    };

    najdi.close();
    najdi.setVariable("s000", sifra);
    najdi.setVariable("kljuc000", kljuc);
    najdi.open();
    if (najdi.eof()) {
      run.novo(vred, "NOVO: " + oznaka);
      // When only checking, the value is counted as new but no key is drawn and nothing is
      // inserted.
      if (!run.samoPreverjanje) {
        const long long id = run.naslednjiKljuc(sekvenca);
        run.izvedi(
            kvt.quInsert,
            [&](db::Query& q) {
              vezi(q);
              q.setVariable("id___000", static_cast<std::int64_t>(id));
            },
            vred, "NAPAKA: dodajanje " + oznaka, vprasaj);
      }
    } else {
      // Only the two descriptions are compared, each difference logged as old and new, for example
      // "OPIS_000 staro:A  novo:B".
      std::vector<std::string> vrstice;
      const std::string staroOpis = najdi.fieldAsString("OPIS_000");
      const std::string staroOpis1 = najdi.fieldAsString("OPIS1000");
      if (staroOpis != opis) vrstice.push_back("       OPIS_000 staro:" + staroOpis + "  novo:" + opis);
      if (staroOpis1 != opis1) vrstice.push_back("       OPIS1000 staro:" + staroOpis1 + "  novo:" + opis1);
      if (!vrstice.empty()) {
        // The heading line goes first, above the differences.
        vrstice.insert(vrstice.begin(), "POPR: " + oznaka);
        run.popravek(vred, vrstice);
        run.izvedi(kvt.quUpdate, vezi, vred, "NAPAKA: popravljanje " + oznaka, vprasaj);
      }
    }
    najdi.close();
    ta.GotoNext();
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------- prepare

void mmPripraviSKSClick(KvtState& kvt, Sks&) { kvt.showPage(kTabPripravaSKS); }

// On an exception both DBF tables are closed and the button is enabled again before rethrowing.
void btPripravaSKSClick(KvtState& kvt, Sks& sks) {
  try {
    pripraviSKS(kvt, sks);
  } catch (...) {
    core::zapriTiho(kvt.taDBF);
    core::zapriTiho(kvt.taDBF2);
    sks.tabPripravaSKS.btPripravaSKS.setEnabled(true);
    throw;
  }
}

// Exports the headers that pass the filter, then their values, and shows both counts when done.
bool pripraviSKS(KvtState& kvt, Sks& sks) {
  StranPripravaSKS& p = sks.tabPripravaSKS;
  p.edGlav.setText("");
  p.edVred.setText("");
  PripravaDatotek datoteke(kvt, {{&kvt.taDBF, "KA000HED"}, {&kvt.taDBF2, "KG000SS0"}});
  if (!datoteke.pripravi()) return false;
  p.btPripravaSKS.setEnabled(false);
  kvt.processEvents();

  // The patterns are bound values: a quote inside a pattern is a character of the pattern, never SQL.
  const FilterPogoj filter = razcleniFilter(p.edFilterSKS.text(), "sifra000");
  db::Query& q = kvt.quDyn;

  q.reset();
  q.sqlAdd("select * from omra.ka000hed where " + filter.pogoj);
  // In replication mode headers of every type are exported; otherwise only type 'S'.
  q.sqlAdd(kvt.p_replikacija ? "   and stat_000='1' order by sifra000"
                             : "   and type_000='S' and stat_000='1' order by sifra000");
  vezi(q, filter);
  q.open();
  const long long glav = izvozi(kvt, q, kvt.taDBF, kPoljaGlave);
  q.close();

  q.reset();
  q.sqlAdd("select * from omra.kg000ss0 where sifra000 in ");
  // Values are always limited to active 'S' headers, whatever the replication setting.
  q.sqlAdd("   (select sifra000 from omra.ka000hed where " + filter.pogoj + " and type_000='S' and stat_000='1') ");
  q.sqlAdd("   and stat_000='1' order by sifra000,kljuc000");
  vezi(q, filter);
  q.open();
  const long long vred = izvozi(kvt, q, kvt.taDBF2, kPoljaVrednosti);
  q.close();
  // Read before the tables are closed; it is the function's result.
  const bool potrjeno = datoteke.potrdi();

  p.edGlav.setText(std::to_string(glav));
  p.edVred.setText(std::to_string(vred));
  p.btPripravaSKS.setEnabled(true);
  core::zapriTiho(kvt.taDBF);
  core::zapriTiho(kvt.taDBF2);
  return potrjeno;
}

// ---------------------------------------------------------------------------------------------- refresh

void mmOsveziSKSClick(KvtState& kvt, Sks&) {
  // The log parameters are initialised when the page opens, not when the button is pressed.
  kvt.initLogParam();
  kvt.showPage(kTabOsveziSKS);
}

// The DBF tables are closed before the run, on an exception and after a normal ending.
void btOsveziSKSClick(KvtState& kvt, Sks& sks) {
  core::zapriTiho(kvt.taDBF);
  core::zapriTiho(kvt.taDBF2);
  try {
    osveziSKS(kvt, sks);
  } catch (...) {
    core::zapriTiho(kvt.taDBF);
    core::zapriTiho(kvt.taDBF2);
    sks.tabOsveziSKS.btOsveziSKS.setEnabled(true);
    throw;
  }
  core::zapriTiho(kvt.taDBF);
  core::zapriTiho(kvt.taDBF2);
  sks.tabOsveziSKS.btOsveziSKS.setEnabled(true);
}

void btSKSPrekiniClick(KvtState& kvt) { kvt.prekini(); }

void osveziSKS(KvtState& kvt, Sks& sks) {
  StranOsveziSKS& s = sks.tabOsveziSKS;
  Osvezitev run(kvt);
  // Opens both DBF tables; the run ends here when either fails.
  if (!run.odpriDatoteke({{&kvt.taDBF, "KA000HED", ""}, {&kvt.taDBF2, "KG000SS0", ""}})) return;

  Stevci glave(s.edStGlSKS, s.edInsGlSKS, s.edUpdGlSKS, s.edErrGlSKS);
  Stevci vred(s.edStVrSKS, s.edInsVrSKS, s.edUpdVrSKS, s.edErrVrSKS);
  // The check-only box is the shared one in kvt, not a field of this page.
  run.zacni(s.btOsveziSKS, kvt.cbSKSsamoPreverjanje, {&glave, &vred});

  const std::string pot = kvt.edPotSKS.text();
  // The result file and the DBF check both use edPotSKS; only KG000SS0.dbf is checked for
  // existence.
  if (!run.ustvariRezultat(vPotu(pot, "rezultati\\SKS.rez"), "Skupni Šifranti")) return;
  if (!run.obstajaDatoteka(vPotu(pot, "KG000SS0.dbf"), vPotu(pot, "KG000SS0.dbf"))) return;

  // Headers are refreshed before values, so a new value's header already exists when the value is
  // inserted.
  osveziGlave(kvt, sks, run, glave);
  osveziVrednosti(kvt, sks, run, vred);

  KonecOsvezitve konec;
  konec.tabele = {{&glave, "  OMRA.KA000HED  INS:"}, {&vred, "  OMRA.KG000SS0  INS:"}};
  konec.sporociloNapake = "NAPAKA pri osveževanju SKUPNIH ŠIFRANTOV!";
  konec.napakaPrekoInfo = true;
  konec.vrsta = "SKS";
  konec.konecPreverjanja = "Konec preverjanja SKUPNIH ŠIFRANTOV ";
  konec.konecOsvezevanja = "Konec osveževanja SKUPNIH ŠIFRANTOV ";
  konec.sporociloKonca = "KONEC osveževanja SKUPNIH ŠIFRANTOV!";
  konec.cbSamoPreverjanje = &kvt.cbSKSsamoPreverjanje;
  konec.tabela = sks.tabela ? *sks.tabela : std::string();
  run.zakljuci(konec);
}

}  // namespace sets
