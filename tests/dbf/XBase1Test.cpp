// TXBase reading and writing: the error reporter, opening and closing, navigation, Seek, field access and
// the typed readers and writers, appending and posting, events, locking and memo texts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <limits>

#include "DbfTestUtil.h"
#include "base/Text.h"
#include "support/TempDir.h"

namespace {

using dbf::EXBaseException;
using dbf::TXBase;
using dbftest::DbfTest;
using dbftest::MessageLog;

// ------------------------------------------------------------------------------------------------ errors

TEST_F(DbfTest, ReportErrorComposesTheMessage) {
  // Each case pairs a code and the number passed with it to the text expected between the
  // "ERROR:<code> *\r" prefix and the "\r on File" suffix.
  struct Case {
    int code;
    long long number;
    std::string text;
  };
  const Case cases[] = {
      {0, 9, "DBF FILE ALREADY OPEN ! "},
      {3, 7, "ReadARecord     : OUT OF RANGE   Rec # 7"},
      {21, 2, "DECIMAL POINT OUT OF GOOD POSITION  field # 2"},
      {50, 1, "DBase3 FILE NOT OPEN "},
      {55, 12, "AppendBlank     : WRITE ERROR Record # 12"},
      {60, 0, "DBF FILE NOT EXISTING ; OPEN impossible "},
      {5, 3, "UNKNOWN ERROR ??  # 3"},
      {99, 4, "UNKNOWN ERROR ??  # 4"},
      {TXBase::kErrTooManyFields, 200, "FillHeaderInfo  : TOO MANY FIELDS    # 200"},
  };
  TXBase t(&env_);
  // The name has no extension, so the expected suffix shows ".DBF" appended to it in every
  // message.
  t.setFilename("C:\\prenos\\KA000HED");
  MessageLog log;
  log.attach(t);
  // Every case, codes 50, 55 and 60 included, must reach the log without an exception cutting the
  // loop short.
  for (const Case& c : cases) t.ReportError(c.code, c.number);
  // Exactly one message per ReportError call, in call order.
  ASSERT_EQ(log.messages.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // The full message is the code prefix, the case text, then "\r on File " and the file name
    // with ".DBF".
    EXPECT_EQ(log.messages[i], "ERROR:" + std::to_string(cases[i].code) + " *\r" + cases[i].text +
                                   "\r on File C:\\prenos\\KA000HED.DBF");
  }
}

// No log is attached here, so the split between silent and raising codes is what ReportError does
// on its own.
TEST_F(DbfTest, BelowFiftySilentFromFiftyRaised) {
  TXBase t(&env_);
  // The trailing << code puts the failing code into the test output.
  for (int code : {0, 3, 13, 17, 20, 21, 49}) EXPECT_NO_THROW(t.ReportError(code, 1)) << code;
  for (int code : {50, 53, 55, 60, 61, 99}) {
    try {
      t.ReportError(code, 1);
      ADD_FAILURE() << code << " did not raise";
    } catch (const EXBaseException& e) {
      EXPECT_EQ(e.code(), code);
      // rfind with start position 0 returns 0 only when the message begins with the prefix, so
      // this checks the prefix and nothing after it.
      EXPECT_EQ(std::string(e.what()).rfind("ERROR:" + std::to_string(code) + " *\r", 0), 0u);
    }
  }
  // DebugErr shows every message, raises none, and the default hook is nothing at all.
  t.setDebugErr(true);
  // With DebugErr on, even code 50 returns normally.
  EXPECT_NO_THROW(t.ReportError(50, 0));
}

TEST_F(DbfTest, OpeningAndClosingStates) {
  TXBase t(&env_);
  t.setFilename(path("none"));
  // Without an extension, setFilename appends ".DBF".
  EXPECT_EQ(t.Filename(), path("none") + ".DBF");
  try {
    // A missing file raises code 60 even with no log attached.
    t.Open();
    FAIL() << "missing file opened";
  } catch (const EXBaseException& e) {
    EXPECT_EQ(e.code(), 60);
  }
  // The failed Open leaves the table closed.
  EXPECT_FALSE(t.Active());

  makeSample();
  MessageLog log;
  log.attach(t);
  t.setFilename(path("T"));
  t.Open();
  ASSERT_TRUE(t.Active());
  t.Open();                         // error 0
  t.setFilename(path("OTHER.DBF"));  // error 1, name kept
  EXPECT_EQ(t.Filename(), path("T") + ".DBF");
  t.Close();
  t.Close();  // error 20
  // The second Open, the rename of an open table and the second Close each report once, and
  // nothing else is logged.
  EXPECT_EQ(log.codes(), (std::vector<int>{0, 1, 20}));

  // Turning DebugErr off after the log is attached makes code 50 raise again.
  t.setDebugErr(false);
  // Unary + turns each captureless lambda into a plain function pointer, so all six share one type
  // and fit in one initializer list.
  for (auto op : {+[](TXBase& x) { x.GotoNext(); }, +[](TXBase& x) { x.AppendBlank(); },
                  +[](TXBase& x) { x.Seek("AB", false); }, +[](TXBase& x) { x.DBFZap(0); },
                  +[](TXBase& x) { x.DBFCopyFile("x", 0, false); }, +[](TXBase& x) { x.DBFPack(); }}) {
    // Each operation on the closed table raises instead of acting.
    EXPECT_THROW(op(t), EXBaseException);  // error 50 on a closed table
  }
  t.setActive(false);  // a closed table again: silent
}

TEST_F(DbfTest, FileNamesMatchWithoutRegardToCase) {
  makeSample("KG000SS0.DBF");
  TXBase t(&env_);
  // The file was made upper-case and is named here in lower case with its extension; the open
  // still finds it, and no second ".DBF" is added.
  t.setFilename(path("kg000ss0.dbf"));
  t.Open();
  EXPECT_EQ(t.RecordCount(), 3u);
}

// ------------------------------------------------------------------------------------------- navigation

TEST_F(DbfTest, EmptyTableIsBofAndEof) {
  // One five-byte character field and no records.
  makeTable("E.DBF", {"A=C5"}, {});
  TXBase t(&env_);
  t.setFilename(path("E.DBF"));
  t.Open();
  EXPECT_TRUE(t.Eof());
  EXPECT_TRUE(t.Bof());
  // Recno is 1 even though no record exists.
  EXPECT_EQ(t.Recno(), 1u);
  char buf[8];
  // The record is six bytes, one leading byte plus the five-byte field, all blank; the return
  // value is the count copied, which fits in the eight-byte buffer.
  ASSERT_EQ(t.DBFReadRecordToBuffer(buf, 8), 6);
  EXPECT_EQ(std::string(buf, 6), "      ");
}

TEST_F(DbfTest, WalkingPastTheEndAndOutOfRange) {
  makeSample();
  TXBase t(&env_);
  t.setFilename(path("T.DBF"));
  t.Open();
  // The numeric field is stored right-aligned, and its leading blanks are returned.
  EXPECT_EQ(t.GetFieldByName("VRED"), "    1.00");  // leading blanks stay
  EXPECT_TRUE(t.Bof());
  t.GotoNext();
  t.GotoNext();
  // On record 3 of 3, LastRec is true while Eof is still false; one more move sets Eof with Recno
  // 4.
  EXPECT_TRUE(t.LastRec());
  EXPECT_FALSE(t.Eof());
  t.GotoNext();
  EXPECT_TRUE(t.Eof());
  // Past the end, every field reads as empty text.
  EXPECT_EQ(t.GetFieldByName("KODA"), "");
  EXPECT_NO_THROW(t.GotoRecord(7));  // error 3, silent
  // The out-of-range goto leaves the position where it was.
  EXPECT_EQ(t.Recno(), 4u);
  t.GotoEOF();
  // GotoEOF lands on the last record (VRED 3), not past it.
  EXPECT_EQ(t.GetFieldNum("VRED"), 3.0L);
  t.GotoPrev();
  EXPECT_EQ(t.GetFieldNum("VRED"), 2.0L);
  t.GotoBOF();
  t.GotoPrev();
  // GotoPrev from record 1 goes to record 0, where Bof is true and fields read empty.
  EXPECT_EQ(t.Recno(), 0u);
  EXPECT_TRUE(t.Bof());
  EXPECT_EQ(t.GetFieldByName("KODA"), "");

  MessageLog log;
  log.attach(t);
  t.GotoRecord(7);
  // With a log attached, the same out-of-range goto logs code 3.
  EXPECT_EQ(log.codes(), std::vector<int>{3});
}

TEST_F(DbfTest, SeekScansFromTheRecordAfterTheCurrentOne) {
  // The keys differ only in a leading blank, in case, or in a trailing letter; NR numbers the
  // records 1 to 5.
  makeTable("S.DBF", {"KODA=C4", "NR=N3"},
            {{"AB", "1"}, {" AB", "2"}, {"AB", "3"}, {"ab", "4"}, {"ABC", "5"}});
  TXBase t(&env_);
  t.setFilename(path("S.DBF"));
  t.Open();
  // The field name is given in lower case and still resolves to KODA.
  t.setSearchField("koda");
  struct Case {
    std::uint32_t start;
    bool fromstart;
    std::string key;
    long long found;
    std::uint32_t recnoAfter;
  };
  // Trace of the second case: from record 3, record 4 holds "ab" and record 5 "ABC", neither equal
  // to "AB", so Seek returns -1 and leaves Recno at 6, one past the last record. From record 0,
  // record 1 is the first compared and matches.
  const Case cases[] = {
      {1, false, "AB", 3, 3},    // the current record itself is not compared
      {3, false, "AB", -1, 6},   // no further match: past the end
      {1, false, " AB", 2, 2},   // leading blanks stay
      {1, false, "ab", 4, 4},    // case-sensitive
      {0, false, "AB", 1, 1},
      {4, true, "AB", 1, 1},     // from the start, record 1 is compared too
      {4, true, "ABC", 5, 5},
      {2, false, "", -1, 6},
  };
  for (const Case& c : cases) {
    t.GotoRecord(c.start);
    EXPECT_EQ(t.Seek(c.key, c.fromstart), c.found) << c.key << " from " << c.start;
    // Recno after the scan is the match, or one past the end when nothing matched.
    EXPECT_EQ(t.Recno(), c.recnoAfter) << c.key << " from " << c.start;
  }
  t.GotoBOF();
  t.setSearchField("NIC");  // an unknown field reads as empty text
  // GotoBOF sits on record 1, so the scan starts at record 2; the unknown field reads as "" there,
  // equal to the empty key, so 2 is returned.
  EXPECT_EQ(t.Seek("", false), 2);
}

// --------------------------------------------------------------------------------------------- fields

TEST_F(DbfTest, FieldNamesAreLookedUpAsTheComponentDoes) {
  // NAZIV and naziv are two fields; field 3 can only be reached by number.
  makeTable("N.DBF", {"SIFRA055=C7", "NAZIV=C10", "naziv=C3"}, {{"1234567", "ime", "dup"}});
  TXBase t(&env_);
  t.setFilename(path("N.DBF"));
  t.Open();
  struct Case {
    const char* name;
    int number;
  };
  // "Sifra055" starts with 'S' (83, not above 96), so it is compared as given and fails. A blank
  // after the name ends it, while a leading blank, an empty text, an extra letter or a longer name
  // give 0.
  const Case cases[] = {
      {"SIFRA055", 1}, {"sifra055", 1}, {"Sifra055", 0},  // upper-cased only when the first byte is above 96
      {"NAZIV xyz", 2}, {" NAZIV", 0}, {"NAZIV", 2},        // first of duplicate names wins
      {"", 0}, {"SIFRA055X", 0}, {"VERYLONGNAME", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(t.GetFieldNumberFromName(c.name), c.number) << c.name;
  EXPECT_EQ(t.GetFieldByName("SIFRA055"), "1234567");
  // "naziv" is upper-cased to NAZIV and so resolves to field 2, not field 3.
  EXPECT_EQ(t.FieldByName("naziv"), "ime");
  EXPECT_EQ(t.GetFieldStr("NIC"), "");
  EXPECT_EQ(t.GetFieldByNumber(3), "dup");
  std::string into = "stale";
  // The overload writing into a string replaces its old content, and clears it for an unknown
  // name.
  t.GetFieldByName("NAZIV", into);
  EXPECT_EQ(into, "ime");
  t.GetFieldByName("NIC", into);
  EXPECT_EQ(into, "");

  MessageLog log;
  log.attach(t);
  EXPECT_EQ(t.GetFieldByName("NIC"), "");
  t.PutFieldByName("NIC", "x");
  // Each failed name lookup logs 10, then the calling operation logs its own code: 13 for the
  // read, 17 for the write.
  EXPECT_EQ(log.codes(), (std::vector<int>{10, 13, 10, 17}));
}

// With the plain POSIX environment (whose records are read straight from the descriptor) a move that no
// read-ahead block serves (here every one: a block needs two records still to come) reads the file again:
// bytes changed on disk behind the open table are what the next move sees, and a record cut off by
// truncation is reported as unreadable instead of being served from anywhere.
TEST_F(DbfTest, EveryMoveReadsTheFileWithThePosixEnvironment) {
  makeTable("P.DBF", {"KODA=C4"}, {{"AAAA"}, {"BBBB"}});
  // No environment is given, so the process default is used.
  TXBase t;  // base::Env::defaultEnv()
  t.setFilename(path("P.DBF"));
  t.Open();
  t.GotoBOF();
  EXPECT_EQ(t.GetFieldByName("KODA"), "AAAA");
  const int fd = ::open(path("P.DBF").c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  // The byte offset of record 2 is the header length plus one record.
  const off_t second = t.HeaderInfo().HeaderLen + t.RecordLength();
  // A blank for the record's leading byte, then the new field text.
  ASSERT_EQ(::pwrite(fd, " CCCC", 5, second), 5);
  t.GotoNext();
  // The move reads record 2 from disk again and sees the bytes written behind the table's back.
  EXPECT_EQ(t.GetFieldByName("KODA"), "CCCC");
  // Only two bytes of record 2 are left, so the record is incomplete.
  ASSERT_EQ(::ftruncate(fd, second + 2), 0);
  ::close(fd);
  // DebugErr turns the read failure into a log entry instead of an exception.
  t.setDebugErr(true);
  MessageLog log;
  log.attach(t);
  t.GotoBOF();
  t.GotoNext();
  // Moving back to record 1 and forward again rereads record 2, now cut short, and reports code
  // 53.
  EXPECT_EQ(log.codes(), std::vector<int>{53});
  // The unreadable record's fields read empty.
  EXPECT_EQ(t.GetFieldByName("KODA"), "");
}

// Names of every length from 1 to 10 (the lookup reads them in differently sized pieces), bytes just
// outside a-z and above 0x7F (never upper-cased), and texts that differ only after the name's end.
TEST_F(DbfTest, FieldNamesOfEveryLengthAndByteClass) {
  // Lengths 1 to 10, one name of bytes just outside A-Z and a-z, and one holding 0xC8.
  const std::vector<std::string> names = {"A",      "AB",      "ABC",      "ABCD",      "ABCDE",
                                          "ABCDEF", "ABCDEFG", "ABCDEFGH", "ABCDEFGHI", "ABCDEFGHIJ",
                                          "@[`{",   "Z\xC8X"};
  std::vector<std::string> lines;
  for (const std::string& n : names) lines.push_back(n + "=C3");
  makeTable("L.DBF", lines, {});
  TXBase t(&env_);
  t.setFilename(path("L.DBF"));
  t.Open();
  // Twelve fields, numbered in the order given.
  ASSERT_EQ(t.FieldCount(), static_cast<int>(names.size()));
  for (std::size_t i = 0; i < names.size(); ++i) {
    const int number = static_cast<int>(i + 1);
    std::string lower = names[i];
    // The cast to unsigned char keeps bytes above 0x7F valid for std::tolower.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(t.GetFieldNumberFromName(names[i]), number) << names[i];
    // Only names that start with an upper-case letter are also tried in lower case, since
    // lower-casing "@[`{" gives the same text back.
    if (names[i][0] >= 'A' && names[i][0] <= 'Z') {
      EXPECT_EQ(t.GetFieldNumberFromName(lower), number) << lower;
    }
    // A blank and more text after the name still match.
    EXPECT_EQ(t.GetFieldNumberFromName(names[i] + " tail"), number) << names[i];
    // One more character after the name is a different name.
    EXPECT_EQ(t.GetFieldNumberFromName(names[i] + "X"), 0) << names[i];
    // An embedded NUL counts as a character of the text, so the name no longer matches.
    EXPECT_EQ(t.GetFieldNumberFromName(names[i] + std::string(1, '\0')), 0) << names[i];
  }
  struct Case {
    std::string name;
    int number;
  };
  // "z\xC8x" starts with 'z' (122, above 96) and becomes "Z\xC8X", which is field 12. "`@[{"
  // starts with 96, so it is not upper-cased, and it differs from field 11 anyway. "ABCDEFGHIJK L"
  // is longer than any field name.
  const Case cases[] = {
      {"abcdefghij", 10}, {"aBCDEFGHIJ", 10}, {"ABCDEFGHIj", 0},  // only a text starting above 96 is upper-cased
      {"ABCDEFGHIJ K", 10}, {"ABCDEFGHIJK L", 0}, {"ABCDEFGH", 8}, {"ABCDEFGHI", 9},
      {"`@[{", 0}, {"z\xC8x", 12}, {"z\xE8x", 0},  // 0xE8 is not the upper-case of 0xC8 here
      {std::string("AB\0", 3), 0}, {"ABCDEFGHIJ" + std::string(1, '\0'), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(t.GetFieldNumberFromName(c.name), c.number) << c.name;
}

// Field texts lose trailing blanks and control characters only, whatever their length; bytes above 0x7F
// are text.
TEST_F(DbfTest, FieldTextsAreTrimmedAtTheirEnd) {
  // One 40-byte character field.
  makeTable("W.DBF", {"T=C40"}, {});
  TXBase t(&env_);
  t.setFilename(path("W.DBF"));
  t.Open();
  // The empty table needs a record to write into.
  t.AppendBlank();
  // The texts sit around 8 and 16 bytes, hold interior blanks and a tab, include bytes above 0x7F,
  // fill all 40 bytes, and end in 0x80.
  const std::string texts[] = {"",
                               "x",
                               "\xC8",
                               "1234567",
                               "12345678",
                               "123456789012345",
                               "1234567890123456",
                               "  a  b",
                               "a\tb",
                               "Naziv zapisa 123456 \xE8\xC8",
                               std::string(40, 'y'),
                               std::string(39, 'y') + "\x80"};
  // A longer stale value checks that the read replaces the string's content rather than
  // overwriting its start.
  std::string into = "stale text longer than fifteen bytes";
  for (const std::string& text : texts) {
    t.PutFieldByName("T", text);
    // Every text comes back unchanged through all three readers.
    EXPECT_EQ(t.GetFieldByName("T"), text);
    t.GetFieldByName("T", into);
    EXPECT_EQ(into, text);
    EXPECT_EQ(t.GetFieldByNumber(1), text);
  }
  // The tab, CR, LF, twenty blanks and 0x01 all trail "abc"; the earlier "a\tb" case shows that a
  // tab inside the text stays.
  const std::string withControls = std::string("abc") + "\t\r\n" + std::string(20, ' ') + "\x01";
  t.PutFieldByName("T", withControls);
  EXPECT_EQ(t.GetFieldByName("T"), "abc");
}

TEST_F(DbfTest, FieldDescriptionsAndBadNumbers) {
  // Char 5, numeric 10 with 3 decimals, date, logic and memo.
  makeTable("D.DBF", {"A=C5", "B=N10,3", "C=D", "E=L", "F=M"}, {});
  TXBase t(&env_);
  t.setFilename(path("D.DBF"));
  t.Open();
  EXPECT_EQ(t.FieldCount(), 5);
  // 1 + 5 + 10 + 8 + 1 + 10 = 35: a leading byte, then each field's width, with date 8, logic 1
  // and memo 10.
  EXPECT_EQ(t.RecordLength(), 1 + 5 + 10 + 8 + 1 + 10);
  using dbf::TFieldType;
  const TFieldType types[] = {TFieldType::xbfChar, TFieldType::xbfNumber, TFieldType::xbfDate,
                              TFieldType::xbfLogic, TFieldType::xbfMemo};
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(t.GetFieldType(i), types[i - 1]);
  // Field numbers start at 1.
  EXPECT_EQ(t.GetFieldName(2), "B");
  EXPECT_EQ(t.GetFieldTypeChar(3), 'D');
  EXPECT_EQ(t.GetFieldSize(2), 10);
  EXPECT_EQ(t.GetFieldDecimals(2), 3);

  MessageLog log;
  log.attach(t);
  // Each out-of-range accessor returns a neutral value ("", xbfUnknown, ' ', 0) and logs its own
  // code.
  EXPECT_EQ(t.GetFieldName(0), "");
  EXPECT_EQ(t.GetFieldType(6), TFieldType::xbfUnknown);
  EXPECT_EQ(t.GetFieldTypeChar(-1), ' ');
  EXPECT_EQ(t.GetFieldSize(6), 0);
  EXPECT_EQ(t.GetFieldDecimals(6), 0);
  EXPECT_EQ(t.GetFieldByNumber(6), "");
  t.PutFieldByNumber(6, "x");
  t.UpdateMemoData(0, "x");
  // In call order: the name 6, the type 7 twice, the size 8, the decimals 9, the read 12, the
  // write 14, the memo update 11.
  EXPECT_EQ(log.codes(), (std::vector<int>{6, 7, 7, 8, 9, 12, 14, 11}));
}

TEST_F(DbfTest, PutFieldAlignsCutsAndChecksThePoint) {
  // One record, blank in every field.
  makeTable("P.DBF", {"N=N8,2", "C=C4", "M=N4", "D=D", "L=L"}, {{}});
  TXBase t(&env_);
  t.setFilename(path("P.DBF"));
  t.Open();
  MessageLog log;
  log.attach(t);
  struct Case {
    int field;
    std::string text;
    std::string stored;
    bool pointError;
  };
  // The N8,2 field expects its point at the third byte from the end. "123.4" is right-aligned to "
  // 123.4", point one byte late, so 21 is logged but the text is still stored. An empty text has
  // no point at all. Character fields are left-aligned and cut at the right, numeric ones keep
  // their last characters, and the date keeps its first eight.
  const Case cases[] = {
      {1, "123.4", "   123.4", true},
      {1, "123.40", "  123.40", false},
      {1, "12345678.99", "45678.99", false},  // a longer number keeps its last characters
      {1, "", "        ", true},
      {2, "ABCDEFGHIJ", "ABCD", false},
      {2, "x", "x   ", false},
      {3, "ABCDEFGHIJ", "GHIJ", false},
      {4, "2021030599", "20210305", false},
      {5, "T", "T", false},
  };
  for (const Case& c : cases) {
    // Cleared so that each case's expected codes stand alone.
    log.messages.clear();
    t.PutFieldByNumber(c.field, c.text);
    EXPECT_TRUE(t.Modified());
    char buf[64];
    int n = t.DBFReadRecordToBuffer(buf, sizeof buf);
    // Where each field starts in the record, after the leading byte: N at 1, C at 9, M at 13, D at
    // 17, L at 25.
    const int offsets[] = {1, 9, 13, 17, 25};
    EXPECT_EQ(std::string(buf + offsets[c.field - 1], c.stored.size()), c.stored) << c.text;
    // The whole record is copied each time.
    EXPECT_EQ(n, t.RecordLength());
    EXPECT_EQ(log.codes(), c.pointError ? std::vector<int>{21} : std::vector<int>{}) << c.text;
  }
  // Nothing reaches the file before a post: refreshing drops the change.
  t.PutFieldByName("C", "ZZZZ");
  // RefreshRecord rereads the record from the file, so the pending text and the Modified flag are
  // both dropped.
  t.RefreshRecord();
  EXPECT_FALSE(t.Modified());
  EXPECT_EQ(t.GetFieldByName("C"), "");
}

TEST_F(DbfTest, TypedReaders) {
  // T holds numbers written in different ways; D holds a full date, an empty one, only a year, and
  // a stray letter.
  makeTable("R.DBF", {"T=C12", "D=D"}, {{"12.50", "20210305"}, {"  42", ""}, {"abc", "2021"}, {"1,5", "x"}});
  TXBase t(&env_);
  t.setFilename(path("R.DBF"));
  t.Open();
  struct Row {
    long long asInt;
    long double asNum;
    std::string date;
  };
  // "12.50" reads as 0 as an integer but 12.5 as a number; "  42" reads as 42 both ways; "abc" and
  // "1,5" read as 0. An empty date gives "..", "2021" gives "..2021" and "x" gives "..x".
  const Row rows[] = {{0, 12.5L, "05.03.2021"}, {42, 42.0L, ".."}, {0, 0.0L, "..2021"}, {0, 0.0L, "..x"}};
  for (const Row& r : rows) {
    EXPECT_EQ(t.GetFieldInt("T"), r.asInt);
    EXPECT_EQ(t.GetFieldNum("T"), r.asNum);
    EXPECT_EQ(t.GetFieldDat("D"), r.date);
    t.GotoNext();
  }
  t.GotoBOF();
  struct Format {
    const char* format;
    char sep;
    const char* expected;
  };
  // The month-first and year-first formats give two-digit day and month; an unknown format "xx"
  // and an empty one both fall back to day.month.year.
  const Format formats[] = {
      {"dd.MM.yyyy", '.', "05.03.2021"}, {"M/d/yyyy", '/', "03/05/2021"}, {"yyyy-MM-dd", '-', "2021-03-05"},
      {"dd.MM.yyyy", ',', "05/03/2021"}, {"xx", '.', "05.03.2021"},      {"", '.', "05.03.2021"},
  };
  for (const Format& f : formats) {
    t.setShortDateFormat(f.format);
    t.setDateSeparator(f.sep);
    EXPECT_EQ(t.GetFieldDat("D"), f.expected) << f.format;
  }
}

TEST_F(DbfTest, TypedWriters) {
  // One blank record; N0 has no decimals, and C is a character field written with numbers.
  makeTable("W.DBF", {"D=D", "N3=N10,3", "N0=N6", "C=C10"}, {{}});
  TXBase t(&env_);
  t.setFilename(path("W.DBF"));
  t.Open();
  struct DateCase {
    const char* format;
    const char* in;
    const char* stored;
  };
  // The date is not validated: 31 February is stored as given, and a two-digit year stays 0021.
  // Out-of-range parts are clamped: day 0 becomes 01, month 13 becomes 12, year 99999 becomes
  // 9999, day 40 becomes 31, month 0 becomes 01. Slashes and blanks separate parts as well as
  // dots, a leading non-numeric part is skipped, and a fourth part is ignored. An empty text is
  // stored as 00000101.
  const DateCase dates[] = {
      {"dd.MM.yyyy", "31.02.2021", "20210231"}, {"dd.MM.yyyy", "", "00000101"},
      {"dd.MM.yyyy", "5.3.21", "00210305"},     {"dd.MM.yyyy", "x.5.3.2021", "20210305"},
      {"dd.MM.yyyy", "00.13.99999", "99991201"}, {"dd.MM.yyyy", "40/0/2021/7", "20210131"},
      {"M/d/yyyy", "3/5/2021", "20210305"},     {"yyyy-MM-dd", "2021-03-05", "20210305"},
      {"dd.MM.yyyy", " 7 1 2000", "20000107"},
  };
  for (const DateCase& d : dates) {
    t.setShortDateFormat(d.format);
    t.UpdFieldDat("D", d.in);
    EXPECT_EQ(t.GetFieldByName("D"), d.stored) << d.in;
  }
  struct NumCase {
    int writer;  // 0 UpdFieldNum, 2 UpdFieldNum2D, 5 UpdFieldNum5D
    const char* field;
    long double value;
    const char* stored;
  };
  // UpdFieldNum uses the field's own decimals (three for N3, none for N0). The 2D and 5D writers
  // round to 2 and 5 places even on a character field: 1.999 gives 2.00 and 2/3 gives 0.66667.
  // -0.0001 is stored without a sign, and NaN and infinity are stored as zero.
  const NumCase nums[] = {
      {0, "N3", 1.5L, "1.500"},      {0, "N0", 12.0L, "12"},       {2, "C", 1.999L, "2.00"},
      {2, "C", -3.14159L, "-3.14"},  {5, "C", 2.0L / 3, "0.66667"}, {0, "N3", -0.0001L, "0.000"},
      {2, "C", std::numeric_limits<long double>::quiet_NaN(), "0.00"},
      {5, "C", std::numeric_limits<long double>::infinity(), "0.00000"},
  };
  for (const NumCase& n : nums) {
    if (n.writer == 0) t.UpdFieldNum(n.field, n.value);
    if (n.writer == 2) t.UpdFieldNum2D(n.field, n.value);
    if (n.writer == 5) t.UpdFieldNum5D(n.field, n.value);
    // Numeric texts are right-aligned, so the blanks are trimmed before comparing.
    EXPECT_EQ(base::trim(t.GetFieldByName(n.field)), n.stored) << n.stored;
  }
  t.UpdFieldInt("N0", -42);
  // Right-aligned in the six-byte field.
  EXPECT_EQ(t.GetFieldByName("N0"), "   -42");
  // The long long overload writes the value's decimal digits.
  t.PutFieldByName("C", 1234567LL);
  EXPECT_EQ(t.GetFieldByName("C"), "1234567");
  t.UpdFieldStr("C", "txt");
  EXPECT_EQ(t.GetFieldByName("C"), "txt");
  MessageLog log;
  log.attach(t);
  t.UpdFieldNum("NIC", 1);  // unknown name: two decimals, then a bad field number
  // 10 comes from the name lookup and 14 from the write by field number that follows it.
  EXPECT_EQ(log.codes(), (std::vector<int>{10, 14}));
}

TEST_F(DbfTest, PadHelpers) {
  // PadLeft pads or cuts on the left, keeping the last characters; PadRight does both on the
  // right, keeping the first characters; a negative width gives an empty text.
  EXPECT_EQ(TXBase::PadLeft("abc", 5), "  abc");
  EXPECT_EQ(TXBase::PadLeft("abcdef", 4), "cdef");
  EXPECT_EQ(TXBase::PadLeft("abc", 3), "abc");
  EXPECT_EQ(TXBase::PadRight("abc", 5), "abc  ");
  EXPECT_EQ(TXBase::PadRight("abcdef", 4), "abcd");
  EXPECT_EQ(TXBase::PadRight("abc", -1), "");
}

// ------------------------------------------------------------------------------- appending and posting

TEST_F(DbfTest, EveryAppendWritesTheHeader) {
  // One three-byte field and no records.
  makeTable("A.DBF", {"A=C3"}, {});
  TXBase t(&env_);
  t.setFilename(path("A.DBF"));
  t.Open();
  int appended = 0;
  // Counts every append, from both AppendBlank and Insert.
  t.setOnAppended([&](TXBase&) { ++appended; });
  for (std::uint32_t n = 1; n <= 3; ++n) {
    t.AppendBlank();
    // Each round appends two records, so AppendBlank lands on 1, 3 and 5.
    EXPECT_EQ(t.Recno(), 2 * n - 1);
    // The record count at header offset 4 is already on disk before Close.
    EXPECT_EQ(dbftest::le32(testsupport::readAll(path("A.DBF")), 4), 2 * n - 1);  // on disk before closing
    t.PutFieldByName("A", "r" + std::to_string(n));
    t.Insert();  // the synonym; the previous record's change is not written
  }
  t.Close();
  // Three rounds of two appends each.
  EXPECT_EQ(appended, 6);
  t.Open();
  EXPECT_EQ(t.RecordCount(), 6u);
  // Every field write was followed by another append rather than a post, so all six records stay
  // blank.
  for (int i = 0; i < 6; ++i, t.GotoNext()) EXPECT_EQ(t.GetFieldByName("A"), "") << i;
}

TEST_F(DbfTest, MovingAndClosingPostPendingChanges) {
  makeSample();
  {
    TXBase t(&env_);
    t.setFilename(path("T.DBF"));
    t.Open();
    t.PutFieldByName("KODA", "X1");
    t.GotoNext();  // posts record 1
    t.PutFieldByName("KODA", "X2");
    t.Close();  // posts record 2
    // Set while closed, so it applies to the next Open.
    t.setAutoUpDate(false);
    t.Open();
    t.GotoNext();
    t.PutFieldByName("KODA", "NO");
    t.GotoNext();  // not posted without AutoUpDate
    t.PutFieldByName("KODA", "Y3");
    t.Post();
    t.Close();
  }
  TXBase t(&env_);
  t.setFilename(path("T.DBF"));
  t.Open();
  std::vector<std::string> got;
  // Record 2 keeps X2 because the "NO" change was dropped by the move, and record 3 holds only the
  // posted Y3.
  for (; !t.Eof(); t.GotoNext()) got.push_back(t.GetFieldByName("KODA"));
  EXPECT_EQ(got, (std::vector<std::string>{"X1", "X2", "Y3"}));
}

// ------------------------------------------------------------------------------------------- read-ahead

// 3000 records of 32 bytes: records read in order come in blocks of 2048 (64 KiB).
class DbfReadAheadTest : public DbfTest {
 protected:
  // 3000 records of 32 bytes each.
  static constexpr int kCount = 3000;
  // Record nr holds this text in T, so expected values can be rebuilt without reading.
  static std::string text(int nr) { return "zapis " + std::to_string(nr); }
  void SetUp() override {
    std::vector<std::vector<std::string>> rows;
    // NR holds the record number and T its text.
    for (int nr = 1; nr <= kCount; ++nr) rows.push_back({std::to_string(nr), text(nr)});
    makeTable("R.DBF", {"NR=N5", "T=C26"}, rows);
  }
  // The texts of records from..to, walked with GotoNext.
  static std::vector<std::string> walk(TXBase& t, std::uint32_t from, std::uint32_t to) {
    std::vector<std::string> got;
    // The walk stops at Eof or once Recno passes `to`, leaving the table on to + 1 unless the end
    // came first.
    for (t.GotoRecord(from); !t.Eof() && t.Recno() <= to; t.GotoNext()) got.push_back(t.GetFieldByName("T"));
    return got;
  }
  static std::vector<std::string> expected(int from, int to) {
    std::vector<std::string> v;
    for (int nr = from; nr <= to; ++nr) v.push_back(text(nr));
    return v;
  }
};

// Records read in order come from a block: with reads failing, the rest of the block is still read;
// the first record past it is read from the file and fails.
TEST_F(DbfReadAheadTest, RecordsReadInOrderComeFromOneBlock) {
  TXBase t(&env_);
  t.setFilename(path("R.DBF"));
  t.Open();
  t.GotoNext();  // record 2 follows record 1: the block 2..2049 is read
  MessageLog log;
  log.attach(t);
  // From here the environment is set to fail reads; records 3 to 2049 still come back because they
  // lie in the block already read.
  env_.setFailReadsAfter(0);
  EXPECT_EQ(walk(t, 3, 2049), expected(3, 2049));
  // The walk stops once it is on 2050, the first record after the block.
  EXPECT_EQ(t.Recno(), 2050u);
  EXPECT_EQ(log.codes(), std::vector<int>{53});  // 2050 could not be read
  // The record whose read failed reads as empty.
  EXPECT_EQ(t.GetFieldByName("T"), "");
  // With reads restored, a walk across the block's end and on to the last record returns every
  // text.
  env_.setFailReadsAfter(std::nullopt);
  EXPECT_EQ(walk(t, 2040, kCount), expected(2040, kCount));
}

// Every write of our own drops the block: what was written is what the next read sees, and the move
// after the write reads the file (a read fault there is reported). Run with the fault-injecting
// environment and with the plain POSIX one (read straight from the descriptor).
TEST_F(DbfReadAheadTest, EveryOwnWriteDropsTheBlock) {
  // Each case makes one kind of write while the block 2..2049 is held, then checks what the next
  // reads see.
  struct Case {
    const char* what;
    std::function<void(TXBase&)> write;
    std::function<void(TXBase&)> check;
  };
  const std::vector<Case> cases = {
      {"Post",
       [](TXBase& t) {
         t.GotoRecord(500);
         t.PutFieldByName("T", "novo");
         t.Post();
       },
       [](TXBase& t) {
         // want[2] is record 500 in the range 498..502.
         auto want = expected(498, 502);
         want[2] = "novo";
         EXPECT_EQ(walk(t, 498, 502), want);
       }},
      {"deletion mark",
       [](TXBase& t) {
         t.GotoRecord(700);
         t.setDeleted(true);
         t.Post();
       },
       [](TXBase& t) {
         // Record 700 is reached from 699, an in-order move that a kept block would otherwise
         // serve.
         t.GotoRecord(699);
         t.GotoNext();
         EXPECT_TRUE(t.Deleted());
       }},
      {"AppendBlank",
       [](TXBase& t) {
         t.AppendBlank();
         t.PutFieldByName("T", "dodan");
         t.Post();
       },
       [](TXBase& t) {
         // The walk reaches one record beyond the original 3000, the appended one.
         auto want = expected(kCount - 1, kCount);
         want.push_back("dodan");
         EXPECT_EQ(walk(t, kCount - 1, kCount + 1), want);
       }},
      {"Pack",
       [](TXBase& t) {
         // Records 3 and 5 are marked and posted, so the pack removes them.
         for (std::uint32_t nr : {3u, 5u}) {
           t.GotoRecord(nr);
           t.setDeleted(true);
           t.Post();
         }
         t.GotoBOF();
         t.GotoNext();  // a fresh block 2..2049 before the pack
         t.DBFPack();
       },
       [](TXBase& t) {
         // After the pack, positions 3, 4 and 5 hold the old records 4, 6 and 7.
         EXPECT_EQ(walk(t, 1, 5), (std::vector<std::string>{text(1), text(2), text(4), text(6), text(7)}));
       }},
      {"Zap",
       [](TXBase& t) {
         t.GotoBOF();
         t.GotoNext();
         // The table is emptied, then gets one new record.
         t.DBFZap(0);
         t.AppendBlank();
         t.PutFieldByName("T", "edini");
         t.Post();
       },
       [](TXBase& t) { EXPECT_EQ(walk(t, 1, 3), std::vector<std::string>{"edini"}); }},
  };
  for (const bool posix : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (posix ? " (POSIX)" : " (fault-injecting)"));
      // The table is remade for every round, so no case sees another's writes.
      SetUp();  // the table as made
      // nullptr selects the plain POSIX environment for the second pass.
      TXBase t(posix ? nullptr : &env_);
      t.setFilename(path("R.DBF"));
      t.Open();
      EXPECT_EQ(walk(t, 1, 1000), expected(1, 1000));  // the block 2..2049 is read
      c.write(t);
      c.check(t);
      // Only the fault-injecting environment can fail reads, and the table must have more than
      // three records, which leaves out the zapped one.
      if (!posix && t.RecordCount() > 3) {
        // After a write the next move reads the file.
        t.GotoBOF();
        t.GotoNext();
        t.PutFieldByName("T", "x");
        t.Post();
        env_.setFailReadsAfter(0);
        t.setDebugErr(true);
        MessageLog log;
        log.attach(t);
        // If this move were served from a block no fault could occur, so logging 53 shows the file
        // was read.
        t.GotoNext();
        EXPECT_EQ(log.codes(), std::vector<int>{53});
        env_.setFailReadsAfter(std::nullopt);
        t.setDebugErr(false);
      }
      t.Close();
    }
  }
}

// A bad spot in the middle of a block: the records before it and after it are read, the one holding it
// is reported (53) with a blank buffer; without DebugErr the walk stops there with the exception.
TEST_F(DbfReadAheadTest, AReadFaultInTheMiddleOfABlockNamesItsRecord) {
  TXBase t(&env_);
  t.setFilename(path("R.DBF"));
  t.Open();
  // Byte offset of record 1000: the header plus 999 records.
  const std::uint64_t record1000 = t.HeaderInfo().HeaderLen + 999u * static_cast<std::uint64_t>(t.RecordLength());
  // A fault ten bytes into record 1000, inside the block 2..2049.
  env_.setFailReadsAt(record1000 + 10);
  MessageLog log;
  log.attach(t);
  std::vector<std::string> got = walk(t, 1, kCount);
  EXPECT_EQ(log.codes(), std::vector<int>{53});
  // The message carries the number of the failing record.
  EXPECT_NE(log.messages.at(0).find("1000"), std::string::npos) << log.messages.at(0);
  std::vector<std::string> want = expected(1, kCount);
  // Index 999 holds record 1000, which reads as blank; every record around it is intact.
  want[999] = "";
  EXPECT_EQ(got, want);

  // Without DebugErr the same fault raises, and the walk stops on record 1000.
  t.setDebugErr(false);
  t.GotoBOF();
  try {
    for (; !t.Eof(); t.GotoNext()) {
    }
    FAIL() << "no error";
  } catch (const EXBaseException& e) {
    EXPECT_EQ(e.code(), 53);
    EXPECT_EQ(t.Recno(), 1000u);
  }
  env_.setFailReadsAt(std::nullopt);
  // With the fault cleared, the records on both sides and record 1000 itself read normally.
  EXPECT_EQ(walk(t, 999, 1001), expected(999, 1001));
}

TEST_F(DbfTest, HeaderDateIsStampedOnlyWhenWritten) {
  makeSample();
  std::string bytes = testsupport::readAll(path("T.DBF"));
  // Header bytes 1 to 3 are set to 99, 1, 2, so any stamping shows as a change.
  bytes[1] = 99, bytes[2] = 1, bytes[3] = 2;
  testsupport::writeAll(path("T.DBF"), bytes);
  TXBase t(&env_);
  t.setFilename(path("T.DBF"));
  t.Open();
  t.GotoNext();
  t.PutFieldByName("KODA", "x");
  // The change is dropped, so Close has nothing to write and the three bytes stay 99, 1, 2.
  t.RefreshRecord();
  t.Close();
  EXPECT_EQ(testsupport::readAll(path("T.DBF")).substr(1, 3), std::string("\x63\x01\x02", 3));
  t.Open();
  t.PutFieldByName("KODA", "x");
  t.Post();
  t.Close();
  // After a posted change, Close rewrites bytes 1 to 3 with the values 26, 3 and 7.
  EXPECT_EQ(testsupport::readAll(path("T.DBF")).substr(1, 3), std::string("\x1A\x03\x07", 3));  // 26, 3, 7
}

TEST_F(DbfTest, DeletedFlagAndEvents) {
  makeSample();
  TXBase t(&env_);
  t.setFilename(path("T.DBF"));
  // A closed table reports no deletion, and setting the flag on it is ignored.
  EXPECT_FALSE(t.Deleted());
  t.setDeleted(true);  // closed: nothing
  t.Open();
  bool allowDelete = false;
  // The handler decides through its bool& whether the deletion goes ahead.
  t.setOnDeleting([&](TXBase&, bool& allowed) { allowed = allowDelete; });
  t.setDeleted(true);
  // A refused deletion changes neither the flag nor Modified.
  EXPECT_FALSE(t.Deleted());
  EXPECT_FALSE(t.Modified());
  allowDelete = true;
  t.setDeleted(true);
  EXPECT_TRUE(t.Deleted());
  // Record 1's deletion reaches the file.
  t.Post();
  bool allowMove = false;
  // The handler decides through its bool& whether a move goes ahead.
  t.setOnChanging([&](TXBase&, bool& allowed) { allowed = allowMove; });
  t.GotoNext();
  // The refused move leaves the table on record 1.
  EXPECT_EQ(t.Recno(), 1u);
  EXPECT_EQ(t.Seek("zz", false), -1);  // a refused move ends the scan instead of looping
  allowMove = true;
  t.GotoNext();
  EXPECT_EQ(t.Recno(), 2u);
  EXPECT_FALSE(t.Deleted());
  t.GotoBOF();
  // Back on record 1, the posted deletion is read from the file.
  EXPECT_TRUE(t.Deleted());
  // Clearing the flag needs no permission from the deleting handler.
  t.setDeleted(false);
  EXPECT_FALSE(t.Deleted());
}

// ------------------------------------------------------------------------------------ sharing the file

TEST_F(DbfTest, ASecondOpenerIsRefused) {
  makeSample();
  // Both share one environment, so the second opener meets the first one's hold on the file.
  TXBase first(&env_), second(&env_);
  first.setFilename(path("T.DBF"));
  second.setFilename(path("T.DBF"));
  first.Open();
  // The refused open raises EFOpenError and leaves the second table closed.
  EXPECT_THROW(second.Open(), dbf::EFOpenError);
  EXPECT_FALSE(second.Active());
  EXPECT_FALSE(first.DBFCreate(path("T.DBF"), {"X=C1"}));  // never truncates a table that is open
  // The failed DBFCreate left the open table's three records in place.
  EXPECT_EQ(first.RecordCount(), 3u);
  first.Close();
  // Once the first table is closed, the second can open.
  EXPECT_NO_THROW(second.Open());
}

TEST_F(DbfTest, ReadOnlyAndLockedFilesAreRefused) {
  makeSample();
  TXBase t(&env_);
  t.setFilename(path("T.DBF"));
  // A read-only environment makes Open raise EFOpenError.
  env_.setReadOnly(true);
  EXPECT_THROW(t.Open(), dbf::EFOpenError);
  env_.setReadOnly(false);
  env_.setLocked(path("T.DBF"), true);
  try {
    t.Open();
    FAIL();
  } catch (const dbf::EFOpenError& e) {
    // The error text names the locked file.
    EXPECT_NE(std::string(e.what()).find("T.DBF"), std::string::npos);
  }
  env_.setLocked(path("T.DBF"), false);
  if (::geteuid() != 0) {  // file permissions do not bind root
    ::chmod(path("T.DBF").c_str(), 0444);
    EXPECT_THROW(t.Open(), dbf::EFOpenError);
  }
}

// ------------------------------------------------------------------------------------------ memo texts

TEST(DbfMemoName, OnlyTheFileNameCounts) {
  struct Case {
    const char* table;
    const char* memo;
  };
  // Dots in directory names are ignored. Everything from the first dot after the file name's first
  // character is replaced by ".DBT", so "KA.tar.dbf" gives "KA.DBT" while ".hidden" keeps its dot
  // and gets ".DBT" appended; a name without an extension gets ".DBT" appended as well.
  const Case cases[] = {
      {"KA.DBF", "KA.DBT"},
      {"C:\\prenos\\KA.DBF", "C:\\prenos\\KA.DBT"},
      {"/home/u/.local/share/prenos/KA.DBF", "/home/u/.local/share/prenos/KA.DBT"},
      {"/data/v1.2/KA.tar.dbf", "/data/v1.2/KA.DBT"},
      {"/data/v1.2/KA", "/data/v1.2/KA.DBT"},
      {"/data/.hidden", "/data/.hidden.DBT"},
  };
  for (const Case& c : cases) EXPECT_EQ(TXBase::MemoFileName(c.table), c.memo);
}

class DbfMemoTest : public DbfTest {
 protected:
  // A table with a memo field, version 0x83, and its memo file with the next free block 1.
  void makeMemoTable() {
    // One record, with ID 1 and a blank memo field.
    makeTable("MEMO.DBF", {"ID=N4", "TXT=M"}, {{"1"}});
    std::string bytes = testsupport::readAll(path("MEMO.DBF"));
    bytes[0] = static_cast<char>(0x83);
    testsupport::writeAll(path("MEMO.DBF"), bytes);
    // A single 512-byte header block whose first byte sets the next free block.
    std::string dbt(512, '\0');
    dbt[0] = 1;
    testsupport::writeAll(path("MEMO.DBT"), dbt);
  }
};

TEST_F(DbfMemoTest, TextsOfAnyLengthRoundTrip) {
  makeMemoTable();
  TXBase t(&env_);
  t.setFilename(path("MEMO.DBF"));
  t.Open();
  const std::string texts[] = {"short", "", std::string(509, 'x'), std::string(510, 'y'),
                               std::string(511, 'w'), std::string(2000, 'z'),
                               "line\x8Dnext"};
  std::vector<long long> blocks;
  for (const std::string& text : texts) {
    // Field 2 is TXT; each update stores a fresh block number there, and GetFieldInt reads that
    // number back.
    t.UpdateMemoData(2, text);
    blocks.push_back(t.GetFieldInt("TXT"));
  }
  // Even the empty text takes a block. Up to 510 bytes fit in one block and 511 need two, so the
  // 511-byte text spans blocks 5 and 6. The 2000-byte text spans blocks 7 to 10, and the last text
  // starts at 11.
  EXPECT_EQ(blocks, (std::vector<long long>{1, 2, 3, 4, 5, 7, 11}));
  // The next free block, 12, is written back to the memo header.
  EXPECT_EQ(dbftest::le32(testsupport::readAll(path("MEMO.DBT")), 0), 12u);  // header written back
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    std::string expected = texts[i];
    // A 0x8D byte comes back from the memo as a carriage return.
    std::replace(expected.begin(), expected.end(), '\x8D', '\r');
    EXPECT_EQ(t.GetMemoData(blocks[i]), expected) << i;
  }
  t.Close();
  // The next opener continues after the last text.
  t.Open();
  t.UpdateMemoData(2, "after");
  // After the reopen, the next text starts at block 12, as written to the header.
  EXPECT_EQ(t.GetFieldInt("TXT"), 12);
}

TEST_F(DbfMemoTest, BadBlocksAndMissingMemoFile) {
  makeMemoTable();
  TXBase t(&env_);
  t.setFilename(path("MEMO.DBF"));
  t.Open();
  MessageLog log;
  log.attach(t);
  // An unwritten block, zero, a negative number and a number past the file all log 16 and read as
  // empty.
  EXPECT_EQ(t.GetMemoData(1), "");  // block 1 does not exist yet
  EXPECT_EQ(t.GetMemoData(0), "");
  EXPECT_EQ(t.GetMemoData(-5), "");
  EXPECT_EQ(t.GetMemoData(1LL << 40), "");
  EXPECT_EQ(log.codes(), (std::vector<int>{16, 16, 16, 16}));
  t.Close();

  ::unlink(path("MEMO.DBT").c_str());
  TXBase u(&env_);
  u.setFilename(path("MEMO.DBF"));
  try {
    u.Open();
    FAIL();
  } catch (const EXBaseException& e) {
    EXPECT_EQ(e.code(), TXBase::kErrNoMemoFile);
  }
  // The failed open leaves the table closed.
  EXPECT_FALSE(u.Active());
}

TEST_F(DbfMemoTest, AMemoFieldWithoutMemoFileIsReported) {
  // No log is attached, so the memo failure below raises.
  makeTable("NOMEMO.DBF", {"TXT=M"}, {{""}});  // version 3: no memo file belongs to it
  TXBase t(&env_);
  t.setFilename(path("NOMEMO.DBF"));
  t.Open();
  EXPECT_THROW(t.UpdateMemoData(1, "x"), EXBaseException);
  // The failed memo update leaves the record unmodified.
  EXPECT_FALSE(t.Modified());
}

}  // namespace
