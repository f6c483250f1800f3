// The Ui of the headless front end: an unattended run that never waits for a person.
//
// Questions are answered so the run goes on (Yes, else OK, else the default button) except the closing
// question "... PREGLED?", answered No; every message and dialog is printed to the error stream and never
// waited on; progress goes there too. A login dialog connects by itself when it knows a password (as its
// timer would, or as a person pressing "Prijava" on the filled fields); when it still is not connected the
// login fails with a clear message instead of waiting. Ctrl+C (interrupt()) asks the running task to stop
// ("Prekini") the next time events are processed.
//
// Contract: never blocks, never reads standard input; writes only to the stream it was given.
#pragma once

#include <atomic>
#include <functional>
#include <ostream>

#include "core/Ui.h"

namespace cli {

class HeadlessUi : public core::Ui {
 public:
  explicit HeadlessUi(std::ostream& err) : err_(err) {}

  // What "Prekini" does (sets pKonec); called from processEvents after an interrupt.
  void setInterruptHandler(std::function<void()> handler) { onInterrupt_ = std::move(handler); }
  // Called before anything is written (the progress line on a terminal is ended first).
  void setBeforeOutput(std::function<void()> hook) { beforeOutput_ = std::move(hook); }
  // Safe to call from a signal handler: only counts.
  static void interrupt();
  static int interrupts();
  static void resetInterrupts();

  void processEvents() override;
  int messageDlg(const core::MessageDialog& dialog) override;
  void showMessage(const std::string& text) override;
  void showResult(core::TfmResult& window) override;
  void showPage(const std::string& page) override;
  void showLogin(core::LoginDialog& dialog) override;
  std::optional<std::string> openFileDialog(const core::FileDialogRequest& request) override;
  std::optional<std::string> saveFileDialog(const core::FileDialogRequest& request) override;
  void progress(const std::string& text) override;

 private:
  std::ostream& out() {
    if (beforeOutput_) beforeOutput_();
    return err_;
  }

  std::ostream& err_;
  std::function<void()> onInterrupt_;
  std::function<void()> beforeOutput_;
  int seenInterrupts_ = 0;
};

}  // namespace cli
