// TfmDBF, "Pregled in popravljanje DBF-tabel": the DBF browse window. A read-only grid dbgDBF on a
// DbfTableModel (records read from the file as they are shown), and at the bottom the record navigator dbnDBF
// (first, previous, next, last record and "Zapis n od N"), the file's name and the button "Izhod" (btIzhod).
//
// The main window creates it once and reuses it for every opening: browse() opens the file, shows the window
// modally, centred on the screen, and closes the file when the person leaves it.
//
// Contract: a file that cannot be opened is reported in a message box ("Pregled DBF" + the reason) and the
// window is not shown; the model never writes to the file.
#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QTableView;
class QToolButton;

namespace gui {

class DbfTableModel;

class DbfWindow : public QDialog {
 public:
  explicit DbfWindow(QWidget* parent = nullptr);

  // Opens `path` into the grid, shows the window modally and closes the file afterwards; false (after the
  // message) when the file cannot be opened.
  bool browse(const std::string& path);
  // Opens `path` into the grid without showing the window (browse's first step; tests and pictures use it).
  bool open(const std::string& path);
  void closeFile();

  DbfTableModel* model() const { return model_; }
  QTableView* grid() const { return grid_; }
  // The navigator: moves the current record (0-based row) and keeps it in sight.
  void goToRow(int row);
  int currentRow() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void updateNavigator();

  DbfTableModel* model_;
  QTableView* grid_;
  QLabel* position_;
  QLabel* file_;
  QToolButton *first_, *prior_, *next_, *last_;
};

}  // namespace gui
