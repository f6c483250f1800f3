// The message dialog model, fields, settings mapping and run timing.
#include <gtest/gtest.h>

#include "base/Ini.h"
#include "core/ADialogs.h"
#include "core/Field.h"
#include "core/KvtState.h"
#include "core/Nastavitve.h"

namespace {

using namespace core;

// Buttons come out in layout order, not flag order: Yes, No, Help, then Popravi. Help returns
// mrNone and Popravi returns mrRetry.
TEST(ADialogs, ButtonsInLayoutOrderWithCaptionsAndResults) {
  const MessageDialog d = buildMessageDialog("velaris", "x", MsgDlgType::mtWarning, mbNo | mbYes | mbPopravi | mbHelp);
  ASSERT_EQ(d.buttons.size(), 4u);
  EXPECT_EQ(d.buttons[0].caption, "&Da");
  EXPECT_EQ(d.buttons[0].result, mrYes);
  EXPECT_EQ(d.buttons[1].caption, "&Ne");
  EXPECT_EQ(d.buttons[1].result, mrNo);
  EXPECT_EQ(d.buttons[2].caption, "Po&moč");
  EXPECT_EQ(d.buttons[2].result, mrNone);
  EXPECT_EQ(d.buttons[3].caption, "&Popravi");
  EXPECT_EQ(d.buttons[3].result, mrRetry);
  // A warning dialog uses the exclamation icon, and the caption is passed through as given.
  EXPECT_EQ(d.icon, "exclamation");
  EXPECT_EQ(d.caption, "velaris");
}

TEST(ADialogs, DefaultAndCancelButtons) {
  struct Case {
    MsgDlgButtons buttons;
    int defaultResult;  // mrNone: no default button
    int cancelResult;
  };
  const Case cases[] = {
      {mbYes | mbNo, mrYes, mrNo},
      {mbOK, mrOk, mrOk},
      {mbOK | mbCancel, mrOk, mrCancel},
      {mbYes | mbNo | mbOK | mbCancel, mrOk, mrCancel},
      {mbRetry | mbIgnore, mrRetry, mrIgnore},
      {mbAbort | mbRetry | mbIgnore, mrRetry, mrIgnore},
      {mbAll, mrNone, mrNone},
  };
  for (const Case& c : cases) {
    const MessageDialog d = buildMessageDialog("t", "x", MsgDlgType::mtCustom, c.buttons);
    EXPECT_EQ(d.resultOf(d.defaultButton), c.defaultResult) << c.buttons;
    EXPECT_EQ(d.resultOf(d.cancelButton), c.cancelResult) << c.buttons;
  }
}

// Observers are called only on a real change. Setting "a" twice calls once, and disabling the
// field counts as a second change.
TEST(Fields, NotifyOnChangeOnlyAndStopAfterUnobserve) {
  TextField f("edX");
  int calls = 0;
  const int h = f.observe([&](const FieldBase& changed) {
    EXPECT_EQ(changed.name(), "edX");
    ++calls;
  });
  f.setText("a");
  f.setText("a");
  f.setEnabled(false);
  EXPECT_EQ(calls, 2);
  // Removes the observer by the handle observe returned; later changes reach no one.
  f.unobserve(h);
  f.setText("b");
  EXPECT_EQ(calls, 2);

  ListField l("cbDatabases");
  l.setItems({"A", "B"});
  l.setItemIndex(1);
  EXPECT_EQ(l.text(), "B");
  // An index outside the items leaves the text empty.
  l.setItemIndex(5);
  EXPECT_EQ(l.text(), "");
  // Setting the text selects the item with that text.
  l.setText("A");
  EXPECT_EQ(l.itemIndex(), 0);
}

// Only the exact text "N" is false; a lowercase n, a blank or a leading space all count as true.
TEST(Nastavitve, FlagIsTrueUnlessExactlyN) {
  const std::pair<const char*, bool> cases[] = {{"N", false}, {"n", true}, {"", true}, {"D", true}, {"NE", true},
                                                {" N", true}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(flagIzBesedila(text), expected) << '"' << text << '"';
}

// A missing settings file gives these defaults.
TEST(Nastavitve, DefaultsAndReadingRules) {
  base::IniFile ini("/nonexistent/VELARIS.INI");
  Nastavitve n = preberiNastavitve(ini);
  EXPECT_EQ(n.currSaveDir, "d:\\ardovit\\kvt\\");
  EXPECT_EQ(n.currDirLog, "d:\\ardovit\\");
  EXPECT_EQ(n.currReplSaveDir, "d:\\ardovit\\repl\\");
  EXPECT_EQ(n.currReplDirLog, "d:\\ardovit\\repl\\log\\");
  EXPECT_EQ(n.currLargeRBName, "LARGERB");
  EXPECT_FALSE(n.currReplikacija);
  EXPECT_FALSE(n.currSamoPreverjanje);

  // Section and key names match in any case. The server and segment names are uppercased while the
  // user is kept. "n" and "" both turn the flags on.
  ini.setText(
      "[kvt]\r\ncurr_server=baza1\r\nCURR_USER=Omra\r\nCURR_REPLIKACIJA=n\r\nCURR_SAMO_PREVERJANJE=\r\n"
      "[PL/SQL]\r\nCURR_LARGERB=big\r\n[VELARIS]\r\nCURR_SHRANI=ECM1\r\n");
  n = preberiNastavitve(ini);
  EXPECT_EQ(n.currServer, "BAZA1");
  EXPECT_EQ(n.currUser, "Omra");
  EXPECT_TRUE(n.currReplikacija);
  EXPECT_TRUE(n.currSamoPreverjanje);
  EXPECT_EQ(n.currLargeRBName, "BIG");
  EXPECT_EQ(n.currShrani, "ECM1");
}

// The password is always written as "xxxxx", and flags as D or N. Other sections are untouched,
// and CURR_LARGERB is not copied into KVT.
TEST(Nastavitve, WritesPasswordAsXAndNeverTheSiblingKeys) {
  base::IniFile ini("/nonexistent/VELARIS.INI");
  ini.setText("[VELARIS]\r\nCURR_SHRANI=ECM1\r\n[PL/SQL]\r\nCURR_LARGERB=big\r\n");
  Nastavitve n;
  n.currUser = "U";
  n.currReplikacija = true;
  zapisiNastavitve(ini, n);
  EXPECT_EQ(ini.readString("KVT", "CURR_PASSWORD"), "xxxxx");
  EXPECT_EQ(ini.readString("KVT", "CURR_REPLIKACIJA"), "D");
  EXPECT_EQ(ini.readString("KVT", "CURR_SAMO_PREVERJANJE"), "N");
  EXPECT_EQ(ini.readString("PL/SQL", "CURR_LARGERB"), "big");
  EXPECT_EQ(ini.readString("VELARIS", "CURR_SHRANI"), "ECM1");
  EXPECT_FALSE(ini.hasKey("KVT", "CURR_LARGERB"));
}

// What is written reads back as written, also a directory with a blank at its end or a value in quotes
// (reading trims and drops one pair of quotes: without the extra pair '""' became '' after one save).
TEST(Nastavitve, WrittenValuesReadBackAsWritten) {
  // A value with a trailing blank is written inside quotes. A value that is already in quotes gets
  // an extra pair. A lone leading quote is written as it stands.
  const struct {
    const char *value, *line;
  } cases[] = {
      {"C:\\prenos\\", "CURR_SAVE_DIR=C:\\prenos\\"},
      {"", "CURR_SAVE_DIR="},
      {"C:\\moj dir ", "CURR_SAVE_DIR=\"C:\\moj dir \""},
      {"\"\"", "CURR_SAVE_DIR=\"\"\"\""},
      {"'a'", "CURR_SAVE_DIR=\"'a'\""},
      {"\"a", "CURR_SAVE_DIR=\"a"},
  };
  for (const auto& c : cases) {
    base::IniFile ini("/nonexistent/VELARIS.INI");
    Nastavitve n;
    n.currSaveDir = c.value;
    zapisiNastavitve(ini, n);
    EXPECT_NE(ini.text().find(std::string(c.line) + "\r\n"), std::string::npos) << ini.text();
    base::IniFile again("/nonexistent/VELARIS.INI");
    again.setText(ini.text());
    EXPECT_EQ(preberiNastavitve(again).currSaveDir, c.value) << c.value;
  }
}

// Only the time of day counts. 23:00 to 01:30 over a year end gives 9000, the two and a half hours
// over midnight. A clock set back ten seconds on the same day gives 10.
TEST(RunTiming, CountsTheTimeOfDayPartOnly) {
  struct Case {
    base::DateTime from, to;
    int seconds;
  };
  const Case cases[] = {
      {{2024, 1, 1, 10, 0, 0}, {2024, 1, 1, 10, 0, 42}, 42},
      {{2024, 1, 1, 10, 0, 0}, {2024, 1, 2, 11, 0, 0}, 3600},  // 25 hours
      {{2024, 2, 28, 23, 59, 30}, {2024, 2, 29, 0, 0, 30}, 60},  // over midnight and a leap day
      {{2024, 12, 31, 23, 0, 0}, {2025, 1, 1, 1, 30, 0}, 9000},
      {{2024, 1, 1, 10, 0, 10}, {2024, 1, 1, 10, 0, 0}, 10},  // clock set back
  };
  for (const Case& c : cases) EXPECT_EQ(sekundeMedCasoma(c.from, c.to), c.seconds);
}

}  // namespace
