// tabPrSplosne: "Priprava splošnih tabel", the prepare page of a general table, bound to the page fields of
// general/Splosno.h: the structure file and its chooser, "Detail tabela", the table's key and automatic
// column, the filter, the record counter, and "Priprava" / "Prekini" / "Pregled DBF".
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

class GeneralPreparePage : public QWidget {
 public:
  GeneralPreparePage(core::KvtState& kvt, general::Splosno& sp, TaskHost& host, QWidget* parent = nullptr);
};

}  // namespace gui
