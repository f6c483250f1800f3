// The DBF layout of transfer files: both type mappings, kreirajDBF's refusals and generirajDBF from the sample
// dictionary, read back through the DBF component.
#include <gtest/gtest.h>

#include <filesystem>

#include "Vzorci.h"
#include "base/FaultEnv.h"
#include "dbf/XBase1.h"
#include "general/DbfStruktura.h"

namespace {

using namespace velaris::general_test;

// One row of a type-mapping table: the dictionary type, length and scale passed in, then the DBF
// type, length and decimals expected after the mapping has rewritten them.
struct Mapping {
  const char* tip;
  int dolz, dec;
  const char* dbfTip;
  int dbfDolz, dbfDec;
};

// The mapping changes most types to character fields. For example, NUMBER(10,2) becomes C11, one
// wider than its precision with no decimals left, and DATE becomes C19. CLOB, LONG and BLOB become
// M10, while RAW keeps its length and scale.
TEST(PrirediTip, OrdinaryMapping) {
  const Mapping cases[] = {
      {"NUMBER", 7, 0, "C", 7, 0},    {"NUMBER", 10, 2, "C", 11, 0}, {"NUMBER", 22, 0, "C", 22, 0},
      {"INTEGER", 10, 0, "C", 10, 0}, {"DATE", 7, 0, "C", 19, 0},    {"VARCHAR2", 4000, 0, "C", 4000, 0},
      {"CLOB", 4000, 0, "M", 10, 0},  {"LONG", 0, 0, "M", 10, 0},    {"BLOB", 4000, 0, "M", 10, 0},
      {"CHAR", 1, 0, "C", 1, 0},      {"RAW", 16, 3, "C", 16, 3},
  };
  // Each case is copied into locals because the mapping rewrites type, length and scale in place;
  // the streamed type names the failing case.
  for (const Mapping& m : cases) {
    std::string tip = m.tip;
    int dolz = m.dolz, dec = m.dec;
    general::prirediTip(tip, dolz, dec);
    EXPECT_EQ(tip, m.dbfTip) << m.tip;
    EXPECT_EQ(dolz, m.dbfDolz) << m.tip;
    EXPECT_EQ(dec, m.dbfDec) << m.tip;
  }
  // The mapping itself leaves a VARCHAR2(4000) at C4000; only sirinaPolja cuts it to the 255 a
  // character field can take.
  EXPECT_EQ(general::sirinaPolja("C", 4000), 255);  // the field a VARCHAR2(4000) really gets
}

// This mapping differs from the ordinary one. VARCHAR2(4000) becomes a memo while VARCHAR2(255)
// stays C255, DATE becomes a real D8 field, and CLOB becomes C4000.
TEST(PrirediTip, MasterDetailMapping) {
  const Mapping cases[] = {
      {"VARCHAR2", 4000, 0, "M", 10, 0}, {"VARCHAR2", 255, 0, "C", 255, 0}, {"DATE", 7, 0, "D", 8, 0},
      {"CLOB", 4000, 0, "C", 4000, 0},   {"NUMBER", 10, 2, "C", 11, 0},     {"LONG RAW", 0, 0, "M", 10, 0},
  };
  for (const Mapping& m : cases) {
    std::string tip = m.tip;
    int dolz = m.dolz, dec = m.dec;
    general::prirediTipMst(tip, dolz, dec);
    EXPECT_EQ(tip, m.dbfTip) << m.tip;
    EXPECT_EQ(dolz, m.dbfDolz) << m.tip;
    EXPECT_EQ(dec, m.dbfDec) << m.tip;
  }
}

// Each test gets a fresh directory and a source-side Stran built on the sample data that writes
// into it.
class DbfStrukturaTest : public ::testing::Test {
 protected:
  DbfStrukturaTest() : dir(novDirektorij("dbf")), stran(vzorciDir(), "SOURCE", dir) {}
  std::string dir;
  Stran stran;
};

// The generated file starts with the one-byte POPRAVI field before the table's own columns. The
// trailing slash on currSaveDir matters because the file is then opened as dir + "/PR908CXR".
TEST_F(DbfStrukturaTest, GenerirajDBFWritesTheTablesColumnsAsText) {
  stran.kvt->currSaveDir = dir + "/";
  dbf::TXBase& ta = stran.sp->tabele.taDBF;
  general::generirajDBF(*stran.kvt, ta, "OMRA", "PR908CXR");
  ta.setFilename(dir + "/PR908CXR");
  ta.Open();
  std::vector<std::string> fields;
  ta.DBFExtractStruct(&fields, false);
  ta.Close();
  EXPECT_EQ(fields, (std::vector<std::string>{"POPRAVI=C1,0", "SIFRA908=C10,0", "SIFRD908=C10,0", "SIFRA055=C10,0",
                                              "SIFRAX03=C10,0", "DESC_908=C100,0", "TYPE_908=C10,0", "FILTR908=C255,0",
                                              "DATE_908=C19,0", "STAT_908=C1,0", "DATUMIPL=C19,0", "USER_IPL=C30,0",
                                              "CODE_908=C20,0", "CODE_055=C10,0"}));
  // A successful generation shows nothing at all.
  EXPECT_TRUE(stran.ui.events.empty()) << stran.ui.allText();
  // A table the owner does not have yields a file with POPRAVI alone.
  general::generirajDBF(*stran.kvt, ta, "OMRA", "NI_TABELE");
  ta.setFilename(dir + "/NI_TABELE");
  ta.Open();
  EXPECT_EQ(ta.FieldCount(), 1);
  ta.Close();
}

// The dictionary shows a column declared INTEGER as NUMBER with scale 0 and no precision, as Oracle does;
// its field stays as wide as the number's DATA_LENGTH, the same field an INTEGER type got.
TEST(GenerirajDBF, IntegerColumnGetsTheFieldOfANumber) {
  // This test uses its own copy of the samples because the DDL below changes that database.
  const std::string dir = novDirektorij("dbf-int");
  Stran stran(kopijaVzorcev(), "SOURCE", dir);
  db::Query ddl(stran.kvt->osOracle);
  ddl.setSql("create table omra.celo (st integer, kol number, cena number(14,4), kratko number(5))");
  ddl.execute();
  // The dictionary shows ST with an empty precision and scale 0, the case the test name describes.
  EXPECT_EQ(stran.vrstice("select column_name, data_type, data_precision, data_scale from all_tab_columns "
                          "where owner = 'OMRA' and table_name = 'CELO' and column_name = 'ST'"),
            std::vector<std::string>{"ST|NUMBER||0"});
  dbf::TXBase& ta = stran.sp->tabele.taDBF;
  general::generirajDBF(*stran.kvt, ta, "OMRA", "CELO");
  ta.setFilename(dir + "/CELO");
  ta.Open();
  std::vector<std::string> fields;
  ta.DBFExtractStruct(&fields, false);
  ta.Close();
  // ST and the unconstrained KOL both become C22. NUMBER(14,4) becomes C15 (14 + 1), and NUMBER(5)
  // becomes C5.
  EXPECT_EQ(fields,
            (std::vector<std::string>{"POPRAVI=C1,0", "ST=C22,0", "KOL=C22,0", "CENA=C15,0", "KRATKO=C5,0"}));
}

// MANY has POPRAVI plus 128 fields, 129 in all, one over the limit. WIDE has 1 + 19 × 255 = 4846
// bytes of fields, which the message reports as 4847, one more.
TEST_F(DbfStrukturaTest, KreirajDBFRefusesWhatADbfCannotHold) {
  dbf::TXBase& ta = stran.sp->tabele.taDBF;
  std::vector<general::tipDBFStruktura> many{{"POPRAVI", "C", 1, 0}};
  for (int i = 0; i < 128; ++i) many.push_back({"P" + std::to_string(i), "C", 5, 0});
  EXPECT_FALSE(general::kreirajDBF(*stran.kvt, ta, dir + "/MANY", many, static_cast<int>(many.size())));
  std::vector<general::tipDBFStruktura> wide{{"POPRAVI", "C", 1, 0}};
  for (int i = 0; i < 19; ++i) wide.push_back({"W" + std::to_string(i), "C", 255, 0});
  EXPECT_FALSE(general::kreirajDBF(*stran.kvt, ta, dir + "/WIDE", wide, static_cast<int>(wide.size())));
  // A refused layout leaves no file behind.
  EXPECT_FALSE(std::filesystem::exists(dir + "/MANY.DBF"));
  EXPECT_FALSE(std::filesystem::exists(dir + "/WIDE.DBF"));
  const auto shown = stran.ui.texts("message");
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], "Neuspešno kreiranje tabele:" + dir + "/MANY\r\n129 polj, datoteka DBF jih ima lahko največ 128");
  EXPECT_EQ(shown[1], "Neuspešno kreiranje tabele:" + dir +
                          "/WIDE\r\nzapis dolžine 4847 bajtov, datoteka DBF ima lahko največ 4800");
  // 128 fields and 4800 bytes still fit.
  many.resize(128);
  // The resize keeps POPRAVI and P0 to P126.
  EXPECT_TRUE(general::kreirajDBF(*stran.kvt, ta, dir + "/FITS", many, 128));
}

TEST_F(DbfStrukturaTest, KreirajDBFReportsAFileItCouldNotWrite) {
  // On a read-only Env the file cannot be written, so kreirajDBF returns false and shows the
  // refusal with the path.
  base::FaultEnv fault;
  fault.setReadOnly(true);
  dbf::TXBase ta(&fault);
  const std::vector<general::tipDBFStruktura> defs{{"POPRAVI", "C", 1, 0}, {"CODE_031", "C", 10, 0}};
  EXPECT_FALSE(general::kreirajDBF(*stran.kvt, ta, dir + "/RO", defs, 2));
  EXPECT_TRUE(stran.ui.shown("Neuspešno kreiranje tabele:" + dir + "/RO"));
}

}  // namespace
