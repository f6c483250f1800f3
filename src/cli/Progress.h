// Progress of the long tasks of an unattended run on the error stream: the records done (of the records in
// the transfer file, when its header tells) of the task in work.
//
// On a terminal one line is rewritten in place ("\r"), at most ten times a second, and ended before anything
// else is written to the stream (HeadlessUi calls endLine() first). Elsewhere (a log file, a pipe, the tests)
// a plain line is written for every 10,000 records of a task, so short runs print exactly what they printed
// before.
//
// Contract: the counter fields and table objects outlive this object, which stops watching them when it is
// destroyed. Nothing here throws.
#pragma once

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "core/Field.h"

namespace dbf {
class TXBase;
}

namespace cli {

class RecordProgress {
 public:
  static constexpr long long kPlainEvery = 10000;

  RecordProgress(std::ostream& err, bool terminal);
  ~RecordProgress();
  RecordProgress(const RecordProgress&) = delete;
  RecordProgress& operator=(const RecordProgress&) = delete;

  // Follows `counter` (a task's "records read" field); `table` gives the total (nullptr: none), `label` names
  // the task in the line.
  void watch(core::TextField& counter, const dbf::TXBase* table, std::string label);
  // Ends an open terminal line (a newline), so the next output starts on a line of its own.
  void endLine();

  // The text of one progress report: "label: 500 od 1500 zapisov (33 %)" or "label: 500 zapisov".
  static std::string text(const std::string& label, long long done, long long total);

 private:
  struct Watched {
    core::TextField* counter;
    const dbf::TXBase* table;
    std::string label;
    int handle;
    long long last = 0;
    long long total = 0;  // of the current run
  };
  void moved(Watched& w);

  std::ostream& err_;
  bool terminal_;
  bool lineOpen_ = false;
  std::chrono::steady_clock::time_point lastWrite_{};
  std::vector<Watched*> watched_;
};

}  // namespace cli
