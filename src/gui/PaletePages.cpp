// The palette pages.
#include "gui/PaletePages.h"

#include <QPushButton>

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
  QPushButton* prepare = newButton(s.btPrPal, [&] { host.runTask([&] { sets::btPrPalClick(kvt, p); }); }, this);
  QPushButton* save = newButton(s.btPrPalShr, [&] { host.runTask([&] { sets::btPrPalShrClick(kvt, p); }); }, this);
  layOutInitTextPage(this, QStringLiteral("NASTAVITVE so v datoteki : XP_.PALET.STR"), QString(), s.mePalInit, save,
                     prepare);
}

PaleteRefreshPage::PaleteRefreshPage(core::KvtState& kvt, sets::Palete& p, TaskHost& host, QWidget* parent)
    : QWidget(parent) {
  setObjectName(sets::kTabOsvPal);
  sets::StranOsvPal& s = p.tabOsvPal;

  QGridLayout* table = counterTable({{QStringLiteral("PALETE"), {&s.edPalVseh, &s.edPalN, &s.edPalPopr, &s.edPalNap}},
                                     {QStringLiteral("PO116NHC"), {&s.ed116Vseh, &s.ed116N, &s.ed116Popr, &s.ed116Nap}},
                                     {QStringLiteral("STORITVE"), {&s.ed011Vseh, &s.ed011N, &s.ed011Popr, &s.ed011Nap}}},
                                    this);
  QPushButton* refresh = newButton(s.btOsvPAL, [&] { host.runTask([&] { sets::btOsvPALClick(kvt, p); }); }, this);
  refresh->setDefault(true);

  // The palettes, then the services, then the links, each from its own file.
  layOutPage(this,
             {pageTitle(QStringLiteral("Osveževanje palet"), this), table,
              new TaskProgress({{&s.edPalVseh, &kvt.taDBF}, {&s.ed011Vseh, &kvt.taDBF2}, {&s.ed116Vseh, &kvt.taDBF1}},
                               this)},
             buttonRow({}, {refresh}));
}

}  // namespace gui
