// The code-list pages.
#include "gui/SksPages.h"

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
#include "sets/Sks.h"

namespace gui {

namespace {

// The captions of a table's counters on this page.
const QStringList kStevci = {QStringLiteral("Števec: "), QStringLiteral("Novih:"),
                             QStringLiteral("Popravkov"), QStringLiteral("Napak:")};

}  // namespace

SksPreparePage::SksPreparePage(core::KvtState& kvt, sets::Sks& sks, TaskHost& host, QWidget* parent)
    : QWidget(parent) {
  setObjectName(sets::kTabPripravaSKS);
  sets::StranPripravaSKS& p = sks.tabPripravaSKS;

  QLineEdit* filter = newEdit(p.edFilterSKS, this);
  QPushButton* prepare = newButton(
      p.btPripravaSKS, [&] { host.runTask([&] { sets::btPripravaSKSClick(kvt, sks); }); }, this);
  prepare->setDefault(true);

  auto* filterBox = new QVBoxLayout;
  filterBox->setSpacing(2);
  filterBox->addWidget(filter);
  filterBox->addWidget(hint(QStringLiteral("primer:    Z%,P1%,G34"), this));

  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  form->addRow(QStringLiteral("Filter:"), filterBox);
  form->addRow(QStringLiteral("Glav šifrantov: "), newCounter(p.edGlav, this));
  form->addRow(QStringLiteral("Vrednosti:"), newCounter(p.edVred, this));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(prepare);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pageTitle(QStringLiteral("Priprava sistemskih skupnih šifrantov "), this));
  layout->addLayout(form);
  layout->addLayout(buttons);
  layout->addStretch();
  setTabOrder(filter, prepare);
}

SksRefreshPage::SksRefreshPage(core::KvtState& kvt, sets::Sks& sks, TaskHost& host, QWidget* parent)
    : QWidget(parent) {
  setObjectName(sets::kTabOsveziSKS);
  sets::StranOsveziSKS& p = sks.tabOsveziSKS;

  QLineEdit* path = newEdit(kvt.edPotSKS, this, true);
  QGroupBox* headers = counterGroup(QStringLiteral("Glave šifrantov"), kStevci,
                                    {&p.edStGlSKS, &p.edInsGlSKS, &p.edUpdGlSKS, &p.edErrGlSKS}, this);
  QGroupBox* values = counterGroup(QStringLiteral("Vrednosti"), kStevci,
                                   {&p.edStVrSKS, &p.edInsVrSKS, &p.edUpdVrSKS, &p.edErrVrSKS}, this);
  QCheckBox* checkOnly = newCheck(kvt.cbSKSsamoPreverjanje, QStringLiteral("samo pregled"), this);
  QCheckBox* quiet = newCheck(p.cbBrez, QStringLiteral("brez sporočil"), this);
  QPushButton* refresh = newButton(
      p.btOsveziSKS, [&] { host.runTask([&] { sets::btOsveziSKSClick(kvt, sks); }); }, this);
  QPushButton* stop = newStopButton(p.btSKSPrekini, [&kvt] { sets::btSKSPrekiniClick(kvt); }, host, this);
  refresh->setDefault(true);

  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  form->addRow(QStringLiteral("Pot:"), path);

  auto* groups = new QHBoxLayout;
  groups->addWidget(headers);
  groups->addWidget(values);
  groups->addStretch();

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(checkOnly);
  buttons->addWidget(quiet);
  buttons->addStretch();
  buttons->addWidget(refresh);
  buttons->addWidget(stop);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pageTitle(QStringLiteral("Osveževanje skupnih šifrantov :"), this));
  layout->addLayout(form);
  layout->addLayout(groups);
  layout->addWidget(new TaskProgress({{&p.edStGlSKS, &kvt.taDBF}, {&p.edStVrSKS, &kvt.taDBF2}}, this));
  layout->addLayout(buttons);
  layout->addStretch();

  setTabOrder(checkOnly, quiet);
  setTabOrder(quiet, refresh);
  setTabOrder(refresh, stop);
}

}  // namespace gui
