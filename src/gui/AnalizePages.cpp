// The analysis-definition pages.
#include "gui/AnalizePages.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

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
  // The page's objectName is the tab constant from sets.
  setObjectName(sets::kTabPrAnaMedHC);
  sets::StranPripravaAHC& p = a.tabPrAnaMedHC;

  // The edit is bound to the field, so what is typed is already in p.edAHCFilter when the task
  // reads it.
  QLineEdit* filter = newEdit(p.edAHCFilter, this);
  QCheckBox* update = newCheck(p.cbAHCUpdate, QStringLiteral("tudi update"), this);
  QPushButton* prepare = newButton(
      p.btAHCPriprava, [&] { host.runTask([&] { sets::btAHCPripravaClick(kvt, a); }); }, this);
  prepare->setDefault(true);

  QFormLayout* form = newForm();
  // withHint places the example text beside the filter edit.
  form->addRow(QStringLiteral("Filter:"), withHint(filter, QStringLiteral("'POR','AND','BOD'    ali % za VSE"), this));
  form->addRow(QString(), update);
  // These counters are read-only edits bound to the fields the task fills.
  form->addRow(QStringLiteral("PR908CXR : "), newCounter(p.edAHC908, this));
  form->addRow(QStringLiteral("I_XML_X03 :"), newCounter(p.edAHCXML, this));

  layOutPage(this, {pageTitle(QStringLiteral("Priprava analiz medicinskih podatkov"), this), form},
             buttonRow({}, {prepare}));
}

AnalizeRefreshPage::AnalizeRefreshPage(core::KvtState& kvt, sets::AnalizeHC& a, TaskHost& host,
                                       QWidget* parent)
    : QWidget(parent) {
  setObjectName(sets::kTabOsveziAnaMedHC);
  sets::StranOsveziAHC& p = a.tabOsveziAnaMedHC;

  // Each group shows four counters in the order of the kStevci captions: all, new, corrected and
  // errors.
  QHBoxLayout* groups = leftRow(
      {counterGroup(QStringLiteral("PR908CXR"), kStevci, {&p.ed908Vseh, &p.ed908Novih, &p.ed908Popr, &p.ed908Nap},
                    this),
       counterGroup(QStringLiteral("I_XML_X03"), kStevci, {&p.edXMLVseh, &p.edXMLNovih, &p.edXMLPopr, &p.edXMLNap},
                    this)});
  QCheckBox* checkOnly = newCheck(p.cbAHCTest, QStringLiteral("samo preveri"), this);
  QPushButton* refresh = newButton(
      p.btAHCOsvezi, [&] { host.runTask([&] { sets::btAHCOsveziClick(kvt, a); }); }, this);
  // The stop button calls btAHCPrekiniClick directly with kvt only; the host is passed to
  // newStopButton.
  QPushButton* stop = newStopButton(p.btAHCPrekini, [&kvt] { sets::btAHCPrekiniClick(kvt); }, host, this);
  refresh->setDefault(true);

  // One loop over the definitions: a definition's document is counted with it, so the definitions' file
  // holds the total of both counters.
  layOutPage(this,
             {pageTitle(QStringLiteral("Osveževanje analiz medicinskih podatkov"), this), groups,
              new TaskProgress({{&p.ed908Vseh, &kvt.taDBF}}, this)},
             buttonRow({checkOnly}, {refresh, stop}));
}

}  // namespace gui
