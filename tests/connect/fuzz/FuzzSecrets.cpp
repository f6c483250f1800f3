// libFuzzer target for the secrets file: the input is the file as it lies on disk, read by
// connect::loadSecrets; the same bytes are then read as a settings file holding stored passwords
// ("BAZA_<alias>" sections) and unscrambled with the key the file gave (or a fixed one), as the login does.
// Besides crashes and sanitizer reports it checks the promises of connect/Secrets.h: a refused file leaves
// no secrets behind and its message starts with the file name; an accepted one has none or exactly four
// distinct one-character codes with passwords and a mask of 15 printable characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "base/Ini.h"
#include "connect/Secrets.h"
#include "support/FuzzScratch.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

void unscramble(const connect::KriptKljuc& key, const std::string& path) {
  const connect::TKript kript(key, path);
  base::IniFile ini(path);
  if (!ini.load()) return;
  int entries = 0;
  for (const std::string& section : ini.sections()) {
    if (section.rfind("BAZA_", 0) != 0) continue;
    for (const std::string& user : ini.keys(section)) {
      if (++entries > 20) return;
      try {
        (void)kript.vzemiGeslo(section.substr(5), user);
      } catch (const connect::KriptError&) {
      }
    }
  }
  try {
    const std::string s = kript.kriptiraj("TARGET", "OMRA", "GESLO");
    (void)kript.deKriptiraj("TARGET", "OMRA", s);
  } catch (const connect::KriptError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const testsupport::FuzzScratch scratch;
  const std::string path = scratch.write("secrets.ini", data, size);
  connect::DeploymentSecrets s;
  std::string error;
  if (!connect::loadSecrets(path, nullptr, &s, &error)) {
    check(s.codes.empty() && !s.kript);
    check(error.rfind(path + ": ", 0) == 0);
    return 0;
  }
  check(s.codes.empty() || s.codes.size() == 4);
  std::set<std::string> codes;
  for (const connect::LoginCode& c : s.codes) {
    check(connect::utf8Length(c.code) == 1 && !c.password.empty());
    check(codes.insert(c.code).second);
  }
  connect::KriptKljuc key;
  key.maska = "ABCDEFGHIJKLMNO";
  if (s.kript) {
    key = *s.kript;
    check(key.maska.size() == 15);
    for (char c : key.maska) check(c >= 32 && c <= 126);
    for (int o : key.odmiki) check(o >= -33 && o <= 55);
  }
  unscramble(key, path);
  return 0;
}
