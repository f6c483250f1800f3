// The structure-editor models: proposals from the dictionary, the PR/UPD toggles, composing, saving with the
// empty transfer file, and opening a file back into the model.
#include <gtest/gtest.h>

#include <filesystem>

#include "Vzorci.h"
#include "dbf/XBase1.h"
#include "general/NastMast.h"
#include "general/Nastavi.h"

namespace {

using namespace velaris::general_test;
using general::UrejevalnikStrukture;

// The constructor runs the dialog's opening steps in order: the user is entered in lower case and
// confirmed, then the table box is entered. Each test therefore starts with the OMRA tables
// listed.
class NastaviTest : public ::testing::Test {
 protected:
  NastaviTest() : dir(novDirektorij("nastavi")), stran(vzorciDir(), "SOURCE", dir), dlg(*stran.kvt, *stran.sp) {
    dlg.FormCreate();
    dlg.cbUpor.setText("omra");
    dlg.cbUporExit();
    dlg.cbTabeleEnter();
  }
  // Row 0 of the grid is the heading, so the search starts at row 1; a column that is not found
  // gives -1.
  int vrstica(const UrejevalnikStrukture& d, const std::string& kolona) {
    for (int r = 1; r < d.sgCol.rowCount(); ++r)
      if (d.sgCol.cell(UrejevalnikStrukture::kKolona, r) == kolona) return r;
    return -1;
  }
  // The file is opened through a TXBase with no Env passed, and its field listing is returned as
  // NAME=TypeLength,decimals.
  std::vector<std::string> polja(const std::string& path) {
    dbf::TXBase ta;
    ta.setFilename(path);
    ta.Open();
    std::vector<std::string> f;
    ta.DBFExtractStruct(&f, false);
    ta.Close();
    return f;
  }
  std::string dir;
  Stran stran;
  general::TfmNastavi dlg;
};

// The user and table are given in lower case, but the lists and the composed text hold them in
// upper case.
TEST_F(NastaviTest, ProposesKeyNumberingAndTransfer) {
  EXPECT_NE(std::find(dlg.cbUpor.items().begin(), dlg.cbUpor.items().end(), "OMRA"), dlg.cbUpor.items().end());
  EXPECT_NE(std::find(dlg.cbTabele.items().begin(), dlg.cbTabele.items().end(), "KA055HC0"), dlg.cbTabele.items().end());
  dlg.cbTabele.setText("ka055hc0");
  dlg.cbTabeleExit();
  dlg.cbTabeleChange();
  EXPECT_EQ(dlg.meKljuc.lines(), std::vector<std::string>{"CODE_055 VARCHAR2"});
  EXPECT_EQ(dlg.cbAuto.text(), "SIFRA055");
  EXPECT_EQ(dlg.meAuto.lines(), (std::vector<std::string>{"begin", ":naslednji:=", "   omra.getSequence('KA055HC0');", "end;"}));
  EXPECT_TRUE(dlg.meAuto.visible());
  using U = UrejevalnikStrukture;
  // Joins a column's PR and UPD cells. "+ " means the column travels but is not updated, "++"
  // means both, and "  " means neither.
  const auto pr = [&](const char* k) { return dlg.sgCol.cell(U::kPR, vrstica(dlg, k)) + dlg.sgCol.cell(U::kUPD, vrstica(dlg, k)); };
  EXPECT_EQ(pr("SIFRA055"), "  ");
  EXPECT_EQ(pr("DATUMIPL"), "  ");
  EXPECT_EQ(pr("STAT_055"), "+ ");
  EXPECT_EQ(pr("DESC_055"), "++");
  EXPECT_EQ(dlg.sgCol.cell(U::kDol, vrstica(dlg, "SIFRA055")), "10");
  EXPECT_EQ(dlg.sgCol.cell(U::kDol, vrstica(dlg, "DATUMIPL")), "19");
  // Composing also marks the key column CODE_055 as travelling and switches to the overview page.
  dlg.btPripraviClick();
  EXPECT_EQ(pr("CODE_055"), "+ ");
  EXPECT_EQ(dlg.pcNastavi.text(), "tabPregled");
  const auto& t = dlg.meStr.lines();
  ASSERT_GE(t.size(), 5u);
  EXPECT_EQ(t[0], "TABELA=OMRA.KA055HC0");
  EXPECT_EQ(t[1], "KLJUC=CODE_055 VARCHAR2");
  // The AUTO line joins the numbering statement's lines with nothing between them.
  EXPECT_EQ(t[2], "AUTO=SIFRA055 begin:naslednji:=   omra.getSequence('KA055HC0');end;");
  EXPECT_EQ(t[3], "STRUKTURA");
  // A structure line holds name, flag, type, length and scale, then three empty fields. The key
  // line has no U flag.
  EXPECT_EQ(t[4], "CODE_055,,VARCHAR2,10,,,,");
  EXPECT_NE(std::find(t.begin(), t.end(), "COTXL055,U,INTEGER,6,0,,,"), t.end());
  // The first definition of the transfer file is always the POPRAVI field.
  EXPECT_EQ(dlg.prAStr[0].polje, "POPRAVI");
}

// UPD can only be set together with PR, and PR can only be cleared together with UPD.
TEST_F(NastaviTest, TogglesAndTheAutomaticColumnOutsideTheKey) {
  dlg.cbTabele.setText("KR031ORG");
  dlg.cbTabeleChange();
  using U = UrejevalnikStrukture;
  const int sifra = vrstica(dlg, "SIFRA031"), desc = vrstica(dlg, "DESC_031");
  dlg.sgColClick(U::kUPD, sifra);  // UPD on a row that does not travel makes it travel
  EXPECT_EQ(dlg.sgCol.cell(U::kPR, sifra), "+");
  dlg.sgColClick(U::kPR, desc);  // clearing PR clears UPD
  EXPECT_EQ(dlg.sgCol.cell(U::kUPD, desc), " ");
  dlg.sgColClick(U::kKolona, desc);  // other columns and the heading row are ignored
  dlg.sgColClick(U::kPR, 0);
  EXPECT_EQ(dlg.sgCol.cell(U::kPR, 0), "PR");
  // A key column cannot be the numbered one: the choice is refused with a message, emptied, and
  // the statement box is hidden.
  dlg.cbAuto.setText("CODE_031");
  dlg.cbAutoExit();
  EXPECT_TRUE(stran.ui.shown("Polje za automatsko številčenje ne sme biti v ključu !"));
  EXPECT_EQ(dlg.cbAuto.text(), "");
  EXPECT_FALSE(dlg.meAuto.visible());
}

TEST_F(NastaviTest, SavingWritesTheFileAndTheTransferFileAndOpensBack) {
  stran.kvt->currSaveDir = dir + "/";
  dlg.cbTabele.setText("KA116PAL");
  dlg.cbTabeleChange();
  using U = UrejevalnikStrukture;
  const int r = vrstica(dlg, "SIFRA031");
  // Giving SIFRA031 a reference to KR031ORG makes composing try to open that table's transfer
  // file. When it cannot, the user is told to prepare that table first.
  dlg.sgCol.setCell(U::kOdvKolona, r, "CODE_031");
  dlg.sgCol.setCell(U::kOdvTabela, r, "KR031ORG");
  dlg.btPripraviClick();
  EXPECT_TRUE(stran.ui.shown("NE MOREM ODPRETI tabele: KR031ORG"));
  EXPECT_TRUE(stran.ui.shown("Pripravi tabelo KR031ORG s poljem CODE_031"));
  stran.ui.fileAnswers = {std::nullopt};  // the save dialog is cancelled: the transfer file is still created
  dlg.btShraniClick();
  EXPECT_TRUE(stran.ui.shown("OPOZORILO :\r\n\r\nPotrebno je kreirati Master/Detail tabele :\r\n\r\nKR031ORG\r\n\r\n"));
  // The transfer file holds POPRAVI and the five structure columns, with SIFRA031 as C10.
  EXPECT_EQ(polja(dir + "/KA116PAL"), (std::vector<std::string>{"POPRAVI=C1,0", "CODE_116=C10,0", "DESC_116=C60,0",
                                                               "SERV_116=C10,0", "STAT_116=C1,0", "SIFRA031=C10,0"}));
  // A cancelled save leaves the dialog open; a chosen path closes it.
  EXPECT_FALSE(dlg.zaprt());
  stran.ui.fileAnswers = {dir + "/KA116PAL.str"};
  dlg.btShraniClick();
  EXPECT_TRUE(dlg.zaprt());
  const auto saved = beriVrstice(dir + "/KA116PAL.str");
  EXPECT_EQ(saved, dlg.meStr.lines());
  EXPECT_EQ(saved.back(), "SIFRA031,U,INTEGER,10,0,,CODE_031,KR031ORG");

  // The detail box is checked before opening; opening the file clears it and sets the shared
  // struktura.tabela.
  general::TfmNastavi drugi(*stran.kvt, *stran.sp);
  stran.sp->tabPrSplosne.cbDetail.setChecked(true);
  stran.ui.fileAnswers = {dir + "/KA116PAL.str"};
  drugi.spOpenFileClick();
  EXPECT_EQ(drugi.cbUpor.text(), "OMRA");
  EXPECT_EQ(drugi.cbTabele.text(), "KA116PAL");
  EXPECT_EQ(drugi.meKljuc.lines(), std::vector<std::string>{"CODE_116 VARCHAR2"});
  EXPECT_EQ(drugi.cbAuto.text(), "SIFRA116");
  // There are six rows: the heading and the five structure columns, with SIFRA031 in row 5.
  EXPECT_EQ(drugi.sgCol.rowCount(), 6);
  EXPECT_EQ(drugi.sgCol.cell(U::kOdvTabela, 5), "KR031ORG");
  EXPECT_EQ(stran.sp->struktura.tabela, "OMRA.KA116PAL");
  EXPECT_FALSE(stran.sp->tabPrSplosne.cbDetail.checked());
}

// The master/detail editor has a six-column grid. Its composed text has no KLJUC or AUTO lines,
// and every column is flagged U.
TEST_F(NastaviTest, MasterDetailEditor) {
  stran.kvt->currSaveDir = dir + "/";
  general::TfmNastMast m(*stran.kvt, *stran.sp);
  m.FormCreate();
  m.cbUpor.setText("OMRA");
  m.cbUporChange();
  m.cbTabeleEnter();
  m.cbTabele.setText("PO011HC0");
  m.cbTabeleChange();
  EXPECT_EQ(m.sgCol.colCount(), 6);
  m.btPripraviClick();
  EXPECT_EQ(m.meStr.lines(), (std::vector<std::string>{"TABELA=OMRA.PO011HC0", "STRUKTURA", "IDPO_011,U,INTEGER,10,,,,",
                                                       "SIFRA023,U,INTEGER,10,,,,", "SIFRA055,U,INTEGER,10,,,,",
                                                       "ORDIN011,U,INTEGER,6,,,,", "CARD_011,U,INTEGER,6,,,,",
                                                       "INF__011,U,VARCHAR2,60,,,,", "STAT_011,U,CHAR,1,,,,",
                                                       "USER_CRE,U,VARCHAR2,30,,,,", "DATUMCRE,U,DATE,10,,,,"}));
  stran.ui.fileAnswers = {dir + "/PO011HC0.mst"};
  m.btShraniClick();
  // The file has exactly the nine structure columns with no POPRAVI field, and DATE becomes D8 as
  // in prirediTipMst.
  const auto f = polja(dir + "/PO011HC0");
  ASSERT_EQ(f.size(), 9u);
  EXPECT_EQ(f[0], "IDPO_011=C10,0");
  EXPECT_EQ(f.back(), "DATUMCRE=D8,0");
}

}  // namespace
