// Page pieces.
#include "gui/PageKit.h"

#include <algorithm>

#include <QFormLayout>
#include <QKeyEvent>
#include <QPushButton>

#include "gui/Binding.h"
#include "gui/TaskHost.h"

namespace gui {

void styleTitle(QLabel* label) {
  if (label->objectName().isEmpty()) label->setObjectName("laTitle");
  QFont f = label->font();
  f.setBold(true);
  f.setPointSizeF(f.pointSizeF() * 1.25);
  label->setFont(f);
}

QLabel* pageTitle(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setObjectName("laTitle");
  styleTitle(l);
  if (parent && parent->windowTitle().isEmpty()) parent->setWindowTitle(text.trimmed());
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

QPushButton* newStopButton(core::ButtonField& field, std::function<void()> action, TaskHost& host,
                           QWidget* parent) {
  auto* b = new QPushButton(qs(field.caption()), parent);
  b->setObjectName(qs(field.name()));
  auto apply = [b, &field, &host] {
    b->setEnabled(field.enabled() && host.taskRunning());
    if (b->isHidden() == field.visible() && b->parentWidget()) b->setHidden(!field.visible());
  };
  observeField(b, field, apply);
  host.observeTasks(b, apply);
  QObject::connect(b, &QPushButton::clicked, [action = std::move(action)] { action(); });
  return b;
}

QLabel* hint(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setForegroundRole(QPalette::PlaceholderText);
  return l;
}

QPushButton* defaultButton(QWidget* page) {
  if (!page) return nullptr;
  for (QPushButton* b : page->findChildren<QPushButton*>())
    if (b->isDefault() && b->isEnabled() && b->isVisibleTo(page)) return b;
  return nullptr;
}

QPushButton* stopButton(QWidget* page) {
  if (!page) return nullptr;
  for (QPushButton* b : page->findChildren<QPushButton*>()) {
    QString caption = b->text();
    caption.remove(QLatin1Char('&'));
    if (caption.trimmed() == QStringLiteral("Prekini") && b->isEnabled() && b->isVisibleTo(page)) return b;
  }
  return nullptr;
}

bool pageKey(QWidget* page, QKeyEvent* event) {
  if (event->modifiers() & ~Qt::KeypadModifier) return false;
  QPushButton* b = nullptr;
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) b = defaultButton(page);
  else if (event->key() == Qt::Key_Escape) b = stopButton(page);
  if (!b) return false;
  event->accept();
  b->click();
  return true;
}

QString pageTaskName(QWidget* page) {
  if (!page) return {};
  if (!page->windowTitle().isEmpty()) return page->windowTitle();
  if (auto* title = page->findChild<QLabel*>("laTitle"); title && !title->text().trimmed().isEmpty())
    return title->text().trimmed();
  return page->objectName();
}

QSize fitToScreen(QSize wanted, QSize available) {
  // Room for the title bar and the border the window manager adds around the window.
  constexpr int kFrameWidth = 16, kFrameHeight = 48;
  const int width = std::max(200, available.width() - kFrameWidth);
  const int height = std::max(150, available.height() - kFrameHeight);
  return {std::min(wanted.width(), width), std::min(wanted.height(), height)};
}

}  // namespace gui
