// The console's pieces without a database: schema-prefix mapping, result printing, script files with
// includes, and the layout of the transfer-file templates.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "support/TempDir.h"
#include "tools/ResultPrinter.h"
#include "tools/SchemaMap.h"
#include "tools/ScriptFile.h"
#include "tools/TransferTemplates.h"

namespace velaris::tools {
namespace {

// Only a whole name directly followed by a dot is renamed, and the replacement is written in
// uppercase. xomra and x_omra stay. So do an unqualified omra, text in quotes, in a quoted
// identifier or in comments. A middle qualifier as in t.omra.x is renamed. omra2.t is left alone
// because OMRA2 is not a source of any mapping.
TEST(SchemaMapTest, RenamesOnlyQualifyingSchemaNames) {
  const std::vector<SchemaMapping> m = {{"OMRA", "OMRA2"}, {"RAVIDO", "RAVIDO2"}};
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"select * from omra.ka000hed", "select * from OMRA2.ka000hed"},
      {"omra.x", "OMRA2.x"},  // at the very start, too (unlike the tasks' own substitution)
      {"from omra.ka000hed,Omra.kg000ss0", "from OMRA2.ka000hed,OMRA2.kg000ss0"},
      {"values(omra.getSequence('KA061GRP'))", "values(OMRA2.getSequence('KA061GRP'))"},
      {":new.user_ipl := omra.pckLogParam.getUser", ":new.user_ipl := OMRA2.pckLogParam.getUser"},
      {"select xomra.t, x_omra.t from ravido.r", "select xomra.t, x_omra.t from RAVIDO2.r"},
      {"select 'omra.x' from omra", "select 'omra.x' from omra"},   // literal and an unqualified name
      {"select \"omra\".x -- omra.y\n/* omra.z */ from t", "select \"omra\".x -- omra.y\n/* omra.z */ from t"},
      {"select 'it''s omra.x' from dual", "select 'it''s omra.x' from dual"},
      {"select t.omra.x from omra2.t", "select t.OMRA2.x from omra2.t"},
  };
  for (const auto& c : cases) EXPECT_EQ(mapSchemas(c.in, m), c.out) << c.in;
}

// Surrounding spaces are trimmed and both names are uppercased. A missing side, an inner space, a
// name starting with a digit, or a dot is refused.
TEST(SchemaMapTest, ParsesMappings) {
  SchemaMapping m;
  ASSERT_TRUE(parseSchemaMapping(" omra = omra2 ", m));
  EXPECT_EQ(m.from, "OMRA");
  EXPECT_EQ(m.to, "OMRA2");
  for (const char* bad : {"OMRA", "=OMRA2", "OMRA=", "OMRA=OM RA", "OMRA=2X", "OM.RA=X"})
    EXPECT_FALSE(parseSchemaMapping(bad, m)) << bad;
}

// Column widths count characters, not bytes: "Kirurška" is 8 wide though longer in UTF-8 bytes,
// and displayWidth("čšž") is 3. LAB's empty last value leaves no trailing padding.
TEST(ResultPrinterTest, AlignsColumnsCountingCharactersNotBytes) {
  ResultTable t{{"CODE_031", "DESC"}, {{"KIR", "Kirurška"}, {"LAB", ""}, {"ŠOL", "x"}}};
  std::ostringstream out;
  printResult(t, OutputFormat::Table, out);
  EXPECT_EQ(out.str(),
            "CODE_031  DESC\n"
            "--------  --------\n"
            "KIR       Kirurška\n"
            "LAB\n"
            "ŠOL       x\n"
            "(3 rows)\n");
  EXPECT_EQ(displayWidth("čšž"), 3u);
}

// A newline inside a value is printed as a space, so each row stays on one line.
TEST(ResultPrinterTest, TableKeepsOneLinePerRow) {
  ResultTable t{{"A"}, {{"two\nlines"}}};
  std::ostringstream out;
  printResult(t, OutputFormat::Table, out);
  EXPECT_EQ(out.str(), "A\n---------\ntwo lines\n(1 row)\n");
}

// Values with a comma, a quote, a newline or a leading space are quoted, with inner quotes
// doubled. A plain value and an empty one are written bare.
TEST(ResultPrinterTest, CsvQuotesWhatNeedsQuoting) {
  ResultTable t{{"A", "B"}, {{"plain", "a,b"}, {"say \"x\"", "two\nlines"}, {" pad", ""}}};
  std::ostringstream out;
  printResult(t, OutputFormat::Csv, out);
  EXPECT_EQ(out.str(), "A,B\r\nplain,\"a,b\"\r\n\"say \"\"x\"\"\",\"two\nlines\"\r\n\" pad\",\r\n");
}

class ScriptFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = tmp_.path();
    std::filesystem::create_directories(dir_ / "sub");
  }
  std::string write(const std::string& name, const std::string& text) {
    const auto p = dir_ / name;
    std::ofstream(p) << text;
    return p.string();
  }
  testsupport::TempDir tmp_;
  std::filesystem::path dir_;
};

TEST_F(ScriptFileTest, IncludesKeepFileAndLineOfEachStatement) {
  write("sub/inner.sql", "-- inner\ncreate table omra.t (a number);\n\ninsert into omra.t values (1);\n");
  const std::string main = write("main.sql",
                                 "create user omra identified by X;\n"
                                 "@sub/inner.sql\n"
                                 "\n"
                                 "begin\n"
                                 "  omra.pckLogParam.initParam('ARD');\n"
                                 "end;\n"
                                 "/\n"
                                 "select * from omra.t;\n");
  const auto items = loadScript(main);
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0].line, 1);
  EXPECT_EQ(items[0].file, main);
  EXPECT_NE(items[1].file.find("inner.sql"), std::string::npos);
  EXPECT_EQ(items[1].line, 2);
  EXPECT_EQ(items[2].line, 4);
  EXPECT_NE(items[3].text.find("initParam"), std::string::npos);
  EXPECT_EQ(items[3].file, main);
  EXPECT_EQ(items[3].line, 4);
  EXPECT_EQ(items[4].line, 8);
}

// A missing top file, a missing include and a file that includes itself all throw ScriptError.
TEST_F(ScriptFileTest, MissingFilesAndSelfIncludesAreRefused) {
  EXPECT_THROW(loadScript((dir_ / "none.sql").string()), ScriptError);
  write("a.sql", "select 1 from dual;\n@missing.sql\n");
  EXPECT_THROW(loadScript((dir_ / "a.sql").string()), ScriptError);
  write("loop.sql", "@loop.sql\n");
  EXPECT_THROW(loadScript((dir_ / "loop.sql").string()), ScriptError);
}

// Each field line has the form NAME=C<width>, with a name of at most 10 characters that is unique
// in its file. The record length starts at 1 for the record's deletion flag byte and must stay
// within 4800 bytes and 128 fields. Example: "CODE_061=C10" has eq at 8 and width 10. Code fields
// must be at least 10 wide, and DATUM fields exactly 19.
TEST(TransferTemplatesTest, LayoutHasTheSixteenFilesWithTheirFields) {
  const auto& t = transferTemplates();
  ASSERT_EQ(t.size(), 16u);
  std::set<std::string> names;
  for (const auto& f : t) {
    names.insert(f.fileName);
    int recordLen = 1;
    std::set<std::string> fields;
    for (const char* line : f.fieldLines) {
      const std::string l(line);
      const auto eq = l.find('=');
      ASSERT_NE(eq, std::string::npos) << line;
      EXPECT_LE(eq, 10u) << line;
      EXPECT_EQ(l[eq + 1], 'C') << line;
      EXPECT_TRUE(fields.insert(l.substr(0, eq)).second) << f.fileName << " repeats " << line;
      const int width = std::stoi(l.substr(eq + 2));
      recordLen += width;
      if (l.rfind("CODE", 0) == 0 || l.rfind("SIFRA0", 0) == 0 || l.rfind("SIFRA1", 0) == 0) {
        EXPECT_GE(width, 10) << line;
      }
      if (l.rfind("DATUM", 0) == 0) {
        EXPECT_EQ(width, 19) << line;
      }
    }
    EXPECT_LE(recordLen, 4800) << f.fileName;
    EXPECT_LE(f.fieldLines.size(), 128u) << f.fileName;
  }
  for (const char* n : {"xgk61grp.dbf", "xgk60ak0.dbf", "xgo61grp.dbf", "xgo61spg.dbf", "xgo65hc0.dbf", "xgo55shc.dbf",
                        "xgk55hc0.dbf", "xgk62nhc.dbf", "xgk55lab.dbf", "xgk62nhh.dbf", "xgk23grp.dbf", "xgp11hc0.dbf",
                        "xgp23grp.dbf", "xp116pal.dbf", "xp116nhc.dbf", "xp011nhc.dbf"})
    EXPECT_EQ(names.count(n), 1u) << n;
}

// A field the refresh of a set reads must be in its file (a few of each file; the rest is the same list).
TEST(TransferTemplatesTest, FilesCarryTheFieldsTheRefreshesRead) {
  // Collects the field names of each file. Looking up a file absent from the templates yields an
  // empty set, so every one of its needed names is reported as missing.
  std::map<std::string, std::set<std::string>> fields;
  for (const auto& f : transferTemplates())
    for (const char* line : f.fieldLines) {
      const std::string l(line);
      fields[f.fileName].insert(l.substr(0, l.find('=')));
    }
  const std::map<std::string, std::vector<std::string>> needed = {
      {"xgk61grp.dbf", {"CODE_061", "DESC_061", "LEVEL231", "EMPTY061", "TYPE_061", "STAT_061", "SIFRA038", "DATUMIPL", "USER_IPL"}},
      {"xgo55shc.dbf", {"CODE_055", "CODEN055", "ORDIN055", "CARD_055"}},
      {"xgk55lab.dbf", {"TIP_IZPIS", "SK_IZPIS", "RSIFRA", "SIFRA031", "SIFRA069", "RMAZE055", "CODE_055"}},
      {"xgk62nhh.dbf", {"CODE_055", "CODE_011", "SIFRA062", "KOL1_062"}},
      {"xgk23grp.dbf", {"SIFRA023", "CODE_023", "DATUMCRE", "USER_CRE"}},
      {"xgp11hc0.dbf", {"CODE_023", "CODE_055", "ORDIN011", "CARD_011", "INF__011", "STAT_011"}},
      {"xgp23grp.dbf", {"CODE_011", "STAT_023", "USER_CRE"}},
      {"xp116pal.dbf", {"POPRAVI", "CODE_116", "DESC_116", "SERV_116", "STAT_116", "CODE_031"}},
      {"xp116nhc.dbf", {"POPRAVI", "CODE_116", "CODE_011"}},
      {"xp011nhc.dbf", {"CODE_170", "CODE_010", "DATOD011", "DATDO011", "INFO_011", "KOL__011"}},
  };
  for (const auto& [file, names] : needed)
    for (const auto& n : names) EXPECT_EQ(fields[file].count(n), 1u) << file << " lacks " << n;
}

}  // namespace
}  // namespace velaris::tools
