// Scenario: velaris-cli runs a script of CONNECT, SQL, LARGERB and REPLIKACIJA lines unattended against an
// embedded database that hosts two installations, once per installation, and the effects show in both
// schemas, in the run-log and on standard error; the same run through the built program gives its exit code.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "cli/Cli.h"
#include "support/SampleDatabases.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class CliScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDir_ = testsupport::servedDatabases(dir_.path());
    testsupport::writeCp1250(dir_.file("VELARIS.INI"),
                             "[KVT]\r\nCURR_SAVE_DIR=" + dir_.path() + "\\kvt\\\r\nCURR_DIR_LOG=" +
                                 dir_.path() + "\\log\\\r\nCURR_REPL_SAVE_DIR=" + dir_.path() +
                                 "\\repl\\\r\nCURR_REPL_DIR_LOG=" + dir_.path() + "\\repl\\log\\\r\n");
    // The marker file is looked up in the working directory.
    testsupport::writeCp1250(dir_.file("vecInstalacij"), "MULTI=TRUE\r\n");
    testsupport::writeCp1250(dir_.file("MU_nightly.txt"),
                             "CONNECT OMRA OMRA_SAMPLE XXXXXD\r\n"
                             "# the first line logs in; every installation runs the whole script\r\n"
                             "LARGERB\r\n"
                             "SQL \"insert into scen_t (kdo) values (user)\"\r\n"
                             "/LAB1_SQL \"insert into scen_t (kdo) values ('lab1')\"\r\n"
                             "/LAB9_SQL \"insert into scen_t (kdo) values ('lab9')\"\r\n"
                             "REPLIKACIJA\r\n"
                             "SQL \"update scen_t set kdo = kdo || '+' where kdo = 'lab1'\"\r\n");
    previous_ = fs::current_path();
    fs::current_path(dir_.path());
  }
  void TearDown() override { fs::current_path(previous_); }
  std::vector<std::string> args() const {
    return {"--ini", dir_.file("VELARIS.INI"), "--secrets", dir_.file("none.ini"), "--data-dir", dataDir_,
            "@MU_nightly.txt", "NULL", "MULTI", "LAB1,LAB2"};
  }
  std::string q(const std::string& sql) { return testsupport::sql(dataDir_, "MULTI", sql); }

  testsupport::TempDir dir_;
  std::string dataDir_;
  fs::path previous_;
};

TEST_F(CliScenario, ScriptRunsOncePerInstallationInProcess) {
  std::ostringstream out, err;
  const int code = cli::run(args(), out, err, {});
  EXPECT_EQ(code, cli::kExitClean) << err.str();
  // Each installation's schema user wrote into its own schema; the include list let LAB1 run, not LAB9.
  EXPECT_EQ(q("select kdo from omra.scen_t order by kdo"), "OMRA|lab1+");
  EXPECT_EQ(q("select kdo from omra2.scen_t order by kdo"), "OMRA2|lab1+");
  const std::string e = err.str();
  EXPECT_NE(e.find("installation 1 of 2: MULTI (OMRA)"), std::string::npos) << e;
  EXPECT_NE(e.find("installation 2 of 2: MULTI (OMRA2)"), std::string::npos) << e;
  EXPECT_NE(e.find("CONNECT OMRA ***** XXXXXD"), std::string::npos) << e;
  EXPECT_EQ(e.find("OMRA_SAMPLE"), std::string::npos);
  EXPECT_EQ(e.find("OMRA2_SAMPLE"), std::string::npos);
  EXPECT_EQ(e.find("ERROR ON PUTING LARGE RB"), std::string::npos) << e;
  // LARGERB switched the segment on in each run and the runner switched it off at the end of each.
  EXPECT_EQ(q("select status from sys.velaris_rb_segments where segment_name='LARGERB'"), "OFFLINE");
}

TEST_F(CliScenario, BuiltProgramEndsWithTheExitCodes) {
  std::string cmd = std::string(VELARIS_CLI_PATH);
  for (const std::string& a : args()) cmd += " '" + a + "'";
  const int status = std::system((cmd + " 2>" + dir_.file("err.txt")).c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), cli::kExitClean) << testsupport::readAll(dir_.file("err.txt"));
  EXPECT_EQ(q("select count(*) from omra2.scen_t"), "2");

  testsupport::writeCp1250(dir_.file("MU_nightly.txt"),
                           "CONNECT OMRA OMRA_SAMPLE MULTI\r\nSQL \"drop table nothing\"\r\n");
  const int failed = std::system((cmd + " 2>" + dir_.file("err.txt")).c_str());
  EXPECT_EQ(WEXITSTATUS(failed), cli::kExitErrors);
  EXPECT_NE(testsupport::readAll(dir_.file("err.txt")).find("NAPAKA pri izvajanju: drop table nothing"),
            std::string::npos);
  fs::remove(dir_.file("MU_nightly.txt"));
  EXPECT_EQ(WEXITSTATUS(std::system((cmd + " 2>/dev/null").c_str())), cli::kExitNothingRan);
}

}  // namespace
