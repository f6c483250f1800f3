// A Ui for tests: records everything shown, in order, and answers questions from a list.
//
// Contract: messageDlg pops the next answer of answers (or answers defaultAnswer when the list is empty:
// mrYes by default). showLogin activates the dialog, performs the automatic connect when its timer runs, and
// then calls onLogin (when set) while the dialog is still open; a dialog still open after that is left with
// btExitClick, as a person pressing "Izhod". processEvents calls onProcessEvents (when set), so a test can press
// "Prekini" in the middle of a task.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/Ui.h"

namespace core {

class ScriptedUi : public Ui {
 public:
  struct Event {
    std::string kind;  // "dialog", "message", "result", "page", "login", "open", "save", "progress"
    std::string text;  // the text shown, the page name, the result file's first line ...
    int answer = 0;    // what a dialog answered
  };

  std::vector<Event> events;
  std::deque<int> answers;
  int defaultAnswer = mrYes;
  std::deque<std::optional<std::string>> fileAnswers;
  std::function<void(LoginDialog&)> onLogin;
  std::function<void()> onProcessEvents;
  std::function<void(const MessageDialog&)> onMessageDlg;  // called before a question is answered
  int processEventsCalls = 0;

  void processEvents() override;
  int messageDlg(const MessageDialog& dialog) override;
  void showMessage(const std::string& text) override;
  void showResult(TfmResult& window) override;
  void showPage(const std::string& page) override;
  void showLogin(LoginDialog& dialog) override;
  std::optional<std::string> openFileDialog(const FileDialogRequest& request) override;
  std::optional<std::string> saveFileDialog(const FileDialogRequest& request) override;
  void progress(const std::string& text) override;

  // The texts of events of one kind, in order.
  std::vector<std::string> texts(const std::string& kind) const;
  // Every text shown, of every kind, joined by new lines (for "never shows X" checks).
  std::string allText() const;
  bool shown(const std::string& text) const;  // a message or dialog with exactly this text
};

}  // namespace core
