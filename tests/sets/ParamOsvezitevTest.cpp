// Refresh of the parameters on the sample target installation, from files prepared on the sample source: an
// existing parameter skipped whatever differs, new ones with their values and the first extension of each,
// one whose insert is refused rolled back; check-only; a failing value and a value key that is not a number
// roll back their parameter; the triggers are on again after every ending (a stop, an escaping error); the
// result file is the set's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "base/DateText.h"
#include "base/Env.h"
#include "sets/Param.h"
#include "sets/SetsTestSupport.h"

namespace {

namespace fs = std::filesystem;
using Vrstice = std::vector<std::string>;

const char* const kNaslov = "PARAMETRI (KA007PAR,PR107PAR,PR207EXT)";

const std::vector<std::string> kPoljaParametra = {"POPRAVI=C1",  "ATTR_007=C30", "SIFRA007=C10",
                                                  "APP__007=C10", "CLASS007=C30", "DESC_007=C100"};
const std::vector<std::string> kPoljaVrednosti = {"POPRAVI=C1",   "SIFRA007=C10", "ATTR_007=C30", "CLASS007=C30",
                                                  "SIFRA107=C10", "SIFRAX31=C10", "VAL1_107=C200"};
const std::vector<std::string> kPoljaRazsiritve = {"POPRAVI=C1", "SIFRA107=C10", "VAL1_207=C255"};

class ParamOsvezitev : public ::testing::Test {
 protected:
  void pripravi() {
    o.poveziNa("SOURCE");
    sets::btPripravaParClick(*o.kvt, o.param);
    o.poveziNa("TARGET");
    o.ui.events.clear();
    o.ui.processEventsCalls = 0;
  }
  void osvezi() {
    sets::mmOsveziParametriClick(*o.kvt, o.param);
    sets::btOsveziParamClick(*o.kvt, o.param);
  }
  Vrstice rezultat() { return setstest::Okolje::crlfVrstice(o.prenos + "rezultati/PARAM.rez"); }
  Vrstice log() {
    if (!fs::exists(o.log + "ARDO_SYS.LOG")) return {};
    return setstest::Okolje::crlfVrstice(o.log + "ARDO_SYS.LOG");
  }
  static Vrstice povzetek(const std::string& t007, const std::string& t107, const std::string& t207) {
    const std::string datum = base::formatDate(base::Env::defaultEnv()->now());
    return {datum + "  REFRESH: OMRA  OMRA.PR007REP  INS:" + t007,
            std::string(21, ' ') + "OMRA  OMRA.PR107RAT  INS:" + t107,
            std::string(21, ' ') + "OMRA  OMRA.PR207RPR  INS:" + t207};
  }
  std::string t(const std::string& select) { return o.vrstice("TARGET", select); }
  std::string stevci() {
    const sets::StranOsveziParametri& s = o.param.tabOsveziParametri;
    return s.edSt007.text() + "/" + s.edIns007.text() + "/" + s.edErr007.text() + " " + s.edSt107.text() + "/" +
           s.edIns107.text() + "/" + s.edErr107.text() + " " + s.edSt207.text() + "/" + s.edIns207.text() + "/" +
           s.edErr207.text();
  }
  std::string sprozilci() {
    return t("select trigger_name||'='||status from dba_triggers where table_owner='OMRA' and trigger_name in "
             "('BTKA007PAR','BTPR107PAR','BTPR207EXT') order by trigger_name");
  }
  std::string vsebinaCilja() {
    return t("select p.class007||'/'||p.attr_007||'/'||p.stat_007||'/'||p.user_ipl||':'||"
             "(select count(*) from omra.pr107par v where v.sifra007=p.sifra007) from omra.ka007par p "
             "order by p.class007,p.attr_007");
  }

  setstest::Okolje o;
  const std::string kOmogoceni = "BTKA007PAR=ENABLED|BTPR107PAR=ENABLED|BTPR207EXT=ENABLED";
};

TEST_F(ParamOsvezitev, AddsOnlyMissingParametersWithTheirValuesAndFirstExtensions) {
  pripravi();
  osvezi();

  // The printer exists (other description, other values): skipped. The language exists only inactive: its
  // insert is refused and nothing of it arrives. The limits and the header arrive whole.
  EXPECT_EQ(rezultat(), (Vrstice{kNaslov, "NOVO(007): HEMOGLOBIN  MEJE", "NOVO(107): HEMOGLOBIN  120-160",
                                 "NOVO(007): PRIVZETI  JEZIK", "NOVO(007): GLAVA  IZPIS", "NOVO(107): GLAVA  standardna"}));
  EXPECT_EQ(stevci(), "4/3/1 2/2/ 2/2/");
  EXPECT_EQ(log(), povzetek("3  ERR:1", "2  ERR:", "2  ERR:"));
  EXPECT_EQ(t("select vrstakvt||'/'||user_kvt||'/'||napakekvt from ardo_util.ardo_kvt"), "PARAMETRI/OMRA/D");

  EXPECT_EQ(vsebinaCilja(), "IZPIS/GLAVA/1/ARD:1|IZPIS/TISKALNIK/1/ADMIN:1|JEZIK/PRIVZETI/0/ADMIN:0|MEJE/HEMOGLOBIN/1/ARD:1");
  EXPECT_EQ(t("select desc_007 from omra.ka007par where attr_007='TISKALNIK'"), "Tiskalnik");
  // The value hangs on the parameter's new key, its extension on the value's new key; of the two extensions
  // of the value only the first (by its key) arrived.
  EXPECT_EQ(t("select v.val1_107||'/'||e.val1_207||'/'||e.user_ipl from omra.ka007par p, omra.pr107par v, "
              "omra.pr207ext e where p.attr_007='HEMOGLOBIN' and v.sifra007=p.sifra007 and e.sifra107=v.sifra107"),
            "120-160/enota=g/L/ARD");
  // The long texts arrived as far as the transfer file carried them: 255 characters, without trailing blanks.
  EXPECT_EQ(t("select descl007 from omra.ka007par where attr_007='GLAVA'"),
            o.vrstice("SOURCE", "select rtrim(substr(descl007,1,255)) from omra.ka007par where attr_007='GLAVA'"));
  EXPECT_EQ(t("select val1_207 from omra.pr207ext where val1_207 like 'Razširitev glave%'"),
            o.vrstice("SOURCE", "select rtrim(substr(val1_207,1,255)) from omra.pr207ext where sifra207=7204"));
  EXPECT_EQ(sprozilci(), kOmogoceni);

  ASSERT_EQ(o.ui.texts("dialog").size(), 2u);
  EXPECT_EQ(o.ui.texts("dialog")[0].rfind("NAPAKA \r\nORA-00001", 0), 0u) << o.ui.texts("dialog")[0];
  EXPECT_EQ(o.ui.texts("dialog")[1], "Konec osveževanja PARAMETROV .       PREGLED?\r\n");
  EXPECT_EQ(o.ui.texts("message"), Vrstice{"NAPAKA pri osveževanju PARAMETROV!"});

  // A second run: the new ones exist now, the refused one is refused again.
  o.ui.events.clear();
  osvezi();
  EXPECT_EQ(rezultat(), (Vrstice{kNaslov, "NOVO(007): PRIVZETI  JEZIK"}));
  EXPECT_EQ(stevci(), "4/1/1 // //");
}

TEST_F(ParamOsvezitev, CheckOnlyListsOnlyTheParameters) {
  pripravi();
  const std::string prej = vsebinaCilja();
  o.param.tabOsveziParametri.cbOsveziParametri.setChecked(true);
  osvezi();
  EXPECT_EQ(rezultat(), (Vrstice{kNaslov, "NOVO(007): HEMOGLOBIN  MEJE", "NOVO(007): PRIVZETI  JEZIK",
                                 "NOVO(007): GLAVA  IZPIS"}));
  EXPECT_EQ(stevci(), "4/3/ // //");
  EXPECT_EQ(vsebinaCilja(), prej);
  EXPECT_EQ(log(), povzetek("3  ERR:", "  ERR:", "  ERR:"));
  EXPECT_EQ(o.ui.texts("dialog"), Vrstice{"Konec preverjanja PARAMETROV .       PREGLED?\r\n"});
  EXPECT_EQ(sprozilci(), kOmogoceni);
}

TEST_F(ParamOsvezitev, AFailingValueOrAValueKeyThatIsNotANumberRollsBackItsParameter) {
  o.poveziNa("TARGET");
  o.kvt->pAutomatika = true;
  setstest::napisiDbf(o.prenos + "KA007PAR.DBF", kPoljaParametra,
                      {{"*", "A1", "81", "LAB", "NOVI", "Prvi"},
                       {"*", "A2", "82", "LAB", "NOVI", "Drugi"},
                       {"*", "A3", "83", "LAB", "NOVI", "Tretji"}});
  setstest::napisiDbf(o.prenos + "PR107PAR.DBF", kPoljaVrednosti,
                      {{"*", "81", "A1", "NOVI", "811", "", "dobra"},
                       {"*", "81", "A1", "NOVI", "812", "abc", "napačen SIFRAX31"},
                       {"*", "82", "A2", "NOVI", "8x2", "", "ključ ni število"},
                       {"*", "83", "A3", "NOVI", "831", "31", "tretja"}});
  setstest::napisiDbf(o.prenos + "PR207EXT.DBF", kPoljaRazsiritve,
                      {{"*", "811", "razširitev prve"}, {"*", "831", "razširitev tretje"}, {"*", "831", "druga"}});
  osvezi();

  EXPECT_EQ(rezultat(), (Vrstice{kNaslov, "NOVO(007): A1  NOVI", "NOVO(107): A1  dobra", "NOVO(107): A1  napačen SIFRAX31",
                                 "NOVO(007): A2  NOVI", "NOVO(007): A3  NOVI", "NOVO(107): A3  tretja"}));
  // The counters show what was tried, also what was rolled back.
  EXPECT_EQ(stevci(), "3/3/ 4/3/2 2/2/");
  EXPECT_EQ(o.ui.texts("progress").size(), 2u);
  EXPECT_EQ(o.ui.texts("progress")[1], "NOVO(107): A2  ključ ni število: SIFRA107 ni celo število: '8x2'");
  // Only the third parameter arrived, with its value and the first of its extensions.
  EXPECT_EQ(vsebinaCilja(), "IZPIS/TISKALNIK/1/ADMIN:1|JEZIK/PRIVZETI/0/ADMIN:0|NOVI/A3/1/ARD:1");
  EXPECT_EQ(t("select count(*) from omra.pr107par where val1_107 in ('dobra','napačen SIFRAX31')"), "0");
  EXPECT_EQ(t("select val1_207 from omra.pr207ext where stat_207='1'"), "razširitev tretje");
  EXPECT_EQ(t("select sifrax31 from omra.pr107par where val1_107='tretja'"), "31");
  EXPECT_EQ(log(), povzetek("3  ERR:", "3  ERR:2", "2  ERR:"));
  EXPECT_EQ(o.ui.texts("message"), Vrstice{"NAPAKA pri osveževanju PARAMETROV!"});
  EXPECT_EQ(t("select vrstakvt||napakekvt from ardo_util.ardo_kvt"), "PARAMETRID");
  EXPECT_EQ(sprozilci(), kOmogoceni);
}

TEST_F(ParamOsvezitev, TheTriggersAreOnAgainAfterAStopAndAfterAnEscapingError) {
  pripravi();
  o.ui.onProcessEvents = [&] {
    if (o.ui.processEventsCalls == 2) {
      // While the run goes on, the triggers are off.
      EXPECT_EQ(sprozilci(), "BTKA007PAR=DISABLED|BTPR107PAR=DISABLED|BTPR207EXT=DISABLED");
      sets::btParPrekiniClick(*o.kvt);
    }
  };
  osvezi();
  EXPECT_EQ(sprozilci(), kOmogoceni);
  EXPECT_EQ(stevci(), "1// // //");
  EXPECT_EQ(t("select vrstakvt||napakekvt from ardo_util.ardo_kvt"), "PARAMETRID");

  // An error that escapes in the middle of a new parameter: rolled back, triggers on, button on.
  o.ui.events.clear();
  o.ui.processEventsCalls = 0;
  const std::string prej = vsebinaCilja();
  o.ui.onProcessEvents = [&] {
    if (o.ui.processEventsCalls == 4) throw std::runtime_error("prekinjeno od zunaj");
  };
  EXPECT_THROW(osvezi(), std::runtime_error);
  o.ui.onProcessEvents = nullptr;
  EXPECT_EQ(vsebinaCilja(), prej);
  EXPECT_EQ(sprozilci(), kOmogoceni);
  EXPECT_TRUE(o.param.tabOsveziParametri.btOsveziParam.enabled());
  EXPECT_FALSE(o.kvt->taDBF.Active());
}

TEST_F(ParamOsvezitev, TheListingIsTheSetsOwnAndTheFilesComeFromTheTransferDirectory) {
  pripravi();
  // A stale path field (another page chose another directory): the files are still found where they are.
  o.kvt->edPotOBR.setText(o.tmp.path() + "/drugje/");
  osvezi();
  EXPECT_EQ(rezultat().front(), kNaslov);
  EXPECT_FALSE(fs::exists(o.prenos + "rezultati/OBR.rez"));
  EXPECT_EQ(o.kvt->edPotOBR.text(), o.prenos);
}

}  // namespace
