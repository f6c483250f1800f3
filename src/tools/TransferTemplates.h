// The transfer-file templates: the sixteen fixed DBF files that the groups, groups 023 and palette sets
// empty and refill but never create ("xgk61grp.dbf" ... "xp011nhc.dbf"). They must exist in a transfer
// directory before the first prepare and at the receiving site before the refresh.
//
// kTransferTemplates is the one layout definition: per file, its field lines in the form DBFCreate takes
// ("CODE_061=C10"). Every field is a character field, since all values travel as text: codes 10 wide,
// surrogate keys 10 (NUMBER(10)), time stamps 19 (DD.MM.YYYY HH:MI:SS), other columns as wide as the
// served schema's column (numbers with decimals one wider, as the general layout gives them).
// createTransferTemplates writes them with TXBase::DBFCreate, replacing files of the same name; the
// result is the same on every run but for the date stamp of the header.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace velaris::tools {

struct TransferTemplate {
  const char* fileName;                 // as the sets name it, lower case
  std::vector<const char*> fieldLines;  // NAME=Cwidth, in field order
};

const std::vector<TransferTemplate>& transferTemplates();

// Creates every template in `dir` (which must exist). Returns false and says which file failed on `err`
// when a file cannot be written; lists the files written on `out`.
bool createTransferTemplates(const std::string& dir, std::ostream& out, std::ostream& err);

}  // namespace velaris::tools
