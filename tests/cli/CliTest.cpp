// velaris-cli in-process: options, exit codes 0/1/2, messages on standard error, and no password in any
// output, log or settings file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/Cli.h"
#include "cli/HeadlessUi.h"
#include "connect/Secrets.h"
#include "connect/aKript.h"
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
    env.programFile = dir_.file("velaris-cli");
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

// The password of the one-line form is overwritten in the process's own argument strings (what
// /proc/<pid>/cmdline and ps show) once it has been copied; nothing else is touched, and --help says why
// the script form is better.
TEST(ScrubPassword, OnlyThePasswordOfTheOneLineConnect) {
  struct Case {
    std::vector<std::string> args;  // without the program name
    int password;                   // index into args of the password, -1 when there is none
  };
  const Case cases[] = {
      {{"CONNECT", "OMRA", "Tajno#1", "TARGET"}, 2},
      {{"connect", "OMRA", "Tajno#1", "TARGET", "/tmp/prenos"}, 2},
      {{"--ini", "v.ini", "--secrets", "s.ini", "--data-dir", "d", "--", "CONNECT", "OMRA", "Tajno#1", "T"}, 9},
      {{"--data-dir", "CONNECT", "CONNECT", "OMRA", "Tajno#1"}, 4},
      {{"CONNECT", "OMRA"}, -1},
      {{"@skripta.txt", "CONNECT", "OMRA", "Tajno#1"}, -1},
      {{"SQL", "OMRA", "Tajno#1"}, -1},
      {{"--bogus", "CONNECT", "OMRA", "Tajno#1"}, -1},
  };
  for (const Case& c : cases) {
    std::vector<std::string> storage = {"velaris-cli"};
    storage.insert(storage.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    for (std::string& a : storage) argv.push_back(a.data());
    argv.push_back(nullptr);
    cli::scrubPassword(static_cast<int>(storage.size()), argv.data());
    for (std::size_t i = 0; i < c.args.size(); ++i) {
      const bool geslo = static_cast<int>(i) == c.password;
      EXPECT_EQ(std::string(argv[i + 1]), geslo ? std::string(c.args[i].size(), 'x') : c.args[i])
          << c.args.front() << " argument " << i;
    }
  }
  std::ostringstream out, err;
  EXPECT_EQ(cli::run({"--help"}, out, err, {}), cli::kExitClean);
  EXPECT_NE(out.str().find("prefer a script file only its owner can read"), std::string::npos) << out.str();
}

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

// A script saved with a UTF-8 byte-order mark logs in and is read as UTF-8; without one it is windows-1250.
TEST_F(CliTest, ScriptWithAByteOrderMarkIsReadAsUtf8) {
  const std::string name = dir_.file("bom.txt");
  std::ofstream(name, std::ios::binary) << "\xEF\xBB\xBF" "CONNECT OMRA OMRA_SAMPLE SOURCE\r\n"
                                           "SQL \"insert into scen_t values ('\xC5\xA0ola')\"\r\n";
  const Outcome o = run({"@" + name});
  EXPECT_EQ(o.code, cli::kExitClean) << o.err;
  EXPECT_EQ(testsupport::sql(dataDir_, "SOURCE", "select kdo from omra.scen_t"), "Šola");
  const Outcome o2 = run({script("CONNECT OMRA OMRA_SAMPLE SOURCE\r\nSQL \"insert into scen_t values ('Čas')\"\r\n")});
  EXPECT_EQ(o2.code, cli::kExitClean) << o2.err;
  EXPECT_EQ(testsupport::sql(dataDir_, "SOURCE", "select kdo from omra.scen_t order by kdo"), "Čas|Šola");
}

// A line of a megabyte runs whole but is echoed cut, with a mark saying how long it was.
TEST_F(CliTest, LongLinesAreEchoedCutAndRunWhole) {
  const std::string stavek = "insert into scen_t values ('long')" + std::string(1 << 20, ' ');
  const Outcome o = run({script("CONNECT OMRA OMRA_SAMPLE SOURCE\r\nSQL \"" + stavek + "\"\r\n")});
  EXPECT_EQ(o.code, cli::kExitClean) << o.err.substr(0, 2000);
  EXPECT_EQ(testsupport::sql(dataDir_, "SOURCE", "select kdo from omra.scen_t"), "long");
  EXPECT_LT(o.err.size(), 4000u);
  EXPECT_NE(o.err.find("… [cut, " + std::to_string(stavek.size() + 6) + " characters]"), std::string::npos)
      << o.err.substr(0, 2000);
}

// The summary counts failures, one line each, and the count is the number of lines listed: a failed
// statement and a task that stopped on its input (a transfer file that is not there), which ends the script.
TEST_F(CliTest, SummaryListsEachFailure) {
  const Outcome o = run({script("CONNECT OMRA OMRA_SAMPLE SOURCE\r\nSQL \"insert into no_such_table values (1)\"\r\n"
                                "REFRESH GRUPE023\r\n")});
  EXPECT_EQ(o.code, cli::kExitErrors);
  EXPECT_NE(o.err.find("velaris-cli: 2 failure(s); an error ended the script early:\n"
                       "velaris-cli:   NAPAKA pri izvajanju: insert into no_such_table values (1)\n"
                       "velaris-cli:   Datoteka " + dir_.path() + "/kvt/xgk23grp.dbf ne obstaja\n"),
            std::string::npos)
      << o.err;
}

// Without a CONNECT on the first line the login takes CURR_USER and CURR_SERVER of the settings file and, with
// CURR_SHRANI=ECM1, the password stored for them: the run logs in by itself.
TEST_F(CliTest, StoredPasswordLogsInWithoutAConnectLine) {
  connect::KriptKljuc key;
  key.maska = "Qw3#xZ9!mK2@pL7";
  key.odmiki = {5, -3, 12, 0, 7, -1, 20, 3, -8, 15, 1, 9, -5, 30, 2};
  testsupport::writeCp1250(dir_.file("secrets.ini"), "[SCRAMBLE]\r\nMASK=\"Qw3#xZ9!mK2@pL7\"\r\n"
                                               "OFFSETS=5,-3,12,0,7,-1,20,3,-8,15,1,9,-5,30,2\r\n");
  testsupport::writeCp1250(dir_.file("VELARIS.INI"), "[KVT]\r\nCURR_USER=OMRA\r\nCURR_SERVER=SOURCE\r\nCURR_SAVE_DIR=" +
                                                   dir_.path() + "/kvt/\r\nCURR_DIR_LOG=" + dir_.path() +
                                                   "/log/\r\n[VELARIS]\r\nCURR_SHRANI=ECM1\r\n");
  connect::TKript(key, dir_.file("VELARIS.INI")).shraniGeslo("SOURCE", "OMRA", "", testsupport::kOmraPassword);
  const Outcome o = run({script("SQL \"insert into scen_t values ('stored')\"\r\n")});
  EXPECT_EQ(o.code, cli::kExitClean) << o.err;
  EXPECT_EQ(testsupport::sql(dataDir_, "SOURCE", "select kdo from omra.scen_t"), "stored");

  // The same stored entry without the secrets file: the message says where the file was looked for.
  std::filesystem::remove(dir_.file("secrets.ini"));
  const Outcome none = run({script("SQL \"insert into scen_t values ('no')\"\r\n")});
  EXPECT_EQ(none.code, cli::kExitNothingRan) << none.err;
  EXPECT_NE(none.err.find("(no secrets file at " + dir_.file("secrets.ini") + ")"), std::string::npos) << none.err;
}

// A one-character password text that chooses nothing says where the password codes were looked for; on a
// later CONNECT the previous login's password is used (and said so).
TEST_F(CliTest, PasswordCodeThatChoosesNothingNamesTheSecretsFile) {
  const Outcome o = run({script("CONNECT OMRA x SOURCE\r\n")});
  EXPECT_EQ(o.code, cli::kExitNothingRan);
  EXPECT_NE(o.err.find("chose no password: there are no password codes (no secrets file at " +
                       dir_.file("secrets.ini") + ")"),
            std::string::npos)
      << o.err;
  testsupport::writeCp1250(dir_.file("secrets.ini"),
                     "[LOGIN]\r\nCODE1=!\r\nPASSWORD1=P1XX\r\nCODE2=$\r\nPASSWORD2=P2XX\r\nCODE3=%\r\n"
                     "PASSWORD3=P3XX\r\nCODE4=&\r\nPASSWORD4=P4XX\r\n");
  const Outcome later = run({script("CONNECT OMRA OMRA_SAMPLE SOURCE\r\nCONNECT OMRA x SOURCE\r\n"
                                    "SQL \"insert into scen_t values ('again')\"\r\n")});
  EXPECT_EQ(later.code, cli::kExitClean) << later.err;
  EXPECT_NE(later.err.find("it is none of the password codes (secrets file " + dir_.file("secrets.ini") +
                           ") and no password is stored for that user; the previous login's password is used"),
            std::string::npos)
      << later.err;
  EXPECT_EQ(testsupport::sql(dataDir_, "SOURCE", "select kdo from omra.scen_t"), "again");
  EXPECT_EQ(later.err.find("OMRA_SAMPLE"), std::string::npos);
}

// Ctrl+C (counted by the signal handler) stops the run at the next processing of events: nothing more runs,
// and the run ends as an interrupted one, not a clean one.
TEST_F(CliTest, InterruptEndsTheRunWith130) {
  cli::HeadlessUi::resetInterrupts();
  cli::HeadlessUi::interrupt();
  const Outcome o = run({script("CONNECT OMRA OMRA_SAMPLE SOURCE\r\nSQL \"insert into scen_t values ('x')\"\r\n")});
  cli::HeadlessUi::resetInterrupts();
  EXPECT_EQ(o.code, cli::kExitInterrupted) << o.err;
  EXPECT_NE(o.err.find("velaris-cli: Prekinjeno.\n"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("velaris-cli: interrupted: the run was stopped on request (Prekini)"), std::string::npos) << o.err;
  EXPECT_EQ(testsupport::sql(dataDir_, "SOURCE", "select count(*) from omra.scen_t"), "0");
}

}  // namespace
