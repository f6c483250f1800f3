// The parameter pages (sets/Param.h): tabPripravaParametri "Priprava parametrov" (the two filters, "Samo
// default podatki iz PR107PAR", the three counters, "Priprava") and tabOsveziParametri "Osveževanje
// parametrov" (the counters of KA007PAR, PR107PAR and PR207EXT, "samo preveri", "Osveži", "Prekini").
#pragma once

#include <QWidget>

namespace core {
class KvtState;
}
namespace sets {
struct Param;
}

namespace gui {

class TaskHost;

class ParamPreparePage : public QWidget {
 public:
  ParamPreparePage(core::KvtState& kvt, sets::Param& par, TaskHost& host, QWidget* parent = nullptr);
};

class ParamRefreshPage : public QWidget {
 public:
  ParamRefreshPage(core::KvtState& kvt, sets::Param& par, TaskHost& host, QWidget* parent = nullptr);
};

}  // namespace gui
