// The progress of an unattended run on the error stream: one line rewritten in place on a terminal, a plain
// line every 10,000 records elsewhere (nothing for short runs), the total from the transfer file's header.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/Progress.h"
#include "core/Field.h"
#include "dbf/XBase1.h"
#include "support/TempDir.h"

namespace {

TEST(RecordProgress, TextWithAndWithoutATotal) {
  const struct {
    long long done, total;
    const char* text;
  } cases[] = {
      {500, 1500, "L: 500 od 1500 zapisov (33 %)"},
      {1500, 1500, "L: 1500 od 1500 zapisov (100 %)"},
      {7, 0, "L: 7 zapisov"},
      {1600, 1500, "L: 1600 od 1500 zapisov (100 %)"},  // a file that grew during the run: never beyond 100 %
  };
  for (const auto& c : cases) EXPECT_EQ(cli::RecordProgress::text("L", c.done, c.total), c.text);
}

TEST(RecordProgress, PlainLinesOnlyEveryTenThousandRecords) {
  const struct {
    long long records;
    std::string expected;
  } cases[] = {
      {1500, ""},
      {25000, "velaris-cli: L: 10000 zapisov\nvelaris-cli: L: 20000 zapisov\n"},
  };
  for (const auto& c : cases) {
    core::TextField counter("edStevec");
    std::ostringstream err;
    {
      cli::RecordProgress progress(err, false);
      progress.watch(counter, nullptr, "L");
      for (long long i = 1; i <= c.records; ++i) counter.setText(std::to_string(i));
      progress.endLine();
    }
    EXPECT_EQ(err.str(), c.expected) << c.records;
  }
}

TEST(RecordProgress, OneLineRewrittenOnATerminalWithTheFileTotal) {
  testsupport::TempDir dir;
  const std::string path = dir.file("T.DBF");
  dbf::TXBase table;
  ASSERT_TRUE(table.DBFCreate(path, {"POPRAVI=C1,0"}));
  table.setFilename(path);
  table.Open();
  for (int i = 0; i < 3; ++i) {
    table.AppendBlank();
    table.Post();
  }
  core::TextField counter("edStevec");
  std::ostringstream err;
  cli::RecordProgress progress(err, true);
  progress.watch(counter, &table, "L");
  for (int i = 1; i <= 3; ++i) counter.setText(std::to_string(i));
  // The first record opens the line; the second comes too soon after it; the last is always shown.
  EXPECT_EQ(err.str(), "\rL: 1 od 3 zapisov (33 %)\x1b[K\rL: 3 od 3 zapisov (100 %)\x1b[K");
  progress.endLine();
  progress.endLine();  // a second end adds nothing
  EXPECT_EQ(err.str().back(), '\n');
  EXPECT_EQ(err.str().find("\n"), err.str().size() - 1);
  table.Close();
}

}  // namespace
