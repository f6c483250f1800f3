// The code-list pages.
#include "gui/SksPages.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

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

// The prepare button does not call the model directly. It hands sets::btPripravaSKSClick to
// host.runTask, so a prepare cannot start while another task is running. kvt, sks and host are
// captured by reference, so they must outlive this page.
SksPreparePage::SksPreparePage(core::KvtState& kvt, sets::Sks& sks, TaskHost& host, QWidget* parent)
    : QWidget(parent) {
  setObjectName(sets::kTabPripravaSKS);
  sets::StranPripravaSKS& p = sks.tabPripravaSKS;

  QLineEdit* filter = newEdit(p.edFilterSKS, this);
  QPushButton* prepare = newButton(
      p.btPripravaSKS, [&] { host.runTask([&] { sets::btPripravaSKSClick(kvt, sks); }); }, this);
  // As the default button, "PripravaSKS" is pressed by Enter anywhere on the page.
  prepare->setDefault(true);

  QFormLayout* form = newForm();
  form->addRow(QStringLiteral("Filter:"), withHint(filter, QStringLiteral("primer:    Z%,P1%,G34"), this));
  // Read-only counters that the prepare fills: header rows, then value rows.
  form->addRow(QStringLiteral("Glav šifrantov: "), newCounter(p.edGlav, this));
  form->addRow(QStringLiteral("Vrednosti:"), newCounter(p.edVred, this));

  // The button row has no left-hand widgets; the prepare button sits on the right.
  layOutPage(this, {pageTitle(QStringLiteral("Priprava sistemskih skupnih šifrantov "), this), form},
             buttonRow({}, {prepare}));
}

SksRefreshPage::SksRefreshPage(core::KvtState& kvt, sets::Sks& sks, TaskHost& host, QWidget* parent)
    : QWidget(parent) {
  setObjectName(sets::kTabOsveziSKS);
  sets::StranOsveziSKS& p = sks.tabOsveziSKS;

  QFormLayout* form = newForm();
  // The transfer path is the shared kvt.edPotSKS and not a field of this page, so every page bound
  // to that field shows the same directory.
  form->addRow(QStringLiteral("Pot:"), newEdit(kvt.edPotSKS, this, true));
  // Each group pairs the four captions of kStevci, in order, with a counter field: read, inserted,
  // updated, failed.
  QHBoxLayout* groups =
      leftRow({counterGroup(QStringLiteral("Glave šifrantov"), kStevci,
                            {&p.edStGlSKS, &p.edInsGlSKS, &p.edUpdGlSKS, &p.edErrGlSKS}, this),
               counterGroup(QStringLiteral("Vrednosti"), kStevci,
                            {&p.edStVrSKS, &p.edInsVrSKS, &p.edUpdVrSKS, &p.edErrVrSKS}, this)});
  QCheckBox* checkOnly = newCheck(kvt.cbSKSsamoPreverjanje, QStringLiteral("samo pregled"), this);
  QCheckBox* quiet = newCheck(p.cbBrez, QStringLiteral("brez sporočil"), this);
  QPushButton* refresh = newButton(
      p.btOsveziSKS, [&] { host.runTask([&] { sets::btOsveziSKSClick(kvt, sks); }); }, this);
  // "Prekini" calls btSKSPrekiniClick directly and not through runTask, which refuses while a task
  // runs. A running task lets events through, so this click reaches the model mid-run.
  QPushButton* stop = newStopButton(p.btSKSPrekini, [&kvt] { sets::btSKSPrekiniClick(kvt); }, host, this);
  refresh->setDefault(true);

  // Each counter is paired with the DBF table its loop reads. Headers use kvt.taDBF and values use
  // kvt.taDBF2, so the bar's total comes from that table's record count.
  layOutPage(this,
             {pageTitle(QStringLiteral("Osveževanje skupnih šifrantov :"), this), form, groups,
              new TaskProgress({{&p.edStGlSKS, &kvt.taDBF}, {&p.edStVrSKS, &kvt.taDBF2}}, this)},
             buttonRow({checkOnly, quiet}, {refresh, stop}));
}

}  // namespace gui
