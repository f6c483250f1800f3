// Test support for the general-table tests: the sample installations SOURCE and TARGET built once per test
// program from schema/ (as scripts/make-samples.sh builds them), a fresh copy of them for each test that
// writes, and a site: a shared state (core::KvtState with a scripted Ui) logged on as OMRA to one alias, with
// the general tables' state and a transfer directory.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/KvtState.h"
#include "core/ScriptedUi.h"
#include "general/Splosno.h"

namespace velaris::general_test {

// The data directory of the pristine samples (built on first use; "" after an ADD_FAILURE).
const std::string& vzorciDir();
// A new temporary directory (removed at the end of the test program).
std::string novDirektorij(const std::string& prefix);
// A fresh copy of the samples in a new data directory.
std::string kopijaVzorcev();

std::string schemaDir();  // <source>/schema/

// Reads a whole file as windows-1250 lines (CR LF), converted to UTF-8; {} when missing.
std::vector<std::string> beriVrstice(const std::string& path);

struct Stran {
  // `env`: the files' platform (a base::FaultEnv in tests of failing disks); nullptr for the real one.
  Stran(const std::string& dataDir, const std::string& alias, const std::string& prenosDir, base::Env* env = nullptr);
  core::ScriptedUi ui;
  std::unique_ptr<core::KvtState> kvt;
  std::unique_ptr<general::Splosno> sp;

  // A query's rows as "A|B|C" texts.
  std::vector<std::string> vrstice(const std::string& sql);
  std::string logDatoteka() const;
};

}  // namespace velaris::general_test
