// The general prepare page.
#include "gui/GeneralPreparePage.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>
#include <string>

#include "core/KvtState.h"
#include "general/Splosno.h"
#include "gui/Binding.h"
#include "gui/PageKit.h"
#include "gui/TaskHost.h"
#include "gui/TaskProgress.h"

namespace gui {

// Builds the prepare page of a general table from widgets bound to the fields of sp.tabPrSplosne,
// through the PageKit helpers. The chooser and "Priprava" hand their handlers to host.runTask; the
// stop button comes from newStopButton with the host. The prepare task records the DBF file name
// it produced in a shared string, which "Pregled DBF" later passes to host.browseDbf. The page
// stacks a title, a form (structure file row, key group box, filter, counter), a progress strip on
// the record counter and the button row.
GeneralPreparePage::GeneralPreparePage(core::KvtState& kvt, general::Splosno& sp, TaskHost& host, QWidget* parent)
    : QWidget(parent) {
  setObjectName(general::kTabPrSplosne);
  general::StranPrSplosne& p = sp.tabPrSplosne;

  QLabel* title = newLabel(p.laSplosne, this);
  styleTitle(title);

  QLineEdit* file = newEdit(p.edSplFile, this, true);
  // The handlers hold kvt, sp and host by reference, so all three must outlive the page.
  QPushButton* choose = newButton(p.spGetStr, [&] { host.runTask([&] { general::spGetStrClick(kvt, sp); }); }, this,
                                  QStringLiteral("…"));
  choose->setToolTip(QStringLiteral("Izberi strukturno datoteko"));
  QCheckBox* detail = newCheck(p.cbDetail, QStringLiteral("Detail tabela"), this);

  auto* table = new QGroupBox(this);
  bindTitle(table, p.gbSplosni);
  QLineEdit* keys = newEdit(p.edKljuc, table, true);
  QLineEdit* autoColumn = newEdit(p.edAutoPolje, table, true);
  QFormLayout* tableForm = newForm();
  table->setLayout(tableForm);
  tableForm->addRow(QStringLiteral("Ključ:"), keys);
  tableForm->addRow(QStringLiteral("Avtomatsko polje:"), autoColumn);

  QLineEdit* filter = newEdit(p.edSplosnoFilter, this);
  QLineEdit* counter = newCounter(p.edPrStevec, this);
  // The file the last prepare wrote: "Pregled DBF" shows it, whatever later tasks do with the shared table.
  auto prepared = std::make_shared<std::string>();
  QPushButton* prepare = newButton(
      p.btPrSplosno,
      [&kvt, &sp, &host, prepared] {
        host.runTask([&kvt, &sp, prepared] {
          general::btPrSplosnoClick(kvt, sp);
          *prepared = sp.tabele.taDBF.Filename();
        });
      },
      this);
  QPushButton* stop = newStopButton(p.btPrekini, [&kvt] { general::btPrekiniClick(kvt); }, host, this);
  // "Pregled DBF" (shown after a prepare): the file just prepared in the browse window.
  QPushButton* browse = newButton(
      p.btDBFPregled,
      [&sp, &host, prepared] { host.browseDbf(prepared->empty() ? sp.tabele.taDBF.Filename() : *prepared); }, this);
  prepare->setDefault(true);

  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(file, 1);
  fileRow->addWidget(choose);
  fileRow->addSpacing(12);
  fileRow->addWidget(detail);

  QFormLayout* form = newForm();
  form->addRow(QStringLiteral("Struktura:"), fileRow);
  form->addRow(table);
  form->addRow(QStringLiteral("Filter:"), withHint(filter, QStringLiteral("WHERE ....    ORDER BY  ...."), this));
  form->addRow(QStringLiteral("Zapisov:"), counter);

  // TaskProgress follows edPrStevec with a null second member, while the refresh page pairs its
  // counter with sp.tabele.taDBF.
  layOutPage(this, {title, form, new TaskProgress({{&p.edPrStevec, nullptr}}, this)},
             buttonRow({}, {prepare, stop, browse}));
  // Tab goes from the chooser to "Detail tabela", the filter and "Priprava".
  setTabOrder(choose, detail);
  setTabOrder(detail, filter);
  setTabOrder(filter, prepare);
}

}  // namespace gui
