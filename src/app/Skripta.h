// The text rules of scripts: which lines run (comments, tagged lines and the include list), how a command
// line splits into its command and arguments (razcleniVrstico), how REFRESH and PREPARE lists split into
// items, the filter of a PREPARE item, and the alias mapping of CONNECT (zamenjajBazo).
//
// Contract: pure functions on UTF-8 text; they never fail. Lines and lists of any length are taken whole:
// a statement, a list or a filter is never cut short (the runner would otherwise run half a statement or skip
// the tail of a list without a word).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct RazclenjenaVrstica {
  std::string ukaz;  // upper-cased command word
  std::string p1, p2, p3;
};

// Command and arguments. For PREPARE, REFRESH and SQL the whole rest (trimmed, case kept) is p1; otherwise
// up to three words, upper-cased (two blanks after the command make p1 empty and shift the words).
RazclenjenaVrstica razcleniVrstico(std::string_view line);

// The command line a script line runs, or nullopt for a comment ("#...") and a tagged line ("/TAG_...")
// whose tag is not in the include list. A tagged line that runs gives its text after the "_" (its command
// word cut to 30 characters). The tag is the text between "/" and the first "_" when that "_" stands at
// positions 2 to 12, otherwise "XXX"; an empty tag never matches; the include list "ALL" runs every tagged line.
std::optional<std::string> vrsticaZaIzvedbo(std::string_view line, std::string_view include);

// Items of a REFRESH list: cut at commas, trimmed; empty items are dropped (a trailing comma changes nothing).
std::vector<std::string> elementiOsvezitve(std::string_view list);
// Items of a PREPARE list: as REFRESH, except that a list with a double quote anywhere is one single item.
std::vector<std::string> elementiPriprave(std::string_view list);
// A PREPARE item with a filter in double quotes: the table is the trimmed text before the first quote, the
// filter the trimmed text between the first and the second (empty without a closing quote).
void razcleniFilter(const std::string& element, std::string& tabela, std::string& filter);

// A text as a progress line or message shows it: at most `najvec` characters (UTF-8 code points); a longer
// text is cut there and marked "… [cut, N characters]", N being its whole length. What runs is never cut.
std::string skrajsajZaIzpis(std::string_view text, std::size_t najvec = 200);

// CONNECT's alias mapping: "XXXXXS" is the source base, any other alias beginning with "XXXXX" the destination
// base; other aliases stay.
std::string zamenjajBazo(const std::string& alias, const std::string& sourceBase, const std::string& destBase);

}  // namespace app
