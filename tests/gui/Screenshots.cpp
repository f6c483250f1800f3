// velaris_gui_screenshots DIR: renders the desktop program's windows into PNG files in DIR, on a sample site
// (served database, a transfer file of departments), for docs/screenshots/. Run it under a real X server:
//   xvfb-run -a -s "-screen 0 1280x800x24" build/tests/gui/velaris_gui_screenshots docs/screenshots
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>

#include <iostream>

#include "GuiSite.h"
#include "connect/connOn.h"
#include "core/ADialogs.h"
#include "general/Nastavi.h"
#include "gui/ConnectDialog.h"
#include "gui/DbfWindow.h"
#include "gui/MessageForm.h"
#include "gui/StructureEditor.h"

using namespace guitest;

namespace {

bool save(QWidget* w, const QString& dir, const char* name) {
  w->raise();
  w->activateWindow();
  QTest::qWait(150);
  const QString path = dir + "/" + name;
  if (!w->grab().save(path)) {
    std::cerr << "cannot write " << path.toStdString() << "\n";
    return false;
  }
  std::cout << path.toStdString() << "\n";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::cerr << "usage: velaris_gui_screenshots DIR\n";
    return 2;
  }
  if (QStyleFactory::keys().contains("Fusion")) QApplication::setStyle("Fusion");
  const QString dir = QString::fromLocal8Bit(argv[1]);
  bool ok = true;

  Site site;
  site.window->resize(820, 560);
  if (!site.showAndLogOn()) {
    std::cerr << "the login did not work out\n";
    return 1;
  }
  // Three departments exist already, one of them described differently: the refresh finds new and changed rows.
  site.execute("insert into omra.kr031org (sifra031, code_031, desc_031, stat_031) values (1, 'D0001', 'Oddelek 1', '1')");
  site.execute("insert into omra.kr031org (sifra031, code_031, desc_031, stat_031) values (2, 'D0002', 'Oddelek št. 2', '1')");
  site.writeDepartments(12);
  ok &= save(site.window.get(), dir, "main-window.png");

  // The login dialog as it opens, the user and database filled from the settings.
  {
    connect::TfmConnectOn model(*site.kvt);
    model.edUser.setText("OMRA");
    model.edPassword.setText("password");
    model.cbDatabases.setText("SOURCE");
    gui::ConnectDialog dialog(model, site.window.get());
    dialog.setModal(false);
    dialog.show();
    ok &= QTest::qWaitForWindowExposed(&dialog);
    ok &= QTest::qWaitFor([&] { return dialog.findChild<QComboBox*>("cbDatabases")->count() > 0; }, 5000);
    ok &= save(&dialog, dir, "login.png");
    dialog.hide();
  }

  // The general refresh page after a run (the closing question answered No).
  site.window->menuItem("mmOsvSplosne")->trigger();
  QWidget* page = site.window->currentPage();
  site.ui.fileAnswers.push_back(site.prenos + "KR031ORG.str");
  page->findChild<QPushButton*>("sbOsvGetStr")->click();
  {
    ModalDriver driver;
    driver.add(clickMessageButton("No"));
    page->findChild<QPushButton*>("btOsSplosno")->click();
    if (!QTest::qWaitFor([&] { return driver.done(); }, 20000)) ok = false;
  }
  ok &= save(site.window.get(), dir, "general-refresh.png");

  // The code lists: prepared on the site from three lists, then two values removed and one header and one value
  // described differently, so the refresh from the page finds new and changed records.
  const char* lists[][2] = {{"ZK", "Zdravstvena kartica"}, {"P1", "Plačniki"}, {"G34", "Vrste vzorcev"}};
  int id = 1;
  for (const auto& l : lists) {
    site.execute(std::string("insert into omra.ka000hed (sifra000, dol__000, desc_000, type_000, stat_000) values ('") +
             l[0] + "', 10, '" + l[1] + "', 'S', '1')");
    for (int v = 1; v <= 4; ++v)
      site.execute("insert into omra.kg000ss0 (id___000, sifra000, kljuc000, opis_000, stat_000) values (" +
               std::to_string(id++) + ", '" + l[0] + "', 'K" + std::to_string(v) + "', 'Vrednost " +
               std::to_string(v) + "', '1')");
  }
  site.window->menuItem("mmPripraviSKS")->trigger();
  site.window->currentPage()->findChild<QPushButton*>("btPripravaSKS")->click();
  site.execute("delete from omra.kg000ss0 where sifra000 = 'P1' and rtrim(kljuc000) in ('K3', 'K4')");
  site.execute("update omra.ka000hed set desc_000 = 'Vzorci' where sifra000 = 'G34'");
  site.execute("update omra.kg000ss0 set opis_000 = 'Stara vrednost' where sifra000 = 'ZK' and rtrim(kljuc000) = 'K1'");
  site.window->menuItem("mmOsveziSKS")->trigger();
  {
    ModalDriver driver;
    driver.add(clickMessageButton("No"));
    site.window->currentPage()->findChild<QPushButton*>("btOsveziSKS")->click();
    if (!QTest::qWaitFor([&] { return driver.done(); }, 20000)) ok = false;
  }
  // The refresh ends on the idle page; its counters stay on the code-list page.
  site.kvt->showPage(sets::kTabOsveziSKS);
  ok &= save(site.window.get(), dir, "code-list-refresh.png");

  site.kvt->showPage(app::TfmKVT::kTabNastavi);
  ok &= save(site.window.get(), dir, "settings.png");

  // The DBF browse window on the departments' transfer file.
  {
    gui::DbfWindow* browse = site.window->dbfWindow();
    ok &= browse->open(site.prenos + "KR031ORG.DBF");
    browse->setModal(false);
    browse->show();
    ok &= QTest::qWaitForWindowExposed(browse);
    browse->goToRow(2);
    ok &= save(browse, dir, "dbf-browse.png");
    browse->hide();
    browse->closeFile();
  }

  // The structure editor on the departments' table, then the file it composed.
  {
    general::TfmNastavi model(*site.kvt, site.kvt->splosno);
    model.FormCreate();
    model.cbUpor.setText("OMRA");
    model.cbUporExit();
    model.cbTabeleEnter();
    model.cbTabele.setText("KR031ORG");
    model.cbTabeleChange();
    gui::StructureEditor editor(model, &model, site.window.get());
    editor.setModal(false);
    editor.show();
    ok &= QTest::qWaitForWindowExposed(&editor);
    ok &= save(&editor, dir, "structure-editor.png");
    model.btPripraviClick();
    ok &= save(&editor, dir, "structure-editor-file.png");
    editor.hide();
  }

  // Every other page as it opens.
  site.window->menuItem("mmPriprSplosno")->trigger();
  ok &= save(site.window.get(), dir, "page-tabPrSplosne.png");
  for (const char* name : {"tabPripravaSKS", "tabPripravaObr", "tabOsveziOBR", "tabPripravaParametri",
                           "tabOsveziParametri", "tabPrGrupe", "tabOsveziGrupe", "tabPrPalete", "tabOsvPal",
                           "tabPrAnaMedHC", "tabOsveziAnaMedHC", "tabPripr023", "TabOsvezi023", "tabHelp"}) {
    site.kvt->showPage(name);
    ok &= save(site.window.get(), dir, (std::string("page-") + name + ".png").c_str());
  }

  // The message dialog with the closing question of a refresh.
  {
    const core::MessageDialog model = core::buildMessageDialog(
        "velaris", "Konec osveževanja tabele OMRA.KR031ORG.       PREGLED?\r\n", core::MsgDlgType::mtInformation,
        core::mbYes | core::mbNo);
    gui::MessageForm form(model, site.window.get());
    form.setModal(false);
    form.show();
    ok &= QTest::qWaitForWindowExposed(&form);
    ok &= save(&form, dir, "message.png");
  }
  return ok ? 0 : 1;
}
