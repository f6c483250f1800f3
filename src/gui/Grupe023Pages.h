// The pages of groups 023 (sets/Grupe023.h): tabPripr023, the editor of the 023 list (one group code a
// line, kept in "xg_023.str") with "Pripravi" and "Shrani inicializacijo", and TabOsvezi023, the counters of
// the three tables with the check-only box, "Osveži" and "Prekini".
#pragma once

#include <QWidget>

namespace core {
class KvtState;
}
namespace sets {
struct Grupe023;
}

namespace gui {

class TaskHost;

class Grupe023PreparePage : public QWidget {
 public:
  Grupe023PreparePage(core::KvtState& kvt, sets::Grupe023& grupe, TaskHost& host, QWidget* parent = nullptr);
};

class Grupe023RefreshPage : public QWidget {
 public:
  Grupe023RefreshPage(core::KvtState& kvt, sets::Grupe023& grupe, TaskHost& host, QWidget* parent = nullptr);
};

}  // namespace gui
