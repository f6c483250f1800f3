// The shared state against a served database and real files: run-log rows, last refreshes, installations,
// housekeeping, the log file (also on a failing disk), settings, directory checks, odpriDBF and the review
// of a result file.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/FaultEnv.h"
#include "base/Ini.h"
#include "core/KvtState.h"
#include "core/ScriptedUi.h"
#include "support/SampleDatabases.h"
#include "support/TempDir.h"

namespace {

using namespace core;
namespace fs = std::filesystem;

// Each test gets its own temporary directory, fault-injecting environment and scripted UI. The
// environment goes into the options, so the clock, write limits and read-only mode seen by
// KvtState are the ones the test sets.
class KvtStateTest : public ::testing::Test {
 protected:
  // Points the settings file and work directory into the test's temporary directory. With a
  // database, it copies a fresh set of served databases there and keeps their directory in
  // dataDir_ for the sql checks. Without one, dataDir_ stays empty and the state has no data
  // directory.
  KvtOptions options(bool withDatabase) {
    KvtOptions o;
    o.env = &env_;
    o.iniPath = dir_.file("VELARIS.INI");
    o.workDir = dir_.path();
    if (withDatabase) {
      dataDir_ = testsupport::servedDatabases(dir_.path());
      o.database.dataDir = dataDir_;
      o.database.syncEveryCommit = false;
    }
    return o;
  }
  // Fills the session's logon fields and marks it connected, and sets currUser and currServer as a
  // login would. By default this is the SOURCE alias as OMRA with the sample password.
  void connect(KvtState& k, const std::string& alias = "SOURCE", const std::string& user = "OMRA",
               const std::string& password = testsupport::kOmraPassword) {
    k.osOracle.logonUsername = user;
    k.osOracle.logonPassword = password;
    k.osOracle.logonDatabase = alias;
    k.osOracle.setConnected(true);
    k.currUser = user;
    k.currServer = alias;
  }

  testsupport::TempDir dir_;
  base::FaultEnv env_;
  ScriptedUi ui_;
  std::string dataDir_;
};

// The duration counts only the time of day. From 10:00:00 to 11:00:05 on the next day it gives
// 3605 seconds, not 25 hours.
TEST_F(KvtStateTest, RunLogRowCarriesUserKindMarkAndDuration) {
  KvtState k(ui_, options(true));
  connect(k);
  k.p_kvtShrani = true;
  env_.setClock(base::DateTime{2026, 3, 1, 10, 0, 0});
  // Takes the start time from the environment's clock, so the second setClock fixes the duration.
  k.uraStart();
  env_.setClock(base::DateTime{2026, 3, 2, 11, 0, 5});  // 25 hours and 5 seconds later
  // Both rows are written. The query orders by mark descending, so the N row comes before the D
  // row.
  k.shranivARDOKVT("SKS", "N");
  k.shranivARDOKVT("SKS", "D");
  EXPECT_EQ(testsupport::sql(
                dataDir_, "SOURCE",
                "select user_kvt||','||vrstakvt||','||napakekvt||','||izvajakvt from ardo_util.ardo_kvt "
                "order by napakekvt desc"),
            "OMRA,SKS,N,3605|OMRA,SKS,D,3605");
  EXPECT_EQ(k.napakeTeka(), 1);  // the mark "D" is an error of the run
  // The row's date is the server's time cut to whole minutes.
  EXPECT_EQ(testsupport::sql(dataDir_, "SOURCE", "select to_char(datumkvt,'SS') from ardo_util.ardo_kvt"),
            "00|00");

  k.p_kvtShrani = false;  // the table was not readable at login: no rows, no message
  k.shranivARDOKVT("OBR", "N");
  // Still the two rows from above: with p_kvtShrani off the call writes nothing.
  EXPECT_EQ(testsupport::sql(dataDir_, "SOURCE", "select count(*) from ardo_util.ardo_kvt"), "2");
  EXPECT_TRUE(ui_.events.empty());
}

// Among five inserted rows, the later clean SKS run wins over the earlier one, and the failed SKS
// run after it is skipped.
TEST_F(KvtStateTest, LastRefreshListTakesTheLastCleanRunOfEachKind) {
  KvtState k(ui_, options(true));
  connect(k);
  for (const char* values : {"01.02.2026 10:00|SKS|N", "03.02.2026 11:30|SKS|N", "04.02.2026 09:00|SKS|D",
                             "05.02.2026 08:00|OBR|D", "06.02.2026 07:15|t1|N"}) {
    const std::string v = values;
    // Each value is "date|kind|mark": the first 16 characters are the date, the kind runs from
    // position 17 to the next '|', and the mark is the last character.
    const std::string datum = v.substr(0, 16), vrsta = v.substr(17, v.find('|', 17) - 17), mark = v.substr(v.size() - 1);
    // Inserted as the administrator for user X with a duration of 1, so only date, kind and mark
    // matter.
    testsupport::sql(dataDir_, "SOURCE",
                     "insert into ardo_util.ardo_kvt (datumkvt,user_kvt,vrstakvt,napakekvt,izvajakvt) values "
                     "(to_date('" +
                         datum + "','DD.MM.YYYY HH24:MI'),'X','" + vrsta + "','" + mark + "',1)");
  }
  k.naloziZadnjeOsvezitve();  // p_kvtShrani is false: nothing
  EXPECT_EQ(k.najdizadnjiRefresh("SKS"), "1.1.1900");
  k.p_kvtShrani = true;
  k.naloziZadnjeOsvezitve();
  EXPECT_EQ(k.najdizadnjiRefresh("SKS"), "03.02.2026 11:30");
  EXPECT_EQ(k.najdizadnjiRefresh("OBR"), "1.1.1900");  // only failed runs
  EXPECT_EQ(k.najdizadnjiRefresh("t1"), "06.02.2026 07:15");
  EXPECT_EQ(k.najdizadnjiRefresh("T1"), "1.1.1900");  // kinds compare exactly
  // Two kinds, SKS and t1, have a clean run.
  EXPECT_EQ(k.p_refrZadnji, 2);
}

// The MULTI alias holds two installations, read in order. The second binds the OMRA2 and RAVIDO2
// users with index 2.
TEST_F(KvtStateTest, InstallationsAreLoadedInOrderAndTheUserNameIsBound) {
  KvtState k(ui_, options(true));
  connect(k, "MULTI");
  k.naloziInstalacije();
  ASSERT_EQ(k.p_iMUStevecVseh, 2);
  EXPECT_EQ(k.p_instalacije[0].bUserOmra, "OMRA");
  EXPECT_EQ(k.p_instalacije[1].bUserOmra, "OMRA2");
  EXPECT_EQ(k.p_instalacije[1].bPassRavido, "RAVIDO2_SAMPLE");
  EXPECT_EQ(k.p_instalacije[1].bUserIndex, 2);
  EXPECT_EQ(k.p_instalacije[0].bScriptStatus, "OK");

  // With several installations, the logged-in user picks its row and sets the schema users and
  // instance used for substitutions.
  k.currMoreInstall = true;
  k.currUser = "OMRA2";
  k.NapolniMUuser();
  EXPECT_EQ(k.currUserAsOmra, "OMRA2");
  EXPECT_EQ(k.currUserAsRavido, "RAVIDO2");
  EXPECT_EQ(k.currInstanceAs, "MULTI");
  // A quote in the user name finds no row (it is bound, not pasted), so the defaults stay.
  k.currUser = "X' or '1'='1";
  k.NapolniMUuser();
  EXPECT_EQ(k.currUserAsOmra, "OMRA");
  EXPECT_EQ(k.currUserAsRavido, "RAVIDO");
  // With the defaults back, a lowercase prefix after a blank is rewritten to the current schema
  // user, here plain OMRA.
  EXPECT_EQ(k.zamenjave(" omra.x"), " OMRA.x");
}

// The marker file VECINSTALACIJ in the work directory decides, line by line, whether an alias has
// several installations.
TEST_F(KvtStateTest, MarkerFileDecidesSeveralInstallations) {
  KvtState k(ui_, options(false));
  EXPECT_FALSE(k.aliJeVecInstacijNaTrenutniInstanci("MULTI"));  // no marker file: one installation
  testsupport::writeCp1250(dir_.file("VECINSTALACIJ"),
                           "multi=true\r\nTRUEBASE=FALSE\r\nB1=no\r\nB1=TRUE\r\nx=1\r\n");
  const std::pair<const char*, bool> cases[] = {
      {"MULTI", true},  {"multi", true}, {"TRUEBASE", true},  // "TRUE" anywhere in the line counts
      {"B1", false},                                           // the first matching line decides
      {"X", false},     {"NONE", false}, {"", false},
  };
  for (const auto& [alias, expected] : cases) EXPECT_EQ(k.aliJeVecInstacijNaTrenutniInstanci(alias), expected) << alias;
  // The CRLF file splits into exactly five lines, with no empty line after the last one.
  EXPECT_EQ(k.meMU.lines().size(), 5u);
}

// Trigger switching only acts when p_replikacija is on; otherwise the call returns without
// touching the schema.
TEST_F(KvtStateTest, TriggersSwitchOnlyInReplicationMode) {
  KvtState k(ui_, options(true));
  connect(k);
  const std::string statusSql =
      "select status from dba_triggers where table_owner='OMRA' and table_name='KA061GRP' order by trigger_name";
  const std::string before = testsupport::sql(dataDir_, "SOURCE", statusSql);
  ASSERT_NE(before.find("ENABLED"), std::string::npos) << "the served schema has triggers on OMRA.KA061GRP";
  // Replication is off, so the status list must come back unchanged.
  k.preklopiTrigerje("OMRA", "KA061GRP", "DISABLE");
  EXPECT_EQ(testsupport::sql(dataDir_, "SOURCE", statusSql), before);
  k.p_replikacija = true;
  k.preklopiTrigerje("OMRA", "KA061GRP", "DISABLE");
  EXPECT_EQ(testsupport::sql(dataDir_, "SOURCE", statusSql).find("ENABLED"), std::string::npos);
  k.preklopiTrigerje("OMRA", "KA061GRP", "ENABLE");
  EXPECT_EQ(testsupport::sql(dataDir_, "SOURCE", statusSql), before);
  k.preklopiTrigerje("OMRA", "NO_SUCH_TABLE", "DISABLE");  // no triggers: nothing to do
  k.preklopiTrigerje("OMRA' or 'a'='a", "KA061GRP", "DISABLE");  // bound: matches nothing
  EXPECT_EQ(testsupport::sql(dataDir_, "SOURCE", statusSql), before);
  // Only ENABLE and DISABLE are accepted; any other operation throws before touching the schema.
  EXPECT_THROW(k.preklopiTrigerje("OMRA", "KA061GRP", "DROP"), std::invalid_argument);
  // None of the calls, including the ones that matched nothing, showed anything to the user.
  EXPECT_TRUE(ui_.events.empty());
}

TEST_F(KvtStateTest, LargeRollbackSegmentOnAndOffWithMessagesOnlyInteractively) {
  KvtState k(ui_, options(true));
  k.preberiNastavitveIzDatoteke();  // no settings file: the segment LARGERB
  connect(k);
  // Each click toggles the segment. The first puts it online and the second takes it offline, so
  // the menu item ends unchecked.
  k.mmActivateLargeRBClick();
  k.mmActivateLargeRBClick();
  EXPECT_EQ(ui_.texts("message"), (std::vector<std::string>{"LARGE RB is ONLINE", "LARGE RB is OFFLINE"}));
  EXPECT_FALSE(k.mmActivateLargeRB.checked());
  // Successful switches are not counted as run errors.
  EXPECT_EQ(k.napakeTeka(), 0);

  ui_.events.clear();
  k.declRunParam = true;  // unattended: the success message is not shown, the error message is
  k.mmActivateLargeRBClick();
  EXPECT_TRUE(ui_.events.empty());
  EXPECT_TRUE(k.mmActivateLargeRB.checked());
  k.mmActivateLargeRB.setChecked(false);
  // A segment name that does not exist makes the switch fail. The failure is shown even
  // unattended, the item stays unchecked and the run's error count rises to 1.
  k.currLargeRBName = "NO_SUCH_SEGMENT');drop table x;--";
  k.mmActivateLargeRBClick();
  EXPECT_EQ(ui_.texts("message"), (std::vector<std::string>{"ERROR ON PUTING LARGE RB ONLINE"}));
  EXPECT_FALSE(k.mmActivateLargeRB.checked());
  EXPECT_EQ(k.napakeTeka(), 1);
}

TEST_F(KvtStateTest, LogFileIsAppendedInCp1250WithCrLfAndNamedByMode) {
  KvtState k(ui_, options(false));
  k.currDirLog = dir_.path() + "\\log\\";  // a missing directory with the settings' backslashes
  k.meDyn.add("13.12.2026  REFRESH: OMRA  OMRA.KA000HED  INS:1  UPD:  ERR:");
  k.meDyn.add("Šifrant čšž");
  // Appends every line of meDyn and creates the missing log directory. The second call writes only
  // "druga", so the caller must clear meDyn between calls to avoid writing lines twice.
  k.DajVLog();
  k.meDyn.clear();
  k.meDyn.add("druga");
  k.DajVLog();
  // Lines end in CRLF and the non-ASCII text is stored as single bytes of the windows-1250 code
  // page, not as UTF-8.
  EXPECT_EQ(testsupport::readAll(dir_.file("log/ARDO_SYS.LOG")),
            "13.12.2026  REFRESH: OMRA  OMRA.KA000HED  INS:1  UPD:  ERR:\r\n\x8A"
            "ifrant \xE8\x9A\x9E\r\ndruga\r\n");
  // With several installations the file is KVT_ followed by the schema user and .LOG. It is a new
  // file, so it holds only the current meDyn.
  k.currMoreInstall = true;
  k.currUserAsOmra = "OMRA2";
  k.DajVLog();
  EXPECT_EQ(testsupport::readAll(dir_.file("log/KVT_OMRA2.LOG")), "druga\r\n");
  EXPECT_TRUE(ui_.events.empty());
  EXPECT_EQ(k.napakeTeka(), 0);
}

TEST_F(KvtStateTest, LogWriteFailureIsReportedAndTheRunGoesOn) {
  KvtState k(ui_, options(false));
  k.currDirLog = dir_.path() + "/";
  k.meDyn.add("line");
  env_.setWriteLimit(2);  // the disk fills up in the middle of the line
  k.DajVLog();
  const std::string name = dir_.path() + "/ARDO_SYS.LOG";
  // The message names the full path of the log file that could not be written.
  EXPECT_EQ(ui_.texts("message"), (std::vector<std::string>{"Napaka pri pisanju v: " + name}));
  env_.setWriteLimit(std::nullopt);
  // With the file system read-only, the missing directory cannot be created, so the write fails
  // before any byte.
  env_.setReadOnly(true);
  k.currDirLog = dir_.path() + "/cannot/";
  k.DajVLog();
  EXPECT_EQ(ui_.texts("message").back(), "Napaka pri pisanju v: " + dir_.path() + "/cannot/ARDO_SYS.LOG");
  // Each failed write counts as one run error: two in all.
  EXPECT_EQ(k.napakeTeka(), 2);
}

// The name is the directory text followed by the file name, used as they stand.
TEST_F(KvtStateTest, LogFileNameIsTheDirectoryTextFollowedByTheName) {
  struct Case {
    std::string dir;
    bool moreInstall;
    std::string name;
  };
  const std::vector<Case> cases = {
      {"c:\\log\\", false, "c:\\log\\ARDO_SYS.LOG"},
      {"c:\\log", false, "c:\\logARDO_SYS.LOG"},  // no separator is inserted
      {"c:\\log\\", true, "c:\\log\\KVT_OMRA2.LOG"},
      {"", false, "ARDO_SYS.LOG"},
  };
  KvtState k(ui_, options(false));
  k.currUserAsOmra = "OMRA2";
  for (const Case& c : cases) {
    k.currDirLog = c.dir;
    k.currMoreInstall = c.moreInstall;
    EXPECT_EQ(k.imeLogDatoteke(), c.name) << c.dir;
  }
  // A directory without its trailing separator names a file beside it, not in it.
  k.currMoreInstall = false;
  k.currDirLog = dir_.path() + "/run";
  k.meDyn.add("x");
  k.DajVLog();
  // The file lands in the parent directory, named "run" plus ARDO_SYS.LOG.
  EXPECT_EQ(testsupport::readAll(dir_.file("runARDO_SYS.LOG")), "x\r\n");
}

TEST_F(KvtStateTest, SettingsReplicationSwitchAndUnwritableFile) {
  testsupport::writeCp1250(
      dir_.file("VELARIS.INI"),
      "[KVT]\r\nCURR_SAVE_DIR=kvt\\\r\nCURR_DIR_LOG=log\\\r\nCURR_REPL_SAVE_DIR=r\\\r\n"
      "CURR_REPL_DIR_LOG=rl\\\r\nCURR_REPLIKACIJA=\r\nCURR_SAMO_PREVERJANJE=D\r\n[OTHER]\r\nK=V\r\n");
  KvtState k(ui_, options(false));
  k.preberiNastavitveIzDatoteke();
  // An empty CURR_REPLIKACIJA counts as on, since only an exact "N" is off, so the working
  // directories come from the replication keys.
  EXPECT_EQ(k.currSaveDir, "r\\");
  EXPECT_EQ(k.currDirLog, "rl\\");
  // The first page's field still shows the non-replication save directory read from the file.
  EXPECT_EQ(k.edNPot.text(), "kvt\\");
  // The refresh pages look for their files where they are opened from: the replication directory.
  EXPECT_EQ(k.edPotSKS.text(), "r\\");
  EXPECT_EQ(k.edPotOBR.text(), "r\\");
  // "D" is not "N", so checking only is on.
  EXPECT_TRUE(k.cbSKSsamoPreverjanje.checked());
  EXPECT_TRUE(k.cbReplikacija.checked());
  // A password is set so the saved file can be shown not to contain it.
  k.currPassword = "Tajno123";
  ASSERT_TRUE(k.ShraniNastavitev());
  base::IniFile ini(dir_.file("VELARIS.INI"));
  ASSERT_TRUE(ini.load());
  EXPECT_EQ(ini.readString("KVT", "CURR_SAVE_DIR"), "r\\");  // the replication directories, as shown
  // Sections other than KVT survive the rewrite of the file.
  EXPECT_EQ(ini.readString("OTHER", "K"), "V");
  // The password text itself never reaches the file.
  EXPECT_EQ(testsupport::readAll(dir_.file("VELARIS.INI")).find("Tajno123"), std::string::npos);

  env_.setReadOnly(true);
  // A read-only file system makes saving return false and name the file in a message.
  EXPECT_FALSE(k.ShraniNastavitev());
  EXPECT_EQ(ui_.texts("message"), (std::vector<std::string>{"Napaka pri pisanju v: " + dir_.file("VELARIS.INI")}));
}

// A path counts as a drive path when it starts with a letter followed by a colon. "1:\x" fails on
// the digit, and UNC or relative paths have no colon there.
TEST(PogonskePoti, ADriveLetterAndAColonMakeADrivePath) {
  const std::pair<const char*, bool> cases[] = {{"d:\\ardovit\\kvt\\", true}, {"D:/x/", true}, {"e:", true},
                                                {"c:x", true},  {"/srv/kvt/", false},  {"kvt\\", false},
                                                {"", false},    {"1:\\x", false},     {"\\\\srv\\kvt", false}};
  for (const auto& [path, drive] : cases) EXPECT_EQ(jePogonskaPot(path), drive) << path;
}

TEST_F(KvtStateTest, DriveDirectoriesBecomeXdgLocationsSaidOnceAndTheFileKeepsItsValues) {
  env_.setVariable("XDG_DATA_HOME", dir_.file("data-home"));
  env_.setVariable("HOME", dir_.file("home"));  // no XDG_STATE_HOME: its default under the home directory
  testsupport::writeCp1250(dir_.file("VELARIS.INI"),
                           "[KVT]\r\nCURR_SAVE_DIR=d:\\ardovit\\kvt\\\r\nCURR_DIR_LOG=D:/logs/\r\n"
                           "CURR_REPL_SAVE_DIR=/srv/repl/\r\n");
  KvtState k(ui_, options(false));
  k.preberiNastavitveIzDatoteke();
  // A drive path for the save directory is replaced by velaris/kvt/ under XDG_DATA_HOME.
  EXPECT_EQ(k.currSaveDir, dir_.file("data-home") + "/velaris/kvt/");
  // With no XDG_STATE_HOME, the log directory falls back to .local/state/velaris/ under HOME.
  EXPECT_EQ(k.currDirLog, dir_.file("home") + "/.local/state/velaris/");
  EXPECT_EQ(k.currReplSaveDir, "/srv/repl/");  // not a drive path: as written
  EXPECT_EQ(k.currReplDirLog, dir_.file("home") + "/.local/state/velaris/repl/");  // the default d:\...
  // Replication is off, so the refresh page shows the plain save directory.
  EXPECT_EQ(k.edPotSKS.text(), k.currSaveDir);

  // Called twice, it reports the substitutions only once, as a single progress line.
  k.sporociNadomestnePoti();
  k.sporociNadomestnePoti();
  const auto said = ui_.texts("progress");
  ASSERT_EQ(said.size(), 1u);
  for (const char* key : {"CURR_SAVE_DIR d:\\ardovit\\kvt\\ -> ", "CURR_DIR_LOG D:/logs/ -> "})
    EXPECT_NE(said[0].find(key), std::string::npos) << said[0];
  EXPECT_EQ(said[0].find("CURR_REPL"), std::string::npos) << said[0];  // replication is off: not in use

  // Saving writes the drive paths back for the directories that still stand in for them; a directory the
  // person changed is saved as changed.
  k.currDirLog = "/var/log/velaris/";
  ASSERT_TRUE(k.ShraniNastavitev());
  base::IniFile ini(dir_.file("VELARIS.INI"));
  ASSERT_TRUE(ini.load());
  // The save directory still stands in for its drive path, so the original drive path is written
  // back.
  EXPECT_EQ(ini.readString("KVT", "CURR_SAVE_DIR"), "d:\\ardovit\\kvt\\");
  EXPECT_EQ(ini.readString("KVT", "CURR_DIR_LOG"), "/var/log/velaris/");
  EXPECT_EQ(ini.readString("KVT", "CURR_REPL_SAVE_DIR"), "/srv/repl/");
  // The replication log key was never in the file. Its default drive path was substituted, so that
  // default is what gets saved.
  EXPECT_EQ(ini.readString("KVT", "CURR_REPL_DIR_LOG"), "d:\\ardovit\\repl\\log\\");
  // No directory named "d:" was created in the current directory.
  EXPECT_FALSE(fs::exists("d:"));
}

// Each missing directory gets a question. Yes creates the first one, with its backslashes taken as
// separators; No leaves the log directory missing, so the whole check fails.
TEST_F(KvtStateTest, DirectoryCheckAsksCreatesAndReports) {
  KvtState k(ui_, options(false));
  k.edNPot.setText(dir_.path() + "\\a\\b\\");
  k.edNPotLog.setText(dir_.path() + "/log");
  ui_.answers = {mrYes, mrNo};
  EXPECT_FALSE(k.preveriDirektorije());
  EXPECT_TRUE(fs::is_directory(dir_.file("a/b")));
  EXPECT_FALSE(fs::exists(dir_.file("log")));
  // The question quotes the directory exactly as typed in the field.
  EXPECT_EQ(ui_.texts("dialog")[0], "Direktorij " + dir_.path() + "\\a\\b\\ ne obstaja!       Generiraj ?");
  // The directory exists now, so no third question is asked and the count stays at two.
  EXPECT_TRUE(k.preveriDirektorij(k.edNPot));  // exists now: no question
  EXPECT_EQ(ui_.texts("dialog").size(), 2u);

  env_.setReadOnly(true);
  k.edNPotLog.setText(dir_.path() + "/x/y");
  // Creation fails, and the message names the first missing level of the path, "x/", not the full
  // path.
  EXPECT_FALSE(k.preveriDirektorij(k.edNPotLog));
  EXPECT_EQ(ui_.texts("message").back(), "Direktorija " + dir_.path() + "/x/ NE MOREM KREIRATI!");
  env_.setReadOnly(false);
  k.edNPotLog.setText("");  // a path that cannot come to exist ends instead of asking for ever
  EXPECT_FALSE(k.preveriDirektorij(k.edNPotLog));
}

// The fifth call argument overrides both directories and the sixth overrides the log directory
// alone; arguments after the sixth are ignored. An empty list leaves unattended mode and clears
// the run type.
TEST_F(KvtStateTest, CallParametersAndDirectoryOverrides) {
  KvtState k(ui_, options(false));
  k.currSaveDir = "s";
  k.currDirLog = "l";
  k.zajemiKlicneParametre({"@x.txt", "A", "B", "C", "d5"});
  EXPECT_TRUE(k.declRunParam);
  EXPECT_EQ(k.currSaveDir, "d5");
  EXPECT_EQ(k.currDirLog, "d5");
  k.zajemiKlicneParametre({"@x.txt", "A", "B", "C", "d5", "d6", "ignored"});
  EXPECT_EQ(k.currSaveDir, "d5");
  EXPECT_EQ(k.currDirLog, "d6");
  // runParamvalue5 holds the sixth argument.
  EXPECT_EQ(k.runParamvalue5, "d6");
  k.zajemiKlicneParametre({});
  EXPECT_FALSE(k.declRunParam);
  EXPECT_EQ(k.runParamType, "");
}

// odpriDBF looks for the table in the save directory. It matches the file name in any case and
// sets the search field.
TEST_F(KvtStateTest, OdpriDbfFindsTheFileInAnyCaseAndReportsAMissingOne) {
  KvtState k(ui_, options(false));
  k.currSaveDir = dir_.path() + "\\";
  dbf::TXBase maker(&env_);
  ASSERT_TRUE(maker.DBFCreate(dir_.file("KG000SS0.DBF"), {"POPRAVI=C1", "SIFRA=C10"}));
  EXPECT_TRUE(k.odpriDBF(k.taDBF, "kg000ss0", "SIFRA"));
  EXPECT_EQ(k.taDBF.SearchField(), "SIFRA");
  // A missing table gives false and one message naming the table as requested.
  EXPECT_FALSE(k.odpriDBF(k.taDBF1, "KA000HED", ""));
  EXPECT_EQ(ui_.texts("message"), (std::vector<std::string>{"NE MOREM ODPRETI tabele: KA000HED"}));
  k.taDBF.Close();
}

// pregledRezultata matches the name in any case and accepts backslashes. It shows the file as
// UTF-8 text with LF line ends.
TEST_F(KvtStateTest, ResultReviewShowsTheFileOrSendsToAnEditor) {
  KvtState k(ui_, options(false));
  testsupport::writeCp1250(dir_.file("SKS.rez"), "prva\r\nčšž\r\n");
  k.pregledRezultata(dir_.path() + "\\sks.REZ");
  EXPECT_EQ(ui_.texts("result"), (std::vector<std::string>{"prva\nčšž\n"}));
  const std::string missing = dir_.path() + "\\rezultati\\missing.rez";  // named with the settings' backslashes
  // A missing file gets the same message as a file too large to show.
  k.pregledRezultata(missing);
  EXPECT_EQ(ui_.texts("message"),
            (std::vector<std::string>{"Prevelik File:" + missing + " !   Preglej z navadnim editorjem!"}));
  // With automation on, infoMessage shows nothing. Only the missing-file message and "y" are
  // shown, two in all.
  k.pAutomatika = true;
  k.infoMessage("x");
  k.pAutomatika = false;
  k.infoMessage("y");
  EXPECT_EQ(ui_.texts("message").back(), "y");
  EXPECT_EQ(ui_.texts("message").size(), 2u);
}

}  // namespace
