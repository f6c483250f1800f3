// The report-form pages.
#include "gui/ObrPages.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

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

// The page's widgets are bound to the fields of obr.tabPripravaObr, so the preparation reads the
// filter, the update box and the counters from the model, not from the widgets.
ObrPreparePage::ObrPreparePage(core::KvtState& kvt, sets::Obr& obr, TaskHost& host, QWidget* parent)
    : QWidget(parent) {
  setObjectName(sets::kTabPripravaObr);
  sets::StranPripravaObr& p = obr.tabPripravaObr;

  QLineEdit* filter = newEdit(p.edFilterObr, this);
  QCheckBox* update = newCheck(p.cbUpdate, QStringLiteral("tudi update"), this);
  QPushButton* prepare = newButton(
      p.btPripraviObr, [&] { host.runTask([&] { sets::btPripraviObrClick(kvt, obr); }); }, this);
  // As the default button it is the one Enter presses on this page.
  prepare->setDefault(true);

  QFormLayout* form = newForm();
  // The hint gives the filter's form: form numbers separated by commas, or % for all of them.
  form->addRow(QStringLiteral("Filter:"), withHint(filter, QStringLiteral("40,41,42,43,44    ali % za VSE"), this));
  // One counter each for tables 900, 901 and 902, in one row.
  form->addRow(QStringLiteral("Obrazcev:"), leftRow({newCounter(p.ed900PrObr, this), newCounter(p.ed901PrObr, this),
                                                     newCounter(p.ed902PrObr, this)}));

  layOutPage(this, {pageTitle(QStringLiteral("Priprava izpisnih obrazcev"), this), form},
             buttonRow({update}, {prepare}));
}

ObrRefreshPage::ObrRefreshPage(core::KvtState& kvt, sets::Obr& obr, TaskHost& host, QWidget* parent)
    : QWidget(parent) {
  setObjectName(sets::kTabOsveziOBR);
  sets::StranOsveziOBR& p = obr.tabOsveziOBR;

  QFormLayout* form = newForm();
  form->addRow(QStringLiteral("Pot:"), newEdit(kvt.edPotOBR, this, true));
  // The four fields of each group follow the order of the kStevci captions: read, new, updated,
  // errors.
  QHBoxLayout* groups = leftRow(
      {counterGroup(QStringLiteral("tabela 900"), kStevci, {&p.edSt900, &p.edIns900, &p.edUp900, &p.edErr900}, this),
       counterGroup(QStringLiteral("tabela 901"), kStevci, {&p.edSt901, &p.edIns901, &p.edUp901, &p.edErr901}, this),
       counterGroup(QStringLiteral("tabela 902"), kStevci, {&p.edSt902, &p.edIns902, &p.edUp902, &p.edErr902}, this)});
  QCheckBox* checkOnly = newCheck(kvt.cbOBRsamoPreverjanje, QStringLiteral("samo preveri"), this);
  QPushButton* refresh = newButton(
      p.btOsveziOBR, [&] { host.runTask([&] { sets::btOsveziOBRClick(kvt, obr); }); }, this);
  // This is the page's "Prekini" button, the one Esc presses; it asks the running refresh to stop
  // through btPrekiniObrClick.
  QPushButton* stop = newStopButton(p.btPrekiniObr, [&kvt] { sets::btPrekiniObrClick(kvt); }, host, this);
  // Enter on this page starts the refresh, not the stop.
  refresh->setDefault(true);

  // The headers, their fields and their rectangles are read in turn: the bar follows the table last moved.
  layOutPage(this,
             {pageTitle(QStringLiteral("Osveževanje obrazcev"), this), form, groups,
              new TaskProgress({{&p.edSt900, &kvt.taDBF}, {&p.edSt901, &kvt.taDBF2}, {&p.edSt902, &kvt.taDBF3}}, this)},
             buttonRow({checkOnly}, {refresh, stop}));
}

}  // namespace gui
