// Page pieces.
#include "gui/PageKit.h"

#include <QFormLayout>

#include "gui/Binding.h"

namespace gui {

void styleTitle(QLabel* label) {
  QFont f = label->font();
  f.setBold(true);
  f.setPointSizeF(f.pointSizeF() * 1.25);
  label->setFont(f);
}

QLabel* pageTitle(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  styleTitle(l);
  return l;
}

QLineEdit* newCounter(core::TextField& field, QWidget* parent) {
  QLineEdit* e = newEdit(field, parent, true);
  e->setAlignment(Qt::AlignRight);
  e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 16);
  return e;
}

QGroupBox* counterGroup(const QString& title, const QStringList& captions,
                        std::initializer_list<core::TextField*> fields, QWidget* parent) {
  auto* box = new QGroupBox(title, parent);
  auto* form = new QFormLayout(box);
  int i = 0;
  for (core::TextField* f : fields) form->addRow(captions.value(i++), newCounter(*f, box));
  return box;
}

QLabel* hint(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setForegroundRole(QPalette::PlaceholderText);
  return l;
}

}  // namespace gui
