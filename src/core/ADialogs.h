// The system's message dialog (AMessageDlg) as data: type, text, buttons with their captions and results,
// the default button and the button Esc presses. Front ends render this model; the headless one prints it.
//
// Contract: buildMessageDialog is pure and never fails. The button order is the layout order; the results are
// the numbers the tasks compare with (Yes 6, No 7, OK 1, Cancel 2, Abort 3, Retry 4, Ignore 5, All 12; Help has
// none and opens the caller's help context; Popravi answers Retry).
#pragma once

#include <string>
#include <vector>

namespace core {

enum class MsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum MsgDlgBtn : unsigned {
  mbYes = 1u << 0,
  mbNo = 1u << 1,
  mbOK = 1u << 2,
  mbCancel = 1u << 3,
  mbAbort = 1u << 4,
  mbRetry = 1u << 5,
  mbIgnore = 1u << 6,
  mbAll = 1u << 7,
  mbHelp = 1u << 8,
  mbPopravi = 1u << 9,
};
using MsgDlgButtons = unsigned;

// Results of a dialog (0: closed without a result, as the Help button returns none).
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrAbort = 3;
constexpr int mrRetry = 4;
constexpr int mrIgnore = 5;
constexpr int mrYes = 6;
constexpr int mrNo = 7;
constexpr int mrAll = 12;

struct DialogButton {
  MsgDlgBtn button;
  std::string caption;  // with '&' before the accelerator, as "&Da"
  int result;
};

struct MessageDialog {
  std::string caption;  // the application's title
  std::string text;
  MsgDlgType type = MsgDlgType::mtCustom;
  std::string icon;  // "exclamation", "stop", "information", "question" or "" (custom)
  std::vector<DialogButton> buttons;
  int defaultButton = -1;  // index into buttons, -1 for none
  int cancelButton = -1;   // the button Esc presses, -1 for none
  int helpContext = 0;

  // The result of the button at `index` (mrNone for an index outside the list).
  int resultOf(int index) const;
  // The index of the button that answers `result`, -1 when there is none.
  int indexOfResult(int result) const;
};

MessageDialog buildMessageDialog(const std::string& appTitle, const std::string& text, MsgDlgType type,
                                 MsgDlgButtons buttons, int helpContext = 0);

// "Opozorilo" style names for logs and the headless front end: "warning", "error", "information" ...
const char* typeName(MsgDlgType type);

}  // namespace core
