// The run's task entries for the machine-readable run report (see PorociloTeka.h).
#include "core/PorociloTeka.h"

#include <algorithm>

namespace core {

// The pushed entry becomes the open one whatever state the previous entry is in. The reference
// returned may be invalidated by the next zacniNalogo, since push_back can move the vector's
// elements.
NalogaPorocila& PorociloTeka::zacniNalogo(NalogaPorocila naloga) {
  naloge_.push_back(std::move(naloga));
  odprta_ = true;
  return naloge_.back();
}

void PorociloTeka::koncajNalogo(const base::DateTime& konec, const std::string& izid, const std::string& razlog) {
  // A close without an open entry, or a second close, does nothing.
  if (!odprta_) return;
  NalogaPorocila& n = naloge_.back();
  n.konec = konec;
  n.izid = izid;
  n.razlog = razlog;
  odprta_ = false;
}

void PorociloTeka::napaka(const std::string& sporocilo) {
  if (NalogaPorocila* n = odprta()) n->napake.push_back(sporocilo);
}

void PorociloTeka::rezultat(const std::string& pot) {
  if (NalogaPorocila* n = odprta()) n->rezultat = pot;
}

void PorociloTeka::runLog(const std::string& vrsta, const std::string& oznaka) {
  if (NalogaPorocila* n = odprta()) {
    n->vrstaKvt = vrsta;
    n->oznakaKvt = oznaka;
  }
}

void PorociloTeka::stevci(const std::string& tabela, long long prebrano, long long novo, long long spremenjeno,
                          long long napake) {
  NalogaPorocila* n = odprta();
  if (!n) return;
  const TabelaPorocila t{tabela, prebrano, novo, spremenjeno, napake};
  // Tables match by exact name: counters for "GRUPE" sent twice leave one row holding the second
  // call's numbers.
  auto it = std::find_if(n->tabele.begin(), n->tabele.end(), [&](const TabelaPorocila& x) { return x.tabela == tabela; });
  if (it != n->tabele.end())
    *it = t;
  else
    n->tabele.push_back(t);
}

}  // namespace core
