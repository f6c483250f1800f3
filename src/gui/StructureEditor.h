// The structure editors drawn: "Nastavi strukturo prenosa" (TfmNastavi, .str files) and "Nastavi strukturo
// prenosa za Master/Detail" (TfmNastMast, .mst files), modal dialogs over the models of general/. Two pages:
// "Kreiranje strukture" (the structure file, owner and table from the dictionary, for TfmNastavi the key, the
// automatic column and its statement, and the column grid sgCol with "Pripravi" and "Izhod") and "Pregled
// strukturne datoteke" (the composed text meStr with "Shrani" and "Izhod").
//
// The grid is a QTableView on GridModel: a click (or Space) on a PR or UPD cell toggles it as the model says;
// the other cells are edited in place (width, decimals and the reference columns are typed by the person).
//
// Contract: the model outlives the dialog; the dialog closes itself when the model says it is done (a saved
// file, "Izhod").
#pragma once

#include <QAbstractTableModel>
#include <QDialog>

#include <functional>
#include <string>

namespace core {
class KvtState;
}
namespace general {
class GridField;
struct Splosno;
class TfmNastavi;
class UrejevalnikStrukture;
}  // namespace general

class QComboBox;
class QTableView;
class QTabWidget;

namespace gui {

// A GridField as a table model: the heading row as column headings, the data rows as rows. The PR and UPD
// cells are not edited in place (toggle()); the others are.
class GridModel : public QAbstractTableModel {
 public:
  GridModel(general::GridField& grid, QObject* parent);
  ~GridModel() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

 private:
  void fieldChanged();
  general::GridField& grid_;
  int handle_ = -1;
  int rows_ = 0;
};

class StructureEditor : public QDialog {
 public:
  // `nastavi` is the same model as `model` when it is the .str editor (its key and numbering parts are
  // drawn), nullptr for the master/detail editor.
  StructureEditor(general::UrejevalnikStrukture& model, general::TfmNastavi* nastavi, QWidget* parent = nullptr);

  QTableView* grid() const { return grid_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Runs a model event and closes the dialog when the model is done.
  void act(const std::function<void()>& event);
  void ownerLeft();
  void tableLeft();

  general::UrejevalnikStrukture& model_;
  general::TfmNastavi* nastavi_;
  GridModel* gridModel_;
  QTableView* grid_;
  QTabWidget* pages_;
  QComboBox* owner_;
  QComboBox* table_;
  std::string filledTable_;
};

// Shows the .str editor (TfmNastavi) or the .mst editor (TfmNastMast) for the core's state, modally.
void showStructureEditor(QWidget* parent, core::KvtState& kvt, general::Splosno& sp, bool masterDetail);

}  // namespace gui
