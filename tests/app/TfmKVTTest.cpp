// TfmKVT against served databases: start-up and first activation, the login flow and its failures, the
// script runner's commands, the once-per-installation loop, and that no password leaks.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "app/Startup.h"
#include "app/main.h"
#include "base/Env.h"
#include "base/Ini.h"
#include "core/LoginDialog.h"
#include "core/ScriptedUi.h"
#include "connect/Secrets.h"
#include "general/Struktura.h"
#include "support/Child.h"
#include "support/SampleDatabases.h"
#include "support/TempDir.h"

namespace {

using namespace app;

class TfmKVTTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDir_ = testsupport::servedDatabases(dir_.path());
    testsupport::writeCp1250(
        dir_.file("VELARIS.INI"),
        "[KVT]\r\nCURR_SAVE_DIR=" + dir_.path() + "/kvt/\r\nCURR_DIR_LOG=" + dir_.path() + "/log/\r\n");
  }
  std::unique_ptr<TfmKVT> make(connect::DeploymentSecrets secrets = {}) {
    core::KvtOptions o;
    o.iniPath = dir_.file("VELARIS.INI");
    o.workDir = dir_.path();
    o.database.dataDir = dataDir_;
    o.database.syncEveryCommit = false;
    o.version = "9.9";
    o.programDate = "01.01.2026";
    return std::make_unique<TfmKVT>(ui_, o, std::move(secrets));
  }
  // Start-up as a front end drives it: create, activate, and run the auto-start timer when it is enabled.
  std::unique_ptr<TfmKVT> start(const std::vector<std::string>& params, connect::DeploymentSecrets secrets = {}) {
    auto k = make(std::move(secrets));
    k->FormCreate(params);
    k->FormActivate();
    if (k->tiAutoStartEnabled()) k->tiAutoStartTimer();
    return k;
  }
  std::string script(const std::string& name, const std::string& text) {
    testsupport::writeCp1250(dir_.file(name), text);
    return "@" + dir_.file(name);
  }
  std::string q(const std::string& alias, const std::string& sql) {
    return testsupport::sql(dataDir_, alias, sql);
  }

  // Transfer files prepared on SOURCE for a refresh on MULTI: the general tables PR170DK0 (one tax rate) and
  // KR031ORG (one department) from the sample structure files, and the code lists (none). With
  // `numberingGivesZero`, PR170DK0's structure then numbers new rows with a query that gives 0.
  void prepareTransfer(bool numberingGivesZero) {
    namespace fs = std::filesystem;
    const std::string kvt = dir_.path() + "/kvt/";
    fs::create_directories(kvt);
    for (const char* t : {"KR031ORG", "PR170DK0"})
      for (const char* ext : {".str", ".DBF"})
        fs::copy_file(std::string(VELARIS_SOURCE_DIR) + "/schema/strukture/" + t + ext, kvt + t + ext,
                      fs::copy_options::overwrite_existing);
    q("SOURCE", "insert into omra.kr031org (sifra031, code_031, desc_031, stat_031) values (1, 'LAB', 'Lab', '1')");
    q("SOURCE", "insert into omra.pr170dk0 (sifra170, code_170, desc_170, stop_170, stat_170) "
                "values (1, 'DDV22', 'Splošna', 22, '1')");
    auto k = start({script("prepare.txt", "CONNECT OMRA OMRA_SAMPLE SOURCE\r\nPREPARE PR170DK0,KR031ORG,SKS\r\n")});
    ASSERT_EQ(k->opisiNapak(), std::vector<std::string>{});
    if (numberingGivesZero)
      testsupport::writeCp1250(kvt + "PR170DK0.str",
                         "TABELA=OMRA.PR170DK0\r\nKLJUC=CODE_170 VARCHAR2\r\n"
                         "AUTO=SIFRA170 select nvl(max(sifra170),0)*0 naslednji from omra.pr170dk0\r\nSTRUKTURA\r\n"
                         "SIFRA170,,INTEGER,10,0,,,\r\nCODE_170,,VARCHAR2,10,,,,\r\nDESC_170,U,VARCHAR2,60,,,,\r\n"
                         "STOP_170,U,NUMBER,6,2,,,\r\nSTAT_170,U,CHAR,1,,,,\r\n");
    ui_.events.clear();
  }
  static constexpr const char* kRefreshScript =
      "CONNECT OMRA OMRA_SAMPLE MULTI\r\nREFRESH PR170DK0,KR031ORG\r\nSQL \"insert into scen_t values ('after')\"\r\n"
      "REFRESH SKS\r\n";

  testsupport::TempDir dir_;
  core::ScriptedUi ui_;
  std::string dataDir_;
};

TEST_F(TfmKVTTest, ScriptRunsItsCommandsAndClosesTheProgram) {
  const std::string s = script("s.txt",
                               "CONNECT omra omra_sample source\r\n"
                               "# SQL \"insert into scen_t values ('comment')\"\r\n"
                               "SQL \"insert into scen_t values ('one')\"\r\n"
                               "sql \"insert into no_such_table values (1)\"\r\n"
                               "/LAB1_SQL \"insert into scen_t values ('lab1')\"\r\n"
                               "/LAB3_SQL \"insert into scen_t values ('lab3')\"\r\n"
                               "FOO bar\r\n"
                               " SQL \"insert into scen_t values ('blank')\"\r\n"
                               "LARGERB\r\n");
  auto k = start({s, "NULL", "NULL", "LAB1,LAB2"});
  EXPECT_TRUE(k->zaprto());
  EXPECT_EQ(q("SOURCE", "select kdo from omra.scen_t order by kdo"), "lab1|one");
  EXPECT_TRUE(ui_.shown("NAPAKA pri izvajanju: insert into no_such_table values (1)"));
  EXPECT_EQ(k->napakeTeka(), 1);
  EXPECT_TRUE(k->p_kvtShrani);
  // LARGERB without OFF is switched off again at the end of the script.
  EXPECT_FALSE(k->mmActivateLargeRB.checked());
  EXPECT_FALSE(ui_.shown("ERROR ON PUTING LARGE RB ONLINE"));
  EXPECT_EQ(k->Caption.text(), k->pOrgMainCaption + "       OMRA@SOURCE");
  EXPECT_EQ(k->pOrgMainCaption, "OSVEŽEVANJE TABEL     Ver.9.9 (01.01.2026) ");
  // The runner's progress never shows the password.
  EXPECT_EQ(ui_.allText().find("OMRA_SAMPLE"), std::string::npos);
}

TEST_F(TfmKVTTest, WrongPasswordOrAliasEndsTheProgramAtFirstActivation) {
  const std::pair<const char*, const char*> cases[] = {{"CONNECT OMRA WRONGPW SOURCE", "wrong password"},
                                                       {"CONNECT OMRA OMRA_SAMPLE NOSUCHDB", "unknown alias"},
                                                       {"CONNECT NOBODY OMRA_SAMPLE SOURCE", "unknown user"}};
  for (const auto& [line, why] : cases) {
    ui_.events.clear();
    auto k = start({script("s.txt", std::string(line) + "\r\nSQL \"insert into scen_t values ('x')\"\r\n")});
    EXPECT_TRUE(k->zaprto()) << why;
    EXPECT_FALSE(k->osOracle.connected()) << why;
    EXPECT_FALSE(k->tiAutoStartEnabled()) << why;
    EXPECT_TRUE(ui_.shown("NEDOVOLJEN DOSTOP")) << why;
    EXPECT_EQ(ui_.allText().find("WRONGPW"), std::string::npos) << why;
  }
  EXPECT_EQ(q("SOURCE", "select count(*) from omra.scen_t"), "0");
}

TEST_F(TfmKVTTest, UnreadableScriptStopsBeforeTheLogin) {
  auto k = start({"@" + dir_.file("missing.txt")});
  EXPECT_TRUE(k->skriptaNeberljiva());
  EXPECT_TRUE(ui_.texts("login").empty());
  EXPECT_FALSE(ui_.texts("message").empty());
}

// A FIFO in place of the settings file, the secrets file, a structure file or the script is refused with a
// clear error at once: every reader opens regular files only, so nothing waits for a writer that never comes.
TEST_F(TfmKVTTest, FifosInPlaceOfInputFilesAreRefusedNotWaitedOn) {
  const std::string fifo = dir_.file("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* file;
    std::function<std::string()> read;  // the error the reader reported ("" when it reported none)
  };
  const std::vector<Case> cases = {
      {"settings file",
       [&] {
         core::KvtOptions o;
         o.iniPath = fifo;
         core::ScriptedUi ui;
         core::KvtState kvt(ui, o);
         kvt.preberiNastavitveIzDatoteke();
         return ui.allText();
       }},
      {"secrets file",
       [&] {
         connect::DeploymentSecrets secrets;
         std::string error;
         return connect::loadSecrets(fifo, nullptr, &secrets, &error) ? std::string() : error;
       }},
      {"structure file",
       [&] {
         try {
           general::beriStrukturnoDatoteko(*base::Env::defaultEnv(), fifo);
           return std::string();
         } catch (const std::exception& e) {
           return std::string(e.what());
         }
       }},
      {"script",
       [&] {
         auto k = start({"@" + fifo});
         return k->skriptaNeberljiva() && ui_.texts("login").empty() ? ui_.allText() : std::string();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const testsupport::ChildEnd end = testsupport::runInChild([&] {
      const std::string error = c.read();
      std::fprintf(stderr, "%s: %s\n", c.file, error.c_str());
      const bool clear = error.find("not a regular file") != std::string::npos ||
                         error.find("Napaka pri branju: " + fifo) != std::string::npos;
      return clear ? 0 : 1;
    });
    EXPECT_TRUE(end.exited) << "the reader blocked (signal " << end.signal << ")";
    EXPECT_EQ(end.code, 0);
  }
}

TEST_F(TfmKVTTest, OneCharacterCodeSelectsTheDeploymentPassword) {
  connect::DeploymentSecrets secrets;
  secrets.codes = {{"!", "WRONG1"}, {"$", "OMRA_SAMPLE"}, {"%", "X"}, {"&", "Y"}};
  auto k = start({script("s.txt", "CONNECT OMRA $ SOURCE\r\nSQL \"insert into scen_t values ('code')\"\r\n")},
                 secrets);
  EXPECT_TRUE(k->zaprto());
  EXPECT_EQ(k->napakeTeka(), 0);
  EXPECT_EQ(q("SOURCE", "select kdo from omra.scen_t"), "code");
  // A one-character text that is not a code and has nothing stored: the login needs a person.
  ui_.events.clear();
  auto k2 = start({script("s.txt", "CONNECT OMRA x SOURCE\r\n")}, secrets);
  EXPECT_FALSE(k2->osOracle.connected());
  EXPECT_FALSE(k2->pautoG);
}

TEST_F(TfmKVTTest, SourceAndDestinationBasesReplaceTheXAliases) {
  auto k = start({script("s.txt",
                         "CONNECT OMRA OMRA_SAMPLE XXXXXS\r\nSQL \"insert into scen_t values ('src')\"\r\n"
                         "CONNECT OMRA OMRA_SAMPLE XXXXXD\r\nSQL \"insert into scen_t values ('dst')\"\r\n"),
                  "SOURCE", "MULTI"});
  EXPECT_EQ(k->napakeTeka(), 0);
  EXPECT_EQ(q("SOURCE", "select kdo from omra.scen_t"), "src");
  EXPECT_EQ(q("MULTI", "select kdo from omra.scen_t"), "dst");
}

TEST_F(TfmKVTTest, FailedConnectInTheScriptIsCountedAndTheScriptGoesOn) {
  auto k = start({script("s.txt",
                         "CONNECT OMRA OMRA_SAMPLE SOURCE\r\nCONNECT OMRA BADPASS SOURCE\r\n"
                         "CONNECT OMRA OMRA_SAMPLE SOURCE\r\nSQL \"insert into scen_t values ('after')\"\r\n")});
  EXPECT_TRUE(k->zaprto());
  EXPECT_EQ(k->napakeTeka(), 1);
  EXPECT_EQ(q("SOURCE", "select kdo from omra.scen_t"), "after");
}

TEST_F(TfmKVTTest, ARefreshWithoutItsTransferFilesEndsTheScript) {
  auto k = start({script("s.txt", "CONNECT OMRA OMRA_SAMPLE SOURCE\r\nREFRESH GRUPE023,\r\nPREPARE GRUPE\r\n")});
  // REFRESH GRUPE023 runs and says which file is missing; a later line may rely on it, so nothing more runs.
  EXPECT_FALSE(ui_.shown("Naloga ni na voljo: REFRESH GRUPE023"));
  EXPECT_NE(ui_.allText().find("xgk23grp.dbf ne obstaja"), std::string::npos);
  EXPECT_TRUE(k->skriptaKoncana());
  EXPECT_EQ(ui_.allText().find("xgk61grp.dbf"), std::string::npos);
  EXPECT_EQ(k->napakeTeka(), 1);
  EXPECT_FALSE(k->p_autoPrepare);
}

TEST_F(TfmKVTTest, ReplikacijaSwitchesTheDirectoriesAndLoadsTheLastRefreshes) {
  q("SOURCE", "insert into ardo_util.ardo_kvt (datumkvt,user_kvt,vrstakvt,napakekvt,izvajakvt) values "
              "(to_date('02.01.2026 10:20','DD.MM.YYYY HH24:MI'),'OMRA','SKS','N',3)");
  testsupport::writeCp1250(dir_.file("VELARIS.INI"), "[KVT]\r\nCURR_REPL_SAVE_DIR=" + dir_.path() +
                                                         "/r/\r\nCURR_REPL_DIR_LOG=" + dir_.path() +
                                                         "/rl/\r\nCURR_SAVE_DIR=" + dir_.path() + "/\r\n" +
                                                         "CURR_DIR_LOG=" + dir_.path() + "/\r\n");
  auto k = start({script("s.txt", "CONNECT OMRA OMRA_SAMPLE SOURCE\r\nREPLIKACIJA\r\n")});
  EXPECT_TRUE(k->p_replikacija);
  EXPECT_EQ(k->currSaveDir, dir_.path() + "/r/");
  EXPECT_EQ(k->currDirLog, dir_.path() + "/rl/");
  EXPECT_EQ(k->najdizadnjiRefresh("SKS"), "02.01.2026 10:20");
}

TEST_F(TfmKVTTest, SavingSettingsAfterALoginNeverStoresThePassword) {
  auto k = make();
  k->FormCreate({});
  k->currUser = "OMRA";
  k->currServer = "SOURCE";
  k->currPassword = testsupport::kOmraPassword;
  ui_.onLogin = [](core::LoginDialog& dlg) {
    dlg.edPassword.setText(testsupport::kOmraPassword);
    dlg.cbShraniNastavitev.setChecked(true);
    dlg.btConnectClick();
  };
  k->FormActivate();  // interactive: the dialog waits for the person, who ticks "Shrani nastavitev"
  ASSERT_TRUE(k->osOracle.connected());
  EXPECT_FALSE(k->tiAutoStartEnabled());
  base::IniFile ini(dir_.file("VELARIS.INI"));
  ASSERT_TRUE(ini.load());
  EXPECT_EQ(ini.readString("KVT", "CURR_USER"), "OMRA");
  EXPECT_EQ(ini.readString("KVT", "CURR_SERVER"), "SOURCE");
  EXPECT_EQ(ini.readString("KVT", "CURR_PASSWORD"), "xxxxx");
  EXPECT_EQ(testsupport::readAll(dir_.file("VELARIS.INI")).find(testsupport::kOmraPassword),
            std::string::npos);
  EXPECT_EQ(k->currUserAsOmra, "OMRA");  // group 3 of an interactive run
  EXPECT_TRUE(k->mmOsvezevanje.enabled());
}

TEST_F(TfmKVTTest, SettingsPageSaveChecksDirectoriesAndWritesBack) {
  auto k = make();
  k->FormCreate({});
  k->edNPot.setText(dir_.path() + "/new/");
  k->edNPotLog.setText(dir_.path() + "/newlog/");
  k->cbReplikacija.setChecked(false);
  k->cbNSamoPreverjanje.setChecked(true);
  k->btNShraniClick();  // the scripted person answers Yes to both directory questions
  base::IniFile ini(dir_.file("VELARIS.INI"));
  ASSERT_TRUE(ini.load());
  EXPECT_EQ(ini.readString("KVT", "CURR_SAVE_DIR"), dir_.path() + "/new/");
  EXPECT_EQ(ini.readString("KVT", "CURR_SAMO_PREVERJANJE"), "D");
  EXPECT_TRUE(k->cbSKSsamoPreverjanje.checked());
  EXPECT_EQ(k->pcKVT.text(), "TabNull");
}

TEST_F(TfmKVTTest, SeveralInstallationsWithoutAListAreReportedNotRunSilently) {
  testsupport::writeCp1250(dir_.file("vecInstalacij"), "SOURCE=TRUE\r\nMULTI=TRUE\r\n");
  auto k = start({script("s.txt", "CONNECT OMRA OMRA_SAMPLE SOURCE\r\nSQL \"insert into scen_t values ('x')\"\r\n")});
  EXPECT_TRUE(ui_.shown("Ni instalacij v ARDO_UTIL.ARDO_INSTALATIONS: skripta se ni izvedla."));
  EXPECT_EQ(k->napakeTeka(), 1);
  // A missing installations table is an error of the first activation, which reaches the front end.
  q("MULTI", "drop table ardo_util.ardo_instalations");
  auto k2 = make();
  k2->FormCreate({script("s2.txt", "CONNECT OMRA OMRA_SAMPLE MULTI\r\n")});
  EXPECT_THROW(k2->FormActivate(), db::Error);
}

TEST_F(TfmKVTTest, PrekiniStopsTheRunBeforeTheNextLine) {
  auto k = make();
  k->FormCreate({script("s.txt",
                        "CONNECT OMRA OMRA_SAMPLE SOURCE\r\nSQL \"insert into scen_t values ('1')\"\r\n"
                        "SQL \"insert into scen_t values ('2')\"\r\n")});
  k->FormActivate();
  ASSERT_TRUE(k->tiAutoStartEnabled());
  int lines = 0;
  // "Prekini" is pressed while the second line's events are processed.
  ui_.onProcessEvents = [&] {
    if (++lines == 2) k->prekini();
  };
  k->tiAutoStartTimer();
  EXPECT_TRUE(k->tekPrekinjen());
  EXPECT_TRUE(k->zaprto());
  EXPECT_EQ(ui_.texts("progress").back(), "Prekinjeno.");
  EXPECT_EQ(k->napakeTeka(), 0);  // a stop on request is no failure, but the run is not a clean one
  EXPECT_EQ(app::runOutcome(*k).exitCode, app::kExitInterrupted);
  EXPECT_EQ(q("SOURCE", "select count(*) from omra.scen_t"), "0");
}

// Ctrl+C during the refresh on the script's last line: the run is an interrupted one, not a clean one.
TEST_F(TfmKVTTest, PrekiniInTheLastTaskEndsTheRunAsInterrupted) {
  prepareTransfer(false);
  auto k = make();
  k->FormCreate({script("s.txt", "CONNECT OMRA OMRA_SAMPLE MULTI\r\nREFRESH KR031ORG\r\n")});
  k->FormActivate();
  ui_.onProcessEvents = [&] {
    if (k->currTabela == "KR031ORG") k->prekini();
  };
  k->tiAutoStartTimer();
  EXPECT_TRUE(k->prekinilUporabnik());
  EXPECT_EQ(ui_.texts("progress").back(), "Prekinjeno.");
  EXPECT_EQ(app::runOutcome(*k).exitCode, app::kExitInterrupted);
}

// A task that stops itself (its numbering gives no number) ends only itself: the rest of its list, the
// following lines and the later refresh run, and the run counts as failed.
TEST_F(TfmKVTTest, ATaskThatStopsItselfEndsOnlyItself) {
  prepareTransfer(true);
  auto k = start({script("s.txt", kRefreshScript)});
  EXPECT_TRUE(k->zaprto());
  EXPECT_TRUE(ui_.shown(" AUTOMATSKO ŠTEVILČENJE NE DELA !\r\n\r\nSELECT NVL(MAX(SIFRA170),0)*0 NASLEDNJI FROM OMRA.PR170DK0"))
      << ui_.allText();
  EXPECT_EQ(q("MULTI", "select count(*) from omra.pr170dk0"), "0");
  EXPECT_EQ(q("MULTI", "select code_031 from omra.kr031org"), "LAB");
  EXPECT_EQ(q("MULTI", "select kdo from omra.scen_t"), "after");
  EXPECT_NE(q("MULTI", "select count(*) from ardo_util.ardo_kvt where vrstakvt = 'SKS'"), "0");
  EXPECT_FALSE(k->prekinilUporabnik());
  EXPECT_FALSE(k->skriptaKoncana());
  EXPECT_EQ(ui_.allText().find("Prekinjeno."), std::string::npos);
  EXPECT_GE(k->napakeTeka(), 1);
  EXPECT_EQ(app::runOutcome(*k).exitCode, app::kExitFailures);
}

// A task that sets pKonec and records nothing still makes the run a failed one.
TEST_F(TfmKVTTest, AStoppedTaskCountsEvenWhenItRecordedNothing) {
  prepareTransfer(false);
  auto k = make();
  k->FormCreate({script("s.txt", kRefreshScript)});
  k->FormActivate();
  ui_.onProcessEvents = [&] {
    if (k->currTabela == "PR170DK0") k->pKonec = true;
  };
  k->tiAutoStartTimer();
  EXPECT_EQ(q("MULTI", "select code_031 from omra.kr031org"), "LAB");
  EXPECT_EQ(q("MULTI", "select kdo from omra.scen_t"), "after");
  EXPECT_GE(k->napakeTeka(), 1);
  EXPECT_EQ(app::runOutcome(*k).exitCode, app::kExitFailures);
}

// An error that escapes a task ends the script: no later item, line or installation runs, the run says so,
// closes without waiting, and fails.
TEST_F(TfmKVTTest, AnErrorThatEscapesATaskEndsTheScript) {
  prepareTransfer(false);
  auto k = make();
  k->FormCreate({script("s.txt", kRefreshScript)});
  k->FormActivate();
  ui_.onProcessEvents = [&] {
    if (k->currTabela == "PR170DK0" && !k->skriptaKoncana()) k->koncajSkripto("PR170DK0: the transfer file is gone");
  };
  k->tiAutoStartTimer();
  EXPECT_TRUE(k->zaprto());
  EXPECT_EQ(q("MULTI", "select count(*) from omra.kr031org"), "0");
  EXPECT_EQ(q("MULTI", "select count(*) from omra.scen_t"), "0");
  EXPECT_EQ(q("MULTI", "select count(*) from ardo_util.ardo_kvt where vrstakvt = 'SKS'"), "0");
  EXPECT_EQ(ui_.texts("progress").back(),
            "the script ends here, after an error that a task could not handle: PR170DK0: the transfer file is gone");
  EXPECT_EQ(app::runOutcome(*k).exitCode, app::kExitFailures);
}

TEST_F(TfmKVTTest, AnErrorEndsTheScriptForEveryLaterInstallation) {
  testsupport::writeCp1250(dir_.file("vecInstalacij"), "MULTI=TRUE\r\n");
  auto k = make();
  k->FormCreate({script("MU_s.txt", "CONNECT OMRA OMRA_SAMPLE MULTI\r\nSQL \"insert into scen_t values (user)\"\r\n"
                                    "SQL \"insert into scen_t values ('second')\"\r\n")});
  k->FormActivate();
  int calls = 0;
  // The first installation's second line meets an error no task handled.
  ui_.onProcessEvents = [&] {
    if (++calls == 3) k->koncajSkripto("stop");
  };
  k->tiAutoStartTimer();
  EXPECT_EQ(q("MULTI", "select kdo from omra.scen_t"), "OMRA");
  EXPECT_EQ(q("MULTI", "select count(*) from omra2.scen_t"), "0");
  EXPECT_TRUE(k->zaprto());
  EXPECT_EQ(app::runOutcome(*k).exitCode, app::kExitFailures);
}

TEST_F(TfmKVTTest, ScriptRunsOncePerInstallationMappingTheSchemaUsers) {
  testsupport::writeCp1250(dir_.file("vecInstalacij"), "MULTI=TRUE\r\n");
  auto k = start({script("MU_s.txt", "CONNECT OMRA OMRA_SAMPLE MULTI\r\nSQL \"insert into scen_t values (user)\"\r\n")});
  EXPECT_TRUE(k->zaprto());
  EXPECT_EQ(k->napakeTeka(), 0);
  EXPECT_TRUE(k->currMoreInstall);
  EXPECT_EQ(k->p_iMUStevecVseh, 2);
  EXPECT_EQ(q("MULTI", "select kdo from omra.scen_t"), "OMRA");
  EXPECT_EQ(q("MULTI", "select kdo from omra2.scen_t"), "OMRA2");
  EXPECT_EQ(ui_.allText().find("OMRA2_SAMPLE"), std::string::npos);
  EXPECT_EQ(k->imeLogDatoteke(), dir_.path() + "/log/KVT_OMRA2.LOG");
  // The caption after a script's CONNECT names the user and alias and marks the several installations.
  EXPECT_EQ(k->Caption.text(), k->pOrgMainCaption + "       OMRA2@MULTI  (MULTIUSER) ");
}

}  // namespace

// A user without rights: the run-log table it may not read is left alone (no rows, no message), and a refresh
// of a table it has no rights on reports the database's message: the table does not exist for a user with
// no privilege on it (ORA-00942), and a user that may read it but not write it is refused each write
// (ORA-01031). Nothing is written either way.
TEST_F(TfmKVTTest, RefreshWithoutRightsReportsTheDatabaseMessage) {
  prepareTransfer(false);
  q("MULTI", "revoke select, insert on ardo_util.ardo_kvt from ravido");
  const std::string s = script("r.txt", "CONNECT RAVIDO RAVIDO_SAMPLE MULTI\r\nREFRESH PR170DK0\r\n");
  auto k = start({s});
  EXPECT_FALSE(k->p_kvtShrani);
  EXPECT_NE(ui_.allText().find("ORA-00942: table or view does not exist"), std::string::npos) << ui_.allText();
  EXPECT_EQ(ui_.allText().find("ARDO_KVT"), std::string::npos) << ui_.allText();
  EXPECT_GE(k->napakeTeka(), 1);

  q("MULTI", "grant select on omra.pr170dk0 to ravido");
  ui_.events.clear();
  k = start({s});
  EXPECT_NE(ui_.allText().find("ORA-01031: insufficient privileges"), std::string::npos) << ui_.allText();
  EXPECT_GE(k->napakeTeka(), 1);
  EXPECT_EQ(q("MULTI", "select count(*) from omra.pr170dk0"), "0");
  EXPECT_EQ(q("MULTI", "select count(*) from ardo_util.ardo_kvt where user_kvt = 'RAVIDO'"), "0");
}
