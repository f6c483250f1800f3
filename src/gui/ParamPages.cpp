// The parameter pages.
#include "gui/ParamPages.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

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

ParamPreparePage::ParamPreparePage(core::KvtState& kvt, sets::Param& par, TaskHost& host, QWidget* parent)
    : QWidget(parent) {
  setObjectName(sets::kTabPripravaParametri);
  sets::StranPripravaParametri& p = par.tabPripravaParametri;

  QLineEdit* filter007 = newEdit(p.edFilterPar, this);
  QLineEdit* filter107 = newEdit(p.edFIlter107, this);
  QCheckBox* defaults = newCheck(p.cbSamoDef, QStringLiteral("Samo default podatki iz PR107PAR"), this);
  QPushButton* prepare = newButton(
      p.btPripravaPar, [&] { host.runTask([&] { sets::btPripravaParClick(kvt, par); }); }, this);
  prepare->setDefault(true);

  auto* filterBox = new QVBoxLayout;
  filterBox->setSpacing(2);
  filterBox->addWidget(filter007);
  filterBox->addWidget(hint(QStringLiteral("% za VSE, ali  pa cel WHERE pogoj "), this));

  auto* counters = new QHBoxLayout;
  counters->addWidget(newCounter(p.ed007PrPar, this));
  counters->addWidget(newCounter(p.ed107PrPar, this));
  counters->addWidget(newCounter(p.ed207PrPar, this));
  counters->addStretch();

  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  form->addRow(QStringLiteral("Filter (007):"), filterBox);
  form->addRow(QStringLiteral("Filter(107):"), filter107);
  form->addRow(QString(), defaults);
  form->addRow(QString(), counters);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(prepare);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pageTitle(QStringLiteral("Priprava parametrov"), this));
  layout->addLayout(form);
  layout->addLayout(buttons);
  layout->addStretch();
  setTabOrder(filter007, filter107);
  setTabOrder(filter107, defaults);
  setTabOrder(defaults, prepare);
}

ParamRefreshPage::ParamRefreshPage(core::KvtState& kvt, sets::Param& par, TaskHost& host, QWidget* parent)
    : QWidget(parent) {
  setObjectName(sets::kTabOsveziParametri);
  sets::StranOsveziParametri& p = par.tabOsveziParametri;

  QGroupBox* t007 =
      counterGroup(QStringLiteral("KA007PAR"), kStevci, {&p.edSt007, &p.edIns007, &p.edErr007}, this);
  QGroupBox* t107 =
      counterGroup(QStringLiteral("PR107PAR"), kStevci, {&p.edSt107, &p.edIns107, &p.edErr107}, this);
  QGroupBox* t207 =
      counterGroup(QStringLiteral("PR207EXT"), kStevci, {&p.edSt207, &p.edIns207, &p.edErr207}, this);
  QCheckBox* checkOnly = newCheck(p.cbOsveziParametri, QStringLiteral("samo preveri"), this);
  QPushButton* refresh = newButton(
      p.btOsveziParam, [&] { host.runTask([&] { sets::btOsveziParamClick(kvt, par); }); }, this);
  QPushButton* stop = newStopButton(p.btParPrekini, [&kvt] { sets::btParPrekiniClick(kvt); }, host, this);
  refresh->setDefault(true);

  auto* groups = new QHBoxLayout;
  groups->addWidget(t007);
  groups->addWidget(t107);
  groups->addWidget(t207);
  groups->addStretch();

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(checkOnly);
  buttons->addStretch();
  buttons->addWidget(refresh);
  buttons->addWidget(stop);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pageTitle(QStringLiteral("Osveževanje parametrov"), this));
  layout->addLayout(groups);
  // The parameters, their values and the values' extensions are read in turn.
  layout->addWidget(
      new TaskProgress({{&p.edSt007, &kvt.taDBF}, {&p.edSt107, &kvt.taDBF2}, {&p.edSt207, &kvt.taDBF3}}, this));
  layout->addLayout(buttons);
  layout->addStretch();

  setTabOrder(checkOnly, refresh);
  setTabOrder(refresh, stop);
}

}  // namespace gui
