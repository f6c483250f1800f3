// The text-file writer every output file goes through: bytes, directories, appending, and the faults.
#include "base/TextFile.h"

#include <gtest/gtest.h>

#include "base/Env.h"
#include "base/FaultEnv.h"
#include "support/TempDir.h"

namespace {

using base::TextFileWriter;

TEST(TextFileWriter, WritesWindows1250LinesWithCrLfAndMakesMissingDirectories) {
  testsupport::TempDir dir;
  TextFileWriter w(*base::Env::defaultEnv());
  const std::string path = dir.path() + "/rezultati/sub/SKS.rez";
  ASSERT_TRUE(w.open(path).ok());
  w.line("Skupni Šifranti");
  w.line("");
  w.line(std::string(70000, 'x'));  // past one block: written in the middle of the run
  EXPECT_EQ(w.lines(), 3);
  ASSERT_TRUE(w.close().ok());
  EXPECT_EQ(testsupport::readAll(path), "Skupni \x8A" "ifranti\r\n\r\n" + std::string(70000, 'x') + "\r\n");
}

TEST(TextFileWriter, TruncatesOrAppendsAndFindsTheFileInAnyCase) {
  testsupport::TempDir dir;
  testsupport::writeAll(dir.file("ARDO_SYS.LOG"), "old\r\n");
  TextFileWriter w(*base::Env::defaultEnv());
  ASSERT_TRUE(w.open(dir.file("ardo_sys.log"), TextFileWriter::Mode::Append).ok());
  w.line("new");
  ASSERT_TRUE(w.close().ok());
  EXPECT_EQ(testsupport::readAll(dir.file("ARDO_SYS.LOG")), "old\r\nnew\r\n");
  ASSERT_TRUE(base::writeTextFile(*base::Env::defaultEnv(), dir.file("ARDO_SYS.LOG"), {"only"}).ok());
  EXPECT_EQ(testsupport::readAll(dir.file("ARDO_SYS.LOG")), "only\r\n");
}

// A file that is rewritten is locked before it is emptied: a second writer (another run writing the same
// result file) is refused and the first one's lines stay whole; appending writers (the log) share the file.
TEST(TextFileWriter, ASecondWriterNeverEmptiesAFileInUse) {
  testsupport::TempDir dir;
  base::Env& env = *base::Env::defaultEnv();
  TextFileWriter first(env), second(env), log(env);
  ASSERT_TRUE(first.open(dir.file("KR031ORG.rez")).ok());
  first.line("TABELA :OMRA.KR031ORG");
  const base::Status refused = second.open(dir.file("kr031org.rez"));
  EXPECT_TRUE(refused.isLocked()) << refused.message();
  first.line("NOVO:  CODE_031  OLD");
  ASSERT_TRUE(first.close().ok());
  EXPECT_EQ(testsupport::readAll(dir.file("KR031ORG.rez")), "TABELA :OMRA.KR031ORG\r\nNOVO:  CODE_031  OLD\r\n");

  ASSERT_TRUE(first.open(dir.file("ARDO_SYS.LOG"), TextFileWriter::Mode::Append).ok());
  ASSERT_TRUE(log.open(dir.file("ARDO_SYS.LOG"), TextFileWriter::Mode::Append).ok());
  EXPECT_TRUE(first.close().ok());
  EXPECT_TRUE(log.close().ok());
}

// Every failure is returned, sticks, and never throws: a full disk in the middle, a read-only disk at the
// start, and a directory that cannot be made.
TEST(TextFileWriter, ReportsEveryFault) {
  testsupport::TempDir dir;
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
  testsupport::writeAll(dir.file("blocker"), "a file, not a directory");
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
