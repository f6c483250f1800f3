// Prepare of the report forms and of the parameters on the sample source: the records written, the form
// filter (numbers only), the parameter filters and the default-only choice, the order of extensions, values
// cut to their field, and statements that follow the current installation's schema.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/CodePage.h"
#include "support/SampleDatabases.h"
#include "support/TempDir.h"
#include "dbf/XBase1.h"
#include "sets/Obr.h"
#include "sets/Param.h"
#include "sets/SetsTestSupport.h"

namespace {

namespace fs = std::filesystem;
using Vrstice = std::vector<std::string>;

// One field of every record of a DBF file, in UTF-8, joined by '|'.
std::string polje(const std::string& path, const std::string& ime) {
  dbf::TXBase t;
  t.setFilename(path);
  t.Open();
  std::string out;
  for (bool prvi = true; !t.Eof(); t.GotoNext(), prvi = false)
    out += (prvi ? "" : "|") + base::cp1250ToUtf8(t.GetFieldByName(ime));
  t.Close();
  return out;
}

class ObrParamPriprava : public ::testing::Test {
 protected:
  void SetUp() override { o.poveziNa("SOURCE"); }
  std::string dbf(const std::string& datoteka, const std::string& ime) { return polje(o.prenos + datoteka, ime); }

  setstest::Okolje o;
};

TEST_F(ObrParamPriprava, FormsAreWrittenWithTheirActiveFieldsAndRectangles) {
  sets::btPripraviObrClick(*o.kvt, o.obr);
  EXPECT_EQ(setstest::dbfPolja(o.prenos + "KA900REP.DBF").front(), "POPRAVI");
  EXPECT_EQ(dbf("KA900REP.DBF", "SIFRA900"), "40|41|42");
  EXPECT_EQ(dbf("KA900REP.DBF", "POPRAVI"), "*|*|*");
  EXPECT_EQ(dbf("KA900REP.DBF", "RELX_900"), "0||5");
  EXPECT_EQ(dbf("KA901RAT.DBF", "SIFRA901"), "9001|9002|9003|9005|9006");
  EXPECT_EQ(dbf("KA901RAT.DBF", "INFO901"), "ime pacienta|||mmol/L|Šifra č/š/ž");
  EXPECT_EQ(dbf("KA902RPR.DBF", "DESC_902"), "Glava|Noga|Črtna koda");
  const sets::StranPripravaObr& p = o.obr.tabPripravaObr;
  EXPECT_EQ(p.ed900PrObr.text() + "/" + p.ed901PrObr.text() + "/" + p.ed902PrObr.text(), "3/5/3");
  EXPECT_TRUE(p.btPripraviObr.enabled());
  EXPECT_FALSE(o.kvt->taDBF2.Active());

  o.obr.tabPripravaObr.edFilterObr.setText(" 41, 40 ");
  sets::btPripraviObrClick(*o.kvt, o.obr);
  EXPECT_EQ(dbf("KA900REP.DBF", "SIFRA900"), "40|41");
  EXPECT_EQ(dbf("KA902RPR.DBF", "SIFRA902"), "9201|9202");
}

TEST_F(ObrParamPriprava, TheFormFilterTakesOnlyNumbers) {
  struct Primer {
    std::string filter;
    std::optional<std::string> omejitev;
  };
  const std::vector<Primer> primeri = {
      {"%", ""},
      {"", ""},
      {"  ", ""},
      {"40", "sifra900 in (40) and "},
      {"40,41, 42 ", "sifra900 in (40,41,42) and "},
      {"40,", std::nullopt},
      {"40,,41", std::nullopt},
      {"-1", std::nullopt},
      {"4 0", std::nullopt},
      {"40) or (1=1", std::nullopt},
      {"40;delete from omra.ka900rep", std::nullopt},
      {"40%", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const Primer& p : primeri) EXPECT_EQ(sets::omejitevObrazcev(p.filter), p.omejitev) << p.filter;

  // A refused filter touches no file: the transfer files of an earlier prepare stay as they were.
  sets::btPripraviObrClick(*o.kvt, o.obr);
  o.ui.events.clear();
  o.obr.tabPripravaObr.edFilterObr.setText("40) or (1=1");
  sets::btPripraviObrClick(*o.kvt, o.obr);
  EXPECT_EQ(o.ui.texts("message"),
            Vrstice{"Filter obrazcev mora biti seznam številk obrazcev, ločenih z vejicami (npr. 40,41,42), ali % za "
                    "vse: 40) or (1=1"});
  EXPECT_EQ(dbf("KA900REP.DBF", "SIFRA900"), "40|41|42");
  EXPECT_EQ(o.kvt->napakeTeka(), 1);
  EXPECT_TRUE(o.kvt->skriptaKoncana());
  EXPECT_TRUE(o.obr.tabPripravaObr.btPripraviObr.enabled());
}

TEST_F(ObrParamPriprava, ParametersWithTheirValuesAndExtensionsAndTheFilters) {
  sets::StranPripravaParametri& p = o.param.tabPripravaParametri;
  sets::btPripravaParClick(*o.kvt, o.param);
  EXPECT_EQ(dbf("KA007PAR.DBF", "SIFRA007"), "701|702|703|705");
  EXPECT_EQ(dbf("PR107PAR.DBF", "SIFRA107"), "7101|7102|7103|7104|7106");
  EXPECT_EQ(dbf("PR107PAR.DBF", "SIFRAX31"), "|31|||");
  // Extensions by value and then by their own key: the one stored first is not the first.
  EXPECT_EQ(dbf("PR207EXT.DBF", "VAL1_207").rfind("pladenj=2;obojestransko=D|enota=g/L|druga razširitev|Razširitev glave", 0),
            0u);
  EXPECT_EQ(p.ed007PrPar.text() + "/" + p.ed107PrPar.text() + "/" + p.ed207PrPar.text(), "4/5/4");

  p.cbSamoDef.setChecked(true);
  sets::btPripravaParClick(*o.kvt, o.param);
  EXPECT_EQ(dbf("PR107PAR.DBF", "DEPEN107"), "0000|0000|0000|0000");
  EXPECT_EQ(dbf("PR207EXT.DBF", "SIFRA107"), "7103|7103|7106");

  p.cbSamoDef.setChecked(false);
  p.edFilterPar.setText("where class007='IZPIS'");
  sets::btPripravaParClick(*o.kvt, o.param);
  EXPECT_EQ(dbf("KA007PAR.DBF", "SIFRA007"), "701|705");

  p.edFilterPar.setText("%");
  p.edFIlter107.setText("wksid107='WKS1'");
  sets::btPripravaParClick(*o.kvt, o.param);
  EXPECT_EQ(dbf("KA007PAR.DBF", "SIFRA007"), "701");
  EXPECT_EQ(dbf("PR107PAR.DBF", "SIFRA107"), "7102");
  EXPECT_EQ(dbf("PR207EXT.DBF", "SIFRA107"), "7102");

  // A filter the database refuses ends the prepare with the database's error; the button is usable again.
  p.edFIlter107.setText("");
  EXPECT_THROW(sets::btPripravaParClick(*o.kvt, o.param), db::Error);
  EXPECT_TRUE(p.btPripravaPar.enabled());
  EXPECT_FALSE(o.kvt->taDBF.Active());
}

TEST_F(ObrParamPriprava, EveryValueCutToItsFieldIsReported) {
  sets::btPripravaParClick(*o.kvt, o.param);
  // The layout stays: the field keeps the first 255 characters.
  EXPECT_EQ(dbf("KA007PAR.DBF", "DESCL007"),
            "Tiskalnik, na katerega gredo izvidi|||" +
                o.vrstice("SOURCE", "select rtrim(substr(descl007,1,255)) from omra.ka007par where sifra007=705"));
  const Vrstice prirezane = {"PRIREZANO: KA007PAR  SIFRA007=705  DESCL007 (302 znakov, polje 255)",
                             "PRIREZANO: PR207EXT  SIFRA107=7106  VAL1_207 (289 znakov, polje 255)"};
  EXPECT_EQ(o.ui.texts("progress"), prirezane);
  EXPECT_EQ(o.ui.texts("message"),
            Vrstice{"Vrednosti, daljše od polja v datoteki DBF, so prirezane:\r\n" + prirezane[0] + "\r\n" + prirezane[1]});

  // Unattended: the progress output only (the headless program writes it to standard error).
  o.ui.events.clear();
  o.kvt->pAutomatika = true;
  sets::btPripravaParClick(*o.kvt, o.param);
  EXPECT_EQ(o.ui.texts("progress"), prirezane);
  EXPECT_EQ(o.ui.texts("message"), Vrstice{});
}

// The statements of both prepares name the current installation's schema: with a second installation in the
// same database, its own rows are exported, and the parameters' value filter looks at its own values.
TEST_F(ObrParamPriprava, ThePreparesReadTheCurrentInstallationsSchema) {
  std::ifstream in(std::string(VELARIS_SOURCE_DIR) + "/schema/installation.sql");
  const std::string skripta((std::istreambuf_iterator<char>(in)), {});
  testsupport::sql(o.data, "SOURCE", "CREATE USER omra2 IDENTIFIED BY OMRA2_SAMPLE");
  for (const char* tabela : {"ka900rep", "ka901rat", "ka902rpr", "ka007par", "pr107par", "pr207ext"}) {
    // The table's statement from the schema script, up to its ';', moved to the second schema.
    const std::size_t od = skripta.find("CREATE TABLE omra." + std::string(tabela) + " (");
    ASSERT_NE(od, std::string::npos) << tabela;
    const std::size_t konec = skripta.find(';', od);
    ASSERT_NE(konec, std::string::npos) << tabela;
    std::string ddl = skripta.substr(od, konec - od);
    for (std::size_t i = 0; (i = ddl.find("omra.", i)) != std::string::npos; i += 6) ddl.replace(i, 5, "omra2.");
    testsupport::sql(o.data, "SOURCE", ddl);
    // The session is OMRA's: the other installation's tables are read on a grant, as on a real server.
    testsupport::sql(o.data, "SOURCE", "GRANT SELECT ON omra2." + std::string(tabela) + " TO omra");
  }
  for (const char* vrstica :
       {"INSERT INTO omra2.ka900rep (sifra900, desc_900, stat_900) VALUES (1, 'Obrazec druge', '1')",
        "INSERT INTO omra2.ka901rat (sifra900, sifra901, ordin901, stat_901) VALUES (1, 11, 1, '1')",
        "INSERT INTO omra2.ka007par (sifra007, class007, attr_007, stat_007) VALUES (1, 'DRUGA', 'X', '1')",
        "INSERT INTO omra2.pr107par (sifra107, sifra007, wksid107, stat_107) VALUES (2, 1, 'W2', '1')"})
    testsupport::sql(o.data, "SOURCE", vrstica);
  o.kvt->currUserAsOmra = "OMRA2";

  sets::btPripraviObrClick(*o.kvt, o.obr);
  EXPECT_EQ(dbf("KA900REP.DBF", "DESC_900"), "Obrazec druge");
  EXPECT_EQ(dbf("KA901RAT.DBF", "SIFRA901"), "11");

  o.param.tabPripravaParametri.edFIlter107.setText("wksid107='W2'");
  sets::btPripravaParClick(*o.kvt, o.param);
  EXPECT_EQ(dbf("KA007PAR.DBF", "CLASS007"), "DRUGA");
  EXPECT_EQ(dbf("PR107PAR.DBF", "SIFRA107"), "2");
}

}  // namespace
