// TKript: the password store in the settings file. Each stored password is upper-cased, padded to 15
// characters and scrambled, character by character, with a key mixed from the database alias and the user
// name, a 15-character mask and a table of 15 offsets. This is obfuscation shared with a sibling program, not
// encryption: the mask and the offsets are deployment secrets (connect/Secrets.h), never part of the code.
//
// Entries: section "BAZA_" + alias, key = user name, value = the 15 scrambled characters. The texts are handled
// as UTF-16 code units, as the sibling program does; in memory they are UTF-8.
//
// Contract: every operation throws KriptError with a clear message instead of scrambling with a short key (an
// empty alias, a key shorter than 2 characters), unscrambling an entry longer than 15 characters, working
// without a configured mask, reading an unreadable settings file, or writing a value the settings file cannot
// hold (a line break, or a character windows-1250 lacks). The DES pair of the sibling program has no caller
// here and is not provided.
#pragma once

#include <array>
#include <optional>
#include <stdexcept>
#include <string>

namespace base {
class Env;
}

namespace connect {

class KriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The scrambling's fixed data: a mask of 15 printable ASCII characters and 15 offsets, each -33 .. +55.
struct KriptKljuc {
  std::string maska;
  std::array<int, 15> odmiki{};
};

class TKript {
 public:
  // `kljuc` may be missing (no deployment secrets): reading an existing entry or writing one then fails with a
  // KriptError; a missing or empty entry still reads as "".
  TKript(std::optional<KriptKljuc> kljuc, std::string iniPath, base::Env* env = nullptr);

  std::string kriptiraj(const std::string& instanca, const std::string& kljuc, const std::string& niz) const;
  std::string deKriptiraj(const std::string& instanca, const std::string& kljuc, const std::string& niz) const;

  // The stored password of `upor` on `instanca`, "" when none (or an empty one) is stored.
  std::string vzemiGeslo(const std::string& instanca, const std::string& upor) const;
  // "*" leaves the entry as it is; "" stores an empty value.
  void shraniGeslo(const std::string& instanca, const std::string& upor, const std::string& uporTren,
                   const std::string& geslo) const;
  void shraniGesla(const std::string& instanca, const std::string& sOmra, const std::string& sArdoUtil,
                   const std::string& sRavido) const;

 private:
  std::u16string pretvori(const std::u16string& instanca, const std::u16string& kljuc, std::u16string niz,
                          char mode) const;
  void zapisi(const std::string& sekcija, const std::string& kljuc, const std::string& vrednost) const;

  std::optional<KriptKljuc> kljuc_;
  std::string iniPath_;
  base::Env* env_;
};

// UTF-8 <-> UTF-16 code units (a lone surrogate unit becomes U+FFFD in UTF-8).
std::u16string utf8ToUtf16(const std::string& s);
std::string utf16ToUtf8(const std::u16string& s);
// Characters (code points) of a UTF-8 text.
std::size_t utf8Length(const std::string& s);

}  // namespace connect
