// Small pieces every page is built from: the page's title line, a read-only counter, a hint under a field, the
// tables and groups of counters, the row of options and buttons, the page's frame; and what every page shares:
// Enter and Esc, the name of its task, the first window size.
#pragma once

#include <array>
#include <vector>

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

#include "core/Field.h"

class QKeyEvent;
class QPushButton;

namespace gui {

class TaskHost;

// The bold title at the top of a page; it also names the page's task (the page's window title).
QLabel* pageTitle(const QString& text, QWidget* parent);
// Gives a label (for example one bound to a title field) the look of a page title.
void styleTitle(QLabel* label);
// A read-only counter: right-aligned, narrow, skipped by Tab.
QLineEdit* newCounter(core::TextField& field, QWidget* parent);
// One table's counters in a titled group: a row per counter, `captions[i]` beside `fields[i]`.
QGroupBox* counterGroup(const QString& title, const QStringList& captions,
                        std::initializer_list<core::TextField*> fields, QWidget* parent);
// A page's "Prekini" button: usable only while a task runs (and its field is enabled); pressing it calls
// `action`, which asks the running task to stop.
QPushButton* newStopButton(core::ButtonField& field, std::function<void()> action, TaskHost& host,
                           QWidget* parent);
// A greyed example or hint beside or under a field.
QLabel* hint(const QString& text, QWidget* parent);
// A field with a greyed example under it.
QVBoxLayout* withHint(QWidget* field, const QString& text, QWidget* parent);

// A form whose fields take the width they are given.
QFormLayout* newForm();
// Widgets side by side from the left; the room left over stays on their right.
QHBoxLayout* leftRow(std::initializer_list<QWidget*> widgets);
// The row at the bottom of a page: `options` (check boxes, a secondary button) on the left, `buttons` on the
// right; Tab goes through them in this order.
QHBoxLayout* buttonRow(std::initializer_list<QWidget*> options, std::initializer_list<QWidget*> buttons);

// One row of a table of counters: the table's name and its four counters.
struct CounterRow {
  QString label;
  std::array<core::TextField*, 4> fields;
};
// The counters of several tables, a row each, under the column headings "vseh", "novih", "popravljenih",
// "napak"; the room left over stays on their right.
QGridLayout* counterTable(const std::vector<CounterRow>& rows, QWidget* parent);

// Lays out a page that edits a set's initialisation text and prepares the set with it: its title, the line
// saying where the text is kept (none when `where` is empty), the editor of `text` taking the room, `save`
// ("Shrani inicializacijo") on the left and `prepare` ("Pripravi"), the default button, on the right.
void layOutInitTextPage(QWidget* page, const QString& title, const QString& where, core::MemoField& text,
                        QPushButton* save, QPushButton* prepare);

// Lays out a task page from top to bottom: its parts (widgets and layouts) and the row of buttons. A memo or a
// grid among the parts takes the room the window gives; without one the room stays below the buttons.
void layOutPage(QWidget* page, std::initializer_list<QObject*> parts, QLayout* buttons);

// The page's default button (enabled and shown), nullptr when it has none.
QPushButton* defaultButton(QWidget* page);
// The page's "Prekini" button when it is enabled (a task of the page runs), else nullptr.
QPushButton* stopButton(QWidget* page);
// Enter and Return press the page's default button, Esc its "Prekini" button; true when the key was used.
// Keys with a modifier other than the keypad's are left alone.
bool pageKey(QWidget* page, QKeyEvent* event);
// The name of the task a page runs: its window title, else the text of its title line, else its object name.
QString pageTaskName(QWidget* page);

// `wanted` made to fit `available` (the screen less its panels), keeping room for the window frame.
QSize fitToScreen(QSize wanted, QSize available);

}  // namespace gui
