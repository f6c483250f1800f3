// The main window as a person meets it: the menus after a refused second login, the menus, "Konec" and the
// status bar while a task runs, Enter and Esc on a page, the first window size on a small screen, Qt's own
// texts in Slovene, and the message dialog's window kind. The DBF browse window: a prepared file opened from
// its page, and the grid's model on a file with a deleted record, windows-1250 texts and more records than
// the model keeps decoded. The structure editors: a structure composed and saved with its transfer file, and a
// prepare run with it. The progress bar: a refresh followed to its end, and the counters and transfer files
// every long refresh page follows.
#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>

#include <fstream>
#include <sstream>

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QMap>
#include <QPointer>
#include <QStackedWidget>
#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QLabel>
#include <QTableView>
#include <QToolButton>

#include "GuiSite.h"
#include "tools/TransferTemplates.h"
#include "base/CodePage.h"
#include "dbf/XBase1.h"
#include "gui/DbfTableModel.h"
#include "gui/DbfWindow.h"
#include "gui/MessageForm.h"
#include "gui/PageKit.h"
#include "gui/QtTranslations.h"
#include "gui/TaskProgress.h"
#include "gui/WindowPlace.h"

using namespace guitest;

namespace {

// A translation file with one message ("QFileDialog", "Open" → "Odpri"), in the format Qt's lrelease writes:
// the magic number, a hash table (ELF hash of the source text → offset of the message) and the messages.
std::string qmWithOneMessage() {
  auto be32 = [](std::string& out, quint32 v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += char((v >> shift) & 0xff);
  };
  auto elfHash = [](const char* k) {
    quint32 h = 0;
    while (*k) {
      h = (h << 4) + static_cast<unsigned char>(*k++);
      const quint32 g = h & 0xf0000000;
      if (g) h ^= g >> 24;
      h &= ~g;
    }
    return h ? h : 1;
  };
  std::string message;
  const QString translation = QStringLiteral("Odpri");
  message += char(3);  // translation, UTF-16 big-endian
  be32(message, translation.size() * 2);
  for (QChar c : translation) {
    message += char(c.unicode() >> 8);
    message += char(c.unicode() & 0xff);
  }
  message += char(6);  // source text
  be32(message, 4);
  message += "Open";
  message += char(7);  // context
  be32(message, 11);
  message += "QFileDialog";
  message += char(1);  // end of the message

  std::string qm = "\x3c\xb8\x64\x18\xca\xef\x9c\x95\xcd\x21\x1c\xbf\x60\xa1\xbd\xdd";
  qm += char(0x42);  // hashes
  be32(qm, 8);
  be32(qm, elfHash("Open"));
  be32(qm, 0);
  qm += char(0x69);  // messages
  be32(qm, static_cast<quint32>(message.size()));
  qm += message;
  return qm;
}

// Departments on the served database, inserted through the program's own session (which holds the database).
void addDepartments(Site& site) {
  const char* rows[] = {"(3101, 'LAB', 'Laboratorij', '1')", "(3103, 'KIR', 'Kirurška klinika', '1')",
                        "(3104, 'RTG', 'Rentgen', '1')"};
  for (const char* values : rows)
    site.execute(std::string("insert into omra.kr031org (sifra031, code_031, desc_031, stat_031) values ") + values);
}

// Three departments added to the database, then prepared from the general prepare page with the structure file
// `strFile`, as a person does; the page, once the closing message (into `message`) was acknowledged.
QWidget* prepareDepartments(Site& site, const std::string& strFile, std::string& message) {
  addDepartments(site);
  site.window->menuItem("mmPriprSplosno")->trigger();
  QWidget* page = site.window->currentPage();
  site.ui.fileAnswers.push_back(strFile);
  QTest::mouseClick(child<QPushButton>(page, "spGetStr"), Qt::LeftButton);
  ModalDriver prepared;
  prepared.add(acknowledgeMessage(&message));
  QTest::mouseClick(child<QPushButton>(page, "btPrSplosno"), Qt::LeftButton);
  if (!QTest::qWaitFor([&] { return prepared.done(); }, 20000)) QTest::qFail("the prepare did not end", __FILE__, __LINE__);
  return page;
}

QStringList qtWarnings;
void collect(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type != QtDebugMsg) qtWarnings << text;
}

// Answers every modal window a task opens, as a person who wants the task over: a message box with its escape
// or default button, the message dialog with "No" (else its first button), the result window with "Izhod",
// any other dialog is rejected.
class AnswerEverything : public QObject {
 public:
  AnswerEverything() {
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
    timer_.start();
  }
  QStringList seen;

 private:
  void tick() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) {
      last_ = nullptr;
      return;
    }
    if (modal == last_) return;
    last_ = modal;
    seen << modal->objectName();
    QAbstractButton* button = nullptr;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      button = box->escapeButton() ? box->escapeButton() : box->defaultButton();
      if (!button && !box->buttons().isEmpty()) button = box->buttons().first();
    } else if (modal->objectName() == "MessageForm") {
      button = modal->findChild<QAbstractButton*>("No");
      if (!button) button = modal->findChild<QAbstractButton*>();
    } else if (modal->objectName() == "TfmResult") {
      button = modal->findChild<QAbstractButton*>("btIzhod");
    }
    QPointer<QWidget> target = modal;
    post([target, button] {
      if (!target) return;
      if (button) button->click();
      else if (auto* dialog = qobject_cast<QDialog*>(target.data())) dialog->reject();
    });
  }
  QTimer timer_;
  QPointer<QWidget> last_;
};

// Every change of a button's enabled state, with whether a task ran at that moment.
class EnabledChanges : public QObject {
 public:
  EnabledChanges(QWidget* button, const gui::MainWindow& window) : button_(button), window_(window) {
    button->installEventFilter(this);
  }
  bool enabledWhileRunning = false, enabledWhileIdle = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == button_ && event->type() == QEvent::EnabledChange && button_->isEnabled())
      (window_.taskRunning() ? enabledWhileRunning : enabledWhileIdle) = true;
    return false;
  }

 private:
  QWidget* button_;
  const gui::MainWindow& window_;
};

// The widgets Tab visits in `root` (a page or a dialog), in the order of the focus chain: those that take focus
// by Tab and are shown (enabled or not: a disabled button keeps its place in the order). The line edit of an
// editable list stands for its list.
QList<QWidget*> tabStops(QWidget* root) {
  QList<QWidget*> stops;
  QWidget* w = root->nextInFocusChain();
  for (int guard = 0; w != root && guard < 100000; ++guard, w = w->nextInFocusChain()) {
    if (!root->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(root)) continue;
    QWidget* stop = qobject_cast<QComboBox*>(w->parentWidget()) ? w->parentWidget() : w;
    if (!stops.contains(stop)) stops << stop;
  }
  return stops;
}

QString describe(QWidget* w, QWidget* root) {
  const QRect r(w->mapTo(root, QPoint(0, 0)), w->size());
  QString name = w->objectName();
  if (name.isEmpty()) name = QString::fromLatin1(w->metaObject()->className());
  if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty()) name += " \"" + b->text() + "\"";
  return QString("%1 (%2,%3 %4x%5)").arg(name).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// `a` comes before `b` when read as a person reads the layout: above it, or beside it on the left.
bool readBefore(QWidget* a, QWidget* b, QWidget* root) {
  const QRect ra(a->mapTo(root, QPoint(0, 0)), a->size()), rb(b->mapTo(root, QPoint(0, 0)), b->size());
  if (ra.bottom() < rb.top()) return true;
  const bool sideBySide = ra.top() <= rb.bottom() && rb.top() <= ra.bottom();
  return sideBySide && ra.right() < rb.left();
}

// "" when Tab goes through `root` in reading order; else the chain and the first pair out of order.
QString tabOrderFault(QWidget* root) {
  const QList<QWidget*> stops = tabStops(root);
  QStringList chain;
  for (QWidget* w : stops) chain << describe(w, root);
  if (qEnvironmentVariableIsSet("VELARIS_GUI_TRACE")) qInfo("%s: %s", qPrintable(root->objectName()), qPrintable(chain.join(" → ")));
  for (int i = 0; i < stops.size(); ++i) {
    for (int j = i + 1; j < stops.size(); ++j)
      if (readBefore(stops[j], stops[i], root))
        return QString("%1: %2 comes before %3 on the screen; Tab goes %4")
            .arg(root->objectName(), describe(stops[j], root), describe(stops[i], root), chain.join(" → "));
    // A memo that keeps Tab for itself is a dead end for the keyboard.
    if (auto* memo = qobject_cast<QPlainTextEdit*>(stops[i]); memo && !memo->tabChangesFocus())
      return QString("%1: Tab stays in %2").arg(root->objectName(), describe(memo, root));
    if (auto* grid = qobject_cast<QAbstractItemView*>(stops[i]); grid && grid->tabKeyNavigation())
      return QString("%1: Tab stays in %2").arg(root->objectName(), describe(grid, root));
  }
  return {};
}

}  // namespace

// The geometry of the shown widgets of `root` that a person works with, by name (the class for the unnamed).
QMap<QString, QRect> shownWidgets(QWidget* root) {
  QMap<QString, QRect> shown;
  for (QWidget* w : root->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(root) || !(qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                                   qobject_cast<QAbstractScrollArea*>(w) || qobject_cast<QComboBox*>(w) ||
                                   qobject_cast<QLabel*>(w) || qobject_cast<QProgressBar*>(w)))
      continue;
    if (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractScrollArea*>(w->parentWidget())) continue;
    QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (auto* l = qobject_cast<QLabel*>(w); l && w->objectName().isEmpty()) name += " \"" + l->text() + "\"";
    for (int n = 2; shown.contains(name); ++n) name = name.section('#', 0, 0) + "#" + QString::number(n);
    shown[name] = QRect(w->mapTo(root, QPoint(0, 0)), w->size());
  }
  return shown;
}

// What is wrong with `root` laid out at its least size and at a large one: a widget cut (smaller than it needs
// or out of its window), a button that changes its size, a memo or a grid that does not take the growth.
QStringList resizeFaults(QWidget* window, QWidget* root) {
  QStringList faults;
  window->resize(1, 1);
  QCoreApplication::processEvents();
  const QSize least = window->size();
  const QRect area = root->rect();
  QMap<QString, QSize> needed;
  // What a widget needs, as its layout takes it: its own least size where one is set, else its hint.
  for (QWidget* w : root->findChildren<QWidget*>())
    if (!w->objectName().isEmpty())
      needed[w->objectName()] = QSize(w->minimumWidth() > 0 ? w->minimumWidth() : w->minimumSizeHint().width(),
                                      w->minimumHeight() > 0 ? w->minimumHeight() : w->minimumSizeHint().height());
  const QMap<QString, QRect> small = shownWidgets(root);
  window->resize(least + QSize(700, 500));
  QCoreApplication::processEvents();
  const QMap<QString, QRect> large = shownWidgets(root);
  const QString where = root->objectName() + QString(" at %1x%2: ").arg(least.width()).arg(least.height());
  for (auto it = small.begin(); it != small.end(); ++it) {
    const QRect r = it.value();
    if (!area.contains(r)) faults << where + it.key() + " is cut by the window's edge";
    const QSize need = needed.value(it.key());
    if (need.isValid() && (r.width() < need.width() || r.height() < need.height()))
      faults << where + it.key() + QString(" is %1x%2, needs %3x%4").arg(r.width()).arg(r.height()).arg(need.width()).arg(need.height());
    QWidget* w = root->findChild<QWidget*>(it.key());
    const QRect grown = large.value(it.key());
    if (qobject_cast<QPushButton*>(w) && grown.size() != r.size())
      faults << where + it.key() + QString(" changes its size with the window (%1x%2 → %3x%4)")
                            .arg(r.width()).arg(r.height()).arg(grown.width()).arg(grown.height());
    const bool growable = w && w->minimumHeight() != w->maximumHeight();
    if ((qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QAbstractItemView*>(w)) && growable &&
        (grown.height() <= r.height() || grown.width() <= r.width()))
      faults << where + it.key() + " does not grow with the window";
  }
  return faults;
}

// Shows every page of the main window and opens every dialog of the program in turn (the structure editors and
// the login dialog from their menu items, the browse window on an empty transfer file), and calls `check` on
// each while it is shown: with the main window and the page, or twice the dialog.
void forEveryPageAndDialog(Site& site, const std::function<void(QWidget* window, QWidget* root)>& check) {
  auto* pages = child<QStackedWidget>(site.window.get(), "pcKVT");
  for (int i = 0; i < pages->count(); ++i) {
    QWidget* page = pages->widget(i);
    site.window->showPage(page->objectName().toStdString());
    QCoreApplication::processEvents();
    check(site.window.get(), page);
  }
  const struct {
    const char* menuItem;
    const char* dialog;
    const char* exit;
  } dialogs[] = {{"mmNastavi", "TfmNastavi", "btIzhod"},
                 {"mmNastMast", "TfmNastMast", "btIzhod"},
                 {"mmPrijava", "TfmConnectOn", "btExit"}};
  for (const auto& d : dialogs) {
    ModalDriver driver;
    driver.add([&](QWidget* modal) {
      if (modal->objectName() != d.dialog) return false;
      check(modal, modal);
      auto* exit = child<QPushButton>(modal, d.exit);
      post([exit] { exit->click(); });
      return true;
    });
    site.window->menuItem(d.menuItem)->trigger();
    if (!QTest::qWaitFor([&] { return driver.done() && !site.window->taskRunning(); }, 20000))
      QFAIL(qPrintable(QString("%1 did not open and close").arg(d.dialog)));
  }
  testsupport::TempDir dir;
  {
    dbf::TXBase t;
    QVERIFY(t.DBFCreate(dir.file("Z.DBF"), {"POPRAVI=C1,0", "NAZIV=C20,0"}));
  }
  gui::DbfWindow browse;
  QVERIFY(browse.open(dir.file("Z.DBF")));
  browse.show();
  QCoreApplication::processEvents();
  check(&browse, &browse);
  browse.closeFile();
}

class DesktopTest : public QObject {
  Q_OBJECT

 private slots:
  void refusedSecondLoginClosesTheTaskMenus();
  void menusStayUsableWhileATaskRuns();
  void enterAndEscPressThePagesButtons_data();
  void enterAndEscPressThePagesButtons();
  void firstSizeFitsTheScreen_data();
  void firstSizeFitsTheScreen();
  void qtTextsInSloveneWhereInstalled();
  void qtDialogsSpeakSloveneWithTheSystemsTranslations();
  void messageDialogIsAToolWindowOnTop();
  void browseWindowShowsThePreparedFile();
  void browseModelReadsRecordsOnDemand();
  void browseModelRefusesWhatIsNotADbfFile();
  void structureEditorWritesWhatAPrepareNeeds();
  void masterDetailEditorOpensAndCloses();
  void progressBarFollowsARefreshToTheEnd();
  void everyLongRefreshPageShowsItsProgress();
  void timeLeftFromThePaceSoFar_data();
  void timeLeftFromThePaceSoFar();
  void timeLeftOverEveryLoopOfTheTask();
  void groupsBarEndsFullWithARecordWithoutCode_data();
  void groupsBarEndsFullWithARecordWithoutCode();
  void windowPlaceTexts_data();
  void windowPlaceTexts();
  void windowPlaceIsKeptInItsOwnSection();
  void escStopsTheRunningTask();
  void stopButtonsOnlyWhileATaskRuns();
  void tabOrderFollowsTheLayout();
  void pagesResizeWell();
};

void DesktopTest::refusedSecondLoginClosesTheTaskMenus() {
  Site site;
  QVERIFY(site.showAndLogOn());
  QVERIFY(site.window->menuItem("mmOsvezevanje")->isEnabled());

  ModalDriver driver;
  std::string refused;
  driver.add([&](QWidget* modal) {
    if (modal->objectName() != "TfmConnectOn") return false;
    child<QLineEdit>(modal, "edPassword")->setText("WRONG");
    auto* connectButton = child<QPushButton>(modal, "btConnect");
    post([connectButton] { connectButton->click(); });
    return true;
  });
  driver.add(acknowledgeMessage(&refused));
  driver.add([&](QWidget* modal) {
    if (modal->objectName() != "TfmConnectOn") return false;
    auto* exitButton = child<QPushButton>(modal, "btExit");
    post([exitButton] { exitButton->click(); });
    return true;
  });
  site.window->menuItem("mmPrijava")->trigger();
  QTRY_VERIFY_WITH_TIMEOUT(driver.done(), 20000);
  QTRY_VERIFY(!site.window->taskRunning());

  QCOMPARE(refused, std::string("NEDOVOLJEN DOSTOP"));
  QVERIFY(!site.kvt->osOracle.connected());
  // The login left the task menus closed, and running it as a task did not open them again.
  QVERIFY(!site.window->menuItem("mmOsvezevanje")->isEnabled());
  QVERIFY(!site.window->menuItem("mmPriprava")->isEnabled());
  QVERIFY(site.window->menuItem("mmPrijava")->isEnabled());
  QVERIFY(site.window->menuItem("mmKonec")->isEnabled());
  QVERIFY(site.window->isVisible());
}

void DesktopTest::menusStayUsableWhileATaskRuns() {
  constexpr int kRecords = 1500;
  Site site;
  QVERIFY(site.showAndLogOn());
  site.writeDepartments(kRecords);
  QWidget* page = site.generalRefreshPage();
  auto* counter = child<QLineEdit>(page, "edOsSplStevec");
  auto* refresh = child<QPushButton>(page, "btOsSplosno");

  bool reached = false, menusOpen = false, konecEnabled = false, buttonGuarded = false, stillRunning = false;
  QString status, shownPage;
  whenCounterReaches(counter, 200, reached, [&] {
    menusOpen = site.window->menuBar()->isEnabled() && site.window->menuItem("mmOsvezevanje")->isEnabled() &&
                site.window->menuItem("mmPriprava")->isEnabled();
    konecEnabled = site.window->menuItem("mmKonec")->isEnabled();
    buttonGuarded = !refresh->isEnabled();
    status = site.window->statusBar()->currentMessage();
    // Another page from the menu: shown, while the refresh goes on.
    site.window->menuItem("mmOsveziSKS")->trigger();
    shownPage = site.window->currentPage()->objectName();
    stillRunning = site.window->taskRunning();
    // "Konec": the refresh stops, then the window closes.
    site.window->menuItem("mmKonec")->trigger();
  });
  ModalDriver driver;
  std::string question;
  driver.add(clickMessageButton("No", &question));
  QTest::mouseClick(refresh, Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(driver.done(), 60000);
  QTRY_VERIFY(!site.window->isVisible());

  QVERIFY(reached);
  QVERIFY(menusOpen);
  QVERIFY(konecEnabled);
  QVERIFY(buttonGuarded);
  QCOMPARE(status, QString("V teku: Osveževanje splošnih tabel"));
  QCOMPARE(shownPage, QString("tabOsveziSKS"));
  QVERIFY(stillRunning);
  QVERIFY(site.kvt->zaprto());
  const int read = counter->text().toInt();
  QVERIFY2(read >= 200 && read < kRecords, qPrintable(counter->text()));
  QVERIFY(question.find("PREGLED?") != std::string::npos);
  QCOMPARE(site.window->statusBar()->currentMessage(), QString());
}

void DesktopTest::enterAndEscPressThePagesButtons_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<bool>("prepared");
  QTest::newRow("Return in the filter field") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
  QTest::newRow("Enter of the keypad") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
  QTest::newRow("Ctrl+Return is not Enter") << int(Qt::Key_Return) << int(Qt::ControlModifier) << false;
  QTest::newRow("Esc without a task presses nothing") << int(Qt::Key_Escape) << int(Qt::NoModifier) << false;
}

void DesktopTest::enterAndEscPressThePagesButtons() {
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(bool, prepared);
  Site site;
  QVERIFY(site.showAndLogOn());
  site.window->menuItem("mmPripraviSKS")->trigger();
  QWidget* page = site.window->currentPage();
  QCOMPARE(page->objectName(), QString("tabPripravaSKS"));
  auto* filter = child<QLineEdit>(page, "edFilterSKS");
  filter->setText("%");
  QTest::keyClick(filter, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
  QTRY_VERIFY(!site.window->taskRunning());
  const QString headers = child<QLineEdit>(page, "edGlav")->text();
  QCOMPARE(!headers.isEmpty(), prepared);
  QCOMPARE(std::ifstream(site.prenos + "KA000HED.DBF").good() || std::ifstream(site.prenos + "ka000hed.dbf").good(),
           prepared);
}

void DesktopTest::firstSizeFitsTheScreen_data() {
  QTest::addColumn<QSize>("available");
  QTest::addColumn<QSize>("expected");
  QTest::newRow("a large screen keeps the size") << QSize(1920, 1040) << QSize(820, 560);
  QTest::newRow("800 pixels at scale 1.5") << QSize(1280, 533) << QSize(820, 485);
  QTest::newRow("narrow and low") << QSize(640, 450) << QSize(624, 402);
  QTest::newRow("a tiny screen keeps a usable least size") << QSize(100, 100) << QSize(200, 150);
}

void DesktopTest::firstSizeFitsTheScreen() {
  QFETCH(QSize, available);
  QFETCH(QSize, expected);
  QCOMPARE(gui::fitToScreen(gui::MainWindow::kFirstSize, available), expected);

  Site site;
  const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
  QVERIFY(site.window->width() <= screen.width());
  QVERIFY(site.window->height() <= screen.height());
}

void DesktopTest::qtTextsInSloveneWhereInstalled() {
  testsupport::TempDir dir;
  qtWarnings.clear();
  const QtMessageHandler previous = qInstallMessageHandler(collect);
  // Not installed: nothing loaded, nothing said, Qt's English stays.
  const bool missing = gui::loadQtTranslations(*QCoreApplication::instance(), "sl", QString::fromStdString(dir.path()));
  const QString english = QCoreApplication::translate("QFileDialog", "Open");
  {
    std::ofstream out(dir.file("qtbase_sl.qm"), std::ios::binary);
    out << qmWithOneMessage();
  }
  const bool installed = gui::loadQtTranslations(*QCoreApplication::instance(), "sl", QString::fromStdString(dir.path()));
  const QString slovene = QCoreApplication::translate("QFileDialog", "Open");
  qInstallMessageHandler(previous);

  QVERIFY(!missing);
  QCOMPARE(english, QString("Open"));
  QVERIFY(installed);
  QCOMPARE(slovene, QString("Odpri"));
  QVERIFY2(qtWarnings.isEmpty(), qPrintable(qtWarnings.join('\n')));
  for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
    QCoreApplication::removeTranslator(t);
    delete t;
  }
}

// The translations the system has installed (Debian's qt6-translations-l10n, which scripts/setup.sh installs):
// the file dialog's labels and buttons and a button box's standard buttons in Slovene, nothing said on the way.
void DesktopTest::qtDialogsSpeakSloveneWithTheSystemsTranslations() {
  const QString dir = gui::qtTranslationsDir();
  QVERIFY2(QFileInfo::exists(dir + "/qt_sl.qm") || QFileInfo::exists(dir + "/qtbase_sl.qm"),
           qPrintable("no Slovene translations of Qt in " + dir + " (scripts/setup.sh installs them)"));
  qtWarnings.clear();
  const QtMessageHandler previous = qInstallMessageHandler(collect);
  const bool loaded = gui::loadQtTranslations(*QCoreApplication::instance(), "sl", dir);
  QStringList texts;
  {
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    texts << box.button(QDialogButtonBox::Ok)->text() << box.button(QDialogButtonBox::Cancel)->text();
    QFileDialog dialog(nullptr, QString(), QDir::tempPath());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    texts << child<QLabel>(&dialog, "lookInLabel")->text() << child<QLabel>(&dialog, "fileNameLabel")->text();
    auto* buttons = child<QDialogButtonBox>(&dialog, "buttonBox");
    texts << buttons->button(QDialogButtonBox::Open)->text() << buttons->button(QDialogButtonBox::Cancel)->text();
  }
  qInstallMessageHandler(previous);
  for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
    QCoreApplication::removeTranslator(t);
    delete t;
  }
  QVERIFY(loaded);
  QCOMPARE(texts, QStringList({QString::fromUtf8("V redu"), QString::fromUtf8("Prekliči"),
                               QString::fromUtf8("Išči v:"), QString::fromUtf8("Ime &datoteke:"),
                               QString::fromUtf8("&Odpri"), QString::fromUtf8("Prekliči")}));
  QVERIFY2(qtWarnings.isEmpty(), qPrintable(qtWarnings.join('\n')));
  // Without them again: Qt's English.
  QDialogButtonBox box(QDialogButtonBox::Cancel);
  QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QString("Cancel"));
}

void DesktopTest::messageDialogIsAToolWindowOnTop() {
  core::MessageDialog model = core::buildMessageDialog("velaris", "Besedilo", core::MsgDlgType::mtInformation, core::mbOK, 0);
  gui::MessageForm form(model);
  form.show();
  QCOMPARE(form.windowType(), Qt::Tool);
  QVERIFY(form.windowFlags() & Qt::WindowStaysOnTopHint);
  // Sizeable: it may grow beyond the size its text needs.
  QVERIFY(form.maximumWidth() > form.minimumWidth());
  QVERIFY(form.maximumHeight() > form.minimumHeight());
  form.close();
}

void DesktopTest::browseWindowShowsThePreparedFile() {
  Site site;
  QVERIFY(site.showAndLogOn());
  site.writeDepartments(1);  // the empty transfer file the prepare fills
  std::string message;
  QWidget* page = prepareDepartments(site, site.prenos + "KR031ORG.str", message);
  QCOMPARE(message, std::string("PODATKI SO PRIPRAVLJENI"));
  const int written = child<QLineEdit>(page, "edPrStevec")->text().toInt();
  QVERIFY(written > 0);
  auto* browse = child<QPushButton>(page, "btDBFPregled");
  QVERIFY(browse->isVisible() && browse->isEnabled());

  for (int opening = 0; opening < 2; ++opening) {
    ModalDriver driver;
    int rows = -1;
    QStringList headings, codes, names;
    QString position, caption;
    driver.add([&](QWidget* modal) {
      if (modal->objectName() != "TfmDBF") return false;
      auto* grid = child<QTableView>(modal, "dbgDBF");
      QAbstractItemModel* m = grid->model();
      rows = m->rowCount();
      caption = modal->windowTitle();
      for (int c = 0; c < m->columnCount(); ++c) headings << m->headerData(c, Qt::Horizontal).toString();
      const int code = headings.indexOf("CODE_031\nC 10"), name = headings.indexOf("DESC_031\nC 60");
      for (int r = 0; r < rows && code >= 0 && name >= 0; ++r) {
        codes << m->data(m->index(r, code)).toString();
        names << m->data(m->index(r, name)).toString();
      }
      position = child<QLabel>(modal, "laZapis")->text();
      auto* exit = child<QPushButton>(modal, "btIzhod");
      post([exit] { exit->click(); });
      return true;
    });
    QTest::mouseClick(browse, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(driver.done(), 20000);
    QTRY_VERIFY(!site.window->dbfWindow()->isVisible());
    QCOMPARE(caption, QString("Pregled in popravljanje DBF-tabel"));
    QCOMPARE(rows, written);
    QCOMPARE(headings.value(0), QString("POPRAVI\nC 1"));
    QCOMPARE(headings.value(1), QString("SIFRA031\nC 10"));
    QVERIFY2(codes.contains("LAB"), qPrintable(codes.join(',')));
    QVERIFY2(names.contains(QString::fromUtf8("Kirurška klinika")), qPrintable(names.join(',')));
    QCOMPARE(position, QString("Zapis 1 od %1").arg(written));
    // Left again, the file is closed (free for the next prepare) and the one window is kept for the next time.
    QVERIFY(!site.window->dbfWindow()->model()->isOpen());
    QCOMPARE(site.window->findChildren<QDialog*>("TfmDBF").size(), qsizetype(1));
  }
}

void DesktopTest::browseModelReadsRecordsOnDemand() {
  constexpr int kRecords = 3000;  // more than the model keeps decoded
  testsupport::TempDir dir;
  const std::string path = dir.file("ZAPISI.DBF");
  {
    dbf::TXBase t;
    QVERIFY(t.DBFCreate(path, {"POPRAVI=C1,0", "NAZIV=C20,0", "ZNESEK=N10,2"}));
    t.setFilename(path);
    t.Open();
    for (int i = 1; i <= kRecords; ++i) {
      t.AppendBlank();
      t.PutFieldByName("POPRAVI", "*");
      t.PutFieldByName("NAZIV", i == 2 ? base::utf8ToCp1250("Čebela žužek") : "Zapis " + std::to_string(i));
      t.PutFieldByName("ZNESEK", std::to_string(i) + ".50");
      if (i == 3) t.setDeleted(true);
      t.Post();
    }
    t.Close();
  }
  gui::DbfWindow window;
  QVERIFY(window.open(path));
  gui::DbfTableModel& m = *window.model();
  QCOMPARE(m.rowCount(), kRecords);
  QCOMPARE(m.columnCount(), 3);
  QCOMPARE(m.headerData(1, Qt::Horizontal).toString(), QString("NAZIV\nC 20"));
  QCOMPARE(m.headerData(2, Qt::Horizontal).toString(), QString("ZNESEK\nN 10.2"));
  // The windows-1250 text, without the field's padding.
  QCOMPARE(m.data(m.index(1, 1)).toString(), QString::fromUtf8("Čebela žužek"));
  QCOMPARE(m.data(m.index(1, 2)).toString(), QString("2.50"));
  QVERIFY(m.data(m.index(1, 2), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
  QVERIFY(m.data(m.index(1, 1), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignLeft);
  // The deleted record: marked in its row heading, struck through, and still shown.
  QVERIFY(m.isDeleted(2));
  QVERIFY(!m.isDeleted(1));
  QCOMPARE(m.headerData(2, Qt::Vertical).toString(), QString("*3"));
  QCOMPARE(m.headerData(1, Qt::Vertical).toString(), QString("2"));
  QVERIFY(m.data(m.index(2, 1), Qt::FontRole).value<QFont>().strikeOut());
  QVERIFY(!m.data(m.index(1, 1), Qt::FontRole).isValid());
  QCOMPARE(m.data(m.index(2, 1)).toString(), QString("Zapis 3"));
  QVERIFY(!(m.flags(m.index(0, 1)) & Qt::ItemIsEditable));
  // Every record read once, then the first ones again: rows that left the kept ones are read anew, right.
  for (int r = 0; r < kRecords; ++r)
    if (m.data(m.index(r, 2)).toString() != QString("%1.50").arg(r + 1))
      QFAIL(qPrintable(QString("row %1: %2").arg(r).arg(m.data(m.index(r, 2)).toString())));
  QCOMPARE(m.data(m.index(1, 1)).toString(), QString::fromUtf8("Čebela žužek"));
  QCOMPARE(m.data(m.index(gui::DbfTableModel::kCachedRows + 1, 1)).toString(),
           QString("Zapis %1").arg(gui::DbfTableModel::kCachedRows + 2));
  QVERIFY(!m.data(m.index(kRecords, 1)).isValid());

  // The navigator.
  auto* position = child<QLabel>(&window, "laZapis");
  QCOMPARE(position->text(), QString("Zapis 1 od 3000"));
  QVERIFY(!child<QToolButton>(&window, "nbPrior")->isEnabled());
  child<QToolButton>(&window, "nbLast")->click();
  QCOMPARE(window.currentRow(), kRecords - 1);
  QVERIFY(!child<QToolButton>(&window, "nbNext")->isEnabled());
  child<QToolButton>(&window, "nbPrior")->click();
  QCOMPARE(position->text(), QString("Zapis 2999 od 3000"));
  child<QToolButton>(&window, "nbFirst")->click();
  child<QToolButton>(&window, "nbNext")->click();
  QCOMPARE(window.currentRow(), 1);

  // The file is the window's until it is closed: a writer is refused meanwhile, and welcome afterwards.
  {
    dbf::TXBase other;
    other.setFilename(path);
    bool refused = false;
    try {
      other.Open();
      refused = !other.Active();
    } catch (const std::exception&) {
      refused = true;
    }
    QVERIFY(refused);
  }
  window.closeFile();
  QCOMPARE(m.rowCount(), 0);
  dbf::TXBase other;
  other.setFilename(path);
  other.Open();
  QVERIFY(other.Active());
  other.Close();
}

void DesktopTest::browseModelRefusesWhatIsNotADbfFile() {
  testsupport::TempDir dir;
  testsupport::writeAll(dir.file("text.dbf"), "to ni DBF datoteka, samo besedilo");
  for (const std::string& path : {dir.file("text.dbf"), dir.file("missing.dbf")}) {
    gui::DbfTableModel m;
    QVERIFY2(!m.open(path), path.c_str());
    QVERIFY(!m.errorText().isEmpty());
    QVERIFY(!m.isOpen());
    QCOMPARE(m.rowCount(), 0);
    QCOMPARE(m.columnCount(), 0);
  }
}

namespace {

// Chooses an owner and a table in an editor as a person does: types the owner and leaves the field, enters
// the table list (which loads the owner's tables) and picks the table.
bool chooseTable(QWidget* editor, const QString& owner, const QString& table) {
  auto* owners = child<QComboBox>(editor, "cbUpor");
  owners->setEditText(owner);
  emit owners->lineEdit()->editingFinished();
  auto* tables = child<QComboBox>(editor, "cbTabele");
  QFocusEvent enter(QEvent::FocusIn);
  QCoreApplication::sendEvent(tables, &enter);
  const int i = tables->findText(table);
  if (i < 0) return false;
  tables->setCurrentIndex(i);
  emit tables->activated(i);
  return true;
}

int gridRow(QAbstractItemModel* m, const QString& column) {
  for (int r = 0; r < m->rowCount(); ++r)
    if (m->data(m->index(r, 2)).toString() == column) return r;
  return -1;
}

}  // namespace

void DesktopTest::structureEditorWritesWhatAPrepareNeeds() {
  Site site;
  QVERIFY(site.showAndLogOn());
  QVERIFY(site.window->menuItem("mmNastavi")->isEnabled());
  const std::string strFile = site.prenos + "KR031ORG.str";
  ModalDriver driver;
  bool chosen = false;
  QStringList headings;
  QString descMarks, statBefore, statAfter, keys, autoColumn, composed;
  driver.add([&](QWidget* modal) {
    if (modal->objectName() != "TfmNastavi") return false;
    chosen = chooseTable(modal, "omra", "KR031ORG");
    auto* grid = child<QTableView>(modal, "sgCol");
    QAbstractItemModel* m = grid->model();
    for (int c = 0; c < m->columnCount(); ++c) headings << m->headerData(c, Qt::Horizontal).toString();
    const int desc = gridRow(m, "DESC_031"), stat = gridRow(m, "STAT_031");
    descMarks = m->data(m->index(desc, 0)).toString() + m->data(m->index(desc, 1)).toString();
    statBefore = m->data(m->index(stat, 1)).toString();
    // The person clicks the UPD cell of STAT_031: it is updated from now on.
    const QRect cell = grid->visualRect(m->index(stat, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    statAfter = m->data(m->index(stat, 1)).toString();
    keys = child<QPlainTextEdit>(modal, "meKljuc")->toPlainText();
    autoColumn = child<QComboBox>(modal, "cbAuto")->currentText();
    auto* prepare = child<QPushButton>(modal, "btPripravi");
    post([prepare] { prepare->click(); });
    return true;
  });
  driver.add([&](QWidget* modal) {
    auto* pages = modal->findChild<QTabWidget*>("pcNastavi");
    if (!pages || pages->currentWidget()->objectName() != "tabPregled") return false;
    composed = child<QPlainTextEdit>(modal, "meStr")->toPlainText();
    site.ui.fileAnswers.push_back(strFile);
    auto* save = child<QPushButton>(modal, "btShrani");
    post([save] { save->click(); });
    return true;
  });
  site.window->menuItem("mmNastavi")->trigger();
  QTRY_VERIFY_WITH_TIMEOUT(driver.done(), 20000);
  QTRY_VERIFY(!site.window->taskRunning());

  QVERIFY(chosen);
  QCOMPARE(headings, QStringList({"PR", "UPD", "Kolona", "Tip", "Dol", "Dec", "Null", "odv-kolona", "odv-tabela"}));
  QCOMPARE(descMarks, QString("++"));
  QCOMPARE(statBefore, QString(" "));
  QCOMPARE(statAfter, QString("+"));
  QCOMPARE(keys, QString("CODE_031 VARCHAR2"));
  QCOMPARE(autoColumn, QString("SIFRA031"));
  const QStringList lines = composed.split('\n');
  QCOMPARE(lines.value(0), QString("TABELA=OMRA.KR031ORG"));
  QCOMPARE(lines.value(1), QString("KLJUC=CODE_031 VARCHAR2"));
  QVERIFY2(lines.contains("STAT_031,U,CHAR,1,,,,"), qPrintable(composed));
  // The structure file and its empty transfer file were written.
  std::ifstream saved(strFile);
  QVERIFY(saved.good());
  QVERIFY(std::ifstream(site.prenos + "KR031ORG.DBF").good());

  // A prepare with the new structure: no "NE MOREM ODPRETI" any more.
  std::string message;
  QWidget* page = prepareDepartments(site, strFile, message);
  QCOMPARE(message, std::string("PODATKI SO PRIPRAVLJENI"));
  const int written = child<QLineEdit>(page, "edPrStevec")->text().toInt();
  QVERIFY(written > 0);
  dbf::TXBase transfer;
  transfer.setFilename(site.prenos + "KR031ORG.DBF");
  transfer.Open();
  QCOMPARE(int(transfer.RecordCount()), written);
  QVERIFY(transfer.GetFieldNumberFromName("STAT_031") > 0);
  transfer.Close();
}

void DesktopTest::masterDetailEditorOpensAndCloses() {
  Site site;
  QVERIFY(site.showAndLogOn());
  ModalDriver driver;
  QString title;
  QStringList headings;
  int rows = -1;
  bool keyless = false;
  driver.add([&](QWidget* modal) {
    if (modal->objectName() != "TfmNastMast") return false;
    title = modal->windowTitle();
    chooseTable(modal, "OMRA", "KR031ORG");
    QAbstractItemModel* m = child<QTableView>(modal, "sgCol")->model();
    for (int c = 0; c < m->columnCount(); ++c) headings << m->headerData(c, Qt::Horizontal).toString();
    rows = m->rowCount();
    keyless = modal->findChild<QPlainTextEdit*>("meKljuc") == nullptr;
    auto* exit = child<QPushButton>(modal, "btIzhod");
    post([exit] { exit->click(); });
    return true;
  });
  site.window->menuItem("mmNastMast")->trigger();
  QTRY_VERIFY_WITH_TIMEOUT(driver.done(), 20000);
  QTRY_VERIFY(!site.window->taskRunning());
  QCOMPARE(title, QString("Nastavi strukturo prenosa za Master/Detail"));
  QCOMPARE(headings, QStringList({"PR", "UPD", "Kolona", "Tip", "Dol", "Dec"}));
  QVERIFY(rows >= 4);
  QVERIFY(keyless);
  QVERIFY(!std::ifstream(site.prenos + "KR031ORG.DBF").good());
}

void DesktopTest::progressBarFollowsARefreshToTheEnd() {
  constexpr int kRecords = 250;
  Site site;
  QVERIFY(site.showAndLogOn());
  site.writeDepartments(kRecords);
  QWidget* page = site.generalRefreshPage();
  auto* progress = child<gui::TaskProgress>(page, "pbNapredek");
  QCOMPARE(progress->text(), QString());
  // What the bar says on the way: a part of the whole (the page shows the count every 100 records).
  QStringList shown;
  QObject::connect(progress->bar(), &QProgressBar::valueChanged, progress, [&](int) {
    if (progress->bar()->maximum() > 0) shown << progress->text();
  });
  ModalDriver driver;
  driver.add(clickMessageButton("No"));
  QTest::mouseClick(child<QPushButton>(page, "btOsSplosno"), Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(driver.done(), 60000);
  QTRY_VERIFY(!site.window->taskRunning());
  QVERIFY2(shown.size() >= 2, qPrintable(shown.join('|')));
  const int first = shown.first().section(' ', 0, 0).toInt();
  QVERIFY2(first > 0 && first < kRecords && shown.first().contains(QString(" od %1").arg(kRecords)),
           qPrintable(shown.join('|')));
  QCOMPARE(progress->bar()->value(), progress->bar()->maximum());
  QCOMPARE(progress->bar()->format(), QString("100 %"));
  QVERIFY2(progress->text().startsWith(QString("%1 od %1").arg(kRecords)), qPrintable(progress->text()));
}

// Each long refresh page's bar follows the "records read" counters of its loops, each against the transfer file
// that loop reads: with that file open, a counter shows its part of the file's records. Every counter gets a file
// of its own length, so a counter paired with another loop's file (opened before) shows the wrong total.
void DesktopTest::everyLongRefreshPageShowsItsProgress() {
  Site site;
  QVERIFY(site.showAndLogOn());
  app::TfmKVT& k = *site.kvt;
  struct Source {
    const char* counter;
    core::TextField* field;
    dbf::TXBase* table;
  };
  const struct {
    const char* menuItem;
    const char* page;
    std::vector<Source> sources;
  } pages[] = {
      {"mmOsveziSKS",
       "tabOsveziSKS",
       {{"edStGlSKS", &k.sks.tabOsveziSKS.edStGlSKS, &k.taDBF},
        {"edStVrSKS", &k.sks.tabOsveziSKS.edStVrSKS, &k.taDBF2}}},
      {"mmOsveziOBR",
       "tabOsveziOBR",
       {{"edSt900", &k.obr.tabOsveziOBR.edSt900, &k.taDBF},
        {"edSt901", &k.obr.tabOsveziOBR.edSt901, &k.taDBF2},
        {"edSt902", &k.obr.tabOsveziOBR.edSt902, &k.taDBF3}}},
      {"mmOsveziPARAM",
       "tabOsveziParametri",
       {{"edSt007", &k.param.tabOsveziParametri.edSt007, &k.taDBF},
        {"edSt107", &k.param.tabOsveziParametri.edSt107, &k.taDBF2},
        {"edSt207", &k.param.tabOsveziParametri.edSt207, &k.taDBF3}}},
      {"mmAnalizemedpodatkovOsv",
       "tabOsveziAnaMedHC",
       {{"ed908Vseh", &k.analize.tabOsveziAnaMedHC.ed908Vseh, &k.taDBF}}},
      {"mmOsveziPalete",
       "tabOsvPal",
       {{"edPalVseh", &k.palete.tabOsvPal.edPalVseh, &k.taDBF},
        {"ed116Vseh", &k.palete.tabOsvPal.ed116Vseh, &k.taDBF1},
        {"ed011Vseh", &k.palete.tabOsvPal.ed011Vseh, &k.taDBF2}}},
      {"mmOsveziGrupe",
       "tabOsveziGrupe",
       {{"GRUPE", &k.grupe.tabOsveziGrupe.grupe.prebranih, &k.taDBF},
        {"AKTIVNOSTI", &k.grupe.tabOsveziGrupe.akt.prebranih, &k.taDBF1},
        {"PO061GRP", &k.grupe.tabOsveziGrupe.p061.prebranih, &k.taDBF2},
        {"PO061SPG", &k.grupe.tabOsveziGrupe.p061s.prebranih, &k.taDBF3},
        {"PO065HC0", &k.grupe.tabOsveziGrupe.p065.prebranih, &k.taDBF4},
        {"PO055SHC", &k.grupe.tabOsveziGrupe.p055s.prebranih, &k.taDBF5},
        {"HC-ji", &k.grupe.tabOsveziGrupe.hc.prebranih, &k.taDBF6},
        {"KA062NHC", &k.grupe.tabOsveziGrupe.k062.prebranih, &k.taDBF7},
        {"KA055LAB", &k.grupe.tabOsveziGrupe.lab.prebranih, &k.taDBF8},
        {"KA062NHH", &k.grupe.tabOsveziGrupe.nhh.prebranih, &k.taDBF9}}},
      {"mmGrupe023",
       "TabOsvezi023",
       {{"KA023GRO", &k.grupe023.TabOsvezi023.g023.prebranih, &k.taDBF1},
        {"PO011HC0", &k.grupe023.TabOsvezi023.po011.prebranih, &k.taDBF2},
        {"PO023GRP", &k.grupe023.TabOsvezi023.po023.prebranih, &k.taDBF3}}},
  };
  int records = 2;
  for (const auto& p : pages) {
    site.window->menuItem(p.menuItem)->trigger();
    QWidget* page = site.window->currentPage();
    QCOMPARE(page->objectName(), QString(p.page));
    auto* progress = child<gui::TaskProgress>(page, "pbNapredek");
    for (const Source& s : p.sources) {
      const QString where = QString("%1 %2").arg(p.page, s.counter);
      records += 2;
      site.writeDepartments(records);
      dbf::TXBase& table = *s.table;
      table.setFilename(site.prenos + "KR031ORG");
      table.Open();
      core::TextField& counter = *s.field;
      counter.setText(std::to_string(records / 2));
      // The time left follows " · " once the run took a second (a slow machine).
      QVERIFY2(
          progress->text().section(QString(" · "), 0, 0) == QString("%1 od %2").arg(records / 2).arg(records),
          qPrintable(where + ": " + progress->text()));
      QCOMPARE(progress->bar()->format(), QString("50 %"));
      table.Close();
      // The loop closed its file before it showed its last count: the total stays.
      counter.setText(std::to_string(records));
      QVERIFY2(progress->text() == QString("%1 od %1").arg(records),
               qPrintable(where + ": " + progress->text()));
      QCOMPARE(progress->bar()->format(), QString("100 %"));
      QCOMPARE(progress->bar()->value(), progress->bar()->maximum());
      counter.setText("");
      QVERIFY2(progress->text().isEmpty(), qPrintable(where + ": " + progress->text()));
    }
  }
}

void DesktopTest::timeLeftFromThePaceSoFar_data() {
  QTest::addColumn<long long>("done");
  QTest::addColumn<long long>("total");
  QTest::addColumn<qint64>("elapsedMs");
  QTest::addColumn<qint64>("left");
  QTest::addColumn<QString>("shown");
  QTest::newRow("a quarter in 10 s") << 250LL << 1000LL << qint64(10000) << qint64(30) << "0:30";
  QTest::newRow("half in 2 min") << 500000LL << 1000000LL << qint64(120000) << qint64(120) << "2:00";
  QTest::newRow("long runs in hours") << 1LL << 10000LL << qint64(1000) << qint64(9999) << "2:46:39";
  QTest::newRow("too early to tell") << 10LL << 1000LL << qint64(400) << qint64(-1) << "";
  QTest::newRow("nothing done yet") << 0LL << 1000LL << qint64(5000) << qint64(-1) << "";
  QTest::newRow("done") << 1000LL << 1000LL << qint64(5000) << qint64(-1) << "";
}

void DesktopTest::timeLeftFromThePaceSoFar() {
  QFETCH(long long, done);
  QFETCH(long long, total);
  QFETCH(qint64, elapsedMs);
  QFETCH(qint64, left);
  QFETCH(QString, shown);
  QCOMPARE(gui::TaskProgress::secondsLeft(done, total, elapsedMs), left);
  if (left >= 0) QCOMPARE(gui::TaskProgress::duration(left), shown);
}

void DesktopTest::groupsBarEndsFullWithARecordWithoutCode_data() {
  QTest::addColumn<QString>("menuItem");
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("codeField");
  QTest::addColumn<QString>("known");  // the statement that makes the code known to the database
  QTest::addColumn<QString>("counter");
  QTest::newRow("GRUPE") << "mmOsveziGrupe" << "xgk61grp.dbf" << "CODE_061"
                         << "INSERT INTO omra.ka061grp (sifra061, code_061, desc_061, type_061, stat_061, datumipl) "
                            "VALUES (1, 'GA', 'Ambulanta A', 'A', '1', to_date('05.03.2024','DD.MM.YYYY'))"
                         << "edGrupeVseh";
  QTest::newRow("GRUPE023") << "mmGrupe023" << "xgk23grp.dbf" << "CODE_023"
                            << "INSERT INTO omra.ka023grp (sifra023, code_023, desc_023, stat_023, type_023, datumipl) "
                               "VALUES (1, 'GA', 'Skupina A', '1', 'A', to_date('05.03.2024','DD.MM.YYYY'))"
                            << "ed023Vseh";
}

// A group file whose last record has no code: the loop skips it without counting it in "vseh", yet it was
// read, and the bar ends full.
void DesktopTest::groupsBarEndsFullWithARecordWithoutCode() {
  QFETCH(QString, menuItem);
  QFETCH(QString, file);
  QFETCH(QString, codeField);
  QFETCH(QString, known);
  QFETCH(QString, counter);
  Site site;
  QVERIFY(site.showAndLogOn());
  std::ostringstream out, err;
  QVERIFY2(velaris::tools::createTransferTemplates(site.prenos, out, err), err.str().c_str());
  site.execute(known.toStdString());
  {
    dbf::TXBase t;
    t.setFilename(site.prenos + file.toStdString());
    t.Open();
    for (const char* code : {"GA", "GA", ""}) {
      t.AppendBlank();
      t.PutFieldByName("POPRAVI", "*");
      t.PutFieldByName(codeField.toStdString(), code);
      t.Post();
    }
    t.Close();
  }
  site.window->menuItem(menuItem)->trigger();
  QWidget* page = site.window->currentPage();
  auto* progress = child<gui::TaskProgress>(page, "pbNapredek");
  AnswerEverything answers;
  QTest::mouseClick(gui::defaultButton(page), Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(!site.window->taskRunning(), 60000);
  // Two records with a code counted, as ever; three read.
  QCOMPARE(page->findChild<QLineEdit*>(counter)->text(), QString("2"));
  QVERIFY2(progress->text().startsWith("3 od 3"), qPrintable(progress->text() + "; " + answers.seen.join(',')));
  QCOMPARE(progress->bar()->format(), QString("100 %"));
  QCOMPARE(progress->bar()->value(), progress->bar()->maximum());
}

namespace {

// A transfer file of `records` blank records, opened in `table`.
void openFileOf(dbf::TXBase& table, const std::string& path, int records) {
  QVERIFY(table.DBFCreate(path, {"POPRAVI=C1,0", "KODA=C10,0"}));
  table.setFilename(path);
  table.Open();
  for (int i = 0; i < records; ++i) {
    table.AppendBlank();
    table.Post();
  }
}

}  // namespace

// A task that reads two files one after the other (both opened at its start): the time left is the pace over
// both loops so far against the records of both files, in the first loop and in the second.
void DesktopTest::timeLeftOverEveryLoopOfTheTask() {
  testsupport::TempDir dir;
  dbf::TXBase headers, values;
  openFileOf(headers, dir.file("GLAVE.DBF"), 100);
  openFileOf(values, dir.file("VREDNOSTI.DBF"), 300);
  core::TextField first{"edPrvih"}, second{"edDrugih"};
  qint64 now = 1000000;
  QWidget page;
  gui::TaskProgress progress({{&first, &headers}, {&second, &values}}, &page, [&now] { return now; });
  const struct {
    qint64 at;
    core::TextField* counter;
    const char* count;
    QString shown;
  } steps[] = {
      // The task clears its counters: a new run.
      {1000000, &first, "", ""},
      {1000000, &second, "", ""},
      // 50 records in 5 s: 0.1 s a record, 350 records to go of both files.
      {1005000, &first, "50", "50 od 100 · še 0:35"},
      {1010000, &first, "100", "100 od 100 · še 0:30"},
      // The second file: 150 of 400 records in 15 s, not 50 of 300.
      {1015000, &second, "50", "50 od 300 · še 0:25"},
      {1040000, &second, "300", "300 od 300"},
      // The next run starts from nothing, with a pace of its own.
      {2000000, &first, "", ""},
      {2000000, &second, "", ""},
      {2002000, &first, "100", "100 od 100 · še 0:06"},
  };
  for (const auto& s : steps) {
    now = s.at;
    s.counter->setText(s.count);
    QCOMPARE(progress.text(), s.shown);
  }
  headers.Close();
  values.Close();
}

void DesktopTest::windowPlaceTexts_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("valid");
  QTest::addColumn<QRect>("geometry");
  QTest::addColumn<bool>("maximized");
  QTest::newRow("normal") << "10,20,700,500" << true << QRect(10, 20, 700, 500) << false;
  QTest::newRow("maximised") << "0,0,820,560,M" << true << QRect(0, 0, 820, 560) << true;
  QTest::newRow("blanks") << " -5, 7 ,300,200" << true << QRect(-5, 7, 300, 200) << false;
  QTest::newRow("too small") << "0,0,100,100" << false << QRect() << false;
  QTest::newRow("three numbers") << "0,0,700" << false << QRect() << false;
  QTest::newRow("not a number") << "0,0,700,5OO" << false << QRect() << false;
  QTest::newRow("an unknown mark") << "0,0,700,500,X" << false << QRect() << false;
  QTest::newRow("empty") << "" << false << QRect() << false;
}

void DesktopTest::windowPlaceTexts() {
  QFETCH(QString, text);
  QFETCH(bool, valid);
  QFETCH(QRect, geometry);
  QFETCH(bool, maximized);
  const auto place = gui::parsePlace(text.toStdString());
  QCOMPARE(place.has_value(), valid);
  if (!valid) return;
  QCOMPARE(place->geometry, geometry);
  QCOMPARE(place->maximized, maximized);
  QCOMPARE(gui::parsePlace(gui::placeText(*place))->geometry, geometry);
}

void DesktopTest::windowPlaceIsKeptInItsOwnSection() {
  // Fitting: a window off the screen comes back onto it, a large one shrinks.
  const QRect screen(0, 0, 1280, 800);
  QCOMPARE(gui::fitPlace(QRect(2000, 900, 700, 500), screen), QRect(580, 300, 700, 500));
  QCOMPARE(gui::fitPlace(QRect(-300, -50, 700, 500), screen), QRect(0, 0, 700, 500));
  QCOMPARE(gui::fitPlace(QRect(100, 100, 2000, 2000), screen).size(), QSize(1264, 752));

  Site site({}, "[Velaris.Namizje]\r\nOkno=10,20,640,480\r\n");
  QCOMPARE(site.window->geometry().size(), QSize(640, 480));
  const std::string before = testsupport::readAll(site.ini);
  site.window->show();
  site.window->setGeometry(30, 40, 700, 500);
  ModalDriver driver;  // the login dialog: given up
  driver.add([](QWidget* modal) {
    if (modal->objectName() != "TfmConnectOn") return false;
    auto* exitButton = child<QPushButton>(modal, "btExit");
    post([exitButton] { exitButton->click(); });
    return true;
  });
  QTRY_VERIFY_WITH_TIMEOUT(!site.window->isVisible(), 20000);
  const auto place = gui::loadWindowPlace(site.ini);
  QVERIFY(place.has_value());
  QCOMPARE(place->geometry.size(), QSize(700, 500));
  // The system's own settings are as they were: only the desktop program's line changed.
  const std::string after = testsupport::readAll(site.ini);
  const auto kvt = before.substr(0, before.find("[Velaris.Namizje]"));
  QCOMPARE(after.substr(0, kvt.size()), kvt);
  QVERIFY(after.find("Okno=") != std::string::npos);
}

void DesktopTest::escStopsTheRunningTask() {
  constexpr int kRecords = 1500;
  Site site;
  QVERIFY(site.showAndLogOn());
  site.writeDepartments(kRecords);
  QWidget* page = site.generalRefreshPage();
  auto* counter = child<QLineEdit>(page, "edOsSplStevec");
  bool pressed = false;
  whenCounterReaches(counter, 200, pressed, [page] { QTest::keyClick(page, Qt::Key_Escape); });
  ModalDriver driver;
  driver.add(clickMessageButton("No"));
  QTest::mouseClick(child<QPushButton>(page, "btOsSplosno"), Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(driver.done(), 60000);
  QVERIFY(pressed);
  const int read = counter->text().toInt();
  QVERIFY2(read >= 200 && read < kRecords, qPrintable(counter->text()));
}

// "Prekini" on every page that has one: disabled while nothing runs, usable while the page's task runs (the
// tasks here end early: no transfer files, every question answered No), disabled again after it.
void DesktopTest::stopButtonsOnlyWhileATaskRuns() {
  Site site;
  QVERIFY(site.showAndLogOn());
  site.writeDepartments(120);
  const struct {
    const char* menuItem;
    const char* stop;
    const char* structure;  // the structure button of the general pages, else nullptr
  } pages[] = {
      {"mmPriprSplosno", "btPrekini", "spGetStr"},      {"mmOsvSplosne", "btOsvPrekini", "sbOsvGetStr"},
      {"mmOsveziSKS", "btSKSPrekini", nullptr},         {"mmOsveziOBR", "btPrekiniObr", nullptr},
      {"mmOsveziPARAM", "btParPrekini", nullptr},       {"mmAnalizemedpodatkovOsv", "btAHCPrekini", nullptr},
      {"mmOsveziGrupe", "btGrupePrekini", nullptr},     {"mmGrupe023", "btPrekini023", nullptr},
  };
  for (const auto& p : pages) {
    site.window->menuItem(p.menuItem)->trigger();
    QWidget* page = site.window->currentPage();
    const QString where = QString("%1: %2").arg(page->objectName(), p.stop);
    if (p.structure) {
      site.ui.fileAnswers.push_back(site.prenos + "KR031ORG.str");
      QTest::mouseClick(child<QPushButton>(page, p.structure), Qt::LeftButton);
      QTRY_VERIFY(!site.window->taskRunning());
    }
    auto* stop = child<QPushButton>(page, p.stop);
    QVERIFY2(!stop->isEnabled(), qPrintable(where + " idle"));
    QVERIFY2(!gui::stopButton(page), qPrintable(where + " idle"));
    EnabledChanges changes(stop, *site.window);
    AnswerEverything answers;
    QPushButton* start = gui::defaultButton(page);
    QVERIFY2(start, qPrintable(where));
    QTest::mouseClick(start, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!site.window->taskRunning(), 30000);
    QVERIFY2(changes.enabledWhileRunning, qPrintable(where + " running; seen " + answers.seen.join(',')));
    QVERIFY2(!changes.enabledWhileIdle, qPrintable(where));
    QVERIFY2(!stop->isEnabled(), qPrintable(where + " after"));
  }
}

// Tab goes through every page and dialog as the eye reads it: top to bottom, left to right, and no memo or grid
// keeps it. Enter presses the main button of each (the browse window, the idle and the help page have none).
void DesktopTest::tabOrderFollowsTheLayout() {
  const QMap<QString, QString> mainButton = {
      {"tabNastavi", "btNShrani"},         {"tabPrSplosne", "btPrSplosno"},
      {"tabOsSplosno", "btOsSplosno"},     {"tabPripravaSKS", "btPripravaSKS"},
      {"tabOsveziSKS", "btOsveziSKS"},     {"tabPrAnaMedHC", "btAHCPriprava"},
      {"tabOsveziAnaMedHC", "btAHCOsvezi"}, {"tabPrPalete", "btPrPal"},
      {"tabOsvPal", "btOsvPAL"},           {"tabPripravaObr", "btPripraviObr"},
      {"tabOsveziOBR", "btOsveziOBR"},     {"tabPripravaParametri", "btPripravaPar"},
      {"tabOsveziParametri", "btOsveziParam"}, {"tabPrGrupe", "btPrGrupe"},
      {"tabOsveziGrupe", "btOsveziGrupe"}, {"tabPripr023", "btPripravi023"},
      {"TabOsvezi023", "btOsvezi023"},     {"TfmNastavi", "btPripravi"},
      {"TfmNastMast", "btPripravi"},       {"TfmConnectOn", "btConnect"},
  };
  Site site;
  QVERIFY(site.showAndLogOn());
  QStringList faults, seen;
  forEveryPageAndDialog(site, [&](QWidget*, QWidget* root) {
    seen << root->objectName();
    if (const QString fault = tabOrderFault(root); !fault.isEmpty()) faults << fault;
    QStringList defaults;
    for (QPushButton* b : root->findChildren<QPushButton*>())
      if (b->isDefault() && b->isVisibleTo(root)) defaults << b->objectName();
    if (defaults != QStringList(mainButton.value(root->objectName())) &&
        !(defaults.isEmpty() && !mainButton.contains(root->objectName())))
      faults << root->objectName() + ": Enter presses " + (defaults.isEmpty() ? "nothing" : defaults.join(", "));
  });
  for (const QString& name : mainButton.keys())
    if (!seen.contains(name)) faults << name + ": not seen";
  QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
}

// Every page and dialog at its least size shows all of its widgets whole, and given more room it gives it to
// its memos and grids while its buttons keep their size.
void DesktopTest::pagesResizeWell() {
  Site site;
  QVERIFY(site.showAndLogOn());
  QStringList faults;
  forEveryPageAndDialog(site, [&](QWidget* window, QWidget* root) { faults << resizeFaults(window, root); });
  QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
}

QTEST_MAIN(DesktopTest)
#include "DesktopTest.moc"
