// Files that lie about themselves and failing disks: each is refused or reported with a clear error, the
// table is left closed where it cannot be trusted, and nothing is read or written out of bounds.
#include <gtest/gtest.h>

#include <functional>

#include "DbfTestUtil.h"

namespace {

using dbf::EXBaseException;
using dbf::TXBase;
using dbftest::DbfTest;

// A named corruption applied to a fresh copy of the good sample's bytes, with the error code that
// opening the result must produce.
struct Mutation {
  const char* what;
  std::function<void(std::string&)> apply;
  int code;
};

// The sample has 2 fields (KODA C4, VRED N8,2), HeaderLen 97, RecordLen 13 and 3 records: 136 bytes.
const Mutation kMutations[] = {
    {"empty file", [](std::string& b) { b.clear(); }, 51},
    {"truncated header", [](std::string& b) { b.resize(20); }, 51},
    {"truncated descriptors", [](std::string& b) { b.resize(70); }, TXBase::kErrBadHeaderLen},
    {"truncated records", [](std::string& b) { b.resize(130); }, TXBase::kErrFileTooShort},
    {"NumRecords too large", [](std::string& b) { dbftest::setLe32(b, 4, 4); }, TXBase::kErrFileTooShort},
    {"NumRecords huge", [](std::string& b) { dbftest::setLe32(b, 4, 0xFFFFFFFFu); }, TXBase::kErrFileTooShort},
    {"HeaderLen beyond file", [](std::string& b) { dbftest::setLe16(b, 8, 4000); }, TXBase::kErrBadHeaderLen},
    {"HeaderLen of 200 fields", [](std::string& b) { dbftest::setLe16(b, 8, 6433); }, TXBase::kErrTooManyFields},
    {"HeaderLen past records", [](std::string& b) { dbftest::setLe16(b, 8, 129); }, TXBase::kErrFileTooShort},
    {"HeaderLen below header", [](std::string& b) { dbftest::setLe16(b, 8, 10); }, TXBase::kErrBadHeaderLen},
    {"HeaderLen without terminator", [](std::string& b) { dbftest::setLe16(b, 8, 96); },
     TXBase::kErrBadHeaderLen},
    {"RecordLen zero", [](std::string& b) { dbftest::setLe16(b, 10, 0); }, TXBase::kErrBadRecordLen},
    {"RecordLen over 4800", [](std::string& b) { dbftest::setLe16(b, 10, 4801); }, TXBase::kErrBadRecordLen},
    {"RecordLen too small for fields", [](std::string& b) { dbftest::setLe16(b, 10, 12); },
     TXBase::kErrBadFieldSize},
    {"field length zero", [](std::string& b) { b[32 + 16] = 0; }, TXBase::kErrBadFieldSize},
    {"field past record", [](std::string& b) { b[64 + 16] = static_cast<char>(200); }, TXBase::kErrBadFieldSize},
};

TEST_F(DbfTest, DamagedFilesAreRefusedAtOpening) {
  makeSample();
  const std::string good = testsupport::readAll(path("T.DBF"));
  // 136 = 97 header bytes + 3 records × 13. The mutation offsets rely on this layout: 4 is the
  // record count, 8 the header length, 10 the record length, and 32 and 64 are the descriptors,
  // whose width byte sits at +16.
  ASSERT_EQ(good.size(), 136u);
  for (const Mutation& m : kMutations) {
    // A fresh copy each time keeps one mutation from stacking on another.
    std::string bytes = good;
    m.apply(bytes);
    testsupport::writeAll(path("BAD.DBF"), bytes);
    // A new TXBase per case, so no state is left over from the previous failed open.
    TXBase t(&env_);
    t.setFilename(path("BAD.DBF"));
    try {
      t.Open();
      ADD_FAILURE() << m.what << ": opened";
    } catch (const EXBaseException& e) {
      EXPECT_EQ(e.code(), m.code) << m.what;
    }
    EXPECT_FALSE(t.Active()) << m.what;
    // With DebugErr the message is shown and the table still stays closed.
    dbftest::MessageLog log;
    log.attach(t);
    // There is no try here: with DebugErr set, the failure is expected to go to the message
    // callback instead of being thrown.
    t.Open();
    EXPECT_FALSE(t.Active()) << m.what;
    // Exactly one logged code shows that the second Open reports only the header fault.
    EXPECT_EQ(log.codes(), std::vector<int>{m.code}) << m.what;
    // A closed table still takes navigation and field reads. The field read must give an empty
    // string rather than touch any record buffer.
    t.GotoNext();  // error 50, shown, nothing read
    EXPECT_EQ(t.GetFieldByName("KODA"), "");
  }
}

TEST_F(DbfTest, LimitsOfTheComponent) {
  // 128 × 37 + 1 = 4737 bytes per record, under the 4800 that opening accepts (see the RecordLen
  // mutations).
  std::vector<std::string> fields(128, "F=C37");  // 128 fields, record of 1 + 128 * 37 = 4737 bytes
  TXBase t(&env_);
  ASSERT_TRUE(t.DBFCreate(path("BIG.DBF"), fields));
  t.setFilename(path("BIG.DBF"));
  t.Open();
  t.AppendBlank();
  // Forty characters into a 37-wide C field: after reopening, only the first 37 are read back.
  t.PutFieldByNumber(128, std::string(40, 'z'));
  t.Close();
  t.Open();
  EXPECT_EQ(t.GetFieldByNumber(128), std::string(37, 'z'));
  t.Close();

  // A record over 4800 bytes can be created but is refused at opening.
  ASSERT_TRUE(t.DBFCreate(path("LONG.DBF"), std::vector<std::string>(19, "F=C255")));
  t.setFilename(path("LONG.DBF"));
  EXPECT_THROW(t.Open(), EXBaseException);

  // 129 descriptors (written by another program) are refused.
  std::string bytes = testsupport::readAll(path("BIG.DBF"));
  // Keeps the 32-byte header and the 128 descriptors, inserts a second copy of the first
  // descriptor, then appends the rest (terminator and records).
  std::string more = bytes.substr(0, 32 + 128 * 32) + bytes.substr(32, 32) + bytes.substr(32 + 128 * 32);
  // 32 × 129 + 33 = 4161, a header length consistent with 129 descriptors plus the terminator, so
  // only the field count is at fault.
  dbftest::setLe16(more, 8, 32 * 129 + 33);
  testsupport::writeAll(path("MORE.DBF"), more);
  t.setFilename(path("MORE.DBF"));
  try {
    t.Open();
    FAIL();
  } catch (const EXBaseException& e) {
    EXPECT_EQ(e.code(), TXBase::kErrTooManyFields);
  }
}

TEST_F(DbfTest, NamesWithoutZeroByteAndOddTypesAreReadSafely) {
  makeSample();
  std::string bytes = testsupport::readAll(path("T.DBF"));
  // The first descriptor's 11 name bytes are filled, leaving no zero byte to end the name.
  bytes.replace(32, 11, "KODAKODAKOD");  // no zero byte
  bytes[64 + 11] = 'Q';                   // unknown type letter
  testsupport::writeAll(path("T.DBF"), bytes);
  TXBase t(&env_);
  t.setFilename(path("T.DBF"));
  t.Open();
  // 0 means no match: a name with no zero byte is never found by name, yet field 1 is still read
  // by number.
  EXPECT_EQ(t.GetFieldNumberFromName("KODAKODAKO"), 0);
  EXPECT_EQ(t.GetFieldByNumber(1), "AB");
  // Offset 64 + 11 is the second descriptor's type byte. An unknown letter reports xbfUnknown, but
  // the field still returns its raw text.
  EXPECT_EQ(t.GetFieldType(2), dbf::TFieldType::xbfUnknown);
  EXPECT_EQ(t.GetFieldByName("VRED"), "    1.00");
}

TEST_F(DbfTest, DiskFullWhileAppendingKeepsAnHonestHeader) {
  makeTable("F.DBF", {"A=C20"}, {});
  // 20 bytes of field A plus the one-byte deletion flag.
  const std::uint64_t recordLen = 21;
  TXBase t(&env_);
  t.setFilename(path("F.DBF"));
  t.Open();
  // A limit of 21 × 3 + 10 = 73 bytes: three records fit and the fourth fails partway.
  env_.setWriteLimit(recordLen * 3 + 10);  // room for three records and part of a fourth
  int appended = 0;
  try {
    for (int i = 0; i < 10; ++i) {
      t.AppendBlank();
      t.PutFieldByName("A", "rec" + std::to_string(i));
      t.Post();
      ++appended;
    }
    FAIL() << "the disk never filled";
  } catch (const EXBaseException& e) {
    EXPECT_EQ(e.code(), 55);
    // The message names record 4, the append that ran out of room.
    EXPECT_NE(std::string(e.what()).find("# 4"), std::string::npos);
  }
  EXPECT_EQ(appended, 3);
  EXPECT_EQ(t.RecordCount(), 3u);
  EXPECT_TRUE(t.Eof());
  // The header's record count at offset 4 already reads 3 before Close, so the file is consistent
  // even if the program stops here.
  EXPECT_EQ(dbftest::le32(testsupport::readAll(path("F.DBF")), 4), 3u);  // on disk at once
  env_.setWriteLimit(std::nullopt);
  t.Close();
  t.Open();
  EXPECT_EQ(t.RecordCount(), 3u);
  // All three posted records survive a reopen in order.
  for (int i = 0; i < 3; ++i, t.GotoNext()) EXPECT_EQ(t.GetFieldByName("A"), "rec" + std::to_string(i));
}

TEST_F(DbfTest, ReadAndWriteFailuresAreRaised) {
  makeSample();
  TXBase t(&env_);
  t.setFilename(path("T.DBF"));
  t.Open();
  // Zero reads allowed: the next record read fails with 53.
  env_.setFailReadsAfter(0);
  try {
    t.GotoNext();
    FAIL();
  } catch (const EXBaseException& e) {
    EXPECT_EQ(e.code(), 53);
  }
  env_.setFailReadsAfter(std::nullopt);
  // Reads are restored before the table moves again.
  t.GotoBOF();
  t.PutFieldByName("KODA", "new");
  // Read-only makes the Post write fail with 54. Afterwards the record no longer counts as
  // modified.
  env_.setReadOnly(true);
  try {
    t.Post();
    FAIL();
  } catch (const EXBaseException& e) {
    EXPECT_EQ(e.code(), 54);
  }
  EXPECT_FALSE(t.Modified());
  // Closing after a write: the header write fails, the table is closed all the same.
  t.PutFieldByName("KODA", "again");
  try {
    t.Close();
    FAIL();
  } catch (const EXBaseException& e) {
    EXPECT_EQ(e.code(), 54);
  }
  EXPECT_FALSE(t.Active());
  env_.setReadOnly(false);
  t.Open();
  t.AppendBlank();
  env_.setReadOnly(true);
  // With auto-update off, Close must still write the header for the appended record. On a
  // read-only disk that raises kErrHeaderWrite and the table still closes.
  t.setAutoUpDate(false);
  try {
    t.Close();
    FAIL();
  } catch (const EXBaseException& e) {
    EXPECT_EQ(e.code(), TXBase::kErrHeaderWrite);
  }
  EXPECT_FALSE(t.Active());
  env_.setReadOnly(false);
}

}  // namespace
