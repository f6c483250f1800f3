// The text-file writer every output file goes through: bytes, directories, appending, and the faults.
#include "base/TextFile.h"

#include <gtest/gtest.h>

#include "base/Env.h"
#include "base/FaultEnv.h"
#include "base/TempDir.h"

namespace {

using base::TextFileWriter;

TEST(TextFileWriter, WritesWindows1250LinesWithCrLfAndMakesMissingDirectories) {
  testutil::TempDir dir;
  TextFileWriter w(*base::Env::defaultEnv());
  const std::string path = dir.path() + "/rezultati/sub/SKS.rez";
  ASSERT_TRUE(w.open(path).ok());
  w.line("Skupni Šifranti");
  w.line("");
  w.line(std::string(70000, 'x'));  // past one block: written in the middle of the run
  EXPECT_EQ(w.lines(), 3);
  ASSERT_TRUE(w.close().ok());
  EXPECT_EQ(testutil::readAll(path), "Skupni \x8A" "ifranti\r\n\r\n" + std::string(70000, 'x') + "\r\n");
}

TEST(TextFileWriter, TruncatesOrAppendsAndFindsTheFileInAnyCase) {
  testutil::TempDir dir;
  testutil::writeAll(dir.file("ARDO_SYS.LOG"), "old\r\n");
  TextFileWriter w(*base::Env::defaultEnv());
  ASSERT_TRUE(w.open(dir.file("ardo_sys.log"), TextFileWriter::Mode::Append).ok());
  w.line("new");
  ASSERT_TRUE(w.close().ok());
  EXPECT_EQ(testutil::readAll(dir.file("ARDO_SYS.LOG")), "old\r\nnew\r\n");
  ASSERT_TRUE(base::writeTextFile(*base::Env::defaultEnv(), dir.file("ARDO_SYS.LOG"), {"only"}).ok());
  EXPECT_EQ(testutil::readAll(dir.file("ARDO_SYS.LOG")), "only\r\n");
}

// Every failure is returned, sticks, and never throws: a full disk in the middle, a read-only disk at the
// start, and a directory that cannot be made.
TEST(TextFileWriter, ReportsEveryFault) {
  testutil::TempDir dir;
  struct Case {
    const char* name;
    void (*arrange)(base::FaultEnv&);
    std::string path;
    bool openFails;
  } cases[] = {
      {"full disk", [](base::FaultEnv& f) { f.setWriteLimit(100); }, dir.file("a.rez"), false},
      {"read-only disk", [](base::FaultEnv& f) { f.setReadOnly(true); }, dir.file("b.rez"), true},
      {"failed open", [](base::FaultEnv& f) { f.setFailOpens(true); }, dir.file("c.rez"), true},
      {"directory blocked by a file", [](base::FaultEnv&) {}, dir.file("blocker/x.rez"), true},
  };
  testutil::writeAll(dir.file("blocker"), "a file, not a directory");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    base::FaultEnv env;
    c.arrange(env);
    TextFileWriter w(env);
    const base::Status opened = w.open(c.path);
    EXPECT_EQ(opened.ok(), !c.openFails);
    for (int i = 0; i < 5000; ++i) w.line("a line of the result file");
    const base::Status closed = w.close();
    EXPECT_FALSE(closed.ok());
    EXPECT_FALSE(closed.message().empty());
    EXPECT_FALSE(w.close().ok()) << "the failure sticks";
  }
}

}  // namespace
