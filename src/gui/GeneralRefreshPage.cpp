// The general refresh page.
#include "gui/GeneralRefreshPage.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/KvtState.h"
#include "general/Splosno.h"
#include "gui/Binding.h"
#include "gui/PageKit.h"
#include "gui/TaskHost.h"
#include "gui/TaskProgress.h"

namespace gui {

// Builds the refresh page of a general table on sp.tabOsSplosno: the structure file with its
// chooser; a group box with the key, the automatic column and six counters; the check-only box
// bound to kvt.cbSamoPregled; and the refresh and stop buttons. Refresh and the chooser hand their
// handlers to host.runTask, and stop comes from newStopButton with the host. The progress strip
// follows the records counter edOsSplStevec together with the shared table sp.tabele.taDBF.
GeneralRefreshPage::GeneralRefreshPage(core::KvtState& kvt, general::Splosno& sp, TaskHost& host, QWidget* parent)
    : QWidget(parent) {
  setObjectName(general::kTabOsSplosno);
  general::StranOsSplosno& p = sp.tabOsSplosno;

  QLineEdit* file = newEdit(p.edOsvFile, this, true);
  QPushButton* choose = newButton(p.sbOsvGetStr, [&] { host.runTask([&] { general::sbOsvGetStrClick(kvt, sp); }); },
                                  this, QStringLiteral("…"));
  choose->setToolTip(QStringLiteral("Izberi strukturno datoteko"));

  auto* table = new QGroupBox(this);
  bindTitle(table, p.gbOsvOst);
  QLineEdit* keys = newEdit(p.edOsvKljuc, table, true);
  QLineEdit* autoColumn = newEdit(p.edOsvAuto, table, true);

  // The counters in two columns: what was read and found, and what was done.
  auto* counters = new QGridLayout;
  counters->setHorizontalSpacing(10);
  // Each entry gives a counter field, its caption and the caption's cell; the counter goes one
  // column to the right, so "Dodanih:" at (0, 2) puts its counter at (0, 3).
  const struct {
    core::TextField& field;
    const char* caption;
    int row, column;
  } cells[] = {
      {p.edOsSplStevec, "Zapisov:", 0, 0},     {p.edOsSplNovih, "Novih:", 1, 0},
      {p.edOsSplPopr, "Različnih:", 2, 0},     {p.edOsSplInsert, "Dodanih:", 0, 2},
      {p.edOsSplUpdate, "Popravljenih :", 1, 2}, {p.edOsSplError, "Napak:", 2, 2},
  };
  for (const auto& c : cells) {
    // fromUtf8 because the captions hold non-ASCII letters in plain char strings.
    auto* label = new QLabel(QString::fromUtf8(c.caption), table);
    counters->addWidget(label, c.row, c.column, Qt::AlignRight);
    counters->addWidget(newCounter(c.field, table), c.row, c.column + 1);
  }
  // Column 4 holds nothing and takes the spare width, so the four used columns keep their natural
  // widths on the left.
  counters->setColumnStretch(4, 1);
  // A minimum width for column 2, the right-hand captions, keeps them apart from the left-hand
  // counters.
  counters->setColumnMinimumWidth(2, 120);

  QFormLayout* tableForm = newForm();
  tableForm->addRow(QStringLiteral("Ključ:"), keys);
  tableForm->addRow(QStringLiteral("Avtomatsko polje:"), autoColumn);
  auto* tableLayout = new QVBoxLayout(table);
  tableLayout->addLayout(tableForm);
  tableLayout->addSpacing(6);
  tableLayout->addLayout(counters);

  // Bound to a field of kvt rather than to one of this page's fields.
  QCheckBox* checkOnly = newCheck(kvt.cbSamoPregled, QStringLiteral("Samo preverjanje"), this);
  QPushButton* refresh = newButton(p.btOsSplosno, [&] { host.runTask([&] { general::btOsSplosnoClick(kvt, sp); }); }, this);
  QPushButton* stop = newStopButton(p.btOsvPrekini, [&kvt] { general::btOsvPrekiniClick(kvt); }, host, this);
  refresh->setDefault(true);

  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(file, 1);
  fileRow->addWidget(choose);
  QFormLayout* form = newForm();
  form->addRow(QStringLiteral("Struktura:"), fileRow);

  layOutPage(this,
             {pageTitle(QStringLiteral("Osveževanje splošnih tabel"), this), form, table,
              new TaskProgress({{&p.edOsSplStevec, &sp.tabele.taDBF}}, this)},
             buttonRow({checkOnly}, {refresh, stop}));
  // Tab goes from the chooser straight to "Samo preverjanje".
  setTabOrder(choose, checkOnly);
}

}  // namespace gui
