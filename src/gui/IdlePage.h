// TabNull: the idle page, shown after start and after most tasks: a large picture in its middle, drawn to
// the page's size (two installations and the transfer file that carries rows from one to the other).
#pragma once

#include <QWidget>

namespace gui {

class IdlePage : public QWidget {
 public:
  explicit IdlePage(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace gui
