// Start-up of both programs: where the settings file, the secrets file and the data directory come from
// (options, environment, the program's path), help, version and bad options; and the exit code of a finished
// run.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "app/Startup.h"
#include "base/FaultEnv.h"
#include "core/TestKvt.h"

namespace {

using app::Program;
using app::Startup;

// Each member stands for one environment variable; nullopt leaves it unset after clearEnvironment,
// and an empty string is set but, as a case below shows, counts as not set.
struct Env {
  std::optional<std::string> ini, secrets, data, xdg, home;
};

// The cases show the order of precedence. Options beat the environment variables, and
// VELARIS_DATA_DIR beats XDG_DATA_HOME, which beats HOME. With none set, the data directory is
// relative, under ".". The secrets file defaults to velaris-secrets.ini in the directory of the
// chosen settings file.
TEST(Startup, WhereTheFilesAndTheDataDirectoryComeFrom) {
  kvttest::TempDir dir;
  // The settings file beside the program is found without regard to the case of its name.
  kvttest::writeFile(dir.file("velaris.ini"), "[KVT]\r\n");
  // The program path lies in the temporary directory, so that directory is where the settings file
  // is looked for beside the program.
  const std::string prog = dir.file("velaris-cli");
  const std::string d = dir.path() + "/";
  struct Case {
    std::vector<std::string> args;
    Env env;
    std::string ini, secrets, dataDir;
    std::vector<std::string> params;
  };
  const Case cases[] = {
      {{"@s.txt"}, {}, d + "velaris.ini", d + "velaris-secrets.ini", "./.local/share/velaris/databases", {"@s.txt"}},
      {{"@s.txt", "NULL", "DST"}, {std::nullopt, std::nullopt, std::nullopt, std::nullopt, "/home/u"},
       d + "velaris.ini", d + "velaris-secrets.ini", "/home/u/.local/share/velaris/databases",
       {"@s.txt", "NULL", "DST"}},
      {{"REPLIKACIJA"}, {std::nullopt, std::nullopt, std::nullopt, "/xdg", "/home/u"}, d + "velaris.ini",
       d + "velaris-secrets.ini", "/xdg/velaris/databases", {"REPLIKACIJA"}},
      {{"@s.txt"}, {"/etc/v/V.INI", "/etc/v/s.ini", "/data", "/xdg", "/home/u"}, "/etc/v/V.INI", "/etc/v/s.ini",
       "/data", {"@s.txt"}},
      // The secrets file follows the settings file that was chosen.
      {{"@s.txt"}, {"/etc/v/V.INI"}, "/etc/v/V.INI", "/etc/v/velaris-secrets.ini",
       "./.local/share/velaris/databases", {"@s.txt"}},
      // Empty variables count as not set.
      {{"@s.txt"}, {"", "", "", "", ""}, d + "velaris.ini", d + "velaris-secrets.ini",
       "./.local/share/velaris/databases", {"@s.txt"}},
      // Options win over the environment; "--" ends the options.
      {{"--ini", "/o/A.INI", "--secrets", "/o/s", "--data-dir", "/o/data", "--", "--help"},
       {"/etc/v/V.INI", "/etc/v/s.ini", "/data"}, "/o/A.INI", "/o/s", "/o/data", {"--help"}},
  };
  // Each case gets its own FaultEnv, cleared first, so no variable leaks from the real environment
  // or from an earlier case.
  for (const Case& c : cases) {
    base::FaultEnv env;
    env.clearEnvironment();
    env.setVariable("VELARIS_INI", c.env.ini);
    env.setVariable("VELARIS_SECRETS", c.env.secrets);
    env.setVariable("VELARIS_DATA_DIR", c.env.data);
    env.setVariable("XDG_DATA_HOME", c.env.xdg);
    env.setVariable("HOME", c.env.home);
    // The request is positional: program, arguments, program path, version, program date and the
    // environment to read.
    app::StartupRequest r{Program::Cli, c.args, prog, "1.2.3", "02.03.2026", &env};
    const Startup s = app::parseStartup(r);
    // Labels each failure with the first argument and the VELARIS_INI value, or "-" when it is
    // unset.
    const std::string what = c.args.front() + " / ini " + c.env.ini.value_or("-");
    ASSERT_EQ(s.action, Startup::Action::Run) << what << ": " << s.text;
    EXPECT_EQ(s.options.iniPath, c.ini) << what;
    EXPECT_EQ(s.secrets.path, c.secrets) << what;
    // No case writes a secrets file, so it is never found, even where its path is given.
    EXPECT_FALSE(s.secrets.fileFound) << what;
    EXPECT_EQ(s.options.database.dataDir, c.dataDir) << what;
    EXPECT_EQ(s.params, c.params) << what;
    EXPECT_EQ(s.options.env, &env) << what;
    // The title is the last component of the program path, "velaris-cli".
    EXPECT_EQ(s.options.appTitle, "velaris-cli") << what;
    EXPECT_EQ(s.options.version, "1.2.3") << what;
    EXPECT_EQ(s.options.programDate, "02.03.2026") << what;
  }
}

TEST(Startup, HelpVersionAndBadArguments) {
  kvttest::TempDir dir;
  // The secrets file is read at start-up; a MASK of five characters makes the run fail even though
  // the other arguments are valid.
  kvttest::writeFile(dir.file("broken-secrets.ini"), "[SCRAMBLE]\r\nMASK=short\r\n");
  struct Case {
    Program program;
    std::vector<std::string> args;
    Startup::Action action;
    const char* textHas;
  };
  // The cases include help taking precedence over a later script parameter ("-h", "@s.txt") and
  // the Cli program failing without parameters, while the desktop program without parameters runs
  // (checked after the loop).
  const Case cases[] = {
      {Program::Cli, {"--help"}, Startup::Action::Print, "$XDG_DATA_HOME/velaris/databases"},
      {Program::Cli, {"-h", "@s.txt"}, Startup::Action::Print, "Exit codes:"},
      {Program::Cli, {"--help"}, Startup::Action::Print, "130  interrupted"},
      {Program::Desktop, {"--help"}, Startup::Action::Print, "Usage: velaris [options]"},
      {Program::Desktop, {"--help"}, Startup::Action::Print, "$XDG_DATA_HOME/velaris/databases"},
      {Program::Cli, {"--version"}, Startup::Action::Print, "velaris-cli 1.2.3\n"},
      {Program::Desktop, {"--version"}, Startup::Action::Print, "velaris 1.2.3\n"},
      {Program::Cli, {}, Startup::Action::Fail, "velaris-cli: no call parameters"},
      {Program::Cli, {"--bogus", "x"}, Startup::Action::Fail, "velaris-cli: unknown option --bogus"},
      {Program::Cli, {"-x"}, Startup::Action::Fail, "unknown option -x"},
      {Program::Desktop, {"--ini"}, Startup::Action::Fail, "velaris: --ini needs a value"},
      {Program::Cli, {"--secrets", dir.file("broken-secrets.ini"), "@s.txt"}, Startup::Action::Fail,
       "MASK must be 15 characters"},
  };
  for (const Case& c : cases) {
    base::FaultEnv env;
    env.clearEnvironment();
    const Startup s = app::parseStartup({c.program, c.args, dir.file("prog"), "1.2.3", "", &env});
    const std::string what = c.args.empty() ? std::string("(none)") : c.args.front();
    EXPECT_EQ(s.action, c.action) << what << ": " << s.text;
    // Only a fragment is checked, found anywhere in the text, so the wording around it may change.
    EXPECT_NE(s.text.find(c.textHas), std::string::npos) << what << ": " << s.text;
  }
  // The desktop program without parameters is an interactive run.
  base::FaultEnv env;
  env.clearEnvironment();
  const Startup s = app::parseStartup({Program::Desktop, {}, dir.file("prog"), "1", "", &env});
  EXPECT_EQ(s.action, Startup::Action::Run) << s.text;
  EXPECT_TRUE(s.params.empty());
}

// RunState is filled positionally. The cases fix the precedence: an unreadable script gives
// kExitNothingRan even with the first flag false, a recorded interruption wins over failures, and
// an interactive run with failures still ends clean.
TEST(Startup, ExitCodeOfAFinishedRun) {
  struct Case {
    app::RunState run;
    int code;
    std::vector<std::string> summary;
  };
  // A 300-character failure is shown as 200 characters plus the cut mark with the full length, as
  // skrajsajZaIzpis cuts at 200.
  const std::string longText(300, 'x');
  const Case cases[] = {
      {{true, false, true, false, false, {}}, app::kExitClean, {}},
      {{false, false, false, false, false, {"a"}}, app::kExitClean, {}},  // interactive: as the person chose
      {{true, true, false, false, false, {}}, app::kExitNothingRan,
       {"the script file could not be read; nothing was run"}},
      {{false, true, false, false, false, {}}, app::kExitNothingRan,
       {"the script file could not be read; nothing was run"}},
      {{true, false, false, false, false, {}}, app::kExitNothingRan, {"no database session; nothing was run"}},
      {{true, false, true, false, false, {"NAPAKA pri izvajanju: x", "REFRESH A: task stopped"}},
       app::kExitFailures, {"2 failure(s):", "  NAPAKA pri izvajanju: x", "  REFRESH A: task stopped"}},
      {{true, false, true, false, true, {"REFRESH A: no file"}}, app::kExitFailures,
       {"1 failure(s); an error ended the script early:", "  REFRESH A: no file"}},
      {{true, false, true, true, false, {}}, app::kExitInterrupted,
       {"interrupted: the run was stopped on request (Prekini); 0 failure(s) before that"}},
      {{true, false, true, true, true, {"e"}}, app::kExitInterrupted,
       {"interrupted: the run was stopped on request (Prekini); 1 failure(s) before that:", "  e"}},
      {{true, false, true, false, false, {longText}}, app::kExitFailures,
       {"1 failure(s):", "  " + std::string(200, 'x') + "… [cut, 300 characters]"}},
  };
  // Counts cases only so that a failure message names which case failed.
  int i = 0;
  for (const Case& c : cases) {
    const app::RunOutcome o = app::runOutcome(c.run);
    EXPECT_EQ(o.exitCode, c.code) << "case " << i;
    EXPECT_EQ(o.summary, c.summary) << "case " << i;
    ++i;
  }
}

}  // namespace
