// The pages of groups and activities.
#include "gui/GrupePages.h"

#include <QPushButton>

#include "core/KvtState.h"
#include "gui/Binding.h"
#include "gui/PageKit.h"
#include "gui/TaskHost.h"
#include "gui/TaskProgress.h"
#include "sets/Grupe.h"

namespace gui {

std::pair<QGridLayout*, TaskProgress*> stevciGrup(const std::vector<VrsticaGrup>& vrstice, QWidget* page) {
  std::vector<CounterRow> stevci;
  std::vector<TaskProgress::Source> napredek;
  for (const VrsticaGrup& v : vrstice) {
    sets::StevciGrupe& s = *v.stevci;
    stevci.push_back({QString::fromUtf8(v.oznaka), {&s.vseh, &s.novih, &s.popr, &s.napak}});
    napredek.emplace_back(&s.prebranih, v.datoteka);  // every record read, also those a loop skips
  }
  return {counterTable(stevci, page), new TaskProgress(std::move(napredek), page)};
}

GrupePreparePage::GrupePreparePage(core::KvtState& kvt, sets::Grupe& grupe, TaskHost& host, QWidget* parent)
    : QWidget(parent) {
  setObjectName(sets::kTabPrGrupe);
  sets::StranPrGrupe& p = grupe.tabPrGrupe;

  QPushButton* prepare = newButton(p.btPrGrupe, [&] { host.runTask([&] { sets::btPrGrupeClick(kvt, grupe); }); }, this);
  QPushButton* save =
      newButton(p.btShrGrupeInit, [&] { host.runTask([&] { sets::btShrGrupeInitClick(kvt, grupe); }); }, this);
  newButton(p.btPrGrupeShrani, [] {}, this)->setVisible(false);
  layOutInitTextPage(this, QStringLiteral("Priprava grup in aktivnosti"),
                     QStringLiteral("NASTAVITVE so v datoteki : XG_GRUPE.STR"), p.meGrupInit, save, prepare);
}

GrupeRefreshPage::GrupeRefreshPage(core::KvtState& kvt, sets::Grupe& grupe, TaskHost& host, QWidget* parent)
    : QWidget(parent) {
  setObjectName(sets::kTabOsveziGrupe);
  sets::StranOsveziGrupe& p = grupe.tabOsveziGrupe;

  // The steps run one after the other, each over its own file.
  const auto [table, progress] = stevciGrup({{"GRUPE", &p.grupe, &kvt.taDBF},
                                             {"AKTIVNOSTI", &p.akt, &kvt.taDBF1},
                                             {"PO061GRP", &p.p061, &kvt.taDBF2},
                                             {"HC-ji", &p.hc, &kvt.taDBF6},
                                             {"PO061SPG", &p.p061s, &kvt.taDBF3},
                                             {"PO065HC0", &p.p065, &kvt.taDBF4},
                                             {"PO055SHC", &p.p055s, &kvt.taDBF5},
                                             {"KA062NHC", &p.k062, &kvt.taDBF7},
                                             {"KA055LAB", &p.lab, &kvt.taDBF8},
                                             {"KA062NHH", &p.nhh, &kvt.taDBF9}},
                                            this);

  QPushButton* refresh =
      newButton(p.btOsveziGrupe, [&] { host.runTask([&] { sets::btOsveziGrupeClick(kvt, grupe); }); }, this);
  QPushButton* stop = newStopButton(p.btGrupePrekini, [&kvt] { sets::btGrupePrekiniClick(kvt); }, host, this);
  refresh->setDefault(true);

  layOutPage(this, {pageTitle(QStringLiteral("Osveževanje grup in aktivnosti"), this), table, progress},
             buttonRow({}, {refresh, stop}));
}

}  // namespace gui
