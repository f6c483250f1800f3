// The Ui port: everything a task needs from a person or a screen. The Qt front end implements it with real
// windows; the headless front end answers so an unattended run goes on; tests use core::ScriptedUi.
//
// Contract: the core calls these from its one thread. messageDlg returns a result of core/ADialogs.h (mrYes,
// mrNo ...). showLogin shows the dialog modally and returns when it is closed (connected or not). The file
// dialogs return nullopt when nothing was chosen. None of them may throw into a task except by a bug.
#pragma once

#include <optional>
#include <string>

#include "core/ADialogs.h"

namespace core {

class LoginDialog;
class TfmResult;

struct FileDialogRequest {
  std::string title;
  std::string initialDir;
  std::string fileName;
  std::string filter;  // "Strukture (*.str)|*.str"
};

class Ui {
 public:
  virtual ~Ui() = default;

  // Lets pending events run; a "Prekini" pressed meanwhile calls the page's handler, which sets pKonec.
  virtual void processEvents() = 0;
  virtual int messageDlg(const MessageDialog& dialog) = 0;
  // The platform's simple message box (text and OK).
  virtual void showMessage(const std::string& text) = 0;
  virtual void showResult(TfmResult& window) = 0;
  // The page of the main window now shown ("TabNull", "tabNastavi", "tabOsveziSKS" ...).
  virtual void showPage(const std::string& page) = 0;
  virtual void showLogin(LoginDialog& dialog) = 0;
  virtual std::optional<std::string> openFileDialog(const FileDialogRequest& request) = 0;
  virtual std::optional<std::string> saveFileDialog(const FileDialogRequest& request) = 0;
  // A line of progress of an unattended run ("REFRESH SKS", "installation 2 of 3 ..."); a window may ignore it.
  virtual void progress(const std::string& text) { (void)text; }
};

}  // namespace core
