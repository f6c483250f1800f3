// Analysis definitions (ANALIZEHC): prepare on the sample source, refresh on the sample target. The prepared
// files (dates without dots, the documents as dBase III memos read back by Python's dbfread), the target's
// rows and documents, rezultati/ANALIZEHC.rez, the log lines and the run-log row; "tudi update" cleared,
// check-only, a document of 50,000 characters carried byte for byte, a document windows-1250 cannot hold, a
// document update that finds no row, a refused definition whose document goes back with it, the filter as
// bound codes, cut values, and the date and filter readers.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "base/CodePage.h"
#include "base/DateText.h"
#include "base/Env.h"
#include "support/SampleDatabases.h"
#include "support/TempDir.h"
#include "db/Error.h"
#include "db/Query.h"
#include "db/Session.h"
#include "dbf/XBase1.h"
#include "sets/AnalizeHC.h"
#include "sets/SetsTestSupport.h"

namespace {

namespace fs = std::filesystem;
using Vrstice = std::vector<std::string>;

const char* const kNaslov = "ANALIZE MED.PODATKOV (PR908CXR,I_XML_X03)";

std::string beri(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// dbfread's view of the documents: for each record of I_XML_X03.DBF, its memo decoded as windows-1250 and
// written (UTF-8, line ends untouched) to <dir>/memoN.txt. Returns false when dbfread is not there.
bool dbfreadMemoji(const std::string& dbf, const std::string& dir, int* zapisov) {
  int status = 0;
  if (std::system("/usr/bin/python3 -c 'import dbfread' 2>/dev/null") != 0) return false;
  const std::string skripta =
      "import sys\n"
      "from dbfread import DBF\n"
      "n = 0\n"
      "for r in DBF(sys.argv[1], encoding='cp1250', char_decode_errors='strict'):\n"
      "    n += 1\n"
      "    open(sys.argv[2] + '/memo%d.txt' % n, 'w', encoding='utf-8', newline='').write(r['XML__003'])\n"
      "print(n)\n";
  const std::string ukaz = "/usr/bin/python3 -c \"$VELARIS_SKRIPTA\" '" + dbf + "' '" + dir + "' > '" + dir + "/n.txt' 2>&1";
  ::setenv("VELARIS_SKRIPTA", skripta.c_str(), 1);
  status = std::system(ukaz.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 0) << beri(dir + "/n.txt");
  *zapisov = std::atoi(beri(dir + "/n.txt").c_str());
  return true;
}

class AnalizeHC : public ::testing::Test {
 protected:
  void pripravi(const std::string& filter = "%", bool update = true) {
    o.poveziNa("SOURCE");
    a.tabPrAnaMedHC.edAHCFilter.setText(filter);
    a.tabPrAnaMedHC.cbAHCUpdate.setChecked(update);
    sets::btAHCPripravaClick(*o.kvt, a);
  }
  void naCilj() {
    o.poveziNa("TARGET");
    o.ui.events.clear();
  }
  void osvezi() {
    sets::mmAnalizemedpodatkovOsvClick(*o.kvt, a);
    sets::btAHCOsveziClick(*o.kvt, a);
  }
  std::string stevci() {
    const sets::StranOsveziAHC& s = a.tabOsveziAnaMedHC;
    return s.ed908Vseh.text() + "/" + s.ed908Novih.text() + "/" + s.ed908Popr.text() + "/" + s.ed908Nap.text() + " " +
           s.edXMLVseh.text() + "/" + s.edXMLNovih.text() + "/" + s.edXMLPopr.text() + "/" + s.edXMLNap.text();
  }
  Vrstice rezultat() { return setstest::Okolje::crlfVrstice(o.prenos + "rezultati/ANALIZEHC.rez"); }
  Vrstice log() {
    if (!fs::exists(o.log + "ARDO_SYS.LOG")) return {};
    return setstest::Okolje::crlfVrstice(o.log + "ARDO_SYS.LOG");
  }
  std::string t(const std::string& select) { return o.vrstice("TARGET", select); }
  std::string s(const std::string& select) { return o.vrstice("SOURCE", select); }
  // The definitions of the target with their analysis code and their document's type and length.
  std::string definicijeCilja() {
    return t("select d.code_908||'/'||h.code_055||'/'||d.desc_908||'/'||to_char(d.datumipl,'DD.MM.YYYY HH24:MI:SS')||'/'||"
             "d.user_ipl||'/'||x.type_x03||'/'||to_char(x.datumipl,'DD.MM.YYYY HH24:MI:SS')||'/'||x.user_ipl "
             "from omra.pr908cxr d, omra.ka055hc0 h, omra.i_xml_x03 x "
             "where h.sifra055=d.sifra055 and x.sifrax03=d.sifrax03 order by d.code_908");
  }
  // Sets a document of an alias to `besedilo` through a CLOB locator.
  void nastaviDokument(const std::string& alias, int sifrax03, const std::string& besedilo) {
    db::EmbeddedOptions opt;
    opt.dataDir = o.data;
    db::Session ses(opt);
    ses.logonUsername = "OMRA";
    ses.logonPassword = testsupport::kOmraPassword;
    ses.logonDatabase = alias;
    ses.setConnected(true);
    db::Query q(ses);
    q.setSql("update omra.i_xml_x03 set xml__003=empty_clob() where sifrax03=:k returning xml__003 into :x");
    q.declareVariable("k", db::VarType::Integer);
    q.declareVariable("x", db::VarType::Clob);
    q.setVariable("k", static_cast<std::int64_t>(sifrax03));
    auto lob = ses.createTemporaryLob();
    q.setComplexVariable("x", lob);
    q.execute();
    lob->write(besedilo);
    ses.commit();
  }

  setstest::Okolje o;
  sets::AnalizeHC a;
};

// ------------------------------------------------------------------------------------------- prepare

TEST_F(AnalizeHC, PrepareWritesActiveCodedDefinitionsWithWholeDocumentsAsMemos) {
  pripravi();
  EXPECT_EQ(a.tabPrAnaMedHC.edAHC908.text(), "3");
  EXPECT_EQ(a.tabPrAnaMedHC.edAHCXML.text(), "3");
  EXPECT_TRUE(a.tabPrAnaMedHC.btAHCPriprava.enabled());
  EXPECT_FALSE(o.kvt->taDBF.Active());
  EXPECT_FALSE(o.kvt->taDBF2.Active());

  const Vrstice def = setstest::dbfZapisi(o.prenos + "PR908CXR.DBF");
  ASSERT_EQ(def.size(), 3u);
  // Dates without dots; CODE_055 after the table's columns; the definition without a code and the inactive
  // one stay behind.
  EXPECT_EQ(def[0],
            "POPRAVI=*;SIFRA908=9081;SIFRD908=1;SIFRA055=5501;SIFRAX03=3001;DESC_908=Porazdelitev hemoglobina po "
            "oddelkih;TYPE_908=P;FILTR908=stat_055='1';DATE_908=01022024;STAT_908=1;DATUMIPL=12022024 09:15:00;"
            "USER_IPL=ANA;CODE_908=POR;CODE_055=HB");
  EXPECT_NE(def[1].find("CODE_908=AND;CODE_055=GLU"), std::string::npos) << def[1];
  EXPECT_NE(def[2].find("CODE_908=BOD;CODE_055=BOD"), std::string::npos) << def[2];

  // The document file is a dBase III table with a memo file.
  const std::string dokumenti = beri(o.prenos + "I_XML_X03.DBF");
  ASSERT_FALSE(dokumenti.empty());
  EXPECT_EQ(static_cast<unsigned char>(dokumenti[0]), 0x83);
  ASSERT_TRUE(fs::exists(o.prenos + "I_XML_X03.DBT"));

  // Python's dbfread reads the same documents the source holds.
  int n = 0;
  if (!dbfreadMemoji(o.prenos + "I_XML_X03.DBF", o.tmp.path(), &n)) GTEST_SKIP() << "python3-dbfread is missing";
  ASSERT_EQ(n, 3);
  const Vrstice izvor = {s("select xml__003 from omra.i_xml_x03 where sifrax03=3001"),
                         s("select xml__003 from omra.i_xml_x03 where sifrax03=3002"),
                         s("select xml__003 from omra.i_xml_x03 where sifrax03=3003")};
  for (int i = 0; i < 3; ++i) {
    EXPECT_GT(izvor[i].size(), 50u);
    EXPECT_EQ(beri(o.tmp.file("memo" + std::to_string(i + 1) + ".txt")), izvor[i]) << i;
  }
  EXPECT_GT(izvor[0].size(), 4000u);  // several blocks
}

TEST_F(AnalizeHC, FilterCodesAreBoundValuesAndTudiUpdateMarksTheRecords) {
  pripravi("'POR', 'BOD'", false);
  Vrstice def = setstest::dbfZapisi(o.prenos + "PR908CXR.DBF");
  ASSERT_EQ(def.size(), 2u);
  EXPECT_EQ(def[0].rfind("POPRAVI=;SIFRA908=9081;", 0), 0u) << def[0];
  EXPECT_NE(def[1].find("CODE_908=BOD"), std::string::npos);
  for (const std::string& z : setstest::dbfZapisi(o.prenos + "I_XML_X03.DBF"))
    EXPECT_EQ(z.rfind("POPRAVI=;", 0), 0u) << z;

  // What would have been SQL is part of a code: only POR, never every definition.
  pripravi("'POR') or ('1'='1", true);
  def = setstest::dbfZapisi(o.prenos + "PR908CXR.DBF");
  ASSERT_EQ(def.size(), 1u);
  EXPECT_NE(def[0].find("CODE_908=POR"), std::string::npos);
  pripravi("'X''Y'", true);
  EXPECT_TRUE(setstest::dbfZapisi(o.prenos + "PR908CXR.DBF").empty());
}

TEST_F(AnalizeHC, PrepareStatementsFollowTheInstallationsSchema) {
  o.poveziNa("SOURCE");
  // An installation whose schema user is not OMRA: the export reads that schema (which here has no such
  // table), never OMRA of another installation.
  o.kvt->currUserAsOmra = "RAVIDO";
  EXPECT_THROW(sets::btAHCPripravaClick(*o.kvt, a), db::Error);
  EXPECT_TRUE(a.tabPrAnaMedHC.btAHCPriprava.enabled());
  EXPECT_FALSE(o.kvt->taDBF.Active());
}

TEST_F(AnalizeHC, DocumentWindows1250CannotHoldIsRefusedNamingItsDefinition) {
  nastaviDokument("SOURCE", 3002, "<analiza>Año ñ</analiza>");
  pripravi();
  EXPECT_TRUE(o.ui.shown("Dokument definicije AND ima znake, ki jih windows-1250 nima: definicija ni pripravljena"));
  EXPECT_EQ(o.kvt->napakeTeka(), 1);
  const Vrstice def = setstest::dbfZapisi(o.prenos + "PR908CXR.DBF");
  ASSERT_EQ(def.size(), 2u);
  EXPECT_EQ(def[0].find("CODE_908=AND"), std::string::npos);
  EXPECT_EQ(def[1].find("CODE_908=AND"), std::string::npos);
  EXPECT_EQ(a.tabPrAnaMedHC.edAHCXML.text(), "2");
}

TEST_F(AnalizeHC, ValuesLongerThanTheirFieldAreReportedByTableKeyAndColumn) {
  testsupport::sql(o.data, "SOURCE", "update omra.pr908cxr set filtr908=rpad('x',300,'y') where code_908='POR'");
  pripravi();
  EXPECT_TRUE(o.ui.shown("Vrednosti, daljše od polja, so odrezane:\r\nPR908CXR POR: FILTR908"));
  EXPECT_EQ(o.kvt->napakeTeka(), 1);
}

// ------------------------------------------------------------------------------------------- refresh

TEST_F(AnalizeHC, RefreshUpdatesExistingInsertsNewAndSkipsMissingAnalyses) {
  pripravi();
  naCilj();
  const std::string predDok = t("select count(*) from omra.i_xml_x03");
  osvezi();

  // POR existed (updated, with its document), AND is new, BOD's analysis is missing at the target.
  EXPECT_EQ(stevci(), "3/1/1/ 3/1/1/");
  EXPECT_EQ(rezultat(), (Vrstice{kNaslov, "POPR : POR", "NOVO : GLU"}));
  EXPECT_FALSE(fs::exists(o.prenos + "rezultati/OBR.rez"));
  EXPECT_EQ(definicijeCilja(),
            "AND/GLU/Analiza glukoze – trend/12.02.2024 00:00:00/ANA/XML/12.02.2024 09:15:00/ANA|"
            "POR/HB/Porazdelitev hemoglobina po oddelkih/12.02.2024 09:15:00/ANA/XML/12.02.2024 09:15:00/ANA");
  EXPECT_EQ(t("select to_char(date_908,'DD.MM.YYYY')||'/'||filtr908 from omra.pr908cxr where code_908='POR'"),
            "01.02.2024/stat_055='1'");
  // The documents are the source's, whole.
  EXPECT_EQ(t("select x.xml__003 from omra.i_xml_x03 x, omra.pr908cxr d where x.sifrax03=d.sifrax03 and d.code_908='POR'"),
            s("select xml__003 from omra.i_xml_x03 where sifrax03=3001"));
  EXPECT_EQ(t("select x.xml__003 from omra.i_xml_x03 x, omra.pr908cxr d where x.sifrax03=d.sifrax03 and d.code_908='AND'"),
            s("select xml__003 from omra.i_xml_x03 where sifrax03=3002"));
  // New keys of the target's own, the new definition pointing at the document inserted for it.
  EXPECT_EQ(std::stoi(predDok) + 1, std::stoi(t("select count(*) from omra.i_xml_x03")));
  EXPECT_EQ(t("select count(*) from omra.pr908cxr where code_908='AND' and sifra908>81 and sifrax03>31 and sifra055=52"), "1");
  EXPECT_EQ(t("select sifrax03 from omra.pr908cxr where code_908='POR'"), "31");

  const std::string datum = base::formatDate(base::Env::defaultEnv()->now());
  EXPECT_EQ(log(), (Vrstice{datum + "  REFRESH: OMRA  OMRA.PR908CXR  INS:1  ERR:",
                            std::string(21, ' ') + "OMRA  OMRA.I_XML_X03  INS:1  ERR:"}));
  EXPECT_EQ(t("select vrstakvt||'/'||user_kvt||'/'||napakekvt from ardo_util.ardo_kvt"), "MEDANALIZE/OMRA/N");
  EXPECT_EQ(o.ui.texts("dialog"), Vrstice{"Konec osveževanja DEFINICIJ ANALIZ MED.PODATKOV .       PREGLED?\r\n"});
  EXPECT_EQ(o.ui.texts("result").size(), 1u);
  EXPECT_TRUE(a.tabOsveziAnaMedHC.btAHCOsvezi.enabled());
  EXPECT_FALSE(o.kvt->taDBF.Active());
  EXPECT_FALSE(o.kvt->taDBF2.Active());

  // A second run finds AND and POR and rewrites both; nothing is new.
  o.ui.events.clear();
  osvezi();
  EXPECT_EQ(stevci(), "3//2/ 3//2/");
  EXPECT_EQ(rezultat(), (Vrstice{kNaslov, "POPR : POR", "POPR : AND"}));
  EXPECT_EQ(std::stoi(predDok) + 1, std::stoi(t("select count(*) from omra.i_xml_x03")));
}

TEST_F(AnalizeHC, UnmarkedRecordsLeaveExistingDefinitionsAndCheckOnlyChangesNothing) {
  pripravi("%", false);
  naCilj();
  a.tabOsveziAnaMedHC.cbAHCTest.setChecked(true);
  const std::string pred = definicijeCilja();
  osvezi();
  EXPECT_EQ(stevci(), "3//1/ 3/1/1/");
  EXPECT_EQ(rezultat(), Vrstice{kNaslov});
  EXPECT_EQ(definicijeCilja(), pred);
  EXPECT_EQ(o.ui.texts("dialog"), Vrstice{"Konec preverjanja DEFINICIJ ANALIZ MED.PODATKOV .       PREGLED?\r\n"});

  // Not check-only: AND goes in, POR (not marked) stays as it was although it is counted as changed.
  a.tabOsveziAnaMedHC.cbAHCTest.setChecked(false);
  osvezi();
  EXPECT_EQ(stevci(), "3/1/1/ 3/1/1/");
  EXPECT_EQ(rezultat(), (Vrstice{kNaslov, "NOVO : GLU"}));
  EXPECT_EQ(t("select desc_908 from omra.pr908cxr where code_908='POR'"), "Porazdelitev hemoglobina");
  EXPECT_EQ(t("select xml__003 from omra.i_xml_x03 where sifrax03=31"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><analiza ime=\"POR\"><naslov>Stara različica</naslov></analiza>");
}

TEST_F(AnalizeHC, DocumentOf50000CharactersTravelsByteForByte) {
  // CR LF, tabs and every windows-1250 character from the blank up (0x8D "Ť" among them), repeated.
  std::string bajti;
  while (bajti.size() < 50000) {
    for (int b = 0x20; b <= 0xFF && bajti.size() < 50000; ++b) {
      if (b == 0x81 || b == 0x83 || b == 0x88 || b == 0x90 || b == 0x98) continue;
      bajti += static_cast<char>(b);
      if (b % 61 == 0) bajti += "\r\n";
      if (b % 37 == 0) bajti += '\t';
    }
  }
  bajti.resize(50000);
  const std::string besedilo = base::cp1250ToUtf8(bajti);
  ASSERT_NE(besedilo.find("Ť"), std::string::npos);
  nastaviDokument("SOURCE", 3001, besedilo);
  pripravi("'POR'");

  int n = 0;
  if (dbfreadMemoji(o.prenos + "I_XML_X03.DBF", o.tmp.path(), &n)) {
    ASSERT_EQ(n, 1);
    EXPECT_TRUE(beri(o.tmp.file("memo1.txt")) == besedilo);
  }
  naCilj();
  osvezi();
  EXPECT_EQ(stevci(), "1//1/ 1//1/");
  const std::string cilj = t("select xml__003 from omra.i_xml_x03 where sifrax03=31");
  EXPECT_EQ(cilj.size(), besedilo.size());
  EXPECT_TRUE(cilj == besedilo);
}

TEST_F(AnalizeHC, DocumentUpdateThatFindsNoRowIsAnErrorOfTheDocument) {
  pripravi("'POR'");
  naCilj();
  // The target's definition points at a document that is not there.
  testsupport::sql(o.data, "TARGET", "delete from omra.i_xml_x03 where sifrax03=31");
  o.kvt->pAutomatika = true;
  osvezi();
  EXPECT_EQ(stevci(), "1//1/ 1//1/1");
  EXPECT_EQ(rezultat(), (Vrstice{kNaslov, "POPR : POR"}));
  EXPECT_EQ(t("select vrstakvt||'/'||napakekvt from ardo_util.ardo_kvt"), "MEDANALIZE/D");
  EXPECT_TRUE(o.ui.shown("NAPAKA pri osveževanju ANALIZ MEDICINSKIH ANALIZ!"));  // also unattended
  EXPECT_NE(o.ui.allText().find("Dokument 31 ne obstaja v OMRA.I_XML_X03"), std::string::npos);
  EXPECT_EQ(t("select count(*) from omra.i_xml_x03"), "0");
}

TEST_F(AnalizeHC, RefusedDefinitionTakesItsNewDocumentBackWithIt) {
  pripravi("'AND'");
  naCilj();
  // AND exists at the target only as an inactive row: it is new for the lookup, and its insert is refused.
  testsupport::sql(o.data, "TARGET",
               "insert into omra.pr908cxr (sifra908, sifra055, code_908, stat_908) values (90, 52, 'AND', '0')");
  const std::string predDok = t("select count(*) from omra.i_xml_x03");
  o.kvt->pAutomatika = true;
  for (int tek = 0; tek < 2; ++tek) {
    osvezi();
    EXPECT_EQ(stevci(), "1/1//1 1/1//");
    EXPECT_EQ(rezultat(), (Vrstice{kNaslov, "NOVO : GLU "}));
    EXPECT_EQ(t("select count(*) from omra.i_xml_x03"), predDok) << "run " << tek;
  }
  EXPECT_NE(o.ui.allText().find("NOVO : GLU : ORA-00001"), std::string::npos) << o.ui.allText();
  EXPECT_EQ(t("select vrstakvt||'/'||napakekvt from ardo_util.ardo_kvt order by datumkvt"), "MEDANALIZE/D|MEDANALIZE/D");
}

TEST_F(AnalizeHC, AttendedErrorQuestionShowsTheDatabaseMessageAloneAndNoStops) {
  // AND goes first (the lower source key) and is refused; the No ends the run before POR.
  testsupport::sql(o.data, "SOURCE", "update omra.pr908cxr set sifra908=9080 where code_908='AND'");
  pripravi("'AND','POR'");
  naCilj();
  testsupport::sql(o.data, "TARGET",
               "insert into omra.pr908cxr (sifra908, sifra055, code_908, stat_908) values (90, 52, 'AND', '0')");
  o.ui.answers = {core::mrNo};
  osvezi();
  const Vrstice vprasanja = o.ui.texts("dialog");
  ASSERT_EQ(vprasanja.size(), 2u);
  EXPECT_EQ(vprasanja[0], "ORA-00001: unique constraint (OMRA.PR908CXR_UK) violated");
  EXPECT_EQ(vprasanja[1], "Konec osveževanja DEFINICIJ ANALIZ MED.PODATKOV .       PREGLED?\r\n");
  EXPECT_EQ(o.ui.texts("message"), Vrstice{"NAPAKA pri osveževanju ANALIZ MEDICINSKIH ANALIZ!"});
  EXPECT_EQ(stevci(), "1/1//1 1/1//");
  EXPECT_EQ(t("select desc_908 from omra.pr908cxr where code_908='POR'"), "Porazdelitev hemoglobina");
}

TEST_F(AnalizeHC, PrekiniStopsBeforeTheNextDefinition) {
  pripravi();
  naCilj();
  // Pressed while the window processes its events at the start of the second definition: that one is
  // done, the third is not started.
  o.ui.onProcessEvents = [this] {
    if (a.tabOsveziAnaMedHC.ed908Vseh.text() == "1") sets::btAHCPrekiniClick(*o.kvt);
  };
  osvezi();
  EXPECT_EQ(a.tabOsveziAnaMedHC.ed908Vseh.text(), "2");
  EXPECT_EQ(t("select vrstakvt||'/'||napakekvt from ardo_util.ardo_kvt"), "MEDANALIZE/D");
}

TEST_F(AnalizeHC, MissingTransferFileEndsTheTaskBeforeAnythingChanges) {
  pripravi();
  naCilj();
  fs::remove(o.prenos + "I_XML_X03.DBF");
  osvezi();
  EXPECT_TRUE(o.ui.shown("NE MOREM ODPRETI tabele: I_XML_X03"));
  EXPECT_TRUE(o.kvt->skriptaKoncana());
  EXPECT_FALSE(fs::exists(o.prenos + "rezultati/ANALIZEHC.rez"));
  EXPECT_EQ(t("select count(*) from ardo_util.ardo_kvt"), "0");
}

// ------------------------------------------------------------------------------------------- pieces

TEST(AnalizeHCKosi, DatesOfTheTransferFiles) {
  const std::vector<std::pair<std::string, std::string>> primeri = {
      {"", ""},
      {"12022024", "12.02.2024"},
      {"12022024 09:15:00", "12.02.2024 09:15:00"},
      {"12.02.2024", "12.02.2024"},
      {"12.02.2024 23:59:59", "12.02.2024 23:59:59"},
      {" 01022024 ", "01.02.2024"},
  };
  for (const auto& [vhod, izhod] : primeri) EXPECT_EQ(sets::datumIzPrenosa(vhod), izhod) << vhod;
  for (const char* slab : {"1202202", "12-02-2024", "12022024 9:15", "12022024T09:15:00", "120220241", "sreda"})
    EXPECT_THROW(sets::datumIzPrenosa(slab), db::Error) << slab;
}

TEST(AnalizeHCKosi, FilterCodes) {
  using K = std::vector<std::string>;
  const std::vector<std::pair<std::string, K>> primeri = {
      {"'POR','AND','BOD'", {"POR", "AND", "BOD"}},
      {" 'POR' , 'AND' ", {"POR", "AND"}},
      {"POR,AND", {"POR", "AND"}},
      {"'O''X'", {"O'X"}},
      {"'A,B',C", {"A,B", "C"}},
      {",,", {}},
      {"'POR') or ('1'='1", {"POR"}},
  };
  for (const auto& [vhod, izhod] : primeri) EXPECT_EQ(sets::kodeFiltraAHC(vhod), izhod) << vhod;
}

}  // namespace
