// Palettes (PALETE): the initialisation text, the prepare on the sample source into the installation's
// transfer-file templates, the refresh on the sample target. The exported records, the target's rows, the
// closing table "napGrupe.txt" byte for byte, the log lines, the messages; whole-code matching, services
// before links, empty department and tax codes, more than 99 entries, a refused insert answered No, and a
// closing file that cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "base/DateText.h"
#include "base/Env.h"
#include "support/SampleDatabases.h"
#include "support/TempDir.h"
#include "db/Error.h"
#include "sets/Palete.h"
#include "sets/SetsTestSupport.h"
#include "tools/TransferTemplates.h"

namespace {

namespace fs = std::filesystem;
using Vrstice = std::vector<std::string>;

const std::string P(16, ' ');

class Palete : public ::testing::Test {
 protected:
  Palete() {
    std::ostringstream out, err;
    EXPECT_TRUE(velaris::tools::createTransferTemplates(o.prenos, out, err)) << err.str();
  }
  void pripravi(const std::string& init) {
    o.poveziNa("SOURCE");
    o.kvt->p_autoPrepare = true;
    testsupport::writeCp1250(o.prenos + "xp_palet.str", init);
    sets::mmPrPaleteClick(*o.kvt, p);
    sets::btPrPalClick(*o.kvt, p);
  }
  void naCilj() {
    o.poveziNa("TARGET");
    o.ui.events.clear();
  }
  void osvezi() {
    sets::mmOsveziPaleteClick(*o.kvt, p);
    sets::btOsvPALClick(*o.kvt, p);
  }
  std::string stevci() {
    const sets::StranOsvPal& s = p.tabOsvPal;
    return s.edPalVseh.text() + "/" + s.edPalN.text() + "/" + s.edPalPopr.text() + "/" + s.edPalNap.text() + " " +
           s.ed116Vseh.text() + "/" + s.ed116N.text() + "/" + s.ed116Popr.text() + "/" + s.ed116Nap.text() + " " +
           s.ed011Vseh.text() + "/" + s.ed011N.text() + "/" + s.ed011Popr.text() + "/" + s.ed011Nap.text();
  }
  // The closing table's lines with these rows.
  static Vrstice tabela(const std::string& palete, const std::string& povezave, const std::string& storitve) {
    return {"",
            P + "tabela  \t\tvseh\tnovih\tpopr\tnapak",
            P + std::string(68, '-'),
            P + "palete  \t\t" + palete,
            P + "povez.  \t\t" + povezave,
            P + "storitve\t\t" + storitve};
  }
  Vrstice zakljucek() { return setstest::Okolje::crlfVrstice(o.tmp.file("napGrupe.txt")); }
  Vrstice log() {
    if (!fs::exists(o.log + "ARDO_SYS.LOG")) return {};
    return setstest::Okolje::crlfVrstice(o.log + "ARDO_SYS.LOG");
  }
  std::string t(const std::string& select) { return o.vrstice("TARGET", select); }
  std::string kode(const std::string& datoteka, const std::string& polje) {
    std::string out;
    for (const std::string& z : setstest::dbfZapisi(o.prenos + datoteka)) {
      const std::size_t i = z.find(polje + "=");
      out += (out.empty() ? "" : ",") + z.substr(i + polje.size() + 1, z.find(';', i) - i - polje.size() - 1);
    }
    return out;
  }

  setstest::Okolje o;  // its working directory (napGrupe.txt) is the test's directory
  sets::Palete p;
};

TEST(PaleteInit, EntriesOfTheInitialisationText) {
  const auto vnosi = sets::beriPaletInit({"uvod se ne šteje", "###  ", "P1 STORITVE", "opomba", "###", "P2", "###",
                                          "XP1 x STORITVE y", "###", "", "###"});
  ASSERT_EQ(vnosi.size(), 5u);
  EXPECT_EQ(vnosi[0].grupa, "P1");
  EXPECT_TRUE(vnosi[0].storitve);
  EXPECT_EQ(vnosi[1].grupa, "P2");
  EXPECT_FALSE(vnosi[1].storitve);
  EXPECT_EQ(vnosi[2].grupa, "XP1");
  EXPECT_TRUE(vnosi[2].storitve);
  EXPECT_EQ(vnosi[3].grupa, "");
  EXPECT_EQ(vnosi[4].grupa, "");
  EXPECT_TRUE(sets::beriPaletInit({"P1", "STORITVE"}).empty());
}

TEST_F(Palete, InitialisationTextIsLoadedAndSavedInTheTransferDirectory) {
  o.poveziNa("SOURCE");
  sets::mmPrPaleteClick(*o.kvt, p);
  EXPECT_TRUE(p.tabPrPalete.mePalInit.lines().empty());
  EXPECT_EQ(o.ui.texts("page"), Vrstice{"tabPrPalete"});
  p.tabPrPalete.mePalInit.setLines({"###", "P1 STORITVE", "Šifra č"});
  EXPECT_TRUE(sets::btPrPalShrClick(*o.kvt, p));
  EXPECT_EQ(testsupport::readAll(o.prenos + "xp_palet.str"), "###\r\nP1 STORITVE\r\n\x8a" "ifra \xe8\r\n");
  p.tabPrPalete.mePalInit.clear();
  sets::mmPrPaleteClick(*o.kvt, p);
  EXPECT_EQ(p.tabPrPalete.mePalInit.lines(), (Vrstice{"###", "P1 STORITVE", "Šifra č"}));
}

TEST_F(Palete, PrepareExportsListedPalettesAndTheServicesOfThoseMarked) {
  pripravi("###\r\nP1 STORITVE\r\n###\r\nP2\r\n");
  EXPECT_FALSE(o.ui.shown("PRIPRAVA PALET NAREJENA!"));  // p_autoPrepare
  EXPECT_EQ(setstest::dbfZapisi(o.prenos + "xp116pal.dbf"),
            (Vrstice{"POPRAVI=;CODE_116=P1;DESC_116=Paleta laboratorij;SERV_116=D;STAT_116=1;CODE_031=LAB",
                     "POPRAVI=;CODE_116=P2;DESC_116=Paleta interna – ambulanta;SERV_116=D;STAT_116=1;CODE_031=INT"}));
  EXPECT_EQ(setstest::dbfZapisi(o.prenos + "xp116nhc.dbf"),
            (Vrstice{"POPRAVI=;CODE_116=P1;CODE_011=S001", "POPRAVI=;CODE_116=P1;CODE_011=S002",
                     "POPRAVI=;CODE_116=P1;CODE_011=S003"}));
  const Vrstice storitve = setstest::dbfZapisi(o.prenos + "xp011nhc.dbf");
  ASSERT_EQ(storitve.size(), 3u);
  EXPECT_EQ(storitve[0],
            "POPRAVI=;CODE_011=S001;TYPE_011=L;OPIS_011=Odvzem krvi;SSIF_K05=K05;KOL__011=1;SSIF_P23=P23;"
            "SIFRA081=081;SSIF_P11=P11;SSIF_Z07=Z07;CODE_170=DDV22;SSIF_Z17=Z17;COEF_011=1.5;SIFRA013=013;"
            "KONTO011=760000;DATOD011=01.01.2024;DATDO011=31.12.2099;SSIF_Z68=Z68;SSIF_Z67=Z67;DODOP011=N;"
            "DEJOB011=D;CODE_010=ART1;STAT_011=1;DECL_011=D;SSIF_P20=P20;INFO_011=Venski odvzem");
  EXPECT_NE(storitve[2].find("CODE_010=ART2"), std::string::npos);

  // An interactive prepare says it is done; the files are emptied and refilled, not appended to.
  o.kvt->p_autoPrepare = false;
  sets::btPrPalClick(*o.kvt, p);
  EXPECT_TRUE(o.ui.shown("PRIPRAVA PALET NAREJENA!"));
  EXPECT_EQ(setstest::dbfZapisi(o.prenos + "xp116pal.dbf").size(), 2u);
  EXPECT_FALSE(o.kvt->taDBF.Active());
}

TEST_F(Palete, CodesMatchWholeAndSharedServicesGoOnce) {
  // XB1-style tails: P1 is the tail of XP1, which alone is listed.
  pripravi("###\r\nXP1 STORITVE\r\n");
  EXPECT_EQ(kode("xp116pal.dbf", "CODE_116"), "XP1");
  EXPECT_EQ(kode("xp011nhc.dbf", "CODE_011"), "S001");

  // S002 belongs to P1 and P2; a code listed twice goes once.
  pripravi("###\r\nP1 STORITVE\r\n###\r\nP2 STORITVE\r\n###\r\nP1\r\n");
  EXPECT_EQ(kode("xp116pal.dbf", "CODE_116"), "P1,P2");
  EXPECT_EQ(kode("xp116nhc.dbf", "CODE_011"), "S001,S002,S003,S002,S004");
  EXPECT_EQ(kode("xp011nhc.dbf", "CODE_011"), "S001,S002,S003,S004");
}

TEST_F(Palete, PrepareStatementsFollowTheInstallationsSchema) {
  o.poveziNa("SOURCE");
  testsupport::writeCp1250(o.prenos + "xp_palet.str", "###\r\nP1 STORITVE\r\n");
  sets::mmPrPaleteClick(*o.kvt, p);
  // The export reads the installation's schema (here one without the tables), never OMRA of another.
  o.kvt->currUserAsOmra = "RAVIDO";
  EXPECT_THROW(sets::btPrPalClick(*o.kvt, p), db::Error);
  EXPECT_TRUE(p.tabPrPalete.btPrPal.enabled());
  EXPECT_FALSE(o.kvt->taDBF.Active());
}

TEST_F(Palete, MoreThan99EntriesAreAllTaken) {
  std::string init;
  for (int i = 0; i < 120; ++i) init += "###\r\nN" + std::to_string(i) + "\r\n";
  init += "###\r\nP2 STORITVE\r\n";
  pripravi(init);
  EXPECT_EQ(kode("xp116pal.dbf", "CODE_116"), "P2");
  EXPECT_EQ(kode("xp011nhc.dbf", "CODE_011"), "S002,S004");
}

TEST_F(Palete, RefreshInsertsWhatIsMissingServicesBeforeLinks) {
  pripravi("###\r\nP1 STORITVE\r\n###\r\nP2 STORITVE\r\n###\r\nXP1 STORITVE\r\n###\r\nP9\r\n");
  naCilj();
  osvezi();

  // Palettes: P1 exists; P2 new; XP1 new (its department RTG is inactive at the target, but there); P9 has
  // no department and goes in without one. Services: S001 exists, S002 new without an article, S003's
  // article and S004's tax are missing. Links: P1-S001 exists; P1-S002 uses the S002 just inserted;
  // P1-S003 lacks its service; P2-S002, P2-S004 and XP1-S001 are new.
  EXPECT_EQ(stevci(), "4/3// 6/4//1 4/1//2");
  const Vrstice sporocila = {"Ni artikla ART2", "Ni davka DDV0", "Ni storitve S003"};
  Vrstice pricakovano = sporocila;
  for (const std::string& v : tabela("4\t3\t0\t0", "6\t4\t0\t1", "4\t1\t0\t2")) pricakovano.push_back(v);
  EXPECT_EQ(zakljucek(), pricakovano);

  EXPECT_EQ(t("select p.code_116||'/'||p.desc_116||'/'||o.code_031||'/'||p.user_ipl from omra.ka116pal p, omra.kr031org o "
              "where o.sifra031(+)=p.sifra031 order by p.code_116"),
            "P1/Paleta lab (star opis)/LAB/ADMIN|P2/Paleta interna – ambulanta/INT/ARD|P9/Paleta brez oddelka//ARD|"
            "XP1/Paleta rentgen/RTG/ARD");
  EXPECT_EQ(t("select s.code_011||'/'||s.opis_011||'/'||d.code_170||'/'||a.code_010||'/'||s.kol__011||'/'||"
              "to_char(s.datod011,'DD.MM.YYYY') from omra.ka011nhc s, omra.pr170dk0 d, omra.ka010res a "
              "where d.sifra170(+)=s.sifra170 and a.sifra010(+)=s.sifra010 and s.code_011='S002'"),
            "S002/Hemogram s črtnim diferencialom/DDV22//1/01.01.2024");
  EXPECT_EQ(t("select p.code_116||'-'||s.code_011 from omra.po116nhc l, omra.ka116pal p, omra.ka011nhc s "
              "where p.sifra116=l.sifra116 and s.sifra011=l.sifra011 order by p.code_116, s.code_011"),
            "P1-S001|P1-S002|P2-S002|P2-S004|XP1-S001");

  const std::string datum = base::formatDate(base::Env::defaultEnv()->now());
  Vrstice logPricakovan = {datum + " REFRESH PALETE : "};
  const Vrstice tab = tabela("4\t3\t0\t0", "6\t4\t0\t1", "4\t1\t0\t2");
  logPricakovan.insert(logPricakovan.end(), tab.begin() + 1, tab.end());
  EXPECT_EQ(log(), logPricakovan);
  // No run-log row; the run with errors is counted for the exit code.
  EXPECT_EQ(t("select count(*) from ardo_util.ardo_kvt"), "0");
  EXPECT_EQ(o.kvt->napakeTeka(), 1);
  // Interactive: the notes are shown in the result window.
  ASSERT_EQ(o.ui.texts("result").size(), 1u);
  EXPECT_EQ(o.ui.texts("result")[0].rfind("Ni artikla ART2\nNi davka DDV0\nNi storitve S003\n\n", 0), 0u);
  EXPECT_FALSE(o.ui.shown("KONEC osveževanja PALET !"));
  EXPECT_TRUE(p.tabOsvPal.btOsvPAL.enabled());
  EXPECT_FALSE(o.kvt->taDBF2.Active());

  // A second run reports only its own counts: nothing is new, the same codes are missing.
  o.ui.events.clear();
  osvezi();
  EXPECT_EQ(stevci(), "4/// 6///1 4///2");
  pricakovano = sporocila;
  for (const std::string& v : tabela("4\t0\t0\t0", "6\t0\t0\t1", "4\t0\t0\t2")) pricakovano.push_back(v);
  EXPECT_EQ(zakljucek(), pricakovano);
}

TEST_F(Palete, RunWithNothingMissingEndsWithItsMessageAndStillWritesTheTable) {
  pripravi("###\r\nP1\r\n");
  naCilj();
  osvezi();
  EXPECT_EQ(stevci(), "1/// /// ///");
  EXPECT_EQ(zakljucek(), tabela("1\t0\t0\t0", "0\t0\t0\t0", "0\t0\t0\t0"));
  EXPECT_TRUE(o.ui.shown("KONEC osveževanja PALET !"));
  EXPECT_TRUE(o.ui.texts("result").empty());
  EXPECT_EQ(log().size(), 6u);
  EXPECT_EQ(o.kvt->napakeTeka(), 0);
}

TEST_F(Palete, RefusedInsertAnsweredNoEndsThisAndLaterPhases) {
  naCilj();
  // Hand-made transfer files: the first palette's status is too long for STAT_116 CHAR(1).
  setstest::napisiDbf(o.prenos + "xp116pal.dbf",
                      {"POPRAVI=C1", "CODE_116=C10", "DESC_116=C60", "SERV_116=C10", "STAT_116=C5", "CODE_031=C10"},
                      {{"", "N1", "Prva", "D", "11111", "LAB"}, {"", "N2", "Druga", "D", "1", "LAB"}});
  setstest::napisiDbf(o.prenos + "xp116nhc.dbf", {"POPRAVI=C1", "CODE_116=C10", "CODE_011=C10"},
                      {{"", "P1", "S004"}});
  setstest::napisiDbf(o.prenos + "xp011nhc.dbf", {"POPRAVI=C1", "CODE_011=C10", "CODE_170=C10", "CODE_010=C10"},
                      {{"", "S777", "", ""}});
  o.ui.answers = {core::mrNo};
  osvezi();
  ASSERT_EQ(o.ui.texts("dialog").size(), 1u);
  const std::string vprasanje = o.ui.texts("dialog")[0];
  EXPECT_EQ(vprasanje.rfind("PALETE:ORA-", 0), 0u) << vprasanje;
  EXPECT_EQ(stevci(), "1/1//1 /// ///");
  const Vrstice z = zakljucek();
  ASSERT_FALSE(z.empty());
  EXPECT_EQ(z[0], vprasanje);
  EXPECT_EQ(t("select count(*) from omra.ka116pal where code_116 like 'N%'"), "0");
  EXPECT_EQ(t("select count(*) from omra.ka011nhc where code_011='S777'"), "0");
}

TEST_F(Palete, EmptyTaxCodeIsNoTaxAndTheServiceGoesIn) {
  naCilj();
  setstest::napisiDbf(o.prenos + "xp116pal.dbf", {"POPRAVI=C1", "CODE_116=C10", "CODE_031=C10"}, {});
  setstest::napisiDbf(o.prenos + "xp116nhc.dbf", {"POPRAVI=C1", "CODE_116=C10", "CODE_011=C10"},
                      {{"", "P1", "S900"}});
  setstest::napisiDbf(o.prenos + "xp011nhc.dbf",
                      {"POPRAVI=C1", "CODE_011=C10", "OPIS_011=C20", "CODE_170=C10", "CODE_010=C10"},
                      {{"", "S900", "Brez davka", "", ""}, {"", "S901", "Neznan davek", "DDVX", "ARTX"}});
  o.kvt->pAutomatika = true;
  osvezi();
  EXPECT_EQ(stevci(), "/// 1/1// 2/1//1");
  EXPECT_EQ(t("select opis_011||'/'||nvl(to_char(sifra170),'-')||'/'||nvl(to_char(sifra010),'-') from omra.ka011nhc "
              "where code_011='S900'"),
            "Brez davka/-/-");
  const Vrstice z = zakljucek();
  ASSERT_GE(z.size(), 2u);
  EXPECT_EQ(z[0], "Ni artikla ARTX");
  EXPECT_EQ(z[1], "Ni davka DDVX");
  // Unattended: neither the result window nor the closing message.
  EXPECT_TRUE(o.ui.texts("result").empty());
  EXPECT_FALSE(o.ui.shown("KONEC osveževanja PALET !"));
}

TEST_F(Palete, ClosingFileThatCannotBeWrittenIsReportedAndTheLogLineStillFollows) {
  pripravi("###\r\nP1\r\n");
  naCilj();
  fs::create_directories(o.tmp.file("napGrupe.txt"));  // a directory where the file should go
  osvezi();
  EXPECT_TRUE(o.ui.shown("Napaka pri pisanju v LOG datoteko"));
  EXPECT_EQ(o.kvt->napakeTeka(), 1);
  EXPECT_EQ(log().size(), 6u);
}

TEST_F(Palete, MissingTransferFileEndsTheTask) {
  naCilj();
  fs::remove(o.prenos + "xp116nhc.dbf");
  osvezi();
  EXPECT_TRUE(o.ui.shown("NE MOREM ODPRETI tabele: xp116nhc.dbf"));
  EXPECT_TRUE(o.kvt->skriptaKoncana());
  EXPECT_TRUE(log().empty());
  EXPECT_FALSE(o.kvt->taDBF.Active());
}

}  // namespace
