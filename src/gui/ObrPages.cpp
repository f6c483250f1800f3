// The report-form pages.
#include "gui/ObrPages.h"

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
#include "sets/Obr.h"

namespace gui {

namespace {

// The captions of a table's counters on this page.
const QStringList kStevci = {QStringLiteral("Števec:"), QStringLiteral("Novih:"),
                             QStringLiteral("Popravljenih:"), QStringLiteral("Napak:")};

}  // namespace

ObrPreparePage::ObrPreparePage(core::KvtState& kvt, sets::Obr& obr, TaskHost& host, QWidget* parent)
    : QWidget(parent) {
  setObjectName(sets::kTabPripravaObr);
  sets::StranPripravaObr& p = obr.tabPripravaObr;

  QLineEdit* filter = newEdit(p.edFilterObr, this);
  QCheckBox* update = newCheck(p.cbUpdate, QStringLiteral("tudi update"), this);
  QPushButton* prepare = newButton(
      p.btPripraviObr, [&] { host.runTask([&] { sets::btPripraviObrClick(kvt, obr); }); }, this);
  prepare->setDefault(true);

  auto* filterBox = new QVBoxLayout;
  filterBox->setSpacing(2);
  filterBox->addWidget(filter);
  filterBox->addWidget(hint(QStringLiteral("40,41,42,43,44    ali % za VSE"), this));

  auto* counters = new QHBoxLayout;
  counters->addWidget(newCounter(p.ed900PrObr, this));
  counters->addWidget(newCounter(p.ed901PrObr, this));
  counters->addWidget(newCounter(p.ed902PrObr, this));
  counters->addStretch();

  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  form->addRow(QStringLiteral("Filter:"), filterBox);
  form->addRow(QStringLiteral("Obrazcev:"), counters);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(update);
  buttons->addStretch();
  buttons->addWidget(prepare);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pageTitle(QStringLiteral("Priprava izpisnih obrazcev"), this));
  layout->addLayout(form);
  layout->addLayout(buttons);
  layout->addStretch();
  setTabOrder(filter, update);
  setTabOrder(update, prepare);
}

ObrRefreshPage::ObrRefreshPage(core::KvtState& kvt, sets::Obr& obr, TaskHost& host, QWidget* parent)
    : QWidget(parent) {
  setObjectName(sets::kTabOsveziOBR);
  sets::StranOsveziOBR& p = obr.tabOsveziOBR;

  QLineEdit* path = newEdit(kvt.edPotOBR, this, true);
  QGroupBox* t900 = counterGroup(QStringLiteral("tabela 900"), kStevci,
                                 {&p.edSt900, &p.edIns900, &p.edUp900, &p.edErr900}, this);
  QGroupBox* t901 = counterGroup(QStringLiteral("tabela 901"), kStevci,
                                 {&p.edSt901, &p.edIns901, &p.edUp901, &p.edErr901}, this);
  QGroupBox* t902 = counterGroup(QStringLiteral("tabela 902"), kStevci,
                                 {&p.edSt902, &p.edIns902, &p.edUp902, &p.edErr902}, this);
  QCheckBox* checkOnly = newCheck(kvt.cbOBRsamoPreverjanje, QStringLiteral("samo preveri"), this);
  QPushButton* refresh = newButton(
      p.btOsveziOBR, [&] { host.runTask([&] { sets::btOsveziOBRClick(kvt, obr); }); }, this);
  QPushButton* stop = newStopButton(p.btPrekiniObr, [&kvt] { sets::btPrekiniObrClick(kvt); }, host, this);
  refresh->setDefault(true);

  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  form->addRow(QStringLiteral("Pot:"), path);

  auto* groups = new QHBoxLayout;
  groups->addWidget(t900);
  groups->addWidget(t901);
  groups->addWidget(t902);
  groups->addStretch();

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(checkOnly);
  buttons->addStretch();
  buttons->addWidget(refresh);
  buttons->addWidget(stop);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pageTitle(QStringLiteral("Osveževanje obrazcev"), this));
  layout->addLayout(form);
  layout->addLayout(groups);
  // The headers, their fields and their rectangles are read in turn: the bar follows the table last moved.
  layout->addWidget(
      new TaskProgress({{&p.edSt900, &kvt.taDBF}, {&p.edSt901, &kvt.taDBF2}, {&p.edSt902, &kvt.taDBF3}}, this));
  layout->addLayout(buttons);
  layout->addStretch();

  setTabOrder(checkOnly, refresh);
  setTabOrder(refresh, stop);
}

}  // namespace gui
