// Test support: a fresh embedded database in a temporary data directory, removed afterwards, with an
// administrator SYSTEM/MANAGER and helpers to create tables without going through SQL text.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "db/Query.h"
#include "db/Session.h"
#include "db/embedded/sql/Translator.h"
#include "support/TempDir.h"

namespace db::test {

struct TestDatabase {
  explicit TestDatabase(const std::string& alias = "TEST", EmbeddedOptions options = {});
  // A new connected session as the given user.
  std::unique_ptr<Session> connect(const std::string& user = "SYSTEM", const std::string& password = "MANAGER");
  EmbeddedOptions options() const;

  testsupport::TempDir dir;
  std::string alias;
  EmbeddedOptions baseOptions;
};

// Column of a CREATE TABLE: "NAME TYPE" with TYPE one of NUMBER, NUMBER(p), NUMBER(p,s), INTEGER,
// VARCHAR2(n), CHAR(n), DATE, CLOB; a trailing " NOT NULL" makes it mandatory.
embedded::sql::ColumnDef column(const std::string& spec);
embedded::sql::CreateTable table(const std::string& owner, const std::string& name, const std::vector<std::string>& columns,
                       std::vector<embedded::sql::ConstraintDef> constraints = {});

// Runs a statement with no variables.
std::int64_t exec(Session& s, const std::string& sql);
// The rows of a query, each column as the task's text, joined with '|'.
std::vector<std::string> rows(Session& s, const std::string& sql);

}  // namespace db::test
