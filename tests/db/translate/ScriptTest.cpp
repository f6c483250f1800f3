// splitScript: statement boundaries, blocks, comments, REM and '@' lines, line numbers.
#include <gtest/gtest.h>

#include "db/Error.h"
#include "db/embedded/sql/Translator.h"

namespace db::embedded::sql {
namespace {

std::vector<std::pair<int, std::string>> split(const std::string& script) {
  std::vector<std::pair<int, std::string>> out;
  for (auto& s : splitScript(script)) out.emplace_back(s.line, s.text);
  return out;
}

using Items = std::vector<std::pair<int, std::string>>;

TEST(SplitScript, StatementsCommentsAndLineCommands) {
  // The expected list shows several rules. Comment lines, REM lines (with or without text) and a
  // lone '/' yield nothing. Semicolons inside quotes and comments do not end a statement. The
  // closing ';' is dropped, while a comment inside a statement stays in its text.
  const std::string script =
      "-- heading comment; with a semicolon\n"
      "REM another; remark\n"
      "rem\n"
      "CREATE USER omra IDENTIFIED BY X;\n"
      "/* block comment;\n   still */\n"
      "insert into t values ('a;b', 'it''s'); insert into t values (2);\n"
      "\n"
      "select * from t -- trailing; comment\n"
      "  where a = 1;\n"
      "@installation.sql\n"
      "/\n"
      "COMMIT;\n";
  EXPECT_EQ(split(script), (Items{{4, "CREATE USER omra IDENTIFIED BY X"},
                                  {7, "insert into t values ('a;b', 'it''s')"},
                                  {7, "insert into t values (2)"},
                                  {9, "select * from t -- trailing; comment\n  where a = 1"},
                                  {11, "@installation.sql"},
                                  {13, "COMMIT"}}));
}

TEST(SplitScript, Blocks) {
  const std::string script =
      "begin :n:=omra.getSequence('X'); end;\n"
      "CREATE OR REPLACE TRIGGER omra.bt BEFORE INSERT ON omra.t FOR EACH ROW\n"
      "BEGIN\n  :new.a := 1;\n  :new.b := 2;\nEND;\n"
      "/\n"
      "CREATE OR REPLACE FUNCTION omra.getSequence(p IN VARCHAR2) RETURN NUMBER\n"
      "LANGUAGE BUILTIN 'KEY_GENERATOR';\n"
      "/\n"
      "declare x number; begin if x = 1 then null; end if; case x when 1 then null; end case; end;\n"
      "begin\n  null\n/\n"
      "select 1 from dual\n/\n";
  EXPECT_EQ(
      split(script),
      (Items{
          {1, "begin :n:=omra.getSequence('X'); end;"},
          {2,
           "CREATE OR REPLACE TRIGGER omra.bt BEFORE INSERT ON omra.t FOR EACH ROW\nBEGIN\n  :new.a := 1;\n"
           "  :new.b := 2;\nEND;"},
          {8,
           "CREATE OR REPLACE FUNCTION omra.getSequence(p IN VARCHAR2) RETURN NUMBER\nLANGUAGE BUILTIN "
           "'KEY_GENERATOR'"},
          {11, "declare x number; begin if x = 1 then null; end if; case x when 1 then null; end case; end;"},
          {12, "begin\n  null"},
          {15, "select 1 from dual"}}));
}

// A statement with no terminator at the end of the script is still returned. A whitespace-only
// script gives no items, and the empty statement between ';;' is skipped.
TEST(SplitScript, OpenStatementAtTheEndIsReturned) {
  EXPECT_EQ(split("select 1 from dual"), (Items{{1, "select 1 from dual"}}));
  EXPECT_EQ(split("  \n\n"), Items{});
  EXPECT_EQ(split("a;;b;"), (Items{{1, "a"}, {1, "b"}}));
}

// An unclosed string or block comment throws Error instead of returning a cut statement.
TEST(SplitScript, Refused) {
  EXPECT_THROW(splitScript("insert into t values ('open;\n"), Error);
  EXPECT_THROW(splitScript("/* never closed"), Error);
}

}  // namespace
}  // namespace db::embedded::sql
