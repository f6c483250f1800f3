// Refresh of the common code lists on the sample target installation, from files prepared on the sample
// source: new, changed, unchanged, inactive and trailing-blank cases; the target's rows, every line of
// rezultati/SKS.rez, the two summary lines of the log and the run-log row; check-only, "Prekini", a No
// answer, "brez sporočil", unattended runs, missing and foreign transfer files.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/DateText.h"
#include "base/Env.h"
#include "sets/SetsTestSupport.h"
#include "sets/Sks.h"

namespace {

namespace fs = std::filesystem;
using Vrstice = std::vector<std::string>;

const char* const kNaslov = "Skupni Šifranti";
const std::string kNapakaG34 = "NAPAKA \r\nORA-00001: unique constraint (OMRA.KA000HED_UK) violated";

class SksOsvezitev : public ::testing::Test {
 protected:
  // Prepares `filter` on SOURCE, then connects to TARGET for the refresh (events of the prepare dropped).
  void pripravi(const std::string& filter = "%") {
    o.poveziNa("SOURCE");
    o.sks.tabPripravaSKS.edFilterSKS.setText(filter);
    sets::btPripravaSKSClick(*o.kvt, o.sks);
    o.poveziNa("TARGET");
    o.ui.events.clear();
    o.ui.processEventsCalls = 0;
  }
  void osvezi() {
    sets::mmOsveziSKSClick(*o.kvt, o.sks);
    sets::btOsveziSKSClick(*o.kvt, o.sks);
  }
  Vrstice rezultat() { return setstest::Okolje::crlfVrstice(o.prenos + "rezultati/SKS.rez"); }
  Vrstice log() {
    if (!fs::exists(o.log + "ARDO_SYS.LOG")) return {};
    return setstest::Okolje::crlfVrstice(o.log + "ARDO_SYS.LOG");
  }
  // The summary lines of one run with these counters.
  static Vrstice povzetek(const std::string& glave, const std::string& vrednosti) {
    const std::string datum = base::formatDate(base::Env::defaultEnv()->now());
    return {datum + "  REFRESH: OMRA  OMRA.KA000HED  INS:" + glave,
            std::string(21, ' ') + "OMRA  OMRA.KG000SS0  INS:" + vrednosti};
  }
  std::string t(const std::string& select) { return o.vrstice("TARGET", select); }
  std::string stevci() {
    const sets::StranOsveziSKS& s = o.sks.tabOsveziSKS;
    return s.edStGlSKS.text() + "/" + s.edInsGlSKS.text() + "/" + s.edUpdGlSKS.text() + "/" + s.edErrGlSKS.text() +
           " " + s.edStVrSKS.text() + "/" + s.edInsVrSKS.text() + "/" + s.edUpdVrSKS.text() + "/" +
           s.edErrVrSKS.text();
  }
  std::string vrednostiCilja() {
    return t("select sifra000||'/'||rtrim(kljuc000)||'/'||opis_000||'/'||opis1000||'/'||stat_000 from omra.kg000ss0 "
             "order by sifra000,kljuc000");
  }
  std::string glaveCilja() {
    return t("select sifra000||'/'||dol__000||'/'||desc_000||'/'||type_000||'/'||prod1000||'/'||prod2000||'/'||"
             "prod3000||'/'||prod4000||'/'||stat_000 from omra.ka000hed order by sifra000,stat_000");
  }

  setstest::Okolje o;
};

// Everything of the full sample run: G34 exists only inactive (its insert is refused), NOV1 is missing,
// POS is equal, ZDR differs; among the values G34 M is inactive and differs, ZDR 002 differs only by a
// trailing blank in the database, the rest is new or equal.
const Vrstice kRezultatPolni = {kNaslov,
                                "NOVO: G34",
                                "NAPAKA: dodajanje glaveG34",
                                "NOVO: NOV1",
                                "POPR: ZDR",
                                "POPR: G34  M",
                                "       OPIS_000 staro:Moski  novo:Moški",
                                "NOVO: G34  OT",
                                "NOVO: G34  Z",
                                "NOVO: NOV1  GOT",
                                "NOVO: NOV1  KAR",
                                "NOVO: POS  LIP",
                                "POPR: ZDR  002",
                                "       OPIS_000 staro:Dr. Špela Šuštar   novo:Dr. Špela Šuštar"};

TEST_F(SksOsvezitev, AppliesNewAndChangedRowsAndReportsEverything) {
  pripravi();
  osvezi();

  EXPECT_EQ(rezultat(), kRezultatPolni);
  // The header "all" counter shows the headers done before the last one; the values' includes it.
  EXPECT_EQ(stevci(), "3/2/1/1 9/5/2/");
  EXPECT_EQ(log(), povzetek("2  UPD:1  ERR:1", "5  UPD:2  ERR:"));
  EXPECT_EQ(t("select vrstakvt||'/'||user_kvt||'/'||napakekvt from ardo_util.ardo_kvt"), "SKS/OMRA/D");

  EXPECT_EQ(glaveCilja(),
            "G34/4/Spol (ukinjen)/S/////0|"
            "NOV1/5/Načini plačila/S/////1|"
            "POS/2/Posebnosti vzorca/S/LAB////1|"
            "ZDR/3/Zdravniki/S/LAB/AMB///1");
  EXPECT_EQ(vrednostiCilja(),
            "G34/M/Moški/spol/1|G34/OT/Otrok do 6 let/starost/1|G34/Z/Ženski/spol/1|"
            "NOV1/GOT/Gotovina//1|NOV1/KAR/Plačilna kartica//1|"
            "POS/HEM/Hemoliza/vzorec ponoviti/1|POS/LIP/Lipemija//1|"
            "ZDR/001/Dr. Črtomir Žagar/dr. med./1|ZDR/002/Dr. Špela Šuštar/spec. lab. med./1|"
            "ZDR/003/Dr. Ana Novak//0");
  // New values take their keys from the sequence, above the target's own keys.
  EXPECT_EQ(t("select count(*) from omra.kg000ss0 where id___000 > 5"), "5");
  EXPECT_EQ(t("select count(distinct id___000) from omra.kg000ss0"), "10");
  EXPECT_EQ(t("select user_ipl from omra.ka000hed where sifra000='NOV1'"), "ARD:OMRA");  // initLogParam's tag

  // Interactive: the refused insert was asked about (information type for a header), the error message
  // shown, then the closing question, answered Yes, opened the result window.
  ASSERT_EQ(o.ui.texts("dialog"),
            (Vrstice{kNapakaG34, "Konec osveževanja SKUPNIH ŠIFRANTOV .       PREGLED?\r\n"}));
  EXPECT_EQ(o.ui.texts("message"), Vrstice{"NAPAKA pri osveževanju SKUPNIH ŠIFRANTOV!"});
  EXPECT_EQ(o.ui.texts("result").size(), 1u);
  EXPECT_EQ(o.ui.texts("page"), (Vrstice{"tabOsveziSKS", "TabNull"}));
  EXPECT_TRUE(o.sks.tabOsveziSKS.btOsveziSKS.enabled());
  EXPECT_FALSE(o.kvt->taDBF.Active());
  EXPECT_FALSE(o.kvt->taDBF2.Active());
}

TEST_F(SksOsvezitev, ASecondRunFindsOnlyWhatItCouldNotWrite) {
  pripravi();
  osvezi();
  o.ui.events.clear();
  osvezi();
  // The trailing-blank value was really updated the first time, so it is equal now.
  EXPECT_EQ(rezultat(), (Vrstice{kNaslov, "NOVO: G34", "NAPAKA: dodajanje glaveG34"}));
  EXPECT_EQ(stevci(), "3/1//1 9///");
  Vrstice dvakrat = povzetek("2  UPD:1  ERR:1", "5  UPD:2  ERR:");
  for (const std::string& v : povzetek("1  UPD:  ERR:1", "  UPD:  ERR:")) dvakrat.push_back(v);
  EXPECT_EQ(log(), dvakrat);
  EXPECT_EQ(t("select count(*) from ardo_util.ardo_kvt"), "2");
}

TEST_F(SksOsvezitev, ARunInWhichNothingDiffersEndsWithTheClosingMessage) {
  pripravi("POS,NOV1,ZDR");
  osvezi();
  o.ui.events.clear();
  osvezi();
  EXPECT_EQ(rezultat(), Vrstice{kNaslov});
  EXPECT_EQ(o.ui.texts("dialog"), Vrstice{});
  EXPECT_EQ(o.ui.texts("message"), Vrstice{"KONEC osveževanja SKUPNIH ŠIFRANTOV!"});
  EXPECT_EQ(t("select vrstakvt||napakekvt from ardo_util.ardo_kvt order by datumkvt"), "SKSN|SKSN");
}

TEST_F(SksOsvezitev, CheckOnlyCountsAndListsButChangesNothingAndDrawsNoKey) {
  pripravi();
  const std::string glave = glaveCilja(), vrednosti = vrednostiCilja();
  o.kvt->cbSKSsamoPreverjanje.setChecked(true);
  osvezi();

  Vrstice pricakovano = kRezultatPolni;
  pricakovano.erase(pricakovano.begin() + 2);  // no insert was tried, so no error
  EXPECT_EQ(rezultat(), pricakovano);
  EXPECT_EQ(stevci(), "3/2/1/ 9/5/2/");
  EXPECT_EQ(log(), povzetek("2  UPD:1  ERR:", "5  UPD:2  ERR:"));
  EXPECT_EQ(glaveCilja(), glave);
  EXPECT_EQ(vrednostiCilja(), vrednosti);
  EXPECT_EQ(o.ui.texts("dialog"), Vrstice{"Konec preverjanja SKUPNIH ŠIFRANTOV .       PREGLED?\r\n"});

  // A real run afterwards gets the keys it would have got without the check: none was drawn.
  o.kvt->cbSKSsamoPreverjanje.setChecked(false);
  osvezi();
  const std::string poCheck = t("select id___000 from omra.kg000ss0 where id___000 > 5 order by id___000");
  setstest::Okolje druga;
  druga.poveziNa("SOURCE");
  druga.sks.tabPripravaSKS.edFilterSKS.setText("%");
  sets::btPripravaSKSClick(*druga.kvt, druga.sks);
  druga.poveziNa("TARGET");
  sets::btOsveziSKSClick(*druga.kvt, druga.sks);
  EXPECT_EQ(poCheck, druga.vrstice("TARGET", "select id___000 from omra.kg000ss0 where id___000 > 5 order by id___000"));
}

TEST_F(SksOsvezitev, PrekiniStopsBeforeTheNextRecordAndStillWritesTheSummary) {
  pripravi();
  // The first event processing is the result file's; the second is the first header's.
  o.ui.onProcessEvents = [&] {
    if (o.ui.processEventsCalls == 2) sets::btSKSPrekiniClick(*o.kvt);
  };
  osvezi();
  EXPECT_EQ(rezultat(), (Vrstice{kNaslov, "NOVO: G34", "NAPAKA: dodajanje glaveG34"}));
  EXPECT_EQ(stevci(), "0/1//1 ///");  // the values' loop never started
  EXPECT_EQ(log(), povzetek("1  UPD:  ERR:1", "  UPD:  ERR:"));
  EXPECT_EQ(t("select vrstakvt||napakekvt from ardo_util.ardo_kvt"), "SKSD");
  EXPECT_TRUE(o.kvt->pKonec);  // stays set until the next refresh begins
  EXPECT_EQ(t("select count(*) from omra.kg000ss0"), "5");
}

TEST_F(SksOsvezitev, NoToAnErrorQuestionEndsTheRunAfterThatRecord) {
  pripravi();
  o.ui.answers = {core::mrNo};
  osvezi();
  EXPECT_EQ(rezultat(), (Vrstice{kNaslov, "NOVO: G34", "NAPAKA: dodajanje glaveG34"}));
  EXPECT_EQ(stevci(), "0/1//1 ///");
  EXPECT_EQ(log(), povzetek("1  UPD:  ERR:1", "  UPD:  ERR:"));
  EXPECT_EQ(t("select vrstakvt||napakekvt from ardo_util.ardo_kvt"), "SKSD");
  EXPECT_FALSE(o.kvt->pKonec);
}

TEST_F(SksOsvezitev, BrezSporocilAsksNothingAndGoesThroughAllRecords) {
  pripravi();
  o.sks.tabOsveziSKS.cbBrez.setChecked(true);
  o.ui.defaultAnswer = core::mrNo;  // a question would stop the run
  osvezi();
  EXPECT_EQ(rezultat(), kRezultatPolni);
  EXPECT_EQ(o.ui.texts("dialog"), Vrstice{"Konec osveževanja SKUPNIH ŠIFRANTOV .       PREGLED?\r\n"});
}

TEST_F(SksOsvezitev, UnattendedRunsShowNoClosingTextsButLeaveTheSameTraces) {
  pripravi();
  o.kvt->pAutomatika = true;
  std::string tabela = "OMRA.KR031ORG";
  o.sks.tabela = &tabela;
  osvezi();
  EXPECT_EQ(rezultat(), kRezultatPolni);
  // Nobody is asked in an unattended run (a question would hold up a scheduled job); the failed record and the
  // database's message go to the progress output instead.
  EXPECT_EQ(o.ui.texts("dialog"), Vrstice{});
  EXPECT_EQ(o.ui.texts("message"), Vrstice{});
  EXPECT_EQ(o.ui.texts("progress"),
            Vrstice{"NAPAKA: dodajanje glaveG34: ORA-00001: unique constraint (OMRA.KA000HED_UK) violated"});
  EXPECT_EQ(log(), povzetek("2  UPD:1  ERR:1", "5  UPD:2  ERR:"));
  EXPECT_EQ(o.kvt->napakeTeka(), 1);  // the run's error tally: a refresh with errors

  // Interactive, the general table last loaded ends the closing question.
  o.kvt->pAutomatika = false;
  o.ui.events.clear();
  o.sks.tabOsveziSKS.cbBrez.setChecked(true);
  osvezi();
  EXPECT_EQ(o.ui.texts("dialog"), Vrstice{"Konec osveževanja SKUPNIH ŠIFRANTOV OMRA.KR031ORG.       PREGLED?\r\n"});
}

TEST_F(SksOsvezitev, MissingTransferFilesStopBeforeAnythingChanges) {
  pripravi();
  const std::string vrednosti = vrednostiCilja();

  // Not in the transfer directory: odpriDBF reports it, nothing is written.
  fs::rename(o.prenos + "KG000SS0.DBF", o.tmp.file("KG000SS0.DBF"));
  osvezi();
  EXPECT_EQ(o.ui.texts("message"), Vrstice{"NE MOREM ODPRETI tabele: KG000SS0"});
  EXPECT_FALSE(fs::exists(o.prenos + "rezultati/SKS.rez"));
  EXPECT_EQ(log(), Vrstice{});
  // The refresh did not do its work: a failure of the run, and a script ends after it.
  EXPECT_EQ(o.kvt->napakeTeka(), 1);
  EXPECT_TRUE(o.kvt->skriptaKoncana());

  // The page's path names another directory: the result file there keeps only its title.
  fs::rename(o.tmp.file("KG000SS0.DBF"), o.prenos + "KG000SS0.DBF");
  const std::string drugje = o.tmp.path() + "/drugje/";
  fs::create_directories(drugje);
  o.kvt->edPotSKS.setText(drugje);
  o.ui.events.clear();
  osvezi();
  EXPECT_EQ(o.ui.texts("message"), Vrstice{"Datoteka " + drugje + "KG000SS0.dbf ne obstaja"});
  EXPECT_EQ(setstest::Okolje::crlfVrstice(drugje + "rezultati/SKS.rez"), Vrstice{kNaslov});
  EXPECT_EQ(vrednostiCilja(), vrednosti);
  EXPECT_EQ(log(), Vrstice{});
  EXPECT_EQ(t("select count(*) from ardo_util.ardo_kvt"), "0");
  EXPECT_TRUE(o.sks.tabOsveziSKS.btOsveziSKS.enabled());
  EXPECT_EQ(o.kvt->napakeTeka(), 2);  // this stop counts as a failure too
}

TEST_F(SksOsvezitev, FieldsAForeignLayoutLacksReadAsEmpty) {
  o.poveziNa("TARGET");
  setstest::napisiDbf(o.prenos + "KA000HED.DBF", {"POPRAVI=C1", "SIFRA000=C10", "DOL__000=C5", "DESC_000=C60"},
                      {{"*", "POS", "2", "Posebnosti vzorca"}});
  setstest::napisiDbf(o.prenos + "KG000SS0.DBF", {"POPRAVI=C1", "SIFRA000=C10", "KLJUC000=C10", "OPIS_000=C60"},
                      {{"*", "ZDR", "001", "Dr. Črtomir Žagar"}});
  o.kvt->cbSKSsamoPreverjanje.setChecked(true);
  osvezi();
  EXPECT_EQ(rezultat(), (Vrstice{kNaslov, "POPR: POS", "POPR: ZDR  001", "       OPIS1000 staro:dr. med.  novo:"}));
}

TEST_F(SksOsvezitev, AValueThatDoesNotConvertIsAnErrorOfItsRecord) {
  o.poveziNa("TARGET");
  setstest::napisiDbf(o.prenos + "KA000HED.DBF",
                      {"POPRAVI=C1", "SIFRA000=C10", "DOL__000=C5", "DESC_000=C60", "PROD1000=C20"},
                      {{"*", "ABC", "x1", "Napačna dolžina", ""}, {"*", "NOV2", "7", "Nov", "LAB"}});
  setstest::napisiDbf(o.prenos + "KG000SS0.DBF", {"POPRAVI=C1", "SIFRA000=C10", "KLJUC000=C10"}, {});
  o.sks.tabOsveziSKS.cbBrez.setChecked(true);
  osvezi();
  EXPECT_EQ(rezultat(), (Vrstice{kNaslov, "NOVO: ABC", "NAPAKA: dodajanje glaveABC", "NOVO: NOV2"}));
  EXPECT_EQ(t("select sifra000||'/'||dol__000 from omra.ka000hed where sifra000 in ('ABC','NOV2')"), "NOV2/7");
}

}  // namespace
