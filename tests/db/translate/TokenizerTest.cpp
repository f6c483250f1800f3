// Tokenizer: kinds and texts of the tokens, and the texts it must refuse.
#include <gtest/gtest.h>

#include <string_view>

#include "db/Error.h"
#include "db/embedded/sql/Token.h"

namespace db::embedded::sql {
namespace {

// "kind:text" per token, without the End token.
std::string dump(const std::string& sql) {
  std::string s;
  for (const Token& t : tokenize(sql)) {
    if (t.kind == TokenKind::End) break;
    static const char* names[] = {"W", "Q", "S", "N", "B", "Y", "E"};
    if (!s.empty()) s += ' ';
    s += std::string(names[static_cast<int>(t.kind)]) + ":" + t.text;
  }
  return s;
}

struct Case {
  const char* sql;
  const char* tokens;
};

TEST(Tokenizer, Shapes) {
  const Case cases[] = {
      {"select * from omra.ka000hed", "W:SELECT Y:* W:FROM W:OMRA Y:. W:KA000HED"},
      {"where a='it''s'", "W:WHERE W:A Y:= S:it's"},
      {"x = ''", "W:X Y:= S:"},
      {"\"Mixed Case\".col", "Q:Mixed Case Y:. W:COL"},
      {"\"a\"\"b\"", "Q:a\"b"},
      {"12 1.5 .5 1e3 2.", "N:12 N:1.5 N:.5 N:1e3 N:2."},
      {":sifra000 : SIFRA031 :1", "B:SIFRA000 B:SIFRA031 B:1"},
      {":n:=omra.getSequence('X')", "B:N Y::= W:OMRA Y:. W:GETSEQUENCE Y:( S:X Y:)"},
      {"a||b <> c != d ^= e <= f >= g", "W:A Y:|| W:B Y:<> W:C Y:!= W:D Y:^= W:E Y:<= W:F Y:>= W:G"},
      {"odd.sifra031(+)=pal.sifra031", "W:ODD Y:. W:SIFRA031 Y:(+) Y:= W:PAL Y:. W:SIFRA031"},
      {"b.x( + ) = 1", "W:B Y:. W:X Y:(+) Y:= N:1"},
      {"f(+5)", "W:F Y:( Y:+ N:5 Y:)"},
      {"max(sifra900)zadnja", "W:MAX Y:( W:SIFRA900 Y:) W:ZADNJA"},
      {"a -- comment ' \nb /* x\n y */ c", "W:A W:B W:C"},
      {"7/2-1", "N:7 Y:/ N:2 Y:- N:1"},
      {"code#1 a$b", "W:CODE#1 W:A$B"},
      {"'šumnik Č'", "S:šumnik Č"},
  };
  for (const Case& c : cases) EXPECT_EQ(dump(c.sql), c.tokens) << c.sql;
}

TEST(Tokenizer, LinesAndRanges) {
  std::string sql = "select\n  'a\nb'\n, x";
  auto t = tokenize(sql);
  ASSERT_EQ(t.size(), 5u);
  EXPECT_EQ(t[1].line, 2);
  EXPECT_EQ(sql.substr(t[1].begin, t[1].end - t[1].begin), "'a\nb'");
  EXPECT_EQ(t[2].line, 4);  // the string's own newline counts
  EXPECT_EQ(t[3].line, 4);
}

// A NUL byte inside a literal or a quoted name is refused as well: SQLite would cut the translated text at
// it; so is '#' in a bind variable's name, which SQLite's parameter names cannot hold.
TEST(Tokenizer, Refused) {
  using namespace std::string_view_literals;
  const std::pair<std::string_view, int> cases[] = {
      {"select 'abc from dual", 1756}, {"select \"abc from dual", 0}, {"select a /* never closed", 0},
      {"select a ? b", 911},           {"select a | b", 911},         {"select \"\" from t", 1741},
      {"select 'a\0b' from dual"sv, 911}, {"select \"a\0b\" from t"sv, 911}, {"select a\0 from t"sv, 911},
      {"select :a#b from dual", 1745},     {"select : #x from dual", 1745},
  };
  for (const auto& [sql, code] : cases) {
    try {
      tokenize(sql);
      ADD_FAILURE() << "accepted: " << sql;
    } catch (const Error& e) {
      EXPECT_EQ(e.code(), code) << sql << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace db::embedded::sql
