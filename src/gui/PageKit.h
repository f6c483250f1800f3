// Small pieces every page is built from: the page's title line, a read-only counter, a hint under a field;
// and what every page shares: Enter and Esc, the name of its task, the first window size.
#pragma once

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
