// tabHelp: the help page with its three text pages "Klicni parametri", "Priprava podatkov" and "Osveževanje"
// (empty, read-only: the installation's own notes are not part of the program).
#pragma once

#include <QWidget>

namespace gui {

class HelpPage : public QWidget {
 public:
  explicit HelpPage(QWidget* parent = nullptr);
};

}  // namespace gui
