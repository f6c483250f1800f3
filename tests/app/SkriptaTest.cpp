// The text rules of scripts: razcleniVrstico, comments and tagged lines, REFRESH and PREPARE lists, filters
// and CONNECT's alias mapping.
#include <gtest/gtest.h>

#include "app/Naloge.h"
#include "app/Skripta.h"

namespace {

using namespace app;

TEST(RazcleniVrstico, SplitsCommandAndArguments) {
  struct Case {
    const char* line;
    const char* ukaz;
    const char* p1;
    const char* p2;
    const char* p3;
  };
  const Case cases[] = {
      {"CONNECT omra geslo baza1", "CONNECT", "OMRA", "GESLO", "BAZA1"},  // passwords upper-cased too
      {"connect omra geslo baza1", "CONNECT", "OMRA", "GESLO", "BAZA1"},
      {"CONNECT  omra geslo baza1", "CONNECT", "", "OMRA", "GESLO"},  // two blanks shift the arguments
      {"CONNECT omra   geslo    baza1  ", "CONNECT", "OMRA", "GESLO", "BAZA1"},
      {"CONNECT omra a b c d", "CONNECT", "OMRA", "A", "B"},
      {"LARGERB", "LARGERB", "", "", ""},
      {"largerb off", "LARGERB", "OFF", "", ""},
      {"REFRESH SKS, obr ,Tabela", "REFRESH", "SKS, obr ,Tabela", "", ""},
      {"refresh   sks  ", "REFRESH", "sks", "", ""},
      {"SQL \"update t set a='x y'\"", "SQL", "\"update t set a='x y'\"", "", ""},
      {"PREPARE T \"a = 'B'\"", "PREPARE", "T \"a = 'B'\"", "", ""},
      {"REPLIKACIJA", "REPLIKACIJA", "", "", ""},
      {"", "", "", "", ""},
      {" REFRESH SKS", "", "REFRESH", "SKS", ""},  // a leading blank: empty command
  };
  for (const Case& c : cases) {
    const RazclenjenaVrstica r = razcleniVrstico(c.line);
    EXPECT_EQ(r.ukaz, c.ukaz) << c.line;
    EXPECT_EQ(r.p1, c.p1) << c.line;
    EXPECT_EQ(r.p2, c.p2) << c.line;
    EXPECT_EQ(r.p3, c.p3) << c.line;
  }
}

TEST(RazcleniVrstico, LongStatementsAndListsAreNeverCut) {
  const std::string where(2000, 'x');
  const std::string sql = "\"delete from t where a='" + where + "' and b=1\"";
  EXPECT_EQ(razcleniVrstico("SQL " + sql).p1, sql);
  std::string list;
  for (int i = 0; i < 200; ++i) list += "TABELA" + std::to_string(i) + ",";
  EXPECT_EQ(elementiOsvezitve(razcleniVrstico("REFRESH " + list).p1).size(), 200u);
}

TEST(ScriptLines, CommentsTagsAndTheIncludeList) {
  struct Case {
    const char* line;
    const char* include;
    const char* expected;  // nullptr: the line does not run
  };
  const Case cases[] = {
      {"# REFRESH SKS", "", nullptr},
      {"#", "LAB1", nullptr},
      {"REFRESH SKS", "", "REFRESH SKS"},
      {"/LAB1_REFRESH SKS", "LAB1,LAB2", "REFRESH SKS"},
      {"/LAB3_REFRESH SKS", "LAB1,LAB2", nullptr},
      {"/LAB_REFRESH SKS", "LAB1,LAB2", "REFRESH SKS"},  // a plain substring test
      {"/_REFRESH SKS", "LAB1", nullptr},                // an empty tag never matches
      {"/ABCDEFGHIJ_REFRESH SKS", "ABCDEFGHIJ", "REFRESH SKS"},  // "_" at position 12: a 10-character tag
      {"/ABCDEFGHIJK_REFRESH SKS", "ABCDEFGHIJK", nullptr},      // "_" after position 12: tag XXX
      {"/ABCDEFGHIJK_REFRESH SKS", "LAB1,XXX", "REFRESH SKS"},
      {"/LAB1_REFRESH SKS", "ALL", "REFRESH SKS"},  // ALL runs every tagged line
      {"/LAB1 REFRESH", "LAB1", nullptr},           // no "_": tag XXX
  };
  for (const Case& c : cases) {
    const auto r = vrsticaZaIzvedbo(c.line, c.include);
    if (!c.expected) {
      EXPECT_FALSE(r) << c.line;
    } else {
      ASSERT_TRUE(r) << c.line;
      EXPECT_EQ(*r, c.expected) << c.line;
    }
  }
  // The command word of a tagged line is cut to 30 characters.
  EXPECT_EQ(*vrsticaZaIzvedbo("/T_" + std::string(40, 'C') + " A", "T"), std::string(30, 'C') + " A");
}

TEST(ScriptLists, RefreshAndPrepareItems) {
  using V = std::vector<std::string>;
  EXPECT_EQ(elementiOsvezitve("SKS,OBR"), (V{"SKS", "OBR"}));
  EXPECT_EQ(elementiOsvezitve("SKS,OBR,"), (V{"SKS", "OBR"}));  // a trailing comma changes nothing
  EXPECT_EQ(elementiOsvezitve(" SKS , ,OBR "), (V{"SKS", "OBR"}));
  EXPECT_EQ(elementiOsvezitve(""), V{});
  EXPECT_EQ(elementiPriprave("SKS,T1,"), (V{"SKS", "T1"}));
  EXPECT_EQ(elementiPriprave("T1 \"a='x'\""), (V{"T1 \"a='x'\""}));
  // A list with a quote anywhere is one item: a filtered table must stand alone on its line.
  EXPECT_EQ(elementiPriprave("SKS, T1 \"a=1\""), (V{"SKS, T1 \"a=1\""}));

  struct Case {
    const char* element;
    const char* tabela;
    const char* filter;
  };
  const Case cases[] = {
      {"T1 \" a='x' \"", "T1", "a='x'"},
      {"T1 \"a=1", "T1", ""},  // no closing quote: no filter
      {"T1", "T1", ""},
      {"T1 \"a=1\" \"b=2\"", "T1", "a=1"},
      {"SKS, T1 \"a=1\"", "SKS, T1", "a=1"},
  };
  for (const Case& c : cases) {
    std::string tabela, filter;
    razcleniFilter(c.element, tabela, filter);
    EXPECT_EQ(tabela, c.tabela) << c.element;
    EXPECT_EQ(filter, c.filter) << c.element;
  }
  std::string tabela, filter;
  const std::string longFilter(800, 'f');
  razcleniFilter("T \"" + longFilter + "\"", tabela, filter);
  EXPECT_EQ(filter, longFilter);
}

TEST(ScriptLists, AliasMappingOfConnect) {
  EXPECT_EQ(zamenjajBazo("XXXXXS", "SRC", "DST"), "SRC");
  EXPECT_EQ(zamenjajBazo("XXXXXD", "SRC", "DST"), "DST");
  EXPECT_EQ(zamenjajBazo("XXXXX", "SRC", "DST"), "DST");
  EXPECT_EQ(zamenjajBazo("BAZA1", "SRC", "DST"), "BAZA1");
  EXPECT_EQ(zamenjajBazo("", "SRC", "DST"), "");
}

TEST(TaskTable, SetNamesAreExactAndEverythingElseIsAGeneralTable) {
  EXPECT_STREQ(poisciNalogo(VrstaNaloge::Osvezi, "SKS").ime, "SKS");
  EXPECT_STREQ(poisciNalogo(VrstaNaloge::Osvezi, "sks").ime, "");
  EXPECT_STREQ(poisciNalogo(VrstaNaloge::Osvezi, "GRUPE023").ime, "GRUPE023");
  EXPECT_STREQ(poisciNalogo(VrstaNaloge::Pripravi, "GRUPE023").ime, "");  // no scripted prepare of it
  EXPECT_STREQ(poisciNalogo(VrstaNaloge::Pripravi, "ANALIZEHC").ime, "");
  EXPECT_STREQ(poisciNalogo(VrstaNaloge::Pripravi, "PARAM").ime, "PARAM");
  EXPECT_STREQ(poisciNalogo(VrstaNaloge::Osvezi, "KA000HED").ime, "");
}

// Shown texts are cut by characters, never inside a character, and say how long the whole text was.
TEST(SkrajsajZaIzpis, CutsLongTextsWithAMark) {
  struct Case {
    std::string text;
    std::size_t najvec;
    std::string shown;
  };
  const Case cases[] = {
      {"", 5, ""},
      {"abcde", 5, "abcde"},
      {"abcdef", 5, "abcde… [cut, 6 characters]"},
      {"ŠŠŠŠŠ", 5, "ŠŠŠŠŠ"},  // ten bytes, five characters
      {"ŠčŽćđx", 3, "ŠčŽ… [cut, 6 characters]"},
      {std::string(1 << 20, 'a'), 200, std::string(200, 'a') + "… [cut, 1048576 characters]"},
  };
  for (const Case& c : cases) EXPECT_EQ(skrajsajZaIzpis(c.text, c.najvec), c.shown) << c.text.substr(0, 20);
}

}  // namespace
