// The message dialog model: which buttons, in which order, with which captions and results.
#include "core/ADialogs.h"

namespace core {

namespace {

// One layout row: the flag that selects the button, its caption with the accelerator marker, and
// its result.
struct ButtonSpec {
  MsgDlgBtn button;
  const char* caption;
  int result;
};

// Layout order of the buttons.
constexpr ButtonSpec kButtons[] = {
    {mbYes, "&Da", mrYes},         {mbNo, "&Ne", mrNo},           {mbOK, "&OK", mrOk},
    {mbCancel, "&Prekliči", mrCancel}, {mbAbort, "Pre&kini", mrAbort}, {mbRetry, "Po&novi", mrRetry},
    {mbIgnore, "Prez&ri", mrIgnore}, {mbAll, "&Vse", mrAll},       {mbHelp, "Po&moč", mrNone},
    {mbPopravi, "&Popravi", mrRetry},
};

// Gives -1 when the button was not requested; firstPresent treats that as absent.
int indexOfButton(const std::vector<DialogButton>& buttons, MsgDlgBtn which) {
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i].button == which) return static_cast<int>(i);
  return -1;
}

// Priority goes by `order`, not by layout: with Yes, No and Cancel, the order OK, Yes, Retry gives
// index 0.
int firstPresent(const std::vector<DialogButton>& buttons, std::initializer_list<MsgDlgBtn> order) {
  for (MsgDlgBtn b : order) {
    int i = indexOfButton(buttons, b);
    if (i >= 0) return i;
  }
  return -1;
}

}  // namespace

int MessageDialog::resultOf(int index) const {
  if (index < 0 || index >= static_cast<int>(buttons.size())) return mrNone;
  return buttons[index].result;
}

// Returns the first match, so a result shared by two buttons resolves to the earlier one.
int MessageDialog::indexOfResult(int result) const {
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i].result == result) return static_cast<int>(i);
  return -1;
}

MessageDialog buildMessageDialog(const std::string& appTitle, const std::string& text, MsgDlgType type,
                                 MsgDlgButtons buttons, int helpContext) {
  MessageDialog d;
  d.caption = appTitle;
  d.text = text;
  d.type = type;
  d.helpContext = helpContext;
  // mtCustom keeps an empty icon.
  switch (type) {
    case MsgDlgType::mtWarning: d.icon = "exclamation"; break;
    case MsgDlgType::mtError: d.icon = "stop"; break;
    case MsgDlgType::mtInformation: d.icon = "information"; break;
    case MsgDlgType::mtConfirmation: d.icon = "question"; break;
    case MsgDlgType::mtCustom: break;
  }
  // Buttons follow the table's order whatever order the flags were combined in; Retry and Popravi
  // both answer mrRetry, so indexOfResult finds the first of them.
  for (const ButtonSpec& spec : kButtons)
    if (buttons & spec.button) d.buttons.push_back({spec.button, spec.caption, spec.result});
  // With Abort, Retry and Ignore the default is Retry (1) and Esc presses Ignore (2); when none of
  // a list is present the index stays -1.
  d.defaultButton = firstPresent(d.buttons, {mbOK, mbYes, mbRetry});
  d.cancelButton = firstPresent(d.buttons, {mbCancel, mbNo, mbIgnore, mbOK});
  return d;
}

const char* typeName(MsgDlgType type) {
  switch (type) {
    case MsgDlgType::mtWarning: return "warning";
    case MsgDlgType::mtError: return "error";
    case MsgDlgType::mtInformation: return "information";
    case MsgDlgType::mtConfirmation: return "confirmation";
    case MsgDlgType::mtCustom: return "message";
  }
  // Reached only for a value outside the enumerators.
  return "message";
}

}  // namespace core
