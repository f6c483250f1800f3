// The pages of the common code lists (sets/Sks.h): tabPripravaSKS "Priprava sistemskih skupnih šifrantov "
// (filter, counters, "PripravaSKS") and tabOsveziSKS "Osveževanje skupnih šifrantov :" (transfer directory, the
// counters of the headers and of the values, "samo pregled", "brez sporočil", "Osveži", "Prekini").
#pragma once

#include <QWidget>

namespace core {
class KvtState;
}
namespace sets {
struct Sks;
}

namespace gui {

class TaskHost;

class SksPreparePage : public QWidget {
 public:
  SksPreparePage(core::KvtState& kvt, sets::Sks& sks, TaskHost& host, QWidget* parent = nullptr);
};

class SksRefreshPage : public QWidget {
 public:
  SksRefreshPage(core::KvtState& kvt, sets::Sks& sks, TaskHost& host, QWidget* parent = nullptr);
};

}  // namespace gui
