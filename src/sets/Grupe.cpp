// Groups and activities (GRUPE): prepare into the ten transfer files, refresh in parent-before-child order,
// laboratory definitions and test services, pruning of group links, closing table.
#include "sets/Grupe.h"

#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/CodePage.h"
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

// The ten files, in the order of their table objects.
struct DatotekaGrupe {
  dbf::TXBase KvtState::*ta;
  const char* ime;
};
// Each entry pairs a KvtState table member (a pointer to member, used as kvt.*d.ta) with its file
// name, so one array drives the checking, opening, closing and preparing of all ten files. The
// order also sets which missing file is reported first.
const DatotekaGrupe kDatoteke[] = {
    {&KvtState::taDBF, "xgk61grp.dbf"},  {&KvtState::taDBF1, "xgk60ak0.dbf"}, {&KvtState::taDBF2, "xgo61grp.dbf"},
    {&KvtState::taDBF3, "xgo61spg.dbf"}, {&KvtState::taDBF4, "xgo65hc0.dbf"}, {&KvtState::taDBF5, "xgo55shc.dbf"},
    {&KvtState::taDBF6, "xgk55hc0.dbf"}, {&KvtState::taDBF7, "xgk62nhc.dbf"}, {&KvtState::taDBF8, "xgk55lab.dbf"},
    {&KvtState::taDBF9, "xgk62nhh.dbf"},
};

// Called on success and failure paths alike, so every table the run may have opened is closed
// before control returns.
void zapriVse(KvtState& kvt) {
  for (const DatotekaGrupe& d : kDatoteke) core::zapriTiho(kvt.*d.ta);
}

// The first missing file of the ten ("" when all are there), as a path of the transfer directory.
std::string manjkajocaDatoteka(KvtState& kvt) {
  // The files are tried in kDatoteke order, so only the first missing one is reported even when
  // several are absent.
  for (const DatotekaGrupe& d : kDatoteke) {
    const std::string pot = base::joinPath(kvt.currSaveDir, d.ime);
    // The name is resolved without regard to letter case, so a file whose name differs only in
    // case counts as present. The unresolved path is returned so the message shows the name the
    // program expects.
    if (!base::fileExists(base::resolveNoCase(pot, &kvt.env()), &kvt.env())) return pot;
  }
  // The empty string is the "all present" result that callers test with empty().
  return "";
}

// Opens the ten files for reading (all of them present: checked before). False when one could not be
// opened (reported by odpriDBF).
bool odpriGrupeDBF(KvtState& kvt) {
  // Stops at the first file that fails. The files opened before it stay open, which is why callers
  // follow a false result with zapriVse.
  for (const DatotekaGrupe& d : kDatoteke)
    if (!kvt.odpriDBF(kvt.*d.ta, d.ime, "")) return false;
  // Every file is rewound only after all ten opened, so a partial failure leaves no file
  // positioned.
  for (const DatotekaGrupe& d : kDatoteke) (kvt.*d.ta).GotoBOF();
  return true;
}

// The init text lives in the same directory as the transfer files.
std::string potInit(KvtState& kvt) { return base::joinPath(kvt.currSaveDir, kGrupInitDatoteka); }

// =============================================================================================== prepare

class Priprava {
 public:
  // The constructor keeps a reference to init and pointers into init.vnosi, so the GrupInit must
  // outlive this object and must not change while it runs. emplace never overwrites an entry, so a
  // later entry with the same code is ignored.
  Priprava(KvtState& kvt, const GrupInit& init) : kvt_(kvt), init_(init) {
    // The options of each code, found once: a text of many entries is not searched again for every group.
    for (const tipGrupaStr& v : init_.vnosi)
      if (v.imaGlavo) moznosti_.emplace(v.grupa, &v);  // the first entry of a code counts
  }

  // Prepares every statement once, then runs the group query once per chosen code. The rows of one
  // code are written and collected before any group is expanded, so each group's activities, links
  // and tests are read only after the group query is closed.
  void izvedi() {
    pripraviPoizvedbe();
    db::Query& grupe = kvt_.quDyn;
    // One query per chosen code: each code is a bound value and matches only itself.
    for (const std::string& koda : init_.kode) {
      // Closing before the new value is bound lets the same prepared statement be run again for
      // each code.
      grupe.close();
      grupe.setVariable("code_061", koda);
      grupe.open();
      std::vector<Grupa> vrstice;
      for (; !grupe.eof(); grupe.next()) {
        // Each group row goes to xgk61grp with its nine fields. DATUMIPL is rebuilt from the
        // DATIPL column by zapisi.
        zapisi(kvt_.taDBF, grupe, {"CODE_061", "DESC_061", "LEVEL231", "EMPTY061", "TYPE_061", "STAT_061", "SIFRA038",
                                   "DATUMIPL", "USER_IPL"});
        // The numeric key SIFRA061 binds the :grupa variable of the later queries. The type
        // decides whether tests are written for the group.
        vrstice.push_back({grupe.fieldAsString("CODE_061"), grupe.fieldAsInteger("SIFRA061"),
                           grupe.fieldAsString("TYPE_061")});
      }
      grupe.close();
      for (const Grupa& g : vrstice) grupa(g);
      // One event pass per code keeps the window responsive while a long list of codes is
      // prepared.
      kvt_.processEvents();
    }
  }

 private:
  // The part of a group row that grupa() needs after the group query is closed: its code, key and
  // type.
  struct Grupa {
    std::string koda;
    std::int64_t kljuc;
    std::string tip;
  };

  void pripravi(db::Query& q, const std::vector<std::string>& vrstice,
                const std::vector<SpremenljivkaStavka>& spremenljivke) {
    pripraviStavek(kvt_, q, vrstice, spremenljivke);
  }

  // Each quDynN receives one statement for the whole run. The variable names declared here must
  // match the setVariable calls below: code_061, grupa, AKTIVNOST, sifra055 and code_055.
  void pripraviPoizvedbe() {
    pripravi(kvt_.quDyn,
             {"select grp.*,to_char(grp.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from omra.ka061grp grp where code_061 "
              "is not null and code_061=:code_061"},
             {{"code_061", VarType::String}});
    // The outer join on the department keeps an activity that has no department; its CODE_031 then
    // reads as empty. The active rows come first because of the order by stat_060 desc.
    pripravi(kvt_.quDyn1,
             {"select ak.*,to_char(ak.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl,odd.code_031 from omra.ka060ak0 "
              "ak,omra.kr031org odd",
              "  where sifra060 in ", "    ( select sifra060 from omra.po061grp where sifra061=:grupa group by sifra060)",
              "   and odd.sifra031(+)=ak.sifra031   order by ak.stat_060 desc"},
             {{"grupa", VarType::Integer}});
    // Only the activity code, time stamp and user of each linked activity are read, because a link
    // record needs nothing more.
    pripravi(kvt_.quDyn2,
             {"select code_060,to_char(datumipl,'DD.MM.YYYY HH24:MI:SS') datipl,user_ipl from omra.ka060ak0 where sifra060 "
              "in ",
              "(select sifra060 from omra.po061grp where sifra061=:grupa group by sifra060) "},
             {{"grupa", VarType::Integer}});
    // The inner join drops a department link whose department row is not found, so such a link is
    // not written.
    pripravi(kvt_.quDyn3,
             {"select po.ORDR_061, po.PERF_061, po.LABG_061,to_char(po.datumipl,'DD.MM.YYYY HH24:MI:SS') "
              "datipl,po.user_ipl,odd.code_031",
              "   from omra.po061spg po,omra.kr031org odd", "       where po.sifra061=:grupa and odd.sifra031=po.sifra031"},
             {{"grupa", VarType::Integer}});
    // The inner join likewise drops a group-test link whose test row is not found. SIFRA055 is
    // selected so the sub-test descent can start from the key.
    pripravi(kvt_.quDyn4,
             {"select po.ORDIN065, po.CARD_065,po.SIFRA055,to_char(po.datumipl,'DD.MM.YYYY HH24:MI:SS') "
              "datipl,po.user_ipl,hc.code_055",
              "   from omra.po065hc0 po,omra.ka055hc0 hc", "       where po.sifra061=:grupa and hc.sifra055=po.sifra055"},
             {{"grupa", VarType::Integer}});
    // Collects the group's tests together with a second level reached through po055shc, each key
    // once through the group by. Active tests come first.
    pripravi(kvt_.quDyn6,
             {"select hc.*,to_char(hc.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from omra.ka055hc0 hc",
              "  where sifra055 in (select sifra055 from", "      (select sifra055 from omra.po065hc0 where sifra061=:grupa",
              "       union", "       select sifna055 from omra.po055shc where sifra055 in",
              "          (select sifra055 from omra.po065hc0 where sifra061=:grupa)",
              "      ) vsiHc  group by sifra055) order by stat_055 desc"},
             {{"grupa", VarType::Integer}});
    // The services of one activity, selected by the activity's key. CODE_011 comes from the
    // service table and is used to deduplicate pairs.
    pripravi(kvt_.quDyn7,
             {"select hc.*,to_char(hc.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl,sto.code_011 from omra.ka062nhc "
              "hc,omra.ka011nhc sto",
              "where sifra060=:AKTIVNOST and sto.sifra011=hc.sifra011 order by stat_062 desc"},
             {{"AKTIVNOST", VarType::Integer}});
    // One test by its key, used by the sub-test descent to write the test met at each level.
    pripravi(kvt_.quDyn8,
             {"select hc.*,to_char(hc.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from omra.ka055hc0 hc where "
              "hc.sifra055=:sifra055 order by stat_055 desc"},
             {{"sifra055", VarType::Integer}});
    // The laboratory definition of a test key. Only its first row is written.
    pripravi(kvt_.quDyn9,
             {"select lab.*,to_char(lab.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from omra.ka055lab lab where "
              "sifra055=:sifra055"},
             {{"sifra055", VarType::Integer}});
    // The services attached directly to a test, with the service code joined in.
    pripravi(kvt_.quDyn10,
             {"select ka062nhh.*,to_char(ka062nhh.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl,omra.ka011nhc.code_011 from "
              "omra.ka062nhh ,omra.ka011nhc ",
              "  where sifra055=:sifra055 and ka011nhc.sifra011=ka062nhh.sifra011 order by stat_062 desc"},
             {{"sifra055", VarType::Integer}});
    // Turns a test code into a key. Because of the order by stat_055 desc, zapisiHC takes the
    // active row when several share the code.
    pripravi(kvt_.quDyn11, {"select sifra055 from omra.ka055hc0 where code_055=:code_055 order by stat_055 desc"},
             {{"code_055", VarType::String}});
  }

  // One record: POPRAVI empty, then each field from the column of its name; DATUMIPL from DATIPL in the
  // undotted form. `posebna` gives fields whose value is not the column of their name.
  void zapisi(dbf::TXBase& ta, db::Query& q, const std::vector<std::string>& polja,
              const std::map<std::string, std::string>& posebna = {}) {
    // Every record written here starts blank and gets an empty POPRAVI, whatever the query
    // returns.
    ta.AppendBlank();
    ta.PutFieldByName("POPRAVI", "");
    for (const std::string& p : polja) {
      std::string v;
      // A value given in posebna wins even for DATUMIPL. This is how the link records keep the
      // dotted time stamp instead of the datumZaDBF form.
      if (auto it = posebna.find(p); it != posebna.end())
        v = it->second;
      else if (p == "DATUMIPL")
        v = datumZaDBF(q.fieldAsString("DATIPL"));
      else
        v = q.fieldAsString(p);
      // Query text is UTF-8 and the files hold code page 1250, so each value is converted before
      // it is stored.
      ta.PutFieldByName(p, base::utf8ToCp1250(v));
    }
    // Post ends the record: each zapisi call adds exactly one record.
    ta.Post();
  }

  // Expands one group. Its activities (and optionally their services) come first, then its
  // activity links and department links. Then, for types H, L and T only, it writes its tests, its
  // test links and the sub-test tree of each linked test.
  void grupa(const Grupa& g) {
    const auto najdene = moznosti_.find(g.koda);
    static const tipGrupaStr vse;  // no entry names the group: all activities, no services
    // The options come from the first init entry with a header for this code. Otherwise the
    // default entry is used.
    const tipGrupaStr& moznosti = najdene == moznosti_.end() ? vse : *najdene->second;

    // Activities, each written once per run; its services whenever a group that takes it wants them.
    db::Query& akt = kvt_.quDyn1;
    akt.close();
    akt.setVariable("grupa", g.kljuc);
    akt.open();
    for (; !akt.eof(); akt.next()) {
      const std::string koda = akt.fieldAsString("CODE_060");
      // The group's options filter activities by code. An activity refused here is skipped for
      // both the activity file and its services.
      if (!moznosti.vzemiAktivnost(koda)) continue;
      // aktivnosti_ spans the whole run, so an activity shared by several groups appears once in
      // xgk60ak0.
      if (aktivnosti_.insert(koda).second)
        zapisi(kvt_.taDBF1, akt,
               {"CODE_060", "CODE_031", "SIFR1061", "TIP__060", "OPIS_060", "TIPIZ060", "DOD__060", "IZVID060",
                "TRAJ_060", "SOCT_060", "CASE_060", "SSIF_NE4", "PREV_060", "EXSTC060", "STAT_060", "TR_TP060",
                "TR_PA060", "TRTPR060", "TRTEX060", "TRTAD060", "TEZ__060", "TTER_060", "INFO_060", "SIFR2060",
                "DATUMIPL", "USER_IPL"});
      // Services are tracked apart from activities, so an activity first met in a group without
      // services still gets them when a later group wants them. The short-circuit leaves
      // storitveAktivnosti_ untouched when services are not wanted.
      if (moznosti.storitve && storitveAktivnosti_.insert(koda).second) {
        db::Query& sto = kvt_.quDyn7;
        sto.close();
        // The service query runs on quDyn7 while the activity query on quDyn1 is still open at the
        // current row.
        sto.setVariable("AKTIVNOST", akt.fieldAsInteger("SIFRA060"));
        sto.open();
        for (; !sto.eof(); sto.next())
          if (paraStoritev_.insert({koda, sto.fieldAsString("CODE_011")}).second)
            zapisi(kvt_.taDBF7, sto,
                   {"CODE_060", "CODE_011", "KOL1_062", "STAT_062", "OBV__110", "DAY__231", "TYPE_231", "TYPES231",
                    "DATUMIPL", "USER_IPL"},
                   {{"CODE_060", koda}});
        sto.close();
      }
    }
    akt.close();

    // Group-activity links: every group its own, the activity's time stamp and user, dots kept.
    db::Query& pov = kvt_.quDyn2;
    // Link records are not deduplicated, since each group writes its own. The group code comes
    // from g.koda because quDyn2 returns only activity columns.
    pov.close();
    pov.setVariable("grupa", g.kljuc);
    pov.open();
    for (; !pov.eof(); pov.next()) {
      const std::string koda = pov.fieldAsString("CODE_060");
      // The same activity filter as above, so a link is written only for an activity that this
      // group also takes.
      if (!moznosti.vzemiAktivnost(koda)) continue;
      zapisi(kvt_.taDBF2, pov, {"CODE_061", "CODE_060", "DATUMIPL", "USER_IPL"},
             {{"CODE_061", g.koda}, {"DATUMIPL", pov.fieldAsString("DATIPL")}});
    }
    pov.close();

    // All department links of the group are written, with no filter from the options.
    db::Query& odd = kvt_.quDyn3;
    odd.close();
    odd.setVariable("grupa", g.kljuc);
    odd.open();
    for (; !odd.eof(); odd.next())
      zapisi(kvt_.taDBF3, odd, {"CODE_061", "CODE_031", "ORDR_061", "PERF_061", "LABG_061", "DATUMIPL", "USER_IPL"},
             {{"CODE_061", g.koda}});
    odd.close();

    // A group of any other type ends here, with activities, activity links and department links
    // only. For example, type "A" writes nothing to the test files.
    if (g.tip != "H" && g.tip != "L" && g.tip != "T") return;
    db::Query& hc = kvt_.quDyn6;
    hc.close();
    hc.setVariable("grupa", g.kljuc);
    hc.open();
    // zapisiHC skips a test code that was already written, so tests shared between groups appear
    // once.
    for (; !hc.eof(); hc.next()) zapisiHC(hc, hc.fieldAsString("CODE_055"));
    hc.close();

    db::Query& p65 = kvt_.quDyn4;
    p65.close();
    p65.setVariable("grupa", g.kljuc);
    p65.open();
    // The test keys are gathered while the link rows are written, and the descent starts only
    // after quDyn4 is closed.
    std::vector<std::int64_t> testi;
    for (; !p65.eof(); p65.next()) {
      zapisi(kvt_.taDBF4, p65, {"CODE_061", "ORDIN065", "CODE_055", "CARD_065", "DATUMIPL", "USER_IPL"},
             {{"CODE_061", g.koda}});
      testi.push_back(p65.fieldAsInteger("SIFRA055"));
    }
    p65.close();
    // Each linked test is expanded below. A key already expanded in this run returns at once.
    for (std::int64_t t : testi) zapisiPodHC(t);
  }

  // Writes one test from any row that has the hc.* columns (quDyn6 or quDyn8), then its laboratory
  // definition and its test-service rows. The key is looked up again by code, so the active row of
  // that code decides which definition and services are read.
  void zapisiHC(db::Query& vrstica, const std::string& koda) {
    // testi_ is keyed by code and holds each test written in this run. A repeated code writes
    // nothing more, not even its definition or services.
    if (!testi_.insert(koda).second) return;
    zapisi(kvt_.taDBF6, vrstica,
           {"KONC_055", "STRU_055", "SIFRA000", "TYPE_055", "VALID055", "DESC_055", "STAT_055", "CODE_055", "INFO_055",
            "CRIT_055", "COTX_055", "COTXD055", "COTXL055", "DATUMIPL", "USER_IPL"},
           {{"CODE_055", koda}});
    db::Query& kljuc = kvt_.quDyn11;
    kljuc.close();
    kljuc.setVariable("code_055", koda);
    kljuc.open();
    const bool najden = !kljuc.eof();
    // A key of 0 stands for "not found" here and is never used, because the function returns right
    // after.
    const std::int64_t k = najden ? kljuc.fieldAsInteger("SIFRA055") : 0;
    kljuc.close();
    if (!najden) return;
    db::Query& lab = kvt_.quDyn9;
    lab.close();
    lab.setVariable("sifra055", k);
    lab.open();
    // A test without a laboratory definition also gets no test-service rows in xgk62nhh, since the
    // function returns before that query.
    if (lab.eof()) {
      lab.close();
      return;
    }
    // Only the first definition row of the key is written.
    zapisi(kvt_.taDBF8, lab,
           {"IZVID055", "SSIF_GP1", "REF__055", "REFMI055", "REFMA055", "VRMIN055", "VRMAX055", "VRED_055",
            "TOL__055", "OPOZ_055", "PREV_055", "STIZP055", "STDEC055", "CODE_055", "RESUL055", "SIFRA031", "SIFRA",
            "INSTRU", "INSTR", "LAB", "ULAB", "TIP_IZPIS", "SK_IZPIS", "RSIFRA", "PIKE", "RED", "VKLOP", "RMIMO055",
            "RMAMO055", "RMIZE055", "RMAZE055", "SIFRA069", "DATUMIPL", "USER_IPL"},
           {{"CODE_055", koda}});
    lab.close();
    db::Query& nhh = kvt_.quDyn10;
    nhh.close();
    nhh.setVariable("sifra055", k);
    nhh.open();
    // Every service row of the test is written. There is no pair deduplication here, because
    // testi_ already lets each test through only once.
    for (; !nhh.eof(); nhh.next())
      zapisi(kvt_.taDBF9, nhh, {"CODE_055", "SIFRA062", "KOL1_062", "STAT_062", "DATUMIPL", "USER_IPL", "CODE_011"},
             {{"CODE_055", koda}});
    nhh.close();
  }

  // A test and, below it, its sub-test links, depth first: a link is written the first time its pair of
  // codes is met, then the test below it is expanded. Each test is expanded once per run, so a cycle of
  // links ends and the work stays linear in the number of links. The descent keeps its own stack of the
  // links still to visit on each level, so a chain of any depth does not exhaust the program's stack.
  void zapisiPodHC(std::int64_t x) {
    // One level of the descent: the links read below one test and the index of the next one to
    // visit.
    struct Raven {
      std::vector<Povezava> povezave;
      std::size_t naslednja = 0;
    };
    std::vector<Raven> sklad;
    // Marks the key as expanded, writes the test row if the key still exists, then pushes its
    // links as a new level. The push may reallocate sklad.
    const auto razsiri = [&](std::int64_t test) {
      // razsirjeni_ holds keys, while testi_ holds codes. A key is expanded once even when its
      // test row was already written from another query.
      if (!razsirjeni_.insert(test).second) return;
      db::Query& hc = kvt_.quDyn8;
      hc.close();
      hc.setVariable("sifra055", test);
      hc.open();
      if (!hc.eof()) zapisiHC(hc, hc.fieldAsString("CODE_055"));
      hc.close();
      sklad.push_back({povezaveNavzdol(test)});
    };
    razsiri(x);
    // Worked case: A links down to B and C, and B links back to A. The walk writes A, then the
    // link to B and B itself; the link from B back to A is written but A is not expanded again;
    // then the walk writes the link to C and C. The loop ends with sklad empty.
    while (!sklad.empty()) {
      Raven& r = sklad.back();
      if (r.naslednja == r.povezave.size()) {
        sklad.pop_back();
        continue;
      }
      // The link is moved out and the index advanced before razsiri, which may reallocate sklad
      // and leave r dangling.
      const Povezava p = std::move(r.povezave[r.naslednja++]);
      // The pair is (parent code, child code). A pair met a second time is neither written nor
      // descended into.
      if (!paraPodtestov_.insert({p.coden055, p.code055}).second) continue;
      // The record is filled from the stored link, not from a live query row, so zapisi cannot be
      // used. Its time stamp was already converted when the links were read.
      dbf::TXBase& ta = kvt_.taDBF5;
      ta.AppendBlank();
      ta.PutFieldByName("POPRAVI", "");
      ta.PutFieldByName("CODE_055", base::utf8ToCp1250(p.code055));
      ta.PutFieldByName("CODEN055", base::utf8ToCp1250(p.coden055));
      ta.PutFieldByName("ORDIN055", base::utf8ToCp1250(p.ordin055));
      ta.PutFieldByName("CARD_055", base::utf8ToCp1250(p.card055));
      ta.PutFieldByName("DATUMIPL", base::utf8ToCp1250(p.datum));
      ta.PutFieldByName("USER_IPL", base::utf8ToCp1250(p.uporabnik));
      ta.Post();
      // The child is expanded even when its row was written earlier from quDyn6, because expansion
      // is tracked by key and writing by code.
      razsiri(p.pod);  // may grow the stack: `r` is not used after this
    }
  }

  // A link from a test down to a sub-test, as the link query gives it.
  struct Povezava {
    // code055 is the child test's code, coden055 is the code of the parent it was reached from,
    // and datum is already in the file form.
    std::string code055, coden055, ordin055, card055, datum, uporabnik;
    // The child's key, taken from SIFRA055 of the link row.
    std::int64_t pod = 0;  // the sub-test's key
  };

  // The links below a test, read whole (the statement is free again before the descent goes on).
  std::vector<Povezava> povezaveNavzdol(std::int64_t test) {
    // The query is created and prepared on the first call and kept for the rest of the run. It has
    // its own query object, apart from the shared quDynN statements.
    if (!podtesti_) {
      podtesti_ = std::make_unique<db::Query>(kvt_.osOracle);
      podtesti_->setSql(kvt_.zamenjave(
          "select to_char(po.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl,po.user_ipl, po.sifra055,po.ordin055,card_055,"
          "hc1.code_055 code_055,hc2.code_055  coden055\n"
          "from omra.po055shc po, omra.ka055hc0 hc1,omra.ka055hc0 hc2\n"
          "where po.sifna055=:sifna055\n"
          "and hc1.sifra055=po.sifra055 and hc2.sifra055=po.sifna055",
          "SQL"));
      // The variable is declared only at preparation time; each later call just binds a new key.
      podtesti_->declareVariable("sifna055", VarType::Integer);
    }
    db::Query& q = *podtesti_;
    q.close();
    q.setVariable("sifna055", test);
    q.open();
    std::vector<Povezava> povezave;
    // Every link of the level is copied into memory, so the query can be closed before any child
    // is expanded with the same object.
    for (; !q.eof(); q.next())
      povezave.push_back({q.fieldAsString("CODE_055"), q.fieldAsString("CODEN055"), q.fieldAsString("ORDIN055"),
                          q.fieldAsString("CARD_055"), datumZaDBF(q.fieldAsString("DATIPL")),
                          q.fieldAsString("USER_IPL"), q.fieldAsInteger("SIFRA055")});
    q.close();
    return povezave;
  }

  KvtState& kvt_;
  const GrupInit& init_;
  // These per-run sets live as long as this Priprava object. pripraviGrupe builds a new one for
  // each run, so a run never sees the sets of an earlier one.
  std::set<std::string> aktivnosti_, storitveAktivnosti_, testi_;
  std::set<std::pair<std::string, std::string>> paraStoritev_, paraPodtestov_;
  // The keys already expanded by the sub-test descent. Together with paraPodtestov_, this makes a
  // cycle of links end.
  std::unordered_set<std::int64_t> razsirjeni_;
  std::unordered_map<std::string, const tipGrupaStr*> moznosti_;
  // Created empty, so the first call to povezaveNavzdol prepares it.
  std::unique_ptr<db::Query> podtesti_;  // the link query of the sub-test descent, prepared at its first use
};

// =============================================================================================== refresh

// Where a bind variable's value comes from.
enum class Vir {
  Besedilo,      // the file field of the name, as text
  Celo,          // the file field read as an integer (empty: null)
  Decimalno,     // the file field read as a decimal number (empty: null)
  Kljuc,         // a key found by a code lookup (not looked up: null)
  KljucVrstice,  // the found row's column, an integer
  Datum,         // the file's DATUMIPL as the to_date mask reads it (empty: null)
  Nic,           // always null
};

// Binds one statement variable (ime) with a value from the source vir; polje names the field, key
// or row column to use.
struct Vez {
  std::string ime;
  Vir vir;
  std::string polje;  // file field, key name or row column; "" = the variable's own name
};

// A code lookup: it reads the record's code field, runs sql with the code bound to spremenljivka,
// and keeps the first column of the first row as the key named kljuc.
struct Iskanje {
  std::string polje;   // the record's code field
  std::string kljuc;   // name of the key it gives ("SIFRA061")
  // The statement must return the key in its first column, because zapis reads fieldName(0).
  std::string sql;
  // Always declared as a string variable, whatever the code field holds.
  std::string spremenljivka;
  std::string opomba;  // "Ni grupe "
  bool samoNeprazno = false;  // an empty code is no reference (null key), not a failed lookup
};

// The rule for a row that already exists, applied in zapis. Novejsi updates when the stored stamp
// compares below the file's; Vedno always updates; Nikoli never does; Razlicen updates on any
// difference in stamp; RazlicenAliUporabnik also updates when USER_IPL differs.
enum class Pravilo { Novejsi, Vedno, Nikoli, Razlicen, RazlicenAliUporabnik };

// One refresh step: a file, its optional trigger, its code lookups, the statement that finds the
// existing row, the insert and update with their bindings, and the rule between them. The
// aggregate initialisers in koraki rely on this field order.
struct Korak {
  dbf::TXBase* ta;
  std::string triger;  // "" = none
  // The label put before each error note of the step.
  std::string oznaka;
  // The counters on the page. Each step has its own, and napake_ keys the error count by this
  // pointer.
  StevciGrupe* stevci;
  std::vector<Iskanje> iskanja;  // in the order of their notes
  // Must select DATIPL (and USER_IPL when the rule compares the user), plus every column that the
  // update binds through KljucVrstice.
  std::string vrstica;
  std::vector<Vez> vezVrstice;
  // The lines of the insert statement, joined into one.
  std::vector<std::string> vstavi;
  std::vector<Vez> vezVstavi;
  Pravilo pravilo;
  // Left empty only with the Nikoli rule, where no update is prepared or run.
  std::vector<std::string> popravi;
  std::vector<Vez> vezPopravi;
  bool praznaKodaPreskoci = false;  // step 1: a record without CODE_061 is skipped and not counted
  std::string kodaPolje;            // for the skip above
};

// Text and dates bind as strings, since dates reach the database as text for to_date. Decimals
// bind as floats. Every other source, Nic included, is declared as an integer.
VarType tipVira(Vir v) {
  switch (v) {
    case Vir::Besedilo:
    case Vir::Datum:
      return VarType::String;
    case Vir::Decimalno:
      return VarType::Float;
    default:
      return VarType::Integer;
  }
}

// Builds text bindings whose field has the same name as the variable.
std::vector<Vez> besedila(std::initializer_list<const char*> imena) {
  std::vector<Vez> v;
  for (const char* i : imena) v.push_back({i, Vir::Besedilo, ""});
  return v;
}

// Takes a by value and appends b, so the binding lists of a step can be composed with +.
std::vector<Vez> operator+(std::vector<Vez> a, const std::vector<Vez>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Runs the refresh steps one by one and keeps the run's error flag and stop flag for osveziGrupe.
// The error counts per step outlive each step so the end of the run can read them.
class Osvezevanje {
 public:
  Osvezevanje(KvtState& kvt, StranOsveziGrupe& s, core::MemoField& memo) : kvt_(kvt), s_(s), memo_(memo) {}

  // Starts as "N" and is set to "D" by any record error. osveziGrupe writes it with
  // shranivARDOKVT.
  std::string napaka = "N";
  // Passed by reference to izvediStavek. Once it is false, tece() is false and the remaining
  // records and steps are skipped.
  bool nadaljuj = true;

  // A run also stops when the shared pKonec flag is set.
  bool tece() const { return nadaljuj && !kvt_.pKonec; }

  // The step's lookups are prepared into quDyn2, quDyn3 and quDyn4 by position, so a step may have
  // at most three lookups. The row finder uses quDyn1, the insert quInsert and the update
  // quUpdate.
  void korak(const Korak& k) {
    // Statements of the step, each passed through zamenjave.
    std::vector<db::Query*> iskalniki = {&kvt_.quDyn2, &kvt_.quDyn3, &kvt_.quDyn4};
    for (std::size_t i = 0; i < k.iskanja.size(); ++i)
      pripraviStavek(kvt_, *iskalniki[i], {k.iskanja[i].sql}, {{k.iskanja[i].spremenljivka, VarType::String}});
    pripraviStavek(kvt_, kvt_.quDyn1, {k.vrstica}, deklaracije(k.vezVrstice));
    pripraviStavek(kvt_, kvt_.quInsert, k.vstavi, deklaracije(k.vezVstavi));
    // An update is prepared only for a step that has one. Otherwise quUpdate keeps whatever it
    // held before.
    if (!k.popravi.empty()) pripraviStavek(kvt_, kvt_.quUpdate, k.popravi, deklaracije(k.vezPopravi));

    std::unique_ptr<IzklopTrigerja> triger;
    // The trigger object lives until korak returns or throws, so the trigger is handled once per
    // step, not once per record.
    if (!k.triger.empty()) triger = std::make_unique<IzklopTrigerja>(kvt_, k.triger, &memo_);
    StevciGrupe& st = *k.stevci;
    // These counts restart with each step, but napak refers into napake_ and keeps its value for
    // napakeVKorakih.
    long long vseh = 0, novih = 0, popr = 0, prebranih = 0;
    // operator[] creates a zero entry on the step's first use.
    long long& napak = napake_[k.stevci];
    dbf::TXBase& ta = *k.ta;
    ta.GotoBOF();
    while (tece() && !ta.Eof()) {
      // Every record is counted as read, but a skipped record is not counted in vseh. For example,
      // 5 records with one empty CODE_061 in step 1 show 5 read and 4 total.
      st.prebranih.setText(std::to_string(++prebranih));
      if (k.praznaKodaPreskoci && besediloPolja(ta, k.kodaPolje).empty()) {
        ta.GotoNext();
        continue;
      }
      st.vseh.setText(std::to_string(++vseh));
      try {
        // Only a NapakaPolja stays within the record. Any other exception leaves korak and ends
        // the run in osveziGrupe.
        zapis(k, ta, iskalniki, napak, novih, popr);
      } catch (const NapakaPolja& e) {
        // A field text that does not fit its column: an error of this record only.
        napaka = "D";
        const std::string besedilo = k.oznaka + ":" + e.what();
        kvt_.napakaZapisa(st.napak, napak, besedilo, besedilo, false);
        memo_.add(besedilo);
      }
      // One event pass per record lets the window repaint and take a stop request during a long
      // file.
      kvt_.processEvents();
      ta.GotoNext();
    }
    // Each step closes its own file as soon as it is done.
    core::zapriTiho(ta);
  }

  // True when any step counted at least one record error.
  bool napakeVKorakih() const {
    for (const auto& [s, n] : napake_)
      if (n != 0) return true;
    return false;
  }

 private:
  // The declared type of each variable follows from its source, so declarations and the values
  // veziVse binds always agree.
  static std::vector<SpremenljivkaStavka> deklaracije(const std::vector<Vez>& vezi) {
    std::vector<SpremenljivkaStavka> d;
    for (const Vez& v : vezi) d.push_back({v.ime, tipVira(v.vir)});
    return d;
  }

  // First all lookups run. Any failure notes the record and skips it. Then the existing row is
  // searched for: none means an insert; otherwise the step's rule decides whether the update runs,
  // keyed by a column of that row.
  void zapis(const Korak& k, dbf::TXBase& ta, const std::vector<db::Query*>& iskalniki, long long& napak,
             long long& novih, long long& popr) {
    StevciGrupe& st = *k.stevci;
    std::map<std::string, std::int64_t> kljuci;
    std::vector<std::string> opombe;
    for (std::size_t i = 0; i < k.iskanja.size(); ++i) {
      const Iskanje& is = k.iskanja[i];
      const std::string koda = besediloPolja(ta, is.polje);
      // With samoNeprazno, an empty code is not looked up. Its key stays absent, so a Kljuc
      // binding sets null and no note is made.
      if (is.samoNeprazno && koda.empty()) continue;
      db::Query& q = *iskalniki[i];
      q.close();
      q.setVariable(is.spremenljivka, koda);
      q.open();
      // A query without rows gives 0, so a row whose key is 0 also counts as not found.
      const std::int64_t kljuc = q.eof() ? 0 : q.fieldAsInteger(q.fieldName(0));
      q.close();
      if (kljuc == 0)
        opombe.push_back(is.opomba + koda);
      else
        kljuci[is.kljuc] = kljuc;
    }
    // All failed lookups of the record are reported together. The record is neither inserted nor
    // updated.
    if (!opombe.empty()) {
      napaka = "D";
      // The first note is passed alone, and all notes together are joined with "; ".
      kvt_.napakaZapisa(st.napak, napak, opombe.front(), base::join(opombe, "; "), false);
      for (std::string& o : opombe) memo_.add(std::move(o));
      return;
    }

    db::Query& vrstica = kvt_.quDyn1;
    vrstica.close();
    // No row is passed, so the row finder's bindings must not use KljucVrstice.
    veziVse(vrstica, k.vezVrstice, ta, kljuci, nullptr);
    vrstica.open();
    if (vrstica.eof()) {
      vrstica.close();
      // The new-row count rises before the insert runs, so an insert that fails is counted both as
      // new and as an error.
      st.novih.setText(std::to_string(++novih));
      veziVse(kvt_.quInsert, k.vezVstavi, ta, kljuci, nullptr);
      izvediStavek(kvt_, kvt_.quInsert, k.oznaka, napak, st.napak, memo_, nadaljuj);
      return;
    }
    bool popraviVrstico = false;
    switch (k.pravilo) {
      case Pravilo::Novejsi:
        // Novejsi updates only when primerjajCasa ranks the row's DATIPL below the file's
        // DATUMIPL. Equal stamps leave the row as it is.
        popraviVrstico = primerjajCasa(vrstica.fieldAsString("DATIPL"), besediloPolja(ta, "DATUMIPL")) < 0;
        break;
      case Pravilo::Vedno:
        popraviVrstico = true;
        break;
      case Pravilo::Nikoli:
        break;
      case Pravilo::Razlicen:
        // Any difference in stamp, in either direction, updates the row.
        popraviVrstico = primerjajCasa(vrstica.fieldAsString("DATIPL"), besediloPolja(ta, "DATUMIPL")) != 0;
        break;
      case Pravilo::RazlicenAliUporabnik:
        // The user is compared as exact text, so a change of user alone also updates the row.
        popraviVrstico = primerjajCasa(vrstica.fieldAsString("DATIPL"), besediloPolja(ta, "DATUMIPL")) != 0 ||
                         vrstica.fieldAsString("USER_IPL") != besediloPolja(ta, "USER_IPL");
        break;
    }
    if (!popraviVrstico) {
      vrstica.close();
      return;
    }
    st.popr.setText(std::to_string(++popr));
    // The update is bound while the found row is still open, because KljucVrstice bindings read
    // its columns. Only then is the row closed and the update run.
    veziVse(kvt_.quUpdate, k.vezPopravi, ta, kljuci, &vrstica);
    vrstica.close();
    izvediStavek(kvt_, kvt_.quUpdate, k.oznaka, napak, st.napak, memo_, nadaljuj);
  }

  // Binds every variable of a list from the current file record, the keys found by the lookups, or
  // the found row.
  void veziVse(db::Query& q, const std::vector<Vez>& vezi, dbf::TXBase& ta,
               const std::map<std::string, std::int64_t>& kljuci, db::Query* vrstica) {
    for (const Vez& v : vezi) {
      // An empty polje means the field has the same name as the variable.
      const std::string& polje = v.polje.empty() ? v.ime : v.polje;
      switch (v.vir) {
        case Vir::Besedilo:
          q.setVariable(v.ime, besediloPolja(ta, polje));
          break;
        case Vir::Celo:
          q.setVariable(v.ime, celoPolje(polje, besediloPolja(ta, polje)));
          break;
        case Vir::Decimalno:
          q.setVariable(v.ime, decimalnoPolje(polje, besediloPolja(ta, polje)));
          break;
        case Vir::Kljuc:
          if (auto it = kljuci.find(polje); it != kljuci.end())
            q.setVariable(v.ime, it->second);
          else
            q.setVariableNull(v.ime);
          break;
        case Vir::KljucVrstice:
          // Dereferences vrstica, so this source may appear only in update bindings, the only ones
          // given a row.
          q.setVariable(v.ime, vrstica->fieldAsInteger(polje));
          break;
        case Vir::Datum:
          // The file's text is converted into the form that the statements' to_date mask
          // 'DD.MM.YYYY HH24:MI:SS' reads.
          q.setVariable(v.ime, datumZaBazo(besediloPolja(ta, polje)));
          break;
        case Vir::Nic:
          q.setVariableNull(v.ime);
          break;
      }
    }
  }

  KvtState& kvt_;
  StranOsveziGrupe& s_;
  core::MemoField& memo_;
  // One error count per step, keyed by its counters, kept for the whole run.
  std::map<const StevciGrupe*, long long> napake_;
};

// These lookups select by code alone, without a status filter, so the first row returned gives the
// key.
const char* kIsciGrupo = "select sifra061 from omra.ka061grp where code_061=:code_061";
const char* kIsciAktivnost = "select sifra060 from omra.ka060ak0 where code_060=:code_060";
const char* kIsciHC = "select sifra055 from omra.ka055hc0 where code_055=:code_055";
const char* kIsciStoritev = "select sifra011 from omra.ka011nhc where code_011=:code_011";

// Builds the ten steps in the order the refresh runs them: groups, activities, group-activity
// links, group-department links, tests, group-test links, test links, activity services,
// laboratory definitions, test services. Each step runs after the steps that create the rows its
// lookups need.
std::vector<Korak> koraki(KvtState& kvt, StranOsveziGrupe& s) {
  std::vector<Korak> k;
  // One shared binding: the file's DATUMIPL converted for to_date.
  const Vez datum{"DATUMIPL", Vir::Datum, ""};

  // 1. groups
  k.push_back(Korak{
      &kvt.taDBF, "BTKA061GRP", "GRUPE", &s.grupe, {},
      "select grp.*,to_char(grp.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from omra.ka061grp grp where "
      "code_061=:code_061 order by stat_061 desc",
      {{"code_061", Vir::Besedilo, "CODE_061"}},
      {"insert into omra.ka061grp", " (SIFRA061, DESC_061, LEVEL231, CODE_061, EMPTY061, DATUMIPL, USER_IPL,",
       "  TYPE_061, STAT_061,SIFRA038)", "  values",
       " (omra.getSequence('KA061GRP'),:DESC_061,:LEVEL231,:CODE_061,:EMPTY061,to_date(:DATUMIPL,'DD.MM.YYYY "
       "HH24:MI:SS'),:USER_IPL,",
       "  :TYPE_061,:STAT_061,:SIFRA038)"},
      besedila({"DESC_061", "LEVEL231", "CODE_061", "EMPTY061", "TYPE_061", "STAT_061", "USER_IPL"}) +
          std::vector<Vez>{datum, {"SIFRA038", Vir::Celo, ""}},
      Pravilo::Novejsi,
      {"update omra.ka061grp set ", " DESC_061=:DESC_061, LEVEL231=:LEVEL231, CODE_061=:CODE_061, EMPTY061=:EMPTY061,",
       "  DATUMIPL=to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'), USER_IPL=:USER_IPL,TYPE_061=:TYPE_061, "
       "STAT_061=:STAT_061,SIFRA038=:SIFRA038 ",
       " WHERE SIFRA061=:SIFRA061"},
      besedila({"DESC_061", "LEVEL231", "CODE_061", "EMPTY061", "TYPE_061", "STAT_061", "USER_IPL"}) +
          std::vector<Vez>{datum, {"SIFRA038", Vir::Celo, ""}, {"SIFRA061", Vir::KljucVrstice, ""}},
      true, "CODE_061"});

  // 2. activities
  const std::vector<Vez> akt =
      besedila({"TIP__060", "SIFR1061", "OPIS_060", "TIPIZ060", "DOD__060", "IZVID060", "SOCT_060", "CASE_060",
                "SSIF_NE4", "USER_IPL", "PREV_060", "EXSTC060", "STAT_060", "TTER_060", "INFO_060", "SIFR2060"}) +
      std::vector<Vez>{datum,
                       {"TRAJ_060", Vir::Celo, ""},
                       {"TR_TP060", Vir::Celo, ""},
                       {"TR_PA060", Vir::Celo, ""},
                       {"TRTPR060", Vir::Celo, ""},
                       {"TRTEX060", Vir::Celo, ""},
                       {"TRTAD060", Vir::Celo, ""},
                       {"TEZ__060", Vir::Celo, ""},
                       {"SIFRA031", Vir::Kljuc, ""}};
  // The department lookup accepts only rows with stat_031='1' and skips an empty CODE_031. For
  // example, an activity with no department code is inserted with SIFRA031 null, while an unknown
  // code "X9" skips the record with the note "Ni oddelka X9".
  k.push_back(Korak{
      &kvt.taDBF1, "BTKA060AK0", "AKTIVNOSTI", &s.akt,
      {{"CODE_031", "SIFRA031", "select sifra031 from omra.kr031org where code_031=:code_031 and stat_031='1'",
        "code_031", "Ni oddelka ", true}},
      "select ak.*,to_char(ak.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from omra.ka060ak0 ak where code_060=:code_060 "
      "order by stat_060 desc",
      {{"code_060", Vir::Besedilo, "CODE_060"}},
      {"insert into omra.ka060ak0", " (SIFRA060, TIP__060, SIFR1061, OPIS_060, TIPIZ060, DOD__060, IZVID060,",
       "  TRAJ_060, SOCT_060, CASE_060, CODE_060, SSIF_NE4, DATUMIPL, USER_IPL,",
       "  PREV_060, SIFRA031, EXSTC060, STAT_060,TR_TP060, TR_PA060, TRTPR060,",
       "  TRTEX060, TRTAD060, TEZ__060, TTER_060, INFO_060, SIFR2060)", "  values",
       " (omra.getSequence('KA060AK0'),:TIP__060,:SIFR1061,:OPIS_060,:TIPIZ060,:DOD__060,:IZVID060,",
       "  :TRAJ_060,:SOCT_060,:CASE_060,:CODE_060,:SSIF_NE4, to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'),:USER_IPL,",
       "  :PREV_060,:SIFRA031,:EXSTC060,:STAT_060,:TR_TP060, :TR_PA060, :TRTPR060,",
       "  :TRTEX060,:TRTAD060,:TEZ__060,:TTER_060,:INFO_060,:SIFR2060)"},
      akt + besedila({"CODE_060"}), Pravilo::Novejsi,
      {"update omra.ka060ak0 set ",
       " TIP__060=:TIP__060, SIFR1061=:SIFR1061, OPIS_060=:OPIS_060, TIPIZ060=:TIPIZ060,DOD__060=:DOD__060, "
       "IZVID060=:IZVID060,",
       " TRAJ_060=:TRAJ_060, SOCT_060=:SOCT_060, CASE_060=:CASE_060, SSIF_NE4=:SSIF_NE4,DATUMIPL=to_date(:DATUMIPL,'DD."
       "MM.YYYY HH24:MI:SS'), USER_IPL=:USER_IPL,",
       " PREV_060=:PREV_060, SIFRA031=:SIFRA031, EXSTC060=:EXSTC060, STAT_060=:STAT_060,TR_TP060=:TR_TP060, "
       "TR_PA060=:TR_PA060, TRTPR060=:TRTPR060,",
       " TRTEX060=:TRTEX060, TRTAD060=:TRTAD060, TEZ__060=:TEZ__060, TTER_060=:TTER_060, INFO_060=:INFO_060, "
       "SIFR2060=:SIFR2060",
       " WHERE SIFRA060=:SIFRA060 "},
      akt + std::vector<Vez>{{"SIFRA060", Vir::KljucVrstice, ""}}});

  // 3. group-activity links (an existing link is never changed)
  k.push_back(Korak{&kvt.taDBF2, "", "PO061GRP", &s.p061,
                    {{"CODE_060", "SIFRA060", kIsciAktivnost, "code_060", "Ni aktivnosti "},
                     {"CODE_061", "SIFRA061", kIsciGrupo, "code_061", "Ni grupe "}},
                    "select * from omra.po061grp where sifra061=:sifra061 and sifra060=:sifra060",
                    {{"sifra061", Vir::Kljuc, "SIFRA061"}, {"sifra060", Vir::Kljuc, "SIFRA060"}},
                    {"insert into omra.po061grp", " (SIFRA061, SIFRA060, DATUMIPL, USER_IPL,IDPO_061)", "  values",
                     " (:SIFRA061,:SIFRA060,to_date(:DATUMIPL,'DD.MM.YYYY "
                     "HH24:MI:SS'),:USER_IPL,omra.getSequence('PO061GRP'))"},
                    std::vector<Vez>{{"SIFRA061", Vir::Kljuc, ""}, {"SIFRA060", Vir::Kljuc, ""}, datum} +
                        besedila({"USER_IPL"}),
                    Pravilo::Nikoli, {}, {}});

  // 4. group-department links (inactive departments are found too)
  const std::vector<Vez> spg = besedila({"ORDR_061", "PERF_061", "LABG_061", "USER_IPL"}) + std::vector<Vez>{datum};
  // Unlike step 2, this lookup finds inactive departments too. An existing link is updated through
  // the IDPO_061 of the row found.
  k.push_back(Korak{
      &kvt.taDBF3, "BTPO061SPG", "PO061SPG", &s.p061s,
      {{"CODE_031", "SIFRA031", "select sifra031 from omra.kr031org where code_031=:code_031", "code_031",
        "Ni oddelka "},
       {"CODE_061", "SIFRA061", kIsciGrupo, "code_061", "Ni grupe "}},
      "select po.*,to_char(po.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from omra.po061spg po where sifra061=:sifra061 "
      "and sifra031=:sifra031",
      {{"sifra061", Vir::Kljuc, "SIFRA061"}, {"sifra031", Vir::Kljuc, "SIFRA031"}},
      {"insert into omra.po061spg", " (SIFRA061, SIFRA031, ORDR_061, PERF_061,LABG_061,IDPO_061,DATUMIPL,USER_IPL)",
       "  values",
       " (:SIFRA061,:SIFRA031,:ORDR_061,:PERF_061,:LABG_061,omra.getSequence('PO061SPG'),to_date(:DATUMIPL,'DD.MM.YYYY "
       "HH24:MI:SS'),:USER_IPL)"},
      std::vector<Vez>{{"SIFRA061", Vir::Kljuc, ""}, {"SIFRA031", Vir::Kljuc, ""}} + spg, Pravilo::Novejsi,
      {"update omra.po061spg set",
       "ORDR_061=:ORDR_061, PERF_061=:PERF_061,LABG_061=:LABG_061,DATUMIPL=to_date(:DATUMIPL,'DD.MM.YYYY "
       "HH24:MI:SS'),USER_IPL=:USER_IPL",
       "  WHERE idpo_061=:IDPO_061"},
      spg + std::vector<Vez>{{"IDPO_061", Vir::KljucVrstice, ""}}});

  // 5. laboratory tests (an existing test is always updated)
  const std::vector<Vez> hc = besedila({"KONC_055", "STRU_055", "USER_IPL", "SIFRA000", "TYPE_055", "VALID055",
                                        "DESC_055", "STAT_055", "CODE_055", "INFO_055", "CRIT_055", "COTX_055",
                                        "COTXD055"}) +
                              std::vector<Vez>{datum, {"COTXL055", Vir::Celo, ""}};
  // Tests have no lookups and are found by code, active first. With Vedno, every existing test is
  // rewritten from the file whatever its time stamp.
  k.push_back(Korak{
      &kvt.taDBF6, "BTKA055HC0", "KA055HC0", &s.hc, {},
      "select hc.*,to_char(hc.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from omra.ka055hc0 hc where code_055=:code_055 "
      "order by stat_055 desc",
      {{"code_055", Vir::Besedilo, "CODE_055"}},
      {"insert into omra.ka055hc0", " (SIFRA055, KONC_055, STRU_055, DATUMIPL, USER_IPL, SIFRA000, TYPE_055,",
       "  VALID055, DESC_055, STAT_055, CODE_055, INFO_055, CRIT_055, COTX_055,", "  COTXD055, COTXL055)", "  values",
       " (omra.getSequence('KA055HC0'),:KONC_055,:STRU_055,to_date(:DATUMIPL,'DD.MM.YYYY "
       "HH24:MI:SS'),:USER_IPL,:SIFRA000,:TYPE_055,",
       "  :VALID055, :DESC_055, :STAT_055, :CODE_055, :INFO_055, :CRIT_055, :COTX_055,", "  :COTXD055, :COTXL055)"},
      hc, Pravilo::Vedno,
      {"update omra.ka055hc0 set ",
       " KONC_055=:KONC_055, STRU_055=:STRU_055, DATUMIPL=to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'), "
       "USER_IPL=:USER_IPL, SIFRA000=:SIFRA000, TYPE_055=:TYPE_055,",
       "  VALID055=:VALID055, DESC_055=:DESC_055, STAT_055=:STAT_055, CODE_055=:CODE_055, INFO_055=:INFO_055, "
       "CRIT_055=:CRIT_055, COTX_055=:COTX_055,",
       "  COTXD055=:COTXD055, COTXL055=:COTXL055 ", "  WHERE SIFRA055=:SIFRA055"},
      hc + std::vector<Vez>{{"SIFRA055", Vir::KljucVrstice, ""}}});

  // 6. group-test links
  const std::vector<Vez> p65 = besedila({"ORDIN065", "CARD_065", "USER_IPL"}) + std::vector<Vez>{datum};
  // Runs after step 5, so a test inserted there is found by the CODE_055 lookup here.
  k.push_back(Korak{
      &kvt.taDBF4, "BTPO065HC0", "PO065HC0", &s.p065,
      {{"CODE_055", "SIFRA055", kIsciHC, "code_055", "Ni HC-ja "},
       {"CODE_061", "SIFRA061", kIsciGrupo, "code_061", "Ni grupe "}},
      "select po.*,to_char(po.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from omra.po065hc0 po where sifra061=:sifra061 "
      "and sifra055=:sifra055",
      {{"sifra061", Vir::Kljuc, "SIFRA061"}, {"sifra055", Vir::Kljuc, "SIFRA055"}},
      {"insert into omra.po065hc0", " (SIFRA055, DATUMIPL, USER_IPL, SIFRA061, ORDIN065, CARD_065, IDPO_065)",
       "  values",
       " (:SIFRA055,to_date(:DATUMIPL,'DD.MM.YYYY "
       "HH24:MI:SS'),:USER_IPL,:SIFRA061,:ORDIN065,:CARD_065,omra.getSequence('PO065HC0'))"},
      std::vector<Vez>{{"SIFRA055", Vir::Kljuc, ""}, {"SIFRA061", Vir::Kljuc, ""}} + p65, Pravilo::Novejsi,
      {"update omra.po065hc0 set ",
       " DATUMIPL=to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'), USER_IPL=:USER_IPL,ORDIN065=:ORDIN065, "
       "CARD_065=:CARD_065 ",
       " WHERE IDPO_065=:IDPO_065 "},
      p65 + std::vector<Vez>{{"IDPO_065", Vir::KljucVrstice, ""}}});

  // 7. test-sub-test links
  const std::vector<Vez> shc = besedila({"ORDIN055", "CARD_055", "USER_IPL"}) + std::vector<Vez>{datum};
  // Both lookups use the same test statement and bind name, on separate query objects. CODEN055
  // gives the parent's key SIFNA055 and CODE_055 gives the child's key.
  k.push_back(Korak{
      &kvt.taDBF5, "BT055SHC", "PO055SHC", &s.p055s,
      {{"CODE_055", "SIFRA055", kIsciHC, "code_055", "Ni HC-ja "},
       {"CODEN055", "SIFNA055", kIsciHC, "code_055", "Ni HC-ja "}},
      "select po.*,to_char(po.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from omra.po055shc po where sifra055=:sifra055 "
      "and sifna055=:sifna055",
      {{"sifra055", Vir::Kljuc, "SIFRA055"}, {"sifna055", Vir::Kljuc, "SIFNA055"}},
      {"insert into omra.po055shc", " (SIFNA055,SIFRA055, DATUMIPL, USER_IPL, ORDIN055, CARD_055, IDPO_055)",
       "  values",
       " (:SIFNA055,:SIFRA055,to_date(:DATUMIPL,'DD.MM.YYYY "
       "HH24:MI:SS'),:USER_IPL,:ORDIN055,:CARD_055,omra.getSequence('PO055SHC'))"},
      std::vector<Vez>{{"SIFNA055", Vir::Kljuc, ""}, {"SIFRA055", Vir::Kljuc, ""}} + shc, Pravilo::Novejsi,
      {"update omra.po055shc set ",
       " DATUMIPL=to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'), USER_IPL=:USER_IPL, ORDIN055=:ORDIN055, "
       "CARD_055=:CARD_055",
       "  WHERE IDPO_055=:IDPO_055"},
      shc + std::vector<Vez>{{"IDPO_055", Vir::KljucVrstice, ""}}});

  // 8. activity-service links; the quantity is a decimal
  const std::vector<Vez> nhc = besedila({"STAT_062", "USER_IPL", "OBV__110", "DAY__231", "TYPE_231", "TYPES231"}) +
                               std::vector<Vez>{datum, {"KOL1_062", Vir::Decimalno, ""}};
  // KOL1_062 is bound as a decimal; the other service fields are text. An existing row is updated
  // through its SIFRA062.
  k.push_back(Korak{
      &kvt.taDBF7, "BTKA062NHC", "KA062NHC", &s.k062,
      {{"CODE_060", "SIFRA060", kIsciAktivnost, "code_060", "Ni aktivnosti "},
       {"CODE_011", "SIFRA011", kIsciStoritev, "code_011", "Ni storitve "}},
      "select ka.*,to_char(ka.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from omra.ka062nhc ka where "
      "ka.sifra060=:sifra060 and ka.sifra011=:sifra011",
      {{"sifra060", Vir::Kljuc, "SIFRA060"}, {"sifra011", Vir::Kljuc, "SIFRA011"}},
      {"insert into omra.ka062nhc",
       " (SIFRA060,SIFRA011, KOL1_062, STAT_062,DATUMIPL, USER_IPL, SIFRA062,OBV__110,DAY__231,TYPE_231,TYPES231)",
       "  values",
       " (:SIFRA060,:SIFRA011,:KOL1_062,:STAT_062,to_date(:DATUMIPL,'DD.MM.YYYY "
       "HH24:MI:SS'),:USER_IPL,omra.getSequence('KA062NHC'),:OBV__110,:DAY__231,:TYPE_231,:TYPES231)"},
      std::vector<Vez>{{"SIFRA060", Vir::Kljuc, ""}, {"SIFRA011", Vir::Kljuc, ""}} + nhc, Pravilo::Novejsi,
      {"update omra.ka062nhc set ",
       " KOL1_062=:KOL1_062, STAT_062=:STAT_062,DATUMIPL=to_date(:DATUMIPL,'DD.MM.YYYY "
       "HH24:MI:SS'),USER_IPL=:USER_IPL,OBV__110=:OBV__110,DAY__231=:DAY__231,TYPE_231=:TYPE_231,TYPES231=:TYPES231",
       "  WHERE SIFRA062=:SIFRA062"},
      nhc + std::vector<Vez>{{"SIFRA062", Vir::KljucVrstice, ""}}});

  // 9. laboratory definitions: rule Different; SIFRA069 never carried
  const std::vector<Vez> lab =
      besedila({"IZVID055", "SSIF_GP1", "REF__055", "VRED_055", "PREV_055", "STIZP055", "RESUL055", "RSIFRA",
                "USER_IPL"}) +
      std::vector<Vez>{datum, {"STDEC055", Vir::Celo, ""}, {"SIFRA069", Vir::Nic, ""}} + [] {
        // Twenty fields bound as decimals: an empty field is bound as null.
        std::vector<Vez> v;
        for (const char* i : {"REFMI055", "REFMA055", "VRMIN055", "VRMAX055", "TOL__055", "OPOZ_055", "SIFRA", "INSTR",
                              "INSTRU", "LAB", "ULAB", "TIP_IZPIS", "SK_IZPIS", "PIKE", "RED", "VKLOP", "RMIMO055",
                              "RMAMO055", "RMIZE055", "RMAZE055"})
          v.push_back({i, Vir::Decimalno, ""});
        return v;
      }();
  // One definition per test key. SIFRA069 is bound null in both statements, so an update also
  // clears any value the row held.
  k.push_back(Korak{
      &kvt.taDBF8, "BTKA055LAB", "KA055LAB", &s.lab, {{"CODE_055", "SIFRA055", kIsciHC, "code_055", "Ni HCja "}},
      "select ka.*,to_char(ka.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl  from omra.ka055lab ka where "
      "ka.sifra055=:sifra055",
      {{"sifra055", Vir::Kljuc, "SIFRA055"}},
      {"insert into omra.ka055lab (",
       "IZVID055, SSIF_GP1, REF__055, REFMI055, REFMA055, VRMIN055, VRMAX055, VRED_055, TOL__055,OPOZ_055, PREV_055, "
       "STIZP055, STDEC055, SIFRA055, RESUL055, SIFRA, INSTR, INSTRU,LAB, ULAB, TIP_IZPIS, SK_IZPIS, RSIFRA, PIKE, RED, "
       "VKLOP,RMIMO055,RMAMO055,RMIZE055,RMAZE055,SIFRA069,DATUMIPL,USER_IPL)",
       "  values (",
       ":IZVID055, :SSIF_GP1, :REF__055, :REFMI055, :REFMA055, :VRMIN055, :VRMAX055, :VRED_055, :TOL__055,:OPOZ_055, "
       ":PREV_055, :STIZP055, :STDEC055, :SIFRA055, :RESUL055, :SIFRA, :INSTR, :INSTRU,:LAB, :ULAB, :TIP_IZPIS, "
       ":SK_IZPIS, :RSIFRA, :PIKE, :RED, "
       ":VKLOP,:RMIMO055,:RMAMO055,:RMIZE055,:RMAZE055,:SIFRA069,to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'),:USER_IPL)"},
      lab + std::vector<Vez>{{"SIFRA055", Vir::Kljuc, ""}}, Pravilo::Razlicen,
      {"update omra.ka055lab set ",
       "IZVID055=:IZVID055, SSIF_GP1=:SSIF_GP1, REF__055=:REF__055, REFMI055=:REFMI055, REFMA055=:REFMA055, "
       "VRMIN055=:VRMIN055, VRMAX055=:VRMAX055, VRED_055=:VRED_055, TOL__055=:TOL__055,OPOZ_055=:OPOZ_055, "
       "PREV_055=:PREV_055, STIZP055=:STIZP055, STDEC055=:STDEC055, RESUL055=:RESUL055, SIFRA=:SIFRA, INSTR=:INSTR, "
       "INSTRU=:INSTRU,LAB=:LAB, ULAB=:ULAB, TIP_IZPIS=:TIP_IZPIS, SK_IZPIS=:SK_IZPIS, RSIFRA=:RSIFRA, PIKE=:PIKE, "
       "RED=:RED, VKLOP=:VKLOP,RMIMO055=:RMIMO055,RMAMO055=:RMAMO055,RMIZE055=:RMIZE055,RMAZE055=:RMAZE055,SIFRA069=:"
       "SIFRA069,DATUMIPL=to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'),USER_IPL=:USER_IPL",
       " where SIFRA055=:SIFRA055 "},
      lab + std::vector<Vez>{{"SIFRA055", Vir::KljucVrstice, ""}}});

  // 10. test-service links: rule Different time stamp or user
  const std::vector<Vez> nhh =
      besedila({"STAT_062", "USER_IPL"}) + std::vector<Vez>{datum, {"KOL1_062", Vir::Decimalno, ""}};
  // The update runs when the stamp differs in either direction or when USER_IPL differs.
  k.push_back(Korak{
      &kvt.taDBF9, "BTKA062NHH", "KA062NHH", &s.nhh,
      {{"CODE_055", "SIFRA055", kIsciHC, "code_055", "Ni HCja "},
       {"CODE_011", "SIFRA011", kIsciStoritev, "code_011", "Ni storitve "}},
      "select ka.*,to_char(ka.datumipl,'DD.MM.YYYY HH24:MI:SS') datipl from omra.ka062nhh ka where "
      "ka.sifra055=:sifra055 and ka.sifra011=:sifra011",
      {{"sifra055", Vir::Kljuc, "SIFRA055"}, {"sifra011", Vir::Kljuc, "SIFRA011"}},
      {"insert into omra.ka062NHH", "(SIFRA055, SIFRA011, SIFRA062, KOL1_062, STAT_062, DATUMIPL, USER_IPL)",
       "  values ",
       "(:SIFRA055, :SIFRA011, omra.getSequence('KA062NHH'), :KOL1_062, :STAT_062, to_date(:DATUMIPL,'DD.MM.YYYY "
       "HH24:MI:SS'), :USER_IPL)"},
      std::vector<Vez>{{"SIFRA055", Vir::Kljuc, ""}, {"SIFRA011", Vir::Kljuc, ""}} + nhh,
      Pravilo::RazlicenAliUporabnik,
      {"update omra.ka062NHH set ",
       "KOL1_062=:KOL1_062, STAT_062=:STAT_062, DATUMIPL=to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'), "
       "USER_IPL=:USER_IPL ",
       "  where SIFRA062=:SIFRA062 "},
      nhh + std::vector<Vez>{{"SIFRA062", Vir::KljucVrstice, ""}}});
  // The steps refer to kvt's tables and s's counters, so the vector is valid only while both
  // exist.
  return k;
}

// The pairs (group, partner code) of a link file and the groups it names at all.
struct PovezaveDatoteke {
  // Every CODE_061 the file holds, the empty one included.
  std::set<std::string> grupe;
  // The (group code, partner code) pairs that must survive pruning.
  std::set<std::pair<std::string, std::string>> pari;
  std::string manjka;  // a field of the pair the file lacks: its links are not pruned
};

// GetFieldNumberFromName returning 0 is taken as "field missing". In that case no record is read
// and only manjka is set, so the caller prunes nothing for this file.
PovezaveDatoteke preberiPovezave(dbf::TXBase& ta, const std::string& polje) {
  PovezaveDatoteke p;
  // A missing field reads as empty: every pair would be (group, "") and every link of the group deleted.
  for (const std::string& f : {std::string("CODE_061"), polje})
    if (ta.GetFieldNumberFromName(f) == 0) {
      p.manjka = f;
      return p;
    }
  // Reads the whole file, so the sets reflect every record regardless of order or duplicates.
  for (ta.GotoBOF(); !ta.Eof(); ta.GotoNext()) {
    const std::string g = besediloPolja(ta, "CODE_061");
    p.grupe.insert(g);
    p.pari.insert({g, besediloPolja(ta, polje)});
  }
  return p;
}

// Makes the group links of the groups named in "xg_grupe.str" equal to those of the files: a link of such a
// group is deleted when its file names the group but not the pair. Each deletion is committed at once.
long long pocistiPovezave(KvtState& kvt, Grupe& g, core::MemoField& memo) {
  StranPrGrupe& p = g.tabPrGrupe;
  // Cleared first, so an init file that cannot be loaded leaves an empty text, no codes and
  // nothing pruned.
  p.meGrupInit.clear();
  if (auto vrstice = naloziGrupInit(kvt, potInit(kvt))) p.meGrupInit.setLines(std::move(*vrstice));
  // The codes come from the saved init file, not from the text shown on the prepare page.
  const GrupInit init = beriGrupInit(p.meGrupInit.lines());
  if (init.kode.empty()) return 0;
  // The refresh closed the files, so they are opened again here just to read the three link files.
  if (!odpriGrupeDBF(kvt)) return 0;
  const PovezaveDatoteke akt = preberiPovezave(kvt.taDBF2, "CODE_060");
  const PovezaveDatoteke spg = preberiPovezave(kvt.taDBF3, "CODE_031");
  const PovezaveDatoteke hc = preberiPovezave(kvt.taDBF4, "CODE_055");
  // Once the sets are read the files are closed. Pruning uses only the sets.
  zapriVse(kvt);
  // Each link file that lacks a needed field is reported once. The loop below then skips it.
  for (const auto& [d, ime] : {std::pair{&akt, "xgo61grp.dbf"}, std::pair{&spg, "xgo61spg.dbf"},
                               std::pair{&hc, "xgo65hc0.dbf"}})
    if (!d->manjka.empty()) {
      const std::string opomba =
          std::string("Datoteka ") + ime + " nima polja " + d->manjka + ": njene povezave niso počiščene";
      memo.add(opomba);
      kvt.porociNapako(opomba);
    }

  // The group row is the one step 1 compared: active first.
  db::Query& grupa = kvt.quDyn;
  pripraviStavek(kvt, grupa, {"select * from omra.ka061grp where code_061=:KODA order by stat_061 desc"},
                 {{"KODA", VarType::String}});
  long long izbrisanih = 0;
  for (const std::string& koda : init.kode) {
    grupa.close();
    grupa.setVariable("KODA", koda);
    grupa.open();
    // A code with no group row in the database has nothing to prune.
    if (grupa.eof()) {
      grupa.close();
      continue;
    }
    const std::int64_t kljuc = grupa.fieldAsInteger("SIFRA061");
    grupa.close();
    // For each link table: the select before the where clause, the join and for update after it,
    // and the column that holds the partner code.
    const struct {
      const PovezaveDatoteke* datoteka;
      std::string prva, druga, stolpec;
    } tabele[] = {
        {&akt, "select grp.rowid,grp.idpo_061,akt.code_060 from omra.po061grp grp,omra.ka060ak0 akt ",
         " and akt.sifra060=grp.sifra060 for update", "CODE_060"},
        {&spg, "select spg.rowid,spg.*,org.code_031 from omra.po061spg spg,omra.kr031org org ",
         " and org.sifra031=spg.sifra031 for update", "CODE_031"},
        {&hc, "select spg.rowid,spg.idpo_065,org.code_055 from omra.po065hc0 spg,omra.ka055hc0 org ",
         " and org.sifra055=spg.sifra055 for update", "CODE_055"},
    };
    for (const auto& t : tabele) {
      // A group the file does not name at all keeps every link. For example, if the file names G1
      // only with activity A1, the database links of G1 to A1 and A2 lose A2, while G2 is
      // untouched.
      if (!t.datoteka->manjka.empty() || !t.datoteka->grupe.count(koda)) continue;
      db::Query& q = kvt.quDyn1;
      q.reset();
      q.sqlAdd(kvt.zamenjave(t.prva, "SQL"));
      // The group key is written into the text as a decimal number rather than bound.
      q.sqlAdd(kvt.zamenjave(" where sifra061=" + std::to_string(kljuc) + t.druga, "SQL"));
      q.open();
      while (!q.eof()) {
        // A row whose pair the file names is kept and the cursor moves on. Otherwise it is
        // deleted, and the loop relies on the delete to advance.
        if (t.datoteka->pari.count({koda, q.fieldAsString(t.stolpec)})) {
          q.next();
        } else {
          q.deleteCurrent();  // committed; the data set moves to the following row
          ++izbrisanih;
        }
      }
      q.close();
    }
  }
  return izbrisanih;
}

// The rows of the closing table, with labels padded for alignment. Only the tests row asks for two
// tabs.
std::vector<VrsticaZakljucka> vrsticeZakljucka(StranOsveziGrupe& s) {
  const auto v = [](const char* oznaka, StevciGrupe& st, bool dvaTab = false) {
    return VrsticaZakljucka{oznaka, &st.vseh, &st.novih, &st.popr, &st.napak, dvaTab};
  };
  return {v("GRUPE      ", s.grupe), v("AKTIVNOSTI ", s.akt),  v("PO061GRP ", s.p061),
          v("HC-ji      ", s.hc, true), v("PO061SPG ", s.p061s), v("PO065HC0 ", s.p065),
          v("PO055SHC ", s.p055s), v("KA062NHC ", s.k062), v("KA055LAB ", s.lab),
          v("KA062NHH ", s.nhh)};
}

// A flag held for the duration of a task.
class Zasedeno {
 public:
  // Sets the flag on construction and clears it on destruction, so the flag drops even when the
  // task throws.
  explicit Zasedeno(bool& f) : f_(f) { f_ = true; }
  ~Zasedeno() { f_ = false; }

 private:
  bool& f_;
};

// Prepare and refresh share g.tece, so either one refuses to start while the other runs.
bool zavrniDrugZagon(KvtState& kvt, Grupe& g) {
  if (!g.tece) return false;
  kvt.ui().showMessage("Priprava ali osveževanje GRUP že teče.");
  return true;
}

}  // namespace

// =============================================================================================== entries

void mmGrupeaktivnostiClick(KvtState& kvt, Grupe& g) {
  // Only a text that loads replaces what the page shows. Otherwise the field keeps its current
  // lines.
  if (auto vrstice = naloziGrupInit(kvt, potInit(kvt))) g.tabPrGrupe.meGrupInit.setLines(std::move(*vrstice));
  kvt.showPage(kTabPrGrupe);
}

void btShrGrupeInitClick(KvtState& kvt, Grupe& g) { shraniGrupInit(kvt, potInit(kvt), g.tabPrGrupe.meGrupInit.lines()); }

void btPrGrupeClick(KvtState& kvt, Grupe& g) {
  if (zavrniDrugZagon(kvt, g)) return;
  Zasedeno z(g.tece);
  // The button is off for the whole run and turned on again on both the normal and the exception
  // path.
  g.tabPrGrupe.btPrGrupe.setEnabled(false);
  try {
    pripraviGrupe(kvt, g);
  } catch (...) {
    // On any exception the files are closed and the button enabled before the exception goes on to
    // the caller.
    zapriVse(kvt);
    g.tabPrGrupe.btPrGrupe.setEnabled(true);
    throw;
  }
  g.tabPrGrupe.btPrGrupe.setEnabled(true);
}

// Checks the files and the chosen codes, builds the ten files beside the existing ones, fills
// them, and puts them in place with potrdi. Any failure before potrdi ends the script without
// touching the files in use.
bool pripraviGrupe(KvtState& kvt, Grupe& g) {
  // The codes come from the text as currently shown on the page, saved or not.
  const GrupInit init = beriGrupInit(g.tabPrGrupe.meGrupInit.lines());
  // All ten must be there before any is emptied: a half-emptied set of files would be carried on.
  if (const std::string manjka = manjkajocaDatoteka(kvt); !manjka.empty()) {
    kvt.porociNapako("Datoteka " + manjka + " ne obstaja");
    kvt.koncajSkripto();
    return false;
  }
  // A text that names no group (empty, only "###", headers without a code) would leave ten empty files that
  // a later refresh carries as "nothing": refused, the files keep what they hold.
  if (init.kode.empty()) {
    kvt.porociNapako("Inicializacija GRUP (" + std::string(kGrupInitDatoteka) +
                     ") ne izbere nobene grupe; prenosne datoteke niso spremenjene");
    kvt.koncajSkripto();
    return false;
  }
  // The ten are written beside the files and put in their place only at the end (see PripravaDatotek).
  std::vector<DatotekaPrenosa> datoteke;
  for (const DatotekaGrupe& d : kDatoteke) datoteke.push_back({&(kvt.*d.ta), d.ime});
  PripravaDatotek priprava(kvt, std::move(datoteke), PripravaDatotek::Vir::Obstojece);
  // A failure here is reported by PripravaDatotek itself; this path only closes and ends the
  // script.
  if (!priprava.pripravi()) {
    zapriVse(kvt);
    kvt.koncajSkripto();  // counted with the file's name
    return false;
  }
  try {
    // A temporary Priprava, so the sets that deduplicate activities, tests and pairs start empty
    // on every run.
    Priprava(kvt, init).izvedi();
  } catch (const std::exception& e) {
    // A query the database refuses or a transfer file that cannot be written: what was written stays.
    zapriVse(kvt);
    kvt.porociNapako(std::string("NAPAKA pri pripravi GRUP: ") + e.what());
    kvt.koncajSkripto();
    return false;
  }
  // The files are closed after potrdi returns, whatever its result.
  const bool potrjeno = priprava.potrdi();
  zapriVse(kvt);
  if (!potrjeno) return false;
  // An automatic prepare runs without the closing message box.
  if (!kvt.p_autoPrepare) kvt.ui().showMessage("PRIPRAVA GRUP NAREJENA!");
  return true;
}

void mmOsveziGrupeClick(KvtState& kvt, Grupe&) { kvt.showPage(kTabOsveziGrupe); }

void btGrupePrekiniClick(KvtState& kvt) { kvt.prekini(); }

// Each row pairs a label, the counters on the page and the file of that kind. The tests row is
// fourth here, as in the closing table.
std::vector<VrsticaGrup> vrsticeOsvezitve(KvtState& kvt, Grupe& g) {
  StranOsveziGrupe& p = g.tabOsveziGrupe;
  return {{"GRUPE", &p.grupe, &kvt.taDBF},   {"AKTIVNOSTI", &p.akt, &kvt.taDBF1}, {"PO061GRP", &p.p061, &kvt.taDBF2},
          {"HC-ji", &p.hc, &kvt.taDBF6},      {"PO061SPG", &p.p061s, &kvt.taDBF3}, {"PO065HC0", &p.p065, &kvt.taDBF4},
          {"PO055SHC", &p.p055s, &kvt.taDBF5}, {"KA062NHC", &p.k062, &kvt.taDBF7}, {"KA055LAB", &p.lab, &kvt.taDBF8},
          {"KA062NHH", &p.nhh, &kvt.taDBF9}};
}

void btOsveziGrupeClick(KvtState& kvt, Grupe& g) {
  if (zavrniDrugZagon(kvt, g)) return;
  Zasedeno z(g.tece);
  // The log parameters are initialised before the refresh starts.
  kvt.initLogParam();
  g.tabOsveziGrupe.btOsveziGrupe.setEnabled(false);
  try {
    osveziGrupe(kvt, g, kvt.meDyn);
  } catch (...) {
    zapriVse(kvt);
    g.tabOsveziGrupe.btOsveziGrupe.setEnabled(true);
    throw;
  }
  // The files are closed on both paths, even though osveziGrupe already closes them.
  zapriVse(kvt);
  g.tabOsveziGrupe.btOsveziGrupe.setEnabled(true);
}

// Checks the connection and the files, runs the ten steps, prunes group links only when no step
// threw, then stores the run's status and reports the counters and the closing table.
void osveziGrupe(KvtState& kvt, Grupe& g, core::MemoField& memo) {
  StranOsveziGrupe& s = g.tabOsveziGrupe;
  // Reset first, so a run that stops early reports no deleted links.
  g.izbrisanihPovezav = 0;
  if (!kvt.osOracle.connected()) {
    kvt.porociNapako("NOT CONNECTED");
    kvt.koncajSkripto();
    return;
  }
  // Every file must be there before anything changes.
  if (const std::string manjka = manjkajocaDatoteka(kvt); !manjka.empty()) {
    kvt.porociNapako("Datoteka " + manjka + " ne obstaja");
    kvt.koncajSkripto();
    return;
  }
  // The clock starts only after both checks pass.
  kvt.uraStart();
  if (!odpriGrupeDBF(kvt)) {
    zapriVse(kvt);
    kvt.koncajSkripto("NE MOREM ODPRETI tabel GRUP");
    return;
  }
  // Cleared before the steps, so a stop request from an earlier run does not end this one.
  kvt.pKonec = false;
  memo.clear();
  for (StevciGrupe* st : {&s.grupe, &s.akt, &s.p061, &s.hc, &s.p061s, &s.p065, &s.p055s, &s.k062, &s.lab, &s.nhh})
    st->pocisti();

  Osvezevanje run(kvt, s, memo);
  bool koncana = true;
  try {
    for (const Korak& k : koraki(kvt, s)) {
      // After the run stops, each remaining step just closes its file without reading it.
      if (!run.tece()) {
        core::zapriTiho(*k.ta);
        continue;
      }
      run.korak(k);
    }
  } catch (const std::exception& e) {
    // A lookup that fails ends the run; the step's trigger is already on again.
    koncana = false;
    run.napaka = "D";
    const std::string sporocilo = std::string("NAPAKA pri osveževanju GRUP: ") + e.what();
    memo.add(sporocilo);
    kvt.porociNapako(sporocilo);
    kvt.koncajSkripto();
  }
  zapriVse(kvt);

  // Pruning runs once all steps have been through their files without an exception. It re-reads
  // the files and commits each deletion on its own.
  if (koncana) {
    try {
      g.izbrisanihPovezav = pocistiPovezave(kvt, g, memo);
    } catch (const std::exception& e) {
      run.napaka = "D";
      const std::string sporocilo = std::string("NAPAKA pri čiščenju povezav GRUP: ") + e.what();
      memo.add(sporocilo);
      kvt.porociNapako(sporocilo);
      kvt.koncajSkripto();
      // An error while pruning is recorded and the files closed. The run still goes on to store
      // its status and report.
      zapriVse(kvt);
    }
  }

  // Any error of a record, or a run that did not reach the end of its files, is not a clean run.
  if (run.napakeVKorakih() || kvt.pKonec || !run.nadaljuj) run.napaka = "D";
  try {
    // An error while writing the status is only reported, so the counters and closing table still
    // appear.
    kvt.shranivARDOKVT("GRUPE", run.napaka);
  } catch (const db::Error& e) {
    kvt.porociNapako(std::string("NAPAKA pri zapisu v ARDO_KVT: ") + e.what());
  }
  // The counters are reported row by row in the closing-table order.
  for (const VrsticaZakljucka& v : vrsticeZakljucka(s)) porociStevce(kvt, v.oznaka, *v.vseh, *v.novih, *v.popr, *v.napak);
  // vrsticeZakljucka is called again to build the same rows for the table.
  zakljuciGrupe(kvt, memo, tabelaZakljucka(vrsticeZakljucka(s)), kNapGrupe, " REFRESH GRUPE : ",
                "KONEC osveževanja GRUP !");
}

}  // namespace sets
