// The deployment secrets: the four one-character login codes with their passwords (connectGeslo) and the
// mask and offsets of the password store's scrambling (TKript). They are supplied with an installation in a
// file of their own, never in the code and never in VELARIS.INI (docs/running.md gives the format):
//
//   [LOGIN]                      [SCRAMBLE]
//   CODE1=?  PASSWORD1=...        MASK="15 printable ASCII characters"
//   ... CODE4, PASSWORD4          OFFSETS=15 comma-separated integers, each -33 .. 55
//
// Contract: loadSecrets never throws. A missing file gives empty secrets (no codes, no scrambling key) and
// true; a file that cannot be read or breaks the format gives false with a message naming the fault (never a
// secret value) and empty secrets.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "connect/aKript.h"

namespace base {
class Env;
}

namespace connect {

struct LoginCode {
  std::string code;      // one character
  std::string password;  // the built-in password it selects
};

struct DeploymentSecrets {
  std::vector<LoginCode> codes;     // empty, or exactly four
  std::optional<KriptKljuc> kript;  // the scrambling's mask and offsets
  std::string path;                 // the file they were looked for in ("" when none was)
  bool fileFound = false;           // that file exists
  std::string warning;              // "" or why the file is not as private as it should be (never a secret)
};

// Where the secrets came from, for a message about a code or a stored password that could not be used:
// "no secrets file at PATH", or "secrets file PATH". Never a secret value.
std::string opisSkrivnosti(const DeploymentSecrets& secrets);

bool loadSecrets(const std::string& path, base::Env* env, DeploymentSecrets* out, std::string* error);

}  // namespace connect
