// The headless Ui.
#include "cli/HeadlessUi.h"

#include "base/Text.h"
#include "connect/aKript.h"
#include "core/LoginDialog.h"
#include "core/result.h"

namespace cli {

namespace {

// Process-wide and atomic, so the signal handler can count; every HeadlessUi reads the same
// counter, and resetInterrupts() sets it back to 0.
std::atomic<int> gInterrupts{0};

// A button caption without its accelerator mark ("&Da" -> "Da").
std::string bezAmpersand(const std::string& caption) {
  std::string out;
  for (char c : caption)
    if (c != '&') out += c;
  return out;
}

}  // namespace

void HeadlessUi::interrupt() { gInterrupts.fetch_add(1); }
int HeadlessUi::interrupts() { return gInterrupts.load(); }
void HeadlessUi::resetInterrupts() { gInterrupts.store(0); }

// Compared with the count seen last: several Ctrl+C between two calls give one message and one
// handler call.
void HeadlessUi::processEvents() {
  const int now = gInterrupts.load();
  if (now == seenInterrupts_) return;
  seenInterrupts_ = now;
  out() << "velaris-cli: interrupted (Prekini); the running task stops and the run ends, a second Ctrl+C ends "
          "the program at once\n";
  if (onInterrupt_) onInterrupt_();
}

int HeadlessUi::messageDlg(const core::MessageDialog& dialog) {
  int index = -1;
  // Trailing blanks are ignored, so "... PREGLED?  " is still answered No.
  if (base::endsWith(base::trimRight(dialog.text), "PREGLED?")) index = dialog.indexOfResult(core::mrNo);
  if (index < 0) index = dialog.indexOfResult(core::mrYes);
  if (index < 0) index = dialog.indexOfResult(core::mrOk);
  // When even the default is -1, no caption is printed below.
  if (index < 0) index = dialog.defaultButton;
  const int result = dialog.resultOf(index);
  out() << dialog.text;
  // Written to err_ directly: the before-output hook already ran for this message.
  if (index >= 0) err_ << " [" << bezAmpersand(dialog.buttons[index].caption) << "]";
  out() << "\n";
  return result;
}

void HeadlessUi::showMessage(const std::string& text) { out() << text << "\n"; }

void HeadlessUi::showResult(core::TfmResult& window) {
  out() << window.caption << ": " << window.meResult.lines().size() << " lines (not shown in an unattended run)\n";
  // Closed as its exit button would close it, so the run goes on.
  window.btIzhodClick();
}

void HeadlessUi::showPage(const std::string& page) { (void)page; }

void HeadlessUi::showLogin(core::LoginDialog& dialog) {
  dialog.FormActivate();
  // A running timer gets one tick now instead of the wait; otherwise the fields are tried only
  // with a user and a password of at least two UTF-8 characters.
  if (dialog.autoTimerRunning()) {
    dialog.tiAutoTimer();
  } else if (!dialog.edUser.text().empty() && connect::utf8Length(dialog.edPassword.text()) >= 2) {
    // A person's "Prijava" on the filled fields. A one-character text is a script's password code that chose
    // nothing (no stored or built-in password): it never goes to the database as a password.
    dialog.btConnectClick();
  }
  // Still open here means the login did not succeed; exit is pressed so the dialog ends instead of
  // waiting.
  if (dialog.closed()) return;
  out() << "velaris-cli: login as " << dialog.edUser.text() << "@" << dialog.cbDatabases.text()
       << " needs a person (no usable password";
  if (!dialog.lastError().empty()) err_ << "; " << dialog.lastError();
  out() << "); an unattended run does not wait\n";
  dialog.btExitClick();
}

std::optional<std::string> HeadlessUi::openFileDialog(const core::FileDialogRequest& request) {
  out() << "velaris-cli: no file can be chosen in an unattended run (" << request.title << ")\n";
  // nullopt is the same answer as a person cancelling the dialog.
  return std::nullopt;
}

std::optional<std::string> HeadlessUi::saveFileDialog(const core::FileDialogRequest& request) {
  out() << "velaris-cli: no file can be chosen in an unattended run (" << request.title << ")\n";
  return std::nullopt;
}

void HeadlessUi::progress(const std::string& text) { out() << "velaris-cli: " << text << "\n"; }

}  // namespace cli
