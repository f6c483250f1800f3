// Schema-name substitution (zamenjajNiz, zamenjaveSQL) and FileDirName, as tables of cases.
#include <gtest/gtest.h>

#include "core/Zamenjave.h"

namespace {

struct Case {
  const char* text;
  const char* expected;
};

TEST(Zamenjave, ReplacesPrefixOnlyAfterTheAllowedCharacters) {
  const Case cases[] = {
      {" omra.pckLogParam.initParam('ARD'); ", " OMRA2.pckLogParam.initParam('ARD'); "},
      {"omra.x", "omra.x"},  // at the very start: kept
      {"select * from omra.ka000hed,omra.kg000ss0", "select * from OMRA2.ka000hed,OMRA2.kg000ss0"},
      {"a=omra.f(1)", "a=OMRA2.f(1)"},
      {"f(omra.t)", "f(OMRA2.t)"},
      {"x_omra.t", "x_omra.t"},    // after an underscore: kept
      {"from XOMRA.t", "from XOMRA.t"},  // a name that only ends in the prefix
      {"a<omra.b>omra.c", "a<OMRA2.b>OMRA2.c"},
      {"*omra.t", "*OMRA2.t"},
      {" omra.omra.t", " OMRA2.omra.t"},  // right after a previous occurrence: kept
      {"select 'OMRA.' from dual", "select 'OMRA.' from dual"},  // after a quote
      {"no prefix here", "no prefix here"},
      {"", ""},
      {" Omra.T čšž", " OMRA2.T čšž"},  // case of the search ignored, other text kept byte for byte
  };
  for (const Case& c : cases) EXPECT_EQ(core::zamenjajNiz(c.text, "omra.", "OMRA2."), c.expected) << c.text;
}

TEST(Zamenjave, SqlKindReplacesBothSchemasAndLeavesTextAloneForTheDefaultUsers) {
  EXPECT_EQ(core::zamenjaveSQL(" omra.a, ravido.b", "OMRA7", "RAVIDO7"), " OMRA7.a, RAVIDO7.b");
  // With a single installation the users are OMRA and RAVIDO: the text comes back unchanged.
  const char* texts[] = {"select * from OMRA.x where y=RAVIDO.z", " begin OMRA.p(RAVIDO.f); end;", ""};
  for (const char* t : texts) EXPECT_EQ(core::zamenjaveSQL(t, "OMRA", "RAVIDO"), t);
}

TEST(Zamenjave, FileDirNameSplitsAtTheLastSeparator) {
  struct DirCase {
    const char* niz;
    const char* fileName;
    const char* dir;
  };
  const DirCase cases[] = {
      {"c:\\x\\y.str", "y.str", "c:\\x\\"},
      {"y.str", "y.str", ""},
      {"/tmp/a/b.str", "b.str", "/tmp/a/"},
      {"c:\\x\\", "", "c:\\x\\"},
      {"", "", ""},
  };
  for (const DirCase& c : cases) {
    std::string name, dir;
    core::FileDirName(c.niz, name, dir);
    EXPECT_EQ(name, c.fileName) << c.niz;
    EXPECT_EQ(dir, c.dir) << c.niz;
  }
  std::string name, dir;
  core::FileDirName("d\\" + std::string(150, 'a'), name, dir);
  EXPECT_EQ(name.size(), 100u);
}

}  // namespace
