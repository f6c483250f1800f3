// The help page.
#include "gui/HelpPage.h"

#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace gui {

HelpPage::HelpPage(QWidget* parent) : QWidget(parent) {
  setObjectName("tabHelp");
  auto* tabs = new QTabWidget(this);
  tabs->setObjectName("pcHelp");
  // Three read-only text pages are added, one per title in this order; the titles are read as
  // UTF-8 for their accented letters, and Tab moves focus onward instead of typing a tab.
  for (const char* title : {"Klicni parametri", "Priprava podatkov", "Osveževanje"}) {
    auto* text = new QPlainTextEdit(tabs);
    text->setReadOnly(true);
    text->setTabChangesFocus(true);
    tabs->addTab(text, QString::fromUtf8(title));
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs);
}

}  // namespace gui
