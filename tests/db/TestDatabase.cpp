// Test support; see TestDatabase.h.
#include "TestDatabase.h"

#include <stdexcept>

#include "db/embedded/Database.h"

namespace db::test {

// The member dir is declared first, so its temporary folder already exists when the body creates
// the database there.
TestDatabase::TestDatabase(const std::string& a, EmbeddedOptions o) : alias(a), baseOptions(std::move(o)) {
  embedded::createDatabase(dir.path(), alias, "SYSTEM", "MANAGER");
}

// Starts from the stored options but always overrides dataDir, so every session opens this
// temporary folder.
EmbeddedOptions TestDatabase::options() const {
  EmbeddedOptions o = baseOptions;
  o.dataDir = dir.path();
  return o;
}

std::unique_ptr<Session> TestDatabase::connect(const std::string& user, const std::string& password) {
  auto s = std::make_unique<Session>(options());
  s->logonUsername = user;
  s->logonPassword = password;
  s->logonDatabase = alias;
  // A failed logon throws db::Error here, so connect never returns a session that is not
  // connected.
  s->setConnected(true);
  return s;
}

// Example: "AMOUNT NUMBER(14,4)" gives name AMOUNT, type NUMBER, precision 14, scale 4; "KLJUC
// CHAR(5)" gives length 5; "ID NUMBER(10) NOT NULL" gives precision 10, scale 0, not nullable.
embedded::sql::ColumnDef column(const std::string& spec) {
  embedded::sql::ColumnDef c;
  std::string rest = spec;
  // Requires more than nine characters, so a spec that is only " NOT NULL" is not stripped to
  // nothing.
  if (rest.size() > 9 && rest.compare(rest.size() - 9, 9, " NOT NULL") == 0) {
    c.info.nullable = false;
    rest.resize(rest.size() - 9);
  }
  size_t sp = rest.find(' ');
  c.info.name = rest.substr(0, sp);
  std::string type = rest.substr(sp + 1);
  size_t paren = type.find('(');
  std::string base = type.substr(0, paren);
  c.info.type = base;
  if (paren != std::string::npos) {
    // Drops the "(" and the last character, taken to be ")", leaving "14,4".
    std::string args = type.substr(paren + 1, type.size() - paren - 2);
    size_t comma = args.find(',');
    int a = std::stoi(args.substr(0, comma));
    if (base == "NUMBER") {
      c.info.precision = a;
      c.info.scale = comma == std::string::npos ? 0 : std::stoi(args.substr(comma + 1));
    } else {
      c.info.length = a;
    }
  }
  // INTEGER carries no arguments and gets scale 0.
  if (base == "INTEGER") c.info.scale = 0;
  return c;
}

embedded::sql::CreateTable table(const std::string& owner, const std::string& name, const std::vector<std::string>& columns,
                       std::vector<embedded::sql::ConstraintDef> constraints) {
  embedded::sql::CreateTable t;
  t.owner = owner;
  t.name = name;
  for (const auto& c : columns) t.columns.push_back(column(c));
  t.constraints = std::move(constraints);
  return t;
}

std::int64_t exec(Session& s, const std::string& sql) {
  Query q(s);
  q.setSql(sql);
  return q.execute();
}

std::vector<std::string> rows(Session& s, const std::string& sql) {
  Query q(s);
  q.setSql(sql);
  q.open();
  std::vector<std::string> out;
  for (; !q.eof(); q.next()) {
    std::string row;
    // Columns are read back by name, and a NULL reads as "", so {CODE 'C', AMOUNT NULL} becomes
    // "C|".
    for (int i = 0; i < q.fieldCount(); ++i) row += (i ? "|" : "") + q.fieldAsString(q.fieldName(i));
    out.push_back(row);
  }
  return out;
}

}  // namespace db::test
