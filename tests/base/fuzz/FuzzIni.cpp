// libFuzzer target for the settings file: the input is VELARIS.INI as it lies on disk (windows-1250, or
// UTF-8 after a byte-order mark), loaded through base::IniFile and read by core::preberiNastavitve as the
// programs read it at start-up. Besides crashes and sanitizer reports it checks that what the programs write
// back reads back the same (the settings a person saw stay those after the next start), that the text of
// the file survives another load unchanged, and that a saved file loads again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/Ini.h"
#include "core/Nastavitve.h"
#include "support/FuzzScratch.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

bool same(const core::Nastavitve& a, const core::Nastavitve& b) {
  return a.currUser == b.currUser && a.currServer == b.currServer && a.currSaveDir == b.currSaveDir &&
         a.currDirLog == b.currDirLog && a.currReplSaveDir == b.currReplSaveDir &&
         a.currReplDirLog == b.currReplDirLog && a.currOwner == b.currOwner &&
         a.currReplikacija == b.currReplikacija && a.currSamoPreverjanje == b.currSamoPreverjanje &&
         a.currLargeRBName == b.currLargeRBName && a.currShrani == b.currShrani;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const testsupport::FuzzScratch scratch;
  base::IniFile ini(scratch.write("VELARIS.INI", data, size));
  check(ini.load());
  for (const std::string& section : ini.sections()) {
    check(ini.hasSection(section));
    for (const std::string& key : ini.keys(section)) {
      check(ini.hasKey(section, key));
      (void)ini.readString(section, key);
    }
  }
  // The text survives being read again.
  base::IniFile again("unused");
  again.setText(ini.text());
  check(again.text() == ini.text());

  // What the programs write back reads back as it was.
  const core::Nastavitve n = core::preberiNastavitve(ini);
  core::zapisiNastavitve(ini, n);
  check(same(core::preberiNastavitve(ini), n));
  ini.writeString("Fuzz", "Key", ini.readString("KVT", "CURR_SAVE_DIR"));
  check(ini.hasKey("Fuzz", "Key"));
  ini.eraseKey("KVT", "CURR_USER");
  ini.eraseSection("PL/SQL");
  check(ini.save());
  base::IniFile saved(ini.path());
  check(saved.load());
  (void)core::preberiNastavitve(saved);
  return 0;
}
