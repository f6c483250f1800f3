// Groups and activities (GRUPE): the initialisation text, time stamps and numbers, the prepare on SOURCE and
// the refresh on TARGET of the sample installations.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "base/CodePage.h"
#include "core/KvtState.h"
#include "db/Query.h"
#include "dbf/XBase1.h"
#include "sets/Grupe.h"
#include "sets/GrupeSkupno.h"
#include "sets/SetsTestSupport.h"
#include "support/TempDir.h"
#include "tools/TransferTemplates.h"

namespace {

namespace fs = std::filesystem;
using setstest::dbfPolja;
using setstest::dbfZapisi;

// ---------------------------------------------------------------------------------------------- init text

TEST(GrupInit, EntriesCodesAndActivities) {
  const sets::GrupInit g = sets::beriGrupInit({"###", " G1 STORITVE ", "A1", "", "A2", "POLJA", "X", "###", "G2"});
  ASSERT_EQ(g.kode, (std::vector<std::string>{"G1", "G2"}));
  const sets::tipGrupaStr g1 = g.moznosti("G1");
  EXPECT_TRUE(g1.storitve);
  EXPECT_EQ(g1.aktivnosti, (std::vector<std::string>{"A1", "A2"}));
  // Whole items only: A1 does not take A or 1, and X after POLJA is no activity.
  EXPECT_TRUE(g1.vzemiAktivnost("A1"));
  EXPECT_FALSE(g1.vzemiAktivnost("A"));
  EXPECT_FALSE(g1.vzemiAktivnost("1"));
  EXPECT_FALSE(g1.vzemiAktivnost("X"));
  const sets::tipGrupaStr g2 = g.moznosti("G2");
  EXPECT_FALSE(g2.storitve);
  EXPECT_TRUE(g2.vzemiAktivnost("anything"));
  // A group that no entry names: all activities, no services.
  EXPECT_FALSE(g.moznosti("G3").storitve);
  EXPECT_TRUE(g.moznosti("G3").vzemiAktivnost("A9"));
}

TEST(GrupInit, OptionsBeforeTheFirstSeparatorCount) {
  const sets::GrupInit g = sets::beriGrupInit({"G0 STORITVE", "A7", "###", "G1"});
  EXPECT_EQ(g.kode, (std::vector<std::string>{"G0", "G1"}));
  EXPECT_TRUE(g.moznosti("G0").storitve);
  EXPECT_FALSE(g.moznosti("G0").vzemiAktivnost("A1"));
  EXPECT_TRUE(g.moznosti("G0").vzemiAktivnost("A7"));
}

TEST(GrupInit, DamagedTexts) {
  struct Primer {
    std::vector<std::string> vrstice;
    std::vector<std::string> kode;
  };
  const Primer primeri[] = {
      {{}, {}},
      {{"###"}, {}},                        // an entry without its header is dropped
      {{"###", "", "A1"}, {}},              // an empty header names no group
      {{"G1", "*"}, {"G1"}},                // no "###": one group
      {{"###", "G1", "###", "G1"}, {"G1"}}, // a code named twice is chosen once
      {{"###", "G'1 STORITVE"}, {"G'1"}},   // a quote is a character of the code
  };
  for (const Primer& p : primeri) EXPECT_EQ(sets::beriGrupInit(p.vrstice).kode, p.kode);
  std::vector<std::string> veliko;
  for (int i = 0; i < 10000; ++i) {
    veliko.push_back("###");
    veliko.push_back("K" + std::to_string(i));
  }
  const sets::GrupInit g = sets::beriGrupInit(veliko);
  ASSERT_EQ(g.kode.size(), 10000u);  // nothing dropped beyond a fixed count
  EXPECT_EQ(g.kode.back(), "K9999");
}

// ---------------------------------------------------------------------------------------------- stamps, numbers

TEST(GrupeCasi, DbfFormAndMoments) {
  EXPECT_EQ(sets::datumZaDBF("05.03.2024 14:07:09"), "05032024 14:07:09");
  EXPECT_EQ(sets::datumZaDBF("05.03.2024 00:00:00"), "05032024");
  EXPECT_EQ(sets::datumZaDBF("05.03.2024"), "05032024");
  EXPECT_EQ(sets::datumZaBazo("05032024 14:07:09"), "05.03.2024 14:07:09");
  EXPECT_EQ(sets::datumZaBazo("05.03.2024"), "05.03.2024 00:00:00");
  EXPECT_EQ(sets::datumZaBazo(""), "");
  struct Primer {
    const char* a;
    const char* b;
    int r;
  };
  const Primer primeri[] = {
      {"05.03.2024 09:00:00", "05032024 14:07:09", -1},
      {"05.03.2024", "05032024", 0},
      {"05.03.2024 00:00:00", "05.03.2024", 0},
      {"05.03.2024", "05.03.2024 00:00:01", -1},
      {"07.07.2024", "05032024", 1},
      {"", "01011900", -1},  // an empty stamp is older than any moment
      {"", "", 0},
  };
  for (const Primer& p : primeri) EXPECT_EQ(sets::primerjajCasa(p.a, p.b), p.r) << p.a << " ? " << p.b;
  EXPECT_THROW(sets::primerjajCasa("05.03.2024", "5.3.24"), sets::NapakaPolja);
  EXPECT_THROW(sets::primerjajCasa("32.13.2024", ""), sets::NapakaPolja);
}

TEST(GrupeStevila, FieldTexts) {
  EXPECT_TRUE(sets::decimalnoPolje("K", "").isNull());
  EXPECT_EQ(std::get<double>(sets::decimalnoPolje("K", "1.5").raw()), 1.5);
  EXPECT_EQ(std::get<double>(sets::decimalnoPolje("K", "1,5").raw()), 1.5);
  EXPECT_THROW(sets::decimalnoPolje("K", "1,5.0"), sets::NapakaPolja);
  EXPECT_THROW(sets::decimalnoPolje("K", "abc"), sets::NapakaPolja);
  EXPECT_TRUE(sets::celoPolje("K", "").isNull());
  EXPECT_EQ(std::get<std::int64_t>(sets::celoPolje("K", " 12 ").raw()), 12);
  EXPECT_THROW(sets::celoPolje("K", "1.5"), sets::NapakaPolja);
  EXPECT_EQ(sets::nicCePrazno(""), "0");
  EXPECT_EQ(sets::nicCePrazno("3"), "3");
}

TEST(GrupeZakljucek, TableLayout) {
  core::TextField a("a", "2"), b("b"), c("c", "1"), d("d", "1");
  const std::string t = sets::tabelaZakljucka({{"GRUPE      ", &a, &b, &c, &d}, {"HC-ji      ", &b, &b, &b, &b, true}});
  EXPECT_EQ(t, "\r\n" + std::string(16, ' ') + "tabela\t             vseh\tnovih\tpopr\tnapak\r\n" +
                   std::string(16, ' ') + std::string(94, '-') + "\r\n" + std::string(16, ' ') +
                   "GRUPE      \t2\t0\t1\t1\r\n" + std::string(16, ' ') + "HC-ji      \t\t0\t0\t0\t\r\n");
}

// ---------------------------------------------------------------------------------------------- on the samples

std::string beri(const std::string& pot) {
  std::ifstream in(pot, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class GrupeNaVzorcih : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ostringstream out, err;
    ASSERT_TRUE(velaris::tools::createTransferTemplates(o.prenos, out, err)) << err.str();
  }

  // The value of one field of each record of a transfer file, joined by ','.
  std::string polje(const std::string& datoteka, const std::string& ime) {
    std::vector<std::string> r;
    for (const std::string& z : dbfZapisi(o.prenos + datoteka)) {
      const std::size_t p = (";" + z).find(";" + ime + "=");
      r.push_back(p == std::string::npos ? "?" : z.substr(p + ime.size() + 1, z.find(';', p) - p - ime.size() - 1));
    }
    std::string out;
    for (std::size_t i = 0; i < r.size(); ++i) out += (i ? "," : "") + r[i];
    return out;
  }

  void pripravi(const std::vector<std::string>& init) {
    o.poveziNa("SOURCE");
    g.tabPrGrupe.meGrupInit.setLines(init);
    sets::btShrGrupeInitClick(*o.kvt, g);
    ASSERT_TRUE(sets::pripraviGrupe(*o.kvt, g)) << o.ui.allText();
  }

  void osvezi() {
    o.poveziNa("TARGET");
    o.kvt->pAutomatika = true;
    sets::btOsveziGrupeClick(*o.kvt, g);
  }

  std::string trigerji() {
    return o.vrstice("TARGET",
                     "select trigger_name||'='||status from dba_triggers where table_owner='OMRA' and status<>'ENABLED'");
  }

  std::string zadnjiTek() {
    return o.vrstice("TARGET",
                     "select napakekvt from ardo_util.ardo_kvt where vrstakvt='GRUPE' order by datumkvt desc, "
                     "izvajakvt");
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

  // Puts a text into a field of the record of a transfer file whose field `kljuc` is `vrednost`.
  void popraviPolje(const std::string& datoteka, const std::string& kljuc, const std::string& vrednost,
                    const std::string& polje, const std::string& besedilo) {
    dbf::TXBase t;
    t.setFilename(o.prenos + datoteka);
    t.Open();
    bool najden = false;
    for (; !t.Eof(); t.GotoNext())
      if (base::cp1250ToUtf8(t.GetFieldByName(kljuc)) == vrednost) {
        t.PutFieldByName(polje, besedilo);
        t.Post();
        najden = true;
        break;
      }
    t.Close();
    ASSERT_TRUE(najden) << datoteka << " " << vrednost;
  }

  // Rewrites a transfer file without one of its fields (the others keep their widths and texts).
  void odstraniPolje(const std::string& datoteka, const std::string& brez) {
    std::vector<std::string> polja;
    std::vector<int> stevilke;
    std::vector<std::vector<std::string>> zapisi;
    {
      dbf::TXBase t;
      t.setFilename(o.prenos + datoteka);
      t.Open();
      for (int i = 1; i <= t.FieldCount(); ++i)
        if (t.GetFieldName(i) != brez) {
          polja.push_back(t.GetFieldName(i) + "=C" + std::to_string(t.GetFieldSize(i)));
          stevilke.push_back(i);
        }
      for (; !t.Eof(); t.GotoNext()) {
        zapisi.emplace_back();
        for (int i : stevilke) zapisi.back().push_back(base::cp1250ToUtf8(t.GetFieldByNumber(i)));
      }
      t.Close();
    }
    ASSERT_LT(polja.size(), dbfPolja(o.prenos + datoteka).size()) << brez;
    setstest::napisiDbf(o.prenos + datoteka, polja, zapisi);
  }

  long long vrsticTeka() {
    return std::stoll(o.vrstice("TARGET", "select count(*) from ardo_util.ardo_kvt where vrstakvt='GRUPE'"));
  }

  setstest::Okolje o;
  sets::Grupe g;
};

TEST_F(GrupeNaVzorcih, PrepareWritesChosenGroupsOnce) {
  // G2 first, without services; G1 takes A2 as well and wants services: A2's services still travel.
  pripravi({"###", "G2", "###", "G1 STORITVE", "A1", "A2", "POLJA", "A5", "###", "XG1"});
  EXPECT_EQ(polje("xgk61grp.dbf", "CODE_061"), "G2,G1");  // XG1 does not choose G1 twice
  EXPECT_EQ(polje("xgk61grp.dbf", "POPRAVI"), ",");
  EXPECT_EQ(polje("xgk61grp.dbf", "DATUMIPL"), "05032024,05032024 14:07:09");
  EXPECT_EQ(polje("xgk60ak0.dbf", "CODE_060"), "A2,A3,A1");
  EXPECT_EQ(polje("xgk60ak0.dbf", "CODE_031"), "INT,,LAB");
  EXPECT_EQ(polje("xgo61grp.dbf", "CODE_061"), "G2,G2,G1,G1");
  EXPECT_EQ(polje("xgo61grp.dbf", "DATUMIPL"), "05.03.2024 00:00:00,05.03.2024 00:00:00,05.03.2024 14:07:09,05.03.2024 00:00:00");
  EXPECT_EQ(polje("xgk62nhc.dbf", "CODE_060"), "A1,A1,A2");
  EXPECT_EQ(polje("xgk62nhc.dbf", "CODE_011"), "S001,S002,S004");
  EXPECT_EQ(polje("xgo61spg.dbf", "CODE_031"), "RTG,LAB,INT");
  // Tests once each; the sub-test cycle CIK1 <-> CIK2 ends.
  EXPECT_EQ(polje("xgk55hc0.dbf", "CODE_055"), "GLU,HB,KKS,CIK1,CIK2,ERI");
  EXPECT_EQ(polje("xgo55shc.dbf", "CODEN055") + "|" + polje("xgo55shc.dbf", "CODE_055"),
            "HB,CIK1,CIK2,KKS,KKS|CIK1,CIK2,CIK1,HB,ERI");
  EXPECT_EQ(polje("xgo65hc0.dbf", "CODE_055"), "GLU,HB,KKS");
  // Laboratory definitions only for tests that have one; their services with them.
  EXPECT_EQ(polje("xgk55lab.dbf", "CODE_055"), "HB,KKS");
  EXPECT_EQ(polje("xgk62nhh.dbf", "CODE_055") + "|" + polje("xgk62nhh.dbf", "KOL1_062"), "HB,KKS|1,1.5");
  EXPECT_TRUE(o.ui.shown("PRIPRAVA GRUP NAREJENA!"));
}

TEST_F(GrupeNaVzorcih, PrepareChecksAllFilesBeforeEmptyingAny) {
  o.poveziNa("SOURCE");
  g.tabPrGrupe.meGrupInit.setLines({"G1"});
  ASSERT_TRUE(sets::pripraviGrupe(*o.kvt, g));
  const auto prej = dbfZapisi(o.prenos + "xgk61grp.dbf");
  ASSERT_EQ(prej.size(), 1u);
  fs::remove(o.prenos + "xgk62nhh.dbf");
  EXPECT_FALSE(sets::pripraviGrupe(*o.kvt, g));
  EXPECT_EQ(dbfZapisi(o.prenos + "xgk61grp.dbf"), prej);
  EXPECT_NE(o.ui.allText().find("xgk62nhh.dbf ne obstaja"), std::string::npos);
  EXPECT_GT(o.kvt->napakeTeka(), 0);
}

TEST_F(GrupeNaVzorcih, PrepareTakesCodesAsValues) {
  pripravi({"###", "G1' or '1'='1", "###", "G"});
  EXPECT_TRUE(dbfZapisi(o.prenos + "xgk61grp.dbf").empty());
}

TEST_F(GrupeNaVzorcih, RefreshAppliesRulesAndPrunes) {
  pripravi({"###", "G1 STORITVE", "###", "G2"});
  osvezi();
  // The target lacks the service S002: its two links are errors of their records, and the run is marked "D".
  EXPECT_EQ(o.ui.texts("progress"), (std::vector<std::string>{"Ni storitve S002", "Ni storitve S002"}));
  EXPECT_EQ(o.kvt->meDyn.lines().size(), 1u);
  // Step 1: G1 older on the target is updated; G2 newer on the target is left alone.
  EXPECT_EQ(o.vrstice("TARGET", "select desc_061 from omra.ka061grp order by code_061"), "Hematologija|Biokemija (lokalno)");
  // A3 is new and has no department.
  EXPECT_EQ(o.vrstice("TARGET", "select code_060||'/'||nvl(to_char(sifra031),'-') from omra.ka060ak0 order by code_060"),
            "A1/1|A2/2|A3/-|A5/1|X9/1");
  // Pruning: G1's link to X9 and to KIR are not in the files.
  EXPECT_EQ(o.vrstice("TARGET",
                      "select a.code_060 from omra.po061grp p, omra.ka060ak0 a, omra.ka061grp g where "
                      "p.sifra060=a.sifra060 and p.sifra061=g.sifra061 and g.code_061='G1' order by 1"),
            "A1|A2|A5");
  EXPECT_EQ(o.vrstice("TARGET",
                      "select o.code_031 from omra.po061spg p, omra.kr031org o, omra.ka061grp g where "
                      "p.sifra031=o.sifra031 and p.sifra061=g.sifra061 and g.code_061='G1' order by 1"),
            "INT|LAB");
  EXPECT_EQ(g.izbrisanihPovezav, 2);
  EXPECT_EQ(trigerji(), "");
  EXPECT_EQ(zadnjiTek().substr(0, 1), "D");
  const std::string p(16, ' ');
  const auto tabela = [&](const std::vector<std::string>& vrstice) {
    std::string t = "\r\n" + p + "tabela\t             vseh\tnovih\tpopr\tnapak\r\n" + p + std::string(94, '-') + "\r\n";
    for (const std::string& v : vrstice) t += p + v + "\r\n";
    return t;
  };
  const std::string prva = tabela({"GRUPE      \t2\t0\t1\t", "AKTIVNOSTI \t4\t2\t1\t", "PO061GRP \t5\t4\t0\t",
                                   "HC-ji      \t\t6\t1\t5\t", "PO061SPG \t3\t2\t1\t", "PO065HC0 \t3\t2\t0\t",
                                   "PO055SHC \t5\t4\t1\t", "KA062NHC \t3\t1\t1\t1", "KA055LAB \t2\t1\t1\t",
                                   "KA062NHH \t2\t0\t1\t1"});
  EXPECT_EQ(beri(o.tmp.file("napGrupe.txt")), "Ni storitve S002\r\nNi storitve S002\r\n" + prva);
  const std::string log = beri(o.log + "ARDO_SYS.LOG");
  EXPECT_NE(log.find(" REFRESH GRUPE : " + prva), std::string::npos);

  // A second run with the same files: only the tests (rule Always) are written again.
  osvezi();
  const std::string druga = tabela({"GRUPE      \t2\t0\t0\t", "AKTIVNOSTI \t4\t0\t0\t", "PO061GRP \t5\t0\t0\t",
                                    "HC-ji      \t\t6\t0\t6\t", "PO061SPG \t3\t0\t0\t", "PO065HC0 \t3\t0\t0\t",
                                    "PO055SHC \t5\t0\t0\t", "KA062NHC \t3\t0\t0\t1", "KA055LAB \t2\t0\t0\t",
                                    "KA062NHH \t2\t0\t0\t1"});
  EXPECT_EQ(beri(o.tmp.file("napGrupe.txt")), "Ni storitve S002\r\nNi storitve S002\r\n" + druga);
  EXPECT_EQ(g.izbrisanihPovezav, 0);
  EXPECT_EQ(trigerji(), "");
}

TEST_F(GrupeNaVzorcih, BadNumberFieldIsAnErrorOfItsRecord) {
  pripravi({"###", "G1 STORITVE", "###", "G2"});
  popraviPolje("xgk60ak0.dbf", "CODE_060", "A3", "TRAJ_060", "abc");
  // A quantity with a decimal comma is a decimal, not cut to an integer.
  popraviPolje("xgk62nhc.dbf", "CODE_011", "S001", "KOL1_062", "1,5");
  osvezi();
  EXPECT_EQ(o.vrstice("TARGET", "select to_char(kol1_062) from omra.ka062nhc where sifra060=601 and sifra011=11"), "1.5");
  EXPECT_EQ(g.tabOsveziGrupe.akt.napak.text(), "1");
  EXPECT_EQ(g.tabOsveziGrupe.akt.novih.text(), "2");  // counted as new, then refused
  EXPECT_EQ(o.vrstice("TARGET", "select count(*) from omra.ka060ak0 where code_060='A3'"), "0");
  // The run went on: the later steps read their files.
  EXPECT_EQ(g.tabOsveziGrupe.nhh.vseh.text(), "2");
  EXPECT_NE(base::cp1250ToUtf8(beri(o.tmp.file("napGrupe.txt"))).find("AKTIVNOSTI:polje TRAJ_060 ni celo število: 'abc'"),
            std::string::npos);
  EXPECT_EQ(trigerji(), "");
  EXPECT_EQ(zadnjiTek().substr(0, 1), "D");
  EXPECT_GT(o.kvt->napakeTeka(), 0);
}

TEST_F(GrupeNaVzorcih, NoAnswerEndsTheLoopsButNotTheClosingSteps) {
  pripravi({"###", "G1", "###", "G2"});
  // 14 integer digits do not fit NUMBER(14,4): the database refuses the definition.
  popraviPolje("xgk55lab.dbf", "CODE_055", "HB", "REFMI055", "99999999999999");
  o.poveziNa("TARGET");
  o.kvt->pAutomatika = false;
  o.ui.answers = {core::mrNo};
  sets::btOsveziGrupeClick(*o.kvt, g);
  const auto dialogi = o.ui.texts("dialog");
  ASSERT_EQ(dialogi.size(), 1u);
  EXPECT_EQ(dialogi[0].rfind("KA055LAB:ORA-01438", 0), 0u) << dialogi[0];
  EXPECT_EQ(g.tabOsveziGrupe.lab.napak.text(), "1");
  EXPECT_EQ(g.tabOsveziGrupe.nhh.vseh.text(), "");  // step 10 read nothing
  EXPECT_EQ(g.izbrisanihPovezav, 2);                // the pruning still ran
  EXPECT_EQ(trigerji(), "");
  EXPECT_EQ(zadnjiTek().substr(0, 1), "D");
  EXPECT_EQ(o.ui.texts("result").size(), 1u);       // notes: the result window on napGrupe.txt
}

TEST_F(GrupeNaVzorcih, PrekiniStopsBeforeTheNextRecord) {
  pripravi({"###", "G1", "###", "G2"});
  o.poveziNa("TARGET");
  o.kvt->pAutomatika = true;
  int klicev = 0;
  o.ui.onProcessEvents = [&] {
    if (++klicev == 3) sets::btGrupePrekiniClick(*o.kvt);
  };
  sets::btOsveziGrupeClick(*o.kvt, g);
  EXPECT_TRUE(o.kvt->prekinilUporabnik());
  EXPECT_EQ(g.tabOsveziGrupe.hc.vseh.text(), "");
  EXPECT_EQ(trigerji(), "");
  EXPECT_EQ(zadnjiTek().substr(0, 1), "D");
}

TEST_F(GrupeNaVzorcih, MissingFileStopsBeforeAnyChange) {
  pripravi({"###", "G1", "###", "G2"});
  fs::remove(o.prenos + "xgk62nhh.dbf");
  o.poveziNa("TARGET");
  const long long prej = vrsticTeka();
  o.kvt->pAutomatika = true;
  sets::btOsveziGrupeClick(*o.kvt, g);
  EXPECT_NE(o.ui.allText().find("xgk62nhh.dbf ne obstaja"), std::string::npos);
  EXPECT_EQ(o.vrstice("TARGET", "select desc_061 from omra.ka061grp where code_061='G1'"), "Hematologija (star)");
  EXPECT_EQ(vrsticTeka(), prej);
  EXPECT_EQ(trigerji(), "");
  EXPECT_GT(o.kvt->napakeTeka(), 0);
  EXPECT_TRUE(o.kvt->skriptaKoncana());
}

TEST_F(GrupeNaVzorcih, NotConnectedIsAFailure) {
  pripravi({"G1"});
  o.poveziNa("TARGET");
  o.kvt->osOracle.setConnected(false);
  sets::osveziGrupe(*o.kvt, g, o.kvt->meDyn);
  EXPECT_TRUE(o.ui.shown("NOT CONNECTED"));
  EXPECT_GT(o.kvt->napakeTeka(), 0);
}

TEST_F(GrupeNaVzorcih, TriggersAreNamedInTheInstallationsSchema) {
  o.poveziNa("TARGET");
  o.kvt->currUserAsOmra = "DRUGA";
  core::MemoField memo("memo");
  sets::izvediDDL(*o.kvt, "ALTER TRIGGER OMRA.BTKA061GRP DISABLE", &memo);
  ASSERT_EQ(memo.lines().size(), 1u);
  EXPECT_EQ(memo.lines()[0].rfind("ALTER TRIGGER DRUGA.BTKA061GRP DISABLE", 0), 0u);
  EXPECT_EQ(trigerji(), "");  // OMRA's own trigger was not touched
}

TEST_F(GrupeNaVzorcih, PruningKeepsLinksOfUnexportedTypesAndOfInactiveTwins) {
  // G3 (type A) exports no test links; an inactive twin of G1 has a link the files do not name.
  izvedi("TARGET", {"insert into omra.ka061grp (sifra061, code_061, desc_061, type_061, stat_061) values (63, 'G3', "
                    "'Ambulanta', 'A', '1')",
                    "insert into omra.po065hc0 (idpo_065, sifra061, sifra055, ordin065) values (653, 63, 51, 1)",
                    "insert into omra.ka061grp (sifra061, code_061, desc_061, type_061, stat_061) values (69, 'G1', "
                    "'Stara G1', 'H', '0')",
                    "insert into omra.po061grp (idpo_061, sifra061, sifra060) values (619, 69, 609)"});
  pripravi({"###", "G1", "###", "G3"});
  osvezi();
  EXPECT_EQ(o.vrstice("TARGET", "select idpo_065 from omra.po065hc0 where sifra061=63"), "653");
  EXPECT_EQ(o.vrstice("TARGET", "select idpo_061 from omra.po061grp where sifra061=69"), "619");
  EXPECT_EQ(o.vrstice("TARGET", "select count(*) from omra.po061grp where sifra061=61 and sifra060=609"), "0");
  EXPECT_EQ(trigerji(), "");
}

// A sub-test chain hundreds deep that closes into a cycle: every link once, depth first, every test once.
TEST_F(GrupeNaVzorcih, LongSubTestChainWithACycle) {
  constexpr int kGlobina = 400;
  std::vector<std::string> stavki = {
      "insert into omra.ka061grp (sifra061, code_061, desc_061, type_061, stat_061) values (6199, 'GD', 'Veriga', 'T', "
      "'1')",
      "insert into omra.po065hc0 (idpo_065, sifra061, sifra055, ordin065) values (69901, 6199, 90001, 1)"};
  for (int i = 1; i <= kGlobina; ++i) {
    stavki.push_back("insert into omra.ka055hc0 (sifra055, code_055, stat_055) values (" + std::to_string(90000 + i) +
                     ", 'D" + std::to_string(i) + "', '1')");
    stavki.push_back("insert into omra.po055shc (idpo_055, sifra055, sifna055, ordin055) values (" +
                     std::to_string(90000 + i) + ", " + std::to_string(90000 + i % kGlobina + 1) + ", " +
                     std::to_string(90000 + i) + ", 1)");
  }
  izvedi("SOURCE", stavki);
  pripravi({"GD"});
  std::string nad, pod;
  for (int i = 1; i <= kGlobina; ++i) {
    nad += (i > 1 ? "," : "") + ("D" + std::to_string(i));
    pod += (i > 1 ? "," : "") + ("D" + std::to_string(i % kGlobina + 1));
  }
  EXPECT_EQ(polje("xgo55shc.dbf", "CODEN055"), nad);
  EXPECT_EQ(polje("xgo55shc.dbf", "CODE_055"), pod);
  EXPECT_EQ(dbfZapisi(o.prenos + "xgk55hc0.dbf").size(), static_cast<std::size_t>(kGlobina));
}

// ---------------------------------------------------------------------------------------------- bad input

// A transfer file the engine refuses (cut in the middle of a record, a header that does not fit the file)
// stops the refresh before any change, names the file and fails the run; the prepare empties none of the
// ten files when one of them is damaged.
TEST_F(GrupeNaVzorcih, DamagedTransferFilesChangeNothing) {
  struct Primer {
    const char* datoteka;
    const char* kaj;
    std::function<void(std::string&)> pokvari;
  };
  const Primer primeri[] = {
      {"xgk55hc0.dbf", "cut in a record", [](std::string& b) { b.resize(b.size() - 40); }},
      {"xgo55shc.dbf", "record length zero", [](std::string& b) { b[10] = b[11] = 0; }},
      {"xgk62nhh.dbf", "header length beyond the file", [](std::string& b) { b[8] = b[9] = '\x7f'; }},
      {"xgk61grp.dbf", "only part of the header", [](std::string& b) { b.resize(20); }},
  };
  pripravi({"###", "G1", "###", "G2"});
  const char* const kVrstic =
      "select (select count(*) from omra.ka060ak0)||'/'||(select count(*) from omra.po061grp)||'/'||(select count(*) "
      "from omra.ka055hc0)||'/'||(select count(*) from omra.po055shc)||'/'||(select count(*) from omra.ka062nhh) from "
      "dual";
  std::map<std::string, std::string> dobre;
  for (const auto& e : fs::directory_iterator(o.prenos)) dobre[e.path().filename().string()] = beri(e.path().string());
  for (const Primer& p : primeri) {
    SCOPED_TRACE(std::string(p.datoteka) + ": " + p.kaj);
    for (const auto& [ime, bajti] : dobre) testsupport::writeAll(o.prenos + ime, bajti);
    std::string bajti = dobre.at(p.datoteka);
    p.pokvari(bajti);
    testsupport::writeAll(o.prenos + p.datoteka, bajti);
    o.ui.events.clear();

    o.poveziNa("TARGET");
    const long long prej = vrsticTeka();
    const std::string vrstic = o.vrstice("TARGET", kVrstic);
    o.kvt->pAutomatika = true;
    sets::btOsveziGrupeClick(*o.kvt, g);
    EXPECT_TRUE(o.ui.shown(std::string("NE MOREM ODPRETI tabele: ") + p.datoteka)) << o.ui.allText();
    EXPECT_EQ(o.vrstice("TARGET", "select desc_061 from omra.ka061grp where code_061='G1'"), "Hematologija (star)");
    EXPECT_EQ(o.vrstice("TARGET", kVrstic), vrstic);
    EXPECT_EQ(vrsticTeka(), prej);
    EXPECT_EQ(trigerji(), "");
    EXPECT_GT(o.kvt->napakeTeka(), 0);
    EXPECT_TRUE(o.kvt->skriptaKoncana());
    EXPECT_TRUE(g.tabOsveziGrupe.btOsveziGrupe.enabled());

    // The prepare refuses the same file before it empties any other.
    o.poveziNa("SOURCE");
    EXPECT_FALSE(sets::pripraviGrupe(*o.kvt, g));
    for (const auto& [ime, dobri] : dobre) {
      if (ime != p.datoteka) {
        EXPECT_EQ(beri(o.prenos + ime), dobri) << ime;
      }
    }
  }
}

// A field the refresh reads but the file lacks reads as empty: the run goes on with empty texts. A link file
// without the partner's code cannot tell which links it keeps: none of its links are pruned (noted), where
// an empty code on every record would have deleted all of them.
TEST_F(GrupeNaVzorcih, MissingFieldsReadAsEmpty) {
  pripravi({"###", "G1 STORITVE", "###", "G2"});
  odstraniPolje("xgk61grp.dbf", "DESC_061");
  odstraniPolje("xgo61grp.dbf", "CODE_060");
  odstraniPolje("xgk55lab.dbf", "REFMI055");
  osvezi();
  // G1 was older at the target: updated, with no description.
  EXPECT_EQ(o.vrstice("TARGET", "select nvl(desc_061,'-') from omra.ka061grp where code_061='G1'"), "-");
  EXPECT_EQ(o.vrstice("TARGET", "select nvl(to_char(l.refmi055),'-') from omra.ka055lab l, omra.ka055hc0 h where "
                                "l.sifra055=h.sifra055 and h.code_055='KKS'"),
            "-");
  // Every group-activity link names an empty activity: an error of its record each.
  EXPECT_EQ(g.tabOsveziGrupe.p061.vseh.text(), "5");
  EXPECT_EQ(g.tabOsveziGrupe.p061.napak.text(), "5");
  EXPECT_EQ(o.vrstice("TARGET", "select count(*) from omra.po061grp where sifra061=61"), "2");
  // The department links were pruned as usual (KIR), the activity links not at all (X9 stays).
  EXPECT_EQ(o.vrstice("TARGET", "select count(*) from omra.po061grp where sifra061=61 and sifra060=609"), "1");
  EXPECT_EQ(g.izbrisanihPovezav, 1);
  const std::string nap = base::cp1250ToUtf8(beri(o.tmp.file("napGrupe.txt")));
  EXPECT_NE(nap.find("Datoteka xgo61grp.dbf nima polja CODE_060: njene povezave niso počiščene"), std::string::npos)
      << nap;
  EXPECT_EQ(zadnjiTek().substr(0, 1), "D");
  EXPECT_EQ(trigerji(), "");
}

// An initialisation text that names no group is refused before any file is touched.
TEST_F(GrupeNaVzorcih, InitTextWithoutGroupsLeavesTheFiles) {
  pripravi({"G1"});
  const std::string prej = beri(o.prenos + "xgk61grp.dbf");
  const std::vector<std::vector<std::string>> besedila = {{}, {"###"}, {"###", "", "A1"}, {"  ", "###", "###"}};
  for (const auto& b : besedila) {
    SCOPED_TRACE(::testing::PrintToString(b));
    o.ui.events.clear();
    g.tabPrGrupe.meGrupInit.setLines(b);
    const int napak = o.kvt->napakeTeka();
    EXPECT_FALSE(sets::pripraviGrupe(*o.kvt, g));
    EXPECT_NE(o.ui.allText().find("ne izbere nobene grupe"), std::string::npos) << o.ui.allText();
    EXPECT_EQ(o.kvt->napakeTeka(), napak + 1);
    EXPECT_EQ(beri(o.prenos + "xgk61grp.dbf"), prej);
    EXPECT_FALSE(o.ui.shown("PRIPRAVA GRUP NAREJENA!"));
  }
}

// 10,000 entries: none dropped; the one group that exists (named last) is carried and pruned as usual.
TEST_F(GrupeNaVzorcih, InitTextOfTenThousandEntries) {
  std::vector<std::string> init;
  for (int i = 0; i < 9999; ++i) {
    init.push_back("###");
    init.push_back("K" + std::to_string(i) + " STORITVE");
  }
  init.insert(init.end(), {"###", "G1 STORITVE"});
  pripravi(init);
  EXPECT_EQ(polje("xgk61grp.dbf", "CODE_061"), "G1");
  EXPECT_EQ(polje("xgk62nhc.dbf", "CODE_011"), "S001,S002,S004");
  osvezi();
  EXPECT_EQ(g.izbrisanihPovezav, 2);
  EXPECT_EQ(g.tabOsveziGrupe.grupe.popr.text(), "1");
  EXPECT_EQ(trigerji(), "");
}

// A code with a quote is a value like any other, in the prepare, the refresh and the pruning.
TEST_F(GrupeNaVzorcih, CodeWithAQuote) {
  izvedi("SOURCE", {"insert into omra.ka061grp (sifra061, code_061, desc_061, type_061, stat_061, datumipl) values "
                    "(6190, 'G''Q', 'Z narekovajem', 'A', '1', to_date('05.03.2024','DD.MM.YYYY'))",
                    "insert into omra.po061grp (idpo_061, sifra061, sifra060, datumipl) select 61900, 6190, sifra060, "
                    "datumipl from omra.ka060ak0 where code_060='A1'"});
  pripravi({"###", "G'Q", "###", "G' or '1'='1"});
  EXPECT_EQ(polje("xgk61grp.dbf", "CODE_061"), "G'Q");
  EXPECT_EQ(polje("xgo61grp.dbf", "CODE_060"), "A1");
  // At the target the group already has a second link, which the files do not name.
  izvedi("TARGET", {"insert into omra.ka061grp (sifra061, code_061, desc_061, type_061, stat_061) values (6190, 'G''Q', "
                    "'Star', 'A', '1')",
                    "insert into omra.po061grp (idpo_061, sifra061, sifra060) values (61901, 6190, 609)"});
  osvezi();
  EXPECT_EQ(o.vrstice("TARGET", "select a.code_060 from omra.po061grp p, omra.ka060ak0 a where p.sifra060=a.sifra060 "
                                "and p.sifra061=6190"),
            "A1");
  EXPECT_EQ(g.izbrisanihPovezav, 1);
  EXPECT_EQ(trigerji(), "");
}

}  // namespace
