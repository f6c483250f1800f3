// Scenario: the groups set through velaris-cli and the script runner, unattended. A script prepares GRUPE on
// the sample source from the transfer directory's initialisation text, a second refreshes the sample target.
// The target lacks the service S002 that two records name: the run ends with exit code 1, its notes lead
// "napGrupe.txt" and its run-log row is marked "D". Once the target has the service, the same files refresh
// cleanly: exit code 0, mark "N", no notes. Every trigger is enabled after each run.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/Cli.h"
#include "support/SampleDatabases.h"
#include "support/TempDir.h"
#include "tools/TransferTemplates.h"

namespace {

namespace fs = std::filesystem;

struct Izid {
  int koda;
  std::string err;
};

class GrupeScenarij : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDir_ = testsupport::sampleDatabases(dir_.path());
    prenos_ = dir_.path() + "/kvt/";
    fs::create_directories(prenos_);
    std::ostringstream out, err;
    ASSERT_TRUE(velaris::tools::createTransferTemplates(prenos_, out, err)) << err.str();
    testsupport::writeCp1250(dir_.file("VELARIS.INI"),
                             "[KVT]\r\nCURR_SAVE_DIR=" + prenos_ + "\r\nCURR_DIR_LOG=" + dir_.path() + "/log/\r\n");
    // "napGrupe.txt" is written to the working directory.
    prej_ = fs::current_path();
    fs::current_path(dir_.path());
  }
  void TearDown() override { fs::current_path(prej_); }

  Izid zazeni(const std::string& skripta) {
    const std::string ime = dir_.file("s" + std::to_string(++skript_) + ".txt");
    testsupport::writeCp1250(ime, skripta);
    std::ostringstream out, err;
    cli::CliEnvironment env;
    env.programFile = dir_.file("velaris-cli");
    const int koda = cli::run({"--ini", dir_.file("VELARIS.INI"), "--secrets", dir_.file("secrets.ini"), "--data-dir",
                               dataDir_, "@" + ime},
                              out, err, env);
    return {koda, err.str()};
  }
  std::string q(const std::string& alias, const std::string& sql) { return testsupport::sql(dataDir_, alias, sql); }
  std::string izklopljeniTrigerji() {
    return q("TARGET", "select trigger_name from dba_triggers where table_owner='OMRA' and status<>'ENABLED'");
  }

  // The closing table with the given rows (label, TAB(s) and the four columns).
  static std::string tabela(const std::vector<std::string>& vrstice) {
    const std::string p(16, ' ');
    std::string t = "\r\n" + p + "tabela\t             vseh\tnovih\tpopr\tnapak\r\n" + p + std::string(94, '-') + "\r\n";
    for (const std::string& v : vrstice) t += p + v + "\r\n";
    return t;
  }

  testsupport::TempDir dir_;
  std::string dataDir_, prenos_;
  fs::path prej_;
  int skript_ = 0;
};

TEST_F(GrupeScenarij, PrepareOnSourceRefreshOnTarget) {
  testsupport::writeCp1250(prenos_ + "xg_grupe.str", "###\r\nG1 STORITVE\r\n###\r\nG2\r\n");
  const Izid priprava = zazeni("CONNECT OMRA OMRA_SAMPLE SOURCE\r\nPREPARE GRUPE\r\n");
  ASSERT_EQ(priprava.koda, cli::kExitClean) << priprava.err;
  EXPECT_EQ(priprava.err.find("PRIPRAVA GRUP NAREJENA!"), std::string::npos);

  const Izid prva = zazeni("CONNECT OMRA OMRA_SAMPLE TARGET\r\nREFRESH GRUPE\r\n");
  EXPECT_EQ(prva.koda, cli::kExitErrors) << prva.err;
  EXPECT_NE(prva.err.find("Ni storitve S002"), std::string::npos) << prva.err;
  // The target's rows: G1 (older there) updated, G2 (newer there) kept; A3 new without a department;
  // G1's links to X9 and KIR pruned.
  EXPECT_EQ(q("TARGET", "select code_061||':'||desc_061 from omra.ka061grp order by code_061"),
            "G1:Hematologija|G2:Biokemija (lokalno)");
  EXPECT_EQ(q("TARGET", "select code_060||'/'||nvl(to_char(sifra031),'-') from omra.ka060ak0 order by code_060"),
            "A1/1|A2/2|A3/-|A5/1|X9/1");
  EXPECT_EQ(q("TARGET", "select a.code_060 from omra.po061grp p, omra.ka060ak0 a, omra.ka061grp g where "
                        "p.sifra060=a.sifra060 and p.sifra061=g.sifra061 and g.code_061='G1' order by 1"),
            "A1|A2|A5");
  EXPECT_EQ(q("TARGET", "select count(*) from omra.ka055hc0 where code_055 in ('CIK1','CIK2')"), "2");
  EXPECT_EQ(q("TARGET", "select vrstakvt||napakekvt from ardo_util.ardo_kvt"), "GRUPED");
  EXPECT_EQ(izklopljeniTrigerji(), "");
  const std::string prvaTabela =
      tabela({"GRUPE      \t2\t0\t1\t", "AKTIVNOSTI \t4\t2\t1\t", "PO061GRP \t5\t4\t0\t", "HC-ji      \t\t6\t1\t5\t",
              "PO061SPG \t3\t2\t1\t", "PO065HC0 \t3\t2\t0\t", "PO055SHC \t5\t4\t1\t", "KA062NHC \t3\t1\t1\t1",
              "KA055LAB \t2\t1\t1\t", "KA062NHH \t2\t0\t1\t1"});
  EXPECT_EQ(testsupport::readAll(dir_.file("napGrupe.txt")), "Ni storitve S002\r\nNi storitve S002\r\n" + prvaTabela);
  const std::string log = testsupport::readAll(dir_.path() + "/log/ARDO_SYS.LOG");
  EXPECT_NE(log.find(" REFRESH GRUPE : " + prvaTabela), std::string::npos) << log;

  // With the service at the target the same files go through cleanly.
  q("TARGET", "INSERT INTO omra.ka011nhc (sifra011, code_011, opis_011, stat_011) VALUES (1102, 'S002', 'Storitev', '1')");
  const Izid druga = zazeni("CONNECT OMRA OMRA_SAMPLE TARGET\r\nREFRESH GRUPE\r\n");
  EXPECT_EQ(druga.koda, cli::kExitClean) << druga.err;
  EXPECT_EQ(q("TARGET", "select napakekvt from ardo_util.ardo_kvt where vrstakvt='GRUPE' order by datumkvt, napakekvt"),
            "D|N");
  EXPECT_EQ(izklopljeniTrigerji(), "");
  const std::string drugaTabela =
      tabela({"GRUPE      \t2\t0\t0\t", "AKTIVNOSTI \t4\t0\t0\t", "PO061GRP \t5\t0\t0\t", "HC-ji      \t\t6\t0\t6\t",
              "PO061SPG \t3\t0\t0\t", "PO065HC0 \t3\t0\t0\t", "PO055SHC \t5\t0\t0\t", "KA062NHC \t3\t1\t0\t",
              "KA055LAB \t2\t0\t0\t", "KA062NHH \t2\t1\t0\t"});
  EXPECT_EQ(testsupport::readAll(dir_.file("napGrupe.txt")), drugaTabela);
  EXPECT_EQ(q("TARGET", "select count(*) from omra.ka062nhh where sifra011=1102"), "1");
}

// A refresh whose files are missing names the file, changes nothing and fails; a later script line does not run.
TEST_F(GrupeScenarij, MissingTransferFileFailsTheScript) {
  fs::remove(prenos_ + "xgo55shc.dbf");
  const Izid izid = zazeni("CONNECT OMRA OMRA_SAMPLE TARGET\r\nREFRESH GRUPE\r\n"
                           "SQL \"insert into ka011nhc (sifra011, code_011) values (9999, 'ZZ')\"\r\n");
  EXPECT_EQ(izid.koda, cli::kExitErrors) << izid.err;
  EXPECT_NE(izid.err.find("xgo55shc.dbf ne obstaja"), std::string::npos) << izid.err;
  EXPECT_EQ(q("TARGET", "select count(*) from ardo_util.ardo_kvt"), "0");
  EXPECT_FALSE(fs::exists(dir_.file("napGrupe.txt")));
  EXPECT_EQ(q("TARGET", "select count(*) from omra.ka011nhc where code_011='ZZ'"), "0");
  EXPECT_EQ(izklopljeniTrigerji(), "");
}

}  // namespace
