// The main window: menus, pages, caption, first activation and the auto-start timer.
#include "gui/MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>

#include "app/main.h"
#include "general/Splosno.h"
#include "gui/Binding.h"
#include "gui/DbfWindow.h"
#include "gui/GeneralPreparePage.h"
#include "gui/GeneralRefreshPage.h"
#include "gui/HelpPage.h"
#include "gui/IdlePage.h"
#include "gui/PageKit.h"
#include "gui/QtUi.h"
#include "gui/ObrPages.h"
#include "gui/ParamPages.h"
#include "gui/SettingsPage.h"
#include "gui/AnalizePages.h"
#include "gui/GrupePages.h"
#include "gui/Grupe023Pages.h"
#include "gui/PaletePages.h"
#include "gui/SksPages.h"
#include "gui/StructureEditor.h"
#include "gui/WindowPlace.h"
#include "sets/Grupe.h"
#include "sets/Grupe023.h"
#include "sets/Obr.h"
#include "sets/Param.h"
#include "sets/Sks.h"

namespace gui {

MainWindow::MainWindow(app::TfmKVT& kvt, QtUi& ui, QWidget* parent)
    : QMainWindow(parent), kvt_(kvt), ui_(ui) {
  setObjectName("fmKVT");
  pcKVT_ = new QStackedWidget(this);
  pcKVT_->setObjectName("pcKVT");
  setCentralWidget(pcKVT_);
  fmDBF_ = new DbfWindow(this);
  buildPages();
  buildMenus();
  observeField(this, kvt_.Caption, [this] { setWindowTitle(qs(kvt_.Caption.text())); });
  ui_.setWindow(this, [this](const std::string& page) { showPage(page); });
  showPage(kvt_.pcKVT.text());

  tiAutoStart_.setSingleShot(true);
  tiAutoStart_.setInterval(500);
  connect(&tiAutoStart_, &QTimer::timeout, this, [this] { autoStart(); });
  statusBar()->setObjectName("sbKVT");
  // The window's place from the last run, made to fit the screen; else the first size, fitted.
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect available = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), kFirstSize);
  if (const auto place = loadWindowPlace(kvt_.iniPath())) {
    setGeometry(fitPlace(place->geometry, available));
    if (place->maximized) setWindowState(windowState() | Qt::WindowMaximized);
  } else {
    resize(fitToScreen(kFirstSize, available.size()));
  }
}

MainWindow::~MainWindow() {
  ui_.setWindow(nullptr, {});
  // The pages go after the window's members: their end must not reach the observers' list any more.
  for (const auto& [handle, observer] : taskObservers_) QObject::disconnect(observer.ownerGone);
}

void MainWindow::buildPages() {
  auto add = [this](QWidget* page) {
    pcKVT_->addWidget(page);
    pages_[us(page->objectName())] = page;
  };
  add(new IdlePage(pcKVT_));
  add(new SettingsPage(kvt_, *this, pcKVT_));
  add(new HelpPage(pcKVT_));
  // The task pages draw the page structs the main window's core owns, which the script runner uses too.
  add(new GeneralPreparePage(kvt_, kvt_.splosno, *this, pcKVT_));
  add(new GeneralRefreshPage(kvt_, kvt_.splosno, *this, pcKVT_));
  add(new SksPreparePage(kvt_, kvt_.sks, *this, pcKVT_));
  add(new SksRefreshPage(kvt_, kvt_.sks, *this, pcKVT_));
  add(new AnalizePreparePage(kvt_, kvt_.analize, *this, pcKVT_));
  add(new AnalizeRefreshPage(kvt_, kvt_.analize, *this, pcKVT_));
  add(new PaletePreparePage(kvt_, kvt_.palete, *this, pcKVT_));
  add(new PaleteRefreshPage(kvt_, kvt_.palete, *this, pcKVT_));
  add(new ObrPreparePage(kvt_, kvt_.obr, *this, pcKVT_));
  add(new ObrRefreshPage(kvt_, kvt_.obr, *this, pcKVT_));
  add(new ParamPreparePage(kvt_, kvt_.param, *this, pcKVT_));
  add(new ParamRefreshPage(kvt_, kvt_.param, *this, pcKVT_));
  add(new GrupePreparePage(kvt_, kvt_.grupe, *this, pcKVT_));
  add(new GrupeRefreshPage(kvt_, kvt_.grupe, *this, pcKVT_));
  add(new Grupe023PreparePage(kvt_, kvt_.grupe023, *this, pcKVT_));
  add(new Grupe023RefreshPage(kvt_, kvt_.grupe023, *this, pcKVT_));
}

QAction* MainWindow::addItem(QMenu* menu, const QString& name, const QString& caption, std::function<void()> run,
                             const char* page) {
  QAction* a = menu->addAction(caption);
  a->setObjectName(name);
  const std::string pageName = page ? page : "";
  connect(a, &QAction::triggered, this, [this, run = std::move(run), pageName, caption] {
    // While a task runs, an item of a task only shows its page: its handler would reuse the statements of
    // the task in work (and a second task could not start anyway).
    if (busy_) {
      if (!pageName.empty()) kvt_.showPage(pageName);
      else statusBar()->showMessage(QStringLiteral("Počakajte, da se konča: ") + runningName_, 4000);
      return;
    }
    runNamedTask(caption, run);
  });
  return a;
}

void MainWindow::buildMenus() {
  app::TfmKVT& k = kvt_;
  general::Splosno* sp = &k.splosno;
  auto osveziSKS = [&k] { sets::mmOsveziSKSClick(k, k.sks); };
  auto pripraviSKS = [&k] { sets::mmPripraviSKSClick(k, k.sks); };
  auto osveziAnalize = [&k] { sets::mmAnalizemedpodatkovOsvClick(k, k.analize); };
  auto pripraviAnalize = [&k] { sets::AnalizemedpodatkovPripClick(k, k.analize); };
  auto osveziPalete = [&k] { sets::mmOsveziPaleteClick(k, k.palete); };
  auto pripraviPalete = [&k] { sets::mmPrPaleteClick(k, k.palete); };
  auto osveziOBR = [&k] { sets::mmOsveziObrClick(k, k.obr); };
  auto pripraviOBR = [&k] { sets::mmPripraviObrazciClick(k, k.obr); };
  auto osveziPARAM = [&k] { sets::mmOsveziParametriClick(k, k.param); };
  auto pripraviPARAM = [&k] { sets::mmPripraviParametriClick(k, k.param); };
  auto idle = [this] {
    if (!busy_) kvt_.showPage(app::TfmKVT::kTabNull);
  };

  // Choosing a menu itself shows the idle page.
  QMenu* login = menuBar()->addMenu(QStringLiteral("Prijava/Nastavitev"));
  login->menuAction()->setObjectName("mmPrijavaNastavitev");
  connect(login, &QMenu::aboutToShow, this, idle);
  addItem(login, "mmPrijava", QStringLiteral("Prijava"), [&k] { k.PokaziPrijavo(); });
  addItem(login, "mmNastavitev", QStringLiteral("Nastavitev"), [&k] { k.showPage(app::TfmKVT::kTabNastavi); },
          app::TfmKVT::kTabNastavi);
  QAction* largeRB = login->addAction(QString());
  largeRB->setCheckable(true);
  largeRB->setText(qs(k.mmActivateLargeRB.caption()));
  bindAction(largeRB, k.mmActivateLargeRB, [this, &k, largeRB] {
    if (busy_) {
      // The item is a task of its own; its check mark stays as the core has it.
      largeRB->setChecked(k.mmActivateLargeRB.checked());
      statusBar()->showMessage(QStringLiteral("Počakajte, da se konča: ") + runningName_, 4000);
      return;
    }
    runNamedTask(largeRB->text(), [&k] { k.mmActivateLargeRBClick(); });
  });

  QMenu* refresh = menuBar()->addMenu(QStringLiteral("Osveževanje"));
  refresh->setToolTipsVisible(true);
  connect(refresh, &QMenu::aboutToShow, this, idle);
  auto osvSplosne = [&k, sp] { general::mmOsvSplosneClick(k, *sp); };
  addItem(refresh, "mmOsvSplosne", QStringLiteral("Splošne tabele"), osvSplosne, general::kTabOsSplosno);
  addItem(refresh, "mmOsveziSKS", QStringLiteral("Skupni šifranti"), osveziSKS, sets::kTabOsveziSKS);
  addItem(refresh, "mmOsveziOBR", QStringLiteral("Obrazci"), osveziOBR, sets::kTabOsveziOBR);
  addItem(refresh, "mmOsveziPARAM", QStringLiteral("Parametri"), osveziPARAM, sets::kTabOsveziParametri);
  addItem(refresh, "mmOsveziGrupe", QStringLiteral("Grupe,Aktivnosti"),
          [&k] { sets::mmOsveziGrupeClick(k, k.grupe); }, sets::kTabOsveziGrupe);
  addItem(refresh, "mmOsveziPalete", QStringLiteral("Palete"), osveziPalete, sets::kTabOsvPal);
  addItem(refresh, "mmAnalizemedpodatkovOsv", QStringLiteral("Analize med.podatkov"), osveziAnalize,
          sets::kTabOsveziAnaMedHC);
  addItem(refresh, "mmGrupe023", QStringLiteral("Grupe 023"), [&k] { sets::mmGrupe023Click(k, k.grupe023); },
          sets::kTabOsvezi023);
  // The menu's own action carries the field's name: OmogociMenije opens and closes it.
  bindAction(refresh->menuAction(), k.mmOsvezevanje, [] {});

  QMenu* prepare = menuBar()->addMenu(QStringLiteral("Priprava"));
  prepare->setToolTipsVisible(true);
  connect(prepare, &QMenu::aboutToShow, this, idle);
  auto priprSplosno = [&k, sp] {
    sp->tabPrSplosne.cbDetail.setChecked(false);
    general::mmPriprSplosnoClick(k, *sp);
  };
  auto priprMD = [&k, sp] {
    sp->tabPrSplosne.cbDetail.setChecked(true);
    general::mmPriprSplosnoClick(k, *sp);
  };
  addItem(prepare, "mmPriprSplosno", QStringLiteral("Splošne tabele"), priprSplosno, general::kTabPrSplosne);
  addItem(prepare, "mmPriprMD", QStringLiteral("Master/Detail tabele"), priprMD, general::kTabPrSplosne)->setVisible(false);
  prepare->addSeparator();
  addItem(prepare, "mmNastavi", QStringLiteral("Kreiranje strukture za splošne tabele"),
          [this, &k, sp] { showStructureEditor(this, k, *sp, false); });
  addItem(prepare, "mmNastMast", QStringLiteral("Kreiranje Master/Detail strukture"),
          [this, &k, sp] { showStructureEditor(this, k, *sp, true); });
  prepare->addSeparator();
  addItem(prepare, "mmPripraviSKS", QStringLiteral("Skupni šifranti"), pripraviSKS, sets::kTabPripravaSKS);
  addItem(prepare, "mmPripraviOBR", QStringLiteral("Obrazci"), pripraviOBR, sets::kTabPripravaObr);
  addItem(prepare, "mmPripraviPARAM", QStringLiteral("Parametri"), pripraviPARAM, sets::kTabPripravaParametri);
  addItem(prepare, "mmPripraviGrupe", QStringLiteral("Grupe,aktivnosti"),
          [&k] { sets::mmGrupeaktivnostiClick(k, k.grupe); }, sets::kTabPrGrupe);
  addItem(prepare, "mmPrPalete", QStringLiteral("Palete"), pripraviPalete, sets::kTabPrPalete);
  addItem(prepare, "AnalizemedpodatkovPrip", QStringLiteral("Analize med.podatkov"), pripraviAnalize,
          sets::kTabPrAnaMedHC);
  addItem(prepare, "mmpriprGrupe0231", QStringLiteral("Grupe 023"),
          [&k] { sets::mmpriprGrupe0231Click(k, k.grupe023); }, sets::kTabPripr023);
  bindAction(prepare->menuAction(), k.mmPriprava, [] {});

  QAction* help = menuBar()->addAction(QStringLiteral("Pomoč"));
  help->setObjectName("mmPomoc");
  connect(help, &QAction::triggered, this, [this] { kvt_.showPage(app::TfmKVT::kTabHelp); });
  QAction* konec = menuBar()->addAction(QStringLiteral("Konec"));
  konec->setObjectName("mmKonec");
  connect(konec, &QAction::triggered, this, [this] { close(); });
}

QAction* MainWindow::menuItem(const QString& name) const {
  for (QAction* a : findChildren<QAction*>())
    if (a->objectName() == name) return a;
  for (QMenu* m : menuBar()->findChildren<QMenu*>())
    if (m->menuAction()->objectName() == name) return m->menuAction();
  return nullptr;
}

void MainWindow::showPage(const std::string& name) {
  auto it = pages_.find(name);
  pcKVT_->setCurrentWidget(it != pages_.end() ? it->second : pages_.at(app::TfmKVT::kTabNull));
}

QWidget* MainWindow::currentPage() const { return pcKVT_->currentWidget(); }

void MainWindow::runTask(const std::function<void()>& task) { runNamedTask(pageTaskName(currentPage()), task); }

void MainWindow::runNamedTask(const QString& name, const std::function<void()>& task) {
  // One task at a time: tasks share the core's statements and DBF tables. The menus stay open (their items
  // only show pages meanwhile, "Konec" stops the task and closes); each page's own button is disabled by
  // its task while it runs.
  if (busy_) {
    statusBar()->showMessage(QStringLiteral("Počakajte, da se konča: ") + runningName_, 4000);
    return;
  }
  runningName_ = name;
  setBusy(true);
  statusBar()->showMessage(QStringLiteral("V teku: ") + name);
  try {
    task();
  } catch (const std::exception& e) {
    ui_.showMessage(e.what());
  }
  runningName_.clear();
  setBusy(false);
  statusBar()->clearMessage();
  closeIfDone();
}

void MainWindow::setBusy(bool busy) {
  busy_ = busy;
  // A copy: an observer may go (its widget destroyed) while the others are told.
  const auto observers = taskObservers_;
  for (const auto& [handle, observer] : observers)
    if (taskObservers_.count(handle)) observer.changed();
}

void MainWindow::observeTasks(QObject* owner, std::function<void()> changed) {
  const int handle = nextTaskObserver_++;
  changed();
  taskObservers_[handle] = {std::move(changed), QObject::connect(owner, &QObject::destroyed, this,
                                                                 [this, handle] { taskObservers_.erase(handle); })};
}

void MainWindow::browseDbf(const std::string& path) { fmDBF_->browse(path); }

void MainWindow::keyPressEvent(QKeyEvent* event) {
  // Keys a page's widgets leave alone arrive here: Enter presses the page's default button, Esc its
  // "Prekini" button.
  if (pageKey(currentPage(), event)) return;
  QMainWindow::keyPressEvent(event);
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (activated_) return;
  activated_ = true;
  // The first activation runs from the event loop, once the window is on the screen.
  QTimer::singleShot(0, this, [this] { firstActivation(); });
}

void MainWindow::firstActivation() {
  runTask([this] { kvt_.FormActivate(); });
  // A script that could not be read leaves the window open without a session, its error shown.
  if (kvt_.zaprto()) {
    close();
    return;
  }
  if (kvt_.tiAutoStartEnabled()) tiAutoStart_.start();
}

void MainWindow::autoStart() {
  runTask([this] { kvt_.tiAutoStartTimer(); });
}

void MainWindow::closeIfDone() {
  if (kvt_.zaprto() || closeAfterTask_) close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (busy_) {
    // A running task is asked to stop; the window closes once it has.
    kvt_.prekini();
    closeAfterTask_ = true;
    event->ignore();
    return;
  }
  if (!kvt_.zaprto()) kvt_.mmKonecClick();
  saveWindowPlace(kvt_.iniPath(), {normalGeometry().isValid() ? normalGeometry() : geometry(), isMaximized()});
  event->accept();
}

}  // namespace gui
