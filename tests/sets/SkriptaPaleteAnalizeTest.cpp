// Palettes and analysis definitions through the script runner, unattended: PREPARE PALETE on the sample
// source (the initialisation text of the transfer directory), then REFRESH PALETE,ANALIZEHC on the sample
// target. Nothing is asked or shown at the end; the closing file, the log lines and the run-log row are
// written; the palette run's missing codes count for the exit code.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/main.h"
#include "support/SampleDatabases.h"
#include "support/TempDir.h"
#include "sets/AnalizeHC.h"
#include "sets/SetsTestSupport.h"
#include "tools/TransferTemplates.h"

namespace {

namespace fs = std::filesystem;

class SkriptaPaleteAnalize : public ::testing::Test {
 protected:
  std::unique_ptr<app::TfmKVT> zazeni(const std::string& name, const std::string& text) {
    testsupport::writeCp1250(o.tmp.file(name), text);
    core::KvtOptions opt;
    opt.iniPath = o.tmp.file("VELARIS.INI");
    opt.workDir = o.tmp.path();
    opt.database.dataDir = o.data;
    opt.database.syncEveryCommit = false;
    auto k = std::make_unique<app::TfmKVT>(o.ui, opt);
    k->FormCreate({"@" + o.tmp.file(name)});
    k->FormActivate();
    if (k->tiAutoStartEnabled()) k->tiAutoStartTimer();
    return k;
  }
  setstest::Okolje o;
};

TEST_F(SkriptaPaleteAnalize, PrepareAndRefreshUnattended) {
  std::ostringstream out, err;
  ASSERT_TRUE(velaris::tools::createTransferTemplates(o.prenos, out, err)) << err.str();
  testsupport::writeCp1250(o.tmp.file("VELARIS.INI"),
                     "[KVT]\r\nCURR_SAVE_DIR=" + o.prenos + "\r\nCURR_DIR_LOG=" + o.log + "\r\n");
  testsupport::writeCp1250(o.prenos + "xp_palet.str", "###\r\nP2 STORITVE\r\n");
  // The analysis definitions have no scripted prepare: their page's button makes the files.
  o.poveziNa("SOURCE");
  sets::AnalizeHC a;
  sets::btAHCPripravaClick(*o.kvt, a);
  o.ui.events.clear();

  auto priprava = zazeni("priprava.txt", "CONNECT OMRA OMRA_SAMPLE SOURCE\r\nPREPARE PALETE\r\n");
  EXPECT_TRUE(priprava->zaprto());
  EXPECT_EQ(priprava->napakeTeka(), 0);
  EXPECT_EQ(setstest::dbfZapisi(o.prenos + "xp116pal.dbf").size(), 1u);
  EXPECT_FALSE(o.ui.shown("PRIPRAVA PALET NAREJENA!"));

  auto osvezitev = zazeni("osvezitev.txt", "CONNECT OMRA OMRA_SAMPLE TARGET\r\nREFRESH PALETE,ANALIZEHC\r\n");
  EXPECT_TRUE(osvezitev->zaprto());
  EXPECT_FALSE(osvezitev->skriptaKoncana());
  // S004's tax DDV0 is missing at the target: one counted failure; the analyses run cleanly after it.
  EXPECT_EQ(osvezitev->napakeTeka(), 1);
  EXPECT_EQ(o.vrstice("TARGET", "select code_116 from omra.ka116pal order by code_116"), "P1|P2");
  EXPECT_EQ(o.vrstice("TARGET", "select code_908 from omra.pr908cxr order by code_908"), "AND|POR");
  EXPECT_EQ(o.vrstice("TARGET", "select vrstakvt||napakekvt from ardo_util.ardo_kvt"), "MEDANALIZEN");
  ASSERT_TRUE(fs::exists(o.tmp.file("napGrupe.txt")));
  EXPECT_EQ(setstest::Okolje::crlfVrstice(o.tmp.file("napGrupe.txt")).front(), "Ni davka DDV0");
  const auto log = setstest::Okolje::crlfVrstice(o.log + "ARDO_SYS.LOG");
  ASSERT_EQ(log.size(), 8u);
  EXPECT_NE(log[0].find(" REFRESH PALETE : "), std::string::npos) << log[0];
  EXPECT_NE(log[6].find("  REFRESH: OMRA  OMRA.PR908CXR  INS:1  ERR:"), std::string::npos) << log[6];
  EXPECT_EQ(o.ui.allText().find("PREGLED?"), std::string::npos);
  EXPECT_FALSE(o.ui.shown("KONEC osveževanja PALET !"));
  EXPECT_TRUE(o.ui.texts("result").empty());
}

}  // namespace
