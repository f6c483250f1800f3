// The scripted Ui for tests.
#include "core/ScriptedUi.h"

#include "core/LoginDialog.h"
#include "core/result.h"

namespace core {

void ScriptedUi::processEvents() {
  ++processEventsCalls;
  if (onProcessEvents) onProcessEvents();
}

// The hook runs before the answer is taken, so it can still push onto answers or change
// defaultAnswer for this very question.
int ScriptedUi::messageDlg(const MessageDialog& dialog) {
  if (onMessageDlg) onMessageDlg(dialog);
  int answer = defaultAnswer;
  if (!answers.empty()) {
    answer = answers.front();
    answers.pop_front();
  }
  events.push_back({"dialog", dialog.text, answer});
  return answer;
}

void ScriptedUi::showMessage(const std::string& text) { events.push_back({"message", text, 0}); }

// Each line, the last one too, is followed by a new line; the window is then left through Izhod,
// as a person would.
void ScriptedUi::showResult(TfmResult& window) {
  std::string text;
  for (const auto& line : window.meResult.lines()) text += line + "\n";
  events.push_back({"result", text, 0});
  window.btIzhodClick();
}

void ScriptedUi::showPage(const std::string& page) { events.push_back({"page", page, 0}); }

// The recorded text is user@database as the fields stand before FormActivate runs.
void ScriptedUi::showLogin(LoginDialog& dialog) {
  events.push_back({"login", dialog.edUser.text() + "@" + dialog.cbDatabases.text(), 0});
  dialog.FormActivate();
  if (dialog.autoTimerRunning()) dialog.tiAutoTimer();
  // closed() is asked again at each step because the automatic connect or onLogin may already have
  // closed the dialog.
  if (!dialog.closed() && onLogin) onLogin(dialog);
  if (!dialog.closed()) dialog.btExitClick();
}

// Open and save dialogs draw from the one fileAnswers queue in call order; an empty queue or a
// queued nullopt means nothing was chosen.
std::optional<std::string> ScriptedUi::openFileDialog(const FileDialogRequest& request) {
  std::optional<std::string> answer;
  if (!fileAnswers.empty()) {
    answer = fileAnswers.front();
    fileAnswers.pop_front();
  }
  events.push_back({"open", request.title, 0});
  return answer;
}

std::optional<std::string> ScriptedUi::saveFileDialog(const FileDialogRequest& request) {
  std::optional<std::string> answer;
  if (!fileAnswers.empty()) {
    answer = fileAnswers.front();
    fileAnswers.pop_front();
  }
  events.push_back({"save", request.title, 0});
  return answer;
}

void ScriptedUi::progress(const std::string& text) { events.push_back({"progress", text, 0}); }

std::vector<std::string> ScriptedUi::texts(const std::string& kind) const {
  std::vector<std::string> out;
  for (const auto& e : events)
    if (e.kind == kind) out.push_back(e.text);
  return out;
}

std::string ScriptedUi::allText() const {
  std::string out;
  for (const auto& e : events) out += e.kind + ": " + e.text + "\n";
  return out;
}

// Only message and dialog events count, and the whole text must match; a progress line with the
// same words is not found.
bool ScriptedUi::shown(const std::string& text) const {
  for (const auto& e : events)
    if ((e.kind == "message" || e.kind == "dialog") && e.text == text) return true;
  return false;
}

}  // namespace core
