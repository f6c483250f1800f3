// The desktop front end driven as a person would: the login dialog (a failed and a successful login, the
// automatic connect of a scheduled run), the message dialog answering a Yes/No question, and the general
// refresh page run by its button with its counters read from the widgets, stopped by "Prekini".
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <fstream>

#include "GuiSite.h"
#include "base/Ini.h"
#include "gui/MessageForm.h"

using namespace guitest;

namespace {

template <class W>
W* child(QWidget* root, const char* name) {
  W* w = root->findChild<W*>(QString::fromLatin1(name));
  if (!w) qFatal("no widget %s", name);
  return w;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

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
};

void GuiTest::failedLoginKeepsTheDialogAndEndsTheProgram() {
  Site site;
  ModalDriver driver;
  bool menusClosedBefore = false;
  std::string refused;
  driver.add([&](QWidget* modal) {
    if (modal->objectName() != "TfmConnectOn") return false;
    auto* databases = child<QComboBox>(modal, "cbDatabases");
    if (databases->count() == 0) return false;  // not activated yet
    menusClosedBefore = !site.window->menuItem("mmOsvezevanje")->isEnabled();
    QTest::keyClicks(child<QLineEdit>(modal, "edPassword"), "WRONG");
    auto* connectButton = child<QPushButton>(modal, "btConnect");
    post([connectButton] { QTest::mouseClick(connectButton, Qt::LeftButton); });
    return true;
  });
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
  QTRY_VERIFY(!site.window->isVisible());
  QVERIFY(menusClosedBefore);
  QCOMPARE(refused, std::string("NEDOVOLJEN DOSTOP"));
  QVERIFY(!site.kvt->osOracle.connected());
  QVERIFY(site.kvt->zaprto());
  QCOMPARE(site.kvt->currServer, std::string("SOURCE"));
}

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
  QCOMPARE(site.window->windowTitle(),
           QString::fromStdString("OSVEŽEVANJE TABEL     Ver.9.9 (01.01.2026)        SOURCE"));
  // "Shrani nastavitev" wrote the login, never the password.
  const std::string ini = readFile(site.ini);
  QVERIFY(ini.find("CURR_PASSWORD=xxxxx") != std::string::npos);
  QVERIFY(ini.find(testsupport::kOmraPassword) == std::string::npos);
  QCOMPARE(driver.seen.size(), std::size_t(1));  // no message on the way
}

void GuiTest::scheduledRunConnectsByItselfAndCloses() {
  // A scheduled call: the login dialog connects by itself after its timer, the auto-start timer runs the
  // script, and the window closes at its end, with nobody touching anything.
  Site site({}, {}, "CONNECT OMRA OMRA_SAMPLE SOURCE\r\nSQL \"insert into scen_t values ('desktop')\"\r\n");
  ModalDriver driver;  // only watches
  site.window->show();
  QTRY_VERIFY_WITH_TIMEOUT(!site.window->isVisible(), 20000);
  QVERIFY(site.kvt->zaprto());
  QCOMPARE(site.kvt->napakeTeka(), 0);
  QCOMPARE(site.sql("select kdo from omra.scen_t"), std::string("desktop"));
  QCOMPARE(driver.seen, std::vector<std::string>{"TfmConnectOn"});
  QVERIFY(site.window->windowTitle().endsWith("OMRA@SOURCE"));
}

void GuiTest::messageDialogAnswersTheQuestion_data() {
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
    onTop = modal->windowFlags() & Qt::WindowStaysOnTopHint;
    hasIcon = modal->findChild<QLabel*>("Image") != nullptr;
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
  if (buttons == unsigned(core::mbYes | core::mbNo)) QCOMPARE(captions, QStringList({"&Da", "&Ne"}));
  if (buttons == unsigned(core::mbOK | core::mbCancel | core::mbNo))
    QCOMPARE(captions, QStringList({"&Ne", "&OK", "&Prekliči"}));
}

void GuiTest::generalRefreshFromItsPage() {
  Site site;
  QVERIFY(site.showAndLogOn());
  site.writeDepartments(3);

  site.window->menuItem("mmOsvSplosne")->trigger();
  QWidget* page = site.window->currentPage();
  QCOMPARE(page->objectName(), QString("tabOsSplosno"));

  site.ui.fileAnswers.push_back(site.prenos + "KR031ORG.str");
  QTest::mouseClick(child<QPushButton>(page, "sbOsvGetStr"), Qt::LeftButton);
  QCOMPARE(child<QGroupBox>(page, "gbOsvOst")->title(), QString("OMRA.KR031ORG"));
  QCOMPARE(child<QLineEdit>(page, "edOsvFile")->text(), QString::fromStdString(site.prenos + "KR031ORG.str"));
  QVERIFY(child<QLineEdit>(page, "edOsvKljuc")->text().contains("CODE_031"));
  QVERIFY(child<QPushButton>(page, "btOsSplosno")->isEnabled());
  QVERIFY(!child<QPushButton>(page, "btOsvPrekini")->isEnabled());

  ModalDriver driver;
  std::string question;
  std::vector<std::string> result;
  driver.add(clickMessageButton("Yes", &question));
  driver.add(closeResultWindow(&result));
  QTest::mouseClick(child<QPushButton>(page, "btOsSplosno"), Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(driver.done(), 20000);

  QCOMPARE(child<QLineEdit>(page, "edOsSplStevec")->text(), QString("3"));
  QCOMPARE(child<QLineEdit>(page, "edOsSplNovih")->text(), QString("3"));
  QCOMPARE(child<QLineEdit>(page, "edOsSplInsert")->text(), QString("3"));
  QCOMPARE(child<QLineEdit>(page, "edOsSplPopr")->text(), QString(""));
  QCOMPARE(child<QLineEdit>(page, "edOsSplError")->text(), QString(""));
  QCOMPARE(question, std::string("Konec osveževanja tabele OMRA.KR031ORG.       PREGLED?"));
  QVERIFY(!result.empty());
  QCOMPARE(result.front(), std::string("TABELA :OMRA.KR031ORG"));
  QCOMPARE(site.sql("select code_031 from omra.kr031org order by code_031"), std::string("D0001|D0002|D0003"));
  QVERIFY(child<QPushButton>(page, "btOsSplosno")->isEnabled());
  QVERIFY(!child<QPushButton>(page, "btOsvPrekini")->isEnabled());
}

void GuiTest::prekiniStopsARefreshOfManyRecords() {
  constexpr int kRecords = 1500;
  Site site;
  QVERIFY(site.showAndLogOn());
  site.writeDepartments(kRecords);
  site.window->menuItem("mmOsvSplosne")->trigger();
  QWidget* page = site.window->currentPage();
  site.ui.fileAnswers.push_back(site.prenos + "KR031ORG.str");
  QTest::mouseClick(child<QPushButton>(page, "sbOsvGetStr"), Qt::LeftButton);

  // Once the counter shows 200 records, the person presses "Prekini" (the click is queued and happens the next
  // time the refresh lets events through).
  auto* counter = child<QLineEdit>(page, "edOsSplStevec");
  auto* stop = child<QPushButton>(page, "btOsvPrekini");
  bool pressed = false, stopWasEnabled = false, menusClosedDuringRun = false;
  QObject::connect(counter, &QLineEdit::textChanged, counter, [&](const QString& text) {
    if (pressed || text.toInt() < 200) return;
    pressed = true;
    QTimer::singleShot(0, stop, [&] {
      stopWasEnabled = stop->isEnabled();
      menusClosedDuringRun = !site.window->menuBar()->isEnabled();
      QTest::mouseClick(stop, Qt::LeftButton);
    });
  });
  ModalDriver driver;
  std::string question;
  driver.add(clickMessageButton("No", &question));
  QTest::mouseClick(child<QPushButton>(page, "btOsSplosno"), Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(driver.done(), 60000);

  QVERIFY(pressed);
  QVERIFY(stopWasEnabled);
  QVERIFY(menusClosedDuringRun);
  const int read = counter->text().toInt();
  QVERIFY2(read >= 200 && read < kRecords, qPrintable(counter->text()));
  // What the page says was added is what the table holds: the run stopped cleanly between records.
  const int added = child<QLineEdit>(page, "edOsSplInsert")->text().toInt();
  QVERIFY(added > 0 && added <= read);
  QCOMPARE(site.sql("select count(*) from omra.kr031org"), std::to_string(added));
  QVERIFY(question.find("PREGLED?") != std::string::npos);
  // The summary is written however the run ended: the log line and the run-log row.
  const std::string log = readFile(site.kvt->imeLogDatoteke());
  QVERIFY2(log.find("REFRESH: OMRA  OMRA.KR031ORG  INS:" + std::to_string(added)) != std::string::npos, log.c_str());
  QCOMPARE(site.sql("select count(*) from ardo_util.ardo_kvt where vrstakvt='OMRA.KR031ORG'"), std::string("1"));
  QVERIFY(!site.window->taskRunning());
  QVERIFY(site.window->menuBar()->isEnabled());
}

void GuiTest::paletteInitialisationTextIsEditedOnItsPage() {
  Site site;
  QVERIFY(site.showAndLogOn());
  testsupport::writeCp1250(site.prenos + "xp_palet.str", "###\r\nP1\r\n");
  site.window->menuItem("mmPrPalete")->trigger();
  QWidget* page = site.window->currentPage();
  QCOMPARE(page->objectName(), QString("tabPrPalete"));
  auto* editor = child<QPlainTextEdit>(page, "mePalInit");
  QCOMPARE(editor->toPlainText(), QString("###\nP1"));
  QVERIFY(!editor->isReadOnly());

  editor->setPlainText(QStringLiteral("###\nP2 STORITVE\nŠifra"));
  QCOMPARE(site.kvt->palete.tabPrPalete.mePalInit.lines().size(), size_t(3));
  QTest::mouseClick(child<QPushButton>(page, "btPrPalShr"), Qt::LeftButton);
  QTRY_COMPARE(readFile(site.prenos + "xp_palet.str"), std::string("###\r\nP2 STORITVE\r\n\x8aifra\r\n"));

  // Without the installation's transfer files the prepare says which one it cannot open.
  ModalDriver driver;
  std::string message;
  driver.add(acknowledgeMessage(&message));
  QTest::mouseClick(child<QPushButton>(page, "btPrPal"), Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(driver.done(), 20000);
  QCOMPARE(message, std::string("NE MOREM ODPRETI tabele: xp116pal.dbf"));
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
  QCOMPARE(message, std::string("Konec osveževanja !"));
  QCOMPARE(child<QLineEdit>(page, "ed908Vseh")->text(), QString(""));
  QVERIFY(child<QPushButton>(page, "btAHCOsvezi")->isEnabled());
  QCOMPARE(readFile(site.prenos + "rezultati/ANALIZEHC.rez"), std::string("ANALIZE MED.PODATKOV (PR908CXR,I_XML_X03)\r\n"));
  QCOMPARE(site.sql("select vrstakvt||napakekvt from ardo_util.ardo_kvt"), std::string("MEDANALIZEN"));
}

QTEST_MAIN(GuiTest)
#include "GuiTest.moc"
