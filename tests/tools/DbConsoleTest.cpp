// velaris-db in-process: creating databases, running scripts and statements, printing results, and the
// failures a person meets (missing file, failing statement, wrong password, unknown alias, an existing
// database), each with a clear message and a non-zero exit code; the transfer file of a structure file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "dbf/XBase1.h"
#include "support/TempDir.h"
#include "tools/DbConsole.h"
#include "tools/TransferTemplates.h"

namespace velaris::tools {
namespace {

// Each test gets its own temporary directory with an empty data subdirectory, and an environment
// that supplies the password Skrivno1 to any command that is not given --password, so tests never
// share databases.
class DbConsoleTest : public ::testing::Test {
 protected:
  // The data directory is created before any command runs, and env_.dataDir points every run of
  // the console at it.
  void SetUp() override {
    dir_ = tmp_.path();
    std::filesystem::create_directories(dir_ / "data");
    env_.password = "Skrivno1";
    env_.dataDir = (dir_ / "data").string();
  }

  // Both streams are cleared first, so after a call out_ and err_ hold only what this one command
  // printed; env_ keeps whatever a test changed in it.
  int run(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    return runDbConsole(args, out_, err_, env_);
  }
  // Returns the full path, which tests pass as a script argument and then look for in error
  // messages of the form "path:line: message".
  std::string write(const std::string& name, const std::string& text) {
    const auto p = dir_ / name;
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before the console reads it.
    std::ofstream(p) << text;
    return p.string();
  }
  // Builds DEMO with user omra and table omra.t holding two committed rows: A with 'Čebula' and 1,
  // and B with a text containing a comma and a NULL n. The printing and rollback tests count on
  // exactly these two rows.
  void createDemo() {
    ASSERT_EQ(run({"create", "DEMO"}), kExitOk) << err_.str();
    const std::string s = write("demo.sql",
                                "create user omra identified by OMRA_SAMPLE;\n"
                                "create table omra.t (code VARCHAR2(10), opis VARCHAR2(30), n NUMBER(5));\n"
                                "insert into omra.t values ('A', 'Čebula', 1);\n"
                                "insert into omra.t values ('B', 'ena, dve', NULL);\n"
                                "commit;\n");
    ASSERT_EQ(run({"run", "DEMO", s}), kExitOk) << err_.str();
  }

  testsupport::TempDir tmp_;
  std::filesystem::path dir_;
  ConsoleEnvironment env_;
  std::ostringstream out_, err_;
};

// Help must name the password variable and the data-directory option. Each malformed command line
// in the table must exit with kExitNothingRan and a message naming the problem.
TEST_F(DbConsoleTest, HelpAndUsageErrors) {
  EXPECT_EQ(run({"--help"}), kExitOk);
  EXPECT_NE(out_.str().find("VELARIS_DB_PASSWORD"), std::string::npos);
  EXPECT_NE(out_.str().find("--data-dir"), std::string::npos);
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{}, "no command"},
      {{"frobnicate"}, "unknown command frobnicate"},
      {{"--nope", "aliases"}, "unknown option --nope"},
      {{"run", "DEMO"}, "needs an alias and at least one script file"},
      {{"sql", "DEMO"}, "needs an alias and a statement"},
      {{"--map", "OMRA", "run", "DEMO", "x.sql"}, "--map needs FROM=TO"},
      {{"create"}, "needs an alias"},
  };
  // run clears err_ first, so the message of each case is searched only in that case's own output.
  for (const auto& c : cases) {
    EXPECT_EQ(run(c.args), kExitNothingRan);
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
  }
}

// A second create of the same alias is refused. With --replace it succeeds and still leaves a
// single DEMO, as the alias list "DEMO\n" shows.
TEST_F(DbConsoleTest, CreateRefusesAnExistingDatabaseUnlessReplacing) {
  ASSERT_EQ(run({"create", "DEMO"}), kExitOk) << err_.str();
  EXPECT_NE(out_.str().find("created database DEMO"), std::string::npos);
  EXPECT_EQ(run({"create", "DEMO"}), kExitNothingRan);
  EXPECT_NE(err_.str().find("cannot create DEMO"), std::string::npos);
  EXPECT_EQ(run({"--replace", "create", "DEMO"}), kExitOk) << err_.str();
  EXPECT_EQ(run({"aliases"}), kExitOk);
  EXPECT_EQ(out_.str(), "DEMO\n");
}

// With the environment's password removed, create has no password source and is refused. A
// --password on the command line is then enough on its own.
TEST_F(DbConsoleTest, CreateNeedsAPassword) {
  env_.password.reset();
  EXPECT_EQ(run({"create", "DEMO"}), kExitNothingRan);
  EXPECT_NE(err_.str().find("no password"), std::string::npos);
  EXPECT_EQ(run({"--password", "Drugo2", "create", "DEMO"}), kExitOk) << err_.str();
}

// In the table, each column is as wide as its longest header or value, counted in characters: OPIS
// is 8 wide because of "ena, dve", and the multibyte Čebula pads to 8 like any 6-letter word. Row
// B ends right after its text because its N is NULL, with no trailing spaces. CSV uses CRLF and
// quotes only the value that contains a comma.
TEST_F(DbConsoleTest, QueryResultsAsTableAndCsv) {
  createDemo();
  ASSERT_EQ(run({"--user", "omra", "--password", "OMRA_SAMPLE", "sql", "DEMO", "select code, opis, n from omra.t order by code"}),
            kExitOk)
      << err_.str();
  EXPECT_EQ(out_.str(),
            "CODE  OPIS      N\n"
            "----  --------  -\n"
            "A     Čebula    1\n"
            "B     ena, dve\n"
            "(2 rows)\n");
  ASSERT_EQ(run({"--csv", "sql", "DEMO", "select code, opis from omra.t order by code"}), kExitOk) << err_.str();
  EXPECT_EQ(out_.str(), "CODE,OPIS\r\nA,Čebula\r\nB,\"ena, dve\"\r\n");
}

// --bind c=B feeds the WHERE clause, and exactly one row matches. In the block, x is bound with an
// empty value, and after the block its assigned value is printed as "X = ok".
TEST_F(DbConsoleTest, SingleStatementsReportRowsAndBlockVariables) {
  createDemo();
  ASSERT_EQ(run({"sql", "DEMO", "update omra.t set n = 2 where code = :c", "--bind", "c=B"}), kExitOk) << err_.str();
  EXPECT_EQ(out_.str(), "1 row processed\n");
  ASSERT_EQ(run({"sql", "DEMO", "begin :x := 'ok'; end;", "--bind", "x="}), kExitOk) << err_.str();
  EXPECT_EQ(out_.str(), "X = ok\n");
}

TEST_F(DbConsoleTest, FailingStatementNamesFileLineAndMessageAndRollsBack) {
  createDemo();
  const std::string s = write("bad.sql",
                              "insert into omra.t values ('C', 'tri', 3);\n"
                              "\n"
                              "insert into omra.nosuch values (1);\n"
                              "insert into omra.t values ('D', 'štiri', 4);\n");
  EXPECT_EQ(run({"run", "DEMO", s}), kExitStatementFailed);
  EXPECT_NE(err_.str().find(s + ":3: ORA-00942"), std::string::npos) << err_.str();
  EXPECT_NE(err_.str().find("rolled back"), std::string::npos);
  ASSERT_EQ(run({"--csv", "sql", "DEMO", "select count(*) n from omra.t"}), kExitOk);
  EXPECT_EQ(out_.str(), "N\r\n2\r\n");
}

TEST_F(DbConsoleTest, CommitInAScriptKeepsTheWorkBeforeIt) {
  createDemo();
  const std::string s = write("part.sql",
                              "insert into omra.t values ('C', 'tri', 3);\n"
                              "commit;\n"
                              "insert into omra.t values ('D', 'predolgo besedilo, ki ne gre v stolpec', 4);\n");
  EXPECT_EQ(run({"run", "DEMO", s}), kExitStatementFailed);
  EXPECT_NE(err_.str().find(":3: ORA-12899"), std::string::npos) << err_.str();
  EXPECT_NE(err_.str().find("the work up to the COMMIT at " + s + ":2 stays committed"), std::string::npos)
      << err_.str();
  ASSERT_EQ(run({"--csv", "sql", "DEMO", "select count(*) n from omra.t"}), kExitOk);
  EXPECT_EQ(out_.str(), "N\r\n3\r\n");
}

// Data definition commits the work before it and itself, as in Oracle, so a failed run keeps that work
// and says so: only what came after the last COMMIT or data definition is rolled back.
TEST_F(DbConsoleTest, AFailedRunSaysWhatDataDefinitionCommitted) {
  createDemo();
  // The cases run in order on the same database, so each expected count includes the previous
  // cases. Case 1 keeps C and table u but loses u's row and D, giving t 3 and u 0. Case 2 keeps E,
  // giving t 4. Case 3 loses F, so t stays 4. Table u exists from case 1 on, which the counting
  // query needs.
  struct Case {
    const char* name;
    const char* script;
    const char* summary;  // after "velaris-db: stopped; ", with FILE for the script's path
    const char* rowsAfter;
  } cases[] = {
      {"ddl-then-fail",
       "insert into omra.t values ('C', 'tri', 3);\n"
       "create table omra.u (a NUMBER);\n"
       "insert into omra.u values (1);\n"
       "insert into omra.t values ('D', 'štiri', 4);\n"
       "insert into omra.nosuch values (1);\n",
       "the work up to the data definition at FILE:2 stays committed", "N,U\r\n3,0\r\n"},
      // Fails once it runs (the user owns objects): the work before it was committed first.
      {"failing-ddl",
       "insert into omra.t values ('E', 'pet', 5);\n"
       "drop user omra;\n",
       "the work before the failing data definition at FILE:2 stays committed", "N,U\r\n4,0\r\n"},
      // Refused before it runs (not even translated): nothing was committed.
      {"unreadable-ddl",
       "insert into omra.t values ('F', 'šest', 6);\n"
       "create table omra.v (x NO_SUCH_TYPE);\n",
       "all work of the run was rolled back", "N,U\r\n4,0\r\n"},
  };
  for (const Case& c : cases) {
    const std::string path = write(std::string(c.name) + ".sql", c.script);
    EXPECT_EQ(run({"run", "DEMO", path}), kExitStatementFailed) << c.name;
    std::string summary = c.summary;
    // Only the first FILE is replaced; each summary contains at most one.
    if (const auto at = summary.find("FILE"); at != std::string::npos) summary.replace(at, 4, path);
    EXPECT_NE(err_.str().find("velaris-db: stopped; " + summary), std::string::npos) << c.name << "\n"
                                                                                     << err_.str();
    // Two scalar subqueries from dual give both counts in the single CSV row "N,U".
    ASSERT_EQ(run({"--csv", "sql", "DEMO",
                   "select (select count(*) from omra.t) n, (select count(*) from omra.u) u from dual"}),
              kExitOk)
        << err_.str();
    EXPECT_EQ(out_.str(), c.rowsAfter) << c.name;
  }
}

// A wrong password (ORA-01017), an unknown alias (ORA-12154) and a missing script file all exit
// with kExitNothingRan, not kExitStatementFailed.
TEST_F(DbConsoleTest, LogonFailuresAndMissingFiles) {
  createDemo();
  EXPECT_EQ(run({"--password", "napacno", "sql", "DEMO", "select * from dual"}), kExitNothingRan);
  EXPECT_NE(err_.str().find("ORA-01017"), std::string::npos) << err_.str();
  EXPECT_EQ(run({"sql", "NIKJER", "select * from dual"}), kExitNothingRan);
  EXPECT_NE(err_.str().find("ORA-12154"), std::string::npos) << err_.str();
  EXPECT_EQ(run({"run", "DEMO", (dir_ / "none.sql").string()}), kExitNothingRan);
  EXPECT_NE(err_.str().find("cannot read script file"), std::string::npos) << err_.str();
}

// The administrator grants through the console; another user is refused what it was not granted, with
// the database's message, and may do what it was.
TEST_F(DbConsoleTest, GrantsDecideWhatAnotherUserMayDo) {
  // ravido gets the same password the environment supplies, so the later --user ravido runs log on
  // without --password.
  createDemo();
  ASSERT_EQ(run({"sql", "DEMO", "create user ravido identified by Skrivno1"}), kExitOk) << err_.str();
  // Without a grant the table looks absent to ravido: the error is ORA-00942, not a privilege
  // error.
  EXPECT_EQ(run({"--user", "ravido", "sql", "DEMO", "select * from omra.t"}), kExitStatementFailed);
  EXPECT_NE(err_.str().find("ORA-00942: table or view does not exist"), std::string::npos) << err_.str();
  const std::string s = write("grants.sql", "grant select on omra.t to ravido;\ngrant insert on omra.t to public;\n");
  ASSERT_EQ(run({"run", "DEMO", s}), kExitOk) << err_.str();
  ASSERT_EQ(run({"--user", "ravido", "--csv", "sql", "DEMO", "select count(*) n from omra.t"}), kExitOk) << err_.str();
  EXPECT_EQ(out_.str(), "N\r\n2\r\n");
  // This insert is allowed through the grant to PUBLIC; ravido itself was granted only SELECT.
  ASSERT_EQ(run({"--user", "ravido", "sql", "DEMO", "insert into omra.t (code) values ('C')"}), kExitOk) << err_.str();
  EXPECT_EQ(run({"--user", "ravido", "sql", "DEMO", "delete from omra.t"}), kExitStatementFailed);
  EXPECT_NE(err_.str().find("ORA-01031: insufficient privileges"), std::string::npos) << err_.str();
  // Ordering by the privilege column puts PUBLIC's INSERT before RAVIDO's SELECT.
  ASSERT_EQ(run({"--csv", "sql", "DEMO", "select grantee, privilege from all_tab_privs order by 2"}), kExitOk);
  EXPECT_EQ(out_.str(), "GRANTEE,PRIVILEGE\r\nPUBLIC,INSERT\r\nRAVIDO,SELECT\r\n");
}

// --map OMRA=OMRA2 rewrites the script's omra. prefixes, so table u and its row 7 land in omra2,
// and omra.u is never created.
TEST_F(DbConsoleTest, MappedRunCreatesASecondInstallation) {
  createDemo();
  const std::string s = write("inst.sql", "create table omra.u (a NUMBER);\ninsert into omra.u values (7);\n");
  ASSERT_EQ(run({"sql", "DEMO", "create user omra2 identified by X"}), kExitOk) << err_.str();
  ASSERT_EQ(run({"--map", "OMRA=OMRA2", "run", "DEMO", s}), kExitOk) << err_.str();
  ASSERT_EQ(run({"--csv", "sql", "DEMO", "select a from omra2.u"}), kExitOk) << err_.str();
  EXPECT_EQ(out_.str(), "A\r\n7\r\n");
  EXPECT_EQ(run({"sql", "DEMO", "select a from omra.u"}), kExitStatementFailed);
}

// A missing target directory is refused. For an existing one, every template from
// transferTemplates() must be written as an empty DBF whose extracted field lines equal the
// template's lines, each followed by ",0".
TEST_F(DbConsoleTest, TemplatesAreCreatedAsTheLayoutSays) {
  EXPECT_EQ(run({"templates", (dir_ / "none").string()}), kExitNothingRan);
  EXPECT_NE(err_.str().find("does not exist"), std::string::npos);
  const auto transfer = dir_ / "prenos";
  std::filesystem::create_directories(transfer);
  ASSERT_EQ(run({"templates", transfer.string()}), kExitOk) << err_.str();
  for (const auto& t : transferTemplates()) {
    const auto path = (transfer / t.fileName).string();
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    dbf::TXBase table;
    table.setFilename(path);
    table.setActive(true);
    std::vector<std::string> lines;
    ASSERT_TRUE(table.DBFExtractStruct(&lines, false));
    ASSERT_EQ(lines.size(), t.fieldLines.size()) << path;
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], std::string(t.fieldLines[i]) + ",0") << path;
    EXPECT_EQ(table.RecordCount(), 0u);
    table.setActive(false);
  }
}

// Returns the field lines of a DBF and also expects it to hold no records; files written by
// transfer-file are checked this way.
std::vector<std::string> dbfFields(const std::string& path) {
  dbf::TXBase table;
  table.setFilename(path);
  table.setActive(true);
  std::vector<std::string> lines;
  table.DBFExtractStruct(&lines, false);
  EXPECT_EQ(table.RecordCount(), 0u) << path;
  table.setActive(false);
  return lines;
}

TEST_F(DbConsoleTest, TransferFileOfAStructureFile) {
  createDemo();
  // Column lines shared by the .str and .mst files. The expected DBFs show every column as a
  // character field of the given width; N, declared INTEGER 5, becomes C5.
  const std::string body = "STRUKTURA\r\nCODE,,VARCHAR2,10,,,,\r\nOPIS,U,VARCHAR2,30,,,,\r\nN,U,INTEGER,5,0,,,\r\n";
  const std::string str = write("t.str", "TABELA=OMRA.T\r\nKLJUC=CODE VARCHAR2\r\n" + body);
  const std::string mst = write("tm.mst", "TABELA=OMRA.T\r\n" + body);
  // NIKJER is not a column of omra.t, so this structure must be refused and no output directory
  // "none" may be created.
  const std::string missingColumn =
      write("bad.str", "TABELA=OMRA.T\r\nSTRUKTURA\r\nCODE,,VARCHAR2,10,,,,\r\nNIKJER,U,VARCHAR2,5,,,,\r\n");
  std::filesystem::create_directories(dir_ / "out");
  const struct {
    const char* what;
    std::vector<std::string> args;
    int exit;
    // The DBF is named after the table part of TABELA: OMRA.T gives T.DBF.
    std::string file;                  // the file written ("" none)
    std::vector<std::string> fields;   // its fields
    const char* message;               // part of the error output
  } cases[] = {
      {"a .str file, beside it", {"transfer-file", "DEMO", str}, kExitOk, (dir_ / "T.DBF").string(),
       {"POPRAVI=C1,0", "CODE=C10,0", "OPIS=C30,0", "N=C5,0"}, ""},
      {"a .mst file, into a directory", {"transfer-file", "DEMO", mst, (dir_ / "out").string()}, kExitOk,
       (dir_ / "out" / "T.DBF").string(), {"CODE=C10,0", "OPIS=C30,0", "N=C5,0"}, ""},
      {"a column the table lacks", {"transfer-file", "DEMO", missingColumn, (dir_ / "none").string()},
       kExitStatementFailed, "", {}, "NIKJER  NE OBSTAJA!"},
      {"no structure file", {"transfer-file", "DEMO", (dir_ / "nic.str").string()}, kExitStatementFailed, "", {},
       "nic.str"},
      {"a wrong password", {"--password", "napacno", "transfer-file", "DEMO", str}, kExitNothingRan, "", {},
       "ORA-01017"},
      {"no structure file named", {"transfer-file", "DEMO"}, kExitNothingRan, "", {}, "transfer-file needs"},
  };
  for (const auto& c : cases) {
    // T.DBF is removed before each case, so the existence checks see only what this case wrote.
    std::filesystem::remove(dir_ / "T.DBF");
    std::vector<std::string> args{"--user", "omra", "--password", "OMRA_SAMPLE"};
    // The wrong-password case carries its own --password, so the default one is left out, keeping
    // a single --password on the command line.
    if (c.args[0] == "--password") args = {"--user", "omra"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(run(args), c.exit) << c.what << ": " << err_.str();
    if (!c.file.empty()) {
      ASSERT_TRUE(std::filesystem::exists(c.file)) << c.what;
      EXPECT_EQ(dbfFields(c.file), c.fields) << c.what;
      EXPECT_NE(out_.str().find("created"), std::string::npos) << c.what;
    } else {
      // Failing cases must write no DBF beside the structure file and create no output directory.
      EXPECT_FALSE(std::filesystem::exists(dir_ / "T.DBF")) << c.what;
      EXPECT_FALSE(std::filesystem::exists(dir_ / "none")) << c.what;
    }
    // In the successful cases the message is "", and find("") always matches, so this check passes
    // for them.
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << c.what << ": " << err_.str();
  }
}

}  // namespace
}  // namespace velaris::tools
