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
  } vrstice[] = {{"GRUPE", &p.grupe},       {"AKTIVNOSTI", &p.akt}, {"PO061GRP", &p.p061}, {"HC-ji", &p.hc},
                 {"PO061SPG", &p.p061s},    {"PO065HC0", &p.p065},  {"PO055SHC", &p.p055s}, {"KA062NHC", &p.k062},
                 {"KA055LAB", &p.lab},      {"KA062NHH", &p.nhh}};
  int row = 1;
  for (const auto& v : vrstice) {
    grid->addWidget(new QLabel(QString::fromUtf8(v.oznaka), this), row, 0);
    grid->addWidget(newCounter(v.s->vseh, this), row, 1);
    grid->addWidget(newCounter(v.s->novih, this), row, 2);
    grid->addWidget(newCounter(v.s->popr, this), row, 3);
    grid->addWidget(newCounter(v.s->napak, this), row, 4);
    ++row;
  }

  QPushButton* refresh =
      newButton(p.btOsveziGrupe, [&] { host.runTask([&] { sets::btOsveziGrupeClick(kvt, grupe); }); }, this);
  QPushButton* stop = newButton(p.btGrupePrekini, [&kvt] { sets::btGrupePrekiniClick(kvt); }, this);
  refresh->setDefault(true);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(refresh);
  buttons->addWidget(stop);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pageTitle(QStringLiteral("Osveževanje grup in aktivnosti"), this));
  layout->addLayout(grid);
  layout->addLayout(buttons);
  layout->addStretch();
  setTabOrder(refresh, stop);
}

}  // namespace gui
