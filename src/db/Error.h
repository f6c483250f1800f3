// db::Error — the one exception type of the database layer.
//
// Every failure of a session or statement is reported as a db::Error whose message is the Oracle-style text a
// task shows to the user ("ORA-00001: unique constraint (OMRA.KA000HED_UK) violated"). code() is the ORA
// number (1 for ORA-00001), or 0 for errors of the layer itself (a statement the engine cannot translate,
// a variable that was never declared, ...), whose message then says plainly what went wrong.
#pragma once

#include <stdexcept>
#include <string>

namespace db {

class Error : public std::runtime_error {
 public:
  Error(int oraCode, const std::string& message) : std::runtime_error(message), code_(oraCode) {}
  int code() const { return code_; }

 private:
  int code_;
};

}  // namespace db
