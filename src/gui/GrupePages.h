// The pages of groups and activities (sets/Grupe.h): tabPrGrupe, the initialisation-text editor with
// "Pripravi" and "Shrani inicializacijo", and tabOsveziGrupe, the counters of the ten tables with "Osveži"
// and "Prekini".
#pragma once

#include <QWidget>

namespace core {
class KvtState;
}
namespace sets {
struct Grupe;
}

namespace gui {

class TaskHost;

class GrupePreparePage : public QWidget {
 public:
  GrupePreparePage(core::KvtState& kvt, sets::Grupe& grupe, TaskHost& host, QWidget* parent = nullptr);
};

class GrupeRefreshPage : public QWidget {
 public:
  GrupeRefreshPage(core::KvtState& kvt, sets::Grupe& grupe, TaskHost& host, QWidget* parent = nullptr);
};

}  // namespace gui
