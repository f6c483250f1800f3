// Small pieces every page is built from: the page's title line, a read-only counter, a hint under a field.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <initializer_list>

#include "core/Field.h"

namespace gui {

// The bold title at the top of a page.
QLabel* pageTitle(const QString& text, QWidget* parent);
// Gives a label (for example one bound to a title field) the look of a page title.
void styleTitle(QLabel* label);
// A read-only counter: right-aligned, narrow, skipped by Tab.
QLineEdit* newCounter(core::TextField& field, QWidget* parent);
// One table's counters in a titled group: a row per counter, `captions[i]` beside `fields[i]`.
QGroupBox* counterGroup(const QString& title, const QStringList& captions,
                        std::initializer_list<core::TextField*> fields, QWidget* parent);
// A greyed example or hint beside or under a field.
QLabel* hint(const QString& text, QWidget* parent);

}  // namespace gui
