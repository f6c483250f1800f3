// Structure files: the head and body rules of the parser, the dictionary check and its messages, refused files
// that leave the previous state alone, and the byte-order marks.
#include <gtest/gtest.h>

#include "Vzorci.h"
#include "general/Struktura.h"

namespace {

using namespace velaris::general_test;
using general::Struktura;

// Each test gets a fresh fixture: a Stran built from the sample directory, the target "TARGET" and
// a new directory "str". The events collected in stran.ui therefore start empty.
class StrukturaTest : public ::testing::Test {
 protected:
  StrukturaTest() : stran(vzorciDir(), "TARGET", novDirektorij("str")) {}
  // The call goes to razcleniStrukturo with the file name "T.str", which every refusal message
  // quotes. The tests read the result as the column count, or as -1 when the dictionary check
  // reported a missing name.
  int razcleni(const std::vector<std::string>& lines, Struktura& s) {
    return general::razcleniStrukturo(*stran.kvt, lines, s, "T.str");
  }
  Stran stran;
};

TEST_F(StrukturaTest, ParsesTheSampleStructureWithReference) {
  Struktura s;
  // This test reads the sample file through beriStrukturnoDatoteko rather than handing lines in,
  // so file reading and decoding are exercised along with parsing.
  const auto lines = general::beriStrukturnoDatoteko(stran.kvt->env(), schemaDir() + "strukture/ka116pal.STR");
  EXPECT_EQ(razcleni(lines, s), 6);
  EXPECT_EQ(s.tabela, "OMRA.KA116PAL");
  EXPECT_EQ(s.steviloKljucev(), 1);
  EXPECT_EQ(s.aKljuc[0].imePolja, "CODE_116");
  EXPECT_EQ(s.aKljuc[0].tipPolja, "VARCHAR2");
  EXPECT_EQ(s.poljeAuto, "SIFRA116");
  // The AUTO statement comes back upper-cased, with its spacing after ":=" kept as written.
  EXPECT_EQ(s.sekAuto, "BEGIN:NASLEDNJI:=   OMRA.GETSEQUENCE('KA116PAL');END;");
  // Every column starts where the previous one ended, so the widths are 10, 10, 60, 10 and 1 (for
  // example, 21 - 11 = 10 for the second column).
  const int starts[] = {1, 11, 21, 81, 91, 92};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s.aKolone[i].pozOd, starts[i]) << i;
  EXPECT_FALSE(s.aKolone[0].update);
  EXPECT_TRUE(s.aKolone[2].update);
  EXPECT_EQ(s.aKolone[5].mKolona, "CODE_031");
  EXPECT_EQ(s.aKolone[5].mTabela, "KR031ORG");
  EXPECT_EQ(s.aKolone[5].tipPolja, "INTEGER");
  // The slot after the sixth column stays empty, so aKolone has more slots than parsed columns.
  EXPECT_TRUE(s.aKolone[6].imePolja.empty());
  // No UI events means the dictionary check found every table and field name.
  EXPECT_TRUE(stran.ui.events.empty()) << stran.ui.allText();
}

TEST_F(StrukturaTest, HeadAndBodyRules) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    int columns, keys;
    const char* auto_;
  };
  // These are shared head lines: t names the table, s opens the body, and a sets AUTO with a
  // select statement.
  const std::string t = "TABELA=OMRA.KR031ORG", s = "STRUKTURA", a = "AUTO=SIFRA031 select max(sifra031)+1 naslednji from dual";
  // In these cases AUTO survives only when the KLJUC line follows it. A blank line, a line without
  // "=" or a lower-case "kljuc=" line all leave poljeAuto empty, and a lower-case "kljuc=" also
  // gives no keys.
  const Case cases[] = {
      {"no STRUKTURA: all head", {t, "CODE_031,,VARCHAR2,10,,,,"}, 0, 0, ""},
      {"AUTO then a blank line", {t, a, "", s}, 0, 0, ""},
      {"AUTO then a line without =", {t, a, "nekaj", s}, 0, 0, ""},
      {"AUTO then KLJUC keeps it", {t, a, "KLJUC=CODE_031 VARCHAR2", s}, 0, 1, "SIFRA031"},
      {"keys are case-sensitive", {t, a, "kljuc=CODE_031 VARCHAR2", s}, 0, 0, ""},
      {"two keys, trailing comma", {t, "KLJUC=CODE_031 varchar2,STAT_031 CHAR,", s}, 0, 2, ""},
      {"two keys, no trailing comma", {t, "KLJUC=CODE_031 VARCHAR2, STAT_031 CHAR", s}, 0, 2, ""},
      {"empty name ends the body",
       {t, s, "CODE_031,,VARCHAR2,10,,,,", ",,VARCHAR2,10,,,,", "DESC_031,U,VARCHAR2,60,,,,"}, 1, 0, ""},
      {"blank line ends the body", {t, s, "CODE_031,,VARCHAR2,10", "", "DESC_031,U,VARCHAR2,60"}, 1, 0, ""},
      {"STRUKTURA anywhere in the line", {t, "--- STRUKTURA ---", "CODE_031,,VARCHAR2,10"}, 1, 0, ""},
  };
  // Each case parses into its own Struktura, so one case's result cannot leak into the next.
  for (const Case& c : cases) {
    Struktura st;
    EXPECT_EQ(razcleni(c.lines, st), c.columns) << c.what << stran.ui.allText();
    EXPECT_EQ(st.steviloKljucev(), c.keys) << c.what;
    EXPECT_EQ(st.poljeAuto, c.auto_) << c.what;
  }
  Struktura st;
  // The lower-case type "varchar2" is stored upper-cased. The space after the comma in the other
  // key case does not stop the second key from being read.
  razcleni({t, "KLJUC=CODE_031 varchar2,STAT_031 CHAR,", s}, st);
  EXPECT_EQ(st.aKljuc[0].tipPolja, "VARCHAR2");
  EXPECT_EQ(st.aKljuc[1].imePolja, "STAT_031");
}

// Regression: a file without AUTO= kept the previous file's numbering (and without KLJUC= its keys), so one
// table would be numbered with another table's statement.
TEST_F(StrukturaTest, NextFileStartsFromNothing) {
  Struktura s;
  ASSERT_EQ(razcleni({"TABELA=OMRA.KR031ORG", "KLJUC=CODE_031 VARCHAR2",
                      "AUTO=SIFRA031 begin:naslednji:=omra.getSequence('KR031ORG');end;", "STRUKTURA",
                      "CODE_031,,VARCHAR2,10"},
                     s),
            1);
  ASSERT_EQ(s.poljeAuto, "SIFRA031");
  // The second file is parsed into the same Struktura. Its table, AUTO field, statement and key
  // count must all come only from the new lines.
  ASSERT_EQ(razcleni({"TABELA=OMRA.KA010RES", "STRUKTURA", "CODE_010,,VARCHAR2,10"}, s), 1);
  EXPECT_EQ(s.tabela, "OMRA.KA010RES");
  EXPECT_EQ(s.poljeAuto, "");
  EXPECT_EQ(s.sekAuto, "");
  EXPECT_EQ(s.steviloKljucev(), 0);
}

TEST_F(StrukturaTest, RefusedFilesLeaveThePreviousState) {
  struct Case {
    std::vector<std::string> lines;
    const char* message;
  };
  std::vector<std::string> many = {"TABELA=OMRA.KR031ORG", "STRUKTURA"};
  for (int i = 0; i < 102; ++i) many.push_back("CODE_031,,VARCHAR2,10");
  // "6O" ends in the letter O, not a zero. An empty width is refused as not being an integer,
  // while a width of 0 gets its own "at least 1" message.
  const Case cases[] = {
      {{"TABELA=OMRA.KR031ORG", "STRUKTURA", "CODE_031,,VARCHAR2,10", "DESC_031,U,VARCHAR2,6O,,,,"},
       "Strukturna datoteka T.str, vrstica 4: širina \"6O\" kolone DESC_031 ni celo število"},
      {{"TABELA=OMRA.KR031ORG", "STRUKTURA", "DESC_031,U,VARCHAR2,60,x,,,"},
       "Strukturna datoteka T.str, vrstica 3: decimalna mesta \"x\" kolone DESC_031 niso celo število"},
      {{"TABELA=OMRA.KR031ORG", "STRUKTURA", "DESC_031,U,VARCHAR2,,,,,"},
       "Strukturna datoteka T.str, vrstica 3: širina \"\" kolone DESC_031 ni celo število"},
      {{"TABELA=OMRA.KR031ORG", "KLJUC=A X,B X,C X,D X,E X,F X,G X", "STRUKTURA"},
       "Strukturna datoteka T.str, vrstica 2: več kot 6 ključnih polj"},
      // A key list longer than the 100 characters other head lines are cut to.
      {{"TABELA=OMRA.KR031ORG",
        "KLJUC=CODE_031 VARCHAR2,CODE_031 VARCHAR2,CODE_031 VARCHAR2,CODE_031 VARCHAR2,CODE_031 VARCHAR2,"
        "CODE_031 VARCHAR2,CODE_031 VARCHAR2,CODE_031 VARCHAR2",
        "STRUKTURA"},
       "Strukturna datoteka T.str, vrstica 2: več kot 6 ključnih polj"},
      {{"TABELA=OMRA.KR031ORG", "STRUKTURA", "CODE_031,,VARCHAR2,10", "DESC_031,U,VARCHAR2,0,,,,"},
       "Strukturna datoteka T.str, vrstica 4: širina kolone DESC_031 mora biti vsaj 1"},
      {many, "Strukturna datoteka T.str, vrstica 104: več kot 101 kolon"},
      // Table names become file names and SQL: identifiers only.
      {{"TABELA=OMRA.../../../../x/PWN", "STRUKTURA", "CODE_031,,VARCHAR2,10"},
       "Strukturna datoteka T.str, vrstica 1: \"OMRA.../../../../x/PWN\" ni ime tabele ([shema.]tabela iz črk, "
       "števk, _, $ in #)"},
      {{"TABELA=OMRA.KR031ORG; drop table x", "STRUKTURA"},
       "Strukturna datoteka T.str, vrstica 1: \"OMRA.KR031ORG; drop table x\" ni ime tabele ([shema.]tabela iz črk, "
       "števk, _, $ in #)"},
      {{"TABELA=", "STRUKTURA"},
       "Strukturna datoteka T.str, vrstica 1: \"\" ni ime tabele ([shema.]tabela iz črk, števk, _, $ in #)"},
      {{"TABELA=OMRA.KA116PAL", "STRUKTURA", "SIFRA031,U,INTEGER,10,0,,CODE_031,../x/KR031ORG"},
       "Strukturna datoteka T.str, vrstica 3: \"../x/KR031ORG\" ni ime tabele ([shema.]tabela iz črk, števk, _, $ "
       "in #)"},
  };
  for (const Case& c : cases) {
    Struktura s;
    // Each case starts from a valid one-column file. The refused parse must then leave the table,
    // the key and the column of that file untouched.
    ASSERT_EQ(razcleni({"TABELA=OMRA.PR170DK0", "KLJUC=CODE_170 VARCHAR2", "STRUKTURA", "CODE_170,,VARCHAR2,10"}, s), 1);
    try {
      razcleni(c.lines, s);
      // This line is reached only if razcleni returned instead of throwing NapakaStrukture.
      ADD_FAILURE() << "not refused: " << c.message;
    } catch (const general::NapakaStrukture& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    EXPECT_EQ(s.tabela, "OMRA.PR170DK0") << c.message;
    EXPECT_EQ(s.aKljuc[0].imePolja, "CODE_170");
    EXPECT_EQ(s.aKolone[0].imePolja, "CODE_170");
    EXPECT_EQ(s.steviloKolon(), 1);
  }
  // Exactly six keys and 101 columns are taken.
  std::vector<std::string> edge = {"TABELA=OMRA.KR031ORG", "KLJUC=CODE_031 X,CODE_031 X,CODE_031 X,CODE_031 X,CODE_031 X,CODE_031 X", "STRUKTURA"};
  for (int i = 0; i < 101; ++i) edge.push_back("CODE_031,,VARCHAR2,10");
  Struktura s;
  EXPECT_EQ(razcleni(edge, s), 101);
  EXPECT_EQ(s.steviloKljucev(), 6);
}

TEST_F(StrukturaTest, MissingNamesAreReportedOnceEachAndParsingGoesOn) {
  Struktura s;
  // CODE_999 is a key and NIMA_031 a column, and neither is in the dictionary. The result is -1,
  // but all three columns are still kept, and each missing name appears in exactly one message.
  EXPECT_EQ(razcleni({"TABELA=OMRA.KR031ORG", "KLJUC=CODE_999 VARCHAR2", "STRUKTURA", "CODE_031,,VARCHAR2,10",
                      "NIMA_031,U,VARCHAR2,10", "DESC_031,U,VARCHAR2,60"},
                     s),
            -1);
  EXPECT_EQ(s.steviloKolon(), 3);
  EXPECT_EQ(stran.ui.texts("message"),
            (std::vector<std::string>{"OMRA.KR031ORG  polje: CODE_999  NE OBSTAJA!",
                                      "OMRA.KR031ORG  polje: NIMA_031  NE OBSTAJA!"}));
  // The events are cleared so the second check sees only the messages from the unknown table.
  stran.ui.events.clear();
  // For a table the dictionary does not know, every column name is reported on its own as missing.
  EXPECT_EQ(razcleni({"TABELA=OMRA.NI_TABELE", "STRUKTURA", "A,,VARCHAR2,10", "B,,VARCHAR2,10"}, s), -1);
  EXPECT_EQ(stran.ui.texts("message"), (std::vector<std::string>{"OMRA.NI_TABELE  polje: A  NE OBSTAJA!",
                                                                 "OMRA.NI_TABELE  polje: B  NE OBSTAJA!"}));
}

TEST_F(StrukturaTest, TableWithoutOwnerIsTheLoggedOnUsers) {
  Struktura s;
  // A table name without an owner is kept exactly as written in s.tabela.
  EXPECT_EQ(razcleni({"TABELA=KR031ORG", "STRUKTURA", "CODE_031,,VARCHAR2,10"}, s), 1);
  EXPECT_EQ(s.tabela, "KR031ORG");
  // With currUser set, the same unqualified name is looked up as RAVIDO.KR031ORG. That name is not
  // in the dictionary, so the parse returns -1.
  stran.kvt->currUser = "RAVIDO";
  EXPECT_EQ(razcleni({"TABELA=KR031ORG", "STRUKTURA", "CODE_031,,VARCHAR2,10"}, s), -1);
  EXPECT_TRUE(stran.ui.shown("RAVIDO.KR031ORG  polje: CODE_031  NE OBSTAJA!"));
}

TEST_F(StrukturaTest, HeadValuesPassTheSchemaSubstitution) {
  // The lower-case "omra" owner in both the table name and the AUTO statement becomes OMRA2, and
  // the values are upper-cased.
  stran.kvt->currUserAsOmra = "OMRA2";
  Struktura s;
  razcleni({"TABELA=omra.KR031ORG", "AUTO=SIFRA031 begin:naslednji:=omra.getSequence('KR031ORG');end;", "STRUKTURA"}, s);
  EXPECT_EQ(s.tabela, "OMRA2.KR031ORG");
  EXPECT_EQ(s.sekAuto, "BEGIN:NASLEDNJI:=OMRA2.GETSEQUENCE('KR031ORG');END;");
}

TEST(StrukturnaBesedila, ByteOrderMarksChooseTheEncoding) {
  const std::vector<std::string> expected = {"TABELA=OMRA.KŠ", "STRUKTURA"};
  // Without a byte-order mark the bytes are read as windows-1250, where 0x8A is Š. CRLF line ends
  // are stripped.
  EXPECT_EQ(general::dekodirajBesedilo("TABELA=OMRA.K\x8A\r\nSTRUKTURA\r\n"), expected);  // windows-1250
  // A UTF-8 mark selects UTF-8, where C5 A0 encodes the same Š.
  EXPECT_EQ(general::dekodirajBesedilo("\xEF\xBB\xBFTABELA=OMRA.K\xC5\xA0\nSTRUKTURA"), expected);
  // These build UTF-16 texts after an FF FE (little-endian) or FE FF (big-endian) mark. Each ASCII
  // byte is paired with a zero byte in the matching order.
  std::string le = "\xFF\xFE", be = "\xFE\xFF";
  for (const char* u : {"TABELA=OMRA.K", "\x01\x60", "\r\nSTRUKTURA"}) {
    const std::string part = u;
    // The Š code unit 0x0160 is written directly, with its bytes swapped for the little-endian
    // text.
    if (part == "\x01\x60") {
      le += std::string("\x60\x01", 2);
      be += std::string("\x01\x60", 2);
      continue;
    }
    for (char c : part) {
      le += c;
      le += '\0';
      be += '\0';
      be += c;
    }
  }
  EXPECT_EQ(general::dekodirajBesedilo(le), expected);
  EXPECT_EQ(general::dekodirajBesedilo(be), expected);
}

TEST_F(StrukturaTest, UnreadableFileIsRefused) {
  // A path that cannot be read is refused with NapakaStrukture, the same exception the parser
  // throws for bad content.
  EXPECT_THROW(general::beriStrukturnoDatoteko(stran.kvt->env(), "/nonexistent/x.str"), general::NapakaStrukture);
}

}  // namespace
