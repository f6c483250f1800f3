// TfmNastMast, "Nastavi strukturo prenosa za Master/Detail": the structure editor of .mst files, as a model.
// Its grid has no key, numbering or reference parts; its DBF layout uses the master/detail mapping and has no
// POPRAVI field. See UrejevalnikStrukture.h for what both editors share.
#pragma once

#include "general/UrejevalnikStrukture.h"

namespace general {

class TfmNastMast : public UrejevalnikStrukture {
 public:
  TfmNastMast(core::KvtState& kvt, Splosno& sp);

  void cbUporChange() { trenUser = cbUpor.text(); }
  void cbUporExit() { cbUpor.setText(upper(cbUpor.text())); }

 private:
  void napolniMrezo() override;
  bool sestavi() override;
  void poOdprtju(const std::string&) override {}
  const char* filterDatotek() const override { return "Strukture Master/Detail|*.mst"; }
  void prirediTip(std::string& tip, int& dolz, int& dec) const override { general::prirediTipMst(tip, dolz, dec); }
};

}  // namespace general
