// libFuzzer target for the text rules of scripts: the first line of the input is the include list, every
// further line goes through what the script runner does with a line (which lines run, the command and its
// arguments, the items of REFRESH and PREPARE lists and their filters, the shortened progress text, the
// alias mapping of CONNECT). Besides crashes and sanitizer reports it checks the promises of app/Skripta.h
// that the runner relies on: nothing it runs is cut short, list items are trimmed and never empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/Skripta.h"
#include "base/Text.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

void items(const std::vector<std::string>& list) {
  for (const std::string& item : list) check(!item.empty() && !isBlank(item.front()) && !isBlank(item.back()));
}

void line(std::string_view text, std::string_view include) {
  const auto runs = app::vrsticaZaIzvedbo(text, include);
  if (!runs) return;
  const app::RazclenjenaVrstica r = app::razcleniVrstico(*runs);
  check(base::upperAscii(r.ukaz) == r.ukaz);
  if (r.ukaz == "SQL" || r.ukaz == "PREPARE" || r.ukaz == "REFRESH") {
    // The whole rest of the line is the argument: it must end where the line ends (only blanks cut).
    const std::string rest = base::trim(*runs);
    check(rest.size() >= r.p1.size() && rest.compare(rest.size() - r.p1.size(), r.p1.size(), r.p1) == 0);
  }
  items(app::elementiOsvezitve(r.p1));
  const auto prepare = app::elementiPriprave(r.p1);
  if (r.p1.find('"') == std::string::npos) items(prepare);
  else check(prepare.size() == 1 && prepare[0] == r.p1);
  for (const std::string& item : prepare) {
    std::string tabela, filter;
    app::razcleniFilter(item, tabela, filter);
    check(tabela.size() <= item.size() && filter.size() <= item.size());
  }
  const std::string shown = app::skrajsajZaIzpis(*runs, 40);
  if (shown != *runs) check(shown.find("… [cut, ") != std::string::npos);
  (void)app::zamenjajBazo(r.p1, "SOURCE", "TARGET");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t first = input.find('\n');
  const std::string_view include = input.substr(0, first);
  if (first == std::string_view::npos) return 0;
  std::string_view rest = input.substr(first + 1);
  while (!rest.empty()) {
    const std::size_t e = rest.find('\n');
    std::string_view text = rest.substr(0, e);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    line(text, include);
    if (e == std::string_view::npos) break;
    rest = rest.substr(e + 1);
  }
  return 0;
}
