// The password store: scrambling round trips, its refusals, its entries in the settings file, the
// deployment secrets file and the password rule connectGeslo.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "base/Ini.h"
#include "connect/Secrets.h"
#include "connect/aKript.h"
#include "connect/connOn.h"
#include "support/TempDir.h"

namespace {

using namespace connect;

// Test values only; a deployment supplies its own.
KriptKljuc testniKljuc() {
  KriptKljuc k;
  k.maska = "Qw3#xZ9!mK2@pL7";
  k.odmiki = {5, -3, 12, 0, 7, -1, 20, 3, -8, 15, 1, 9, -5, 30, 2};
  return k;
}

class KriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = tmp_.path();
    ini_ = (dir_ / "VELARIS.INI").string();
  }
  std::string fileText() {
    std::ifstream in(ini_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  testsupport::TempDir tmp_;
  std::filesystem::path dir_;
  std::string ini_;
};

TEST_F(KriptTest, RoundTripGivesThePasswordUpperCasedWithoutTrailingBlanks) {
  TKript k(testniKljuc(), ini_);
  const std::pair<const char*, const char*> cases[] = {
      {"geslo", "GESLO"},       {"ABCDEFG1", "ABCDEFG1"}, {"a b", "A B"},
      {"x", "X"},               {"123456789012345", "123456789012345"},
      {"1234567890123456789", "123456789012345"},  // longer than 15: the first 15 survive
      {"pass  ", "PASS"},       {"", ""},
  };
  for (const auto& [password, expected] : cases) {
    const std::string scrambled = k.kriptiraj("BAZA1", "OMRA", password);
    if (*password) {
      EXPECT_NE(scrambled, expected) << password;
    }
    EXPECT_EQ(k.deKriptiraj("BAZA1", "OMRA", scrambled), expected) << password;
    // Neither the key's nor the alias's case matters.
    EXPECT_EQ(k.deKriptiraj("baza1", "omra", scrambled), expected) << password;
  }
  EXPECT_NE(k.kriptiraj("BAZA1", "OMRA", "GESLO"), k.kriptiraj("BAZA2", "OMRA", "GESLO"));
  EXPECT_NE(k.kriptiraj("BAZA1", "OMRA", "GESLO"), k.kriptiraj("BAZA1", "RAVIDO", "GESLO"));
}

TEST_F(KriptTest, ScramblingFollowsTheMixedKeyMaskAndShiftedOffsets) {
  // Worked by hand: mixed key of "omra" on "Baza1" is o,a,r,z,m,a,a,B repeated; K = its first 15 characters
  // upper-cased; position i uses offset entry (i mod 15) + 1, so position 15 uses the first entry.
  TKript k(testniKljuc(), ini_);
  const std::u16string expected = {84, 23, 50, 49, 123, 52, 85, 120, 3, 91, 73, 26, 3, 52, 93};
  const std::string scrambled = k.kriptiraj("Baza1", "omra", "geslo");
  EXPECT_EQ(utf8ToUtf16(scrambled), expected);
  EXPECT_EQ(k.deKriptiraj("BAZA1", "OMRA", scrambled), "GESLO");
}

TEST_F(KriptTest, RefusesShortKeysEmptyAliasLongEntriesAndMissingSecrets) {
  TKript k(testniKljuc(), ini_);
  EXPECT_THROW(k.kriptiraj("", "OMRA", "x"), KriptError);
  EXPECT_THROW(k.kriptiraj("BAZA", "O", "x"), KriptError);
  EXPECT_THROW(k.kriptiraj("BAZA", "", "x"), KriptError);
  EXPECT_THROW(k.deKriptiraj("BAZA", "OMRA", std::string(16, 'A')), KriptError);
  EXPECT_NO_THROW(k.kriptiraj("B", "OM", "x"));  // the shortest key the format allows
  TKript none(std::nullopt, ini_);
  EXPECT_THROW(none.kriptiraj("BAZA", "OMRA", "x"), KriptError);
  EXPECT_EQ(none.vzemiGeslo("BAZA", "OMRA"), "");  // nothing stored: nothing to unscramble
}

TEST_F(KriptTest, StoredEntriesAreReadBackInAnyCaseOfSectionAndUser) {
  TKript k(testniKljuc(), ini_);
  k.shraniGeslo("baza1", "omra", "", "tajno77");
  EXPECT_EQ(k.vzemiGeslo("BAZA1", "OMRA"), "TAJNO77");
  EXPECT_EQ(k.vzemiGeslo("baza1", "Omra"), "TAJNO77");
  EXPECT_EQ(k.vzemiGeslo("BAZA1", "RAVIDO"), "");
  EXPECT_EQ(fileText().find("tajno77"), std::string::npos);
  EXPECT_EQ(fileText().find("TAJNO77"), std::string::npos);

  k.shraniGesla("baza2", "omrapw", "*", "ravpw");
  EXPECT_EQ(k.vzemiGeslo("BAZA2", "OMRA"), "OMRAPW");
  EXPECT_EQ(k.vzemiGeslo("BAZA2", "RAVIDO"), "RAVPW");
  EXPECT_EQ(k.vzemiGeslo("BAZA2", "ARDO_UTIL"), "");
}

TEST_F(KriptTest, StarLeavesTheFileUntouchedAndEmptyStoresAnEmptyValue) {
  TKript k(testniKljuc(), ini_);
  k.shraniGeslo("B", "OMRA", "", "abc");
  const std::string before = fileText();
  k.shraniGeslo("B", "OMRA", "", "*");
  EXPECT_EQ(fileText(), before);
  k.shraniGeslo("B", "OMRA", "", "");
  EXPECT_EQ(k.vzemiGeslo("B", "OMRA"), "");
  k.shraniGeslo("B", "", "TREN", "");
  base::IniFile ini(ini_);
  ASSERT_TRUE(ini.load());
  EXPECT_TRUE(ini.hasKey("BAZA_B", "TREN"));
}

TEST_F(KriptTest, SecretsFileIsCheckedAndNeverEchoesASecret) {
  const std::string path = (dir_ / "secrets.ini").string();
  auto write = [&](const std::string& text) { std::ofstream(path, std::ios::binary) << text; };
  const std::string good =
      "[LOGIN]\r\nCODE1=!\r\nPASSWORD1=ABCDEF1\r\nCODE2=$\r\nPASSWORD2=GHIJKL2\r\nCODE3=%\r\nPASSWORD3=MNOPQR33\r\n"
      "CODE4=&\r\nPASSWORD4=STUVWX44\r\n[SCRAMBLE]\r\nMASK=\"Qw3#xZ9!mK2@pL7\"\r\nOFFSETS=5,-3,12,0,7,-1,20,3,-8,15,1,9,-5,30,2\r\n";
  write(good);
  DeploymentSecrets s;
  std::string error;
  ASSERT_TRUE(loadSecrets(path, nullptr, &s, &error)) << error;
  ASSERT_EQ(s.codes.size(), 4u);
  EXPECT_EQ(s.codes[2].password, "MNOPQR33");
  ASSERT_TRUE(s.kript);
  EXPECT_EQ(s.kript->maska, testniKljuc().maska);
  EXPECT_EQ(s.kript->odmiki, testniKljuc().odmiki);

  const std::pair<std::string, std::string> bad[] = {
      {"CODE1=!", "CODE1=!!"},  // two characters
      {"CODE2=$", "CODE2=!"},   // a repeated code
      {"PASSWORD4=STUVWX44", "PASSWORD4="},
      {"MASK=\"Qw3#xZ9!mK2@pL7\"", "MASK=short"},
      {",2\r\n", ",56\r\n"},  // an offset out of range
      {",30,2\r\n", ",2\r\n"},  // 14 offsets
  };
  for (const auto& [from, to] : bad) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    write(text);
    EXPECT_FALSE(loadSecrets(path, nullptr, &s, &error)) << to;
    EXPECT_FALSE(s.kript);
    EXPECT_TRUE(s.codes.empty());
    for (const char* secret : {"ABCDEF1", "MNOPQR33", "Qw3#xZ9!mK2@pL7"}) EXPECT_EQ(error.find(secret), std::string::npos);
  }
  EXPECT_TRUE(loadSecrets((dir_ / "missing.ini").string(), nullptr, &s, &error));
  EXPECT_TRUE(s.codes.empty());
}

// The secrets file holds passwords: one that its group or others may read is used, with a warning.
TEST_F(KriptTest, SecretsFileReadableByOthersIsWarnedAbout) {
  const std::string path = (dir_ / "secrets.ini").string();
  std::ofstream(path, std::ios::binary) << "; no codes, no key\r\n";
  const std::pair<mode_t, const char*> cases[] = {
      {0600, ""},
      {0400, ""},
      {0640, " is readable by its group; make it readable by its owner only (chmod 600)"},
      {0604, " is readable by others; make it readable by its owner only (chmod 600)"},
      {0644, " is readable by its group and others; make it readable by its owner only (chmod 600)"},
  };
  for (const auto& [mode, warning] : cases) {
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    DeploymentSecrets s;
    std::string error;
    ASSERT_TRUE(loadSecrets(path, nullptr, &s, &error)) << error;
    EXPECT_EQ(s.warning, *warning ? path + warning : std::string()) << std::oct << mode;
  }
}

TEST(ConnectGeslo, ChoosesGivenStoredBuiltInOrNone) {
  const std::vector<LoginCode> codes = {{"!", "BUILTIN1"}, {"$", "BUILTIN2"}, {"%", "BUILTIN33"}, {"&", "BUILTIN44"}};
  auto stored = [](const std::string& alias, const std::string& user) -> std::string {
    return alias == "B" && user == "OMRA" ? "STORED" : "";
  };
  struct Case {
    const char* alias;
    const char* user;
    const char* given;
    const char* expected;  // the password afterwards (it starts as "PREV")
    bool pautoG;
  };
  const Case cases[] = {
      {"B", "OMRA", "ab", "ab", true},         // two characters: used as they are
      {"B", "OMRA", "!$", "!$", true},         // two codes are a password, not a code
      {"B", "OMRA", "!", "STORED", true},      // a code with a stored password: the stored one
      {"B", "OMRA", "", "STORED", true},
      {"B", "RAVIDO", "!", "BUILTIN1", true},  // a code without a stored password
      {"B", "RAVIDO", "&", "BUILTIN44", true},
      {"B", "RAVIDO", "x", "PREV", false},     // not a code, nothing stored: a person must log in
      {"B", "RAVIDO", "", "PREV", false},
  };
  for (const Case& c : cases) {
    std::string geslo = "PREV";
    bool pautoG = !c.pautoG;
    connectGeslo(codes, stored, c.alias, c.user, c.given, geslo, pautoG);
    EXPECT_EQ(geslo, c.expected) << c.user << " " << c.given;
    EXPECT_EQ(pautoG, c.pautoG) << c.user << " " << c.given;
  }
}

}  // namespace
