// The report-form pages (sets/Obr.h): tabPripravaObr "Priprava izpisnih obrazcev" (filter of form numbers,
// "tudi update", the three counters, "Priprava") and tabOsveziOBR "Osveževanje obrazcev" (transfer directory,
// the counters of tables 900, 901 and 902, "samo preveri", "Osveži", "Prekini").
#pragma once

#include <QWidget>

namespace core {
class KvtState;
}
namespace sets {
struct Obr;
}

namespace gui {

class TaskHost;

class ObrPreparePage : public QWidget {
 public:
  ObrPreparePage(core::KvtState& kvt, sets::Obr& obr, TaskHost& host, QWidget* parent = nullptr);
};

class ObrRefreshPage : public QWidget {
 public:
  ObrRefreshPage(core::KvtState& kvt, sets::Obr& obr, TaskHost& host, QWidget* parent = nullptr);
};

}  // namespace gui
