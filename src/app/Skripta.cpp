// The text rules of scripts.
#include "app/Skripta.h"

#include "base/Text.h"

namespace app {

namespace {

// The next blank-separated word of `rest` (which starts at a word), and the text after the blank that ends it.
std::string naslednjaBeseda(std::string& rest) {
  // With no blank, the whole rest is the word and the rest becomes empty.
  const std::size_t e = rest.find(' ');
  std::string word = rest.substr(0, e);
  rest = e == std::string::npos ? std::string() : rest.substr(e + 1);
  return word;
}

}  // namespace

RazclenjenaVrstica razcleniVrstico(std::string_view line) {
  RazclenjenaVrstica r;
  // The appended blank guarantees that find succeeds, so b is never npos; "QUIT" gives ukaz "QUIT"
  // and an empty rest.
  std::string s = std::string(line) + " ";
  const std::size_t b = s.find(' ');
  r.ukaz = base::upperAscii(base::trim(s.substr(0, b)));
  std::string rest = s.substr(b + 1);
  static constexpr std::string_view kCeliOstanek = "PREPARE,REFRESH,SQL";
  if (!r.ukaz.empty() && kCeliOstanek.find(r.ukaz) != std::string_view::npos) {
    r.p1 = base::trim(rest);
    return r;
  }
  rest = rest.substr(0, 500);
  // For "CONNECT  A B" the rest is " A B ", so the first word is empty and p1 is "", while p2 is
  // "A" and p3 is "B".
  r.p1 = base::upperAscii(base::trim(naslednjaBeseda(rest)));
  rest = rest.substr(0, 500);
  if (!base::trim(rest).empty()) {
    // Leading blanks are dropped before each later word, so extra blanks between them give no
    // empty argument.
    rest = base::trimLeft(rest);
    r.p2 = base::upperAscii(base::trim(naslednjaBeseda(rest)));
    rest = rest.substr(0, 100);
  }
  if (!base::trim(rest).empty()) {
    rest = base::trimLeft(rest);
    r.p3 = base::upperAscii(base::trim(naslednjaBeseda(rest)));
  }
  return r;
}

std::optional<std::string> vrsticaZaIzvedbo(std::string_view line, std::string_view include) {
  // An empty line runs as an empty command, not as a skipped line.
  if (line.empty()) return std::string();
  if (line[0] == '#') return std::nullopt;
  if (line[0] != '/') return std::string(line);
  const std::size_t u = line.find('_');
  if (include != "ALL") {
    // For "/AB_SQL x", u is 3 and the tag is "AB", which matches when it occurs anywhere in the
    // include text, e.g. "AB,CD"; "/_X" gives an empty tag and never runs.
    const std::string tag = (u != std::string_view::npos && u >= 1 && u <= 11) ? std::string(line.substr(1, u - 1))
                                                                               : std::string("XXX");
    if (tag.empty() || include.find(tag) == std::string_view::npos) return std::nullopt;
  }
  // A tagged line without "_" that passes the include test runs as an empty command.
  if (u == std::string_view::npos) return std::string();
  std::string_view rest = line.substr(u + 1);
  const std::size_t e = rest.find(' ');
  std::string ukaz(rest.substr(0, e).substr(0, 30));
  // Only the command word is cut to 30 characters; the text from the blank on is kept whole.
  return e == std::string_view::npos ? ukaz : ukaz + std::string(rest.substr(e));
}

std::vector<std::string> elementiOsvezitve(std::string_view list) {
  std::vector<std::string> out;
  for (const std::string& part : base::split(list, ',')) {
    std::string item = base::trim(part);
    if (!item.empty()) out.push_back(std::move(item));
  }
  return out;
}

std::vector<std::string> elementiPriprave(std::string_view list) {
  // A list with a double quote anywhere is one item: a filtered table stands alone on its line.
  if (list.find('"') != std::string_view::npos) return {std::string(list)};
  return elementiOsvezitve(list);
}

void razcleniFilter(const std::string& element, std::string& tabela, std::string& filter) {
  // For `TAB "a=1"` the table is "TAB" and the filter is "a=1"; without a quote the element is the
  // table and the filter is empty.
  const std::size_t q1 = element.find('"');
  if (q1 == std::string::npos) {
    tabela = element;
    filter.clear();
    return;
  }
  tabela = base::trim(element.substr(0, q1));
  const std::string after = element.substr(q1 + 1);
  const std::size_t q2 = after.find('"');
  filter = q2 == std::string::npos ? std::string() : base::trim(after.substr(0, q2));
}

std::string skrajsajZaIzpis(std::string_view text, std::size_t najvec) {
  // Count code points: a byte that does not continue a sequence (10xxxxxx) starts a character.
  std::size_t znakov = 0, konec = text.size();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    // konec is the byte where code point najvec+1 starts: with najvec 2, "abc" gives "ab… [cut, 3
    // characters]".
    if (znakov == najvec) konec = i;
    ++znakov;
  }
  if (znakov <= najvec) return std::string(text);
  return std::string(text.substr(0, konec)) + "… [cut, " + std::to_string(znakov) + " characters]";
}

std::string zamenjajBazo(const std::string& alias, const std::string& sourceBase, const std::string& destBase) {
  // Only aliases starting with "XXXXX" are mapped; the exact alias "XXXXXS" is the source and
  // every other such alias is the destination.
  if (!base::startsWith(alias, "XXXXX")) return alias;
  return alias == "XXXXXS" ? sourceBase : destBase;
}

}  // namespace app
