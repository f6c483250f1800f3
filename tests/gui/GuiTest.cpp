// The desktop front end driven as a person would: the login dialog (a failed and a successful login, the
// automatic connect of a scheduled run), the message dialog answering a Yes/No question, and the general
// refresh page run by its button with its counters read from the widgets, stopped by "Prekini"; the report-form
// and parameter pages prepared and refreshed by their buttons.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <fstream>
#include <sstream>

#include "GuiSite.h"
#include "base/Ini.h"
#include "dbf/XBase1.h"
#include "gui/MessageForm.h"
#include "tools/TransferTemplates.h"

using namespace guitest;


// QtTest runs each private slot as a separate test. messageDialogAnswersTheQuestion_data supplies
// the rows for messageDialogAnswersTheQuestion. Every test builds its own Site.
class GuiTest : public QObject {
  Q_OBJECT

 private slots:
  void failedLoginKeepsTheDialogAndEndsTheProgram();
  void loginOpensTheMenusAndSetsTheCaption();
  void scheduledRunConnectsByItselfAndCloses();
  void messageDialogAnswersTheQuestion_data();
  void messageDialogAnswersTheQuestion();
  void generalRefreshFromItsPage();
  void prekiniStopsARefreshOfManyRecords();
  void paletteInitialisationTextIsEditedOnItsPage();
  void analysisDefinitionsFromTheirPages();
  void reportFormsPreparedAndRefreshedFromTheirPages();
  void parametersPreparedAndRefreshedFromTheirPages();
  void groupsPreparedAndRefreshedFromTheirPages();
};

// The steps must match in order: a wrong password, then the refusal message, then the dialog
// again, where Exit is pressed.
void GuiTest::failedLoginKeepsTheDialogAndEndsTheProgram() {
  Site site;
  ModalDriver driver;
  bool menusClosedBefore = false;
  std::string refused;
  driver.add([&](QWidget* modal) {
    if (modal->objectName() != "TfmConnectOn") return false;
    auto* databases = child<QComboBox>(modal, "cbDatabases");
    if (databases->count() == 0) return false;  // not activated yet
    // The menu state is read while the login dialog is up, before any connection exists.
    menusClosedBefore = !site.window->menuItem("mmOsvezevanje")->isEnabled();
    QTest::keyClicks(child<QLineEdit>(modal, "edPassword"), "WRONG");
    auto* connectButton = child<QPushButton>(modal, "btConnect");
    // The click is posted so this step is finished and popped before the refusal message opens its
    // own event loop. Otherwise the message would be offered to this same step.
    post([connectButton] { QTest::mouseClick(connectButton, Qt::LeftButton); });
    return true;
  });
  // The refusal text is captured for the comparison below.
  driver.add(acknowledgeMessage(&refused));
  driver.add([&](QWidget* modal) {
    // The dialog stays open after a refused login; the person gives up.
    if (modal->objectName() != "TfmConnectOn") return false;
    auto* exitButton = child<QPushButton>(modal, "btExit");
    post([exitButton] { QTest::mouseClick(exitButton, Qt::LeftButton); });
    return true;
  });
  site.window->show();
  QTRY_VERIFY_WITH_TIMEOUT(driver.done(), 20000);
  // Exit from the login dialog hides the main window.
  QTRY_VERIFY(!site.window->isVisible());
  QVERIFY(menusClosedBefore);
  QCOMPARE(refused, std::string("NEDOVOLJEN DOSTOP"));
  QVERIFY(!site.kvt->osOracle.connected());
  QVERIFY(site.kvt->zaprto());
  QCOMPARE(site.kvt->currServer, std::string("SOURCE"));
}

// Logs on through the dialog with "Shrani nastavitev" checked, then checks the window caption, the
// menus and the saved settings file.
void GuiTest::loginOpensTheMenusAndSetsTheCaption() {
  Site site;
  ModalDriver driver;
  QString shownUser, shownServer;
  driver.add([&](QWidget* modal) {
    if (modal->objectName() != "TfmConnectOn") return false;
    auto* databases = child<QComboBox>(modal, "cbDatabases");
    if (databases->count() == 0) return false;
    shownUser = child<QLineEdit>(modal, "edUser")->text();
    shownServer = databases->currentText();
    // keyClicks types the characters as key events, as a person would.
    QTest::keyClicks(child<QLineEdit>(modal, "edPassword"), testsupport::kOmraPassword);
    child<QCheckBox>(modal, "cbShraniNastavitev")->setChecked(true);
    post([modal] { QTest::keyClick(modal, Qt::Key_Return); });  // "Prijava" is the default button
    return true;
  });
  site.window->show();
  QTRY_VERIFY_WITH_TIMEOUT(driver.done(), 20000);
  QTRY_VERIFY(site.kvt->osOracle.connected());
  QCOMPARE(shownUser, QString("OMRA"));
  QCOMPARE(shownServer, QString("SOURCE"));
  QVERIFY(site.window->isVisible());
  QVERIFY(site.window->menuItem("mmOsvezevanje")->isEnabled());
  QVERIFY(site.window->menuItem("mmPriprava")->isEnabled());
  // Every task has its item, and every item shown can be chosen.
  for (QMenu* menu : site.window->menuBar()->findChildren<QMenu*>())
    for (QAction* item : menu->actions())
      if (!item->isSeparator() && item->isVisible())
        QVERIFY2(item->isEnabled(), qPrintable(menu->title() + " → " + item->text()));
  // The caption holds the version and program date passed in KvtOptions by Site, followed by the
  // server.
  QCOMPARE(site.window->windowTitle(),
           QString::fromStdString("OSVEŽEVANJE TABEL     Ver.9.9 (01.01.2026)        SOURCE"));
  // "Shrani nastavitev" wrote the login, never the password.
  const std::string ini = testsupport::readAll(site.ini);
  // The settings file holds xxxxx in place of the password, and the real password appears nowhere
  // in it.
  QVERIFY(ini.find("CURR_PASSWORD=xxxxx") != std::string::npos);
  QVERIFY(ini.find(testsupport::kOmraPassword) == std::string::npos);
  // seen has one entry, the login dialog, so no message appeared during the login.
  QCOMPARE(driver.seen.size(), std::size_t(1));  // no message on the way
}

void GuiTest::scheduledRunConnectsByItselfAndCloses() {
  // A scheduled call: the login dialog connects by itself after its timer, the auto-start timer runs the
  // script, and the window closes at its end, with nobody touching anything.
  Site site({}, {}, "CONNECT OMRA OMRA_SAMPLE SOURCE\r\nSQL \"insert into scen_t values ('desktop')\"\r\n");
  // With no steps, the driver only records modal windows in seen.
  ModalDriver driver;  // only watches
  site.window->show();
  // Nothing is clicked; the window hides by itself when the script ends.
  QTRY_VERIFY_WITH_TIMEOUT(!site.window->isVisible(), 20000);
  QVERIFY(site.kvt->zaprto());
  QCOMPARE(site.kvt->napakeTeka(), 0);
  QCOMPARE(site.sql("select kdo from omra.scen_t"), std::string("desktop"));
  // The login dialog is the only modal window that appeared.
  QCOMPARE(driver.seen, std::vector<std::string>{"TfmConnectOn"});
  QVERIFY(site.window->windowTitle().endsWith("OMRA@SOURCE"));
}

void GuiTest::messageDialogAnswersTheQuestion_data() {
  // Each row gives a button bitmask, the action to take and the expected result. For example,
  // mbOK|mbCancel|mbNo with Esc expects mrCancel.
  QTest::addColumn<unsigned>("buttons");
  QTest::addColumn<QString>("action");  // a button's object name, "Esc" or "Enter"
  QTest::addColumn<int>("result");
  QTest::newRow("Ne clicked") << unsigned(core::mbYes | core::mbNo) << "No" << core::mrNo;
  QTest::newRow("Da clicked") << unsigned(core::mbYes | core::mbNo) << "Yes" << core::mrYes;
  QTest::newRow("Esc presses Ne") << unsigned(core::mbYes | core::mbNo) << "Esc" << core::mrNo;
  QTest::newRow("Enter presses Da") << unsigned(core::mbYes | core::mbNo) << "Enter" << core::mrYes;
  QTest::newRow("Esc presses Prekliči") << unsigned(core::mbOK | core::mbCancel | core::mbNo) << "Esc" << core::mrCancel;
  QTest::newRow("Enter presses OK") << unsigned(core::mbYes | core::mbOK | core::mbRetry) << "Enter" << core::mrOk;
  QTest::newRow("Popravi answers Retry") << unsigned(core::mbPopravi | core::mbIgnore) << "Popravi" << core::mrRetry;
}

// AMessageDlg opens the MessageForm modally. The driver's step runs inside its exec, and the
// answer is returned here once the step closes it.
void GuiTest::messageDialogAnswersTheQuestion() {
  QFETCH(unsigned, buttons);
  QFETCH(QString, action);
  QFETCH(int, result);
  Site site;
  ModalDriver driver;
  QStringList captions;
  QString title;
  bool onTop = false, hasIcon = false;
  driver.add([&](QWidget* modal) {
    if (modal->objectName() != "MessageForm") return false;
    title = modal->windowTitle();
    // The window flags are masked to a bool: true only if the stay-on-top hint is set.
    onTop = modal->windowFlags() & Qt::WindowStaysOnTopHint;
    hasIcon = modal->findChild<QLabel*>("Image") != nullptr;
    // Captions are collected in findChildren order, and the lists expected below depend on that
    // order.
    for (auto* b : modal->findChildren<QPushButton*>()) captions << b->text();
    if (action == "Esc") QTest::keyClick(modal, Qt::Key_Escape);
    else if (action == "Enter") QTest::keyClick(modal, Qt::Key_Return);
    else child<QPushButton>(modal, action.toLatin1().constData())->click();  // nothing modal follows
    return true;
  });
  const int answer = site.kvt->AMessageDlg("Direktorij c:\\x ne obstaja!       Generiraj ?", core::MsgDlgType::mtWarning,
                                           buttons);
  QCOMPARE(answer, result);
  QCOMPARE(title, QString("velaris"));
  QVERIFY(onTop);
  QVERIFY(hasIcon);
  // Captions are checked only for the two button sets with a fixed list.
  if (buttons == unsigned(core::mbYes | core::mbNo)) QCOMPARE(captions, QStringList({"&Da", "&Ne"}));
  if (buttons == unsigned(core::mbOK | core::mbCancel | core::mbNo))
    QCOMPARE(captions, QStringList({"&Ne", "&OK", "&Prekliči"}));
}

// Refreshes three departments from the general page with the structure file, checking the page
// before the run, the counters afterwards, the closing question, the result window and the table.
void GuiTest::generalRefreshFromItsPage() {
  Site site;
  QVERIFY(site.showAndLogOn());
  site.writeDepartments(3);

  site.window->menuItem("mmOsvSplosne")->trigger();
  QWidget* page = site.window->currentPage();
  QCOMPARE(page->objectName(), QString("tabOsSplosno"));

  // The answer is queued before the click because sbOsvGetStr asks for the structure file through
  // openFileDialog.
  site.ui.fileAnswers.push_back(site.prenos + "KR031ORG.str");
  QTest::mouseClick(child<QPushButton>(page, "sbOsvGetStr"), Qt::LeftButton);
  QCOMPARE(child<QGroupBox>(page, "gbOsvOst")->title(), QString("OMRA.KR031ORG"));
  QCOMPARE(child<QLineEdit>(page, "edOsvFile")->text(), QString::fromStdString(site.prenos + "KR031ORG.str"));
  QVERIFY(child<QLineEdit>(page, "edOsvKljuc")->text().contains("CODE_031"));
  QVERIFY(child<QPushButton>(page, "btOsSplosno")->isEnabled());
  // Before a run only the start button is enabled; Prekini is not.
  QVERIFY(!child<QPushButton>(page, "btOsvPrekini")->isEnabled());

  ModalDriver driver;
  std::string question;
  std::vector<std::string> result;
  // "Yes" to the closing question opens the result window, so closeResultWindow must follow as the
  // second step.
  driver.add(clickMessageButton("Yes", &question));
  driver.add(closeResultWindow(&result));
  QTest::mouseClick(child<QPushButton>(page, "btOsSplosno"), Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(driver.done(), 20000);

  QCOMPARE(child<QLineEdit>(page, "edOsSplStevec")->text(), QString("3"));
  QCOMPARE(child<QLineEdit>(page, "edOsSplNovih")->text(), QString("3"));
  QCOMPARE(child<QLineEdit>(page, "edOsSplInsert")->text(), QString("3"));
  // An empty field stands where nothing was corrected or failed.
  QCOMPARE(child<QLineEdit>(page, "edOsSplPopr")->text(), QString(""));
  QCOMPARE(child<QLineEdit>(page, "edOsSplError")->text(), QString(""));
  QCOMPARE(question, std::string("Konec osveževanja tabele OMRA.KR031ORG.       PREGLED?"));
  QVERIFY(!result.empty());
  QCOMPARE(result.front(), std::string("TABELA :OMRA.KR031ORG"));
  // The helper joins the rows with '|', so three rows give three codes.
  QCOMPARE(site.sql("select code_031 from omra.kr031org order by code_031"), std::string("D0001|D0002|D0003"));
  QVERIFY(child<QPushButton>(page, "btOsSplosno")->isEnabled());
  QVERIFY(!child<QPushButton>(page, "btOsvPrekini")->isEnabled());
}

void GuiTest::prekiniStopsARefreshOfManyRecords() {
  constexpr int kRecords = 1500;
  Site site;
  QVERIFY(site.showAndLogOn());
  // 1500 records make the run long enough for the stop to land partway through.
  site.writeDepartments(kRecords);
  // generalRefreshPage opens the page and chooses the departments' structure file.
  QWidget* page = site.generalRefreshPage();

  // Once the counter shows 200 records, the person presses "Prekini" (the click is queued and happens the next
  // time the refresh lets events through).
  auto* counter = child<QLineEdit>(page, "edOsSplStevec");
  auto* stop = child<QPushButton>(page, "btOsvPrekini");
  bool pressed = false, stopWasEnabled = false, menusOpenDuringRun = false;
  // The action reads the button and menu state while the refresh is still running, then presses
  // Prekini. The locals it captures live until the end of the test.
  whenCounterReaches(counter, 200, pressed, [&] {
    stopWasEnabled = stop->isEnabled();
    menusOpenDuringRun = site.window->menuBar()->isEnabled();
    QTest::mouseClick(stop, Qt::LeftButton);
  });
  ModalDriver driver;
  std::string question;
  // "No" skips the result window, so only one step is needed.
  driver.add(clickMessageButton("No", &question));
  QTest::mouseClick(child<QPushButton>(page, "btOsSplosno"), Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(driver.done(), 60000);

  QVERIFY(pressed);
  QVERIFY(stopWasEnabled);
  QVERIFY(menusOpenDuringRun);
  const int read = counter->text().toInt();
  // A count of at least 200 and below 1500 shows the run stopped partway.
  QVERIFY2(read >= 200 && read < kRecords, qPrintable(counter->text()));
  // What the page says was added is what the table holds: the run stopped cleanly between records.
  const int added = child<QLineEdit>(page, "edOsSplInsert")->text().toInt();
  QVERIFY(added > 0 && added <= read);
  QCOMPARE(site.sql("select count(*) from omra.kr031org"), std::to_string(added));
  QVERIFY(question.find("PREGLED?") != std::string::npos);
  // The summary is written however the run ended: the log line and the run-log row.
  const std::string log = testsupport::readAll(site.kvt->imeLogDatoteke());
  QVERIFY2(log.find("REFRESH: OMRA  OMRA.KR031ORG  INS:" + std::to_string(added)) != std::string::npos, log.c_str());
  // Exactly one run-log row exists for this table after the stopped run.
  QCOMPARE(site.sql("select count(*) from ardo_util.ardo_kvt where vrstakvt='OMRA.KR031ORG'"), std::string("1"));
  QVERIFY(!site.window->taskRunning());
  // After the stop, no task is running and the menu bar is enabled again.
  QVERIFY(site.window->menuBar()->isEnabled());
}

void GuiTest::paletteInitialisationTextIsEditedOnItsPage() {
  Site site;
  QVERIFY(site.showAndLogOn());
  // The file is written in CP1250 with CRLF. The page shows it with '\n' line ends and no trailing
  // newline.
  testsupport::writeCp1250(site.prenos + "xp_palet.str", "###\r\nP1\r\n");
  site.window->menuItem("mmPrPalete")->trigger();
  QWidget* page = site.window->currentPage();
  QCOMPARE(page->objectName(), QString("tabPrPalete"));
  auto* editor = child<QPlainTextEdit>(page, "mePalInit");
  QCOMPARE(editor->toPlainText(), QString("###\nP1"));
  QVERIFY(!editor->isReadOnly());

  editor->setPlainText(QStringLiteral("###\nP2 STORITVE\nŠifra"));
  // Editing the widget updates kvt's mePalInit lines right away, so three lines are there before
  // saving.
  QCOMPARE(site.kvt->palete.tabPrPalete.mePalInit.lines().size(), size_t(3));
  QTest::mouseClick(child<QPushButton>(page, "btPrPalShr"), Qt::LeftButton);
  // Saving writes CP1250 with CRLF line ends and a final CRLF. QTRY_COMPARE waits until the file
  // holds that text.
  QTRY_COMPARE(testsupport::readAll(site.prenos + "xp_palet.str"), std::string("###\r\nP2 STORITVE\r\n\x8aifra\r\n"));

  // Without the installation's transfer files the prepare says which one it cannot open.
  ModalDriver driver;
  std::string message;
  driver.add(acknowledgeMessage(&message));
  // The prepare reports through a message box, which the driver acknowledges and captures.
  QTest::mouseClick(child<QPushButton>(page, "btPrPal"), Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(driver.done(), 20000);
  QCOMPARE(message, std::string("NE MOREM ODPRETI tabele: xp116pal.dbf"));
  // The button is enabled again after the failed prepare.
  QVERIFY(child<QPushButton>(page, "btPrPal")->isEnabled());
}

void GuiTest::analysisDefinitionsFromTheirPages() {
  Site site;
  QVERIFY(site.showAndLogOn());
  site.window->menuItem("AnalizemedpodatkovPrip")->trigger();
  QWidget* page = site.window->currentPage();
  QCOMPARE(page->objectName(), QString("tabPrAnaMedHC"));
  QCOMPARE(child<QLineEdit>(page, "edAHCFilter")->text(), QString("%"));
  QVERIFY(child<QCheckBox>(page, "cbAHCUpdate")->isChecked());
  QTest::mouseClick(child<QPushButton>(page, "btAHCPriprava"), Qt::LeftButton);
  // The prepare writes I_XML_X03.DBT into the transfer directory. Both checks wait because the
  // task finishes through the event loop.
  QTRY_VERIFY(std::ifstream(site.prenos + "I_XML_X03.DBT").good());
  QTRY_VERIFY(child<QPushButton>(page, "btAHCPriprava")->isEnabled());

  site.window->menuItem("mmAnalizemedpodatkovOsv")->trigger();
  page = site.window->currentPage();
  QCOMPARE(page->objectName(), QString("tabOsveziAnaMedHC"));
  ModalDriver driver;
  std::string message;
  driver.add(acknowledgeMessage(&message));
  QTest::mouseClick(child<QPushButton>(page, "btAHCOsvezi"), Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(driver.done(), 20000);
  // The refresh ends with a plain message box, not a MessageForm question.
  QCOMPARE(message, std::string("Konec osveževanja !"));
  QCOMPARE(child<QLineEdit>(page, "ed908Vseh")->text(), QString(""));
  QVERIFY(child<QPushButton>(page, "btAHCOsvezi")->isEnabled());
  QCOMPARE(testsupport::readAll(site.prenos + "rezultati/ANALIZEHC.rez"), std::string("ANALIZE MED.PODATKOV (PR908CXR,I_XML_X03)\r\n"));
  // The single run-log row: its vrstakvt followed by its napakekvt value.
  QCOMPARE(site.sql("select vrstakvt||napakekvt from ardo_util.ardo_kvt"), std::string("MEDANALIZEN"));
}

// The report forms through their pages: prepare one form with two fields, lose one field, refresh; the page's
// counters, the closing question and the result window; a filter that is not a list of numbers is refused.
void GuiTest::reportFormsPreparedAndRefreshedFromTheirPages() {
  Site site;
  QVERIFY(site.showAndLogOn());
  // Form 5 gets two fields, 51 and 52, in the program's own session.
  site.execute("INSERT INTO omra.ka900rep (sifra900, desc_900, stat_900) VALUES (5, 'Izvid', '1')");
  site.execute("INSERT INTO omra.ka901rat (sifra900, sifra901, desc_901, ordin901, stat_901) VALUES (5, 51, 'Ime', 1, '1')");
  site.execute("INSERT INTO omra.ka901rat (sifra900, sifra901, desc_901, ordin901, stat_901) VALUES (5, 52, 'Datum', 2, '1')");

  site.window->menuItem("mmPripraviOBR")->trigger();
  QWidget* prepare = site.window->currentPage();
  QCOMPARE(prepare->objectName(), QString("tabPripravaObr"));
  // The counters are compared without waiting, so the prepare has filled them by the time the
  // click returns.
  QTest::mouseClick(child<QPushButton>(prepare, "btPripraviObr"), Qt::LeftButton);
  QCOMPARE(child<QLineEdit>(prepare, "ed900PrObr")->text(), QString("1"));
  QCOMPARE(child<QLineEdit>(prepare, "ed901PrObr")->text(), QString("2"));

  // With field 52 gone, the refresh must insert it again, which edIns901 then shows as 1.
  site.execute("DELETE FROM omra.ka901rat WHERE sifra901=52");
  site.window->menuItem("mmOsveziOBR")->trigger();
  QWidget* page = site.window->currentPage();
  QCOMPARE(page->objectName(), QString("tabOsveziOBR"));
  // The path field starts from currSaveDir.
  QCOMPARE(child<QLineEdit>(page, "edPotOBR")->text(), QString::fromStdString(site.kvt->currSaveDir));
  ModalDriver driver;
  std::string question;
  std::vector<std::string> result;
  driver.add(clickMessageButton("Yes", &question));
  driver.add(closeResultWindow(&result));
  QTest::mouseClick(child<QPushButton>(page, "btOsveziOBR"), Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(driver.done(), 20000);
  QCOMPARE(child<QLineEdit>(page, "edSt900")->text(), QString("1"));
  QCOMPARE(child<QLineEdit>(page, "edSt901")->text(), QString("2"));
  QCOMPARE(child<QLineEdit>(page, "edIns901")->text(), QString("1"));
  QCOMPARE(child<QLineEdit>(page, "edErr901")->text(), QString(""));
  QCOMPARE(question, std::string("Konec osveževanja OBRAZCEV .       PREGLED?"));
  // The result window holds exactly these two lines.
  QCOMPARE(result, (std::vector<std::string>{"OBRAZCI (KA900REP,KA901RAT,KA902RPR)", "NOVO(901): 5  2"}));
  // Both fields are back, in ordin901 order.
  QCOMPARE(site.sql("select desc_901 from omra.ka901rat where sifra900=5 order by ordin901"), std::string("Ime|Datum"));
  QVERIFY(child<QPushButton>(page, "btOsveziOBR")->isEnabled());

  site.window->menuItem("mmPripraviOBR")->trigger();
  // The prepare page widget is reused after its menu item is triggered again, and a filter with
  // text that is not a number is set.
  child<QLineEdit>(prepare, "edFilterObr")->setText("5 or 1=1");
  ModalDriver refusal;
  std::string message;
  refusal.add(acknowledgeMessage(&message));
  QTest::mouseClick(child<QPushButton>(prepare, "btPripraviObr"), Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(refusal.done(), 20000);
  // The message must start with the refusal text (position 0), not merely contain it.
  QVERIFY2(message.find("Filter obrazcev mora biti seznam") == 0, message.c_str());
}

// The parameters through their pages: a new parameter with its value arrives, and the triggers are on again.
void GuiTest::parametersPreparedAndRefreshedFromTheirPages() {
  Site site;
  QVERIFY(site.showAndLogOn());
  site.execute("INSERT INTO omra.ka007par (sifra007, app__007, class007, attr_007, stat_007) VALUES (7, 'LAB', 'K', 'A', '1')");
  site.execute("INSERT INTO omra.pr107par (sifra107, sifra007, attr_007, val1_107, depen107, stat_107) VALUES (8, 7, 'A', 'v', '0000', '1')");
  site.window->menuItem("mmPripraviPARAM")->trigger();
  QWidget* prepare = site.window->currentPage();
  QCOMPARE(prepare->objectName(), QString("tabPripravaParametri"));
  QTest::mouseClick(child<QPushButton>(prepare, "btPripravaPar"), Qt::LeftButton);
  // The prepare counts the one value row.
  QCOMPARE(child<QLineEdit>(prepare, "ed107PrPar")->text(), QString("1"));

  // The values are deleted before the parameter rows they refer to through sifra007.
  site.execute("DELETE FROM omra.pr107par");
  site.execute("DELETE FROM omra.ka007par");
  site.window->menuItem("mmOsveziPARAM")->trigger();
  QWidget* page = site.window->currentPage();
  QCOMPARE(page->objectName(), QString("tabOsveziParametri"));
  ModalDriver driver;
  std::string question;
  driver.add(clickMessageButton("No", &question));
  // "No" to the closing question skips the result window.
  QTest::mouseClick(child<QPushButton>(page, "btOsveziParam"), Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(driver.done(), 20000);
  QCOMPARE(child<QLineEdit>(page, "edIns007")->text(), QString("1"));
  QCOMPARE(child<QLineEdit>(page, "edIns107")->text(), QString("1"));
  QCOMPARE(question, std::string("Konec osveževanja PARAMETROV .       PREGLED?"));
  // The join returns one row: the parameter's attribute and its value, restored.
  QCOMPARE(site.sql("select p.attr_007||'/'||v.val1_107 from omra.ka007par p, omra.pr107par v where v.sifra007=p.sifra007"),
           std::string("A/v"));
  // No trigger whose name starts with BT is left in any status other than ENABLED.
  QCOMPARE(site.sql("select count(*) from dba_triggers where trigger_name like 'BT%' and status<>'ENABLED'"), std::string("0"));
}

// Groups and activities through their pages: the initialisation text edited and saved on the prepare page,
// the prepare by its button; the refresh by its button with its counters read from the page, stopped by
// "Prekini" once the activities have begun, and run again to its end. Every trigger is on after each run.
void GuiTest::groupsPreparedAndRefreshedFromTheirPages() {
  constexpr int kActivities = 400;
  Site site;
  QVERIFY(site.showAndLogOn());
  std::ostringstream out, err;
  // createTransferTemplates writes its files into the transfer directory. Its output streams are
  // only collected.
  QVERIFY(velaris::tools::createTransferTemplates(site.prenos, out, err));
  site.execute("INSERT INTO omra.ka061grp (sifra061, code_061, desc_061, type_061, stat_061, datumipl) VALUES "
                  "(1, 'GA', 'Ambulanta A', 'A', '1', to_date('05.03.2024','DD.MM.YYYY'))");
  site.execute("INSERT INTO omra.ka061grp (sifra061, code_061, desc_061, type_061, stat_061, datumipl) VALUES "
                  "(2, 'GB', 'Ambulanta B', 'A', '1', to_date('05.03.2024','DD.MM.YYYY'))");
  {
    db::Query q(site.kvt->osOracle);
    // Both statements are prepared once with bound variables and run for each i. Activity i gets
    // code "AK<i>" and is linked to group 1.
    q.sqlAdd("INSERT INTO omra.ka060ak0 (sifra060, code_060, opis_060, stat_060, datumipl) VALUES (:k, :c, 'Pregled', "
             "'1', to_date('05.03.2024','DD.MM.YYYY'))");
    q.declareVariable("k", db::VarType::Integer);
    q.declareVariable("c", db::VarType::String);
    db::Query link(site.kvt->osOracle);
    // ":k" fills both idpo_061 and sifra060, so link i points at activity i.
    link.sqlAdd("INSERT INTO omra.po061grp (idpo_061, sifra061, sifra060) VALUES (:k, 1, :k)");
    link.declareVariable("k", db::VarType::Integer);
    for (int i = 1; i <= kActivities; ++i) {
      q.setVariable("k", i);
      q.setVariable("c", "AK" + std::to_string(i));
      q.execute();
      link.setVariable("k", i);
      link.execute();
    }
    // One commit covers all 800 inserts.
    site.kvt->osOracle.commit();
  }
  testsupport::writeCp1250(site.prenos + "xg_grupe.str", "###\r\nGA\r\n");

  site.window->menuItem("mmPripraviGrupe")->trigger();
  QWidget* prepare = site.window->currentPage();
  QCOMPARE(prepare->objectName(), QString("tabPrGrupe"));
  auto* editor = child<QPlainTextEdit>(prepare, "meGrupInit");
  QCOMPARE(editor->toPlainText(), QString("###\nGA"));
  QVERIFY(!editor->isReadOnly());
  // The edited text adds group GB, whose Š must reach the file as a single CP1250 byte.
  editor->setPlainText(QStringLiteral("###\nGA STORITVE\n*\n###\nGB Šola"));
  QTest::mouseClick(child<QPushButton>(prepare, "btShrGrupeInit"), Qt::LeftButton);
  QTRY_VERIFY2(testsupport::readAll(site.prenos + "xg_grupe.str") == std::string("###\r\nGA STORITVE\r\n*\r\n###\r\nGB \x8aola\r\n"),
               testsupport::readAll(site.prenos + "xg_grupe.str").c_str());
  {
    ModalDriver driver;
    std::string message;
    driver.add(acknowledgeMessage(&message));
    QTest::mouseClick(child<QPushButton>(prepare, "btPrGrupe"), Qt::LeftButton);
    // The prepare of 400 activities gets up to 60 s.
    QTRY_VERIFY_WITH_TIMEOUT(driver.done(), 60000);
    QCOMPARE(message, std::string("PRIPRAVA GRUP NAREJENA!"));
    QVERIFY(child<QPushButton>(prepare, "btPrGrupe")->isEnabled());
  }
  // The DBFs hold two groups, 400 activities and 400 links.
  QCOMPARE(dbfRecords(site.prenos + "xgk61grp.dbf"), std::uint32_t(2));
  QCOMPARE(dbfRecords(site.prenos + "xgk60ak0.dbf"), std::uint32_t(kActivities));
  QCOMPARE(dbfRecords(site.prenos + "xgo61grp.dbf"), std::uint32_t(kActivities));

  // The same installation receives them back after losing them.
  site.execute("DELETE FROM omra.po061grp");
  site.execute("DELETE FROM omra.ka060ak0");
  site.execute("DELETE FROM omra.ka061grp WHERE code_061='GB'");
  site.window->menuItem("mmOsveziGrupe")->trigger();
  QWidget* page = site.window->currentPage();
  QCOMPARE(page->objectName(), QString("tabOsveziGrupe"));
  auto* read = child<QLineEdit>(page, "edAktVseh");
  auto* stop = child<QPushButton>(page, "btGrupePrekini");
  bool pressed = false, stopWasEnabled = false;
  // Prekini is pressed once 50 activities have been read.
  whenCounterReaches(read, 50, pressed, [&] {
    stopWasEnabled = stop->isEnabled();
    QTest::mouseClick(stop, Qt::LeftButton);
  });
  // The last run's numbers stay on the page until the next run clears them.
  site.kvt->grupe.tabOsveziGrupe.p061.vseh.setText("7");
  QCOMPARE(child<QLineEdit>(page, "ed061Vseh")->text(), QString("7"));
  {
    ModalDriver driver;
    std::string message;
    driver.add(acknowledgeMessage(&message));
    QTest::mouseClick(child<QPushButton>(page, "btOsveziGrupe"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(driver.done(), 60000);
    QCOMPARE(message, std::string("KONEC osveževanja GRUP !"));
  }
  QVERIFY(pressed);
  QVERIFY(stopWasEnabled);
  // Both groups were read and one was new, GB.
  QCOMPARE(child<QLineEdit>(page, "edGrupeVseh")->text(), QString("2"));
  QCOMPARE(child<QLineEdit>(page, "edGrupeNovih")->text(), QString("1"));
  QCOMPARE(child<QLineEdit>(page, "edGrupePopr")->text(), QString(""));
  const int stopped = read->text().toInt();
  QVERIFY2(stopped >= 50 && stopped < kActivities, qPrintable(read->text()));
  // Each activity read was missing, so each counts as new, and the table holds exactly that many.
  QCOMPARE(child<QLineEdit>(page, "edAktNovih")->text().toInt(), stopped);
  QCOMPARE(site.sql("select count(*) from omra.ka060ak0"), std::to_string(stopped));
  // The link counter was cleared at the start; the stopped run never reached the links.
  QCOMPARE(child<QLineEdit>(page, "ed061Vseh")->text(), QString(""));  // cleared at the start, never reached
  QCOMPARE(site.sql("select count(*) from dba_triggers where table_owner='OMRA' and status<>'ENABLED'"), std::string("0"));
  // The stopped run left one run-log row: its vrstakvt followed by its napakekvt.
  QCOMPARE(site.sql("select vrstakvt||napakekvt from ardo_util.ardo_kvt"), std::string("GRUPED"));
  QVERIFY(child<QPushButton>(page, "btOsveziGrupe")->isEnabled());

  // Run again to the end: the rest of the activities and all the links are new.
  {
    ModalDriver driver;
    std::string message;
    driver.add(acknowledgeMessage(&message));
    // Setting pressed makes the counter handler, which is still connected, return at once.
    pressed = true;  // no second stop
    QTest::mouseClick(child<QPushButton>(page, "btOsveziGrupe"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(driver.done(), 60000);
    QCOMPARE(message, std::string("KONEC osveževanja GRUP !"));
  }
  QCOMPARE(child<QLineEdit>(page, "edGrupeNovih")->text(), QString(""));
  QCOMPARE(read->text(), QString::number(kActivities));
  // The second run reads all 400 activities and adds only the rest: if the first run stopped at
  // 120, the count here is 280.
  QCOMPARE(child<QLineEdit>(page, "edAktNovih")->text(), QString::number(kActivities - stopped));
  // All 400 links are new because the first run stopped before it reached them.
  QCOMPARE(child<QLineEdit>(page, "ed061Novih")->text(), QString::number(kActivities));
  QCOMPARE(child<QLineEdit>(page, "ed061Nap")->text(), QString(""));
  QCOMPARE(site.sql("select count(*) from omra.po061grp"), std::to_string(kActivities));
  QCOMPARE(site.sql("select count(*) from dba_triggers where table_owner='OMRA' and status<>'ENABLED'"), std::string("0"));
  // The two run rows are ordered by date, then by flag, giving "D|N".
  QCOMPARE(site.sql("select napakekvt from ardo_util.ardo_kvt order by datumkvt, napakekvt"), std::string("D|N"));
  const std::string nap = testsupport::readAll(site.dir.file("napGrupe.txt"));
  // The napGrupe.txt line gives the activities read, the new ones and 0, separated by tabs and
  // ended by CRLF.
  QVERIFY2(nap.find("AKTIVNOSTI \t" + std::to_string(kActivities) + "\t" + std::to_string(kActivities - stopped) +
                    "\t0\t\r\n") != std::string::npos,
           nap.c_str());
}

// QTEST_MAIN creates the QApplication and runs every test slot. The moc include provides the
// Q_OBJECT code for a class declared in this .cpp file.
QTEST_MAIN(GuiTest)
#include "GuiTest.moc"
