// TfmResult drawn: the result window "Spremembe" over its model (core/result.h): the read-only text meResult
// filling the window, with both scroll bars, and below it the button "Izhod", which closes the window.
//
// Contract: the model outlives the window; Esc and the close box act as "Izhod".
#pragma once

#include <QDialog>

#include "core/result.h"

namespace gui {

class ResultWindow : public QDialog {
 public:
  ResultWindow(core::TfmResult& model, QWidget* parent = nullptr);

 protected:
  void reject() override;

 private:
  core::TfmResult& model_;
};

}  // namespace gui
