// velaris-db shell in-process, statements from a stream as from a pipe: one session across statements
// (insert, CURRVAL, rollback), bind variables in and out of a block, a failing statement that leaves the
// transaction open, '/' for blocks, CSV output, and the roll-back of uncommitted work at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "support/TempDir.h"
#include "tools/DbConsole.h"
#include "tools/Shell.h"

namespace velaris::tools {
namespace {

// Every test starts with DEMO holding sequence s and an empty table t, both created by a shell run
// of two DDL statements.
class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_.file("data"));
    env_.password = "Skrivno1";
    env_.dataDir = dir_.file("data");
    ASSERT_EQ(console({"create", "DEMO"}, ""), kExitOk) << err_.str();
    ASSERT_EQ(console({"shell", "DEMO"}, "create sequence s;\n"
                                         "create table t (n number, txt varchar2(20));\n"),
              kExitOk)
        << err_.str();
  }
  // env_.input is pointed at a stream built from this call's input, so each call reads only its
  // own text, as from a pipe.
  int console(std::vector<std::string> args, const std::string& input) {
    out_.str("");
    err_.str("");
    std::istringstream in(input);
    env_.input = &in;
    return runDbConsole(args, out_, err_, env_);
  }

  testsupport::TempDir dir_;
  ConsoleEnvironment env_;
  std::ostringstream out_, err_;
};

// CURRVAL is 1 after the first NEXTVAL. The doubled quote in the variable gives it's. The rollback
// removes both rows, so the count is 0, yet CURRVAL stays 2 because the sequence is not rolled
// back. exit stops reading, so the final select prints nothing.
TEST_F(ShellTest, OneSessionCarriesTheTransactionCurrvalAndRollback) {
  const int code = console({"--csv", "shell", "DEMO"},
                           "insert into t values (s.nextval, 'a');\n"
                           "select s.currval c from dual;\n"
                           "variable x 'it''s'\n"
                           "insert into t\n"
                           "  values (s.nextval, :x);\n"
                           "select n, txt from t order by n;\n"
                           "rollback;\n"
                           "select count(*) k from t;\n"
                           "select s.currval c from dual;\n"
                           "exit\n"
                           "select 'not run' from dual;\n");
  EXPECT_EQ(code, kExitOk) << err_.str();
  EXPECT_EQ(out_.str(),
            "1 row processed\n"
            "C\r\n1\r\n"
            "1 row processed\n"
            "N,TXT\r\n1,a\r\n2,it's\r\n"
            "Rollback complete.\n"
            "K\r\n0\r\n"
            "C\r\n2\r\n");
  EXPECT_EQ(err_.str(), "");
}

// The block, ended by '/' alone on its line, prints "done". PRINT y shows the value the block
// assigned through the OUT bind. The select without ';' is run by the following '/'.
TEST_F(ShellTest, BlocksEndWithASlashAndTheirOutBindsAreKept) {
  const int code = console({"shell", "DEMO"},
                           "variable x abc\n"
                           "begin\n"
                           "  :y := upper(:x) || ';';\n"
                           "end;\n"
                           "/\n"
                           "print y\n"
                           "select count(*) k from t\n"
                           "/\n");
  EXPECT_EQ(code, kExitOk) << err_.str();
  const std::string o = out_.str();
  EXPECT_NE(o.find("done\n"), std::string::npos) << o;
  EXPECT_NE(o.find("Y     ABC;"), std::string::npos) << o;  // PRINT: the block's OUT value
  EXPECT_NE(o.find("K\n-\n0\n"), std::string::npos) << o;   // a statement ended by '/' alone
}

TEST_F(ShellTest, AFailingStatementLeavesTheTransactionAndUncommittedWorkIsRolledBackAtTheEnd) {
  const int code = console({"--csv", "shell", "DEMO"},
                           "insert into t values (1, 'kept until the end');\n"
                           "insert into no_such_table values (1);\n"
                           "select count(*) k from t;\n"
                           "insert into t values (2, 'x')\n");
  EXPECT_EQ(code, kExitStatementFailed);
  EXPECT_NE(out_.str().find("K\r\n1\r\n"), std::string::npos) << out_.str();
  const std::string e = err_.str();
  EXPECT_NE(e.find("line 2: ORA-00942"), std::string::npos) << e;
  EXPECT_NE(e.find("the last statement was not ended"), std::string::npos) << e;
  EXPECT_NE(e.find("uncommitted work rolled back"), std::string::npos) << e;
  ASSERT_EQ(console({"--csv", "shell", "DEMO"}, "select count(*) k from t;\n"), kExitOk);
  EXPECT_EQ(out_.str(), "K\r\n0\r\n");
}

// The ';' inside the quoted 'x;y' does not end the statement. SET FORMAT is accepted in either
// case, and the later csv setting wins.
TEST_F(ShellTest, CommitKeepsTheWorkForTheNextSession) {
  ASSERT_EQ(console({"shell", "DEMO"}, "insert into t values (7, 'x;y');\ncommit;\n"), kExitOk) << err_.str();
  EXPECT_EQ(err_.str(), "");
  ASSERT_EQ(console({"--csv", "shell", "DEMO"}, "SET FORMAT TABLE\nset format csv\nselect txt from t;\n"), kExitOk);
  EXPECT_EQ(out_.str(), "TXT\r\nx;y\r\n");
}

// With no password and no terminal, the shell is refused. Even with a password prompter supplied,
// a non-terminal never calls it, so asked stays empty.
TEST_F(ShellTest, NoPasswordAndNoTerminalRunsNothing) {
  env_.password.reset();
  EXPECT_EQ(console({"shell", "DEMO"}, "select 1 from dual;\n"), kExitNothingRan);
  EXPECT_NE(err_.str().find("no password"), std::string::npos) << err_.str();
  // On a terminal the password is asked (without echo, by the program's prompter).
  env_.terminal = false;
  std::string asked;
  env_.askPassword = [&](const std::string& prompt) -> std::optional<std::string> {
    asked = prompt;
    return "Skrivno1";
  };
  EXPECT_EQ(console({"shell", "DEMO"}, ""), kExitNothingRan);  // not a terminal: never asked
  EXPECT_EQ(asked, "");
}

}  // namespace
}  // namespace velaris::tools
