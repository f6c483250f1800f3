// The settings page.
#include "gui/SettingsPage.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/main.h"
#include "gui/Binding.h"
#include "gui/PageKit.h"
#include "gui/TaskHost.h"

namespace gui {

// `kvt` and `host` are captured by reference in the save action and must outlive the page. Saving
// runs as a task through `host.runTask`.
SettingsPage::SettingsPage(app::TfmKVT& kvt, TaskHost& host, QWidget* parent) : QWidget(parent) {
  setObjectName("tabNastavi");

  QLineEdit* owner = newEdit(kvt.edOwner, this);
  QCheckBox* replication = newCheck(kvt.cbReplikacija, QStringLiteral("Replikacija"), this);
  QLineEdit* dir = newEdit(kvt.edNPot, this);
  QLineEdit* logDir = newEdit(kvt.edNPotLog, this);
  // The check box has no text of its own; its form label "Samo preverjanje:" names it.
  QCheckBox* checkOnly = newCheck(kvt.cbNSamoPreverjanje, QString(), this);
  auto* replGroup = new QGroupBox(QStringLiteral("Replikacija"), this);
  // The two edits are created in the group box, so they appear inside the framed "Replikacija"
  // section.
  QLineEdit* replDir = newEdit(kvt.edNReplPot, replGroup);
  QLineEdit* replLogDir = newEdit(kvt.edNReplPotLog, replGroup);
  QPushButton* save = newButton(kvt.btNShrani, [&kvt, &host] { host.runTask([&kvt] { kvt.btNShraniClick(); }); }, this);
  save->setDefault(true);

  auto* ownerRow = new QHBoxLayout;
  ownerRow->addWidget(owner, 1);
  ownerRow->addSpacing(12);
  ownerRow->addWidget(replication);

  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  form->addRow(QStringLiteral("Lastnik tabel:"), ownerRow);
  form->addRow(QStringLiteral("Pot za datoteke:"), dir);
  form->addRow(QStringLiteral("Pot za Log datoteko"), logDir);
  form->addRow(QStringLiteral("Samo preverjanje:"), checkOnly);

  auto* replForm = new QFormLayout(replGroup);
  replForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  replForm->addRow(QStringLiteral("Pot za datoteke:"), replDir);
  replForm->addRow(QStringLiteral("Pot za Log datoteko:"), replLogDir);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(save);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pageTitle(QStringLiteral("Nastavitve:"), this));
  layout->addLayout(form);
  layout->addWidget(replGroup);
  layout->addLayout(buttons);
  // The stretch after the buttons keeps the page at the top and puts the spare height below
  // "Shrani".
  layout->addStretch();

  // The tab order is set explicitly so that Tab follows the visual order: owner, Replikacija, both
  // paths, check box, both replication paths, and then "Shrani".
  setTabOrder(owner, replication);
  setTabOrder(replication, dir);
  setTabOrder(dir, logDir);
  setTabOrder(logDir, checkOnly);
  setTabOrder(checkOnly, replDir);
  setTabOrder(replDir, replLogDir);
  setTabOrder(replLogDir, save);
}

}  // namespace gui
