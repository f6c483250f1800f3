// The parameter pages.
#include "gui/ParamPages.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/KvtState.h"
#include "gui/Binding.h"
#include "gui/PageKit.h"
#include "gui/TaskHost.h"
#include "gui/TaskProgress.h"
#include "sets/Param.h"

namespace gui {

namespace {

// The captions of a table's counters on this page.
const QStringList kStevci = {QStringLiteral("Števec:"), QStringLiteral("Novih:"), QStringLiteral("Napak:")};

}  // namespace

// The lambdas capture `kvt`, `par` and `host` by reference, so all three must outlive the page.
// Each press runs its handler through `host.runTask`.
ParamPreparePage::ParamPreparePage(core::KvtState& kvt, sets::Param& par, TaskHost& host, QWidget* parent)
    : QWidget(parent) {
  // `pageTaskName` falls back to this object name when the page has no title.
  setObjectName(sets::kTabPripravaParametri);
  sets::StranPripravaParametri& p = par.tabPripravaParametri;

  QLineEdit* filter007 = newEdit(p.edFilterPar, this);
  QLineEdit* filter107 = newEdit(p.edFIlter107, this);
  QCheckBox* defaults = newCheck(p.cbSamoDef, QStringLiteral("Samo default podatki iz PR107PAR"), this);
  QPushButton* prepare = newButton(
      p.btPripravaPar, [&] { host.runTask([&] { sets::btPripravaParClick(kvt, par); }); }, this);
  prepare->setDefault(true);

  QFormLayout* form = newForm();
  // The hint under the filter shows the accepted forms: "%" for all rows, or a whole WHERE
  // condition.
  form->addRow(QStringLiteral("Filter (007):"),
               withHint(filter007, QStringLiteral("% za VSE, ali  pa cel WHERE pogoj "), this));
  form->addRow(QStringLiteral("Filter(107):"), filter107);
  form->addRow(QString(), defaults);
  // The three counters sit unlabelled in one row, left-aligned.
  form->addRow(QString(), leftRow({newCounter(p.ed007PrPar, this), newCounter(p.ed107PrPar, this),
                                   newCounter(p.ed207PrPar, this)}));

  layOutPage(this, {pageTitle(QStringLiteral("Priprava parametrov"), this), form}, buttonRow({}, {prepare}));
}

ParamRefreshPage::ParamRefreshPage(core::KvtState& kvt, sets::Param& par, TaskHost& host, QWidget* parent)
    : QWidget(parent) {
  setObjectName(sets::kTabOsveziParametri);
  sets::StranOsveziParametri& p = par.tabOsveziParametri;

  // Each group shows one table's counters under the captions of kStevci, in the same order as the
  // fields.
  QHBoxLayout* groups =
      leftRow({counterGroup(QStringLiteral("KA007PAR"), kStevci, {&p.edSt007, &p.edIns007, &p.edErr007}, this),
               counterGroup(QStringLiteral("PR107PAR"), kStevci, {&p.edSt107, &p.edIns107, &p.edErr107}, this),
               counterGroup(QStringLiteral("PR207EXT"), kStevci, {&p.edSt207, &p.edIns207, &p.edErr207}, this)});
  QCheckBox* checkOnly = newCheck(p.cbOsveziParametri, QStringLiteral("samo preveri"), this);
  QPushButton* refresh = newButton(
      p.btOsveziParam, [&] { host.runTask([&] { sets::btOsveziParamClick(kvt, par); }); }, this);
  // The stop handler is called directly and not through `runTask`, because it must act while
  // another task is running.
  QPushButton* stop = newStopButton(p.btParPrekini, [&kvt] { sets::btParPrekiniClick(kvt); }, host, this);
  // Enter presses "Osveži" and not "Prekini".
  refresh->setDefault(true);

  // The parameters, their values and the values' extensions are read in turn.
  layOutPage(this,
             {pageTitle(QStringLiteral("Osveževanje parametrov"), this), groups,
              new TaskProgress({{&p.edSt007, &kvt.taDBF}, {&p.edSt107, &kvt.taDBF2}, {&p.edSt207, &kvt.taDBF3}}, this)},
             buttonRow({checkOnly}, {refresh, stop}));
}

}  // namespace gui
