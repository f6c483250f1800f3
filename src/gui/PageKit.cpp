// Page pieces.
#include "gui/PageKit.h"

#include <algorithm>

#include <QAbstractScrollArea>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/Binding.h"
#include "gui/TaskHost.h"

namespace gui {

// The object name is set only when the label has none, so `pageTaskName` can find a plain title by
// "laTitle" while a label with its own name keeps it. The font grows by a quarter: 10 pt becomes
// 12.5 pt.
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
  // Only the first title given to a page becomes its window title; `pageTaskName` reads that title
  // first.
  if (parent && parent->windowTitle().isEmpty()) parent->setWindowTitle(text.trimmed());
  return l;
}

QLineEdit* newCounter(core::TextField& field, QWidget* parent) {
  QLineEdit* e = newEdit(field, parent, true);
  e->setAlignment(Qt::AlignRight);
  // Wide enough for ten digits plus 16 pixels.
  e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 16);
  return e;
}

QGroupBox* counterGroup(const QString& title, const QStringList& captions,
                        std::initializer_list<core::TextField*> fields, QWidget* parent) {
  auto* box = new QGroupBox(title, parent);
  auto* form = new QFormLayout(box);
  int i = 0;
  // `captions.value` gives an empty string past the end of the list, so a field without a caption
  // gets a blank label; captions beyond the last field are ignored.
  for (core::TextField* f : fields) form->addRow(captions.value(i++), newCounter(*f, box));
  return box;
}

QPushButton* newStopButton(core::ButtonField& field, std::function<void()> action, TaskHost& host,
                           QWidget* parent) {
  auto* b = new QPushButton(qs(field.caption()), parent);
  b->setObjectName(qs(field.name()));
  // The field and the host are captured by reference, so both must outlive the button.
  auto apply = [b, &field, &host] {
    // Re-run on every field change and every task start or stop, so the button is usable only
    // while a task runs.
    b->setEnabled(field.enabled() && host.taskRunning());
    // It toggles only when the state differs, and only with a parent: showing a widget that has no
    // parent would open it as its own window.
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

QVBoxLayout* withHint(QWidget* field, const QString& text, QWidget* parent) {
  auto* box = new QVBoxLayout;
  box->setSpacing(2);
  box->addWidget(field);
  box->addWidget(hint(text, parent));
  return box;
}

QFormLayout* newForm() {
  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  return form;
}

QHBoxLayout* leftRow(std::initializer_list<QWidget*> widgets) {
  auto* row = new QHBoxLayout;
  for (QWidget* w : widgets) row->addWidget(w);
  row->addStretch();
  return row;
}

QHBoxLayout* buttonRow(std::initializer_list<QWidget*> options, std::initializer_list<QWidget*> buttons) {
  auto* row = new QHBoxLayout;
  QWidget* previous = nullptr;
  // Each widget is chained after the previous one across both lists. For buttonRow({checkOnly},
  // {refresh, stop}), Tab goes checkOnly, refresh, stop.
  auto add = [row, &previous](QWidget* w) {
    row->addWidget(w);
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  };
  for (QWidget* w : options) add(w);
  row->addStretch();
  for (QWidget* w : buttons) add(w);
  return row;
}

QGridLayout* counterTable(const std::vector<CounterRow>& rows, QWidget* parent) {
  auto* grid = new QGridLayout;
  int column = 1;
  // The headings fill row 0, columns 1 to 4; column 0 holds each row's table name.
  for (const char* heading : {"vseh", "novih", "popravljenih", "napak"})
    grid->addWidget(new QLabel(QString::fromUtf8(heading), parent), 0, column++);
  int row = 1;
  for (const CounterRow& r : rows) {
    grid->addWidget(new QLabel(r.label, parent), row, 0);
    // All four fields of every row are dereferenced, so none may be null.
    for (int c = 0; c < 4; ++c) grid->addWidget(newCounter(*r.fields[c], parent), row, c + 1);
    ++row;
  }
  // Column 5 is empty and takes the spare width, keeping the counters packed on the left.
  grid->setColumnStretch(5, 1);
  return grid;
}

void layOutPage(QWidget* page, std::initializer_list<QObject*> parts, QLayout* buttons) {
  auto* layout = new QVBoxLayout(page);
  bool grows = false;
  for (QObject* part : parts) {
    // Parts that are neither a layout nor a widget are skipped.
    if (auto* l = qobject_cast<QLayout*>(part)) {
      layout->addLayout(l);
    } else if (auto* w = qobject_cast<QWidget*>(part)) {
      // A scroll area (such as a memo) gets stretch 1 and takes the spare height; with none, the
      // stretch after the buttons keeps everything at the top.
      const bool memo = qobject_cast<QAbstractScrollArea*>(w) != nullptr;
      layout->addWidget(w, memo ? 1 : 0);
      grows = grows || memo;
    }
  }
  layout->addLayout(buttons);
  if (!grows) layout->addStretch();
}

void layOutInitTextPage(QWidget* page, const QString& title, const QString& where, core::MemoField& text,
                        QPushButton* save, QPushButton* prepare) {
  QLabel* titleLine = pageTitle(title, page);
  QLabel* whereLine = where.isEmpty() ? nullptr : hint(where, page);
  QPlainTextEdit* editor = newEditableMemo(text, page);
  prepare->setDefault(true);
  // The buttons are made before the editor: Tab goes to them after it.
  QWidget::setTabOrder(editor, save);
  QHBoxLayout* buttons = buttonRow({save}, {prepare});
  // Without `where`, no hint line is placed between the title and the editor.
  if (whereLine) layOutPage(page, {titleLine, whereLine, editor}, buttons);
  else layOutPage(page, {titleLine, editor}, buttons);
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
    // "&" mnemonic marks are dropped, so "&Prekini" matches. A button with another caption is
    // never found, and Esc does nothing then.
    caption.remove(QLatin1Char('&'));
    if (caption.trimmed() == QStringLiteral("Prekini") && b->isEnabled() && b->isVisibleTo(page)) return b;
  }
  return nullptr;
}

bool pageKey(QWidget* page, QKeyEvent* event) {
  // Keypad Enter carries KeypadModifier and still counts; Ctrl+Enter or Shift+Esc returns false.
  if (event->modifiers() & ~Qt::KeypadModifier) return false;
  QPushButton* b = nullptr;
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) b = defaultButton(page);
  else if (event->key() == Qt::Key_Escape) b = stopButton(page);
  // With no button the event is left unaccepted, so it goes on to the parent.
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

// With 1366×768 available and 1000×800 wanted: the limits are 1350 and 720, giving 1000×720. On a
// tiny screen the floors of 200×150 can exceed `available`.
QSize fitToScreen(QSize wanted, QSize available) {
  // Room for the title bar and the border the window manager adds around the window.
  constexpr int kFrameWidth = 16, kFrameHeight = 48;
  const int width = std::max(200, available.width() - kFrameWidth);
  const int height = std::max(150, available.height() - kFrameHeight);
  return {std::min(wanted.width(), width), std::min(wanted.height(), height)};
}

}  // namespace gui
