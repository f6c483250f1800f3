// The Ui port with real windows.
#include "gui/QtUi.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

#include "core/LoginDialog.h"
#include "core/result.h"
#include "gui/Binding.h"
#include "gui/ConnectDialog.h"
#include "gui/MessageForm.h"
#include "gui/ResultWindow.h"

namespace gui {

namespace {

// Empty pieces are kept: "a||b" gives "a", "", "b". An empty text gives a single empty piece.
std::vector<std::string> split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i)
    if (i == text.size() || text[i] == sep) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  return parts;
}

QString startPath(const core::FileDialogRequest& r) {
  if (r.fileName.empty()) return qs(r.initialDir);
  if (r.initialDir.empty()) return qs(r.fileName);
  // "/" is added only when the directory does not already end in "/" or "\".
  return qs(r.initialDir) + (r.initialDir.back() == '/' || r.initialDir.back() == '\\' ? "" : "/") + qs(r.fileName);
}

}  // namespace

std::string qtFilter(const std::string& filter) {
  if (filter.empty()) return {};
  const std::vector<std::string> parts = split(filter, '|');
  std::string out;
  // The parts are taken in pairs of description and pattern. If the last description has no
  // pattern, "*" is used.
  for (std::size_t i = 0; i < parts.size(); i += 2) {
    std::string description = parts[i];
    const std::string pattern = i + 1 < parts.size() ? parts[i + 1] : std::string("*");
    std::string qtPattern = pattern;
    for (char& c : qtPattern)
      if (c == ';') c = ' ';
    // "Text|*.str;*.txt" becomes "Text (*.str *.txt)". A description that already contains "(" is
    // kept as it is.
    if (description.find('(') == std::string::npos) description += " (" + qtPattern + ")";
    if (!out.empty()) out += ";;";
    out += description;
  }
  return out;
}

void QtUi::setWindow(QWidget* window, std::function<void(const std::string&)> showPage) {
  window_ = window;
  showPage_ = std::move(showPage);
}

void QtUi::processEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

int QtUi::messageDlg(const core::MessageDialog& dialog) {
  MessageForm form(dialog, window_);
  // The help action is offered only once `setWindow` has supplied `showPage`.
  if (showPage_) form.setHelpAction([this] { showPage_("tabHelp"); });
  return form.run();
}

void QtUi::showMessage(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, qs(appTitle_), qs(text), QMessageBox::Ok, window_);
  box.setObjectName("showMessage");
  box.exec();
}

void QtUi::showResult(core::TfmResult& window) {
  ResultWindow w(window, window_);
  w.exec();
}

void QtUi::showPage(const std::string& page) {
  if (showPage_) showPage_(page);
}

void QtUi::showLogin(core::LoginDialog& dialog) {
  ConnectDialog d(dialog, window_);
  d.exec();
}

std::optional<std::string> QtUi::openFileDialog(const core::FileDialogRequest& request) {
  const QString chosen =
      QFileDialog::getOpenFileName(window_, qs(request.title), startPath(request), qs(qtFilter(request.filter)));
  // Cancelling gives an empty name, which becomes nullopt.
  if (chosen.isEmpty()) return std::nullopt;
  return us(chosen);
}

std::optional<std::string> QtUi::saveFileDialog(const core::FileDialogRequest& request) {
  const QString chosen =
      QFileDialog::getSaveFileName(window_, qs(request.title), startPath(request), qs(qtFilter(request.filter)));
  if (chosen.isEmpty()) return std::nullopt;
  return us(chosen);
}

}  // namespace gui
