// The one table of tasks the script runner dispatches REFRESH and PREPARE items to.
//
// Each entry names a set as a script writes it ("SKS", exact capitals) or, with an empty name, the general
// table entry that takes every other item. An entry's function does what a user would do for that item: set
// the page's fields, choose its menu item and press its button. A function that is still nullptr means the
// task is not built yet; the runner then reports the item as not available (and counts it as an error).
// The issues that build the tasks only fill in entries here.
#pragma once

#include <string>
#include <vector>

namespace app {

class TfmKVT;

enum class VrstaNaloge { Osvezi, Pripravi };

// `element` is the item (for a general table its name); `filter` is the quoted filter of a PREPARE item.
using IzvediNalogo = void (*)(TfmKVT& kvt, const std::string& element, const std::string& filter);

struct Naloga {
  const char* ime;  // "" for the general table entry
  VrstaNaloge vrsta;
  IzvediNalogo izvedi;  // nullptr: not available yet
};

const std::vector<Naloga>& tabelaNalog();
// The entry for an item: the set of that exact name, else the general table entry of that kind.
const Naloga& poisciNalogo(VrstaNaloge vrsta, const std::string& element);
// Whether the refresh of an item has a check-only mode (a check-only box on its page): the code lists,
// report forms, parameters, analysis definitions and every general table; not the groups-style sets.
bool imaSamoPreverjanje(const std::string& element);

}  // namespace app
