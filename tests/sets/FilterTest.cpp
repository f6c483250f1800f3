// The prepare filter of the code lists: a comma-separated list of LIKE patterns becomes a condition whose
// patterns are bound values.
#include <gtest/gtest.h>

#include "sets/FixedSet.h"

namespace {

struct Primer {
  const char* filter;
  const char* pogoj;
  std::vector<std::string> vzorci;
};

TEST(RazcleniFilter, PatternsBecomeBoundValues) {
  const std::string sto(98, 'Q');
  const Primer primeri[] = {
      {"Z%,P1%,G34", "(sifra000 like :filter1 or sifra000 like :filter2 or sifra000 like :filter3)",
       {"Z%", "P1%", "G34"}},
      {"Z%,P1%,G34,", "(sifra000 like :filter1 or sifra000 like :filter2 or sifra000 like :filter3)",
       {"Z%", "P1%", "G34"}},
      {"  Z% ,  G34  ", "(sifra000 like :filter1 or sifra000 like :filter2)", {"Z%", "G34"}},
      {"", "(sifra000 like :filter1)", {""}},
      {"%", "(sifra000 like :filter1)", {"%"}},
      {"A,,B", "(sifra000 like :filter1 or sifra000 like :filter2 or sifra000 like :filter3)", {"A", "", "B"}},
      // A quote is a character of the pattern; it cannot end a literal.
      {"x' or 'a'='a", "(sifra000 like :filter1)", {"x' or 'a'='a"}},
  };
  for (const Primer& p : primeri) {
    SCOPED_TRACE(p.filter);
    const sets::FilterPogoj f = sets::razcleniFilter(p.filter, "sifra000");
    EXPECT_EQ(f.pogoj, p.pogoj);
    EXPECT_EQ(f.vzorci, p.vzorci);
  }
}

TEST(RazcleniFilter, BeyondTheFirstPartAtMostAHundredCharactersAreUsed) {
  // After "POS," come 98 Q, a comma and G34: the rest is cut to 100 characters, so only "G" survives.
  const sets::FilterPogoj f = sets::razcleniFilter("POS," + std::string(98, 'Q') + ",G34", "sifra000");
  EXPECT_EQ(f.vzorci, (std::vector<std::string>{"POS", std::string(98, 'Q'), "G"}));
  // Characters, not bytes: 99 two-byte letters and ",X" keep the X's comma inside the hundred.
  std::string sumniki;
  for (int i = 0; i < 98; ++i) sumniki += "Š";
  const sets::FilterPogoj g = sets::razcleniFilter("A," + sumniki + ",X", "sifra000");
  EXPECT_EQ(g.vzorci, (std::vector<std::string>{"A", sumniki, "X"}));
}

}  // namespace
