// tabNastavi: the settings page "Nastavitve:" bound to the settings fields of the shared state; "Shrani"
// checks the directories, keeps and writes the settings (TfmKVT::btNShraniClick).
#pragma once

#include <QWidget>

namespace app {
class TfmKVT;
}

namespace gui {

class TaskHost;

class SettingsPage : public QWidget {
 public:
  SettingsPage(app::TfmKVT& kvt, TaskHost& host, QWidget* parent = nullptr);
};

}  // namespace gui
