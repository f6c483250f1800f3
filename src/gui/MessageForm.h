// TMessageForm: the system's message dialog drawn from its model (core/ADialogs.h): the type's icon, the text
// wrapped within half the screen's width, the buttons in their order with their captions, the default button
// (Enter) and the button Esc presses. A tool window (the narrow title bar) always on top of other windows,
// sizeable, centred on the screen, with the application's title as caption.
//
// Contract: run() shows the dialog modally and returns the result of the pressed button (mrYes, mrNo ...).
// Esc and the window's close box press the model's cancel button; without one they do nothing. The help button
// opens the help page and leaves the dialog open (it answers nothing).
#pragma once

#include <functional>

#include <QDialog>

#include "core/ADialogs.h"

class QPushButton;

namespace gui {

class MessageForm : public QDialog {
 public:
  MessageForm(const core::MessageDialog& model, QWidget* parent = nullptr);

  static constexpr Qt::WindowFlags kWindowFlags =
      Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

  void setHelpAction(std::function<void()> help) { help_ = std::move(help); }
  int run();
  // The button of a model button ("&Da" ...), for tests and screenshots; nullptr when absent.
  QPushButton* button(core::MsgDlgBtn which) const;

 protected:
  void reject() override;
  void showEvent(QShowEvent* event) override;

 private:
  void press(int index);

  core::MessageDialog model_;
  std::vector<QPushButton*> buttons_;
  std::function<void()> help_;
  int result_ = core::mrNone;
};

// The object name of a model button: "Yes", "No", "OK", "Cancel", "Abort", "Retry", "Ignore", "All", "Help",
// "Popravi".
const char* buttonName(core::MsgDlgBtn which);

}  // namespace gui
