// Reading and checking the deployment secrets file.
#include "connect/Secrets.h"

#include "base/Env.h"
#include "base/Ini.h"
#include "base/Path.h"
#include "base/Text.h"

namespace connect {

// out is reset first and again on every failure (fileFound then false), so a caller never sees
// half-read secrets.
bool loadSecrets(const std::string& path, base::Env* env, DeploymentSecrets* out, std::string* error) {
  *out = DeploymentSecrets{};
  out->path = path;
  out->fileFound = base::fileExists(path, env);
  auto fail = [&](const std::string& why) {
    *out = DeploymentSecrets{};
    out->path = path;
    if (error) *error = path + ": " + why;
    return false;
  };
  base::IniFile ini(path, env);
  if (!ini.load()) return fail(ini.loadStatus().isNotRegularFile() ? "is not a regular file" : "cannot be read");
  // The file holds passwords: others than its owner should not read it (the documentation advises 600).
  base::Env& e = env ? *env : *base::Env::defaultEnv();
  // 040 is group read and 004 others read: mode 0644 gives "readable by its group and others",
  // 0604 "readable by others". The warning does not fail the load.
  if (std::uint32_t mode = 0; out->fileFound && e.fileMode(path, &mode).ok() && (mode & 044) != 0)
    out->warning = path + " is readable by " + ((mode & 040) != 0 ? "its group" : "others") +
                   ((mode & 044) == 044 ? " and others" : "") + "; make it readable by its owner only (chmod 600)";

  // Exactly four codes, CODE1..CODE4; without a LOGIN section codes stays empty.
  if (ini.hasSection("LOGIN")) {
    for (int i = 1; i <= 4; ++i) {
      const std::string n = std::to_string(i);
      LoginCode c{ini.readString("LOGIN", "CODE" + n), ini.readString("LOGIN", "PASSWORD" + n)};
      if (utf8Length(c.code) != 1) return fail("CODE" + n + " must be exactly one character");
      if (c.password.empty()) return fail("PASSWORD" + n + " is missing");
      for (const LoginCode& other : out->codes)
        if (other.code == c.code) return fail("CODE" + n + " repeats an earlier code");
      out->codes.push_back(std::move(c));
    }
  }

  if (ini.hasSection("SCRAMBLE")) {
    KriptKljuc k;
    k.maska = ini.readString("SCRAMBLE", "MASK");
    // Length is checked in bytes, so a 15-byte MASK is required.
    if (k.maska.size() != 15) return fail("MASK must be 15 characters");
    for (char c : k.maska)
      if (c < 32 || c > 126) return fail("MASK must be printable ASCII characters");
    // toInt allows blanks, so "1, -2, 3 ..." is accepted; each entry must lie in -33 .. 55.
    const std::vector<std::string> parts = base::split(ini.readString("SCRAMBLE", "OFFSETS"), ',');
    if (parts.size() != 15) return fail("OFFSETS must be 15 comma-separated integers");
    for (std::size_t i = 0; i < 15; ++i) {
      const auto v = base::toInt(parts[i]);
      if (!v || *v < -33 || *v > 55) return fail("OFFSETS entry " + std::to_string(i + 1) + " must be -33 .. 55");
      k.odmiki[i] = static_cast<int>(*v);
    }
    // Set only when the SCRAMBLE section exists.
    out->kript = k;
  }
  return true;
}

// Three texts: no path given, a path with no file, or the file found.
std::string opisSkrivnosti(const DeploymentSecrets& secrets) {
  if (secrets.path.empty()) return "no secrets file was given";
  if (!secrets.fileFound) return "no secrets file at " + secrets.path;
  return "secrets file " + secrets.path;
}

}  // namespace connect
