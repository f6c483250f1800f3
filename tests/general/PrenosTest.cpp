// Whole transfers of general tables: each sample structure prepared on the source installation and refreshed
// on the target (rows, result file, log line, run-log row), a second refresh that finds nothing, check only,
// and the faults: files that are missing or do not fit, rejected filters, numbering without a number, failing
// inserts, an error escaping the refresh in replication mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "Vzorci.h"
#include "base/CodePage.h"
#include "base/DateText.h"
#include "base/Env.h"
#include "base/FaultEnv.h"
#include "base/Text.h"
#include "dbf/XBase1.h"
#include "general/DbfStruktura.h"
#include "general/Splosno.h"
#include "support/Child.h"
#include "support/TempDir.h"

namespace {

using namespace velaris::general_test;
namespace fs = std::filesystem;

class PrenosTest : public ::testing::Test {
 protected:
  PrenosTest()
      : data(kopijaVzorcev()), prenos(novDirektorij("prenos")), src(data, "SOURCE", prenos), tgt(data, "TARGET", prenos) {
    // The sample structures with their empty transfer files, as they ship.
    for (const char* t : {"KR031ORG", "PR170DK0", "KA116PAL"})
      for (const char* ext : {".str", ".DBF"}) fs::copy_file(schemaDir() + "strukture/" + t + ext, prenos + "/" + t + ext);
    src.kvt->pAutomatika = tgt.kvt->pAutomatika = true;
  }

  // The empty transfer file of a structure file in the transfer directory, as the structure editor saves it.
  void kreirajPrenos(const std::string& tabela) {
    general::Struktura s;
    general::razcleniStrukturo(*src.kvt, general::beriStrukturnoDatoteko(src.kvt->env(), prenos + "/" + tabela + ".str"), s);
    const auto defs = general::definicijeIzStrukture(s);
    ASSERT_TRUE(general::kreirajDBF(*src.kvt, src.sp->tabele.taDBF, prenos + "/" + tabela, defs, static_cast<int>(defs.size())));
  }
  void pripravi(const std::string& tabela, const std::string& filter = {}) {
    general::pripraviSplosnoIzSkripte(*src.kvt, *src.sp, tabela, filter);
  }
  void osvezi(const std::string& tabela) { general::osveziSplosnoIzSkripte(*tgt.kvt, *tgt.sp, tabela); }
  std::vector<std::string> rezultat(const std::string& tabela) { return beriVrstice(prenos + "/rezultati/" + tabela + ".rez"); }
  std::string danes() { return base::formatDate(tgt.kvt->env().today()); }
  std::vector<std::string> runLog() {
    return tgt.vrstice("select user_kvt, vrstakvt, napakekvt from ardo_util.ardo_kvt where user_kvt='OMRA' order by rowid");
  }
  // Writes records into a transfer file: each record is a list of field=value pairs.
  void zapisi(const std::string& tabela, const std::vector<std::vector<std::pair<std::string, std::string>>>& records) {
    dbf::TXBase ta;
    ta.setFilename(prenos + "/" + tabela);
    ta.Open();
    ta.DBFZap(0);
    for (const auto& r : records) {
      ta.Insert();
      for (const auto& [f, v] : r) ta.PutFieldByName(f, base::utf8ToCp1250(v));
      ta.Post();
    }
    ta.Close();
  }

  std::string data, prenos;
  Stran src, tgt;
};

// The shipped empty transfer files are what the structure editor would save for the shipped structures.
TEST_F(PrenosTest, ShippedTransferFilesFitTheirStructures) {
  for (const char* t : {"KR031ORG", "PR170DK0", "KA116PAL"}) {
    general::Struktura s;
    general::razcleniStrukturo(*src.kvt, general::beriStrukturnoDatoteko(src.kvt->env(), prenos + "/" + t + ".str"), s);
    std::vector<std::string> expected;
    for (const auto& d : general::definicijeIzStrukture(s))
      expected.push_back(d.polje + "=" + d.tip + std::to_string(d.dolzina) + ",0");
    dbf::TXBase ta;
    ta.setFilename(prenos + "/" + t);
    ta.Open();
    std::vector<std::string> fields;
    ta.DBFExtractStruct(&fields, false);
    EXPECT_EQ(ta.RecordCount(), 0u) << t;
    ta.Close();
    EXPECT_EQ(fields, expected) << t;
  }
}

TEST_F(PrenosTest, DepartmentsNumberedBySequenceBlock) {
  pripravi("KR031ORG");
  EXPECT_EQ(src.sp->tabPrSplosne.edPrStevec.text(), "5");
  EXPECT_EQ(src.ui.texts("message"), std::vector<std::string>{}) << src.ui.allText();
  osvezi("KR031ORG");
  EXPECT_EQ(tgt.ui.texts("message"), std::vector<std::string>{}) << tgt.ui.allText();

  const auto rows = tgt.vrstice("select code_031, desc_031, stat_031, sifra031 from omra.kr031org order by code_031");
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0], "INT|Interna klinika|1|2");
  EXPECT_EQ(rows[1], "KIR|Kirurška klinika|1|3");
  EXPECT_EQ(rows[2], "LAB|Laboratorij|1|1");
  EXPECT_EQ(rows[3].substr(0, 22), "OLD|Ukinjen oddelek|0|");
  EXPECT_GT(std::stoi(rows[3].substr(22)), 4);  // a new local key from getSequence, not the source's 3105
  EXPECT_EQ(rows[4], "RTG|Rentgen|1|4");

  EXPECT_EQ(rezultat("KR031ORG"), (std::vector<std::string>{
                                      "TABELA :OMRA.KR031ORG",
                                      "POPR:  CODE_031  INT",
                                      "             DESC_031  staro:Interna  novo:Interna klinika",
                                      "",
                                      "POPR:  CODE_031  KIR",
                                      "             DESC_031  staro:Kirurgija  novo:Kirurška klinika",
                                      "",
                                      "POPR:  CODE_031  RTG",
                                      "             DESC_031  staro:Rentgen (zaprt)  novo:Rentgen",
                                      "             STAT_031  staro:0  novo:1",
                                      "",
                                      "NOVO:  CODE_031  OLD",
                                  }));
  const general::StranOsSplosno& p = tgt.sp->tabOsSplosno;
  EXPECT_EQ(p.edOsSplStevec.text(), "5");
  EXPECT_EQ(p.edOsSplNovih.text(), "1");
  EXPECT_EQ(p.edOsSplPopr.text(), "3");
  EXPECT_EQ(p.edOsSplInsert.text(), "1");
  EXPECT_EQ(p.edOsSplUpdate.text(), "3");
  EXPECT_EQ(p.edOsSplError.text(), "");
  EXPECT_TRUE(p.btOsSplosno.enabled());
  EXPECT_FALSE(p.btOsvPrekini.enabled());
  EXPECT_EQ(beriVrstice(tgt.logDatoteka()),
            std::vector<std::string>{danes() + "  REFRESH: OMRA  OMRA.KR031ORG  INS:1  UPD:3  ERR:"});
  EXPECT_EQ(runLog(), std::vector<std::string>{"OMRA|OMRA.KR031ORG|N"});

  // A second refresh of the same file finds nothing to do.
  osvezi("KR031ORG");
  EXPECT_EQ(rezultat("KR031ORG"), std::vector<std::string>{"TABELA :OMRA.KR031ORG"});
  EXPECT_EQ(beriVrstice(tgt.logDatoteka()).back(), danes() + "  REFRESH: OMRA  OMRA.KR031ORG  INS:  UPD:  ERR:");
  EXPECT_EQ(p.edOsSplNovih.text(), "");
  EXPECT_EQ(tgt.vrstice("select count(*) from omra.kr031org"), std::vector<std::string>{"5"});
  EXPECT_EQ(runLog().size(), 2u);
}

// A table longer than the batches a query reads in is exported whole: every row once, none left out at a
// batch's end.
TEST_F(PrenosTest, ATableLongerThanAReadBatchIsExportedWhole) {
  db::Query ins(src.kvt->osOracle);
  ins.setSql("insert into omra.kr031org (sifra031, code_031, desc_031, stat_031) values (:s, :c, :d, '1')");
  ins.declareVariable("s", db::VarType::Integer);
  ins.declareVariable("c", db::VarType::String);
  ins.declareVariable("d", db::VarType::String);
  constexpr int kDodanih = 2500;  // with the samples' 5: two whole batches of 1000 and a part
  for (int i = 0; i < kDodanih; ++i) {
    ins.setVariable("s", 100000 + i);
    ins.setVariable("c", "G" + std::to_string(i));
    ins.setVariable("d", "Oddelek " + std::to_string(i));
    ins.execute();
  }
  src.kvt->osOracle.commit();

  pripravi("KR031ORG");
  EXPECT_EQ(src.ui.texts("message"), std::vector<std::string>{}) << src.ui.allText();
  EXPECT_EQ(src.sp->tabPrSplosne.edPrStevec.text(), std::to_string(kDodanih + 5));
  dbf::TXBase ta;
  ta.setFilename(prenos + "/KR031ORG");
  ta.Open();
  std::vector<std::string> kode;
  for (std::uint32_t r = 1; r <= ta.RecordCount(); ++r) {
    ta.GotoRecord(r);
    kode.push_back(base::trimRight(ta.FieldByName("CODE_031")));
  }
  ta.Close();
  std::vector<std::string> pricakovane = src.vrstice("select code_031 from omra.kr031org");
  std::sort(kode.begin(), kode.end());
  std::sort(pricakovane.begin(), pricakovane.end());
  EXPECT_EQ(kode, pricakovane);
}

TEST_F(PrenosTest, TaxRatesNumberedByMaximum) {
  pripravi("PR170DK0");
  osvezi("PR170DK0");
  EXPECT_EQ(tgt.vrstice("select sifra170, code_170, desc_170, stop_170, stat_170 from omra.pr170dk0 order by sifra170"),
            (std::vector<std::string>{"1|DDV22|Splošna stopnja|22|1", "2|DDV95|Znižana stopnja|9.5|1",
                                      "3|DDV0|Oproščeno|0|1"}));
  EXPECT_EQ(rezultat("PR170DK0"), (std::vector<std::string>{"TABELA :OMRA.PR170DK0", "NOVO:  CODE_170  DDV0"}));
  EXPECT_EQ(beriVrstice(tgt.logDatoteka()),
            std::vector<std::string>{danes() + "  REFRESH: OMRA  OMRA.PR170DK0  INS:1  UPD:  ERR:"});
  EXPECT_EQ(runLog(), std::vector<std::string>{"OMRA|OMRA.PR170DK0|N"});
  osvezi("PR170DK0");
  EXPECT_EQ(rezultat("PR170DK0"), std::vector<std::string>{"TABELA :OMRA.PR170DK0"});
}

// The palettes refer to departments through KR031ORG's transfer file. LAB is that file's first record and two
// palettes' departments are looked up after later records were found: a scan that went on from the last hit
// would miss them, and would not find P1's department again when comparing its updated reference column.
TEST_F(PrenosTest, PalettesTranslateTheirDepartments) {
  pripravi("KR031ORG");
  pripravi("KA116PAL");
  osvezi("KR031ORG");
  osvezi("KA116PAL");
  EXPECT_EQ(tgt.ui.texts("message"), std::vector<std::string>{}) << tgt.ui.allText();
  const auto rows = tgt.vrstice("select code_116, desc_116, serv_116, stat_116, sifra031 from omra.ka116pal order by code_116");
  EXPECT_EQ(rows, (std::vector<std::string>{"P1|Paleta laboratorij|D|1|1", "P2|Paleta interna – ambulanta|D|1|2",
                                            "P9|Paleta brez oddelka|N|0|", "XP1|Paleta rentgen|D|1|4"}));
  EXPECT_EQ(rezultat("KA116PAL"), (std::vector<std::string>{
                                      "TABELA :OMRA.KA116PAL",
                                      "POPR:  CODE_116  P1",
                                      "             DESC_116  staro:Paleta lab (star opis)  novo:Paleta laboratorij",
                                      "",
                                      "NOVO:  CODE_116  P2",
                                      "NOVO:  CODE_116  P9",
                                      "NOVO:  CODE_116  XP1",
                                  }));
  EXPECT_EQ(beriVrstice(tgt.logDatoteka()).back(), danes() + "  REFRESH: OMRA  OMRA.KA116PAL  INS:3  UPD:1  ERR:");
  EXPECT_EQ(runLog(), (std::vector<std::string>{"OMRA|OMRA.KR031ORG|N", "OMRA|OMRA.KA116PAL|N"}));
  osvezi("KA116PAL");
  EXPECT_EQ(rezultat("KA116PAL"), std::vector<std::string>{"TABELA :OMRA.KA116PAL"});
}

TEST_F(PrenosTest, CheckOnlyWritesNothing) {
  pripravi("KR031ORG");
  const auto before = tgt.vrstice("select * from omra.kr031org order by sifra031");
  tgt.kvt->cbSamoPregled.setChecked(true);
  tgt.kvt->pAutomatika = false;
  tgt.ui.answers = {core::mrNo};
  osvezi("KR031ORG");
  EXPECT_EQ(tgt.vrstice("select * from omra.kr031org order by sifra031"), before);
  EXPECT_EQ(rezultat("KR031ORG").size(), 12u);
  EXPECT_EQ(tgt.ui.texts("dialog"),
            std::vector<std::string>{"Konec preverjanja tabele OMRA.KR031ORG.       PREGLED?\r\n"});
  EXPECT_EQ(tgt.sp->tabOsSplosno.edOsSplInsert.text(), "");
  EXPECT_EQ(tgt.sp->tabOsSplosno.edOsSplUpdate.text(), "");
  EXPECT_EQ(tgt.sp->tabOsSplosno.edOsSplNovih.text(), "1");
  EXPECT_EQ(beriVrstice(tgt.logDatoteka()).back(), danes() + "  REFRESH: OMRA  OMRA.KR031ORG  INS:  UPD:  ERR:");
}

TEST_F(PrenosTest, InteractiveEndOffersTheResultOrSaysItIsDone) {
  pripravi("PR170DK0");
  tgt.kvt->pAutomatika = false;
  tgt.ui.answers = {core::mrYes};
  osvezi("PR170DK0");
  EXPECT_EQ(tgt.ui.texts("dialog"), std::vector<std::string>{"Konec osveževanja tabele OMRA.PR170DK0.       PREGLED?\r\n"});
  EXPECT_EQ(tgt.ui.texts("result"), std::vector<std::string>{"TABELA :OMRA.PR170DK0\nNOVO:  CODE_170  DDV0\n"});
  osvezi("PR170DK0");
  EXPECT_TRUE(tgt.ui.shown("Konec osveževanja OMRA.PR170DK0"));
}

TEST_F(PrenosTest, RecordsWithoutTheMarkAreReportedButNotWritten) {
  kreirajPrenos("PR170DK0");
  zapisi("PR170DK0", {{{"CODE_170", "DDV5"}, {"DESC_170", "Nova"}, {"STOP_170", "5"}, {"STAT_170", "1"}},
                      {{"POPRAVI", "*"}, {"CODE_170", "DDV22"}, {"DESC_170", "Spremenjena"}, {"STOP_170", "22"}, {"STAT_170", "1"}}});
  osvezi("PR170DK0");
  EXPECT_EQ(tgt.vrstice("select code_170, desc_170 from omra.pr170dk0 order by sifra170"),
            (std::vector<std::string>{"DDV22|Spremenjena", "DDV95|Znižana stopnja"}));
  EXPECT_EQ(rezultat("PR170DK0"), (std::vector<std::string>{"TABELA :OMRA.PR170DK0", "NOVO:  CODE_170  DDV5",
                                                            "POPR:  CODE_170  DDV22",
                                                            "             DESC_170  staro:Splošna stopnja  novo:Spremenjena", ""}));
  EXPECT_EQ(tgt.sp->tabOsSplosno.edOsSplNovih.text(), "1");
  EXPECT_EQ(tgt.sp->tabOsSplosno.edOsSplInsert.text(), "");
  EXPECT_EQ(tgt.sp->tabOsSplosno.edOsSplUpdate.text(), "1");
}

TEST_F(PrenosTest, NumberingWithoutANumberStopsBeforeInserting) {
  std::ofstream(prenos + "/PR170DK0.str", std::ios::trunc)
      << "TABELA=OMRA.PR170DK0\r\nKLJUC=CODE_170 VARCHAR2\r\nAUTO=SIFRA170 select nvl(max(sifra170),0)*0 naslednji from omra.pr170dk0\r\n"
         "STRUKTURA\r\nSIFRA170,,INTEGER,10,0,,,\r\nCODE_170,,VARCHAR2,10,,,,\r\nDESC_170,U,VARCHAR2,60,,,,\r\n";
  pripravi("PR170DK0");
  osvezi("PR170DK0");
  EXPECT_TRUE(tgt.ui.shown(" AUTOMATSKO ŠTEVILČENJE NE DELA !\r\n\r\nSELECT NVL(MAX(SIFRA170),0)*0 NASLEDNJI FROM OMRA.PR170DK0"))
      << tgt.ui.allText();
  EXPECT_EQ(tgt.vrstice("select count(*) from omra.pr170dk0"), std::vector<std::string>{"2"});
  EXPECT_EQ(tgt.sp->tabOsSplosno.edOsSplInsert.text(), "");
  // The run stopped itself: marked and counted once, but a script is not ended by it (the next task clears
  // pKonec), and no person asked for the stop.
  EXPECT_EQ(runLog(), std::vector<std::string>{"OMRA|OMRA.PR170DK0|D"});
  EXPECT_EQ(tgt.kvt->napakeTeka(), 1);
  EXPECT_TRUE(tgt.kvt->pKonec);
  EXPECT_FALSE(tgt.kvt->prekinilUporabnik());
  EXPECT_FALSE(tgt.kvt->skriptaKoncana());

  // A statement of no known kind ends the refresh before any row is read.
  std::ofstream(prenos + "/PR170DK0.str", std::ios::trunc)
      << "TABELA=OMRA.PR170DK0\r\nKLJUC=CODE_170 VARCHAR2\r\nAUTO=SIFRA170 select 7 naslednji from dual\r\n"
         "STRUKTURA\r\nSIFRA170,,INTEGER,10,0,,,\r\nCODE_170,,VARCHAR2,10,,,,\r\n";
  tgt.ui.events.clear();
  osvezi("PR170DK0");
  EXPECT_EQ(tgt.ui.texts("message"),
            std::vector<std::string>{"Stavek za automatično številčenje mora vsebovati NEXTVAL,GETSEQUENCE ali MAX!"});
  EXPECT_EQ(runLog().size(), 1u);
  EXPECT_TRUE(tgt.sp->tabOsSplosno.btOsSplosno.enabled());
  // The result file and the counters were started afresh before the statement was looked at.
  EXPECT_EQ(rezultat("PR170DK0"), std::vector<std::string>{"TABELA :OMRA.PR170DK0"});
  for (const core::TextField* f : {&tgt.sp->tabOsSplosno.edOsSplStevec, &tgt.sp->tabOsSplosno.edOsSplNovih,
                                   &tgt.sp->tabOsSplosno.edOsSplInsert})
    EXPECT_EQ(f->text(), "");
}

TEST_F(PrenosTest, NumberingBySequenceQuery) {
  {
    db::Query ddl(tgt.kvt->osOracle);
    ddl.sqlAdd("create sequence omra.pr170_seq start with 40");
    ddl.execute();
  }
  std::ofstream(prenos + "/PR170DK0.str", std::ios::trunc)
      << "TABELA=OMRA.PR170DK0\r\nKLJUC=CODE_170 VARCHAR2\r\nAUTO=SIFRA170 select omra.pr170_seq.nextval naslednji from dual\r\n"
         "STRUKTURA\r\nSIFRA170,,INTEGER,10,0,,,\r\nCODE_170,,VARCHAR2,10,,,,\r\nDESC_170,U,VARCHAR2,60,,,,\r\n";
  kreirajPrenos("PR170DK0");
  zapisi("PR170DK0", {{{"POPRAVI", "*"}, {"CODE_170", "A"}, {"DESC_170", "a"}},
                      {{"POPRAVI", "*"}, {"CODE_170", "B"}, {"DESC_170", "b"}}});
  osvezi("PR170DK0");
  EXPECT_EQ(tgt.ui.texts("message"), std::vector<std::string>{}) << tgt.ui.allText();
  EXPECT_EQ(tgt.vrstice("select sifra170, code_170 from omra.pr170dk0 where sifra170 > 2 order by sifra170"),
            (std::vector<std::string>{"40|A", "41|B"}));
}

TEST_F(PrenosTest, TransferFilesThatAreMissingOrDoNotFit) {
  // Missing: both tasks say so, nothing is written.
  fs::remove(prenos + "/KR031ORG.DBF");
  general::pripraviSplosnoIzSkripte(*src.kvt, *src.sp, "KR031ORG", "");
  osvezi("KR031ORG");
  EXPECT_EQ(src.ui.texts("message").size(), 1u);
  EXPECT_EQ(src.ui.texts("message")[0].rfind("NE MOREM ODPRETI tabele: " + prenos + "/KR031ORG", 0), 0u);
  EXPECT_EQ(tgt.ui.texts("message").size(), 1u);
  // The transfer file is opened before any output is created: a refresh that cannot start writes nothing.
  EXPECT_FALSE(fs::exists(prenos + "/rezultati/KR031ORG.rez"));
  EXPECT_EQ(runLog().size(), 0u);

  // A layout without a field of the structure: the file is not emptied, nothing is refreshed.
  kreirajPrenos("KR031ORG");
  pripravi("KR031ORG");
  ASSERT_TRUE(general::kreirajDBF(*src.kvt, src.sp->tabele.taDBF, prenos + "/KR031ORG",
                                  {{"POPRAVI", "C", 1, 0}, {"SIFRA031", "C", 10, 0}, {"CODE_031", "C", 10, 0}}, 3));
  zapisi("KR031ORG", {{{"POPRAVI", "*"}, {"CODE_031", "NEW"}}});
  src.ui.events.clear();
  tgt.ui.events.clear();
  general::pripraviSplosnoIzSkripte(*src.kvt, *src.sp, "KR031ORG", "");
  osvezi("KR031ORG");
  const std::string expected = "Tabela " + prenos + "/KR031ORG.DBF nima polj strukture: DESC_031 STAT_031";
  EXPECT_EQ(src.ui.texts("message"), std::vector<std::string>{expected});
  EXPECT_EQ(tgt.ui.texts("message"), std::vector<std::string>{expected});
  dbf::TXBase ta;
  ta.setFilename(prenos + "/KR031ORG");
  ta.Open();
  EXPECT_EQ(ta.RecordCount(), 1u);
  ta.Close();
  EXPECT_EQ(tgt.vrstice("select count(*) from omra.kr031org"), std::vector<std::string>{"4"});
  EXPECT_EQ(src.kvt->napakeTeka(), 2);
  EXPECT_EQ(tgt.kvt->napakeTeka(), 2);
  // Neither task did its work: a script ends after each of them.
  EXPECT_TRUE(src.kvt->skriptaKoncana());
  EXPECT_TRUE(tgt.kvt->skriptaKoncana());
}

TEST_F(PrenosTest, FilterTheDatabaseRejectsKeepsThePreviousFile) {
  pripravi("KR031ORG");
  const std::string prej = testsupport::readAll(prenos + "/KR031ORG.DBF");
  src.ui.events.clear();
  pripravi("KR031ORG", "where ni_stolpca=1");
  ASSERT_EQ(src.ui.texts("message").size(), 1u);
  EXPECT_NE(src.ui.texts("message")[0].find("ORA-00904"), std::string::npos) << src.ui.texts("message")[0];
  EXPECT_NE(src.ui.texts("message")[0].find("Datoteka " + prenos + "/KR031ORG.DBF ostaja, kot je bila."),
            std::string::npos)
      << src.ui.texts("message")[0];
  EXPECT_EQ(testsupport::readAll(prenos + "/KR031ORG.DBF"), prej);
  EXPECT_FALSE(fs::exists(prenos + "/KR031ORG~.DBF"));
  dbf::TXBase ta;
  ta.setFilename(prenos + "/KR031ORG");
  // A filter with WHERE and ORDER BY exports the matching rows in that order.
  src.ui.events.clear();
  pripravi("KR031ORG", "where stat_031='1' order by code_031 desc");
  EXPECT_EQ(src.sp->tabPrSplosne.edPrStevec.text(), "4");
  ta.Open();
  EXPECT_EQ(ta.GetFieldByName("CODE_031"), "RTG");
  ta.Close();
}

// Every writer of a transfer reports a full disk: the prepare's transfer file, the refresh's result file and log.
TEST_F(PrenosTest, FullDiskIsReported) {
  base::FaultEnv fault;
  Stran polno(data, "SOURCE", prenos, &fault);
  polno.kvt->pAutomatika = true;
  const std::string prej = testsupport::readAll(prenos + "/KR031ORG.DBF");
  // The prepare writes a new file (its 193-byte header, then 83 bytes a record): room for one record.
  fault.setWriteLimit(300);
  general::pripraviSplosnoIzSkripte(*polno.kvt, *polno.sp, "KR031ORG", "");
  ASSERT_EQ(polno.ui.texts("message").size(), 1u) << polno.ui.allText();
  EXPECT_EQ(polno.ui.texts("message")[0].rfind("Priprava tabele OMRA.KR031ORG je prekinjena po 1 zapisih", 0), 0u)
      << polno.ui.texts("message")[0];
  EXPECT_EQ(polno.kvt->napakeTeka(), 1);
  EXPECT_EQ(testsupport::readAll(prenos + "/KR031ORG.DBF"), prej);  // the previous file, whole

  fault.setWriteLimit(std::nullopt);
  general::pripraviSplosnoIzSkripte(*polno.kvt, *polno.sp, "KR031ORG", "");
  Stran cilj(data, "TARGET", prenos, &fault);
  cilj.kvt->pAutomatika = true;
  fault.setWriteLimit(40);
  general::osveziSplosnoIzSkripte(*cilj.kvt, *cilj.sp, "KR031ORG");
  EXPECT_TRUE(cilj.ui.shown("Napaka pri pisanju v: " + prenos + "/rezultati\\KR031ORG.rez")) << cilj.ui.allText();
  EXPECT_TRUE(cilj.ui.shown("Napaka pri pisanju v: " + cilj.logDatoteka())) << cilj.ui.allText();
  EXPECT_EQ(cilj.vrstice("select count(*) from omra.kr031org"), std::vector<std::string>{"5"});  // the rows still went in
}

// A second run on the same transfer directory finds the transfer file locked by the first and leaves every
// file of the first run as it is: its result file is not emptied, its transfer file not replaced.
TEST_F(PrenosTest, ASecondRunChangesNoFileOfTheFirst) {
  pripravi("KR031ORG");
  osvezi("KR031ORG");
  const std::string rez = testsupport::readAll(prenos + "/rezultati/KR031ORG.rez");
  ASSERT_NE(rez.find("NOVO:  CODE_031  OLD"), std::string::npos);
  const std::string dbf = testsupport::readAll(prenos + "/KR031ORG.DBF");
  tgt.ui.events.clear();
  src.ui.events.clear();

  dbf::TXBase prvi;  // the first run, still reading the transfer file
  prvi.setFilename(prenos + "/KR031ORG");
  prvi.Open();
  osvezi("KR031ORG");
  pripravi("KR031ORG");
  prvi.Close();
  ASSERT_EQ(tgt.ui.texts("message").size(), 1u) << tgt.ui.allText();
  EXPECT_EQ(tgt.ui.texts("message")[0].rfind("NE MOREM ODPRETI tabele: " + prenos + "/KR031ORG", 0), 0u);
  ASSERT_EQ(src.ui.texts("message").size(), 1u) << src.ui.allText();
  EXPECT_EQ(src.ui.texts("message")[0].rfind("NE MOREM ODPRETI tabele: " + prenos + "/KR031ORG", 0), 0u);
  EXPECT_EQ(testsupport::readAll(prenos + "/rezultati/KR031ORG.rez"), rez);
  EXPECT_EQ(testsupport::readAll(prenos + "/KR031ORG.DBF"), dbf);
  EXPECT_TRUE(tgt.kvt->skriptaKoncana());
}

// Table names come from scripts and structure files and name files: anything but "[schema.]table" is refused
// before a file is read or written, so nothing outside the transfer directory is read, created or emptied.
TEST_F(PrenosTest, NamesThatAreNotTableNamesTouchNoFile) {
  const std::string zunaj = prenos + "/x", notri = prenos + "/a";
  fs::create_directories(zunaj);
  fs::create_directories(notri);
  for (const char* ext : {".str", ".DBF"}) {
    fs::copy_file(prenos + "/KR031ORG" + ext, zunaj + "/EVIL" + ext);
    fs::copy_file(prenos + "/KR031ORG" + ext, notri + "/PWN" + ext);
  }
  testsupport::writeAll(notri + "/PWN.str", "TABELA=OMRA.../../x/PWN\r\n" + testsupport::readAll(prenos + "/KR031ORG.str").substr(
                                               std::string("TABELA=OMRA.KR031ORG\r\n").size()));
  const std::string evil = testsupport::readAll(zunaj + "/EVIL.DBF");
  for (Stran* s : {&src, &tgt}) s->kvt->currSaveDir = notri + "/";

  osvezi("../x/EVIL");
  pripravi("../x/EVIL");
  const std::string zavrnjeno = "Ime tabele v skripti ni veljavno: \"../x/EVIL\" ([shema.]tabela iz črk, števk, _, $ in #)";
  EXPECT_EQ(tgt.ui.texts("message"), std::vector<std::string>{zavrnjeno});
  EXPECT_EQ(src.ui.texts("message"), std::vector<std::string>{zavrnjeno});
  EXPECT_EQ(tgt.kvt->napakeTeka(), 1);
  EXPECT_TRUE(tgt.kvt->skriptaKoncana());
  EXPECT_TRUE(src.kvt->skriptaKoncana());
  EXPECT_EQ(testsupport::readAll(zunaj + "/EVIL.DBF"), evil);

  tgt.ui.events.clear();
  osvezi("PWN");
  ASSERT_EQ(tgt.ui.texts("message").size(), 1u) << tgt.ui.allText();
  EXPECT_EQ(tgt.ui.texts("message")[0], "Strukturna datoteka " + notri + "/PWN.str, vrstica 1: \"OMRA.../../x/PWN\" ni ime "
                                        "tabele ([shema.]tabela iz črk, števk, _, $ in #)");
  EXPECT_FALSE(fs::exists(zunaj + "/PWN.rez"));
  EXPECT_FALSE(fs::exists(notri + "/rezultati"));
  std::vector<std::string> imena;
  for (const auto& e : fs::directory_iterator(zunaj)) imena.push_back(e.path().filename().string());
  std::sort(imena.begin(), imena.end());
  EXPECT_EQ(imena, (std::vector<std::string>{"EVIL.DBF", "EVIL.str"}));
  EXPECT_EQ(tgt.vrstice("select count(*) from omra.kr031org"), std::vector<std::string>{"4"});
}

// A prepare writes a working file beside the transfer file and renames it into place only at its normal end:
// stopped ("Prekini") or killed in the middle, it leaves the previous transfer file as it was, and says so.
TEST_F(PrenosTest, AStoppedOrKilledPrepareLeavesThePreviousFile) {
  pripravi("KR031ORG");
  ASSERT_EQ(src.sp->tabPrSplosne.edPrStevec.text(), "5");
  const std::string prej = testsupport::readAll(prenos + "/KR031ORG.DBF");
  src.ui.events.clear();

  // The second call of processEvents comes when the rows are about to be written.
  int klicev = 0;
  src.ui.onProcessEvents = [&] {
    if (++klicev == 2) src.kvt->pKonec = true;
  };
  pripravi("KR031ORG");
  src.ui.onProcessEvents = nullptr;
  EXPECT_EQ(src.ui.texts("message"),
            std::vector<std::string>{"Priprava tabele OMRA.KR031ORG je ustavljena po 0 zapisih. Datoteka " + prenos +
                                     "/KR031ORG.DBF ostaja, kot je bila."});
  EXPECT_TRUE(src.kvt->skriptaKoncana());
  EXPECT_EQ(testsupport::readAll(prenos + "/KR031ORG.DBF"), prej);
  EXPECT_FALSE(fs::exists(prenos + "/KR031ORG~.DBF"));

  const testsupport::ChildEnd end = testsupport::runInChild([&] {
    auto* s = new Stran(data, "SOURCE", prenos);  // never destroyed: the process is killed
    s->kvt->pAutomatika = true;
    int n = 0;
    s->ui.onProcessEvents = [&n] {
      if (++n == 2) ::raise(SIGKILL);
    };
    general::pripraviSplosnoIzSkripte(*s->kvt, *s->sp, "KR031ORG", "");
    return 0;
  });
  EXPECT_EQ(end.signal, SIGKILL);
  EXPECT_EQ(testsupport::readAll(prenos + "/KR031ORG.DBF"), prej);

  // A refresh still applies the whole previous file; the next prepare replaces the working file left behind.
  osvezi("KR031ORG");
  EXPECT_EQ(tgt.sp->tabOsSplosno.edOsSplStevec.text(), "5");
  src.ui.events.clear();
  pripravi("KR031ORG", "where code_031='LAB'");
  EXPECT_EQ(src.ui.texts("message"), std::vector<std::string>{}) << src.ui.allText();
  EXPECT_EQ(src.sp->tabPrSplosne.edPrStevec.text(), "1");
  EXPECT_FALSE(fs::exists(prenos + "/KR031ORG~.DBF"));
}

TEST(FilterReplikacije, ConditionGoesBeforeOrderBy) {
  const std::string c = " datumipl>= to_date('03.03.2024 09:00','DD.MM.YYYY HH24:MI')";
  struct Case {
    const char* filter;
    std::string expected;
  };
  const Case cases[] = {
      {"", " where " + c},
      {"where stat_055='1'", "where stat_055='1' and " + c},
      {"where stat_055='1' ORDER BY code_055", "where stat_055='1' and " + c + " ORDER BY code_055"},
      {"order  by code_055", " where " + c + " order  by code_055"},
      {"where desc_055='order by x' order by 1", "where desc_055='order by x' and " + c + " order by 1"},
      {"where reorder_by=1", "where reorder_by=1 and " + c},
  };
  for (const Case& k : cases) EXPECT_EQ(general::filterReplikacije(k.filter, "03.03.2024 09:00"), k.expected) << k.filter;
}

TEST_F(PrenosTest, ReplicationExportsRowsChangedSinceTheLastRefresh) {
  kreirajPrenos("KR031ORG");
  src.kvt->p_replikacija = true;
  src.kvt->p_zadnjeOsvezitve = {{"OMRA.KR031ORG", "01.01.2024 00:00"}};
  general::pripraviSplosnoIzSkripte(*src.kvt, *src.sp, "KR031ORG", "order by code_031");
  EXPECT_EQ(src.ui.texts("message"), std::vector<std::string>{}) << src.ui.allText();
  EXPECT_EQ(src.sp->tabPrSplosne.edSplosnoFilter.text(),
            " where  datumipl>= to_date('01.01.2024 00:00','DD.MM.YYYY HH24:MI') order by code_031");
  EXPECT_EQ(src.sp->tabPrSplosne.edPrStevec.text(), "4");  // OLD was last changed in 2020
}

// Inserts that fail are counted; unattended the run goes on, interactive the question decides.
TEST_F(PrenosTest, FailingInsertsAreCountedAndAsked) {
  std::ofstream(prenos + "/KR031ORG.str", std::ios::trunc)
      << "TABELA=OMRA.KR031ORG\r\nKLJUC=DESC_031 VARCHAR2\r\nAUTO=SIFRA031 begin:naslednji:=omra.getSequence('KR031ORG');end;\r\n"
         "STRUKTURA\r\nSIFRA031,,INTEGER,10,0,,,\r\nCODE_031,,VARCHAR2,10,,,,\r\nDESC_031,,VARCHAR2,60,,,,\r\n";
  pripravi("KR031ORG");
  osvezi("KR031ORG");  // INT, KIR and RTG are new by description, but their codes exist: three failures
  EXPECT_EQ(tgt.sp->tabOsSplosno.edOsSplError.text(), "3");
  EXPECT_EQ(tgt.sp->tabOsSplosno.edOsSplInsert.text(), "1");  // OLD
  EXPECT_EQ(beriVrstice(tgt.logDatoteka()).back(), danes() + "  REFRESH: OMRA  OMRA.KR031ORG  INS:1  UPD:  ERR:3");
  EXPECT_EQ(runLog(), std::vector<std::string>{"OMRA|OMRA.KR031ORG|D"});
  // Unattended: nobody is asked and the run goes on, but each failure's record and database message reach the
  // progress output, so the operator learns why.
  for (const char* kind : {"dialog", "message"}) EXPECT_EQ(tgt.ui.texts(kind), std::vector<std::string>{}) << kind;
  const auto progress = tgt.ui.texts("progress");
  ASSERT_EQ(progress.size(), 3u) << tgt.ui.allText();
  EXPECT_EQ(progress[0].rfind("OMRA.KR031ORG DESC_031 (Interna klinika): ORA-00001", 0), 0u) << progress[0];
  EXPECT_FALSE(tgt.kvt->skriptaKoncana()) << "failed records do not end a script";

  tgt.kvt->pAutomatika = false;
  tgt.ui.answers = {core::mrNo, core::mrNo};
  osvezi("KR031ORG");
  ASSERT_GE(tgt.ui.texts("dialog").size(), 1u);
  const std::string q = tgt.ui.texts("dialog")[0];
  EXPECT_EQ(q.rfind("NAPAKA \r\nDESC_031 (Interna klinika) \r\n\r\nORA-00001", 0), 0u) << q;
  EXPECT_NE(q.find("\r\n\r\nNADALJEVANJE?"), std::string::npos);
  EXPECT_EQ(tgt.sp->tabOsSplosno.edOsSplStevec.text(), "2");  // stopped after the record that failed
  EXPECT_EQ(tgt.sp->tabOsSplosno.edOsSplError.text(), "1");
}

// In replication mode the table's triggers are off during the refresh and on again afterwards, also when an
// error escapes the refresh; the rows written before it stay.
TEST_F(PrenosTest, TriggersComeBackAfterAnEscapingError) {
  std::ofstream(prenos + "/KA055HC0.str", std::ios::trunc)
      << "TABELA=OMRA.KA055HC0\r\nKLJUC=CODE_055 VARCHAR2\r\nAUTO=SIFRA055 begin:naslednji:=omra.getSequence('KA055HC0');end;\r\n"
         "STRUKTURA\r\nCODE_055,,VARCHAR2,10,,,,\r\nCOTXL055,U,NUMBER,6,,,,\r\n";
  kreirajPrenos("KA055HC0");
  zapisi("KA055HC0", {{{"POPRAVI", "*"}, {"CODE_055", "NOV1"}, {"COTXL055", "5"}},
                      {{"POPRAVI", "*"}, {"CODE_055", "NOV2"}, {"COTXL055", "pet"}}});
  tgt.kvt->currReplikacija = true;
  osvezi("KA055HC0");
  EXPECT_EQ(tgt.vrstice("select status from dba_triggers where trigger_name='BTKA055HC0'"),
            std::vector<std::string>{"ENABLED"});
  EXPECT_EQ(tgt.vrstice("select code_055, cotxl055 from omra.ka055hc0 where code_055 like 'NOV%'"),
            std::vector<std::string>{"NOV1|5"});
  const auto shown = tgt.ui.texts("message");
  ASSERT_EQ(shown.size(), 1u) << tgt.ui.allText();
  EXPECT_EQ(shown[0], "Osveževanje tabele OMRA.KA055HC0 je prekinjeno po 2 zapisih:\r\n'pet' ni veljavno število (COTXL055)");
  EXPECT_EQ(runLog(), std::vector<std::string>{"OMRA|OMRA.KA055HC0|D"});
  // The escaped error is an error of the run: on the page, in the log line, and it ends a script.
  EXPECT_EQ(tgt.sp->tabOsSplosno.edOsSplError.text(), "1");
  EXPECT_EQ(beriVrstice(tgt.logDatoteka()).back(), danes() + "  REFRESH: OMRA  OMRA.KA055HC0  INS:1  UPD:  ERR:1");
  EXPECT_TRUE(tgt.kvt->skriptaKoncana());
  EXPECT_TRUE(tgt.sp->tabOsSplosno.btOsSplosno.enabled());
  EXPECT_FALSE(tgt.sp->tabOsSplosno.btOsvPrekini.enabled());
}

TEST_F(PrenosTest, PrekiniStopsTheRefreshBeforeTheNextRecord) {
  kreirajPrenos("KR031ORG");
  std::vector<std::vector<std::pair<std::string, std::string>>> records;
  for (int i = 0; i < 150; ++i)
    records.push_back({{"POPRAVI", "*"}, {"CODE_031", "N" + std::to_string(1000 + i)}, {"DESC_031", "d"}, {"STAT_031", "1"}});
  zapisi("KR031ORG", records);
  // "Prekini" is pressed while the window processes its messages, which the loop lets it do every 100 records.
  tgt.ui.onProcessEvents = [&] {
    if (!tgt.sp->tabOsSplosno.edOsSplStevec.text().empty()) general::btOsvPrekiniClick(*tgt.kvt);
  };
  osvezi("KR031ORG");
  EXPECT_EQ(tgt.sp->tabOsSplosno.edOsSplStevec.text(), "100");
  // The 100th record sees the request before its insert (the same check that stops a failed numbering).
  EXPECT_EQ(tgt.vrstice("select count(*) from omra.kr031org"), std::vector<std::string>{"103"});
  EXPECT_EQ(beriVrstice(tgt.logDatoteka()).back(), danes() + "  REFRESH: OMRA  OMRA.KR031ORG  INS:99  UPD:  ERR:");
  // A stopped run did not do all its work: its run-log row says so, and it no longer counts as the last
  // clean refresh of the table.
  EXPECT_EQ(runLog(), std::vector<std::string>{"OMRA|OMRA.KR031ORG|D"});
  EXPECT_TRUE(tgt.kvt->prekinilUporabnik());
  EXPECT_FALSE(tgt.kvt->skriptaKoncana());
}

// Each result lets the window process its messages too, so "Prekini" is not held up until the 100th record.
TEST_F(PrenosTest, PrekiniAfterAResultStopsBeforeTheNextRecord) {
  kreirajPrenos("KR031ORG");
  zapisi("KR031ORG", {{{"POPRAVI", "*"}, {"CODE_031", "N1"}, {"DESC_031", "d"}, {"STAT_031", "1"}},
                      {{"POPRAVI", "*"}, {"CODE_031", "N2"}, {"DESC_031", "d"}, {"STAT_031", "1"}},
                      {{"POPRAVI", "*"}, {"CODE_031", "N3"}, {"DESC_031", "d"}, {"STAT_031", "1"}}});
  tgt.ui.onProcessEvents = [&] {
    if (tgt.sp->tabOsSplosno.edOsSplInsert.text() == "1") general::btOsvPrekiniClick(*tgt.kvt);
  };
  osvezi("KR031ORG");
  EXPECT_EQ(tgt.vrstice("select count(*) from omra.kr031org where code_031 like 'N_'"), std::vector<std::string>{"1"});
  EXPECT_EQ(tgt.sp->tabOsSplosno.edOsSplStevec.text(), "1");
  EXPECT_EQ(tgt.sp->tabOsSplosno.edOsSplNovih.text(), "1");
  EXPECT_EQ(beriVrstice(tgt.logDatoteka()).back(), danes() + "  REFRESH: OMRA  OMRA.KR031ORG  INS:1  UPD:  ERR:");
}

TEST_F(PrenosTest, RefreshWithoutAStructureFileAsksForOne) {
  general::btOsSplosnoClick(*tgt.kvt, *tgt.sp);
  EXPECT_EQ(tgt.ui.texts("message"), std::vector<std::string>{"Izberi strukturno datoteko"});
}

TEST_F(PrenosTest, PagesLoadAChosenStructureFile) {
  tgt.ui.fileAnswers = {prenos + "/KA116PAL.str"};
  general::sbOsvGetStrClick(*tgt.kvt, *tgt.sp);
  const general::StranOsSplosno& p = tgt.sp->tabOsSplosno;
  EXPECT_EQ(p.gbOsvOst.text(), "OMRA.KA116PAL");
  EXPECT_EQ(tgt.kvt->currTabela, "KA116PAL");
  EXPECT_EQ(p.edOsvKljuc.text(), "CODE_116");
  EXPECT_EQ(p.edOsvAuto.text(), " SIFRA116,  BEGIN:NASLEDNJI:=   OMRA.GETSEQUENCE('KA116PAL');END;");
  EXPECT_TRUE(p.btOsSplosno.enabled());
  EXPECT_EQ(tgt.kvt->currSaveDir, prenos + "/");

  src.ui.fileAnswers = {prenos + "/PR170DK0.str"};
  src.sp->tabPrSplosne.edSplosnoFilter.setText("x");
  general::spGetStrClick(*src.kvt, *src.sp);
  const general::StranPrSplosne& q = src.sp->tabPrSplosne;
  EXPECT_EQ(q.edKljuc.text(), " CODE_170");
  EXPECT_EQ(q.edAutoPolje.text(), " SIFRA170,  SELECT NVL(MAX(SIFRA170),0)+1 NASLEDNJI FROM OMRA.PR170DK0");
  EXPECT_EQ(q.gbSplosni.text(), "OMRA.PR170DK0");
  EXPECT_EQ(q.edSplosnoFilter.text(), "");
  EXPECT_TRUE(q.btPrSplosno.enabled());
  EXPECT_EQ(src.ui.events[0].kind, "open");
}

}  // namespace

// CHAR columns keep their blank padding in the database; the transfer file has lost it. Trailing blanks make no
// difference in the compare, a CHAR key is padded to the column's whole width before its lookup, and a second
// refresh of the same files finds nothing. The scripted refresh stamps rows as the menu's does ("ARD:" + user).
TEST_F(PrenosTest, CharColumnsAndWideCharKeysCompareWithoutTheirPadding) {
  for (Stran* site : {&src, &tgt}) {
    for (const char* sql :
         {"create table omra.tchr (koda char(25), opis char(10), opis2 varchar2(10), user_ipl varchar2(30))",
          "insert into omra.tchr (koda, opis, opis2) values ('K1', 'ab', 'x')",
          "create or replace trigger omra.bttchr before insert or update on omra.tchr for each row "
          "begin :new.user_ipl := omra.pckLogParam.getUser; end;"}) {
      db::Query q(site->kvt->osOracle);
      q.sqlAdd(sql);
      q.execute();
    }
    site->kvt->osOracle.commit();
  }
  {
    db::Query q(src.kvt->osOracle);
    q.sqlAdd("insert into omra.tchr (koda, opis, opis2) values ('K2', 'cd', 'y')");
    q.execute();
    src.kvt->osOracle.commit();
  }
  std::ofstream(prenos + "/TCHR.str", std::ios::trunc)
      << "TABELA=OMRA.TCHR\r\nKLJUC=KODA CHAR\r\nSTRUKTURA\r\nKODA,,CHAR,25,,,,\r\nOPIS,U,CHAR,10,,,,\r\n"
         "OPIS2,U,VARCHAR2,10,,,,\r\n";
  kreirajPrenos("TCHR");
  pripravi("TCHR");
  ASSERT_EQ(src.sp->tabPrSplosne.edPrStevec.text(), "2") << src.ui.allText();

  osvezi("TCHR");
  EXPECT_EQ(tgt.ui.texts("message"), std::vector<std::string>{}) << tgt.ui.allText();
  EXPECT_EQ(rezultat("TCHR"),
            (std::vector<std::string>{"TABELA :OMRA.TCHR", "NOVO:  KODA  K2" + std::string(23, ' ')}));
  EXPECT_EQ(tgt.vrstice("select rtrim(koda), rtrim(opis), user_ipl from omra.tchr order by koda"),
            (std::vector<std::string>{"K1|ab|", "K2|cd|ARD:OMRA"}));

  osvezi("TCHR");
  EXPECT_EQ(rezultat("TCHR"), std::vector<std::string>{"TABELA :OMRA.TCHR"});
  const general::StranOsSplosno& p = tgt.sp->tabOsSplosno;
  for (const core::TextField* f : {&p.edOsSplNovih, &p.edOsSplPopr, &p.edOsSplInsert, &p.edOsSplUpdate})
    EXPECT_EQ(f->text(), "") << f->name();
  EXPECT_EQ(tgt.vrstice("select count(*) from omra.tchr"), std::vector<std::string>{"2"});

  // A real difference in a CHAR column is still found and listed with the database's padded value.
  {
    db::Query q(tgt.kvt->osOracle);
    q.sqlAdd("update omra.tchr set opis='zz' where rtrim(koda)='K1'");
    q.execute();
    tgt.kvt->osOracle.commit();
  }
  osvezi("TCHR");
  EXPECT_EQ(rezultat("TCHR"), (std::vector<std::string>{"TABELA :OMRA.TCHR", "POPR:  KODA  K1" + std::string(23, ' '),
                                                         "             OPIS  staro:zz" + std::string(8, ' ') + "  novo:ab", ""}));
  EXPECT_EQ(tgt.vrstice("select rtrim(opis) from omra.tchr where rtrim(koda)='K1'"), std::vector<std::string>{"ab"});
}
