// The progress of a page's long task.
#include "gui/TaskProgress.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

#include "dbf/XBase1.h"
#include "gui/Binding.h"

namespace gui {

TaskProgress::TaskProgress(std::vector<Source> sources, QWidget* parent, Clock clock)
    : QWidget(parent),
      sources_(std::move(sources)),
      last_(sources_.size(), 0),
      totals_(sources_.size(), 0),
      clock_(std::move(clock)) {
  if (!clock_) {
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    clock_ = [timer] { return timer->elapsed(); };
  }
  setObjectName("pbNapredek");
  bar_ = new QProgressBar(this);
  bar_->setObjectName("pbZapisi");
  bar_->setRange(0, 100);
  bar_->setValue(0);
  bar_->setTextVisible(true);
  bar_->setFormat(QString());  // nothing to say before a run
  label_ = new QLabel(this);
  label_->setObjectName("laNapredek");
  label_->setMinimumWidth(label_->fontMetrics().horizontalAdvance(QStringLiteral("0000000 od 0000000 · še 00:00:00")));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(bar_, 1);
  layout->addWidget(label_);
  for (std::size_t i = 0; i < sources_.size(); ++i)
    observeField(this, *sources_[i].first, [this, i] { moved(i); });
}

QString TaskProgress::text() const { return label_->text(); }

QString TaskProgress::duration(qint64 seconds) {
  const qint64 h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
  if (h > 0) return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
  return QStringLiteral("%1:%2").arg(m).arg(s, 2, 10, QLatin1Char('0'));
}

qint64 TaskProgress::secondsLeft(long long done, long long total, qint64 elapsedMs) {
  if (done <= 0 || total <= done || elapsedMs < 1000) return -1;
  const double perRecord = static_cast<double>(elapsedMs) / static_cast<double>(done);
  return static_cast<qint64>(perRecord * static_cast<double>(total - done) / 1000.0 + 0.5);
}

long long TaskProgress::total(std::size_t source) {
  const dbf::TXBase* table = sources_[source].second;
  // A short run shows its count only at the end, after the file was closed: the table object still holds
  // the header of the file this run read.
  if (table && (table->Active() || (totals_[source] == 0 && last_[source] > 0)))
    totals_[source] = static_cast<long long>(table->RecordCount());
  return totals_[source];
}

void TaskProgress::moved(std::size_t source) {
  const std::string& text = sources_[source].first->text();
  const long long done = text.empty() ? 0 : std::atoll(text.c_str());
  // A counter that was emptied or went back starts a new run: what the loops counted before is history.
  if (done == 0 || done < last_[source] || runStarted_ < 0) {
    runStarted_ = clock_();
    std::fill(totals_.begin(), totals_.end(), 0);
    std::fill(last_.begin(), last_.end(), 0);
  }
  last_[source] = done;
  if (done == 0) {
    label_->clear();
    bar_->setRange(0, 100);
    bar_->setFormat(QString());
    bar_->setValue(0);
    return;
  }
  const long long total = this->total(source);
  if (total <= 0) {
    // No total: the bar shows that something goes on, the text how much.
    label_->setText(QStringLiteral("%1 zapisov").arg(done));
    bar_->setFormat(QString());
    bar_->setRange(0, 0);
    return;
  }
  // The pace over every loop of the task so far, against the records of all its loops.
  long long doneAll = 0, totalAll = 0;
  for (std::size_t i = 0; i < sources_.size(); ++i) {
    const long long t = i == source ? total : this->total(i);
    if (t <= 0) continue;
    doneAll += std::min(last_[i], t);
    totalAll += t;
  }
  const qint64 left = secondsLeft(doneAll, totalAll, clock_() - runStarted_);
  QString shown = QStringLiteral("%1 od %2").arg(done).arg(total);
  if (left >= 0) shown += QStringLiteral(" · še ") + duration(left);
  label_->setText(shown);
  bar_->setRange(0, 1000);
  bar_->setFormat(QStringLiteral("%1 %").arg(std::min(done, total) * 100 / total));
  bar_->setValue(static_cast<int>(std::min(done, total) * 1000 / total));
}

}  // namespace gui
