// The analysis-definition pages.
#include "gui/AnalizePages.h"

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
#include "sets/AnalizeHC.h"

namespace gui {

namespace {

// The captions of a table's counters on this page.
const QStringList kStevci = {QStringLiteral("Števec:"), QStringLiteral("Novih:"), QStringLiteral("Popr : "),
                             QStringLiteral("Napak:")};

}  // namespace

AnalizePreparePage::AnalizePreparePage(core::KvtState& kvt, sets::AnalizeHC& a, TaskHost& host,
                                       QWidget* parent)
    : QWidget(parent) {
  setObjectName(sets::kTabPrAnaMedHC);
  sets::StranPripravaAHC& p = a.tabPrAnaMedHC;

  QLineEdit* filter = newEdit(p.edAHCFilter, this);
  QCheckBox* update = newCheck(p.cbAHCUpdate, QStringLiteral("tudi update"), this);
  QPushButton* prepare = newButton(
      p.btAHCPriprava, [&] { host.runTask([&] { sets::btAHCPripravaClick(kvt, a); }); }, this);
  prepare->setDefault(true);

  auto* filterBox = new QVBoxLayout;
  filterBox->setSpacing(2);
  filterBox->addWidget(filter);
  filterBox->addWidget(hint(QStringLiteral("'POR','AND','BOD'    ali % za VSE"), this));

  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  form->addRow(QStringLiteral("Filter:"), filterBox);
  form->addRow(QString(), update);
  form->addRow(QStringLiteral("PR908CXR : "), newCounter(p.edAHC908, this));
  form->addRow(QStringLiteral("I_XML_X03 :"), newCounter(p.edAHCXML, this));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(prepare);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pageTitle(QStringLiteral("Priprava analiz medicinskih podatkov"), this));
  layout->addLayout(form);
  layout->addLayout(buttons);
  layout->addStretch();
  setTabOrder(filter, update);
  setTabOrder(update, prepare);
}

AnalizeRefreshPage::AnalizeRefreshPage(core::KvtState& kvt, sets::AnalizeHC& a, TaskHost& host,
                                       QWidget* parent)
    : QWidget(parent) {
  setObjectName(sets::kTabOsveziAnaMedHC);
  sets::StranOsveziAHC& p = a.tabOsveziAnaMedHC;

  QGroupBox* definitions = counterGroup(QStringLiteral("PR908CXR"), kStevci,
                                        {&p.ed908Vseh, &p.ed908Novih, &p.ed908Popr, &p.ed908Nap}, this);
  QGroupBox* documents = counterGroup(QStringLiteral("I_XML_X03"), kStevci,
                                      {&p.edXMLVseh, &p.edXMLNovih, &p.edXMLPopr, &p.edXMLNap}, this);
  QCheckBox* checkOnly = newCheck(p.cbAHCTest, QStringLiteral("samo preveri"), this);
  QPushButton* refresh = newButton(
      p.btAHCOsvezi, [&] { host.runTask([&] { sets::btAHCOsveziClick(kvt, a); }); }, this);
  QPushButton* stop = newStopButton(p.btAHCPrekini, [&kvt] { sets::btAHCPrekiniClick(kvt); }, host, this);
  refresh->setDefault(true);

  auto* groups = new QHBoxLayout;
  groups->addWidget(definitions);
  groups->addWidget(documents);
  groups->addStretch();

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(checkOnly);
  buttons->addStretch();
  buttons->addWidget(refresh);
  buttons->addWidget(stop);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pageTitle(QStringLiteral("Osveževanje analiz medicinskih podatkov"), this));
  layout->addLayout(groups);
  // One loop over the definitions: a definition's document is counted with it, so the definitions' file
  // holds the total of both counters.
  layout->addWidget(new TaskProgress({{&p.ed908Vseh, &kvt.taDBF}}, this));
  layout->addLayout(buttons);
  layout->addStretch();

  setTabOrder(checkOnly, refresh);
  setTabOrder(refresh, stop);
}

}  // namespace gui
