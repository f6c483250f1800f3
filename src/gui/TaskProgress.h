// The progress of a page's long task, for the person watching: a bar with the records done of the records in
// the transfer file (its header knows how many), and the time left, estimated from the pace so far. A prepare
// knows no total: the bar then only moves and the text says how many rows were written.
//
// The bar follows the page's "records read" counters (the fields the task already updates for every
// record), each paired with the DBF table object its loop reads (nullptr: no total known). The counter that
// moved last is the one shown; a counter that starts again from nothing starts a new run (and a new time
// estimate).
//
// The time left is the task's, not the loop's: a task that reads several files one after the other opens
// them all first, so the pace is taken over the records of all its loops so far, against the records of all
// the files its loops read (those whose file is open, or that counted in this run).
//
// Contract: the fields and table objects outlive the widget; reading a table's record count never touches its
// file (the header stays in memory, also after the table is closed).
#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

#include "core/Field.h"

class QLabel;
class QProgressBar;

namespace dbf {
class TXBase;
}

namespace gui {

class TaskProgress : public QWidget {
 public:
  using Source = std::pair<core::TextField*, const dbf::TXBase*>;
  // Milliseconds from any fixed moment (a monotonic clock); the tests give their own.
  using Clock = std::function<qint64()>;
  TaskProgress(std::vector<Source> sources, QWidget* parent, Clock clock = {});

  QProgressBar* bar() const { return bar_; }
  QString text() const;

  // "1:05" for 65 seconds, "1:01:05" beyond an hour.
  static QString duration(qint64 seconds);
  // The time left from `done` of `total` records in `elapsedMs` (-1 when it cannot be told yet).
  static qint64 secondsLeft(long long done, long long total, qint64 elapsedMs);

 private:
  void moved(std::size_t source);
  // The total of a source in this run: its file's count while the file is open (kept for when it is closed),
  // the count of the file last read by a loop that counted in this run, else 0.
  long long total(std::size_t source);

  std::vector<Source> sources_;
  std::vector<long long> last_, totals_;
  QProgressBar* bar_;
  QLabel* label_;
  Clock clock_;
  qint64 runStarted_ = -1;  // clock_() at the start of the run, -1 before any
};

}  // namespace gui
