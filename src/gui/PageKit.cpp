// Page pieces.
#include "gui/PageKit.h"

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

QLabel* hint(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setForegroundRole(QPalette::PlaceholderText);
  return l;
}

}  // namespace gui
