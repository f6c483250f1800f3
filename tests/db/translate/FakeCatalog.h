// An in-memory Catalog for the translator's tests: a few tables of the served schemas, the SYS views,
// sequences and routines, declared in Oracle's own column notation.
#pragma once

#include <map>
#include <set>
#include <string>

#include "db/embedded/sql/Translator.h"

namespace db::embedded::sql::test {

class FakeCatalog : public Catalog {
 public:
  FakeCatalog();  // the standard fixture: schemas OMRA, RAVIDO, ARDO_UTIL, SYS (see FakeCatalog.cpp)

  // columns: "NAME TYPE[(n[,s])] [NOT NULL], ..."
  void addTable(const std::string& owner, const std::string& name, const std::string& columns,
                bool isView = false);
  void addSequence(const std::string& owner, const std::string& name) {
    sequences_.insert(owner + "." + name);
  }
  void addRoutine(const std::string& path) { routines_.insert(path); }
  void addUser(const std::string& name) { users_.insert(name); }
  void setSchema(const std::string& s) { schema_ = s; }

  std::string currentSchema() const override { return schema_; }
  const TableInfo* findTable(const std::string& owner, const std::string& name) const override;
  bool hasSequence(const std::string& owner, const std::string& name) const override {
    return sequences_.count(owner + "." + name) > 0;
  }
  bool hasRoutine(const std::string& path) const override { return routines_.count(path) > 0; }
  bool hasUser(const std::string& name) const override { return users_.count(name) > 0; }

 private:
  std::string schema_ = "OMRA";
  std::map<std::string, TableInfo> tables_;
  std::set<std::string> sequences_, routines_, users_;
};

// The SQLite text of a query or DML statement (fails the test for other kinds).
std::string sqliteText(const std::string& oracleSql, const Catalog& catalog);

}  // namespace db::embedded::sql::test
