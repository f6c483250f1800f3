// The parameters (PARAM): prepare and refresh of KA007PAR (parameters), PR107PAR (values) and PR207EXT
// (extensions).
#include "sets/Param.h"

#include <cctype>

#include "core/KvtState.h"
#include "dbf/XBase1.h"

namespace sets {

// The audit triggers of KA007PAR, PR107PAR and PR207EXT; btOsveziParamClick passes them with
// DISABLE before the refresh and with ENABLE after it, on the normal path and on the exception
// path alike.
const std::vector<std::string> kSprozilciParametrov = {"BTKA007PAR", "BTPR107PAR", "BTPR207EXT"};

namespace {

using core::KvtState;
using db::VarType;

// The KA007PAR columns written to KA007PAR.DBF for each parameter, in this order, by
// izvozParametrov in pripraviPAR.
const std::vector<std::string> kPoljaParametra = {"ATTR_007", "SIFRA007", "APP__007", "CLASS007", "DESC_007",
                                                  "DEPEN007", "PCODE007", "DESCL007", "DATUMIPL", "USER_IPL"};
// The PR107PAR columns written for each value; SIFRA007 links a value to its parameter's source
// key and SIFRA107 is the value's own key, which the refresh uses to find the value's extension.
const std::vector<std::string> kPoljaVrednosti = {"SIFRA007", "APP__007", "CLASS007", "ATTR_007", "DEPEN107",
                                                  "WKSID107", "SIFRAX31", "USERDEF1", "TIP__X31", "SIFRA107",
                                                  "VAL1_107", "DATUMIPL", "USER_IPL"};
// The PR207EXT columns; SIFRA107 is the only link from an extension to its value, since the
// extension's own SIFRA207 is not carried.
const std::vector<std::string> kPoljaRazsiritve = {"SIFRA107", "VAL1_207", "DATUMIPL", "USER_IPL"};

// Closes all three DBF tables without reporting; both click handlers call it on every way out, and
// pripraviPAR calls it at its normal end.
void zapriDatoteke(KvtState& kvt) {
  core::zapriTiho(kvt.taDBF);
  core::zapriTiho(kvt.taDBF2);
  core::zapriTiho(kvt.taDBF3);
}

// One refresh run: statements, counters and the per-run index of the values and the extensions.
class OsvezitevPar {
 public:
  // Holds only references: the run and the three counters belong to osveziPAR and must outlive
  // this object.
  OsvezitevPar(KvtState& kvt, Osvezitev& run, Stevci& s007, Stevci& s107, Stevci& s207)
      : kvt_(kvt), run_(run), s007_(s007), s107_(s107), s207_(s207) {}

  // Must come before parametri: it prepares every statement that parametri and vrednosti execute
  // and builds the two indexes that vrednosti looks records up in.
  void pripravi();
  // Walks KA007PAR.DBF from its current record and inserts each parameter the target lacks, with
  // its values and their extensions.
  void parametri();

 private:
  // The values of a new parameter (and the first extension of each); false when any of them failed.
  bool vrednosti(const std::string& sifraBesedilo, long long novKljuc);

  KvtState& kvt_;
  Osvezitev& run_;
  Stevci &s007_, &s107_, &s207_;
  // vrednosti_ maps a SIFRA007 text to the PR107PAR.DBF records carrying it; razsiritve_ maps a
  // SIFRA107 text to the PR207EXT.DBF records carrying it.
  IndeksZapisov vrednosti_, razsiritve_;
};

// A parameter counts as existing by class and attribute among active rows (stat_007='1') only, so
// an inactive row with the same class and attribute does not stop an insert.
void OsvezitevPar::pripravi() {
  pripraviStavek(kvt_, kvt_.quDyn,
                 {"select count(*) vseh from omra.ka007par where class007=:class007 and attr_007=:attr_007 and "
                  "stat_007='1'"},
                 {{"attr_007", VarType::String}, {"class007", VarType::String}});
  // Each of the three tables draws its new keys from its own named sequence, one call per inserted
  // row.
  pripraviStavek(kvt_, kvt_.quSeq, {"begin :naslednji:=omra.getSequence('KA007PAR'); end;"},
                 {{"naslednji", VarType::Integer}});
  pripraviStavek(kvt_, kvt_.quSeq1, {"begin :naslednji:=omra.getSequence('PR107PAR'); end;"},
                 {{"naslednji", VarType::Integer}});
  pripraviStavek(kvt_, kvt_.quSeq2, {"begin :naslednji:=omra.getSequence('PR207EXT'); end;"},
                 {{"naslednji", VarType::Integer}});
  pripraviStavek(kvt_, kvt_.quInsert,
                 {"insert into omra.ka007par (SIFRA007, APP__007, CLASS007, ATTR_007, DESC_007, DEPEN007, PCODE007, "
                  "DESCL007, STAT_007,USER_IPL,DATUMIPL) ",
                  " values(:SIFRA007,:APP__007,:CLASS007,:ATTR_007,:DESC_007,:DEPEN007,:PCODE007,:DESCL007, "
                  "'1','ARD',sysdate) "},
                 {{"sifra007", VarType::Integer},
                  {"app__007", VarType::String},
                  {"class007", VarType::String},
                  {"attr_007", VarType::String},
                  {"desc_007", VarType::String},
                  {"depen007", VarType::String},
                  {"pcode007", VarType::String},
                  {"descl007", VarType::String}});
  // SIFRA007 is bound to the new parameter's key, not the source key, and SIFRA107 to a key
  // freshly drawn for the value.
  pripraviStavek(kvt_, kvt_.quInsert1,
                 {"insert into omra.pr107par (SIFRA007, APP__007, CLASS007, ATTR_007, DEPEN107, WKSID107, SIFRAX31,",
                  "USERDEF1, VAL1_107, TIP__X31, SIFRA107, DATUMIPL, USER_IPL, STAT_107) ",
                  "values (:SIFRA007,:APP__007,:CLASS007,:ATTR_007,:DEPEN107,:WKSID107,:SIFRAX31,",
                  ":USERDEF1,:VAL1_107,:TIP__X31,:SIFRA107,sysdate,'ARD','1')"},
                 {{"sifra007", VarType::Integer},
                  {"app__007", VarType::String},
                  {"class007", VarType::String},
                  {"attr_007", VarType::String},
                  {"depen107", VarType::String},
                  {"wksid107", VarType::String},
                  {"SIFRAX31", VarType::Integer},
                  {"userdef1", VarType::String},
                  {"val1_107", VarType::String},
                  {"tip__x31", VarType::String},
                  {"sifra107", VarType::Integer}});
  // SIFRA107 is declared as text here, as the table's own statements do; it is given the new integer key.
  pripraviStavek(kvt_, kvt_.quInsert2,
                 {"insert into omra.pr207ext (SIFRA207, VAL1_207, SIFRA107, STAT_207,USER_IPL,DATUMIPL)",
                  "   values(:SIFRA207,:VAL1_207,:SIFRA107,'1','ARD',sysdate)"},
                 {{"sifra207", VarType::Integer}, {"val1_207", VarType::String}, {"sifra107", VarType::String}});

  // Keyed by the DBF text of SIFRA007; vrednosti looks it up with the parameter record's own
  // SIFRA007 text, so both sides read the same field text.
  vrednosti_.zgradi(kvt_.taDBF2, "SIFRA007");
  // Keyed by the DBF text of SIFRA107, but looked up with std::to_string of the parsed value key
  // (42 gives "42"), so an extension is found only when its field text reads the same.
  razsiritve_.zgradi(kvt_.taDBF3, "SIFRA107");
}

void OsvezitevPar::parametri() {
  dbf::TXBase& ta = kvt_.taDBF;
  db::Query& obstaja = kvt_.quDyn;
  std::string sifraBesedilo;
  // Ends at the end of the file or as soon as the run stops, for example after Prekini.
  while (!ta.Eof() && run_.tece()) {
    kvt_.processEvents();
    // Every parameter record is counted, including the existing ones that are skipped.
    s007_.stejVse();
    s007_.pokaziVse();
    run_.predpona = kNapakaPredpona;
    const std::string atribut = besediloPolja(ta, "ATTR_007");
    const std::string razred = besediloPolja(ta, "CLASS007");
    // The lookup is closed before it is rebound and closed again once its count is read, so the
    // next parameter finds it closed.
    obstaja.close();
    obstaja.setVariable("attr_007", atribut);
    obstaja.setVariable("class007", razred);
    obstaja.open();
    const bool je = obstaja.fieldAsInteger("VSEH") > 0;
    obstaja.close();
    if (je) {  // an existing parameter is left as it is, values and all
      ta.GotoNext();
      continue;
    }

    // Counted as new even when only checking; the insert below is skipped in that mode.
    run_.novo(s007_, "NOVO(007): " + atribut + "  " + razred);
    if (!run_.samoPreverjanje) {
      // The parameter, its values and their extensions are one transaction: whatever escapes in the middle
      // of it is rolled back before it leaves.
      try {
        // The key is drawn before the insert because the same key must be bound into every value
        // of this parameter.
        const long long kljuc = run_.naslednjiKljuc(kvt_.quSeq);
        const bool vstavljen = run_.izvedi(
            kvt_.quInsert,
            [&](db::Query& q) {
              q.setVariable("sifra007", static_cast<std::int64_t>(kljuc));
              q.setVariable("attr_007", atribut);
              q.setVariable("class007", razred);
              // Each variable is filled from the DBF field of its upper-case name: "desc_007"
              // reads DESC_007.
              for (const char* polje : {"app__007", "desc_007", "depen007", "pcode007", "descl007"}) {
                std::string ime = polje;
                for (char& c : ime) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                q.setVariable(polje, besediloPolja(ta, ime));
              }
            },
            s007_, "", true, core::MsgDlgType::mtWarning, "NOVO(007): " + atribut + "  " + razred);
        // A parameter the database refused gets none of its values: they would be rolled back with it.
        bool uspeh = vstavljen;
        if (vstavljen) {
          // The source SIFRA007 (the key in the transfer file) selects the values from the index,
          // while kljuc, the new target key, goes into their inserts.
          ta.GetFieldByName("SIFRA007", sifraBesedilo);
          uspeh = vrednosti(sifraBesedilo, kljuc);
        }
        // Committed only when the parameter, all its values and their extensions were inserted;
        // one failed value rolls back the whole parameter.
        if (uspeh)
          kvt_.osOracle.commit();
        else
          kvt_.osOracle.rollback();
      } catch (...) {
        // Rolled back here before rethrowing, so an exception never leaves a partly inserted
        // parameter open in the transaction.
        kvt_.osOracle.rollback();
        throw;
      }
    }
    // Reached both after a commit and after a rollback, so a refused parameter does not stop the
    // walk.
    ta.GotoNext();
  }
}

// Returns false as soon as any value or extension of this parameter fails, but it still goes on
// through the remaining values so that each error is counted and reported.
bool OsvezitevPar::vrednosti(const std::string& sifraBesedilo, long long novKljuc) {
  dbf::TXBase& ta = kvt_.taDBF2;
  dbf::TXBase& taRazsiritev = kvt_.taDBF3;
  bool uspeh = true;
  for (const std::uint32_t zapis : vrednosti_.zapisi(sifraBesedilo)) {
    // Positions PR107PAR.DBF on the indexed record, so each besediloPolja call below reads this
    // value.
    ta.GotoRecord(zapis);
    kvt_.processEvents();
    s107_.stejVse();
    s107_.pokaziVse();
    const std::string atribut = besediloPolja(ta, "ATTR_007");
    const std::string vrednost = besediloPolja(ta, "VAL1_107");
    // Empty when SIFRA107 is not a whole number; the parsed key is used only to find the
    // extension.
    const std::optional<long long> izvorni = celoStevilo(besediloPolja(ta, "SIFRA107"));
    if (!izvorni) {
      // Its extension cannot be found, so the value cannot arrive whole: the parameter is rolled back.
      uspeh = false;
      run_.napakaZapisa(s107_, "", "SIFRA107 ni celo število: '" + besediloPolja(ta, "SIFRA107") + "'",
                        "NOVO(107): " + atribut + "  " + vrednost);
      // The value is neither counted as new nor inserted, but the rest are still checked so that
      // their errors are reported too.
      continue;
    }
    run_.novo(s107_, "NOVO(107): " + atribut + "  " + vrednost);
    // A fresh target key for the value; the extension below refers to it.
    const long long kljuc = run_.naslednjiKljuc(kvt_.quSeq1);
    // A refused insert marks the parameter failed, yet the value's extension is still attempted
    // and counted.
    if (!run_.izvedi(
            kvt_.quInsert1,
            [&](db::Query& q) {
              q.setVariable("sifra007", static_cast<std::int64_t>(novKljuc));
              q.setVariable("sifra107", static_cast<std::int64_t>(kljuc));
              // Same upper-case rule as for the parameter: "wksid107" reads WKSID107.
              for (const char* polje : {"app__007", "class007", "attr_007", "depen107", "wksid107", "SIFRAX31",
                                        "userdef1", "tip__x31", "val1_107"}) {
                std::string ime = polje;
                for (char& c : ime) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                q.setVariable(polje, besediloPolja(ta, ime));
              }
            },
            s107_, "", true, core::MsgDlgType::mtWarning, "NOVO(107): " + atribut + "  " + vrednost))
      uspeh = false;

    // The value's extension: the first record (in file order) that carries the value's source key.
    const std::vector<std::uint32_t>& razsiritve = razsiritve_.zapisi(std::to_string(*izvorni));
    // A value with no extension record is inserted alone.
    if (razsiritve.empty()) continue;
    taRazsiritev.GotoRecord(razsiritve.front());
    s207_.stejVse();
    s207_.pokaziVse();
    // The extension is counted as new directly, without run_.novo, so it adds no "NOVO" line of
    // its own.
    s207_.dodajNovo();
    const long long kljucRazsiritve = run_.naslednjiKljuc(kvt_.quSeq2);
    if (!run_.izvedi(
            kvt_.quInsert2,
            [&](db::Query& q) {
              q.setVariable("sifra207", static_cast<std::int64_t>(kljucRazsiritve));
              // The new value key is bound as text, matching the String declaration of sifra107:
              // key 1234 is bound as "1234".
              q.setVariable("sifra107", std::to_string(kljuc));
              q.setVariable("val1_207", besediloPolja(taRazsiritev, "VAL1_207"));
            },
            s207_, "", true, core::MsgDlgType::mtWarning, "PR207EXT " + std::to_string(*izvorni)))
      uspeh = false;
  }
  return uspeh;
}

}  // namespace

// ---------------------------------------------------------------------------------------------- prepare

void mmPripraviParametriClick(KvtState& kvt, Param&) { kvt.showPage(kTabPripravaParametri); }

// On an exception it closes the DBF tables and enables the button before rethrowing; on the normal
// path pripraviPAR does both itself.
void btPripravaParClick(KvtState& kvt, Param& par) {
  try {
    pripraviPAR(kvt, par);
  } catch (...) {
    zapriDatoteke(kvt);
    par.tabPripravaParametri.btPripravaPar.setEnabled(true);
    throw;
  }
}

// Clears the three counters, creates the transfer files and exports every active parameter with
// its values and their extensions.
bool pripraviPAR(KvtState& kvt, Param& par) {
  StranPripravaParametri& p = par.tabPripravaParametri;
  for (core::TextField* f : {&p.ed007PrPar, &p.ed107PrPar, &p.ed207PrPar}) f->setText("");
  PripravaDatotek datoteke(kvt, {{&kvt.taDBF, "KA007PAR"}, {&kvt.taDBF2, "PR107PAR"}, {&kvt.taDBF3, "PR207EXT"}});
  // When the files cannot be prepared the button has not been disabled yet, so there is nothing to
  // restore.
  if (!datoteke.pripravi()) return false;
  p.btPripravaPar.setEnabled(false);
  kvt.processEvents();

  // The filters are an administrator's conditions and are used as written; the sub-select names its table
  // with the schema, so that it is the current installation's (every statement passes through zamenjave).
  const std::string filter107 = p.edFIlter107.text();
  std::string pogojVrednosti, podpogoj;
  // "%" means no value filter; a filter such as depen107='0000' narrows the values and also keeps
  // only parameters having at least one value that passes it.
  if (filter107 != "%") {
    pogojVrednosti = " and " + filter107 + " ";
    podpogoj = " and sifra007 in (select sifra007 from omra.pr107par where " + filter107 + ")";
  }
  const std::string filter007 = p.edFilterPar.text();
  // edFilterPar must be a whole where clause: "where class007='X'" gives " where class007='X' and
  // stat_007='1' "; an empty field or "%" gives only the stat_007 condition.
  const std::string pogojParametrov = filter007 != "%" && !filter007.empty()
                                          ? " " + filter007 + " and stat_007='1' " + podpogoj
                                          : " where stat_007='1' " + podpogoj;
  // With cbSamoDef checked only values whose depen107 is '0000' are exported.
  const std::string samoPrivzeti = p.cbSamoDef.checked() ? " and depen107='0000' " : "";

  db::Query& parametri = kvt.quDyn;
  db::Query& vrednosti = kvt.quDyn1;
  db::Query& razsiritve = kvt.quDyn2;
  parametri.reset();
  parametri.setFetchRows(1000);
  // Built with setSql because it has no variables; zamenjave is applied to the whole text, filters
  // included.
  parametri.setSql(kvt.zamenjave("select * from omra.ka007par " + pogojParametrov + " order by sifra007"));
  pripraviStavek(kvt, vrednosti,
                 {"select * from omra.pr107par where sifra007=:sifra007 and stat_107='1' " + samoPrivzeti +
                  pogojVrednosti + "  order by sifra107"},
                 {{"sifra007", VarType::Integer}});
  // Within one value the extensions go by their own key, so "the first extension" of a value is the same
  // whatever order the database returns equal rows in.
  pripraviStavek(kvt, razsiritve,
                 {"select * from omra.pr207ext where sifra107=:sifra107 and stat_207='1' order by sifra107, sifra207"},
                 {{"sifra107", VarType::Integer}});

  // One exporter per transfer file; each counts its records and collects the values it had to cut.
  Izvoz izvozParametrov(kvt, kvt.taDBF, "KA007PAR", kPoljaParametra, {"SIFRA007"});
  Izvoz izvozVrednosti(kvt, kvt.taDBF2, "PR107PAR", kPoljaVrednosti, {"SIFRA107"});
  Izvoz izvozRazsiritev(kvt, kvt.taDBF3, "PR207EXT", kPoljaRazsiritve, {"SIFRA107"});
  parametri.open();
  // Nested walk: each parameter is written, then its values, and after each value its extensions,
  // so the three files follow the same key order.
  for (; !parametri.eof(); parametri.next()) {
    izvozParametrov.zapisi(parametri);
    p.ed007PrPar.setText(std::to_string(izvozParametrov.zapisov()));
    vrednosti.close();
    // The values statement is closed and rebound for every parameter; the extensions statement
    // likewise for every value.
    vrednosti.setVariable("sifra007", parametri.fieldAsInteger("SIFRA007"));
    vrednosti.open();
    for (; !vrednosti.eof(); vrednosti.next()) {
      izvozVrednosti.zapisi(vrednosti);
      p.ed107PrPar.setText(std::to_string(izvozVrednosti.zapisov()));
      razsiritve.close();
      razsiritve.setVariable("sifra107", vrednosti.fieldAsInteger("SIFRA107"));
      razsiritve.open();
      for (; !razsiritve.eof(); razsiritve.next()) {
        izvozRazsiritev.zapisi(razsiritve);
        p.ed207PrPar.setText(std::to_string(izvozRazsiritev.zapisov()));
      }
      razsiritve.close();
    }
    vrednosti.close();
    kvt.processEvents();
  }
  parametri.close();
  // Read before the files are closed; its result is what pripraviPAR returns.
  const bool potrjeno = datoteke.potrdi();

  p.btPripravaPar.setEnabled(true);
  zapriDatoteke(kvt);
  // The cut values of all three files are gathered and reported once at the end.
  std::vector<std::string> prirezane = izvozParametrov.prirezane();
  for (const Izvoz* i : {&izvozVrednosti, &izvozRazsiritev})
    prirezane.insert(prirezane.end(), i->prirezane().begin(), i->prirezane().end());
  porociPrirezane(kvt, prirezane);
  return potrjeno;
}

// ---------------------------------------------------------------------------------------------- refresh

void mmOsveziParametriClick(KvtState& kvt, Param&) {
  // Brings the transfer paths in line before the page is shown.
  kvt.uskladiPotiPrenosa();
  kvt.showPage(kTabOsveziParametri);
}

// The log parameters are initialised and the triggers disabled before the run starts.
void btOsveziParamClick(KvtState& kvt, Param& par) {
  kvt.initLogParam();
  zapriDatoteke(kvt);
  preklopiSprozilce(kvt.quUpdate2, kSprozilciParametrov, "DISABLE");
  try {
    osveziPAR(kvt, par);
  } catch (...) {
    // Whatever ended the run, later changes of these tables must get their audit stamps again.
    try {
      // A failing rollback is swallowed so that the triggers are still enabled and the files
      // closed before the original exception goes on.
      kvt.osOracle.rollback();
    } catch (...) {
    }
    preklopiSprozilce(kvt.quUpdate2, kSprozilciParametrov, "ENABLE");
    zapriDatoteke(kvt);
    par.tabOsveziParametri.btOsveziParam.setEnabled(true);
    throw;
  }
  // The normal ending does the same cleanup as the exception path, except the rollback.
  preklopiSprozilce(kvt.quUpdate2, kSprozilciParametrov, "ENABLE");
  zapriDatoteke(kvt);
  par.tabOsveziParametri.btOsveziParam.setEnabled(true);
}

// The loops stop at their next check of run_.tece().
void btParPrekiniClick(KvtState& kvt) { kvt.prekini(); }

void osveziPAR(KvtState& kvt, Param& par) {
  StranOsveziParametri& s = par.tabOsveziParametri;
  // The DBF directory is edPotOBR's, the result file's edPotSKS's: both show the transfer directory the
  // files are opened from, wherever it was last set.
  kvt.uskladiPotiPrenosa();
  kvt.uraStart();
  Osvezitev run(kvt);
  // Opens the three DBF tables; when any of them fails to open the run ends here.
  if (!run.odpriDatoteke({{&kvt.taDBF, "KA007PAR", ""}, {&kvt.taDBF2, "PR107PAR", "SIFRA007"},
                          {&kvt.taDBF3, "PR207EXT", "SIFRA107"}}))
    return;

  // The edUpd fields are handed over but never advanced, since this refresh only inserts.
  Stevci s007(s.edSt007, s.edIns007, s.edUpd007, s.edErr007);
  Stevci s107(s.edSt107, s.edIns107, s.edUpd107, s.edErr107);
  Stevci s207(s.edSt207, s.edIns207, s.edUpd207, s.edErr207);
  run.zacni(s.btOsveziParam, s.cbOsveziParametri, {&s007, &s107, &s207});
  run.sprotnaPotrditev = false;  // each new parameter commits or rolls back with its values

  // Its own result file: the report forms' listing of the same run must not be overwritten.
  if (!run.ustvariRezultat(vPotu(kvt.edPotSKS.text(), "rezultati\\PARAM.rez"), "PARAMETRI (KA007PAR,PR107PAR,PR207EXT)"))
    return;
  const std::string pot = kvt.edPotOBR.text();
  // Each DBF must exist under edPotOBR; the first one missing ends the run before anything is
  // inserted.
  for (const char* datoteka : {"KA007PAR.DBF", "PR107PAR.DBF", "PR207EXT.DBF"})
    if (!run.obstajaDatoteka(vPotu(pot, datoteka), vPotu(pot, datoteka))) return;

  // The order matters: pripravi prepares statements and builds the indexes that parametri relies
  // on.
  OsvezitevPar parametri(kvt, run, s007, s107, s207);
  parametri.pripravi();
  parametri.parametri();

  KonecOsvezitve konec;
  konec.tabele = {{&s007, "  OMRA.PR007REP  INS:", false},
                  {&s107, "  OMRA.PR107RAT  INS:", false},
                  {&s207, "  OMRA.PR207RPR  INS:", false}};
  konec.sporociloNapake = "NAPAKA pri osveževanju PARAMETROV!";
  konec.napakaPrekoInfo = false;
  konec.vrsta = "PARAMETRI";
  konec.konecPreverjanja = "Konec preverjanja PARAMETROV ";
  konec.konecOsvezevanja = "Konec osveževanja PARAMETROV ";
  konec.sporociloKonca = "Konec osveževanju PARAMETROV!";
  konec.cbSamoPreverjanje = &s.cbOsveziParametri;
  // A null tabela is passed on as an empty string.
  konec.tabela = par.tabela ? *par.tabela : std::string();
  // Writes the closing table of the three counters and the final messages.
  run.zakljuci(konec);
}

}  // namespace sets
