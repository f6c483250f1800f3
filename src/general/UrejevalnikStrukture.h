// What the two structure editors ("Nastavi strukturo prenosa", TfmNastavi, for .str files and its master/detail
// variant TfmNastMast for .mst files) share, as a model without widgets: the owner and table lists from the
// data dictionary, the column grid sgCol (a field of rows × named columns the dialog binds to), the PR/UPD
// toggles, the composed file text meStr, saving it with the empty transfer DBF, and opening a file.
//
// Contract: dictionary queries that fail leave the lists empty; a width or decimals cell that is not a number
// stops "Pripravi" with a message naming the row; saving reports a file it cannot write. Nothing here throws.
#pragma once

#include <string>
#include <vector>

#include "core/Field.h"
#include "db/Query.h"
#include "general/DbfStruktura.h"

namespace core {
class KvtState;
}

namespace general {

struct Splosno;

// A string grid: row 0 holds the headings, rows 1.. the data.
class GridField : public core::FieldBase {
 public:
  GridField(std::string name, std::vector<std::string> headings);
  int rowCount() const { return static_cast<int>(cells_.size()); }
  int colCount() const { return static_cast<int>(cells_[0].size()); }
  // Data rows (the heading row stays); new cells are empty.
  void setDataRows(int rows);
  const std::string& cell(int col, int row) const { return cells_.at(row).at(col); }
  void setCell(int col, int row, std::string text);

 private:
  std::vector<std::vector<std::string>> cells_;
};

class UrejevalnikStrukture {
 public:
  enum Stolpec { kPR = 0, kUPD, kKolona, kTip, kDol, kDec, kNull, kOdvKolona, kOdvTabela };
  static constexpr const char* kTabNastavi = "tabNastavi";
  static constexpr const char* kTabPregled = "tabPregled";

  virtual ~UrejevalnikStrukture() = default;

  // Page "Kreiranje strukture".
  core::TextField edStrFile{"edStrFile"};
  core::ListField cbUpor{"cbUpor"};
  core::ListField cbTabele{"cbTabele"};
  GridField sgCol;
  // Page "Pregled strukturne datoteke".
  core::MemoField meStr{"meStr"};
  core::TextField pcNastavi{"pcNastavi", kTabNastavi};  // the page shown
  bool zaprt() const { return zaprt_; }

  void FormCreate();
  void cbTabeleEnter();
  void cbTabeleExit() { cbTabele.setText(upper(cbTabele.text())); }
  void cbTabeleChange();
  void sgColClick(int col, int row);
  void spOpenFileClick();
  void btPripraviClick();
  void btShraniClick();
  void btIzhodClick() { zaprt_ = true; }
  void btIzhod1Click() { zaprt_ = true; }

  // Dialog state.
  std::string trenUser, trenTabeleUser;
  std::vector<tipDBFStruktura> prAStr;  // the DBF definition list
  int prPoz = -1;                        // index of its last entry

 protected:
  UrejevalnikStrukture(core::KvtState& kvt, Splosno& sp, std::vector<std::string> headings);
  static std::string upper(const std::string& s);

  struct KolonaSlovarja {
    std::string ime, tip, nullable;
    long long precision = -1, dolzina = 0, scale = -1;  // -1: null in the dictionary
  };
  // The columns of trenUser's table cbTabele in column order ({} when the query fails).
  std::vector<KolonaSlovarja> preberiKolone();
  // Fills grid row r from a dictionary column: marks, name, type, width (precision, one more with decimals;
  // without a precision the data length, or `sirinaDatuma` for a DATE) and scale.
  void vrsticaIzSlovarja(int r, const KolonaSlovarja& k, bool prenese, int sirinaDatuma);
  virtual void napolniMrezo() = 0;
  virtual bool sestavi() = 0;                // "Pripravi" after the common start; false when stopped
  virtual void predShranjevanjem() {}
  virtual void poOdprtju(const std::string& fileName) = 0;
  virtual const char* filterDatotek() const = 0;
  virtual void prirediTip(std::string& tip, int& dolz, int& dec) const = 0;
  // The type a row is written with: NUMBER without decimals becomes INTEGER.
  std::string tipVrstice(int row) const;
  // Width and decimals of a row as numbers; false (after the message) when a cell is not a number.
  bool mere(int row, int& dolz, int& dec);
  void dodajDefinicijo(const std::string& polje, std::string tip, int dolz, int dec);

  core::KvtState& kvt_;
  Splosno& sp_;
  db::Query quUporabniki_, quTabele_, quKolone_;
  bool zaprt_ = false;
};

}  // namespace general
