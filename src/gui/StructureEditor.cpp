// The structure editor dialogs.
#include "gui/StructureEditor.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "core/KvtState.h"
#include "general/NastMast.h"
#include "general/Nastavi.h"
#include "general/Splosno.h"
#include "gui/Binding.h"

namespace gui {

using general::UrejevalnikStrukture;

// ---- GridModel -------------------------------------------------------------------------------------------

GridModel::GridModel(general::GridField& grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {
  // Row 0 of the grid field is the heading row (headerData reads it), so the model has one row
  // fewer. For example, a heading and five column rows give rows_ = 5, and view row r is grid row
  // r + 1.
  rows_ = grid_.rowCount() - 1;
  // The handle is kept so that the destructor can stop the field from calling into a destroyed
  // model.
  handle_ = grid_.observe([this](const core::FieldBase&) { fieldChanged(); });
}

GridModel::~GridModel() { grid_.unobserve(handle_); }

void GridModel::fieldChanged() {
  // A new table gives new rows; a changed cell keeps the rows (and the person's place in the grid).
  const int rows = grid_.rowCount() - 1;
  // A different row count means a new table, so the view is reset. With the same count only
  // dataChanged is sent, which keeps the current cell and selection.
  if (rows != rows_) {
    beginResetModel();
    rows_ = rows;
    endResetModel();
  } else if (rows_ > 0) {
    emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
  }
}

// A flat table: only the invisible root has rows.
int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_.colCount(); }

QVariant GridModel::data(const QModelIndex& index, int role) const {
  // A stale index past the current rows gets no data, rather than reading beyond the grid.
  if (!index.isValid() || index.row() >= rows_) return {};
  const std::string& text = grid_.cell(index.column(), index.row() + 1);
  if (role == Qt::DisplayRole || role == Qt::EditRole) return qs(text);
  if (role == Qt::TextAlignmentRole) {
    // PR and UPD are centred, length and decimals are right-aligned, and every other column is
    // left-aligned.
    const bool centred = index.column() == UrejevalnikStrukture::kPR || index.column() == UrejevalnikStrukture::kUPD;
    const bool right = index.column() == UrejevalnikStrukture::kDol || index.column() == UrejevalnikStrukture::kDec;
    return QVariant::fromValue(Qt::Alignment((centred ? Qt::AlignHCenter : right ? Qt::AlignRight : Qt::AlignLeft) |
                                             Qt::AlignVCenter));
  }
  if (role == Qt::ToolTipRole && index.column() == UrejevalnikStrukture::kPR)
    return QStringLiteral("+: kolona se prenaša (klik preklopi)");
  if (role == Qt::ToolTipRole && index.column() == UrejevalnikStrukture::kUPD)
    return QStringLiteral("+: kolona se ob osveževanju popravlja (klik preklopi)");
  return {};
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  // Rows are numbered from 1 in the vertical header.
  if (orientation == Qt::Vertical) return section + 1;
  if (section < 0 || section >= grid_.colCount()) return {};
  return qs(grid_.cell(section, 0));
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // Only columns from kKolona onward are edited in place. Earlier columns, among them PR and UPD,
  // change only through sgColClick.
  if (index.column() >= UrejevalnikStrukture::kKolona) f |= Qt::ItemIsEditable;
  return f;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Going through flags() means setData refuses exactly what the view may not edit. The written
  // row is shifted by one past the heading row.
  if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  grid_.setCell(index.column(), index.row() + 1, us(value.toString()));
  return true;
}

// ---- StructureEditor ---------------------------------------------------------------------------------------

namespace {

// An editable drop-down list of a list field: the items and the text from the field.
QComboBox* newEditableList(core::ListField& field, QWidget* parent) {
  auto* c = new QComboBox(parent);
  c->setObjectName(qs(field.name()));
  c->setEditable(true);
  // NoInsert keeps typed text out of the item list. The text reaches the field through the
  // editTextChanged connections set up in the constructor.
  c->setInsertPolicy(QComboBox::NoInsert);
  c->setMinimumContentsLength(24);
  observeField(c, field, [c, &field] {
    // Blocking the combo's signals stops the refill and setEditText from emitting editTextChanged,
    // which would write the text back into the field it came from.
    const QSignalBlocker block(c);
    showItems(c, field);
    // The text is replaced only when it differs, so typing is not disturbed by the field echoing
    // the same text back.
    if (c->currentText() != qs(field.text())) c->setEditText(qs(field.text()));
  });
  return c;
}

QPushButton* button(const char* name, const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

}  // namespace

StructureEditor::StructureEditor(UrejevalnikStrukture& model, general::TfmNastavi* nastavi, QWidget* parent)
    : QDialog(parent), model_(model), nastavi_(nastavi) {
  // The object name and title depend on which model is shown: with nastavi it is the .str editor,
  // without it the master/detail one.
  setObjectName(nastavi ? "TfmNastavi" : "TfmNastMast");
  setWindowTitle(nastavi ? QStringLiteral("Nastavi strukturo prenosa")
                         : QStringLiteral("Nastavi strukturo prenosa za Master/Detail"));
  setSizeGripEnabled(true);

  pages_ = new QTabWidget(this);
  pages_->setObjectName("pcNastavi");

  // Page "Kreiranje strukture".
  auto* create = new QWidget(pages_);
  create->setObjectName(UrejevalnikStrukture::kTabNastavi);
  QLineEdit* file = newEdit(model_.edStrFile, create, true);
  auto* open = button("spOpenFile", QStringLiteral("…"), create);
  open->setToolTip(QStringLiteral("Odpri strukturno datoteko"));
  // Without autoDefault, giving "…" the focus does not take Enter away from the page's default
  // button.
  open->setAutoDefault(false);
  owner_ = newEditableList(model_.cbUpor, create);
  table_ = newEditableList(model_.cbTabele, create);
  // The filter lets eventFilter see focus and mouse presses on the table list before the combo
  // handles them.
  table_->installEventFilter(this);

  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(file, 1);
  fileRow->addWidget(open);
  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  form->addRow(QStringLiteral("Strukturna datoteka:"), fileRow);
  form->addRow(QStringLiteral("Uporabnik:"), owner_);
  form->addRow(QStringLiteral("Tabela:"), table_);

  auto* createLayout = new QVBoxLayout(create);
  createLayout->addLayout(form);

  // The key, auto-numbering column and sequence exist only in the .str model, so the master/detail
  // dialog has none of them.
  if (nastavi_) {
    QPlainTextEdit* keys = newEditableMemo(nastavi_->meKljuc, create);
    // The box is three text lines high plus 12 pixels of frame. For example, a line spacing of 16
    // gives 60 pixels.
    keys->setFixedHeight(keys->fontMetrics().lineSpacing() * 3 + 12);
    QComboBox* autoColumn = newList(nastavi_->cbAuto, create);
    auto* sequenceLabel = new QLabel(QStringLiteral("Sekvenca"), create);
    QPlainTextEdit* sequence = newEditableMemo(nastavi_->meAuto, create);
    sequence->setFixedHeight(sequence->fontMetrics().lineSpacing() * 4 + 12);
    // The label follows meAuto's visibility, so it hides together with the sequence statement
    // whenever the model hides that field.
    observeField(sequenceLabel, nastavi_->meAuto, [sequenceLabel, this] {
      sequenceLabel->setVisible(nastavi_->meAuto.visible());
    });
    // newList writes the chosen item into the field; then the model shows or hides the statement and refuses a
    // column of the key.
    connect(autoColumn, &QComboBox::activated, this, [this](int) {
      act([this] {
        nastavi_->cbAutoChange();
        nastavi_->cbAutoExit();
      });
    });
    auto* keyAuto = new QGridLayout;
    keyAuto->addWidget(new QLabel(QStringLiteral("Ključ:   (polje tip)"), create), 0, 0, Qt::AlignTop);
    keyAuto->addWidget(keys, 1, 0, 2, 1);
    keyAuto->addWidget(new QLabel(QStringLiteral("Auto številčenje :"), create), 0, 1);
    auto* autoRow = new QHBoxLayout;
    autoRow->addWidget(new QLabel(QStringLiteral("Polje:"), create));
    autoRow->addWidget(autoColumn, 1);
    keyAuto->addLayout(autoRow, 1, 1);
    auto* sequenceRow = new QHBoxLayout;
    sequenceRow->addWidget(sequenceLabel, 0, Qt::AlignTop);
    sequenceRow->addWidget(sequence, 1);
    keyAuto->addLayout(sequenceRow, 2, 1);
    keyAuto->setColumnStretch(0, 1);
    keyAuto->setColumnStretch(1, 1);
    createLayout->addLayout(keyAuto);
  }

  // The grid model is parented to the dialog. It is destroyed, and unobserves sgCol, before the
  // model that outlives the dialog.
  gridModel_ = new GridModel(model_.sgCol, this);
  grid_ = new QTableView(create);
  grid_->setObjectName("sgCol");
  grid_->setModel(gridModel_);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setTabKeyNavigation(false);  // the arrows move in the grid, Tab on to the buttons
  // Typing in a cell starts editing. Space on a PR or UPD cell never reaches the view, because
  // eventFilter consumes it first.
  grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
  grid_->horizontalHeader()->setStretchLastSection(true);
  for (int c = 0; c < gridModel_->columnCount(); ++c) {
    // Widths are counted in widths of 'M': 4 up to kUPD, 14 for kKolona and from kOdvKolona on, 10
    // for kTip, and 5 otherwise. For example, with an 'M' 9 pixels wide the type column is 90
    // pixels.
    const int chars = c <= UrejevalnikStrukture::kUPD ? 4
                      : c == UrejevalnikStrukture::kKolona || c >= UrejevalnikStrukture::kOdvKolona ? 14
                      : c == UrejevalnikStrukture::kTip ? 10 : 5;
    grid_->setColumnWidth(c, grid_->fontMetrics().horizontalAdvance(QLatin1Char('M')) * chars);
  }
  grid_->installEventFilter(this);
  // A click on a PR or UPD cell goes to the model as a toggle. The row is shifted by one for the
  // heading row.
  connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& index) {
    if (index.column() <= UrejevalnikStrukture::kUPD) model_.sgColClick(index.column(), index.row() + 1);
  });
  createLayout->addWidget(grid_, 1);

  auto* prepare = button("btPripravi", QStringLiteral("Pripravi"), create);
  auto* exit = button("btIzhod", QStringLiteral("Izhod"), create);
  // "Pripravi" starts as the default button; the pcNastavi observer swaps this with "Shrani" when
  // the page changes.
  prepare->setDefault(true);
  auto* createButtons = new QHBoxLayout;
  createButtons->addStretch();
  createButtons->addWidget(prepare);
  createButtons->addWidget(exit);
  createLayout->addLayout(createButtons);

  // Page "Pregled strukturne datoteke".
  auto* review = new QWidget(pages_);
  review->setObjectName(UrejevalnikStrukture::kTabPregled);
  QPlainTextEdit* text = newEditableMemo(model_.meStr, review);
  auto* save = button("btShrani", QStringLiteral("Shrani"), review);
  auto* exit1 = button("btIzhod1", QStringLiteral("Izhod"), review);
  auto* reviewButtons = new QHBoxLayout;
  reviewButtons->addStretch();
  reviewButtons->addWidget(save);
  reviewButtons->addWidget(exit1);
  auto* reviewLayout = new QVBoxLayout(review);
  reviewLayout->addWidget(text, 1);
  reviewLayout->addLayout(reviewButtons);

  pages_->addTab(create, QStringLiteral("Kreiranje strukture"));
  pages_->addTab(review, QStringLiteral("Pregled strukturne datoteke"));
  // The visible page follows pcNastavi, so the model can switch pages itself. The default button
  // follows the page, so Enter means "Pripravi" on the first page and "Shrani" on the second.
  observeField(pages_, model_.pcNastavi, [this, create, review, prepare, save] {
    const bool second = model_.pcNastavi.text() == UrejevalnikStrukture::kTabPregled;
    pages_->setCurrentWidget(second ? review : create);
    prepare->setDefault(!second);
    save->setDefault(second);
  });
  // A page switched by the person is written back into pcNastavi. The observer then selects the
  // page already shown, which emits no further currentChanged, so the two do not loop.
  connect(pages_, &QTabWidget::currentChanged, this, [this, review](int) {
    model_.pcNastavi.setText(pages_->currentWidget() == review ? UrejevalnikStrukture::kTabPregled
                                                                 : UrejevalnikStrukture::kTabNastavi);
  });

  // The owner: typed or chosen, upper-cased when left; the master/detail editor takes it at every change.
  connect(owner_, &QComboBox::editTextChanged, this, [this](const QString& t) {
    model_.cbUpor.setText(us(t));
    // Only the master/detail model hears every keystroke. The cast holds because nastavi_ is null
    // only when showStructureEditor built a TfmNastMast.
    if (!nastavi_) static_cast<general::TfmNastMast&>(model_).cbUporChange();
  });
  // Both a choice from the list and leaving the typed text count as leaving the owner, so one
  // choice can call ownerLeft twice.
  connect(owner_, &QComboBox::activated, this, [this](int) { ownerLeft(); });
  connect(owner_->lineEdit(), &QLineEdit::editingFinished, this, [this] { ownerLeft(); });
  // The table: chosen from the list or typed and left, it fills the grid from the dictionary.
  connect(table_, &QComboBox::editTextChanged, this, [this](const QString& t) { model_.cbTabele.setText(us(t)); });
  connect(table_, &QComboBox::activated, this, [this](int) { tableLeft(); });
  // As with the owner, both paths reach tableLeft, which keeps the second call from refilling the
  // grid.
  connect(table_->lineEdit(), &QLineEdit::editingFinished, this, [this] { tableLeft(); });

  connect(open, &QPushButton::clicked, this, [this] {
    act([this] { model_.spOpenFileClick(); });
    // The table named by the opened file counts as already filled. Leaving the table list
    // afterwards then does not refill the grid from the dictionary over the structure just loaded.
    filledTable_ = model_.cbTabele.text();
  });
  connect(prepare, &QPushButton::clicked, this, [this] { act([this] { model_.btPripraviClick(); }); });
  connect(exit, &QPushButton::clicked, this, [this] { act([this] { model_.btIzhodClick(); }); });
  connect(save, &QPushButton::clicked, this, [this] { act([this] { model_.btShraniClick(); }); });
  connect(exit1, &QPushButton::clicked, this, [this] { act([this] { model_.btIzhod1Click(); }); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_);
  resize(nastavi_ ? 760 : 640, nastavi_ ? 600 : 520);
  // Tab moves from the owner straight to the table list.
  setTabOrder(owner_, table_);
}

void StructureEditor::act(const std::function<void()>& event) {
  event();
  // The dialog closes once the model reports itself closed after any event routed through act. The
  // same check is not made for clicks on the grid or the owner and table handlers.
  if (model_.zaprt()) accept();
}

void StructureEditor::ownerLeft() {
  // Leaving the owner is routed to the model of this dialog's kind; the cast holds for the same
  // reason as in the owner's text handler.
  if (nastavi_) nastavi_->cbUporExit();
  else static_cast<general::TfmNastMast&>(model_).cbUporExit();
}

void StructureEditor::tableLeft() {
  // cbTabeleExit runs on every leave. The grid is then refilled only for a non-empty table name
  // not yet filled. For example, choosing "T1" fires activated and then editingFinished: the first
  // call fills the grid, the second returns here.
  model_.cbTabeleExit();
  if (model_.cbTabele.text().empty() || model_.cbTabele.text() == filledTable_) return;
  filledTable_ = model_.cbTabele.text();
  model_.cbTabeleChange();
}

bool StructureEditor::eventFilter(QObject* watched, QEvent* event) {
  // Entering the table list loads the owner's tables (once per owner).
  if (watched == table_ && event->type() == QEvent::FocusIn) model_.cbTabeleEnter();
  // A mouse press also counts as entering the list, so a click on the list loads the owner's
  // tables before the list opens.
  if (watched == table_ && event->type() == QEvent::MouseButtonPress) model_.cbTabeleEnter();
  // Space toggles a PR or UPD cell, as a click does.
  if (watched == grid_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const QModelIndex current = grid_->currentIndex();
    // The Space key is consumed (true) so that the view's any-key editing does not open an editor
    // on a PR or UPD cell.
    if (key->key() == Qt::Key_Space && current.isValid() && current.column() <= UrejevalnikStrukture::kUPD) {
      model_.sgColClick(current.column(), current.row() + 1);
      return true;
    }
  }
  // Every other event goes on to the normal handling.
  return QDialog::eventFilter(watched, event);
}

void showStructureEditor(QWidget* parent, core::KvtState& kvt, general::Splosno& sp, bool masterDetail) {
  if (masterDetail) {
    // The model lives on the stack for the whole of exec(). The editor, declared after it, is
    // destroyed first, which keeps the rule that the model outlives the dialog.
    general::TfmNastMast model(kvt, sp);
    // FormCreate runs before the dialog is built, so the observers show the prepared fields from
    // the start.
    model.FormCreate();
    StructureEditor editor(model, nullptr, parent);
    editor.exec();
  } else {
    general::TfmNastavi model(kvt, sp);
    model.FormCreate();
    // The one object is passed both as the common model and as the .str model, which is what draws
    // its key and numbering parts.
    StructureEditor editor(model, &model, parent);
    editor.exec();
  }
}

}  // namespace gui
