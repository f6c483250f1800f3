// velaris-db transfer-file: the empty transfer DBF a structure file describes, written without the desktop
// program, for people without a display. The structure file (.str, or .mst for a master/detail table) is
// parsed as the general tasks parse it, its columns are checked against the data dictionary of the database
// it names, and the file <table>.DBF is created in the output directory from the structure's columns with the
// mapping the structure editor's "Shrani" uses (general::kreirajDBF): a .str file gets POPRAVI first and the
// ordinary mapping, a .mst file the master/detail mapping.
//
// Contract: nothing is written when the logon fails, the structure file cannot be read or a column is missing
// from the dictionary. Messages of the general layer go to `err`. Returns the console's exit codes: 0 written,
// 1 refused (the structure or the file; the message says why), 2 nothing ran (logon).
#pragma once

#include <ostream>
#include <string>

namespace velaris::tools {

struct TransferFileRequest {
  std::string dataDir;        // the embedded engine's data directory
  std::string alias;          // the database whose dictionary describes the table
  std::string user, password;
  std::string structureFile;  // .str or .mst
  std::string outputDir;      // "" = the structure file's directory
};

int writeTransferFile(const TransferFileRequest& request, std::ostream& out, std::ostream& err);

}  // namespace velaris::tools
