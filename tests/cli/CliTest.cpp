// velaris-cli in-process: options, exit codes 0/1/2, messages on standard error, and no password in any
// output, log or settings file.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/Cli.h"
#include "cli/HeadlessUi.h"
#include "core/ADialogs.h"
#include "support/SampleDatabases.h"
#include "support/TempDir.h"

namespace {

struct Outcome {
  int code;
  std::string out, err;
};

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::writeCp1250(
        dir_.file("VELARIS.INI"),
        "[KVT]\r\nCURR_SAVE_DIR=" + dir_.path() + "/kvt/\r\nCURR_DIR_LOG=" + dir_.path() + "/log/\r\n");
  }
  Outcome run(std::vector<std::string> params, bool withDatabase = true) {
    std::vector<std::string> args = {"--ini", dir_.file("VELARIS.INI"), "--secrets", dir_.file("secrets.ini")};
    if (withDatabase) {
      if (dataDir_.empty()) dataDir_ = testsupport::servedDatabases(dir_.path());
      args.insert(args.end(), {"--data-dir", dataDir_});
    }
    args.insert(args.end(), params.begin(), params.end());
    std::ostringstream out, err;
    cli::CliEnvironment env;
    env.programDir = dir_.path();
    const int code = cli::run(args, out, err, env);
    return {code, out.str(), err.str()};
  }
  // Each script gets a file of its own, so that several may be written before they run.
  std::string script(const std::string& text) {
    const std::string name = dir_.file("s" + std::to_string(++scripts_) + ".txt");
    testsupport::writeCp1250(name, text);
    return "@" + name;
  }

  testsupport::TempDir dir_;
  std::string dataDir_;
  int scripts_ = 0;
};

TEST_F(CliTest, HelpVersionAndBadOptions) {
  std::ostringstream out, err;
  EXPECT_EQ(cli::run({"--help"}, out, err, {}), cli::kExitClean);
  EXPECT_NE(out.str().find("Exit codes"), std::string::npos);
  out.str("");
  EXPECT_EQ(cli::run({"--version"}, out, err, {}), cli::kExitClean);
  EXPECT_EQ(out.str().rfind("velaris-cli ", 0), 0u);
  EXPECT_EQ(cli::run({}, out, err, {}), cli::kExitNothingRan);
  EXPECT_EQ(cli::run({"--bogus", "x"}, out, err, {}), cli::kExitNothingRan);
  EXPECT_EQ(cli::run({"--ini"}, out, err, {}), cli::kExitNothingRan);
  EXPECT_TRUE(err.str().find("unknown option --bogus") != std::string::npos);
}

TEST_F(CliTest, CleanRunIsZero) {
  const Outcome o = run({script("CONNECT OMRA OMRA_SAMPLE SOURCE\r\nSQL \"insert into scen_t values ('x')\"\r\n")});
  EXPECT_EQ(o.code, cli::kExitClean) << o.err;
  EXPECT_EQ(testsupport::sql(dataDir_, "SOURCE", "select kdo from omra.scen_t"), "x");
}

TEST_F(CliTest, FailuresOnTheWayGiveOne) {
  const std::string lines[] = {
      "SQL \"insert into no_such_table values (1)\"",
      "REFRESH OBR",
      "CONNECT OMRA BADPASS SOURCE",
  };
  for (const std::string& line : lines) {
    const Outcome o = run({script("CONNECT OMRA OMRA_SAMPLE SOURCE\r\n" + line + "\r\n")});
    EXPECT_EQ(o.code, cli::kExitErrors) << line << "\n" << o.err;
  }
  const Outcome o = run({script("CONNECT OMRA OMRA_SAMPLE SOURCE\r\nSQL \"insert into no_such_table values (1)\"\r\n"
                                "SQL \"insert into scen_t values ('after')\"\r\n")});
  EXPECT_NE(o.err.find("NAPAKA pri izvajanju: insert into no_such_table values (1)"), std::string::npos);
  EXPECT_EQ(testsupport::sql(dataDir_, "SOURCE", "select kdo from omra.scen_t"), "after");
}

TEST_F(CliTest, NothingRunsGivesTwo) {
  struct Case {
    std::vector<std::string> params;
    const char* why;
    const char* stderrHas;
  };
  const Case cases[] = {
      {{"@" + dir_.file("missing.txt")}, "unreadable script", "Napaka pri branju skripte"},
      {{script("CONNECT OMRA BADPASS SOURCE\r\n")}, "wrong password", "NEDOVOLJEN DOSTOP"},
      {{script("CONNECT OMRA OMRA_SAMPLE NOSUCH\r\n")}, "unknown alias", "NEDOVOLJEN DOSTOP"},
      {{script("SQL \"select 1 from dual\"\r\n")}, "no password to log in with", "needs a person"},
      {{"REPLIKACIJA"}, "one-line form without a login", "needs a person"},
  };
  for (const Case& c : cases) {
    const Outcome o = run(c.params);
    EXPECT_EQ(o.code, cli::kExitNothingRan) << c.why << "\n" << o.err;
    EXPECT_NE(o.err.find(c.stderrHas), std::string::npos) << c.why << "\n" << o.err;
  }
  testsupport::writeCp1250(dir_.file("secrets.ini"), "[SCRAMBLE]\r\nMASK=short\r\n");
  const Outcome o = run({script("CONNECT OMRA OMRA_SAMPLE SOURCE\r\n")});
  EXPECT_EQ(o.code, cli::kExitNothingRan);
  EXPECT_NE(o.err.find("MASK must be 15 characters"), std::string::npos);
}

TEST_F(CliTest, APasswordCodeThatChoosesNothingNeverReachesTheDatabase) {
  // No stored password and no built-in code "x": the login waits for a person, so the headless run stops
  // without trying "X" as a password.
  const Outcome o = run({script("CONNECT OMRA x SOURCE\r\n")});
  EXPECT_EQ(o.code, cli::kExitNothingRan);
  EXPECT_NE(o.err.find("needs a person"), std::string::npos) << o.err;
  EXPECT_EQ(o.err.find("NEDOVOLJEN DOSTOP"), std::string::npos) << o.err;
}

TEST_F(CliTest, OneLineFormConnectsAndRuns) {
  const Outcome o = run({"CONNECT", "OMRA", "OMRA_SAMPLE", "SOURCE"});
  EXPECT_EQ(o.code, cli::kExitClean) << o.err;
}

TEST_F(CliTest, PasswordsNeverAppearInOutputLogOrSettings) {
  testsupport::writeCp1250(
      dir_.file("secrets.ini"),
      "[LOGIN]\r\nCODE1=!\r\nPASSWORD1=OMRA_SAMPLE\r\nCODE2=$\r\nPASSWORD2=SECRET2X\r\nCODE3=%\r\n"
      "PASSWORD3=SECRET3XX\r\nCODE4=&\r\nPASSWORD4=SECRET4XX\r\n");
  const Outcome o = run({script("CONNECT OMRA ! SOURCE\r\nCONNECT OMRA OMRA_SAMPLE SOURCE\r\nCONNECT OMRA WRONGPW1 "
                                "SOURCE\r\nCONNECT OMRA OMRA_SAMPLE SOURCE\r\nLARGERB\r\n")});
  EXPECT_EQ(o.code, cli::kExitErrors) << o.err;  // the wrong password
  for (const char* secret : {"OMRA_SAMPLE", "WRONGPW1", "SECRET2X"}) {
    EXPECT_EQ(o.err.find(secret), std::string::npos) << secret;
    EXPECT_EQ(o.out.find(secret), std::string::npos) << secret;
    EXPECT_EQ(testsupport::readAll(dir_.file("VELARIS.INI")).find(secret), std::string::npos) << secret;
  }
}

TEST_F(CliTest, HeadlessAnswersSoTheRunGoesOnAndInterruptSetsTheCancelFlag) {
  std::ostringstream err;
  cli::HeadlessUi ui(err);
  using namespace core;
  EXPECT_EQ(ui.messageDlg(buildMessageDialog("t", "Napaka. Nadaljujem?", MsgDlgType::mtWarning, mbYes | mbNo)), mrYes);
  EXPECT_EQ(ui.messageDlg(buildMessageDialog("t", "Konec.       PREGLED?", MsgDlgType::mtInformation, mbYes | mbNo)),
            mrNo);
  EXPECT_EQ(ui.messageDlg(buildMessageDialog("t", "x", MsgDlgType::mtError, mbOK | mbCancel)), mrOk);
  EXPECT_NE(err.str().find("Konec.       PREGLED? [Ne]"), std::string::npos);
  bool pKonec = false;
  ui.setInterruptHandler([&] { pKonec = true; });
  cli::HeadlessUi::resetInterrupts();
  ui.processEvents();
  EXPECT_FALSE(pKonec);
  cli::HeadlessUi::interrupt();
  ui.processEvents();
  EXPECT_TRUE(pKonec);
  cli::HeadlessUi::resetInterrupts();
}

}  // namespace
