// Groups 023 (GRUPE023): the 023 list, the prepare on SOURCE and the refresh on TARGET of the sample
// installations, unattended and attended, and through the script runner.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/main.h"
#include "base/CodePage.h"
#include "core/KvtState.h"
#include "db/Query.h"
#include "dbf/XBase1.h"
#include "sets/Grupe023.h"
#include "sets/SetsTestSupport.h"
#include "support/SampleDatabases.h"
#include "tools/TransferTemplates.h"

namespace {

namespace fs = std::filesystem;
using setstest::dbfZapisi;

TEST(Grupe023Seznam, LinesBecomeCodes) {
  const struct {
    std::vector<std::string> vrstice;
    std::vector<std::string> kode;
  } primeri[] = {
      {{"Z1", "Z2"}, {"Z1", "Z2"}},
      {{" Z2 ", "", "\tZ1", "Z2"}, {"Z2", "Z1"}},  // trimmed, empty lines and repeats dropped
      {{}, {}},
      {{"", "  "}, {}},
  };
  for (const auto& p : primeri) EXPECT_EQ(sets::seznamGrup023(p.vrstice), p.kode) << ::testing::PrintToString(p.vrstice);
}

std::string beri(const std::string& pot) {
  std::ifstream in(pot, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

const std::string kP(16, ' ');

// The closing table with the given rows (without the 16 leading blanks).
std::string tabela(const std::vector<std::string>& vrstice) {
  std::string t = "\r\n" + kP + "tabela\t             vseh\tnovih\tpopr\tnapak\r\n" + kP + std::string(94, '-') + "\r\n";
  for (const std::string& v : vrstice) t += kP + v + "\r\n";
  return t;
}

class Grupe023NaVzorcih : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ostringstream out, err;
    ASSERT_TRUE(velaris::tools::createTransferTemplates(o.prenos, out, err)) << err.str();
  }

  void pripravi(const std::vector<std::string>& seznam) {
    o.poveziNa("SOURCE");
    g.tabPripr023.meGrupInit023.setLines(seznam);
    ASSERT_TRUE(sets::pripraviGrupe023(*o.kvt, g)) << o.ui.allText();
  }

  // The refresh on TARGET, unattended unless said otherwise.
  void osvezi(bool automatika = true) {
    o.poveziNa("TARGET");
    o.kvt->pAutomatika = automatika;
    sets::btOsvezi023Click(*o.kvt, g);
  }

  // The value of one field of each record of a transfer file, joined by ','.
  std::string polje(const std::string& datoteka, const std::string& ime) {
    std::string out;
    bool prvi = true;
    for (const std::string& z : dbfZapisi(o.prenos + datoteka)) {
      const std::string s = ";" + z + ";";
      const std::size_t p = s.find(";" + ime + "=");
      const std::size_t od = p + ime.size() + 2;
      out += (prvi ? "" : ",") + (p == std::string::npos ? "?" : s.substr(od, s.find(';', od) - od));
      prvi = false;
    }
    return out;
  }

  // Puts a text into a field of the first record of a transfer file whose field `kljuc` is `vrednost`.
  void popraviPolje(const std::string& datoteka, const std::string& kljuc, const std::string& vrednost,
                    const std::string& polje, const std::string& besedilo) {
    dbf::TXBase t;
    t.setFilename(o.prenos + datoteka);
    t.Open();
    bool najden = false;
    for (; !t.Eof(); t.GotoNext())
      if (base::cp1250ToUtf8(t.GetFieldByName(kljuc)) == vrednost) {
        t.PutFieldByName(polje, base::utf8ToCp1250(besedilo));
        t.Post();
        najden = true;
        break;
      }
    t.Close();
    ASSERT_TRUE(najden) << datoteka << " " << vrednost;
  }

  // Runs statements as OMRA on an alias.
  void izvedi(const std::string& alias, const std::vector<std::string>& stavki) {
    db::EmbeddedOptions eo;
    eo.dataDir = o.data;
    db::Session s(eo);
    s.logonUsername = "OMRA";
    s.logonPassword = testsupport::kOmraPassword;
    s.logonDatabase = alias;
    s.setConnected(true);
    for (const std::string& st : stavki) {
      db::Query q(s);
      q.sqlAdd(st);
      q.execute();
    }
    s.commit();
  }

  // Every row of the three tables on TARGET, stamps included.
  std::string stanje() {
    return o.vrstice("TARGET",
                     "select code_023||'/'||desc_023||'/'||stat_023||'/'||user_cre||'/'||user_ipl||'/'||to_char(datumipl,"
                     "'DD.MM.YYYY HH24:MI:SS')||'/'||to_char(datumcre,'DD.MM.YYYY HH24:MI:SS') from omra.ka023grp order by "
                     "sifra023") +
           "#" +
           o.vrstice("TARGET",
                     "select idpo_011||'/'||sifra023||'/'||sifra055||'/'||ordin011||'/'||nvl(to_char(card_011),'-')||'/'||"
                     "inf__011||'/'||stat_011||'/'||user_ipl||'/'||to_char(datumipl,'DD.MM.YYYY HH24:MI:SS') from "
                     "omra.po011hc0 order by idpo_011") +
           "#" +
           o.vrstice("TARGET",
                     "select idpo_023||'/'||sifra023||'/'||sifra011||'/'||stat_023||'/'||user_cre||'/'||user_ipl||'/'||"
                     "to_char(datumipl,'DD.MM.YYYY HH24:MI:SS') from omra.po023grp order by idpo_023");
  }

  std::string trigerji() {
    return o.vrstice("TARGET",
                     "select trigger_name||'='||status from dba_triggers where table_owner='OMRA' and status<>'ENABLED'");
  }

  // The page's counters, table by table: vseh/novih/popr/napak (a counter that never moved is empty).
  std::string stevci() {
    std::string s;
    for (const sets::StevciGrupe* st : {&g.TabOsvezi023.g023, &g.TabOsvezi023.po011, &g.TabOsvezi023.po023})
      s += (s.empty() ? "" : " ") + st->vseh.text() + "/" + st->novih.text() + "/" + st->popr.text() + "/" +
           st->napak.text();
    return s;
  }

  setstest::Okolje o;
  sets::Grupe023 g;
};

const std::vector<std::string> kPrvaTabela = {"KA023GRP      \t2\t1\t1\t", "PO023GRP \t3\t1\t1\t1",
                                              "PO011HC0 \t4\t1\t1\t2"};

TEST_F(Grupe023NaVzorcih, PrepareWritesTheChosenGroupsAndTheirLinks) {
  pripravi({"Z2", "", " Z1 ", "Z2"});
  EXPECT_EQ(dbfZapisi(o.prenos + "xgk23grp.dbf"),
            (std::vector<std::string>{
                "SIFRA023=2302;CODE_023=Z2;DESC_023=Skupina 023 – urinska;TYPE_023=L;STAT_023=1;USER_CRE=ADMIN;"
                "USER_IPL=ADMIN;DATUMIPL=05032024;DATUMCRE=01012024",
                "SIFRA023=2301;CODE_023=Z1;DESC_023=Skupina 023 – hematološka;TYPE_023=H;STAT_023=1;USER_CRE=ADMIN;"
                "USER_IPL=ADMIN;DATUMIPL=05032024 14:07:09;DATUMCRE=01012024"}));
  // A null number travels as an empty field (CARD_011 of GLU), not as "0".
  EXPECT_EQ(dbfZapisi(o.prenos + "xgp11hc0.dbf"),
            (std::vector<std::string>{
                "SIFRA023=2302;CODE_023=Z2;SIFRA055=5505;CODE_055=LEU;ORDIN011=1;CARD_011=1;INF__011=neaktiven;"
                "STAT_011=0;USER_IPL=ADMIN;USER_CRE=ADMIN;DATUMIPL=05032024;DATUMCRE=01012024",
                "SIFRA023=2302;CODE_023=Z2;SIFRA055=5508;CODE_055=BOD;ORDIN011=2;CARD_011=1;INF__011=točke;"
                "STAT_011=1;USER_IPL=ADMIN;USER_CRE=ADMIN;DATUMIPL=05032024;DATUMCRE=01012024",
                "SIFRA023=2301;CODE_023=Z1;SIFRA055=5501;CODE_055=HB;ORDIN011=1;CARD_011=1;INF__011=osnovni;"
                "STAT_011=1;USER_IPL=ADMIN;USER_CRE=ADMIN;DATUMIPL=05032024 14:07:09;DATUMCRE=01012024",
                "SIFRA023=2301;CODE_023=Z1;SIFRA055=5502;CODE_055=GLU;ORDIN011=2;CARD_011=;INF__011=;"
                "STAT_011=1;USER_IPL=ADMIN;USER_CRE=ADMIN;DATUMIPL=05032024;DATUMCRE=01012024"}));
  // Every link of a chosen group travels, whatever its status.
  EXPECT_EQ(polje("xgp23grp.dbf", "CODE_023") + "|" + polje("xgp23grp.dbf", "CODE_011") + "|" +
                polje("xgp23grp.dbf", "STAT_023"),
            "Z2,Z2,Z1|S003,S004,S001|1,0,1");
  EXPECT_TRUE(o.ui.shown("KONČANA PRIPRAVA GRUP 023!"));
}

TEST_F(Grupe023NaVzorcih, PrepareChoosesExactlyTheListedCodes) {
  // A group whose code is the end of a listed one, and one without a code, with links of their own.
  izvedi("SOURCE", {"insert into omra.ka023grp (sifra023, code_023, desc_023, stat_023) values (2391, '1', 'Ena', '1')",
                    "insert into omra.ka023grp (sifra023, code_023, desc_023, stat_023) values (2392, NULL, 'Brez', '1')",
                    "insert into omra.po011hc0 (idpo_011, sifra023, sifra055, ordin011) values (2391, 2391, 5501, 1)",
                    "insert into omra.po011hc0 (idpo_011, sifra023, sifra055, ordin011) values (2392, 2392, 5501, 1)"});
  const struct {
    std::vector<std::string> seznam;
    std::string grupe, povezave;
  } primeri[] = {
      {{"Z1"}, "Z1", "Z1,Z1"},
      {{"1"}, "1", "1"},
      {{"Z1' or '1'='1"}, "", ""},
      {{"Z3"}, "Z3", ""},  // inactive groups are carried too
      {{}, "", ""},
  };
  for (const auto& p : primeri) {
    pripravi(p.seznam);
    EXPECT_EQ(polje("xgk23grp.dbf", "CODE_023"), p.grupe) << ::testing::PrintToString(p.seznam);
    EXPECT_EQ(polje("xgp11hc0.dbf", "CODE_023"), p.povezave) << ::testing::PrintToString(p.seznam);
  }
}

TEST_F(Grupe023NaVzorcih, PrepareChecksAllFilesBeforeEmptyingAny) {
  pripravi({"Z1"});
  const auto prej = dbfZapisi(o.prenos + "xgk23grp.dbf");
  ASSERT_EQ(prej.size(), 1u);
  fs::remove(o.prenos + "xgp23grp.dbf");
  EXPECT_FALSE(sets::pripraviGrupe023(*o.kvt, g));
  EXPECT_EQ(dbfZapisi(o.prenos + "xgk23grp.dbf"), prej);
  EXPECT_NE(o.ui.allText().find("xgp23grp.dbf ne obstaja"), std::string::npos);
  EXPECT_GT(o.kvt->napakeTeka(), 0);
}

TEST_F(Grupe023NaVzorcih, TheListIsSavedInItsOwnFileAndLoadedByTheMenuItem) {
  testsupport::writeCp1250(o.prenos + "xg_grupe.str", "###\r\nG1\r\n");
  o.poveziNa("SOURCE");
  g.tabPripr023.meGrupInit023.setLines({"Z1", "Ž2"});
  ASSERT_TRUE(sets::btShrInit023Click(*o.kvt, g));
  EXPECT_EQ(beri(o.prenos + "xg_023.str"), "Z1\r\n\x8E" "2\r\n");
  EXPECT_EQ(beri(o.prenos + "xg_grupe.str"), "###\r\nG1\r\n");

  sets::Grupe023 drugi;
  sets::mmpriprGrupe0231Click(*o.kvt, drugi);
  EXPECT_EQ(drugi.tabPripr023.meGrupInit023.lines(), (std::vector<std::string>{"Z1", "Ž2"}));
  EXPECT_EQ(o.kvt->pcKVT.text(), sets::kTabPripr023);
}

TEST_F(Grupe023NaVzorcih, RefreshAppliesRuleNewerAndStampsWhatItWrites) {
  pripravi({"Z1", "Z2"});
  o.ui.events.clear();
  osvezi();
  EXPECT_EQ(stevci(), "2/1/1/ 4/1/1/2 3/1/1/1");
  // Failed lookups of active and inactive links alike, to the progress output of an unattended run.
  EXPECT_EQ(o.ui.texts("progress"), (std::vector<std::string>{"NAPAKA : NE OBSTAJA HC LEU", "NAPAKA : NE OBSTAJA HC BOD",
                                                              "NAPAKA : NE OBSTAJA STORITEV S003"}));
  EXPECT_TRUE(o.ui.texts("message").empty()) << o.ui.allText();  // nobody is asked or told
  EXPECT_EQ(o.vrstice("TARGET", "select code_023||'/'||desc_023||'/'||user_cre||'/'||user_ipl from omra.ka023grp order by "
                                "code_023"),
            "Z1/Skupina 023 – hematološka/ADMIN/ARD:OMRA|Z2/Skupina 023 – urinska/ARD:OMRA/ARD:OMRA");
  // The null CARD_011 of GLU stays null; the new link carries the receiving user and time.
  EXPECT_EQ(o.vrstice("TARGET", "select h.code_055||'/'||p.ordin011||'/'||nvl(to_char(p.card_011),'-')||'/'||"
                                "nvl(p.inf__011,'-')||'/'||p.user_ipl from omra.po011hc0 p, omra.ka055hc0 h where "
                                "h.sifra055=p.sifra055 order by h.code_055"),
            "GLU/2/-/-/ARD:OMRA|HB/1/1/osnovni/ARD:OMRA");
  // The service link keeps the creating user of the record.
  EXPECT_EQ(o.vrstice("TARGET", "select s.code_011||'/'||p.stat_023||'/'||p.user_cre||'/'||p.user_ipl from omra.po023grp "
                                "p, omra.ka011nhc s where s.sifra011=p.sifra011 order by s.code_011"),
            "S001/1/ADMIN/ARD:OMRA|S004/0/ADMIN/ARD:OMRA");
  for (const char* t : {"ka023grp", "po011hc0", "po023grp"})
    EXPECT_EQ(o.vrstice("TARGET", std::string("select count(*) from omra.") + t + " where datumipl is null or user_ipl is null"),
              "0")
        << t;
  EXPECT_EQ(trigerji(), "");

  const std::string prva = tabela(kPrvaTabela);
  EXPECT_EQ(beri(o.tmp.file("napGrupe023.txt")), prva);
  EXPECT_NE(beri(o.log + "ARDO_SYS.LOG").find(" REFRESH GRUPE023 : " + prva), std::string::npos);
  EXPECT_EQ(o.vrstice("TARGET", "select count(*) from ardo_util.ardo_kvt where vrstakvt='GRUPE023'"), "0");
  // The failed lookups count in the run's tally (no run-log row records this set).
  EXPECT_GT(o.kvt->napakeTeka(), 0);

  // The same files again: nothing is newer than what the first run wrote.
  const std::string prej = stanje();
  osvezi();
  EXPECT_EQ(stanje(), prej);
  EXPECT_EQ(stevci(), "2/// 4///2 3///1");
  EXPECT_EQ(beri(o.tmp.file("napGrupe023.txt")),
            tabela({"KA023GRP      \t2\t0\t0\t", "PO023GRP \t3\t0\t0\t1", "PO011HC0 \t4\t0\t0\t2"}));
  EXPECT_EQ(trigerji(), "");
}

TEST_F(Grupe023NaVzorcih, CheckOnlyCountsWhatARefreshWouldDoAndWritesNothing) {
  pripravi({"Z1", "Z2"});
  const std::string prej = stanje();
  g.TabOsvezi023.cb023SamoPreverjanje.setChecked(true);
  osvezi();
  EXPECT_EQ(stanje(), prej);
  // The links of the group that would be new count as new, not as missing groups.
  EXPECT_EQ(stevci(), "2/1/1/ 4/1/1/2 3/1/1/1");
  EXPECT_EQ(beri(o.tmp.file("napGrupe023.txt")), tabela(kPrvaTabela));
  EXPECT_EQ(trigerji(), "");
}

TEST_F(Grupe023NaVzorcih, FailedLookupsAreShownOnlyWhenSomeoneIsThere) {
  const struct {
    bool automatika, autoPrepare;
    std::size_t sporocil, napredka;
  } primeri[] = {{false, false, 3, 0}, {true, false, 0, 3}, {false, true, 0, 0}};
  pripravi({"Z1", "Z2"});
  for (const auto& p : primeri) {
    o.ui.events.clear();
    o.poveziNa("TARGET");
    o.kvt->pAutomatika = p.automatika;
    o.kvt->p_autoPrepare = p.autoPrepare;
    sets::btOsvezi023Click(*o.kvt, g);
    std::size_t sporocil = 0;
    for (const std::string& m : o.ui.texts("message")) sporocil += m.rfind("NAPAKA : NE OBSTAJA ", 0) == 0;
    EXPECT_EQ(sporocil, p.sporocil) << p.automatika << p.autoPrepare;
    EXPECT_EQ(o.ui.texts("progress").size(), p.napredka) << p.automatika << p.autoPrepare;
    // Every failed lookup is counted and shown on the page, the inactive link's too.
    EXPECT_EQ(g.TabOsvezi023.po011.napak.text(), "2");
    EXPECT_TRUE(o.ui.texts("dialog").empty());
  }
  // Attended without notes of failed statements: the closing message, no result window.
  o.ui.events.clear();
  osvezi(false);
  EXPECT_TRUE(o.ui.shown("KONEC osveževanja GRUP !"));
  EXPECT_TRUE(o.ui.texts("result").empty());
}

// A field text that does not fit its column: an error of its record, with the record's codes and the field.
struct SlabZapis {
  const char* datoteka;
  const char* kljuc;
  const char* vrednost;
  const char* polje;
  const char* besedilo;
  const char* sporocilo;
  const char* stevci;
};

class Grupe023SlabZapis : public Grupe023NaVzorcih, public ::testing::WithParamInterface<SlabZapis> {};

TEST_P(Grupe023SlabZapis, IsAnErrorOfItsRecordWithAClearMessage) {
  const SlabZapis& p = GetParam();
  pripravi({"Z1", "Z2"});
  popraviPolje(p.datoteka, p.kljuc, p.vrednost, p.polje, p.besedilo);
  osvezi();
  EXPECT_EQ(stevci(), p.stevci);
  const auto napredek = o.ui.texts("progress");
  EXPECT_NE(std::find(napredek.begin(), napredek.end(), p.sporocilo), napredek.end()) << o.ui.allText();
  EXPECT_EQ(base::cp1250ToUtf8(beri(o.tmp.file("napGrupe023.txt"))).rfind(std::string(p.sporocilo) + "\r\n", 0), 0u);
  EXPECT_GT(o.kvt->napakeTeka(), 0);
  EXPECT_EQ(trigerji(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Primeri, Grupe023SlabZapis,
    ::testing::Values(
        SlabZapis{"xgp11hc0.dbf", "CODE_055", "GLU", "ORDIN011", "abc",
                  "PO011HC0:Z1/GLU: polje ORDIN011 ni celo število: 'abc'", "2/1/1/ 4//1/3 3/1/1/1"},
        SlabZapis{"xgp11hc0.dbf", "CODE_055", "HB", "CARD_011", "1.5",
                  "PO011HC0:Z1/HB: polje CARD_011 ni celo število: '1.5'", "2/1/1/ 4/1//3 3/1/1/1"},
        // A new group whose stamp is no moment is not inserted, and its links find no group.
        SlabZapis{"xgk23grp.dbf", "CODE_023", "Z2", "DATUMIPL", "abc", "GRUPE023:Z2: napačen časovni žig 'abc'",
                  "2//1/1 4/1/1/2 3//1/2"}));

TEST_F(Grupe023NaVzorcih, ARecordWithoutCodeIsSkippedUncounted) {
  pripravi({"Z1", "Z2"});
  popraviPolje("xgk23grp.dbf", "CODE_023", "Z2", "CODE_023", "");
  osvezi();
  EXPECT_EQ(g.TabOsvezi023.g023.vseh.text(), "1");
  EXPECT_EQ(g.TabOsvezi023.g023.napak.text(), "");
  EXPECT_EQ(o.vrstice("TARGET", "select count(*) from omra.ka023grp where code_023 is null"), "0");
  // Z2's links then name a group the target lacks.
  const auto napredek = o.ui.texts("progress");
  EXPECT_NE(std::find(napredek.begin(), napredek.end(), "NAPAKA : NE OBSTAJA GRUPA Z2"), napredek.end());
}

// A refused group insert: No ends the group loop and the two link loops; Yes goes on. The closing steps run
// either way.
struct Odgovor {
  int odgovor;
  const char* stevci;
};

class Grupe023Odgovor : public Grupe023NaVzorcih, public ::testing::WithParamInterface<Odgovor> {};

TEST_P(Grupe023Odgovor, DecidesWhetherTheLinkLoopsRun) {
  pripravi({"Z1", "Z2"});
  // Z2 takes the description Z1 gets first: a unique index on it makes the database refuse Z2.
  izvedi("TARGET", {"create unique index omra.ka023grp_desc on omra.ka023grp (desc_023)"});
  popraviPolje("xgk23grp.dbf", "CODE_023", "Z2", "DESC_023", "Skupina 023 – hematološka");
  o.ui.events.clear();
  o.ui.answers = {GetParam().odgovor};
  osvezi(false);
  const auto dialogi = o.ui.texts("dialog");
  ASSERT_EQ(dialogi.size(), 1u);
  EXPECT_EQ(dialogi[0].rfind("GRUPE:ORA-00001", 0), 0u) << dialogi[0];
  EXPECT_EQ(stevci(), GetParam().stevci);
  EXPECT_EQ(base::cp1250ToUtf8(beri(o.tmp.file("napGrupe023.txt"))).rfind("GRUPE:ORA-00001", 0), 0u);
  EXPECT_NE(beri(o.log + "ARDO_SYS.LOG").find(" REFRESH GRUPE023 : "), std::string::npos);
  // The note of the refused insert opens the result window.
  EXPECT_EQ(o.ui.texts("result").size(), 1u);
  EXPECT_EQ(trigerji(), "");
}

INSTANTIATE_TEST_SUITE_P(Primeri, Grupe023Odgovor,
                         ::testing::Values(Odgovor{core::mrNo, "2/1/1/1 /// ///"},
                                           Odgovor{core::mrYes, "2/1/1/1 4/1/1/2 3//1/2"}));

TEST_F(Grupe023NaVzorcih, PrekiniEndsTheLoopsAndTheClosingStepsFollow) {
  pripravi({"Z1", "Z2"});
  o.poveziNa("TARGET");
  o.kvt->pAutomatika = true;
  // "Prekini" while the first group record is in work.
  o.ui.onProcessEvents = [&] {
    if (g.TabOsvezi023.g023.vseh.text() == "1") sets::btPrekini023Click(*o.kvt);
  };
  sets::btOsvezi023Click(*o.kvt, g);
  EXPECT_TRUE(o.kvt->prekinilUporabnik());
  EXPECT_EQ(stevci(), "1//1/ /// ///");
  EXPECT_EQ(o.vrstice("TARGET", "select count(*) from omra.ka023grp"), "1");
  EXPECT_EQ(beri(o.tmp.file("napGrupe023.txt")),
            tabela({"KA023GRP      \t1\t0\t1\t", "PO023GRP \t0\t0\t0\t", "PO011HC0 \t0\t0\t0\t"}));
  EXPECT_EQ(trigerji(), "");
}

TEST_F(Grupe023NaVzorcih, AMissingFileStopsBeforeAnyChange) {
  pripravi({"Z1", "Z2"});
  fs::remove(o.prenos + "xgp23grp.dbf");
  const std::string prej = stanje();
  osvezi();
  EXPECT_NE(o.ui.allText().find("xgp23grp.dbf ne obstaja"), std::string::npos);
  EXPECT_EQ(stanje(), prej);
  EXPECT_FALSE(fs::exists(o.tmp.file("napGrupe023.txt")));
  EXPECT_TRUE(o.kvt->skriptaKoncana());
  EXPECT_GT(o.kvt->napakeTeka(), 0);
  EXPECT_TRUE(g.TabOsvezi023.btOsvezi023.enabled());
  EXPECT_EQ(trigerji(), "");
}

TEST_F(Grupe023NaVzorcih, NotConnectedIsAFailure) {
  pripravi({"Z1"});
  o.poveziNa("TARGET");
  o.kvt->osOracle.setConnected(false);
  sets::osveziGrupe023(*o.kvt, g, o.kvt->meDyn);
  EXPECT_TRUE(o.ui.shown("NOT CONNECTED"));
  EXPECT_GT(o.kvt->napakeTeka(), 0);
}

// REFRESH GRUPE023 through the script runner: the files of the page's prepare, nothing asked or shown, the
// failed lookups make the run a failed one (exit code 1).
TEST_F(Grupe023NaVzorcih, ScriptedRefreshIsUnattendedAndCountsItsErrors) {
  pripravi({"Z1", "Z2"});
  testsupport::writeCp1250(o.tmp.file("VELARIS.INI"),
                           "[KVT]\r\nCURR_SAVE_DIR=" + o.prenos + "\r\nCURR_DIR_LOG=" + o.log + "\r\n");
  testsupport::writeCp1250(o.tmp.file("osvezi.txt"), "CONNECT OMRA OMRA_SAMPLE TARGET\r\nREFRESH GRUPE023\r\n");
  o.ui.events.clear();
  core::KvtOptions opt;
  opt.iniPath = o.tmp.file("VELARIS.INI");
  opt.workDir = o.tmp.path();
  opt.database.dataDir = o.data;
  opt.database.syncEveryCommit = false;
  app::TfmKVT k(o.ui, opt);
  // A check-only box left ticked on the page does not hold for a script.
  k.grupe023.TabOsvezi023.cb023SamoPreverjanje.setChecked(true);
  k.FormCreate({"@" + o.tmp.file("osvezi.txt")});
  k.FormActivate();
  ASSERT_TRUE(k.tiAutoStartEnabled());
  k.tiAutoStartTimer();
  EXPECT_TRUE(k.zaprto());
  EXPECT_FALSE(k.skriptaKoncana());
  EXPECT_EQ(k.napakeTeka(), 1);
  EXPECT_EQ(o.vrstice("TARGET", "select count(*) from omra.ka023grp"), "2");
  EXPECT_EQ(beri(o.tmp.file("napGrupe023.txt")), tabela(kPrvaTabela));
  // The failed lookups went to the progress output only.
  for (const std::string& m : o.ui.texts("message")) EXPECT_EQ(m.find("NE OBSTAJA"), std::string::npos) << m;
  const auto napredek = o.ui.texts("progress");
  EXPECT_NE(std::find(napredek.begin(), napredek.end(), "NAPAKA : NE OBSTAJA STORITEV S003"), napredek.end());
  EXPECT_FALSE(o.ui.shown("KONEC osveževanja GRUP !"));
  EXPECT_TRUE(o.ui.texts("dialog").empty());
  EXPECT_TRUE(o.ui.texts("result").empty());
}

}  // namespace
