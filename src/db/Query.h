// db::Query — one statement object (the original's record-returning and non-returning statements).
//
// A task clears the SQL lines and variables, adds the lines, declares typed variables, sets them and then
// open()s a query (rows arrive as the task steps with next()) or execute()s any other statement or block.
// Values reach the task as the original data layer gave them: a DATE as "DD.MM.YYYY" followed by
// " HH:MM:SS" when the time is not midnight, a NUMBER as its shortest decimal text, NULL as "".
// Every failure throws db::Error.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "db/Session.h"

namespace db {

class Query {
 public:
  explicit Query(Session& session);
  ~Query();
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  // SQL text as lines; the statement is the lines joined with line breaks.
  void sqlClear();
  void sqlAdd(const std::string& line);
  std::string sqlText() const;
  void setSql(const std::string& text);  // sqlClear() + sqlAdd(text)
  // Ready for a new statement: closed, no SQL text, no variables (what a task does before it reuses a query).
  void reset();

  // Variables. Names are matched without regard to case. Declaring a declared name again is an error.
  void declareVariable(const std::string& name, VarType type);
  void deleteVariable(const std::string& name);
  void deleteVariables();
  bool hasVariable(const std::string& name) const;
  // Sets a variable. Text given to a DATE variable is read as DD.MM.YYYY with an optional HH24:MI:SS
  // (leniently, as TO_DATE); text given to a number variable must convert (else ORA-01722). "" is Null.
  void setVariable(const std::string& name, const Value& value);
  void setVariableNull(const std::string& name);
  // Binds a CLOB locator to a variable of kind Clob (filled by RETURNING ... INTO :name).
  void setComplexVariable(const std::string& name, std::shared_ptr<Lob> lob);
  // The variable's value after execution (out variables of blocks); Null when unset.
  Value getVariable(const std::string& name) const;
  std::string getVariableAsString(const std::string& name) const;

  // Record-returning statements.
  // Rows per batch (default 1000): an open query holds one batch in memory and fetches the next as next()
  // moves past it; the rows stay one snapshot (see db::Backend). next() may therefore fail as a fetch does.
  void setFetchRows(int rows);
  void open();
  bool active() const;
  bool eof() const;
  void next();
  void close();
  int fieldCount() const;
  std::string fieldName(int index) const;  // 0-based; upper case as Oracle names it
  bool hasField(const std::string& name) const;
  std::string fieldAsString(const std::string& name) const;  // ORA-00904 for an unknown field
  std::int64_t fieldAsInteger(const std::string& name) const;  // Null gives 0
  double fieldAsFloat(const std::string& name) const;  // Null gives 0
  bool fieldIsNull(const std::string& name) const;
  // Deletes the current row of an open query (the row of the first table of its FROM list) and commits
  // the session's transaction, as the original data set committed each deletion it posted. The query then
  // stands on the following row.
  void deleteCurrent();

  // Any other statement or PL/SQL block. Returns the number of rows a DML statement affected.
  std::int64_t execute();
  std::int64_t rowsProcessed() const;

  Session& session() { return session_; }

 private:
  const std::string& joinedText() const;  // sqlText(), kept until the lines change
  void fetchIfDone();

  struct Impl;
  Session& session_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace db
