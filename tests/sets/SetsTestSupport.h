// Test support for the fixed sets: a shared state on a fresh copy of the sample installations SOURCE and
// TARGET (testsupport::sampleDatabases), connected to one of them as OMRA with a transfer and a log directory
// of its own; and DBF files read and written in a test's terms.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/KvtState.h"
#include "core/ScriptedUi.h"
#include "sets/Obr.h"
#include "sets/Param.h"
#include "sets/Sks.h"
#include "support/SampleDatabases.h"
#include "support/TempDir.h"

namespace setstest {

// One shared state on a copy of the samples. The transfer directory is <tmp>/prenos/, the log directory
// <tmp>/log/; edPotSKS and edPotOBR show the transfer directory. Connect with poveziNa.
class Okolje {
 public:
  Okolje();
  void poveziNa(const std::string& alias);  // logs on as OMRA (run-log rows on)

  testsupport::TempDir tmp;
  std::string data;
  std::string prenos;  // transfer directory, with its trailing separator
  std::string log;
  core::ScriptedUi ui;
  std::unique_ptr<core::KvtState> kvt;
  sets::Sks sks;
  sets::Obr obr;
  sets::Param param;

  // The first column of every row of a query run as OMRA on an alias, joined by '|'.
  std::string vrstice(const std::string& alias, const std::string& select);
  // Lines of a windows-1250 text file with CR LF endings, in UTF-8; fails the test on a bare LF.
  static std::vector<std::string> crlfVrstice(const std::string& path);
};

// The records of a DBF file: each record's fields "NAME=text" joined by ';' (all fields, in order).
std::vector<std::string> dbfZapisi(const std::string& path);
// The field names of a DBF file, in order.
std::vector<std::string> dbfPolja(const std::string& path);
// Writes a DBF file with the given field lines ("SIFRA000=C10") and records (values in field order).
void napisiDbf(const std::string& path, const std::vector<std::string>& polja,
               const std::vector<std::vector<std::string>>& zapisi);

}  // namespace setstest
