// The palette pages.
#include "gui/PaletePages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/KvtState.h"
#include "gui/Binding.h"
#include "gui/PageKit.h"
#include "gui/TaskHost.h"
#include "gui/TaskProgress.h"
#include "sets/Palete.h"

namespace gui {

PaletePreparePage::PaletePreparePage(core::KvtState& kvt, sets::Palete& p, TaskHost& host, QWidget* parent)
    : QWidget(parent) {
  setObjectName(sets::kTabPrPalete);
  sets::StranPrPalete& s = p.tabPrPalete;

  // The editor of the initialisation text: "###" opens an entry, the next line is the palette's code,
  // followed by STORITVE when its services travel with it.
  QPlainTextEdit* init = newEditableMemo(s.mePalInit, this);
  QPushButton* prepare = newButton(s.btPrPal, [&] { host.runTask([&] { sets::btPrPalClick(kvt, p); }); }, this);
  QPushButton* save = newButton(s.btPrPalShr, [&] { host.runTask([&] { sets::btPrPalShrClick(kvt, p); }); }, this);
  prepare->setDefault(true);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(save);
  buttons->addStretch();
  buttons->addWidget(prepare);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pageTitle(QStringLiteral("NASTAVITVE so v datoteki : XP_.PALET.STR"), this));
  layout->addWidget(init, 1);
  layout->addLayout(buttons);
  setTabOrder(init, save);
  setTabOrder(save, prepare);
}

PaleteRefreshPage::PaleteRefreshPage(core::KvtState& kvt, sets::Palete& p, TaskHost& host, QWidget* parent)
    : QWidget(parent) {
  setObjectName(sets::kTabOsvPal);
  sets::StranOsvPal& s = p.tabOsvPal;

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("vseh              novih     popravljenih      napak"), this), 0, 1, 1, 4);
  const struct {
    const char* label;
    core::TextField* fields[4];
  } rows[] = {{"PALETE", {&s.edPalVseh, &s.edPalN, &s.edPalPopr, &s.edPalNap}},
              {"PO116NHC", {&s.ed116Vseh, &s.ed116N, &s.ed116Popr, &s.ed116Nap}},
              {"STORITVE", {&s.ed011Vseh, &s.ed011N, &s.ed011Popr, &s.ed011Nap}}};
  int row = 1;
  for (const auto& r : rows) {
    grid->addWidget(new QLabel(QString::fromUtf8(r.label), this), row, 0);
    for (int c = 0; c < 4; ++c) grid->addWidget(newCounter(*r.fields[c], this), row, c + 1);
    ++row;
  }
  QPushButton* refresh = newButton(s.btOsvPAL, [&] { host.runTask([&] { sets::btOsvPALClick(kvt, p); }); }, this);
  refresh->setDefault(true);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(refresh);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pageTitle(QStringLiteral("Osveževanje palet"), this));
  layout->addLayout(grid);
  // The palettes, then the services, then the links, each from its own file.
  layout->addWidget(
      new TaskProgress({{&s.edPalVseh, &kvt.taDBF}, {&s.ed011Vseh, &kvt.taDBF2}, {&s.ed116Vseh, &kvt.taDBF1}}, this));
  layout->addLayout(buttons);
  layout->addStretch();
}

}  // namespace gui
