// IniFile: Windows semantics for reading, write-back that keeps everything else, code page on disk, and
// failures reported by the result.
#include <gtest/gtest.h>

#include "base/FaultEnv.h"
#include "base/Ini.h"
#include "support/TempDir.h"

namespace {

// The sample has CRLF line ends, comment lines, a value ending in a backslash, blanks around '='
// and after a value, a quoted value, a key repeated in another case, and a second copy of a
// section under another case.
const char* const kSample =
    "; settings\r\n"
    "[Splosno]\r\n"
    "Pot=C:\\prenos\\\r\n"
    "Avto = D \r\n"
    "Naslov=\"  z blanki  \"\r\n"
    "\r\n"
    "[Baza]\r\n"
    "user=omra\r\n"
    "USER=second\r\n"
    "; end of Baza\r\n"
    "\r\n"
    "[splosno]\r\n"
    "Pot=duplicate section ignored\r\n";

class IniTest : public ::testing::Test {
 protected:
  // Each test gets its own fresh directory, so path() never sees another test's file.
  std::string path() const { return tmp_.file("VELARIS.INI"); }
  testsupport::TempDir tmp_;
};

TEST_F(IniTest, ReadsWithWindowsSemantics) {
  testsupport::writeAll(path(), kSample);
  base::IniFile ini(path());
  ASSERT_TRUE(ini.load());
  struct Case {
    const char *section, *key, *value;
  };
  // Section and key names match without regard to ASCII case. The blanks in "Avto = D " are
  // trimmed, and surrounding quotes are dropped while the blanks inside them are kept.
  const Case cases[] = {
      {"Splosno", "Pot", "C:\\prenos\\"},
      {"SPLOSNO", "pot", "C:\\prenos\\"},
      {"Splosno", "Avto", "D"},
      {"Splosno", "Naslov", "  z blanki  "},
      {"Baza", "User", "omra"},  // first of duplicate keys
      {"Baza", "missing", "default"},
      {"Missing", "Pot", "default"},
  };
  for (const Case& c : cases) EXPECT_EQ(ini.readString(c.section, c.key, "default"), c.value) << c.key;
  // sections() and keys() list each name once, in its first spelling. The later [splosno] and the
  // key USER therefore do not appear.
  EXPECT_EQ(ini.sections(), (std::vector<std::string>{"Splosno", "Baza"}));
  EXPECT_EQ(ini.keys("baza"), (std::vector<std::string>{"user"}));
}

TEST_F(IniTest, WriteBackKeepsEverythingElse) {
  testsupport::writeAll(path(), kSample);
  base::IniFile ini(path());
  ASSERT_TRUE(ini.load());
  // The write changes the first matching line in place and keeps its spelling "user"; the
  // duplicate USER=second is left alone.
  ini.writeString("baza", "USER", "ravido");
  ini.writeString("Baza", "Geslo", "x");
  ini.writeString("Novo", "Kljuc", "v");
  ini.eraseKey("Splosno", "Avto");
  ASSERT_TRUE(ini.save());
  // The new key Geslo goes in after the last key of Baza, ahead of its comment. The new section is
  // appended at the end, and comments, blank lines and CRLF are all kept.
  EXPECT_EQ(testsupport::readAll(path()),
            "; settings\r\n"
            "[Splosno]\r\n"
            "Pot=C:\\prenos\\\r\n"
            "Naslov=\"  z blanki  \"\r\n"
            "\r\n"
            "[Baza]\r\n"
            "user=ravido\r\n"
            "USER=second\r\n"
            "Geslo=x\r\n"
            "; end of Baza\r\n"
            "\r\n"
            "[splosno]\r\n"
            "Pot=duplicate section ignored\r\n"
            "[Novo]\r\n"
            "Kljuc=v\r\n");
}

TEST_F(IniTest, MissingFileIsEmptyAndCodePageIsWindows1250OnDisk) {
  base::IniFile ini(path());
  // A file that does not exist loads as an empty settings file rather than failing.
  ASSERT_TRUE(ini.load());
  EXPECT_TRUE(ini.sections().empty());
  ini.writeString("Šifre", "Čas", "žep");
  ASSERT_TRUE(ini.save());
  // The UTF-8 names and value are stored one byte per letter in windows-1250 and are converted
  // back to UTF-8 on load.
  EXPECT_EQ(testsupport::readAll(path()),
            "[\x8A"
            "ifre]\r\n\xC8"
            "as=\x9E"
            "ep\r\n");
  base::IniFile again(path());
  ASSERT_TRUE(again.load());
  // "ŠIFRE" matches "Šifre" because only the ASCII letters differ in case.
  EXPECT_EQ(again.readString("ŠIFRE", "Čas"), "žep");
  EXPECT_EQ(again.readString("šifre", "Čas", "-"), "-");  // non-ASCII letters are not case-folded
}

TEST_F(IniTest, FailuresAreReported) {
  testsupport::writeAll(path(), "[A]\r\nk=old\r\n");
  base::FaultEnv env;
  base::IniFile ini(path(), &env);
  ASSERT_TRUE(ini.load());
  ini.writeString("A", "k", "new");

  env.setReadOnly(true);
  // The three faults hit at different stages: the open under read-only, the write under a 3-byte
  // limit, and the sync. Each makes save() return false.
  EXPECT_FALSE(ini.save());
  env.setReadOnly(false);
  env.setWriteLimit(3);
  EXPECT_FALSE(ini.save());
  env.setWriteLimit(std::nullopt);
  env.setFailSync(true);
  EXPECT_FALSE(ini.save());
  EXPECT_EQ(testsupport::readAll(path()), "[A]\r\nk=old\r\n");  // the old file is intact after each failure
  // readAll gives an empty string for a file it cannot open, so this holds whether the working
  // .tmp file was removed or never made.
  EXPECT_FALSE(testsupport::readAll(path() + ".tmp").size());

  env.setFailSync(false);
  env.setFailOpens(true);
  // load() rereads the disk, so after it succeeds again the unsaved "new" is gone and "old" is
  // back.
  EXPECT_FALSE(ini.load());
  env.setFailOpens(false);
  EXPECT_TRUE(ini.load());
  EXPECT_EQ(ini.readString("A", "k"), "old");
  // A directory in place of the file fails to load, unlike a missing file.
  base::IniFile dirAsFile(tmp_.path());
  EXPECT_FALSE(dirAsFile.load());
}

}  // namespace
