// Independent readers and writers: Python's dbfread (the byte-exact reference) reads tables we write, and
// shapelib's command-line tools write tables we read (and read back what we append to them). Each test is
// skipped when its tool is not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

#include "DbfTestUtil.h"

namespace {

using dbf::TXBase;
using dbftest::DbfTest;

// Runs a shell command, returns its standard output and sets *status to its exit status.
std::string run(const std::string& command, int* status) {
  // Reads the pipe in 4096-byte chunks until fread returns 0, so output of any length is
  // collected.
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (p == nullptr) {
    *status = -1;
    return out;
  }
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int rc = ::pclose(p);
  *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

// Wraps the text in single quotes for the shell. Each embedded quote becomes '\'' (close, escaped
// quote, reopen), so it's turns into 'it'\''s'.
std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

bool haveDbfread() {
  int status = 0;
  // Exit status 0 only if the module imports.
  run("/usr/bin/python3 -c 'import dbfread' 2>/dev/null", &status);
  return status == 0;
}

// Both tools must exist and be executable. dbfdump, used later, is not checked here.
bool haveShapelib() { return ::access("/usr/bin/dbfcreate", X_OK) == 0 && ::access("/usr/bin/dbfadd", X_OK) == 0; }

// dbfread's view of a table: one line per field "name|type|length|decimals", then "records=<n>", then one
// line per undeleted record with the repr() of each value, separated by '|'.
std::string dbfreadView(const std::string& path) {
  // Decoding uses cp1250 with strict errors, so any byte the codec rejects makes Python fail and
  // the status check below report it.
  const std::string script =
      "import sys\n"
      "from dbfread import DBF\n"
      "t = DBF(sys.argv[1], encoding='cp1250', char_decode_errors='strict')\n"
      "for f in t.fields: print('%s|%s|%d|%d' % (f.name, f.type, f.length, f.decimal_count))\n"
      "print('records=%d' % t.header.numrecords)\n"
      "for r in t: print('|'.join(repr(v) for v in r.values()))\n";
  int status = 0;
  // stderr is merged into the output so that a Python traceback shows in the failure message.
  std::string out = run("/usr/bin/python3 -c " + quote(script) + " " + quote(path) + " 2>&1", &status);
  EXPECT_EQ(status, 0) << out;
  return out;
}

TEST_F(DbfTest, DbfreadReadsWhatWeWrite) {
  if (!haveDbfread()) GTEST_SKIP() << "python3-dbfread is not installed for /usr/bin/python3";
  // Six fields cover C, N, D and L. The last row is left blank to see how empty values read.
  makeTable("ORA.DBF", {"SIFRA055=C7", "DESC_055=C40", "VRMIN055=N12,2", "STEV=N5", "DATUMIPL=D", "AKTIVEN=L"},
            {{"A1", "\x8A" "ifra \xE8" "rk \x9E", "123.45", "42", "20210305", "T"},
             {"B2", "izbrisan", "1.00", "1", "20200101", "F"},
             {"C3", "", "", "", "", ""}});
  TXBase t(&env_);
  t.setFilename(path("ORA.DBF"));
  t.Open();
  // Record 2 is marked deleted and record 3 gets -0.5, both written at Close.
  t.GotoRecord(2);
  t.setDeleted(true);
  t.GotoRecord(3);
  t.UpdFieldNum("VRMIN055", -0.5L);
  t.Close();
  // The header still counts 3 records, but dbfread skips the deleted one. The blank N, D and L
  // fields read as None, and the empty C field as ''.
  EXPECT_EQ(dbfreadView(path("ORA.DBF")),
            "SIFRA055|C|7|0\n"
            "DESC_055|C|40|0\n"
            "VRMIN055|N|12|2\n"
            "STEV|N|5|0\n"
            "DATUMIPL|D|8|0\n"
            "AKTIVEN|L|1|0\n"
            "records=3\n"
            "'A1'|'Šifra črk ž'|123.45|42|datetime.date(2021, 3, 5)|True\n"
            "'C3'|''|-0.5|None|None|None\n");
}

TEST_F(DbfTest, DbfreadReadsOurPackedCopiedAndZappedFiles) {
  if (!haveDbfread()) GTEST_SKIP() << "python3-dbfread is not installed for /usr/bin/python3";
  makeTable("P.DBF", {"NR=N3"}, {{"1"}, {"2"}, {"3"}});
  TXBase t(&env_);
  t.setFilename(path("P.DBF"));
  t.Open();
  // Open leaves the table on record 1, so record 1 is the one deleted.
  t.setDeleted(true);
  t.Post();
  // The copy is taken before the pack and leaves out deleted records, so both files should list
  // only 2 and 3.
  ASSERT_TRUE(t.DBFCopyFile(path("COPY.DBF"), 0, false));
  t.DBFPack();
  t.Close();
  EXPECT_EQ(dbfreadView(path("P.DBF")), "NR|N|3|0\nrecords=2\n2\n3\n");
  EXPECT_EQ(dbfreadView(path("COPY.DBF")), "NR|N|3|0\nrecords=2\n2\n3\n");
  t.Open();
  // Zap with 0 leaves no records, and dbfread must accept the header-only file.
  ASSERT_TRUE(t.DBFZap(0));
  t.Close();
  EXPECT_EQ(dbfreadView(path("P.DBF")), "NR|N|3|0\nrecords=0\n");
}

TEST_F(DbfTest, WeReadWhatShapelibWrites) {
  if (!haveShapelib()) GTEST_SKIP() << "shapelib's dbfcreate/dbfadd are not installed";
  int status = 0;
  const std::string base = path("shp");
  // dbfcreate takes the base name and writes shp.dbf with a 20-wide string, a numeric 10,2 and a
  // numeric 5,0.
  std::string out = run("/usr/bin/dbfcreate " + quote(base) + " -s NAZIV 20 -n KOLIC 10 2 -n STEV 5 0 2>&1", &status);
  ASSERT_EQ(status, 0) << out;
  struct Row {
    const char *naziv, *kolic, *stev;
    long double num;
    long long count;
  };
  const Row rows[] = {{"Jabolka", "12.5", "7", 12.5L, 7}, {"x y", "-3", "12345", -3.0L, 12345},
                      {"\xC8" "esen", "0.01", "0", 0.01L, 0}};
  for (const Row& r : rows) {
    // The numbers go unquoted, since they contain nothing the shell would split.
    out = run("/usr/bin/dbfadd " + quote(base + ".dbf") + " " + quote(r.naziv) + " " + r.kolic + " " + r.stev +
                  " 2>&1",
              &status);
    ASSERT_EQ(status, 0) << out;
  }
  TXBase t(&env_);
  t.setFilename(base + ".dbf");
  t.Open();
  ASSERT_EQ(t.RecordCount(), std::size(rows));
  EXPECT_EQ(t.GetFieldSize(2), 10);
  EXPECT_EQ(t.GetFieldDecimals(2), 2);
  for (const Row& r : rows) {
    EXPECT_EQ(t.GetFieldByName("NAZIV"), r.naziv);
    // Lower-case "kolic" finds the field named KOLIC.
    EXPECT_NEAR(static_cast<double>(t.GetFieldNum("kolic")), static_cast<double>(r.num), 1e-9);
    EXPECT_EQ(t.GetFieldInt("STEV"), r.count);
    t.GotoNext();
  }
  // Three GotoNext calls past three records leave the table at Eof, where AppendBlank adds the
  // fourth.
  EXPECT_TRUE(t.Eof());
  // What we append to shapelib's file, shapelib reads back.
  t.AppendBlank();
  t.PutFieldByName("NAZIV", "dodano");
  t.UpdFieldNum("KOLIC", 2.25L);
  t.PutFieldByName("STEV", 9LL);
  t.Close();
  // dbfdump must show the appended values next to an original one, so the file stays readable to
  // shapelib after our write.
  out = run("/usr/bin/dbfdump " + quote(base + ".dbf") + " 2>&1", &status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("dodano"), std::string::npos) << out;
  EXPECT_NE(out.find("2.25"), std::string::npos) << out;
  EXPECT_NE(out.find("Jabolka"), std::string::npos) << out;
}

}  // namespace
