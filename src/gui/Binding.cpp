// Widgets bound to fields.
#include "gui/Binding.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace gui {

namespace {

// Enabled and visible state of a field on its widget.
void applyState(QWidget* w, const core::FieldBase& f) {
  // The enabled state is applied on every change of the field.
  w->setEnabled(f.enabled());
  // The widget's hidden state is changed only when it differs from the field's, and only for a
  // widget with a parent, so this never turns a widget into a separate top-level window.
  if (w->isHidden() == f.visible() && w->parentWidget()) w->setHidden(!f.visible());
}

QString joinLines(const std::vector<std::string>& lines) {
  QString text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The lines are joined with a newline between them and none at the end: {"a","b"} gives
    // "a\nb", and an empty vector gives an empty text.
    if (i) text += QLatin1Char('\n');
    text += qs(lines[i]);
  }
  return text;
}

}  // namespace

void observeField(QObject* owner, core::FieldBase& field, std::function<void()> apply) {
  // The first call shows the field's current state before any change arrives.
  apply();
  const int handle = field.observe([apply](const core::FieldBase&) { apply(); });
  // The observer is removed when the owner is destroyed; it refers to the field, so the field must
  // still exist then.
  QObject::connect(owner, &QObject::destroyed, [&field, handle] { field.unobserve(handle); });
}

QLineEdit* newEdit(core::TextField& field, QWidget* parent, bool readOnly) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(qs(field.name()));
  e->setReadOnly(readOnly);
  // Read-only edits take focus only by a click.
  if (readOnly) e->setFocusPolicy(Qt::ClickFocus);  // counters are skipped by Tab
  observeField(e, field, [e, &field] {
    const QString text = qs(field.text());
    // The text is replaced only when it differs, so an echo of the person's own typing neither
    // moves the cursor nor fires textChanged again.
    if (e->text() != text) e->setText(text);
    applyState(e, field);
  });
  // Read-only edits never write back into the field.
  if (!readOnly)
    QObject::connect(e, &QLineEdit::textChanged, [&field](const QString& t) { field.setText(us(t)); });
  return e;
}

QLineEdit* newPasswordEdit(core::TextField& field, QWidget* parent) {
  QLineEdit* e = newEdit(field, parent);
  e->setEchoMode(QLineEdit::Password);
  return e;
}

QCheckBox* newCheck(core::CheckField& field, const QString& caption, QWidget* parent) {
  auto* c = new QCheckBox(caption, parent);
  c->setObjectName(qs(field.name()));
  observeField(c, field, [c, &field] {
    // The box is set only on a difference; toggled fires only on a real change.
    if (c->isChecked() != field.checked()) c->setChecked(field.checked());
    applyState(c, field);
  });
  QObject::connect(c, &QCheckBox::toggled, [&field](bool on) { field.setChecked(on); });
  return c;
}

QPushButton* newButton(core::ButtonField& field, std::function<void()> action, QWidget* parent,
                       const QString& caption) {
  // An empty caption falls back to the field's caption.
  auto* b = new QPushButton(caption.isEmpty() ? qs(field.caption()) : caption, parent);
  b->setObjectName(qs(field.name()));
  observeField(b, field, [b, &field] { applyState(b, field); });
  QObject::connect(b, &QPushButton::clicked, [action = std::move(action)] { action(); });
  return b;
}

QPlainTextEdit* newMemo(core::MemoField& field, QWidget* parent) {
  auto* m = new QPlainTextEdit(parent);
  m->setObjectName(qs(field.name()));
  m->setReadOnly(true);
  m->setLineWrapMode(QPlainTextEdit::NoWrap);
  m->setTabChangesFocus(true);
  observeField(m, field, [m, &field] {
    // The read-only memo rebuilds its whole text on every notification.
    m->setPlainText(joinLines(field.lines()));
    applyState(m, field);
  });
  return m;
}

QPlainTextEdit* newEditableMemo(core::MemoField& field, QWidget* parent) {
  auto* m = new QPlainTextEdit(parent);
  m->setObjectName(qs(field.name()));
  m->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The texts are lines of codes and names, never tabs: Tab goes on to the next field.
  m->setTabChangesFocus(true);
  auto lines = [m] {
    std::vector<std::string> out;
    const QString text = m->toPlainText();
    // An empty widget gives no lines rather than one empty line, so it compares equal to an empty
    // field; "a\n" gives {"a", ""}.
    if (text.isEmpty()) return out;
    for (const QString& l : text.split(QLatin1Char('\n'))) out.push_back(us(l));
    return out;
  };
  observeField(m, field, [m, &field, lines] {
    // While the person types, the field already holds these lines, so the text and the cursor are
    // left alone; only a change made elsewhere replaces the text.
    if (lines() != field.lines()) m->setPlainText(joinLines(field.lines()));
    applyState(m, field);
  });
  // Each edit writes the full list of lines; passing m as the context drops the connection when
  // the memo is destroyed.
  QObject::connect(m, &QPlainTextEdit::textChanged, m, [&field, lines] { field.setLines(lines()); });
  return m;
}

void showItems(QComboBox* c, const core::ListField& field) {
  QStringList items;
  for (const std::string& s : field.items()) items << qs(s);
  QStringList shown;
  for (int i = 0; i < c->count(); ++i) shown << c->itemText(i);
  // The whole lists are compared, and the combo is rebuilt only when they differ.
  if (shown != items) {
    c->clear();
    c->addItems(items);
  }
}

QComboBox* newList(core::ListField& field, QWidget* parent) {
  auto* c = new QComboBox(parent);
  c->setObjectName(qs(field.name()));
  observeField(c, field, [c, &field] {
    // The list is rebuilt from the field; the widget's own signals must not write back half-way.
    const QSignalBlocker block(c);
    showItems(c, field);
    // The index is set under the same signal blocker, after the items are rebuilt.
    c->setCurrentIndex(field.itemIndex());
    applyState(c, field);
  });
  // activated fires only on the person's choice, not on setCurrentIndex, so updates from the field
  // are not written back.
  QObject::connect(c, &QComboBox::activated, [&field](int index) { field.setItemIndex(index); });
  return c;
}

QLabel* newLabel(core::TextField& field, QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setObjectName(qs(field.name()));
  observeField(l, field, [l, &field] {
    l->setText(qs(field.text()));
    applyState(l, field);
  });
  return l;
}

void bindTitle(QGroupBox* box, core::TextField& field) {
  box->setObjectName(qs(field.name()));
  // A group box takes only its title from the field, not the enabled or visible state.
  observeField(box, field, [box, &field] { box->setTitle(qs(field.text())); });
}

void bindAction(QAction* action, core::MenuField& field, std::function<void()> run) {
  action->setObjectName(qs(field.name()));
  observeField(action, field, [action, &field] {
    action->setEnabled(field.enabled());
    action->setVisible(field.visible());
    // The check mark is applied only to checkable actions.
    if (action->isCheckable()) action->setChecked(field.checked());
  });
  QObject::connect(action, &QAction::triggered, [run] { run(); });
}

}  // namespace gui
