// Progress of the long tasks on the error stream.
#include "cli/Progress.h"

#include <algorithm>
#include <cstdlib>

#include "dbf/XBase1.h"

namespace cli {

RecordProgress::RecordProgress(std::ostream& err, bool terminal) : err_(err), terminal_(terminal) {}

RecordProgress::~RecordProgress() {
  endLine();
  for (Watched* w : watched_) {
    w->counter->unobserve(w->handle);
    delete w;
  }
}

std::string RecordProgress::text(const std::string& label, long long done, long long total) {
  if (total <= 0) return label + ": " + std::to_string(done) + " zapisov";
  const long long shown = std::min(done, total);
  return label + ": " + std::to_string(done) + " od " + std::to_string(total) + " zapisov (" +
         std::to_string(shown * 100 / total) + " %)";
}

void RecordProgress::watch(core::TextField& counter, const dbf::TXBase* table, std::string label) {
  auto* w = new Watched{&counter, table, std::move(label), 0};
  w->handle = counter.observe([this, w](const core::FieldBase&) { moved(*w); });
  watched_.push_back(w);
}

void RecordProgress::endLine() {
  if (!lineOpen_) return;
  err_ << "\n";
  err_.flush();
  lineOpen_ = false;
}

void RecordProgress::moved(Watched& w) {
  const std::string& t = w.counter->text();
  const long long done = t.empty() ? 0 : std::atoll(t.c_str());
  const long long before = w.last;
  w.last = done;
  if (done <= 0 || done < before) w.total = 0;  // a new run
  if (done <= 0) return;
  // The file's count while it is open, kept when the task closes the file before it shows its last count (a
  // short run shows it only then: the table object still holds the header of the file this run read).
  if (w.table && (w.table->Active() || w.total == 0)) w.total = static_cast<long long>(w.table->RecordCount());
  const long long total = w.total;
  if (!terminal_) {
    if (done / kPlainEvery > before / kPlainEvery && done >= kPlainEvery)
      err_ << "velaris-cli: " << text(w.label, done, total) << "\n";
    return;
  }
  const auto now = std::chrono::steady_clock::now();
  const bool last = total > 0 && done >= total;
  if (!last && lineOpen_ && now - lastWrite_ < std::chrono::milliseconds(100)) return;
  lastWrite_ = now;
  // "\r" and the erase-to-end-of-line sequence rewrite the line in place.
  err_ << "\r" << text(w.label, done, total) << "\x1b[K";
  err_.flush();
  lineOpen_ = true;
}

}  // namespace cli
