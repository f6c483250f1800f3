// The DBF table objects the general-table tasks work with: the main window's shared tables (the transfer file
// in taDBF, the refresh's reference slots in taDBF1 ... taDBF4) and the structure editor's own tmpDataSet.
//
// Contract: odpriDBF and zapriTiho are the shared state's (odpriDBF shows "NE MOREM ODPRETI tabele: " + name
// and returns false; zapriTiho closes a table without reporting anything).
#pragma once

#include <string>

#include "core/KvtState.h"
#include "dbf/XBase1.h"

namespace general {

struct SplosneTabele {
  explicit SplosneTabele(core::KvtState& kvt)
      : taDBF(kvt.taDBF), taDBF1(kvt.taDBF1), taDBF2(kvt.taDBF2), taDBF3(kvt.taDBF3), taDBF4(kvt.taDBF4),
        tmpDataSet(&kvt.env()) {}
  dbf::TXBase& taDBF;                              // the transfer file of the table in work
  dbf::TXBase &taDBF1, &taDBF2, &taDBF3, &taDBF4;  // the refresh's reference slots
  dbf::TXBase tmpDataSet;                          // the structure editor's look at referenced transfer files
};

inline bool odpriDBF(core::KvtState& kvt, dbf::TXBase& table, const std::string& fileName,
                     const std::string& searchField) {
  return kvt.odpriDBF(table, fileName, searchField);
}

using core::zapriTiho;

}  // namespace general
