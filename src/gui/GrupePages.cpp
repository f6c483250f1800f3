// The pages of groups and activities.
#include "gui/GrupePages.h"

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
#include "sets/Grupe.h"

namespace gui {

GrupePreparePage::GrupePreparePage(core::KvtState& kvt, sets::Grupe& grupe, TaskHost& host, QWidget* parent)
    : QWidget(parent) {
  setObjectName(sets::kTabPrGrupe);
  sets::StranPrGrupe& p = grupe.tabPrGrupe;

  QPlainTextEdit* init = newEditableMemo(p.meGrupInit, this);
  QPushButton* prepare = newButton(p.btPrGrupe, [&] { host.runTask([&] { sets::btPrGrupeClick(kvt, grupe); }); }, this);
  QPushButton* save =
      newButton(p.btShrGrupeInit, [&] { host.runTask([&] { sets::btShrGrupeInitClick(kvt, grupe); }); }, this);
  QPushButton* hidden = newButton(p.btPrGrupeShrani, [] {}, this);
  hidden->setVisible(false);
  prepare->setDefault(true);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(save);
  buttons->addStretch();
  buttons->addWidget(prepare);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pageTitle(QStringLiteral("Priprava grup in aktivnosti"), this));
  layout->addWidget(hint(QStringLiteral("NASTAVITVE so v datoteki : XG_GRUPE.STR"), this));
  layout->addWidget(init, 1);
  layout->addLayout(buttons);
  setTabOrder(init, save);
  setTabOrder(save, prepare);
}

GrupeRefreshPage::GrupeRefreshPage(core::KvtState& kvt, sets::Grupe& grupe, TaskHost& host, QWidget* parent)
    : QWidget(parent) {
  setObjectName(sets::kTabOsveziGrupe);
  sets::StranOsveziGrupe& p = grupe.tabOsveziGrupe;

  auto* grid = new QGridLayout;
  int col = 1;
  for (const char* glava : {"vseh", "novih", "popravljenih", "napak"})
    grid->addWidget(new QLabel(QString::fromUtf8(glava), this), 0, col++);
  const struct {
    const char* oznaka;
    sets::StevciGrupe* s;
    const dbf::TXBase* datoteka;  // the transfer file the row's step reads
  } vrstice[] = {{"GRUPE", &p.grupe, &kvt.taDBF},       {"AKTIVNOSTI", &p.akt, &kvt.taDBF1},
                 {"PO061GRP", &p.p061, &kvt.taDBF2},    {"HC-ji", &p.hc, &kvt.taDBF6},
                 {"PO061SPG", &p.p061s, &kvt.taDBF3},   {"PO065HC0", &p.p065, &kvt.taDBF4},
                 {"PO055SHC", &p.p055s, &kvt.taDBF5},   {"KA062NHC", &p.k062, &kvt.taDBF7},
                 {"KA055LAB", &p.lab, &kvt.taDBF8},     {"KA062NHH", &p.nhh, &kvt.taDBF9}};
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

  QPushButton* refresh =
      newButton(p.btOsveziGrupe, [&] { host.runTask([&] { sets::btOsveziGrupeClick(kvt, grupe); }); }, this);
  QPushButton* stop = newStopButton(p.btGrupePrekini, [&kvt] { sets::btGrupePrekiniClick(kvt); }, host, this);
  refresh->setDefault(true);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(refresh);
  buttons->addWidget(stop);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pageTitle(QStringLiteral("Osveževanje grup in aktivnosti"), this));
  layout->addLayout(grid);
  // The steps run one after the other, each over its own file.
  layout->addWidget(new TaskProgress(std::move(napredek), this));
  layout->addLayout(buttons);
  layout->addStretch();
  setTabOrder(refresh, stop);
}

}  // namespace gui
