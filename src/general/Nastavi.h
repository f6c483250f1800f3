// TfmNastavi, "Nastavi strukturo prenosa": the structure editor of .str files for ordinary tables, as a model.
// It proposes from the data dictionary the key (the last CODE_ column, else the first column), the automatic
// column (the table's SIFRA column when it is a NUMBER) with its getSequence block, which columns travel and
// which are updated (SIFRA not, STAT_ updated only in replication, DATUMIPL/USER_IPL only in replication), and
// references to other transferred tables typed into the grid; "Pripravi" composes the file and the DBF
// definition list, "Shrani" writes both. See UrejevalnikStrukture.h for what both editors share.
#pragma once

#include "general/UrejevalnikStrukture.h"

namespace general {

class TfmNastavi : public UrejevalnikStrukture {
 public:
  TfmNastavi(core::KvtState& kvt, Splosno& sp);

  core::MemoField meKljuc{"meKljuc"};  // "Ključ:   (polje tip)": one "name type" per line
  core::ListField cbAuto{"cbAuto"};    // "Auto številčenje :" / "Polje:"
  core::MemoField meAuto{"meAuto"};    // "Sekvenca": visible only when cbAuto is not blank
  std::vector<std::string> prMastStr;  // referenced tables

  void FormCreate();
  void cbUporExit();
  void cbAutoChange() { meAuto.setVisible(!base_trim(cbAuto.text()).empty()); }
  void cbAutoExit();

 private:
  static std::string base_trim(const std::string& s);
  void napolniMrezo() override;
  bool sestavi() override;
  void predShranjevanjem() override;
  void poOdprtju(const std::string& fileName) override;
  const char* filterDatotek() const override { return "Strukture|*.str"; }
  void prirediTip(std::string& tip, int& dolz, int& dec) const override { general::prirediTip(tip, dolz, dec); }
};

}  // namespace general
