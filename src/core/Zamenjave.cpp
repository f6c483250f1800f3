// Schema-name substitution and FileDirName.
#include "core/Zamenjave.h"

#include "base/Text.h"

namespace core {

std::string zamenjajNiz(std::string_view text, std::string_view pattern, std::string_view replacement) {
  const std::string pat = base::upperAscii(pattern);
  if (pat.empty()) return std::string(text);
  static constexpr std::string_view kBefore = "*. (=,<>";
  std::string out;
  std::string_view rest = text;
  for (;;) {
    // ASCII upper-casing keeps byte positions, so offsets found in the upper-cased rest hold in the rest.
    const std::size_t pos = base::upperAscii(rest).find(pat);
    if (pos == std::string::npos) {
      out.append(rest);
      return out;
    }
    if (pos > 0 && kBefore.find(rest[pos - 1]) != std::string_view::npos) {
      out.append(rest.substr(0, pos));
      out.append(replacement);
    } else {
      out.append(rest.substr(0, pos + pat.size()));
    }
    // The search resumes right after the match, so the character before the next match comes from
    // rest: in "(OMRA.OMRA.X" the first prefix is replaced, and the second, now at position 0, is
    // kept.
    rest.remove_prefix(pos + pat.size());
  }
}

std::string zamenjaveSQL(std::string_view text, std::string_view omraUser, std::string_view ravidoUser) {
  // The passes run in order, so text produced by the first pass is searched again by the second.
  std::string s = zamenjajNiz(text, "OMRA.", std::string(omraUser) + ".");
  return zamenjajNiz(s, "RAVIDO.", std::string(ravidoUser) + ".");
}

// Only the file name is cut to 100 bytes; a path ending in a separator gives an empty file name.
void FileDirName(std::string_view niz, std::string& fileName, std::string& fileDir) {
  const std::size_t pos = niz.find_last_of("\\/");
  if (pos == std::string_view::npos) {
    fileDir.clear();
    fileName = std::string(niz.substr(0, 100));
    return;
  }
  fileDir = std::string(niz.substr(0, pos + 1));
  fileName = std::string(niz.substr(pos + 1, 100));
}

}  // namespace core
