// Text helpers: trimming as the platform trims, ASCII case, and conversions that fail instead of throwing.
#include <gtest/gtest.h>

#include <optional>

#include "base/Text.h"

namespace {

TEST(Text, TrimRemovesBlanksAndControlCharactersOnly) {
  struct Case {
    std::string in, both, left, right;
  };
  // Blanks and control bytes such as \t, \r, \n, \x01 and \x1F are trimmed. The left and right
  // forms each trim their own side only.
  const Case cases[] = {
      {"", "", "", ""},
      {"   ", "", "", ""},
      {" a b ", "a b", "a b ", " a b"},
      {"\t\r\nx\x01\x1F", "x", "x\x01\x1F", "\t\r\nx"},
      {"\xA0x\xA0", "\xA0x\xA0", "\xA0x\xA0", "\xA0x\xA0"},  // bytes above 0x7F are text, not blanks
  };
  for (const Case& c : cases) {
    EXPECT_EQ(base::trim(c.in), c.both);
    EXPECT_EQ(base::trimLeft(c.in), c.left);
    EXPECT_EQ(base::trimRight(c.in), c.right);
  }
}

TEST(Text, CaseMappingTouchesAsciiOnly) {
  // Only a–z and A–Z change; bytes above 0x7F pass through unchanged.
  EXPECT_EQ(base::upperAscii("abz_AZ09\xE8"), "ABZ_AZ09\xE8");
  EXPECT_EQ(base::lowerAscii("ABZ_az09\xC8"), "abz_az09\xC8");
  EXPECT_TRUE(base::iequalsAscii("Sifra055", "SIFRA055"));
  // Strings of different length are never equal, even when one is a prefix of the other.
  EXPECT_FALSE(base::iequalsAscii("SIFRA05", "SIFRA055"));
  EXPECT_FALSE(base::iequalsAscii("\xE8", "\xC8"));
  EXPECT_TRUE(base::startsWithNoCase("Velaris.ini", "VELA"));
  // An empty prefix always matches, while a string shorter than the suffix never ends with it.
  EXPECT_TRUE(base::startsWith("abc", ""));
  EXPECT_TRUE(base::endsWith("abc.DBF", ".DBF"));
  EXPECT_FALSE(base::endsWith("F", ".DBF"));
}

TEST(Text, SplitJoinReplace) {
  // An empty input is one empty field, and a separator at the end adds a trailing empty field.
  EXPECT_EQ(base::split("", ','), (std::vector<std::string>{""}));
  EXPECT_EQ(base::split("a,,b,", ','), (std::vector<std::string>{"a", "", "b", ""}));
  EXPECT_EQ(base::join({"a", "b", "c"}, ", "), "a, b, c");
  EXPECT_EQ(base::replaceAll("OMRA.T, OMRA.U", "OMRA.", "X."), "X.T, X.U");
  // Replacement goes left to right without overlap: "aaa" matches "aa" once and keeps the last
  // 'a', giving "ba".
  EXPECT_EQ(base::replaceAll("aaa", "aa", "b"), "ba");
}

TEST(Text, ToInt) {
  struct Case {
    const char* in;
    std::optional<long long> out;
  };
  // Surrounding blanks, a single sign and leading zeros are accepted, and the largest long long
  // parses. One above it gives nullopt instead of wrapping, and hex is refused.
  const Case cases[] = {
      {"0", 0}, {"  42 ", 42}, {"-7", -7}, {"+7", 7}, {"007", 7},
      {"9223372036854775807", 9223372036854775807LL},
      {"", std::nullopt}, {"   ", std::nullopt}, {"12.50", std::nullopt}, {"1 2", std::nullopt},
      {"x1", std::nullopt}, {"1x", std::nullopt}, {"+-1", std::nullopt}, {"--1", std::nullopt},
      {"9223372036854775808", std::nullopt}, {"0x10", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(base::toInt(c.in), c.out) << c.in;
  // The Def forms return the given default when the text does not parse.
  EXPECT_EQ(base::toIntDef("bad", 8), 8);
  EXPECT_EQ(base::toIntDef(" 12", 8), 12);
}

TEST(Text, ToFloatAcceptsPointOrComma) {
  struct Case {
    const char* in;
    std::optional<double> out;
  };
  // Point or comma is accepted, but not both in one number, and exponents are allowed. inf, nan, a
  // lone "." and a value out of double range such as 1e999 give nullopt.
  const Case cases[] = {
      {"1.5", 1.5}, {"1,5", 1.5}, {" -2.25 ", -2.25}, {"+3", 3.0}, {".5", 0.5}, {"5.", 5.0},
      {"1e3", 1000.0}, {"1.5E-2", 0.015},
      {"", std::nullopt}, {"1.2.3", std::nullopt}, {"1,234.5", std::nullopt}, {"inf", std::nullopt},
      {"nan", std::nullopt}, {"12a", std::nullopt}, {".", std::nullopt}, {"1e999", std::nullopt},
      {"1-2", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(base::toFloat(c.in), c.out) << c.in;
  EXPECT_EQ(base::toFloatDef("x", -1.0), -1.0);
}

TEST(Text, TableNamesAreIdentifiers) {
  // A name is one identifier, or two joined by a single dot. It may hold letters, digits, $, # and
  // _, and a leading digit is allowed.
  for (const char* ok : {"KR031ORG", "omra.kr031org", "OMRA.PR170DK0", "A", "X$Y#Z_1", "1A"})
    EXPECT_TRUE(base::isTableName(ok)) << ok;
  // Empty parts, extra dots, path separators, quotes, blanks, ';', '-', '~' and bytes above 0x7F
  // are refused.
  for (const char* bad : {"", ".", "OMRA.", ".KR031ORG", "OMRA.../../x/PWN", "../x/EVIL", "A.B.C", "A B", "A/B",
                          "A\\B", "A;B", "A'B", "A\"B", "A-B", "A~", "K\xC5\xA0"})
    EXPECT_FALSE(base::isTableName(bad)) << bad;
}

}  // namespace
