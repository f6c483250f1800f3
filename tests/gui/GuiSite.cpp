// Test support for the desktop front end.
#include "GuiSite.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>

#include <filesystem>

#include "base/CodePage.h"
#include "db/Query.h"
#include "dbf/XBase1.h"
#include "general/DbfStruktura.h"
#include "general/Struktura.h"
#include "gui/MessageForm.h"

namespace guitest {

namespace fs = std::filesystem;

// Answers come off the front of fileAnswers in the order the test queued them, and each is used
// once; an empty list gives no answer (nullopt).
std::optional<std::string> TestUi::openFileDialog(const core::FileDialogRequest&) {
  if (fileAnswers.empty()) return std::nullopt;
  std::string a = fileAnswers.front();
  fileAnswers.pop_front();
  return a;
}

// Save requests draw from the same queue as open requests, so a test queues answers in the order
// the program asks, whichever kind of dialog it is.
std::optional<std::string> TestUi::saveFileDialog(const core::FileDialogRequest& r) { return openFileDialog(r); }

// The 10 ms timer also fires inside the nested event loop of a modal window's exec, so tick() runs
// while that window blocks its caller.
ModalDriver::ModalDriver() {
  timer_.setInterval(10);
  connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
  timer_.start();
}

// Each tick records a newly active modal window in seen once, then offers it to the first waiting
// step only.
void ModalDriver::tick() {
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal || !modal->isVisible()) return;
  // lastSeen_ is cleared when a step finishes. A window that stays up after its step, like a login
  // dialog after a refused login, is therefore described in seen a second time.
  if (modal != lastSeen_) {
    lastSeen_ = modal;
    std::string what = modal->objectName().toStdString();
    if (auto* text = modal->findChild<QLabel*>("Message")) what += ": " + text->text().toStdString();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) what += ": " + box->text().toStdString();
    seen.push_back(what);
    if (qEnvironmentVariableIsSet("VELARIS_GUI_TRACE")) qInfo("modal: %s", what.c_str());
  }
  // A step that returns false, for example because its window is not filled yet, is offered the
  // window again on the next tick.
  if (!steps_.empty() && steps_.front()(modal)) {
    steps_.pop_front();
    lastSeen_ = nullptr;
  }
}

// A zero-delay single shot on qApp queues the action, which runs only after the current call
// returns to the event loop.
void post(std::function<void()> action) { QTimer::singleShot(0, qApp, std::move(action)); }

// Only a QLineEdit can be a counter. `reached` is captured by reference and read on every text
// change, so it must outlive the edit. Setting it to true beforehand silences the action. With
// records 200, "199" does nothing, "200" sets reached and posts the action, and "201" then does
// nothing.
void whenCounterReaches(QWidget* counter, int records, bool& reached, std::function<void()> action) {
  auto* edit = qobject_cast<QLineEdit*>(counter);
  if (!edit) qFatal("%s is no counter", qPrintable(counter->objectName()));
  QObject::connect(edit, &QLineEdit::textChanged, edit, [&reached, records, action](const QString& text) {
    if (reached || text.toInt() < records) return;
    reached = true;
    post(action);
  });
}

// The label text is read before the click, while the window still exists. The click is posted so
// the window's exec returns outside this tick.
ModalDriver::Step clickMessageButton(const char* buttonName, std::string* text) {
  return [buttonName, text](QWidget* modal) {
    if (modal->objectName() != "MessageForm") return false;
    if (text) *text = modal->findChild<QLabel*>("Message")->text().toStdString();
    QAbstractButton* b = modal->findChild<QAbstractButton*>(buttonName);
    post([b] { b->click(); });
    return true;
  };
}

// Matches any QMessageBox, whatever its object name, and presses its Ok button.
ModalDriver::Step acknowledgeMessage(std::string* text) {
  return [text](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box) return false;
    if (text) *text = box->text().toStdString();
    QAbstractButton* b = box->button(QMessageBox::Ok);
    post([b] { b->click(); });
    return true;
  };
}

// Each '\n'-separated line of meResult is appended to `lines` before btIzhod is clicked.
ModalDriver::Step closeResultWindow(std::vector<std::string>* lines) {
  return [lines](QWidget* modal) {
    if (modal->objectName() != "TfmResult") return false;
    if (lines) {
      const QStringList l = modal->findChild<QPlainTextEdit*>("meResult")->toPlainText().split('\n');
      for (const QString& s : l) lines->push_back(s.toStdString());
    }
    QAbstractButton* b = modal->findChild<QAbstractButton*>("btIzhod");
    post([b] { b->click(); });
    return true;
  };
}

// The settings file is written in CP1250 with CRLF line ends before FormCreate, which is given its
// path through KvtOptions.
Site::Site(std::vector<std::string> params, const std::string& iniExtra, const std::string& script) {
  dataDir = testsupport::servedDatabases(dir.path());
  prenos = dir.file("kvt") + "/";
  logDir = dir.file("log") + "/";
  fs::create_directories(prenos);
  fs::create_directories(logDir);
  ini = dir.file("VELARIS.INI");
  // iniExtra goes after the standard [KVT] entries, so it must bring its own line ends and section
  // headers.
  testsupport::writeCp1250(ini, "[KVT]\r\nCURR_USER=OMRA\r\nCURR_SERVER=SOURCE\r\nCURR_SAVE_DIR=" + prenos +
                                    "\r\nCURR_DIR_LOG=" + logDir + "\r\n" + iniExtra);
  if (!script.empty()) {
    testsupport::writeCp1250(dir.file("s.txt"), script);
    // The "@" parameter is put first, ahead of the caller's parameters.
    params.insert(params.begin(), "@" + dir.file("s.txt"));
  }
  core::KvtOptions o;
  o.iniPath = ini;
  o.workDir = dir.path();
  o.database.dataDir = dataDir;
  o.database.syncEveryCommit = false;
  o.appTitle = "velaris";
  o.version = "9.9";
  o.programDate = "01.01.2026";
  // The core is built before the main window, which is given *kvt and ui.
  kvt = std::make_unique<app::TfmKVT>(ui, o);
  kvt->FormCreate(params);
  window = std::make_unique<gui::MainWindow>(*kvt, ui);
}

// The window is destroyed first. Any exception from disconnecting is swallowed so the destructor
// does not throw.
Site::~Site() {
  window.reset();
  try {
    if (kvt->osOracle.connected()) kvt->osOracle.setConnected(false);
  } catch (const std::exception&) {
  }
}

bool Site::showAndLogOn() {
  ModalDriver driver;
  // The step waits until cbDatabases has entries, then fills the password and posts the connect
  // click.
  driver.add([](QWidget* modal) {
    if (modal->objectName() != "TfmConnectOn") return false;
    auto* databases = modal->findChild<QComboBox*>("cbDatabases");
    if (!databases || databases->count() == 0) return false;  // not activated yet
    modal->findChild<QLineEdit*>("edPassword")->setText(testsupport::kOmraPassword);
    auto* connectButton = modal->findChild<QAbstractButton*>("btConnect");
    post([connectButton] { connectButton->click(); });
    return true;
  });
  window->show();
  // qWaitFor keeps processing events, so the driver's timer ticks. The result is false if, after
  // 30 s, the step is still waiting, the session is not connected, or a task is still running.
  return QTest::qWaitFor([&] { return driver.done() && kvt->osOracle.connected() && !window->taskRunning(); }, 30000);
}

// The file is opened only to read the record count from its header, then closed.
std::uint32_t dbfRecords(const std::string& path) {
  dbf::TXBase t;
  t.setFilename(path);
  t.Open();
  const std::uint32_t n = t.RecordCount();
  t.Close();
  return n;
}

// The statement runs in kvt's own session and is committed at once.
void Site::execute(const std::string& statement) {
  db::Query q(kvt->osOracle);
  q.sqlAdd(statement);
  q.execute();
  kvt->osOracle.commit();
}

QWidget* Site::generalRefreshPage() {
  window->menuItem("mmOsvSplosne")->trigger();
  QWidget* page = window->currentPage();
  // The answer is queued before the click so the file dialog that sbOsvGetStr opens takes the
  // structure file.
  ui.fileAnswers.push_back(prenos + "KR031ORG.str");
  QTest::mouseClick(child<QAbstractButton>(page, "sbOsvGetStr"), Qt::LeftButton);
  return page;
}

// The structure file is copied over any earlier copy. The DBF is built from its field definitions,
// and nothing is written if kreirajDBF fails. DBFZap(0) empties the table before the new records
// go in.
void Site::writeDepartments(int count) {
  fs::copy_file(fs::path(VELARIS_SOURCE_DIR) / "schema/strukture/KR031ORG.str", prenos + "KR031ORG.str",
                fs::copy_options::overwrite_existing);
  general::Struktura s;
  general::razcleniStrukturo(*kvt, general::beriStrukturnoDatoteko(kvt->env(), prenos + "KR031ORG.str"), s);
  const auto defs = general::definicijeIzStrukture(s);
  dbf::TXBase ta;
  if (!general::kreirajDBF(*kvt, ta, prenos + "KR031ORG", defs, static_cast<int>(defs.size()))) return;
  ta.setFilename(prenos + "KR031ORG");
  ta.Open();
  ta.DBFZap(0);
  char code[16];
  for (int i = 1; i <= count; ++i) {
    // Record i gets code "D%04d" and SIFRA031 5000+i, so i=12 gives D0012 and 5012. The 16-byte
    // buffer holds any count the tests use.
    std::snprintf(code, sizeof code, "D%04d", i);
    ta.Insert();
    ta.PutFieldByName("POPRAVI", "*");
    ta.PutFieldByName("SIFRA031", std::to_string(5000 + i));
    ta.PutFieldByName("CODE_031", code);
    // The description is converted to CP1250 before it is stored.
    ta.PutFieldByName("DESC_031", base::utf8ToCp1250(std::string("Oddelek št. ") + std::to_string(i)));
    ta.PutFieldByName("STAT_031", "1");
    ta.Post();
  }
  ta.Close();
}

}  // namespace guitest
