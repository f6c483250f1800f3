// The password store's scrambling and its entries in the settings file.
#include "connect/aKript.h"

#include "base/CodePage.h"
#include "base/Ini.h"
#include "base/Text.h"

namespace connect {

namespace {

// Padding length of every scrambled entry, size of the mask and of the offset table, and modulus
// of the offset index.
constexpr std::size_t kDolzina = 15;

// Only ASCII a..z are raised, by 32 ('a' 97 becomes 'A' 65); accented letters stay as they are.
char16_t upper16(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }

std::u16string upper16(std::u16string s) {
  for (auto& c : s) c = upper16(c);
  return s;
}

}  // namespace

// Decodes by the lead byte alone, and only when enough bytes remain; any other byte, or a sequence
// cut short at the end, becomes U+FFFD and advances one byte. Example: C4 8D gives (0x04 << 6) |
// 0x0D = U+010D.
std::u16string utf8ToUtf16(const std::string& s) {
  std::u16string out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp = 0xFFFD;
    std::size_t n = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c >> 5) == 0x6 && i + 1 < s.size()) {
      cp = ((c & 0x1F) << 6) | (s[i + 1] & 0x3F);
      n = 2;
    } else if ((c >> 4) == 0xE && i + 2 < s.size()) {
      cp = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
      n = 3;
    } else if ((c >> 3) == 0x1E && i + 3 < s.size()) {
      cp = ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
      n = 4;
    }
    i += n;
    // Above the basic plane a pair is written: U+1F600 less 0x10000 is 0xF600, split into 0xD83D
    // and 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string utf16ToUtf8(const std::u16string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t cp = s[i];
    // A high unit followed by a low one is joined and both are consumed; any unpaired surrogate
    // unit becomes U+FFFD.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    base::appendUtf8(out, cp);
  }
  return out;
}

// Counts the bytes that are not 10xxxxxx continuation bytes, so C4 8D 61 counts 2.
std::size_t utf8Length(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

TKript::TKript(std::optional<KriptKljuc> kljuc, std::string iniPath, base::Env* env)
    : kljuc_(std::move(kljuc)), iniPath_(std::move(iniPath)), env_(env) {}

std::u16string TKript::pretvori(const std::u16string& instanca, const std::u16string& kljuc, std::u16string niz,
                                char mode) const {
  // The checks come first: an empty alias would make the modulo in the mixing loop a modulo by
  // zero.
  if (!kljuc_)
    throw KriptError("no scrambling mask and offsets are configured (deployment secrets file): stored passwords "
                     "cannot be read or written");
  if (instanca.empty()) throw KriptError("a stored password needs a database alias; the alias is empty");
  if (kljuc.size() < 2)
    throw KriptError("a stored password needs a key (user name) of at least 2 characters");
  if (mode == 'D' && niz.size() > kDolzina)
    throw KriptError("a stored password entry is longer than 15 characters and cannot be read");

  // Mixed key: from the key's last character to its first, each followed by a character of the alias.
  std::u16string mixed;
  // Key "AB", alias "XYZ": i=2 pairs B with instanca[2], i=1 pairs A with instanca[1], giving
  // "BZAY".
  for (std::size_t i = kljuc.size(); i >= 1; --i) {
    mixed.push_back(kljuc[i - 1]);
    mixed.push_back(instanca[i % instanca.size()]);
  }
  // Scrambling pads with blanks to exactly 15 and upper-cases, so "abc" becomes "ABC" and 12
  // blanks and units past the 15th are lost; an empty text stays empty and scrambles to "".
  if (mode == 'C' && !niz.empty()) niz = upper16((niz + std::u16string(kDolzina, u' ')).substr(0, kDolzina));
  std::u16string k;
  // The mixed key has at least 4 units, so five copies give at least 20 and 15 can always be
  // taken.
  for (int r = 0; r < 5; ++r) k += mixed;
  k = upper16(k.substr(0, kDolzina));

  const KriptKljuc& key = *kljuc_;
  std::u16string out(niz.size(), u'\0');
  for (std::size_t i = 1; i <= niz.size(); ++i) {
    // Unit i takes offset i % 15 (the 15th takes offset 0); scrambling adds then XORs,
    // unscrambling XORs then subtracts, undoing it in reverse order.
    const int x = static_cast<int>(k[i - 1]) ^ static_cast<unsigned char>(key.maska[i - 1]);
    const int d = key.odmiki[i % kDolzina];
    const int v = niz[i - 1];
    const int r = mode == 'C' ? ((v + d) ^ x) : ((v ^ x) - d);
    out[i - 1] = static_cast<char16_t>(static_cast<unsigned>(r) & 0xFFFFu);
  }
  // Drops the blank padding and any trailing control units, so "ABC" and 12 blanks reads back as
  // "ABC".
  if (mode == 'D')
    while (!out.empty() && out.back() <= 32) out.pop_back();
  return out;
}

std::string TKript::kriptiraj(const std::string& instanca, const std::string& kljuc, const std::string& niz) const {
  return utf16ToUtf8(pretvori(utf8ToUtf16(instanca), utf8ToUtf16(kljuc), utf8ToUtf16(niz), 'C'));
}

std::string TKript::deKriptiraj(const std::string& instanca, const std::string& kljuc,
                                const std::string& niz) const {
  return utf16ToUtf8(pretvori(utf8ToUtf16(instanca), utf8ToUtf16(kljuc), utf8ToUtf16(niz), 'D'));
}

// Reads the file afresh on each call; an absent or empty value returns "" before any scrambling,
// so it needs no mask.
std::string TKript::vzemiGeslo(const std::string& instanca, const std::string& upor) const {
  base::IniFile ini(iniPath_, env_);
  if (!ini.load()) throw KriptError("cannot read the settings file " + iniPath_);
  const std::string value = ini.readString("BAZA_" + instanca, upor);
  if (value.empty()) return {};
  return deKriptiraj(instanca, upor, value);
}

void TKript::zapisi(const std::string& sekcija, const std::string& kljuc, const std::string& vrednost) const {
  // The settings file is windows-1250 text with one value per line: a value it cannot hold unchanged is
  // refused rather than stored damaged.
  if (vrednost.find_first_of("\r\n") != std::string::npos || vrednost.find('\0') != std::string::npos ||
      base::cp1250ToUtf8(base::utf8ToCp1250(vrednost)) != vrednost)
    throw KriptError("the scrambled password cannot be stored in the settings file with this mask and offsets");
  base::IniFile ini(iniPath_, env_);
  if (!ini.load()) throw KriptError("cannot read the settings file " + iniPath_);
  // Quoted, so that blanks at either end survive the trimming of values on reading.
  ini.writeString(sekcija, kljuc, vrednost.empty() ? std::string() : "\"" + vrednost + "\"");
  if (!ini.save()) throw KriptError("cannot write the settings file " + iniPath_);
}

void TKript::shraniGeslo(const std::string& instanca, const std::string& upor, const std::string& uporTren,
                         const std::string& geslo) const {
  // Any other text, "" included, is written.
  if (geslo == "*") return;
  // An empty password is stored empty; otherwise it is scrambled with the upper-cased user name,
  // and the entry key falls back to uporTren, then "*****".
  const std::string vrednost = geslo.empty() ? std::string() : kriptiraj(instanca, base::upperAscii(upor), geslo);
  const std::string kljuc = !upor.empty() ? upor : !uporTren.empty() ? uporTren : std::string("*****");
  zapisi("BAZA_" + base::upperAscii(instanca), kljuc, vrednost);
}

// Each schema user's password is scrambled with its own name as key, under the upper-cased alias;
// "*" skips only that user, and entries written before a throw stay written.
void TKript::shraniGesla(const std::string& instanca, const std::string& sOmra, const std::string& sArdoUtil,
                         const std::string& sRavido) const {
  const std::string ins = base::upperAscii(instanca);
  const std::pair<const char*, const std::string*> entries[] = {
      {"OMRA", &sOmra}, {"ARDO_UTIL", &sArdoUtil}, {"RAVIDO", &sRavido}};
  for (const auto& [name, geslo] : entries) {
    if (*geslo == "*") continue;
    zapisi("BAZA_" + ins, name, kriptiraj(ins, name, *geslo));
  }
}

}  // namespace connect
