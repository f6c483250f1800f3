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

// Turns the refresh rows of a group set into a counter table, one row per step with its label and
// its vseh, novih, popr and napak counters, and a TaskProgress that follows each step's prebranih
// counter against its file; both group refresh pages use it. The rest builds the prepare and
// refresh pages of groups and activities on sets::Grupe in the same pattern as the 023 pages: each
// action goes through host.runTask, and stop comes from newStopButton.
std::pair<QGridLayout*, TaskProgress*> stevciGrup(const std::vector<sets::VrsticaGrup>& vrstice, QWidget* page) {
  std::vector<CounterRow> stevci;
  std::vector<TaskProgress::Source> napredek;
  for (const sets::VrsticaGrup& v : vrstice) {
    // v.stevci is dereferenced with no check: each row must point at its counters, and since only
    // their addresses are kept, those must outlive the page.
    sets::StevciGrupe& s = *v.stevci;
    stevci.push_back({QString::fromUtf8(v.oznaka), {&s.vseh, &s.novih, &s.popr, &s.napak}});
    napredek.emplace_back(&s.prebranih, v.datoteka);  // every record read, also those a loop skips
  }
  // Both the table and the progress strip are built for page, and the caller places them in its
  // layout.
  return {counterTable(stevci, page), new TaskProgress(std::move(napredek), page)};
}

GrupePreparePage::GrupePreparePage(core::KvtState& kvt, sets::Grupe& grupe, TaskHost& host, QWidget* parent)
    : QWidget(parent) {
  setObjectName(sets::kTabPrGrupe);
  sets::StranPrGrupe& p = grupe.tabPrGrupe;

  QPushButton* prepare = newButton(p.btPrGrupe, [&] { host.runTask([&] { sets::btPrGrupeClick(kvt, grupe); }); }, this);
  QPushButton* save =
      newButton(p.btShrGrupeInit, [&] { host.runTask([&] { sets::btShrGrupeInitClick(kvt, grupe); }); }, this);
  // The button for btPrGrupeShrani gets an empty handler and is hidden, so the field has a widget
  // that offers no action.
  newButton(p.btPrGrupeShrani, [] {}, this)->setVisible(false);
  layOutInitTextPage(this, QStringLiteral("Priprava grup in aktivnosti"),
                     QStringLiteral("NASTAVITVE so v datoteki : XG_GRUPE.STR"), p.meGrupInit, save, prepare);
}

GrupeRefreshPage::GrupeRefreshPage(core::KvtState& kvt, sets::Grupe& grupe, TaskHost& host, QWidget* parent)
    : QWidget(parent) {
  setObjectName(sets::kTabOsveziGrupe);
  sets::StranOsveziGrupe& p = grupe.tabOsveziGrupe;

  // The steps run one after the other, each over its own file.
  const auto [table, progress] = stevciGrup(sets::vrsticeOsvezitve(kvt, grupe), this);

  QPushButton* refresh =
      newButton(p.btOsveziGrupe, [&] { host.runTask([&] { sets::btOsveziGrupeClick(kvt, grupe); }); }, this);
  QPushButton* stop = newStopButton(p.btGrupePrekini, [&kvt] { sets::btGrupePrekiniClick(kvt); }, host, this);
  refresh->setDefault(true);

  layOutPage(this, {pageTitle(QStringLiteral("Osveževanje grup in aktivnosti"), this), table, progress},
             buttonRow({}, {refresh, stop}));
}

}  // namespace gui
