// The pages of groups 023.
#include "gui/Grupe023Pages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/KvtState.h"
#include "gui/Binding.h"
#include "gui/PageKit.h"
#include "gui/TaskHost.h"
#include "gui/TaskProgress.h"
#include "sets/Grupe023.h"

namespace gui {

Grupe023PreparePage::Grupe023PreparePage(core::KvtState& kvt, sets::Grupe023& grupe, TaskHost& host,
                                         QWidget* parent)
    : QWidget(parent) {
  setObjectName(sets::kTabPripr023);
  sets::StranPripr023& p = grupe.tabPripr023;

  QPlainTextEdit* init = newEditableMemo(p.meGrupInit023, this);
  QPushButton* prepare =
      newButton(p.btPripravi023, [&] { host.runTask([&] { sets::btPripravi023Click(kvt, grupe); }); }, this);
  QPushButton* save =
      newButton(p.btShrInit023, [&] { host.runTask([&] { sets::btShrInit023Click(kvt, grupe); }); }, this);
  QPushButton* hidden = newButton(p.btShrani023, [] {}, this);
  hidden->setVisible(false);
  prepare->setDefault(true);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(save);
  buttons->addStretch();
  buttons->addWidget(prepare);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pageTitle(QStringLiteral("Priprava grup 023"), this));
  layout->addWidget(hint(QStringLiteral("NASTAVITVE so v datoteki : XG_023.STR"), this));
  layout->addWidget(init, 1);
  layout->addLayout(buttons);
  setTabOrder(init, save);
  setTabOrder(save, prepare);
}

Grupe023RefreshPage::Grupe023RefreshPage(core::KvtState& kvt, sets::Grupe023& grupe, TaskHost& host,
                                         QWidget* parent)
    : QWidget(parent) {
  setObjectName(sets::kTabOsvezi023);
  sets::StranOsvezi023& p = grupe.TabOsvezi023;

  auto* grid = new QGridLayout;
  int col = 1;
  for (const char* glava : {"vseh", "novih", "popravljenih", "napak"})
    grid->addWidget(new QLabel(QString::fromUtf8(glava), this), 0, col++);
  const struct {
    const char* oznaka;
    sets::StevciGrupe* s;
    const dbf::TXBase* datoteka;  // the transfer file the row's loop reads
  } vrstice[] = {{"KA023GRO", &p.g023, &kvt.taDBF1}, {"PO011HC0", &p.po011, &kvt.taDBF2},
                 {"PO023GRP", &p.po023, &kvt.taDBF3}};
  std::vector<TaskProgress::Source> napredek;
  int row = 1;
  for (const auto& v : vrstice) {
    grid->addWidget(new QLabel(QString::fromUtf8(v.oznaka), this), row, 0);
    grid->addWidget(newCounter(v.s->vseh, this), row, 1);
    grid->addWidget(newCounter(v.s->novih, this), row, 2);
    grid->addWidget(newCounter(v.s->popr, this), row, 3);
    grid->addWidget(newCounter(v.s->napak, this), row, 4);
    napredek.emplace_back(&v.s->prebranih, v.datoteka);  // every record read, also those skipped
    ++row;
  }

  QCheckBox* checkOnly = newCheck(p.cb023SamoPreverjanje, QStringLiteral("samo pregled"), this);
  QPushButton* refresh =
      newButton(p.btOsvezi023, [&] { host.runTask([&] { sets::btOsvezi023Click(kvt, grupe); }); }, this);
  QPushButton* stop = newStopButton(p.btPrekini023, [&kvt] { sets::btPrekini023Click(kvt); }, host, this);
  refresh->setDefault(true);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(checkOnly);
  buttons->addStretch();
  buttons->addWidget(refresh);
  buttons->addWidget(stop);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pageTitle(QStringLiteral("Osveževanje grup 023"), this));
  layout->addLayout(grid);
  // The groups, their tests and their services, each loop over its own file.
  layout->addWidget(new TaskProgress(std::move(napredek), this));
  layout->addLayout(buttons);
  layout->addStretch();
  setTabOrder(checkOnly, refresh);
  setTabOrder(refresh, stop);
}

}  // namespace gui
