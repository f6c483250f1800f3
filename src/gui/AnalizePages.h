// The pages of the analysis definitions (sets/AnalizeHC.h): tabPrAnaMedHC "Priprava analiz medicinskih
// podatkov" (filter, "tudi update", counters, "Priprava") and tabOsveziAnaMedHC "Osveževanje analiz
// medicinskih podatkov" (the counters of PR908CXR and I_XML_X03, "samo preveri", "Osveži", "Prekini").
#pragma once

#include <QWidget>

namespace core {
class KvtState;
}
namespace sets {
struct AnalizeHC;
}

namespace gui {

class TaskHost;

class AnalizePreparePage : public QWidget {
 public:
  AnalizePreparePage(core::KvtState& kvt, sets::AnalizeHC& a, TaskHost& host, QWidget* parent = nullptr);
};

class AnalizeRefreshPage : public QWidget {
 public:
  AnalizeRefreshPage(core::KvtState& kvt, sets::AnalizeHC& a, TaskHost& host, QWidget* parent = nullptr);
};

}  // namespace gui
