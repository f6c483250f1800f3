// The Ui port with real windows: the message dialog (MessageForm), the platform's simple message box, the
// result window "Spremembe" (ResultWindow), the login dialog "Connect" (ConnectDialog), file open and save
// dialogs, and event processing during a long task, which lets a page's "Prekini" set pKonec.
//
// Contract: every dialog is modal and returns when the person (or its own timer) has closed it; nothing here
// throws into a task. Before the main window exists, dialogs have no parent and are centred on the screen.
#pragma once

#include <functional>
#include <string>

#include "core/Ui.h"

class QWidget;

namespace gui {

class QtUi : public core::Ui {
 public:
  explicit QtUi(std::string appTitle) : appTitle_(std::move(appTitle)) {}

  // The main window: the parent of the dialogs, and how a page is shown and the help page opened.
  void setWindow(QWidget* window, std::function<void(const std::string&)> showPage);

  void processEvents() override;
  int messageDlg(const core::MessageDialog& dialog) override;
  void showMessage(const std::string& text) override;
  void showResult(core::TfmResult& window) override;
  void showPage(const std::string& page) override;
  void showLogin(core::LoginDialog& dialog) override;
  std::optional<std::string> openFileDialog(const core::FileDialogRequest& request) override;
  std::optional<std::string> saveFileDialog(const core::FileDialogRequest& request) override;

  const std::string& appTitle() const { return appTitle_; }

 private:
  std::string appTitle_;
  QWidget* window_ = nullptr;
  std::function<void(const std::string&)> showPage_;
};

// "Strukture (*.str)|*.str|Vse (*.*)|*.*" as a Qt filter list: "Strukture (*.str);;Vse (*.*)". A description
// without its pattern in brackets gets it added.
std::string qtFilter(const std::string& filter);

}  // namespace gui
