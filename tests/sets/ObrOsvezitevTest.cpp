// Refresh of the report forms on the sample target installation, from files prepared on the sample source:
// a form found by its description under another number, new forms numbered highest+1 and +2 (one while a
// local form carries its source number), a form without fields, check-only; the target's rows, every line
// of rezultati/OBR.rez, the summary lines of the log and the run-log row; POPRAVI blank, a refused header,
// key fields that are not numbers, details in any order, "Prekini", unattended runs, the path fields and the
// result window's guard.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/DateText.h"
#include "base/Env.h"
#include "core/result.h"
#include "dbf/XBase1.h"
#include "sets/Obr.h"
#include "sets/SetsTestSupport.h"

namespace {

namespace fs = std::filesystem;
using Vrstice = std::vector<std::string>;

const char* const kNaslov = "OBRAZCI (KA900REP,KA901RAT,KA902RPR)";

const Vrstice kRezultatPolni = {kNaslov,
                                "POPR(900): 7",
                                "POPR(901): 7  9002",
                                "NOVO(901): 7  3",
                                "NOVO(902): 7  Noga",
                                "NOVO(900): Izvid biokemije",
                                "NOVO(901): 41  1",
                                "NOVO(901): 41  2",
                                "NOVO(900): Nalepka za epruveto",
                                "NOVO(902): 42  Črtna koda"};

const std::vector<std::string> kPoljaGlave = {"POPRAVI=C1", "SIFRA900=C10", "DESC_900=C60", "LEFT_900=C10",
                                              "CODE_900=C10"};
const std::vector<std::string> kPoljaPolj = {"POPRAVI=C1",  "SIFRA900=C10", "SIFRA901=C10",
                                             "ORDIN901=C10", "DESC_901=C60", "TYPE_901=C10"};
const std::vector<std::string> kPoljaPravokotnikov = {"POPRAVI=C1", "SIFRA900=C10", "SIFRA902=C10", "DESC_902=C40"};

// Sets POPRAVI of one record of a DBF file.
void oznaci(const std::string& path, std::uint32_t zapis, const std::string& popravi) {
  dbf::TXBase t;
  t.setFilename(path);
  t.Open();
  t.GotoRecord(zapis);
  t.PutFieldByName("POPRAVI", popravi);
  t.Post();
  t.Close();
}

class ObrOsvezitev : public ::testing::Test {
 protected:
  void pripravi(const std::string& filter = "%") {
    o.poveziNa("SOURCE");
    o.obr.tabPripravaObr.edFilterObr.setText(filter);
    sets::btPripraviObrClick(*o.kvt, o.obr);
    o.poveziNa("TARGET");
    o.ui.events.clear();
    o.ui.processEventsCalls = 0;
  }
  void osvezi() {
    sets::mmOsveziObrClick(*o.kvt, o.obr);
    sets::btOsveziOBRClick(*o.kvt, o.obr);
  }
  Vrstice rezultat() { return setstest::Okolje::crlfVrstice(o.prenos + "rezultati/OBR.rez"); }
  Vrstice log() {
    if (!fs::exists(o.log + "ARDO_SYS.LOG")) return {};
    return setstest::Okolje::crlfVrstice(o.log + "ARDO_SYS.LOG");
  }
  static Vrstice povzetek(const std::string& t900, const std::string& t901, const std::string& t902) {
    const std::string datum = base::formatDate(base::Env::defaultEnv()->now());
    return {datum + "  REFRESH: OMRA  OMRA.PR900REP  INS:" + t900,
            std::string(21, ' ') + "OMRA  OMRA.PR901RAT  INS:" + t901,
            std::string(21, ' ') + "OMRA  OMRA.PR902RPR  INS:" + t902};
  }
  std::string t(const std::string& select) { return o.vrstice("TARGET", select); }
  std::string stevci() {
    const sets::StranOsveziOBR& s = o.obr.tabOsveziOBR;
    return s.edSt900.text() + "/" + s.edIns900.text() + "/" + s.edUp900.text() + "/" + s.edErr900.text() + " " +
           s.edSt901.text() + "/" + s.edIns901.text() + "/" + s.edUp901.text() + "/" + s.edErr901.text() + " " +
           s.edSt902.text() + "/" + s.edIns902.text() + "/" + s.edUp902.text() + "/" + s.edErr902.text();
  }
  std::string glaveCilja() {
    return t("select sifra900||'/'||desc_900||'/'||left_900||'/'||relx_900||'/'||sifrax03||'/'||code_900||'/'||"
             "name2900||'/'||param900 from omra.ka900rep order by sifra900");
  }
  std::string poljaCilja() {
    return t("select sifra900||'/'||ordin901||'/'||desc_901||'/'||pict_901||'/'||font_901||'/'||leng_901||'/'||"
             "info901 from omra.ka901rat order by sifra900,ordin901");
  }
  std::string pravokotnikiCilja() {
    return t("select sifra902||'/'||sifra900||'/'||desc_902||'/'||init_902||'/'||rely_902||'/'||user_ipl from "
             "omra.ka902rpr order by sifra902");
  }
  void napisiGlave(const std::vector<std::vector<std::string>>& zapisi) {
    setstest::napisiDbf(o.prenos + "KA900REP.DBF", kPoljaGlave, zapisi);
  }
  void napisiPolja(const std::vector<std::vector<std::string>>& zapisi) {
    setstest::napisiDbf(o.prenos + "KA901RAT.DBF", kPoljaPolj, zapisi);
  }
  void napisiPravokotnike(const std::vector<std::vector<std::string>>& zapisi) {
    setstest::napisiDbf(o.prenos + "KA902RPR.DBF", kPoljaPravokotnikov, zapisi);
  }

  setstest::Okolje o;
};

TEST_F(ObrOsvezitev, AppliesFormsByDescriptionAndNumbersNewOnesAfterTheHighest) {
  pripravi();
  osvezi();

  EXPECT_EQ(rezultat(), kRezultatPolni);
  EXPECT_EQ(stevci(), "3/2/1/ 5/3/1/ 3/2//");
  EXPECT_EQ(log(), povzetek("2  UPD:1  ERR:", "3  UPD:1  ERR:", "2  UPD:  ERR:"));
  EXPECT_EQ(t("select vrstakvt||'/'||user_kvt||'/'||napakekvt from ardo_util.ardo_kvt"), "OBR/OMRA/N");

  // The hematology form is updated under the target's number 7; the new forms take 42 and 43 (the target's
  // highest is its own form 41, which keeps its field and rectangle).
  EXPECT_EQ(glaveCilja(),
            "7/Izvid hematologije/10/0//HEM/Hematološki izvid/kopij=2|"
            "41/Lokalni obrazec/0/0//LOK//|"
            "42/Izvid biokemije/10//3001/BIO//|"
            "43/Nalepka za epruveto/0/5//NAL//");
  EXPECT_EQ(poljaCilja(),
            "7/1/Priimek in ime//Arial 10/40/ime pacienta|"
            "7/2/Datum odvzema/DD.MM.YYYY/Arial 10/10/|"
            "7/3/Rezultat/9999.99/Courier 9//|"
            "41/1/Lokalno polje///10/|"
            "42/1/Glukoza/999.9/Arial 9/8/mmol/L|"
            "42/2/Opomba zdravnika//Arial 9/80/Šifra č/š/ž");
  // Rectangles take the highest key plus one, in the order they are inserted.
  EXPECT_EQ(pravokotnikiCilja(), "91/7/Glava/okvir=1/30/ADMIN|92/41/Glava//10/ADMIN|93/7/Noga///ARD|94/43/Črtna koda/tip=128/15/ARD");
  // Field keys come from the sequence, above the target's own.
  EXPECT_EQ(t("select count(*) from omra.ka901rat where sifra901 > 73"), "3");

  EXPECT_EQ(o.ui.texts("dialog"), Vrstice{"Konec osveževanja OBRAZCEV .       PREGLED?\r\n"});
  EXPECT_EQ(o.ui.texts("message"), Vrstice{});
  EXPECT_EQ(o.ui.texts("result").size(), 1u);
  EXPECT_EQ(o.ui.texts("page"), (Vrstice{"tabOsveziOBR", "TabNull"}));
  EXPECT_TRUE(o.obr.tabOsveziOBR.btOsveziOBR.enabled());
  for (dbf::TXBase* ta : {&o.kvt->taDBF, &o.kvt->taDBF2, &o.kvt->taDBF3}) EXPECT_FALSE(ta->Active());

  // A second run finds nothing to do.
  o.ui.events.clear();
  osvezi();
  EXPECT_EQ(rezultat(), Vrstice{kNaslov});
  EXPECT_EQ(stevci(), "3/// 5/// 3///");
  EXPECT_EQ(o.ui.texts("dialog"), Vrstice{});
  EXPECT_EQ(o.ui.texts("message"), Vrstice{"Konec osveževanju OBRAZCEV!"});
  EXPECT_EQ(t("select vrstakvt||napakekvt from ardo_util.ardo_kvt order by datumkvt"), "OBRN|OBRN");
}

TEST_F(ObrOsvezitev, CheckOnlyListsEveryDetailOfANewFormAsNewAndChangesNothing) {
  pripravi();
  const std::string glave = glaveCilja(), polja = poljaCilja(), pravokotniki = pravokotnikiCilja();
  o.kvt->cbOBRsamoPreverjanje.setChecked(true);
  osvezi();

  // Form 41 is new here while the target's own form carries number 41 with a field of order 1: that field is
  // not the new form's, so both of its fields are new.
  EXPECT_EQ(rezultat(), kRezultatPolni);
  EXPECT_EQ(stevci(), "3/2/1/ 5/3/1/ 3/2//");
  EXPECT_EQ(glaveCilja(), glave);
  EXPECT_EQ(poljaCilja(), polja);
  EXPECT_EQ(pravokotnikiCilja(), pravokotniki);
  EXPECT_EQ(o.ui.texts("dialog"), Vrstice{"Konec preverjanja OBRAZCEV .       PREGLED?\r\n"});
  EXPECT_EQ(t("select vrstakvt||napakekvt from ardo_util.ardo_kvt"), "OBRN");
}

TEST_F(ObrOsvezitev, AChangedRecordWithoutTheMarkIsCountedAndListedButNotUpdated) {
  pripravi("40");
  oznaci(o.prenos + "KA900REP.DBF", 1, " ");
  oznaci(o.prenos + "KA901RAT.DBF", 2, " ");  // the date field, which differs
  osvezi();
  EXPECT_EQ(rezultat(), (Vrstice{kNaslov, "POPR(900): 7", "POPR(901): 7  9002", "NOVO(901): 7  3", "NOVO(902): 7  Noga"}));
  EXPECT_EQ(stevci(), "1//1/ 3/1/1/ 2/1//");
  EXPECT_EQ(t("select left_900||'/'||param900 from omra.ka900rep where sifra900=7"), "5/kopij=1");
  EXPECT_EQ(t("select pict_901 from omra.ka901rat where sifra900=7 and ordin901=2"), "DD.MM.YY");
  // New rows are inserted whatever the mark.
  EXPECT_EQ(t("select desc_901 from omra.ka901rat where sifra900=7 and ordin901=3"), "Rezultat");
}

TEST_F(ObrOsvezitev, ARefusedHeaderGetsNoDetailsAndTheRunGoesOn) {
  o.poveziNa("TARGET");
  // The first form's position is not a number: the database refuses its header.
  napisiGlave({{"*", "50", "Nov obrazec z napako", "x", "N1"}, {"*", "51", "Drugi nov obrazec", "3", "N2"}});
  napisiPolja({{"*", "50", "5001", "1", "Polje napačnega", "T"}, {"*", "51", "5101", "1", "Polje drugega", "T"}});
  napisiPravokotnike({{"*", "50", "5002", "Okvir napačnega"}, {"*", "51", "5102", "Okvir drugega"}});
  o.ui.answers = {core::mrYes};
  osvezi();

  EXPECT_EQ(rezultat(), (Vrstice{kNaslov, "NOVO(900): Nov obrazec z napako", "NOVO(900): Drugi nov obrazec",
                                 "NOVO(901): 51  1", "NOVO(902): 51  Okvir drugega"}));
  EXPECT_EQ(stevci(), "2/2//1 1/1// 1/1//");
  // Number 42 went to the refused form; nothing of it is in the tables, not even under that number.
  EXPECT_EQ(t("select count(*) from omra.ka900rep where sifra900=42"), "0");
  EXPECT_EQ(t("select count(*) from omra.ka901rat where sifra900=42"), "0");
  EXPECT_EQ(t("select count(*) from omra.ka902rpr where sifra900=42"), "0");
  EXPECT_EQ(t("select sifra900||'/'||left_900 from omra.ka900rep where code_900='N2'"), "43/3");
  EXPECT_EQ(t("select desc_901 from omra.ka901rat where sifra900=43"), "Polje drugega");
  EXPECT_EQ(t("select desc_902 from omra.ka902rpr where sifra900=43"), "Okvir drugega");

  ASSERT_EQ(o.ui.texts("dialog").size(), 2u);
  EXPECT_EQ(o.ui.texts("dialog")[0].rfind("NAPAKA \r\nORA-01722", 0), 0u) << o.ui.texts("dialog")[0];
  EXPECT_EQ(o.ui.texts("message"), Vrstice{"NAPAKA pri osveževanju OBRAZCEV!"});
  EXPECT_EQ(log(), povzetek("2  UPD:  ERR:1", "1  UPD:  ERR:", "1  UPD:  ERR:"));
  EXPECT_EQ(t("select vrstakvt||napakekvt from ardo_util.ardo_kvt"), "OBRD");
}

TEST_F(ObrOsvezitev, KeyFieldsThatAreNotNumbersAreErrorsOfTheirRecords) {
  o.poveziNa("TARGET");
  o.kvt->pAutomatika = true;
  napisiGlave({{"*", "5x", "Obrazec brez številke", "1", "X"}, {"*", "52", "Obrazec s številko", "2", "Y"}});
  napisiPolja({{"*", "5x", "5001", "1", "Polje obrazca brez številke", "T"},
               {"*", "52", "5201", "a1", "Polje brez zaporedja", "T"},
               {"*", "52", "5202", "2", "Drugo polje", "T"}});
  napisiPravokotnike({{"*", "5x", "5003", "Okvir obrazca brez številke"}});
  osvezi();

  // The header without a number is skipped with its details; the field without an order number alone.
  EXPECT_EQ(rezultat(), (Vrstice{kNaslov, "NOVO(900): Obrazec s številko", "NOVO(901): 52  2"}));
  EXPECT_EQ(stevci(), "2/1//1 2/1//1 ///");
  EXPECT_EQ(o.ui.texts("progress"), (Vrstice{"obrazec Obrazec brez številke: SIFRA900 ni celo število: '5x'",
                                             "polje obrazca 52: ORDIN901 ni celo število: 'a1'"}));
  // Shown also in an unattended run; the summary and the run-log row are there, marked with errors.
  EXPECT_EQ(o.ui.texts("message"), Vrstice{"NAPAKA pri osveževanju OBRAZCEV!"});
  EXPECT_EQ(log(), povzetek("1  UPD:  ERR:1", "1  UPD:  ERR:1", "  UPD:  ERR:"));
  EXPECT_EQ(t("select vrstakvt||napakekvt from ardo_util.ardo_kvt"), "OBRD");
  EXPECT_EQ(t("select desc_901 from omra.ka901rat where sifra900=42"), "Drugo polje");
  EXPECT_EQ(o.kvt->napakeTeka(), 1);
}

TEST_F(ObrOsvezitev, DetailsAreFoundInAnyOrderOfTheFiles) {
  o.poveziNa("TARGET");
  // Details not grouped by form, a form without any, and the files' order kept within each form.
  napisiGlave({{"*", "61", "Prvi", "1", "A"}, {"*", "62", "Brez polj", "1", "B"}, {"*", "63", "Tretji", "1", "C"}});
  napisiPolja({{"*", "63", "6301", "2", "C drugo", "T"},
               {"*", "61", "6101", "1", "A prvo", "T"},
               {"*", "63", "6302", "1", "C prvo", "T"},
               {"*", "61", "6102", "2", "A drugo", "T"}});
  napisiPravokotnike({{"*", "63", "6303", "C okvir"}, {"*", "61", "6103", "A okvir"}});
  o.kvt->cbOBRsamoPreverjanje.setChecked(true);
  osvezi();
  EXPECT_EQ(rezultat(), (Vrstice{kNaslov, "NOVO(900): Prvi", "NOVO(901): 61  1", "NOVO(901): 61  2",
                                 "NOVO(902): 61  A okvir", "NOVO(900): Brez polj", "NOVO(900): Tretji",
                                 "NOVO(901): 63  2", "NOVO(901): 63  1", "NOVO(902): 63  C okvir"}));
  EXPECT_EQ(stevci(), "3/3// 4/4// 2/2//");
}

TEST_F(ObrOsvezitev, ALongDescriptionIsListedWithItsFirstTwentyCharacters) {
  // Twenty characters, the blank after "z" included (the line is written as it is cut).
  o.poveziNa("TARGET");
  napisiGlave({{"*", "70", "Čisto nov obrazec z dolgim opisom", "1", "D"}});
  napisiPolja({});
  napisiPravokotnike({});
  o.kvt->cbOBRsamoPreverjanje.setChecked(true);
  osvezi();
  EXPECT_EQ(rezultat(), (Vrstice{kNaslov, "NOVO(900): Čisto nov obrazec z "}));
}

TEST_F(ObrOsvezitev, PrekiniStopsBeforeTheNextFormAndStillWritesTheSummary) {
  pripravi();
  // The first event processing is the result file's; the second is the first form's.
  o.ui.onProcessEvents = [&] {
    if (o.ui.processEventsCalls == 2) sets::btPrekiniObrClick(*o.kvt);
  };
  osvezi();
  // The form in work is finished with its details; the next one is not started.
  EXPECT_EQ(rezultat(), (Vrstice{kNaslov, "POPR(900): 7", "POPR(901): 7  9002", "NOVO(901): 7  3", "NOVO(902): 7  Noga"}));
  EXPECT_EQ(log(), povzetek("  UPD:1  ERR:", "1  UPD:1  ERR:", "1  UPD:  ERR:"));
  EXPECT_EQ(t("select vrstakvt||napakekvt from ardo_util.ardo_kvt"), "OBRD");
  EXPECT_EQ(t("select count(*) from omra.ka900rep"), "2");
}

TEST_F(ObrOsvezitev, ThePathFieldsFollowTheTransferDirectory) {
  pripravi();
  // Another page (a structure file chosen elsewhere) moved the transfer directory after the path fields were
  // filled: the refresh opens its files there, so it checks for them and writes its listing there too.
  const std::string staro = o.tmp.path() + "/staro/";
  fs::create_directories(staro);
  o.kvt->edPotOBR.setText(staro);
  o.kvt->edPotSKS.setText(staro);
  osvezi();
  EXPECT_EQ(o.kvt->edPotOBR.text(), o.prenos);
  EXPECT_EQ(rezultat(), kRezultatPolni);
  EXPECT_FALSE(fs::exists(staro + "rezultati"));
}

TEST_F(ObrOsvezitev, AResultFileTooLargeForTheWindowIsNamedInsteadOfShown) {
  pripravi();
  o.ui.onMessageDlg = [&](const core::MessageDialog& d) {
    if (d.text.find("PREGLED?") != std::string::npos)
      fs::resize_file(o.prenos + "rezultati/OBR.rez", core::TfmResult::kMaxBytes + 1);
  };
  osvezi();
  EXPECT_EQ(o.ui.texts("result"), Vrstice{});
  EXPECT_EQ(o.ui.texts("message"),
            Vrstice{"Prevelik File:" + o.prenos + "rezultati\\OBR.rez !   Preglej z navadnim editorjem!"});
}

TEST_F(ObrOsvezitev, AMissingTransferFileStopsBeforeAnythingChanges) {
  pripravi();
  const std::string glave = glaveCilja();
  fs::remove(o.prenos + "KA902RPR.DBF");
  osvezi();
  EXPECT_EQ(o.ui.texts("message"), Vrstice{"NE MOREM ODPRETI tabele: KA902RPR"});
  EXPECT_EQ(glaveCilja(), glave);
  EXPECT_EQ(log(), Vrstice{});
  EXPECT_TRUE(o.kvt->skriptaKoncana());
  EXPECT_TRUE(o.obr.tabOsveziOBR.btOsveziOBR.enabled());
}

}  // namespace
