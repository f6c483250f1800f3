// The pages of the palettes (sets/Palete.h): tabPrPalete (the initialisation text "xp_palet.str" in an
// editor, "Pripravi", "Shrani inicializacijo") and tabOsvPal (the counters of the palettes, their links and
// the services, "Osveži").
#pragma once

#include <QWidget>

namespace core {
class KvtState;
}
namespace sets {
struct Palete;
}

namespace gui {

class TaskHost;

class PaletePreparePage : public QWidget {
 public:
  PaletePreparePage(core::KvtState& kvt, sets::Palete& p, TaskHost& host, QWidget* parent = nullptr);
};

class PaleteRefreshPage : public QWidget {
 public:
  PaleteRefreshPage(core::KvtState& kvt, sets::Palete& p, TaskHost& host, QWidget* parent = nullptr);
};

}  // namespace gui
