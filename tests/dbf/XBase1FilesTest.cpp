// TXBase file-level operations: name normalisation, creation from field lines (byte layout and limits),
// zap, pack, copy and structure listing.
#include <gtest/gtest.h>

#include "DbfTestUtil.h"

namespace {

using dbf::TXBase;
using dbftest::DbfTest;

// Empty or blank input gives WORK.DBF, and surrounding spaces are trimmed. .DBF is added only when
// the last path component has no extension, whatever the separator.
TEST(DbfName, StandardDBFName) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"", "WORK.DBF"},
      {"   ", "WORK.DBF"},
      {" KA000HED ", "KA000HED.DBF"},
      {"rezultati.txt", "rezultati.txt"},
      {"C:\\prenos\\KA000HED", "C:\\prenos\\KA000HED.DBF"},
      // A dot in a directory name does not count as the file's extension.
      {"/home/u/.local/prenos/KA000HED", "/home/u/.local/prenos/KA000HED.DBF"},
      {"C:\\v1.2\\KA000HED", "C:\\v1.2\\KA000HED.DBF"},
      {"/data/x.y/KA.dbf", "/data/x.y/KA.dbf"},
  };
  for (const Case& c : cases) EXPECT_EQ(TXBase::StandardDBFName(c.in), c.out) << c.in;
}

TEST_F(DbfTest, CreateWritesTheExactLayout) {
  TXBase t(&env_);
  ASSERT_TRUE(t.DBFCreate(path("L"), {"SIFRA055=C7", "VRMIN055=N12,2"}));
  const std::string bytes = testsupport::readAll(path("L.DBF"));
  // 32 header bytes + 2 descriptors × 32 + one terminator = 97 bytes, with no records.
  std::string expected(32 + 64 + 1, '\0');
  expected[0] = 3;
  // Bytes 1 to 3 hold the date from the frozen clock kToday: year 2026 stored as 26, month 3, day
  // 7.
  expected[1] = 26, expected[2] = 3, expected[3] = 7;
  dbftest::setLe16(expected, 8, 97);
  // Record length 1 + 7 + 12 = 20, counting the deletion flag.
  dbftest::setLe16(expected, 10, 20);
  // Descriptor layout: name zero-padded from byte 0, type at 11, little-endian offset at 12, width
  // at 16, decimals at 17 and bytes 24 to 30 set to 0xFF.
  auto descriptor = [&](std::size_t at, const std::string& name, char type, std::uint32_t offset, int len,
                        int dec) {
    expected.replace(at, name.size(), name);
    expected[at + 11] = type;
    dbftest::setLe32(expected, at + 12, offset);
    expected[at + 16] = static_cast<char>(len);
    expected[at + 17] = static_cast<char>(dec);
    for (std::size_t k = 24; k <= 30; ++k) expected[at + k] = '\xFF';
  };
  descriptor(32, "SIFRA055", 'C', 0, 7, 0);
  // The offset 7 counts from the first field's data, not from the deletion flag.
  descriptor(64, "VRMIN055", 'N', 7, 12, 2);
  expected[96] = 0x0D;
  EXPECT_EQ(bytes, expected);
}

// The cases trace the line rules. C300 is capped at 255, and N25,20 becomes 18 wide with 16
// decimals. N2,1 loses its decimals, and the unknown letter Q becomes C of width 8. L is always 1
// wide, while M and a bare C take 10, and C0 and negative sizes take 1. Unparsable decimals read
// as 0, a name over 10 characters is cut to 10, and a line without '=' is named FIELD plus its
// index.
TEST_F(DbfTest, CreateInterpretsFieldLines) {
  struct Case {
    std::string line;
    std::string name;
    char type;
    int width, decimals;
  };
  const std::vector<Case> cases = {
      {"code_055=c300", "CODE_055", 'C', 255, 0},
      {"VRMAX055=N25,20", "VRMAX055", 'N', 18, 16},
      {"X=N2,1", "X", 'N', 2, 0},
      {"STAT_055=Q5", "STAT_055", 'C', 8, 0},
      {"F3 stays", "FIELD4", 'C', 8, 0},  // no '=': named after its index, the whole line is its type text
      {" datumipl = d ", "DATUMIPL", 'D', 8, 0},
      {"L1=L9,3", "L1", 'L', 1, 0},
      {"M1=M", "M1", 'M', 10, 0},
      {"C1=C", "C1", 'C', 10, 0},
      {"C2=C0", "C2", 'C', 1, 0},
      {"C3=C-5,-2", "C3", 'C', 1, 0},
      {"N1=N10, ", "N1", 'N', 10, 0},
      {"N2=n 12 , 3 ", "N2", 'N', 12, 3},
      {"N3=N5,x", "N3", 'N', 5, 0},
      {"N4=N99999999999", "N4", 'N', 8, 0},  // beyond the platform's integer: does not convert
      {"ABCDEFGHIJKLMN=C1", "ABCDEFGHIJ", 'C', 1, 0},
      {"", "FIELD16", 'C', 10, 0},
  };
  std::vector<std::string> lines;
  for (const Case& c : cases) lines.push_back(c.line);
  TXBase t(&env_);
  ASSERT_TRUE(t.DBFCreate(path("F.DBF"), lines));
  t.setFilename(path("F.DBF"));
  t.Open();
  ASSERT_EQ(t.FieldCount(), static_cast<int>(cases.size()));
  // The deletion flag's byte; the widths here sum to 368, so the expected record length is 369.
  int recordLen = 1;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const int n = static_cast<int>(i + 1);
    EXPECT_EQ(t.GetFieldName(n), cases[i].name) << cases[i].line;
    EXPECT_EQ(t.GetFieldTypeChar(n), cases[i].type) << cases[i].line;
    EXPECT_EQ(t.GetFieldSize(n), cases[i].width) << cases[i].line;
    EXPECT_EQ(t.GetFieldDecimals(n), cases[i].decimals) << cases[i].line;
    recordLen += cases[i].width;
  }
  EXPECT_EQ(t.RecordLength(), recordLen);
}

TEST_F(DbfTest, CreateEdgeCases) {
  TXBase t(&env_);
  // No fields: 32 header bytes + terminator = 33, with a record length of 1 for the flag alone.
  ASSERT_TRUE(t.DBFCreate(path("EMPTY"), {}));
  const std::string bytes = testsupport::readAll(path("EMPTY.DBF"));
  EXPECT_EQ(bytes.size(), 33u);
  EXPECT_EQ(dbftest::le16(bytes, 8), 33);
  EXPECT_EQ(dbftest::le16(bytes, 10), 1);
  EXPECT_EQ(bytes[32], '\x0D');

  std::vector<std::string> many(130, "A=C1");
  ASSERT_TRUE(t.DBFCreate(path("MANY.DBF"), many));
  // Lines past the 128th are ignored: 32 × 128 + 33 = 4129.
  EXPECT_EQ(dbftest::le16(testsupport::readAll(path("MANY.DBF")), 8), 32 * 128 + 33);  // the first 128 lines

  // Creation overwrites, works beside an open table and leaves it as it was.
  makeSample();
  t.setFilename(path("T.DBF"));
  t.Open();
  t.GotoNext();
  ASSERT_TRUE(t.DBFCreate(path("T2.DBF"), {"A=C1"}));
  // Creating another file beside the open table leaves it on record 2, whose KODA is " AB".
  EXPECT_EQ(t.Recno(), 2u);
  EXPECT_EQ(t.GetFieldByName("KODA"), " AB");

  env_.setReadOnly(true);
  // Each failure returns false instead of throwing: a read-only disk, a missing directory, or a
  // 40-byte limit below the 97-byte header of two fields.
  EXPECT_FALSE(t.DBFCreate(path("RO.DBF"), {"A=C1"}));
  env_.setReadOnly(false);
  EXPECT_FALSE(t.DBFCreate(path("nodir/X.DBF"), {"A=C1"}));
  env_.setWriteLimit(40);
  EXPECT_FALSE(t.DBFCreate(path("FULL.DBF"), {"A=C1", "B=C2"}));
}

TEST_F(DbfTest, ZapLeavesTheHeaderOnly) {
  std::vector<std::vector<std::string>> rows(100, {"x", "1.00"});
  makeTable("Z.DBF", {"KODA=C4", "VRED=N8,2"}, rows);
  TXBase t(&env_);
  t.setFilename(path("Z.DBF"));
  t.Open();
  t.GotoRecord(50);
  t.PutFieldByName("KODA", "pend");
  // The table is left on record 50 with a pending edit, and zap must still succeed.
  ASSERT_TRUE(t.DBFZap(0));
  EXPECT_TRUE(t.Active());
  EXPECT_TRUE(t.Eof());
  EXPECT_EQ(t.RecordCount(), 0u);
  std::string bytes = testsupport::readAll(path("Z.DBF"));
  // 32 × 2 + 33 = 97: only the header is left, and its count at offset 4 is 0.
  EXPECT_EQ(bytes.size(), 32u * 2 + 33);
  EXPECT_EQ(dbftest::le32(bytes, 4), 0u);
  t.AppendBlank();  // the zapped table takes new records at once
  t.PutFieldByName("KODA", "new");
  t.Close();
  t.Open();
  EXPECT_EQ(t.RecordCount(), 1u);
  EXPECT_EQ(t.GetFieldByName("KODA"), "new");

  ASSERT_TRUE(t.DBFZap(5));  // keeps room for 5 records (of which the file holds 1)
  // The file is expected to be 97 + 13 = 110 bytes, the header plus the single record.
  EXPECT_EQ(testsupport::readAll(path("Z.DBF")).size(), 32u * 2 + 33 + t.RecordLength());
  t.Close();

  env_.setReadOnly(true);
  TXBase ro(&env_);
  ro.setFilename(path("Z.DBF"));
  // With the disk read-only, Open fails with EFOpenError rather than opening for reading only.
  EXPECT_THROW(ro.Open(), dbf::EFOpenError);
}

TEST_F(DbfTest, ZapFailureRaisesAndLeavesTheTableClosed) {
  makeSample();
  TXBase t(&env_);
  t.setFilename(path("T.DBF"));
  t.Open();
  env_.setReadOnly(true);
  // A failed zap throws EInOutError and closes the table. Reopening shows the 3 records still
  // intact.
  EXPECT_THROW(t.DBFZap(0), dbf::EInOutError);
  EXPECT_FALSE(t.Active());
  env_.setReadOnly(false);
  t.Open();
  EXPECT_EQ(t.RecordCount(), 3u);
}

TEST_F(DbfTest, PackRemovesDeletedRecords) {
  makeTable("K.DBF", {"NR=N2"}, {{"1"}, {"2"}, {"3"}, {"4"}, {"5"}});
  TXBase t(&env_);
  t.setFilename(path("K.DBF"));
  t.Open();
  for (std::uint32_t n : {2u, 4u}) {
    t.GotoRecord(n);
    t.setDeleted(true);
  }
  t.GotoRecord(5);
  // The pointer sits on record 5 of 5 before the pack, and the pack returns 5. Afterwards Recno is
  // 0 and the 3 live records renumber as 1, 3, 5 in order.
  EXPECT_EQ(t.DBFPack(), 5);
  EXPECT_EQ(t.RecordCount(), 3u);
  EXPECT_EQ(t.Recno(), 0u);
  std::vector<long long> got;
  for (t.GotoBOF(); !t.Eof(); t.GotoNext()) got.push_back(t.GetFieldInt("NR"));
  EXPECT_EQ(got, (std::vector<long long>{1, 3, 5}));
  const std::string bytes = testsupport::readAll(path("K.DBF"));
  EXPECT_EQ(dbftest::le32(bytes, 4), 3u);
  // 65 = 32 + 32 + 1 header bytes, plus 3 records of 1 + 2 bytes. Anything past them is truncated.
  EXPECT_EQ(bytes.size(), 65u + 3 * 3);  // the stale tail is cut off
  t.Close();

  env_.setFailReadsAfter(0);
  t.setDebugErr(false);
  // With zero reads allowed, reading the header fails and Open throws.
  EXPECT_THROW(t.Open(), dbf::EXBaseException);  // header read fails: 51
  env_.setFailReadsAfter(std::nullopt);
  t.Open();
  // One read succeeds and the next fails: the pack throws 54, and the header count on disk still
  // reads 3.
  env_.setFailReadsAfter(1);
  try {
    t.DBFPack();
    FAIL();
  } catch (const dbf::EXBaseException& e) {
    EXPECT_EQ(e.code(), 54);
  }
  env_.setFailReadsAfter(std::nullopt);
  EXPECT_EQ(dbftest::le32(testsupport::readAll(path("K.DBF")), 4), 3u);  // header unchanged
}

TEST_F(DbfTest, CopyFileWritesTheRealCount) {
  makeTable("C.DBF", {"NR=N2"}, {{"1"}, {"2"}, {"3"}, {"4"}});
  TXBase t(&env_);
  t.setFilename(path("C.DBF"));
  t.Open();
  t.GotoRecord(2);
  t.setDeleted(true);
  t.Post();
  struct Case {
    long long cptrec;
    bool copyDeleted;
    std::vector<long long> records;
  };
  // cptrec 0, or one above the record count, copies everything. Otherwise it limits the records
  // written, not those read: {2, false} skips deleted record 2 and yields 1 and 3.
  const Case cases[] = {
      {0, true, {1, 2, 3, 4}}, {5, true, {1, 2, 3, 4}}, {2, true, {1, 2}},
      {0, false, {1, 3, 4}},   {4, false, {1, 3, 4}},   {2, false, {1, 3}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(t.DBFCopyFile(path("COPY"), c.cptrec, c.copyDeleted));
    TXBase copy(&env_);
    copy.setFilename(path("COPY.DBF"));
    copy.Open();
    std::vector<long long> got;
    for (; !copy.Eof(); copy.GotoNext()) got.push_back(copy.GetFieldInt("NR"));
    EXPECT_EQ(got, c.records) << c.cptrec << " " << c.copyDeleted;
    EXPECT_EQ(copy.RecordCount(), c.records.size());
  }
  // Copying onto the open table's own file is refused, and the source keeps its 4 records.
  EXPECT_FALSE(t.DBFCopyFile(path("C.DBF"), 0, true));  // never onto the open table itself
  EXPECT_EQ(t.RecordCount(), 4u);
}

TEST_F(DbfTest, ExtractAndCopyStructure) {
  makeTable("X.DBF", {"DESC_055=C40", "VRMIN055=N12,2", "DATUMIPL=D"}, {{"a"}});
  TXBase t(&env_);
  std::vector<std::string> lines{"stale"};
  // Extraction fails on a closed table and with a null list.
  EXPECT_FALSE(t.DBFExtractStruct(&lines, false));
  t.setFilename(path("X.DBF"));
  t.Open();
  EXPECT_FALSE(t.DBFExtractStruct(nullptr, false));
  ASSERT_TRUE(t.DBFExtractStruct(&lines, false));
  // The plain form is NAME=TW,D. The padded form pads the name to 10 and the width and decimals to
  // 3 digits.
  EXPECT_EQ(lines, (std::vector<std::string>{"DESC_055=C40,0", "VRMIN055=N12,2", "DATUMIPL=D8,0"}));
  ASSERT_TRUE(t.DBFExtractStruct(&lines, true));
  EXPECT_EQ(lines, (std::vector<std::string>{"DESC_055  =C040,000", "VRMIN055  =N012,002", "DATUMIPL  =D008,000"}));

  // The copied structure is a new empty table with the same field lines.
  ASSERT_TRUE(t.DBFCopyStruct(path("Y")));
  TXBase y(&env_);
  y.setFilename(path("Y.DBF"));
  y.Open();
  EXPECT_EQ(y.RecordCount(), 0u);
  std::vector<std::string> again;
  ASSERT_TRUE(y.DBFExtractStruct(&again, false));
  EXPECT_EQ(again, (std::vector<std::string>{"DESC_055=C40,0", "VRMIN055=N12,2", "DATUMIPL=D8,0"}));
  y.Close();
  // Names without a zero byte list as their first 10 bytes.
  std::string bytes = testsupport::readAll(path("Y.DBF"));
  // The first name's 11 bytes are filled so no zero byte ends it.
  bytes.replace(32, 11, "ABCDEFGHIJK");
  testsupport::writeAll(path("Y.DBF"), bytes);
  y.Open();
  ASSERT_TRUE(y.DBFExtractStruct(&again, false));
  EXPECT_EQ(again[0], "ABCDEFGHIJ=C40,0");
  EXPECT_EQ(y.GetFieldNumberFromName("ABCDEFGHIJ"), 0);  // and never match by name
}

}  // namespace
