// The pages of groups 023.
#include "gui/Grupe023Pages.h"

#include <QCheckBox>
#include <QPushButton>

#include "core/KvtState.h"
#include "gui/Binding.h"
#include "gui/GrupePages.h"
#include "gui/PageKit.h"
#include "gui/TaskHost.h"
#include "gui/TaskProgress.h"
#include "sets/Grupe023.h"

namespace gui {

// Builds the two pages of groups 023 over sets::Grupe023. The prepare page is an init-text editor
// with save and prepare buttons, laid out by layOutInitTextPage. The refresh page is a counter
// table and progress strip from stevciGrup, with the check-only box and the refresh and stop
// buttons. Each action hands its sets handler to host.runTask, except stop, which comes from
// newStopButton with the host.
Grupe023PreparePage::Grupe023PreparePage(core::KvtState& kvt, sets::Grupe023& grupe, TaskHost& host,
                                         QWidget* parent)
    : QWidget(parent) {
  setObjectName(sets::kTabPripr023);
  sets::StranPripr023& p = grupe.tabPripr023;

  QPushButton* prepare =
      newButton(p.btPripravi023, [&] { host.runTask([&] { sets::btPripravi023Click(kvt, grupe); }); }, this);
  QPushButton* save =
      newButton(p.btShrInit023, [&] { host.runTask([&] { sets::btShrInit023Click(kvt, grupe); }); }, this);
  // The button for btShrani023 gets an empty handler and is hidden, so the field has a widget that
  // offers no action.
  newButton(p.btShrani023, [] {}, this)->setVisible(false);
  layOutInitTextPage(this, QStringLiteral("Priprava grup 023"), QStringLiteral("NASTAVITVE so v datoteki : XG_023.STR"),
                     p.meGrupInit023, save, prepare);
}

Grupe023RefreshPage::Grupe023RefreshPage(core::KvtState& kvt, sets::Grupe023& grupe, TaskHost& host,
                                         QWidget* parent)
    : QWidget(parent) {
  setObjectName(sets::kTabOsvezi023);
  sets::StranOsvezi023& p = grupe.TabOsvezi023;

  // The groups, their tests and their services, each loop over its own file.
  const auto [table, progress] = stevciGrup(sets::vrsticeOsvezitve023(kvt, grupe), this);

  QCheckBox* checkOnly = newCheck(p.cb023SamoPreverjanje, QStringLiteral("samo pregled"), this);
  QPushButton* refresh =
      newButton(p.btOsvezi023, [&] { host.runTask([&] { sets::btOsvezi023Click(kvt, grupe); }); }, this);
  QPushButton* stop = newStopButton(p.btPrekini023, [&kvt] { sets::btPrekini023Click(kvt); }, host, this);
  refresh->setDefault(true);

  layOutPage(this, {pageTitle(QStringLiteral("Osveževanje grup 023"), this), table, progress},
             buttonRow({checkOnly}, {refresh, stop}));
}

}  // namespace gui
