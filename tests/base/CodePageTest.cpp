// windows-1250 <-> UTF-8: every byte value survives a round trip, the letters the system's texts use map
// to the right characters, and malformed or foreign input becomes '?' without disturbing its neighbours.
#include <gtest/gtest.h>

#include "base/CodePage.h"

namespace {

TEST(CodePage, EveryByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  std::string utf8 = base::cp1250ToUtf8(all);
  EXPECT_EQ(base::utf8ToCp1250(utf8), all);
  EXPECT_EQ(utf8.find('?'), 63u);  // no byte decodes to a replacement: '?' is only byte 0x3F itself
}

struct Pair {
  const char* cp1250;
  const char* utf8;
};

TEST(CodePage, KnownCharacters) {
  const Pair cases[] = {
      {"", ""},
      {"abc", "abc"},
      {"\x8A\x9A\xC8\xE8\x8E\x9E", "ŠšČčŽž"},
      {"\xC6\xE6\xD0\xF0", "ĆćĐđ"},
      {"\x80", "€"},
      {"\xA0", "\xC2\xA0"},
      {"\xFF", "˙"},
      {"\x84\x93", "„“"},
  };
  for (const Pair& p : cases) {
    EXPECT_EQ(base::cp1250ToUtf8(p.cp1250), p.utf8) << p.utf8;
    EXPECT_EQ(base::utf8ToCp1250(p.utf8), p.cp1250) << p.utf8;
  }
}

TEST(CodePage, UnmappableAndMalformedBecomeQuestionMarks) {
  const Pair cases[] = {
      {"a?b", "a\xC3\xA5" "b"},               // å is not in windows-1250
      {"?", "\xF0\x9F\x98\x80"},              // emoji, 4 bytes, one character
      {"x?y", "x\xFFy"},                      // invalid lead byte
      {"?a", "\xC3" "a"},                     // truncated sequence, next byte kept
      {"??", "\xE2\x82"},                     // truncated at the end: each byte
      {"??", "\xC0\xAF"},                     // overlong encoding of '/'
      {"???", "\xED\xA0\x80"},                // UTF-16 surrogate
      {"?", "\xE4\xB8\xAD"},                  // CJK
      {"\x9A?", "š\x80"},                     // lone continuation byte after a good letter
  };
  for (const Pair& p : cases) EXPECT_EQ(base::utf8ToCp1250(p.utf8), p.cp1250) << p.utf8;
}

}  // namespace

TEST(CodePage, AppendUtf8AtEveryLengthBoundary) {
  const struct {
    char32_t cp;
    const char* utf8;
  } cases[] = {{0x41, "A"},           {0x7F, "\x7F"},         {0x80, "\xC2\x80"},         {0x10D, "č"},
               {0x7FF, "\xDF\xBF"},   {0x800, "\xE0\xA0\x80"}, {0xFFFD, "\xEF\xBF\xBD"},   {0xFFFF, "\xEF\xBF\xBF"},
               {0x10000, "\xF0\x90\x80\x80"}, {0x10FFFF, "\xF4\x8F\xBF\xBF"}};
  for (const auto& c : cases) {
    std::string out = "x";
    base::appendUtf8(out, c.cp);
    EXPECT_EQ(out, std::string("x") + c.utf8) << std::hex << static_cast<unsigned>(c.cp);
  }
}

// Text files: a byte-order mark chooses the encoding and is dropped; without one the bytes are windows-1250.
TEST(CodePage, TextFileByItsByteOrderMark) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"CONNECT \x8A", "CONNECT Š"},
      {"\xEF\xBB\xBF" "CONNECT \xC5\xA0", "CONNECT Š"},
      {"\xEF\xBB\xBF", ""},
      {std::string("\xFF\xFEO\0K\0\x60\x01", 8), "OKŠ"},
      {std::string("\xFE\xFF\0O\0K\x01\x60", 8), "OKŠ"},
      {std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "\xF0\x9F\x98\x80"},  // a surrogate pair
      {std::string("\xFF\xFE\x3D\xD8O\0", 6), "\xEF\xBF\xBDO"},         // a lone high surrogate
      {std::string("\xFF\xFEO\0K", 5), "O"},                            // an odd last byte is dropped
      {"\xEF\xBBX", "ď»X"},                                              // half a mark is text
  };
  for (const Case& c : cases) EXPECT_EQ(base::textFileToUtf8(c.bytes), c.text) << c.text;
}
