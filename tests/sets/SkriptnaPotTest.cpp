// The road of one script line, unattended: "REFRESH SKS,OBR,PARAM" through the script runner of TfmKVT. The
// code lists, report forms and parameters are prepared on the sample source by a first script and refreshed
// on the sample target by a second; each set leaves its own result file, log lines and run-log row.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/main.h"
#include "sets/SetsTestSupport.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class SkriptnaPotTest : public ::testing::Test {
 protected:
  // Start-up as a front end drives it: create, activate, run the auto-start timer.
  std::unique_ptr<app::TfmKVT> zazeni(const std::string& name, const std::string& text) {
    testsupport::writeCp1250(o_.tmp.file(name), text);
    core::KvtOptions opt;
    opt.iniPath = o_.tmp.file("VELARIS.INI");
    opt.workDir = o_.tmp.path();
    opt.database.dataDir = o_.data;
    opt.database.syncEveryCommit = false;
    auto k = std::make_unique<app::TfmKVT>(o_.ui, opt);
    k->FormCreate({"@" + o_.tmp.file(name)});
    k->FormActivate();
    if (k->tiAutoStartEnabled()) k->tiAutoStartTimer();
    return k;
  }

  setstest::Okolje o_;
};

TEST_F(SkriptnaPotTest, RefreshSksObrParamRunsEverySetOfTheLine) {
  testsupport::writeCp1250(o_.tmp.file("VELARIS.INI"),
                           "[KVT]\r\nCURR_SAVE_DIR=" + o_.prenos + "\r\nCURR_DIR_LOG=" + o_.log + "\r\n");
  const std::string predVrednosti = o_.vrstice("TARGET", "select count(*) from omra.kg000ss0");

  auto priprava = zazeni("priprava.txt", "CONNECT OMRA OMRA_SAMPLE SOURCE\r\nPREPARE SKS,OBR,PARAM\r\n");
  EXPECT_TRUE(priprava->zaprto());
  EXPECT_EQ(priprava->napakeTeka(), 0);
  for (const char* f : {"KA000HED", "KG000SS0", "KA900REP", "KA901RAT", "KA902RPR", "KA007PAR", "PR107PAR", "PR207EXT"})
    EXPECT_TRUE(fs::exists(o_.prenos + f + ".DBF")) << f;
  EXPECT_FALSE(setstest::dbfZapisi(o_.prenos + "KG000SS0.DBF").empty());
  EXPECT_EQ(setstest::dbfZapisi(o_.prenos + "KA900REP.DBF").size(), 3u);

  auto osvezitev = zazeni("osvezitev.txt", "CONNECT OMRA OMRA_SAMPLE TARGET\r\nREFRESH SKS,OBR,PARAM\r\n");
  EXPECT_TRUE(osvezitev->zaprto());
  // Two refreshes with errors: the header G34, which the target holds only as an inactive row, and the
  // parameter that exists there only inactive; both runs go on and are marked "D". The forms are clean.
  EXPECT_EQ(osvezitev->napakeTeka(), 2);
  EXPECT_EQ(o_.vrstice("TARGET", "select vrstakvt||napakekvt from ardo_util.ardo_kvt order by vrstakvt"),
            "OBRN|PARAMETRID|SKSD");

  // SKS really ran on the target: new values, its result file and its log lines.
  EXPECT_NE(o_.vrstice("TARGET", "select count(*) from omra.kg000ss0"), predVrednosti);
  const auto rez = setstest::Okolje::crlfVrstice(o_.prenos + "rezultati/SKS.rez");
  ASSERT_FALSE(rez.empty());
  EXPECT_EQ(rez.front(), "Skupni Šifranti");
  EXPECT_NE(std::find(rez.begin(), rez.end(), "NAPAKA: dodajanje glaveG34"), rez.end());
  // The forms and the parameters each keep their own listing.
  const auto obr = setstest::Okolje::crlfVrstice(o_.prenos + "rezultati/OBR.rez");
  ASSERT_EQ(obr.size(), 10u);
  EXPECT_EQ(obr.front(), "OBRAZCI (KA900REP,KA901RAT,KA902RPR)");
  const auto par = setstest::Okolje::crlfVrstice(o_.prenos + "rezultati/PARAM.rez");
  ASSERT_FALSE(par.empty());
  EXPECT_EQ(par.front(), "PARAMETRI (KA007PAR,PR107PAR,PR207EXT)");
  EXPECT_EQ(o_.vrstice("TARGET", "select sifra900 from omra.ka900rep where desc_900='Nalepka za epruveto'"), "43");
  EXPECT_EQ(o_.vrstice("TARGET", "select count(*) from omra.ka007par where class007='MEJE'"), "1");

  const auto log = setstest::Okolje::crlfVrstice(o_.log + "ARDO_SYS.LOG");
  ASSERT_EQ(log.size(), 8u);
  EXPECT_NE(log[0].find("  REFRESH: OMRA  OMRA.KA000HED  INS:"), std::string::npos) << log[0];
  EXPECT_EQ(log[1].rfind(std::string(21, ' ') + "OMRA  OMRA.KG000SS0  INS:", 0), 0u) << log[1];
  EXPECT_NE(log[2].find("  REFRESH: OMRA  OMRA.PR900REP  INS:2  UPD:1  ERR:"), std::string::npos) << log[2];
  EXPECT_NE(log[5].find("  REFRESH: OMRA  OMRA.PR007REP  INS:3  ERR:1"), std::string::npos) << log[5];
  // Unattended: no closing question and no closing message; the error messages of the forms and the
  // parameters are shown, the parameters' failed insert goes to the progress output.
  EXPECT_EQ(o_.ui.allText().find("PREGLED?"), std::string::npos);
  EXPECT_FALSE(o_.ui.shown("KONEC osveževanja SKUPNIH ŠIFRANTOV!"));
  EXPECT_TRUE(o_.ui.shown("NAPAKA pri osveževanju PARAMETROV!"));
}

// PREPARE and REFRESH of a general table through the runner: the structure file and its empty transfer file
// lie in the transfer directory; the target gets the missing department with a key of its own and the changed
// descriptions, and the run leaves its result file, log line and run-log row.
TEST_F(SkriptnaPotTest, GeneralTableIsPreparedAndRefreshedUnattended) {
  testsupport::writeCp1250(o_.tmp.file("VELARIS.INI"),
                           "[KVT]\r\nCURR_SAVE_DIR=" + o_.prenos + "\r\nCURR_DIR_LOG=" + o_.log + "\r\n");
  for (const char* ext : {".str", ".DBF"})
    fs::copy_file(std::string(VELARIS_SOURCE_DIR) + "/schema/strukture/KR031ORG" + ext, o_.prenos + "KR031ORG" + ext);

  auto priprava = zazeni("priprava.txt", "CONNECT OMRA OMRA_SAMPLE SOURCE\r\nPREPARE KR031ORG\r\n");
  EXPECT_EQ(priprava->napakeTeka(), 0);
  EXPECT_EQ(setstest::dbfZapisi(o_.prenos + "KR031ORG.DBF").size(), 5u);

  auto osvezitev = zazeni("osvezitev.txt", "CONNECT OMRA OMRA_SAMPLE TARGET\r\nREFRESH KR031ORG\r\n");
  EXPECT_TRUE(osvezitev->zaprto());
  EXPECT_EQ(osvezitev->napakeTeka(), 0);
  EXPECT_EQ(o_.vrstice("TARGET", "select code_031||':'||desc_031||':'||stat_031 from omra.kr031org order by code_031"),
            "INT:Interna klinika:1|KIR:Kirurška klinika:1|LAB:Laboratorij:1|OLD:Ukinjen oddelek:0|RTG:Rentgen:1");
  // The new department took a key of the target's own, not the source's 3105.
  EXPECT_EQ(o_.vrstice("TARGET", "select count(*) from omra.kr031org where code_031='OLD' and sifra031=3105"), "0");
  const auto rez = setstest::Okolje::crlfVrstice(o_.prenos + "rezultati/KR031ORG.rez");
  ASSERT_FALSE(rez.empty());
  EXPECT_EQ(rez.front(), "TABELA :OMRA.KR031ORG");
  EXPECT_NE(std::find(rez.begin(), rez.end(), "NOVO:  CODE_031  OLD"), rez.end());
  EXPECT_NE(std::find(rez.begin(), rez.end(), "POPR:  CODE_031  INT"), rez.end());
  const auto log = setstest::Okolje::crlfVrstice(o_.log + "ARDO_SYS.LOG");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("  REFRESH: OMRA  OMRA.KR031ORG  INS:1  UPD:3  ERR:"), std::string::npos) << log[0];

  // A second refresh of the same file finds nothing to do.
  auto ponovno = zazeni("ponovno.txt", "CONNECT OMRA OMRA_SAMPLE TARGET\r\nREFRESH KR031ORG\r\n");
  EXPECT_EQ(setstest::Okolje::crlfVrstice(o_.prenos + "rezultati/KR031ORG.rez").size(), 1u);
}

}  // namespace
