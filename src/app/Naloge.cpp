// The task table. Names are compared exactly: "sks" is a general table called sks, not the code lists.
// There is no scripted prepare of GRUPE023 or ANALIZEHC: such PREPARE items are general tables.
#include "app/Naloge.h"

namespace app {

const std::vector<Naloga>& tabelaNalog() {
  static const std::vector<Naloga> kNaloge = {
      {"SKS", VrstaNaloge::Osvezi, nullptr},       {"OBR", VrstaNaloge::Osvezi, nullptr},
      {"PARAM", VrstaNaloge::Osvezi, nullptr},     {"GRUPE", VrstaNaloge::Osvezi, nullptr},
      {"GRUPE023", VrstaNaloge::Osvezi, nullptr},  {"PALETE", VrstaNaloge::Osvezi, nullptr},
      {"ANALIZEHC", VrstaNaloge::Osvezi, nullptr}, {"", VrstaNaloge::Osvezi, nullptr},
      {"SKS", VrstaNaloge::Pripravi, nullptr},     {"OBR", VrstaNaloge::Pripravi, nullptr},
      {"GRUPE", VrstaNaloge::Pripravi, nullptr},   {"PALETE", VrstaNaloge::Pripravi, nullptr},
      {"PARAM", VrstaNaloge::Pripravi, nullptr},   {"", VrstaNaloge::Pripravi, nullptr},
  };
  return kNaloge;
}

const Naloga& poisciNalogo(VrstaNaloge vrsta, const std::string& element) {
  const Naloga* splosna = nullptr;
  for (const Naloga& n : tabelaNalog()) {
    if (n.vrsta != vrsta) continue;
    if (element == n.ime && !element.empty()) return n;
    if (std::string_view(n.ime).empty()) splosna = &n;
  }
  return *splosna;
}

}  // namespace app
