// The DBF browse window.
#include "gui/DbfWindow.h"

#include <algorithm>

#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/DbfTableModel.h"

namespace gui {

// Builds the browse dialog: a grid over a DbfTableModel owned by the dialog, a navigator of four
// tool buttons with a position label, the file's name and an exit button. browse() runs open(),
// the modal exec() and closeFile() in that order; open() fills the model, sizes the columns from
// the headings and moves to the first row. Each move, whether from a navigator button, the grid's
// selection or a model reset, ends in updateNavigator(), which sets the label and the enabled
// buttons from the current row. showEvent centres the window on the primary screen each time it is
// shown.
DbfWindow::DbfWindow(QWidget* parent) : QDialog(parent) {
  setObjectName("TfmDBF");
  setWindowTitle(QStringLiteral("Pregled in popravljanje DBF-tabel"));
  setSizeGripEnabled(true);

  model_ = new DbfTableModel(this);
  grid_ = new QTableView(this);
  grid_->setObjectName("dbgDBF");
  grid_->setModel(model_);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setTabKeyNavigation(false);  // the arrows move in the grid, Tab on to the navigator
  grid_->setWordWrap(false);
  grid_->setAlternatingRowColors(true);
  // Fixed row heights and column widths: the grid never measures the rows of the whole file.
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // All rows get the font height plus 6 pixels, so the view never needs the data to size a row.
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  auto* navigator = new QWidget(this);
  navigator->setObjectName("dbnDBF");
  auto* nav = new QHBoxLayout(navigator);
  nav->setContentsMargins(0, 0, 0, 0);
  nav->setSpacing(2);
  auto navButton = [this, navigator, nav](const char* name, QStyle::StandardPixmap icon, const QString& tip) {
    auto* b = new QToolButton(navigator);
    b->setObjectName(name);
    b->setIcon(style()->standardIcon(icon));
    b->setToolTip(tip);
    b->setAutoRaise(true);
    nav->addWidget(b);
    return b;
  };
  first_ = navButton("nbFirst", QStyle::SP_MediaSkipBackward, QStringLiteral("Prvi zapis"));
  prior_ = navButton("nbPrior", QStyle::SP_MediaSeekBackward, QStringLiteral("Prejšnji zapis"));
  next_ = navButton("nbNext", QStyle::SP_MediaSeekForward, QStringLiteral("Naslednji zapis"));
  last_ = navButton("nbLast", QStyle::SP_MediaSkipForward, QStringLiteral("Zadnji zapis"));
  position_ = new QLabel(navigator);
  position_->setObjectName("laZapis");
  nav->addSpacing(8);
  nav->addWidget(position_);
  connect(first_, &QToolButton::clicked, this, [this] { goToRow(0); });
  // currentRow() is -1 with no current cell; prior then asks for row -2 and next for row 0, and
  // goToRow clamps both to the first row.
  connect(prior_, &QToolButton::clicked, this, [this] { goToRow(currentRow() - 1); });
  connect(next_, &QToolButton::clicked, this, [this] { goToRow(currentRow() + 1); });
  connect(last_, &QToolButton::clicked, this, [this] { goToRow(model_->rowCount() - 1); });

  file_ = new QLabel(this);
  file_->setObjectName("laDatoteka");
  file_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* exit = new QPushButton(QStringLiteral("Izhod"), this);
  exit->setObjectName("btIzhod");
  exit->setAutoDefault(false);
  // "Izhod" accepts the dialog, which ends exec() in browse().
  connect(exit, &QPushButton::clicked, this, &QDialog::accept);

  auto* panel = new QHBoxLayout;
  panel->addWidget(navigator);
  panel->addSpacing(12);
  panel->addWidget(file_, 1);
  panel->addWidget(exit);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(grid_, 1);
  layout->addLayout(panel);

  connect(model_, &QAbstractItemModel::modelReset, this, [this] {
    // The selection model stays the same across resets: its signal is connected once.
    updateNavigator();
  });
  connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { updateNavigator(); });
  resize(760, 480);
  // This first call shows "Ni zapisov" with all four buttons disabled, as no file is open yet.
  updateNavigator();
}

int DbfWindow::currentRow() const {
  const QModelIndex current = grid_->currentIndex();
  // -1 when the grid has no current cell, as right after a reset.
  return current.isValid() ? current.row() : -1;
}

void DbfWindow::goToRow(int row) {
  const int rows = model_->rowCount();
  // With no rows or no columns there is no index to set, so the call does nothing.
  if (rows == 0 || model_->columnCount() == 0) return;
  // Out-of-range rows are clamped: with 50 rows, 60 goes to row 49 and -3 to row 0.
  row = std::clamp(row, 0, rows - 1);
  // Keeps the current column; with none (-1), column 0 is used.
  const int column = std::max(0, grid_->currentIndex().column());
  const QModelIndex index = model_->index(row, column);
  grid_->setCurrentIndex(index);
  grid_->scrollTo(index);
}

void DbfWindow::updateNavigator() {
  const int rows = model_->rowCount(), row = currentRow();
  position_->setText(rows == 0 ? QStringLiteral("Ni zapisov")
                               : QStringLiteral("Zapis %1 od %2").arg(row < 0 ? 0 : row + 1).arg(rows));
  // Example: with 10 rows and row 0 current, first and prior are off and next and last on; with
  // row -1, first, next and last are on and prior off.
  first_->setEnabled(rows > 0 && row != 0);
  prior_->setEnabled(rows > 0 && row > 0);
  next_->setEnabled(rows > 0 && row < rows - 1);
  last_->setEnabled(rows > 0 && row != rows - 1);
}

bool DbfWindow::open(const std::string& path) {
  if (!model_->open(path)) {
    // The box gets the dialog's parent, as browse() calls open() before the dialog is shown.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Pregled DBF"),
                    QStringLiteral("Datoteke %1 ni mogoče odpreti:\n%2")
                        .arg(QString::fromStdString(path), model_->errorText()),
                    QMessageBox::Ok, parentWidget());
    box.setObjectName("showMessage");
    box.exec();
    return false;
  }
  file_->setText(QFileInfo(QString::fromStdString(path)).fileName());
  file_->setToolTip(QString::fromStdString(path));
  // Column widths from the field widths, not from the cells (which would read the whole file).
  const QFontMetrics fm = grid_->fontMetrics();
  for (int c = 0; c < model_->columnCount(); ++c) {
    const QString heading = model_->headerData(c, Qt::Horizontal).toString();
    int width = 0;
    for (const QString& line : heading.split('\n')) width = std::max(width, fm.horizontalAdvance(line));
    // For "ZNESEK\nN 12.2": section 1 is "N 12.2", after the space "12.2", before the dot "12", so
    // size is 12.
    const int size = heading.section('\n', 1).section(' ', 1).section('.', 0, 0).toInt();
    // The larger of the heading's width and three quarters of a "W" per character, with the size
    // capped at 40: a 12-character field gets 9 widths of "W"; then 16 pixels of margin.
    width = std::max(width, fm.horizontalAdvance(QLatin1Char('W')) * std::min(size, 40) * 3 / 4);
    grid_->setColumnWidth(c, width + 16);
  }
  // Moving to row 0 updates the navigator through currentRowChanged; the call below also covers an
  // empty file, where no row becomes current.
  if (model_->rowCount() > 0) goToRow(0);
  updateNavigator();
  return true;
}

void DbfWindow::closeFile() {
  // The model's reset empties the grid and, through modelReset, the navigator.
  model_->close();
  file_->clear();
}

bool DbfWindow::browse(const std::string& path) {
  if (!open(path)) return false;
  // Blocks until the dialog is accepted or rejected; the file stays open the whole time.
  exec();
  closeFile();
  return true;
}

void DbfWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // primaryScreen() may be null, and then the position is left to the window system.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // frameGeometry includes the frame, so the whole window is centred, not just its contents.
    QRect r = frameGeometry();
    r.moveCenter(screen->availableGeometry().center());
    move(r.topLeft());
  }
}

}  // namespace gui
