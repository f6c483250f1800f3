// A DBF file as a read-only table model for a grid: one row per record, one column per field, read from the
// file on demand through the DBF engine (dbf::TXBase), so a file of a million records opens at once and the
// memory used does not depend on the file's size (a fixed number of decoded rows is kept, the rest is read
// again when it is shown again).
//
// What a grid gets: the field texts in UTF-8 (the files hold windows-1250), character fields without their
// padding blanks, numbers right-aligned, a memo field's text (its first line, cut at 200 characters) with the
// whole text as tooltip; as column headings the field name over its type and width ("NAZIV" / "C 40",
// "ZNESEK" / "N 12.2"); as row headings the record number, with a "*" and a tooltip for a deleted record,
// whose cells are shown struck through and greyed.
//
// Contract: open() never throws; a file it cannot open leaves the model empty and says why (errorText()).
// The model holds the file open (and locked against other writers) until close() or its destruction. It never
// writes to the file.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

namespace dbf {
class TXBase;
}

namespace gui {

class DbfTableModel : public QAbstractTableModel {
 public:
  explicit DbfTableModel(QObject* parent = nullptr);
  ~DbfTableModel() override;

  // Opens `path` (UTF-8); false, with the reason in errorText(), when it cannot be read as a DBF file.
  bool open(const std::string& path);
  void close();
  bool isOpen() const;
  const std::string& path() const { return path_; }
  const QString& errorText() const { return error_; }

  // Record `row` (0-based) is marked deleted.
  bool isDeleted(int row) const;
  // The number of decoded rows kept at most (the memory of the model, whatever the size of the file).
  static constexpr int kCachedRows = 1024;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  struct Field {
    QString name, heading;
    char type = 'C';
    bool numeric = false;
  };
  struct Row {
    int record = -1;  // 0-based row held in this slot; -1: empty
    bool deleted = false;
    QStringList cells;
    QStringList memos;  // whole memo texts (tooltips), by column; empty for other fields
  };
  // Closes the file and forgets it, without telling views (the model's destruction).
  void release();
  // The decoded row, read from the file when its slot holds another one.
  const Row& row(int r) const;

  std::unique_ptr<dbf::TXBase> table_;
  std::string path_;
  QString error_;
  std::vector<Field> fields_;
  int records_ = 0;
  mutable std::vector<Row> cache_;
};

}  // namespace gui
