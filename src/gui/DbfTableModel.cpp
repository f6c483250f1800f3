// A DBF file as a read-only table model.
#include "gui/DbfTableModel.h"

#include <algorithm>
#include <cstdlib>

#include <QBrush>
#include <QFont>
#include <QPalette>
#include <QGuiApplication>

#include "base/CodePage.h"
#include "dbf/XBase1.h"

namespace gui {

namespace {

// Presents a DBF file as a read-only Qt table model. open() reads the field layout and the record
// count once; each cell is decoded only when asked for, by row(), which moves the engine to the
// record and fills one slot of a fixed ring of cached rows. data() and headerData() use nothing
// but row() and the field list, so a repaint may read a record again once its slot has gone to
// another row. close() and open() wrap their changes in a model reset, while release() clears the
// same state without signalling views. Every text from the file passes through fromFile, from
// windows-1250 to UTF-8.
QString fromFile(const std::string& bytes) { return QString::fromStdString(base::cp1250ToUtf8(bytes)); }

// The longest part of a memo's first line shown in a cell; a longer line is cut to this and ends
// in an ellipsis.
constexpr int kMemoShown = 200;

}  // namespace

DbfTableModel::DbfTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// Uses release() rather than close(), so no reset signals are sent while the model is being
// destroyed.
DbfTableModel::~DbfTableModel() { release(); }

bool DbfTableModel::isOpen() const { return table_ && table_->Active(); }

void DbfTableModel::close() {
  // With nothing open there is nothing to forget, and the reset is skipped; open() always calls
  // close() first, so this keeps it from resetting views needlessly.
  if (!table_ && fields_.empty() && records_ == 0) return;
  beginResetModel();
  release();
  endResetModel();
}

void DbfTableModel::release() {
  if (table_) {
    // Close() may throw; swallowing it lets release() always go on to clear the rest of the state.
    try {
      table_->Close();
    } catch (const std::exception&) {
      // Nothing was written: closing a file only read cannot lose anything.
    }
  }
  table_.reset();
  fields_.clear();
  records_ = 0;
  cache_.clear();
  path_.clear();
}

bool DbfTableModel::open(const std::string& path) {
  // The previous file's reset ends before this one begins; the reset below spans the whole attempt
  // and is ended on failure too, leaving the model empty.
  close();
  error_.clear();
  beginResetModel();
  auto table = std::make_unique<dbf::TXBase>();
  table->setAutoUpDate(false);
  try {
    table->setFilename(path);
    table->Open();
  } catch (const std::exception& e) {
    error_ = QString::fromStdString(e.what());
  }
  // An Open() that neither throws nor leaves the table active still counts as a failure, with a
  // general reason.
  if (error_.isEmpty() && !table->Active()) error_ = QStringLiteral("Datoteke ni mogoče odpreti");
  if (!error_.isEmpty()) {
    endResetModel();
    return false;
  }
  // Engine field numbers start at 1, while fields_ starts at 0, so field f is stored at index f -
  // 1, which row() relies on.
  for (int f = 1; f <= table->FieldCount(); ++f) {
    Field field;
    field.name = fromFile(table->GetFieldName(f));
    field.type = table->GetFieldTypeChar(f);
    field.numeric = field.type == 'N' || field.type == 'F';
    const int decimals = table->GetFieldDecimals(f);
    // Example: a field ZNESEK of type N, size 12, 2 decimals gives "ZNESEK\nN 12.2"; with no
    // decimals the ".n" part is left out. DbfWindow::open parses this second line for column
    // widths.
    field.heading = field.name + QLatin1Char('\n') + QLatin1Char(field.type) + QLatin1Char(' ') +
                    QString::number(table->GetFieldSize(f)) +
                    (decimals > 0 ? QLatin1Char('.') + QString::number(decimals) : QString());
    fields_.push_back(field);
  }
  // A count beyond what a grid can index is shown up to that limit (files of the system stay far below it).
  records_ = static_cast<int>(std::min<std::uint32_t>(table->RecordCount(), 0x7fffffff));
  // Every slot starts with record -1, so no row matches a slot before it has been read.
  cache_.assign(kCachedRows, Row{});
  table_ = std::move(table);
  path_ = path;
  endResetModel();
  return true;
}

bool DbfTableModel::isDeleted(int r) const { return r >= 0 && r < records_ && row(r).deleted; }

const DbfTableModel::Row& DbfTableModel::row(int r) const {
  // The slot is r modulo kCachedRows: rows 5 and 1029 share slot 5, so showing one evicts the
  // other, and the next request for it reads the file again.
  Row& slot = cache_[static_cast<std::size_t>(r) % cache_.size()];
  if (slot.record == r) return slot;
  // The slot is marked as r before the read, so a row whose read failed stays empty and is not
  // retried until another row takes the slot.
  slot.record = r;
  slot.cells.clear();
  slot.memos.clear();
  slot.deleted = false;
  try {
    // Engine records start at 1: row 0 is record 1.
    table_->GotoRecord(static_cast<std::uint32_t>(r) + 1);
    slot.deleted = table_->Deleted();
    for (int f = 1; f <= static_cast<int>(fields_.size()); ++f) {
      const Field& field = fields_[static_cast<std::size_t>(f - 1)];
      const std::string text = table_->GetFieldByNumber(f);
      if (field.type != 'M') {
        // Numbers stand right-aligned in their fields: the grid aligns them itself.
        slot.cells << (field.numeric ? fromFile(text).trimmed() : fromFile(text));
        slot.memos << QString();
        continue;
      }
      // A memo field holds the number of the memo's first block (blank: no memo).
      QString memo;
      // atoll gives 0 for text that is not a number, so such a field is treated like a blank one.
      const long long block = text.empty() ? 0 : std::atoll(text.c_str());
      if (block > 0 && table_->HasMemoFile()) memo = fromFile(table_->GetMemoData(block));
      // CRLF becomes LF before lone CRs are changed, so a Windows line end does not turn into two
      // line breaks; section() then splits on "\n" only.
      memo.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
      QString shown = memo.section(QLatin1Char('\n'), 0, 0);
      // Example: a 300-character first line shows its first 200 plus "…"; a short first line
      // followed by more text gets " …"; a single short line is shown as it is.
      if (shown.size() > kMemoShown) shown = shown.left(kMemoShown) + QStringLiteral("…");
      else if (shown.size() < memo.trimmed().size()) shown += QStringLiteral(" …");
      slot.cells << shown;
      slot.memos << memo;
    }
  } catch (const std::exception&) {
    // The file changed under the window (cut short by another program): the row shows empty.
    slot.cells.clear();
    slot.memos.clear();
  }
  // Pads to one cell per field, so data() can call at() for every column, also after an exception
  // cleared a half-filled row.
  while (slot.cells.size() < static_cast<int>(fields_.size())) {
    slot.cells << QString();
    slot.memos << QString();
  }
  return slot;
}

int DbfTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : records_; }

int DbfTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(fields_.size());
}

QVariant DbfTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= records_ || index.column() >= static_cast<int>(fields_.size()))
    return {};
  const Field& field = fields_[static_cast<std::size_t>(index.column())];
  switch (role) {
    case Qt::DisplayRole:
      // Each role goes through row(): the first role asked for a row reads it, and later roles hit
      // the cache unless the slot was reused in between.
      return row(index.row()).cells.at(index.column());
    case Qt::ToolTipRole: {
      const Row& r = row(index.row());
      // A memo's text takes precedence over the deleted note; an empty memo falls through to the
      // note.
      if (field.type == 'M' && !r.memos.at(index.column()).isEmpty()) return r.memos.at(index.column());
      if (r.deleted) return QStringLiteral("Izbrisan zapis");
      return {};
    }
    case Qt::TextAlignmentRole:
      // Alignment depends only on the field type, so it needs no read of the row.
      return QVariant::fromValue(Qt::Alignment((field.numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    case Qt::FontRole:
      if (row(index.row()).deleted) {
        QFont f;
        f.setStrikeOut(true);
        return f;
      }
      return {};
    case Qt::ForegroundRole:
      // Deleted rows use the palette's disabled text brush, so the grey follows the current style.
      if (row(index.row()).deleted) return QGuiApplication::palette().brush(QPalette::Disabled, QPalette::Text);
      return {};
    default:
      return {};
  }
}

QVariant DbfTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal) {
    if (section < 0 || section >= static_cast<int>(fields_.size())) return {};
    if (role == Qt::DisplayRole) return fields_[static_cast<std::size_t>(section)].heading;
    // The heading on one line, e.g. "ZNESEK N 12.2".
    if (role == Qt::ToolTipRole) return QString(fields_[static_cast<std::size_t>(section)].heading).replace('\n', ' ');
    return {};
  }
  if (section < 0 || section >= records_) return {};
  if (role == Qt::DisplayRole)
    return isDeleted(section) ? QStringLiteral("*") + QString::number(section + 1) : QString::number(section + 1);
  if (role == Qt::ToolTipRole && isDeleted(section)) return QStringLiteral("Izbrisan zapis");
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
  return {};
}

Qt::ItemFlags DbfTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // No ItemIsEditable: no cell can be edited.
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace gui
