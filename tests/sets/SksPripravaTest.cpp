// Prepare of the common code lists on the sample source installation: which headers and values reach
// KA000HED.DBF and KG000SS0.DBF for the filters of the edge cases, in normal and in replication mode.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "sets/SetsTestSupport.h"
#include "dbf/XBase1.h"
#include "sets/Sks.h"
#include "support/Child.h"

namespace {

using setstest::dbfZapisi;

// Codes of the records (SIFRA000, or SIFRA000 + "/" + KLJUC000 for the values) in file order.
std::vector<std::string> kode(const std::string& path, bool vrednosti) {
  std::vector<std::string> out;
  for (const std::string& z : dbfZapisi(path)) {
    auto polje = [&](const std::string& ime) {
      const std::size_t p = z.find(ime + "=");
      const std::size_t k = z.find(';', p);
      return z.substr(p + ime.size() + 1, k == std::string::npos ? std::string::npos : k - p - ime.size() - 1);
    };
    out.push_back(vrednosti ? polje("SIFRA000") + "/" + polje("KLJUC000") : polje("SIFRA000"));
  }
  return out;
}

struct Primer {
  const char* opis;
  std::string filter;
  bool replikacija;
  std::vector<std::string> glave;
  std::vector<std::string> vrednosti;
};

TEST(SksPriprava, FiltersChooseActiveHeadersOfTypeSAndTheirActiveValues) {
  const std::vector<Primer> primeri = {
      {"three patterns", "Z%,P1%,G34", false, {"G34", "ZDR"}, {"G34/M", "G34/OT", "G34/Z", "ZDR/001", "ZDR/002"}},
      {"trailing comma", "Z%,P1%,G34,", false, {"G34", "ZDR"}, {"G34/M", "G34/OT", "G34/Z", "ZDR/001", "ZDR/002"}},
      {"empty filter", "", false, {}, {}},
      {"everything", "%", false, {"G34", "NOV1", "POS", "ZDR"},
       {"G34/M", "G34/OT", "G34/Z", "NOV1/GOT", "NOV1/KAR", "POS/HEM", "POS/LIP", "ZDR/001", "ZDR/002"}},
      // Replication takes active headers of every type; values still only of type-'S' headers.
      {"replication", "%", true, {"G34", "NOV1", "POS", "Z01", "ZDR"},
       {"G34/M", "G34/OT", "G34/Z", "NOV1/GOT", "NOV1/KAR", "POS/HEM", "POS/LIP", "ZDR/001", "ZDR/002"}},
      {"replication, one pattern", "Z%", true, {"Z01", "ZDR"}, {"ZDR/001", "ZDR/002"}},
      // A quote cannot turn the pattern into SQL: nothing matches, nothing fails.
      {"quote in a pattern", "x' or sifra000 like '%", false, {}, {}},
      {"only the first hundred characters after the first part", "POS," + std::string(98, 'Q') + ",G34", false,
       {"POS"}, {"POS/HEM", "POS/LIP"}},
  };
  for (const Primer& p : primeri) {
    SCOPED_TRACE(p.opis);
    setstest::Okolje o;
    o.poveziNa("SOURCE");
    o.kvt->p_replikacija = p.replikacija;
    o.sks.tabPripravaSKS.edFilterSKS.setText(p.filter);
    sets::mmPripraviSKSClick(*o.kvt, o.sks);
    sets::btPripravaSKSClick(*o.kvt, o.sks);
    EXPECT_EQ(o.ui.texts("message"), std::vector<std::string>{});
    EXPECT_EQ(kode(o.prenos + "KA000HED.DBF", false), p.glave);
    EXPECT_EQ(kode(o.prenos + "KG000SS0.DBF", true), p.vrednosti);
    EXPECT_EQ(o.sks.tabPripravaSKS.edGlav.text(), std::to_string(p.glave.size()));
    EXPECT_EQ(o.sks.tabPripravaSKS.edVred.text(), std::to_string(p.vrednosti.size()));
    EXPECT_TRUE(o.sks.tabPripravaSKS.btPripravaSKS.enabled());
    EXPECT_FALSE(o.kvt->taDBF.Active());
    EXPECT_FALSE(o.kvt->taDBF2.Active());
    EXPECT_EQ(o.ui.texts("page"), std::vector<std::string>{"tabPripravaSKS"});
  }
}

TEST(SksPriprava, RecordsCarryTheMarkAndTheNamedColumnsAsTheDatabasePrintedThem) {
  setstest::Okolje o;
  o.poveziNa("SOURCE");
  o.sks.tabPripravaSKS.edFilterSKS.setText("ZDR,G34");
  sets::btPripravaSKSClick(*o.kvt, o.sks);

  // The layout is the table's: POPRAVI, then every column in column order; unexported columns stay blank.
  EXPECT_EQ(setstest::dbfPolja(o.prenos + "KA000HED.DBF"),
            (std::vector<std::string>{"POPRAVI", "SIFRA000", "DOL__000", "DESC_000", "TYPE_000", "PROD1000",
                                      "PROD2000", "PROD3000", "PROD4000", "STAT_000", "DATUMIPL", "USER_IPL"}));
  EXPECT_EQ(dbfZapisi(o.prenos + "KA000HED.DBF"),
            (std::vector<std::string>{
                "POPRAVI=*;SIFRA000=G34;DOL__000=4;DESC_000=Spol in starostne skupine;TYPE_000=;PROD1000=LAB;"
                "PROD2000=AMB;PROD3000=HOS;PROD4000=ŠOL;STAT_000=;DATUMIPL=;USER_IPL=",
                "POPRAVI=*;SIFRA000=ZDR;DOL__000=3;DESC_000=Zdravniki;TYPE_000=;PROD1000=LAB;PROD2000=AMB;"
                "PROD3000=;PROD4000=;STAT_000=;DATUMIPL=;USER_IPL="}));
  EXPECT_EQ(dbfZapisi(o.prenos + "KG000SS0.DBF"),
            (std::vector<std::string>{
                "POPRAVI=*;ID___000=;SIFRA000=G34;KLJUC000=M;OPIS_000=Moški;OPIS1000=spol;STAT_000=;DATUMIPL=;USER_IPL=",
                "POPRAVI=*;ID___000=;SIFRA000=G34;KLJUC000=OT;OPIS_000=Otrok do 6 let;OPIS1000=starost;STAT_000=;"
                "DATUMIPL=;USER_IPL=",
                "POPRAVI=*;ID___000=;SIFRA000=G34;KLJUC000=Z;OPIS_000=Ženski;OPIS1000=spol;STAT_000=;DATUMIPL=;USER_IPL=",
                "POPRAVI=*;ID___000=;SIFRA000=ZDR;KLJUC000=001;OPIS_000=Dr. Črtomir Žagar;OPIS1000=dr. med.;STAT_000=;"
                "DATUMIPL=;USER_IPL=",
                "POPRAVI=*;ID___000=;SIFRA000=ZDR;KLJUC000=002;OPIS_000=Dr. Špela Šuštar;OPIS1000=spec. lab. med.;"
                "STAT_000=;DATUMIPL=;USER_IPL="}));
}

TEST(SksPriprava, ASecondPrepareReplacesTheFiles) {
  setstest::Okolje o;
  o.poveziNa("SOURCE");
  o.sks.tabPripravaSKS.edFilterSKS.setText("%");
  sets::btPripravaSKSClick(*o.kvt, o.sks);
  o.sks.tabPripravaSKS.edFilterSKS.setText("POS");
  sets::btPripravaSKSClick(*o.kvt, o.sks);
  EXPECT_EQ(kode(o.prenos + "KA000HED.DBF", false), std::vector<std::string>{"POS"});
  EXPECT_EQ(kode(o.prenos + "KG000SS0.DBF", true), (std::vector<std::string>{"POS/HEM", "POS/LIP"}));
}

// A prepare writes its files under working names and puts them in place only at its normal end: a prepare
// killed in the middle, or one that finds a file locked by another run, leaves the previous files exactly as
// they were (never a valid-looking part of the records, never one file emptied and the other not).
TEST(SksPriprava, AKilledOrRefusedPrepareLeavesThePreviousFiles) {
  setstest::Okolje o;
  o.poveziNa("SOURCE");
  o.sks.tabPripravaSKS.edFilterSKS.setText("%");
  sets::btPripravaSKSClick(*o.kvt, o.sks);
  ASSERT_EQ(kode(o.prenos + "KA000HED.DBF", false).size(), 4u);
  const std::string glave = testsupport::readAll(o.prenos + "KA000HED.DBF");
  const std::string vrednosti = testsupport::readAll(o.prenos + "KG000SS0.DBF");

  const testsupport::ChildEnd end = testsupport::runInChild([&] {
    o.kvt.release();  // the parent's connection is left alone: the child opens its own
    o.poveziNa("SOURCE");
    int klicev = 0;
    o.ui.onProcessEvents = [&] {
      if (++klicev == 2) ::raise(SIGKILL);  // after the first header record
    };
    sets::btPripravaSKSClick(*o.kvt, o.sks);
    return 0;
  });
  EXPECT_EQ(end.signal, SIGKILL);
  EXPECT_EQ(testsupport::readAll(o.prenos + "KA000HED.DBF"), glave);
  EXPECT_EQ(testsupport::readAll(o.prenos + "KG000SS0.DBF"), vrednosti);

  // Another run holds the second file: nothing is touched, the run is told which file.
  dbf::TXBase drugi;
  drugi.setFilename(o.prenos + "KG000SS0.DBF");
  drugi.Open();
  o.sks.tabPripravaSKS.edFilterSKS.setText("POS");
  sets::btPripravaSKSClick(*o.kvt, o.sks);
  drugi.Close();
  EXPECT_EQ(o.ui.texts("message"), std::vector<std::string>{"NE MOREM ODPRETI tabele: KG000SS0"});
  EXPECT_TRUE(o.kvt->skriptaKoncana());
  EXPECT_EQ(testsupport::readAll(o.prenos + "KA000HED.DBF"), glave);
  EXPECT_EQ(testsupport::readAll(o.prenos + "KG000SS0.DBF"), vrednosti);

  // The next prepare goes through and replaces both.
  sets::btPripravaSKSClick(*o.kvt, o.sks);
  EXPECT_EQ(kode(o.prenos + "KA000HED.DBF", false), std::vector<std::string>{"POS"});
  EXPECT_EQ(kode(o.prenos + "KG000SS0.DBF", true), (std::vector<std::string>{"POS/HEM", "POS/LIP"}));
  EXPECT_FALSE(std::filesystem::exists(o.prenos + "KA000HED~.DBF"));
}

}  // namespace

namespace {

// A prepare that could write no transfer file did not do its work: reported, counted as a failure of the run,
// and a script ends after it.
TEST(SksPriprava, NoTransferFileIsAFailureOfTheRun) {
  setstest::Okolje o;
  o.poveziNa("SOURCE");
  o.kvt->currSaveDir = o.prenos + "manjka/";  // a directory that does not exist
  o.sks.tabPripravaSKS.edFilterSKS.setText("%");
  sets::btPripravaSKSClick(*o.kvt, o.sks);
  EXPECT_FALSE(o.ui.texts("message").empty());
  EXPECT_GE(o.kvt->napakeTeka(), 1);
  EXPECT_TRUE(o.kvt->skriptaKoncana());
  EXPECT_TRUE(o.sks.tabPripravaSKS.btPripravaSKS.enabled());
}

}  // namespace
