// Paths: both separators, joining, parts, and case-insensitive lookup in real directories.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "base/Env.h"
#include "base/FaultEnv.h"
#include "base/Path.h"
#include "support/TempDir.h"

namespace {

TEST(Path, TextForms) {
  struct Case {
    const char* dir;
    const char* name;
    const char* joined;
  };
  // Backslashes become '/' and repeated trailing separators become one. An empty directory gives
  // the name alone, and an absolute name ignores the directory.
  const Case cases[] = {
      {"", "a.dbf", "a.dbf"},
      {"C:\\prenos\\", "KA000HED.DBF", "C:/prenos/KA000HED.DBF"},
      {"/data/prenos", "rezultati\\SKS.rez", "/data/prenos/rezultati/SKS.rez"},
      {"/data/", "x", "/data/x"},
      {"/data//", "x", "/data/x"},
      {"/data", "/abs/x", "/abs/x"},
  };
  for (const Case& c : cases) EXPECT_EQ(base::joinPath(c.dir, c.name), c.joined) << c.dir << " + " << c.name;

  EXPECT_EQ(base::normalizePath("a\\b/c\\"), "a/b/c/");
  // dirPart keeps the trailing separator and is empty when the path has no separator.
  EXPECT_EQ(base::dirPart("C:\\prenos\\KA.DBF"), "C:/prenos/");
  EXPECT_EQ(base::dirPart("KA.DBF"), "");
  EXPECT_EQ(base::fileNamePart("C:\\prenos/x\\KA.DBF"), "KA.DBF");
  // A path that ends in a separator has an empty file name.
  EXPECT_EQ(base::fileNamePart("dir/"), "");
  EXPECT_EQ(base::withTrailingSeparator("a\\b"), "a/b/");
  // An empty path stays empty instead of becoming "/".
  EXPECT_EQ(base::withTrailingSeparator(""), "");
  // The working name of a file written before it is renamed into place: its memo file is a working one too.
  EXPECT_EQ(base::workingPath("/p/KA000HED.DBF"), "/p/KA000HED~.DBF");
  // The '~' goes before the last dot of the file name only. The dot in the directory "/p.d" is
  // skipped, and a name with no dot gets '~' at its end.
  EXPECT_EQ(base::workingPath("/p.d/x"), "/p.d/x~");
  // Unlike joinPath, workingPath keeps the backslashes as given.
  EXPECT_EQ(base::workingPath("C:\\p.d\\OMRA.KR031ORG"), "C:\\p.d\\OMRA~.KR031ORG");
  EXPECT_EQ(base::workingPath("a.dbf"), "a~.dbf");
}

TEST(Path, FindFileNoCasePrefersExactName) {
  testsupport::TempDir tmp;
  testsupport::writeAll(tmp.file("KG000SS0.DBF"), "x");
  testsupport::writeAll(tmp.file("Both.txt"), "x");
  testsupport::writeAll(tmp.file("BOTH.TXT"), "x");
  // A name with a single case-insensitive match resolves to the spelling on disk.
  EXPECT_EQ(base::findFileNoCase(tmp.path(), "kg000ss0.dbf"), "KG000SS0.DBF");
  EXPECT_EQ(base::findFileNoCase(tmp.path(), "BOTH.TXT"), "BOTH.TXT");
  EXPECT_EQ(base::findFileNoCase(tmp.path(), "Both.txt"), "Both.txt");
  // Sorted by byte, "BOTH.TXT" comes before "Both.txt" because 'O' is below 'o'.
  EXPECT_EQ(base::findFileNoCase(tmp.path(), "both.TXT"), "BOTH.TXT");  // first in sorted order
  EXPECT_EQ(base::findFileNoCase(tmp.path(), "missing.dbf"), std::nullopt);
  // A directory that does not exist and an empty name both give nullopt rather than failing.
  EXPECT_EQ(base::findFileNoCase(tmp.path() + "/nodir", "x"), std::nullopt);
  EXPECT_EQ(base::findFileNoCase(tmp.path(), ""), std::nullopt);
}

TEST(Path, ResolveNoCaseWalksEveryComponent) {
  testsupport::TempDir tmp;
  ASSERT_TRUE(base::makeDirs(tmp.path() + "/Prenos/.local/Rezultati"));
  testsupport::writeAll(tmp.path() + "/Prenos/.local/Rezultati/SKS.rez", "x");
  // Every component, the hidden ".local" too, is matched without case. Backslashes in the input
  // come back as '/'.
  EXPECT_EQ(base::resolveNoCase(tmp.path() + "\\prenos\\.LOCAL\\rezultati\\sks.REZ"),
            tmp.path() + "/Prenos/.local/Rezultati/SKS.rez");
  // A missing component keeps itself and the rest as given.
  EXPECT_EQ(base::resolveNoCase(tmp.path() + "/PRENOS/novo/Sub/x.dbf"), tmp.path() + "/Prenos/novo/Sub/x.dbf");
  // The trailing separator of the input is kept after resolving.
  EXPECT_EQ(base::resolveNoCase(tmp.path() + "/prenos/"), tmp.path() + "/Prenos/");
  // dirExists accepts a backslash path, and fileExists is false for a directory.
  EXPECT_TRUE(base::dirExists(tmp.path() + "\\Prenos"));
  EXPECT_FALSE(base::fileExists(tmp.path() + "/Prenos"));
  EXPECT_TRUE(base::fileExists(tmp.path() + "/Prenos/.local/Rezultati/SKS.rez"));
}

TEST(Path, MakeDirsCreatesParentsAndReportsFailure) {
  testsupport::TempDir tmp;
  // A trailing slash is accepted and every missing parent is created.
  EXPECT_TRUE(base::makeDirs(tmp.path() + "/a/b/c/"));
  EXPECT_TRUE(base::dirExists(tmp.path() + "/a/b/c"));
  EXPECT_TRUE(base::makeDirs(tmp.path() + "/a/b"));  // existing is fine
  testsupport::writeAll(tmp.file("file"), "x");
  // A regular file in the way of a component makes the call fail.
  EXPECT_FALSE(base::makeDirs(tmp.path() + "/file/sub"));
  EXPECT_FALSE(base::makeDirs(""));
}

// The data directory when no option names one: the first variable that is set and not empty.
TEST(Path, DefaultDataDirFromTheEnvironment) {
  struct Case {
    std::optional<std::string> velaris, xdg, home;
    const char* dir;
  };
  // An empty VELARIS_DATA_DIR or XDG_DATA_HOME counts as unset. A trailing slash on XDG or HOME is
  // joined only once, and with nothing set the path is relative to ".".
  const Case cases[] = {
      {"/given", "/xdg", "/home/u", "/given"},
      {std::nullopt, "/xdg", "/home/u", "/xdg/velaris/databases"},
      {"", "/xdg/", "/home/u", "/xdg/velaris/databases"},
      {std::nullopt, std::nullopt, "/home/u", "/home/u/.local/share/velaris/databases"},
      {std::nullopt, "", "/home/u/", "/home/u/.local/share/velaris/databases"},
      {std::nullopt, std::nullopt, std::nullopt, "./.local/share/velaris/databases"},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh FaultEnv with its environment cleared, so no variable of the real
    // process leaks in; nullopt leaves a variable unset.
    base::FaultEnv env;
    env.clearEnvironment();
    env.setVariable("VELARIS_DATA_DIR", c.velaris);
    env.setVariable("XDG_DATA_HOME", c.xdg);
    env.setVariable("HOME", c.home);
    EXPECT_EQ(base::defaultDataDir(&env), c.dir);
  }
  // The default Env reads the process environment.
  setenv("VELARIS_DATA_DIR", "/from/process", 1);
  EXPECT_EQ(base::defaultDataDir(), "/from/process");
  // The variable is removed again even if the check above failed, because EXPECT does not return
  // early.
  unsetenv("VELARIS_DATA_DIR");
}

}  // namespace
