// Widgets bound to the core's fields. Each function creates (or takes) one widget for one field, names it
// after the field (objectName), shows the field's value, enabled and visible state, and writes what the
// person changes back into the field, so the core and the screen never disagree. Pressing a bound button
// calls the page's method of the same name.
//
// Contract: the field must outlive the widget (the widget removes its observer when it is destroyed); every
// widget is created with a parent, so showing it never makes a stray top-level window. A field set to the
// value the widget already shows notifies nobody, so the two directions cannot loop.
#pragma once

#include <functional>

#include <QString>

#include "core/Field.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QObject;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace gui {

inline QString qs(const std::string& utf8) { return QString::fromStdString(utf8); }
inline std::string us(const QString& text) { return text.toStdString(); }

// Calls `apply` now and after every change of the field, for as long as `owner` lives.
void observeField(QObject* owner, core::FieldBase& field, std::function<void()> apply);

// An edit of a text field; read-only edits are counters and paths the person does not type in.
QLineEdit* newEdit(core::TextField& field, QWidget* parent, bool readOnly = false);
// A password edit: '*' (the platform's mask) for every character.
QLineEdit* newPasswordEdit(core::TextField& field, QWidget* parent);
QCheckBox* newCheck(core::CheckField& field, const QString& caption, QWidget* parent);
// A button that calls `action` when pressed.
QPushButton* newButton(core::ButtonField& field, std::function<void()> action, QWidget* parent,
                       const QString& caption = {});
// A read-only multi-line text: the memo's lines. In memos Tab moves on to the next field.
QPlainTextEdit* newMemo(core::MemoField& field, QWidget* parent);
// An editable memo: the widget's lines go into the field as they are typed, and a field changed by a task is
// shown, without moving the cursor while the person types.
QPlainTextEdit* newEditableMemo(core::MemoField& field, QWidget* parent);
// The items of a list field in a drop-down list; the list is rebuilt only when they differ (the caller blocks
// the list's signals).
void showItems(QComboBox* list, const core::ListField& field);
// A drop-down list (choice only) of a list field.
QComboBox* newList(core::ListField& field, QWidget* parent);
// A label or a group box whose text is a text field (page titles, the table of a structure).
QLabel* newLabel(core::TextField& field, QWidget* parent);
void bindTitle(QGroupBox* box, core::TextField& field);
// A menu item: enabled, visible and check mark from the field; triggering it runs `action`.
void bindAction(QAction* action, core::MenuField& field, std::function<void()> run);

}  // namespace gui
