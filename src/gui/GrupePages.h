// The pages of groups and activities (sets/Grupe.h): tabPrGrupe, the initialisation-text editor with
// "Pripravi" and "Shrani inicializacijo", and tabOsveziGrupe, the counters of the ten tables with "Osveži"
// and "Prekini".
#pragma once

#include <QWidget>
#include <utility>
#include <vector>

#include "sets/Grupe.h"

class QGridLayout;

namespace gui {

class TaskHost;
class TaskProgress;

// The counters of `vrstice` in a table on `page`, and the progress of their loops over every record they read.
std::pair<QGridLayout*, TaskProgress*> stevciGrup(const std::vector<sets::VrsticaGrup>& vrstice, QWidget* page);

class GrupePreparePage : public QWidget {
 public:
  GrupePreparePage(core::KvtState& kvt, sets::Grupe& grupe, TaskHost& host, QWidget* parent = nullptr);
};

class GrupeRefreshPage : public QWidget {
 public:
  GrupeRefreshPage(core::KvtState& kvt, sets::Grupe& grupe, TaskHost& host, QWidget* parent = nullptr);
};

}  // namespace gui
