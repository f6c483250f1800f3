// tabOsSplosno: "Osveževanje splošnih tabel", the refresh page of a general table, bound to the page fields of
// general/Splosno.h: the structure file and its chooser, the table's key and automatic column, the six
// counters (updated while the refresh runs), "Samo preverjanje", "Osveži" and "Prekini".
#pragma once

#include <QWidget>

namespace core {
class KvtState;
}
namespace general {
struct Splosno;
}

namespace gui {

class TaskHost;

class GeneralRefreshPage : public QWidget {
 public:
  GeneralRefreshPage(core::KvtState& kvt, general::Splosno& sp, TaskHost& host, QWidget* parent = nullptr);
};

}  // namespace gui
