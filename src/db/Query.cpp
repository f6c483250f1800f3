// db::Query: SQL lines, declared variables and the fetched rows of one statement object, over the
// backend's prepared statements (cached per text by the backend, re-used here while the text and the
// backend's generation stay the same).
#include "db/Query.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "base/Text.h"
#include "db/Backend.h"
#include "db/Conversions.h"

namespace db {

namespace {
// ": NAME" and ":NAME" are the same variable; so are "name" and "NAME".
std::string bindKey(const std::string& name) {
  // Strips one leading colon and then any spaces after it, then upper-cases the rest, so ": name",
  // ":NAME" and "name" all give the key "NAME".
  std::string s = name;
  size_t b = 0;
  if (!s.empty() && s[0] == ':') b = 1;
  while (b < s.size() && s[b] == ' ') ++b;
  return base::upperAscii(s.substr(b));
}
// Code 0 marks a failure of this layer rather than one of the engine, so the message is the plain
// text given here.
[[noreturn]] void fail(const std::string& message) { throw Error(0, message); }
}  // namespace

struct Query::Impl {
  std::vector<std::string> lines;
  // The lines joined, kept while they do not change: a lookup opens the same text many times.
  std::string joined;
  // Cleared by every change to the lines, so joinedText() rebuilds the joined text only on the
  // first call after a change.
  bool joinedValid = false;
  Variables vars;
  std::shared_ptr<PreparedStatement> prepared;
  std::string preparedText;
  std::uint64_t preparedGeneration = 0;
  ResultSet result;
  // Index into the batch held in `result`, not into the whole result; it goes back to 0 each time
  // a new batch is fetched.
  size_t row = 0;
  bool active = false;
  // After open() it counts the first batch and grows by each later batch, so it is the number of
  // rows fetched so far, not the size of the whole result.
  std::int64_t rowsProcessed = 0;
  int fetchRows = 1000;
  // Field indexes by the names tasks ask for, kept while the prepared statement (hence its result's
  // names) stays: a lookup reads the same fields open after open.
  mutable std::vector<std::pair<std::string, int>> fieldIndexes;
  std::shared_ptr<PreparedStatement> fieldIndexesOf;  // held, so that no other statement takes its address
  // Variables by the names tasks set them with (map nodes do not move; dropped when a variable goes).
  std::vector<std::pair<std::string, Variable*>> varByName;

  // Looks first for the exact spelling the task used, then by the case-folded key; only the first
  // 32 spellings are remembered, and later ones always go through bindKey and the map.
  Variable& var(const std::string& name) {
    for (auto& [n, v] : varByName)
      if (n == name) return *v;
    auto it = vars.find(bindKey(name));
    if (it == vars.end()) fail("variable " + name + " is not declared");
    if (varByName.size() < 32) varByName.emplace_back(name, &it->second);
    return it->second;
  }
  // Lets a const lookup still fill the name cache; the variables themselves are not changed.
  const Variable& var(const std::string& name) const { return const_cast<Impl*>(this)->var(name); }
};

Query::Query(Session& session) : session_(session), impl_(std::make_unique<Impl>()) {}
Query::~Query() = default;

// Closes first, so an open query never outlives the text it was opened with.
void Query::sqlClear() {
  close();
  impl_->lines.clear();
  impl_->joinedValid = false;
}
void Query::sqlAdd(const std::string& line) {
  close();
  impl_->lines.push_back(line);
  impl_->joinedValid = false;
}
std::string Query::sqlText() const {
  std::string text;
  for (size_t i = 0; i < impl_->lines.size(); ++i) {
    if (i) text += '\n';
    text += impl_->lines[i];
  }
  return text;
}
void Query::setSql(const std::string& text) {
  sqlClear();
  sqlAdd(text);
}

void Query::declareVariable(const std::string& name, VarType type) {
  std::string key = bindKey(name);
  if (key.empty()) fail("a variable needs a name");
  if (impl_->vars.count(key)) fail("variable " + name + " is already declared");
  Variable v;
  v.name = name;
  v.type = type;
  impl_->vars.emplace(key, std::move(v));
  impl_->varByName.clear();
}
// The cache is emptied before the erase, so no remembered pointer can refer to the removed node,
// even when the erase then fails.
void Query::deleteVariable(const std::string& name) {
  impl_->varByName.clear();
  if (impl_->vars.erase(bindKey(name)) == 0) fail("variable " + name + " is not declared");
}
void Query::deleteVariables() {
  impl_->varByName.clear();
  impl_->vars.clear();
}

void Query::reset() {
  close();
  sqlClear();
  deleteVariables();
}
bool Query::hasVariable(const std::string& name) const { return impl_->vars.count(bindKey(name)) != 0; }

void Query::setVariable(const std::string& name, const Value& value) {
  Variable& v = impl_->var(name);
  // The value is assigned only after normalizeVariable returns, so a text that does not convert
  // throws and leaves the previous value in place.
  v.value = normalizeVariable(v.type, value, session_.backend().decimalSeparator());
}
void Query::setVariableNull(const std::string& name) { impl_->var(name).value = Value(); }
void Query::setComplexVariable(const std::string& name, std::shared_ptr<Lob> lob) {
  Variable& v = impl_->var(name);
  if (v.type != VarType::Clob) fail("variable " + name + " is not of kind CLOB");
  v.lob = std::move(lob);
}
Value Query::getVariable(const std::string& name) const {
  const Variable& v = impl_->var(name);
  // A date variable holds its value in storage form; it is handed back as task text (for example
  // "2024-03-05 00:00:00" becomes "05.03.2024").
  if (v.type == VarType::Date && v.value.isString())
    return Value(taskText(v.value, true, '.'));
  if (v.type == VarType::Clob && v.lob && v.lob->valid()) {
    std::string text = v.lob->read();
    // An empty CLOB is reported as Null, in keeping with "" being Null for other variables.
    return text.empty() ? Value() : Value(text);
  }
  return v.value;
}
std::string Query::getVariableAsString(const std::string& name) const {
  const Variable& v = impl_->var(name);
  if (v.type == VarType::Clob && v.lob && v.lob->valid()) return v.lob->read();
  return taskText(v.value, v.type == VarType::Date, session_.backend().decimalSeparator());
}

// Zero or a negative count gives batches of one row.
void Query::setFetchRows(int rows) { impl_->fetchRows = rows > 0 ? rows : 1; }

static std::shared_ptr<PreparedStatement> preparedFor(Session& s, std::shared_ptr<PreparedStatement>& cached,
                                                      std::string& cachedText, std::uint64_t& cachedGen,
                                                      const std::string& text) {
  // Checked before the cache, so a query on a disconnected session fails even when a prepared
  // statement is held.
  if (!s.connected()) throw Error(3114, "ORA-03114: not connected to ORACLE");
  Backend& b = s.backend();
  // A statement is prepared again when none is held, when the backend's generation has moved on
  // since it was prepared, or when the text differs.
  if (!cached || cachedGen != b.generation() || cachedText != text) {
    cached = b.prepare(text);
    cachedText = text;
    cachedGen = b.generation();
  }
  return cached;
}

const std::string& Query::joinedText() const {
  if (!impl_->joinedValid) {
    impl_->joined = sqlText();
    impl_->joinedValid = true;
  }
  return impl_->joined;
}

void Query::open() {
  close();
  const std::string& text = joinedText();
  auto stmt = preparedFor(session_, impl_->prepared, impl_->preparedText, impl_->preparedGeneration, text);
  // Field indexes belong to one prepared statement; a different statement may name its columns
  // differently, so the cache starts empty.
  if (stmt != impl_->fieldIndexesOf) {
    impl_->fieldIndexes.clear();
    impl_->fieldIndexesOf = stmt;
  }
  impl_->result.clear();
  stmt->open(impl_->vars, impl_->result, impl_->fetchRows);
  impl_->row = 0;
  impl_->active = true;
  impl_->rowsProcessed = static_cast<std::int64_t>(impl_->result.rowCount());
}

bool Query::active() const { return impl_->active; }
// True also for a query that is not open, so a loop over eof() ends without an error.
bool Query::eof() const { return !impl_->active || impl_->row >= impl_->result.rowCount(); }

void Query::next() {
  if (!impl_->active) fail("the query is not open");
  if (impl_->row >= impl_->result.rowCount()) fail("fetch past the end of the result");
  ++impl_->row;
  fetchIfDone();
}

// Past the last row of the batch in hand: the next batch, when the query has one.
void Query::fetchIfDone() {
  Impl& im = *impl_;
  // Nothing to do while rows remain in the batch, or when the cursor is gone because the last
  // batch has already been fetched.
  if (im.row < im.result.rowCount() || !im.result.cursor) return;
  try {
    if (im.result.cursor->fetchNext(im.result)) {
      im.row = 0;
      im.rowsProcessed += static_cast<std::int64_t>(im.result.rowCount());
    } else {
      // Dropping the cursor marks the result as complete, so later calls return at once instead of
      // asking the backend again.
      im.result.cursor.reset();
    }
  } catch (...) {
    // A failed fetch leaves the query closed, so active() is false when the error reaches the
    // task.
    close();
    throw;
  }
}

void Query::close() {
  impl_->active = false;
  impl_->result.clear();
  impl_->row = 0;
}

int Query::fieldCount() const { return static_cast<int>(impl_->result.names.size()); }
std::string Query::fieldName(int index) const {
  if (index < 0 || index >= fieldCount()) fail("field index " + std::to_string(index) + " out of range");
  return impl_->result.names[index];
}
bool Query::hasField(const std::string& name) const {
  // Compares exactly against the upper-case result names, so upper-casing the asked name is what
  // lets "name" find "NAME".
  std::string key = base::upperAscii(name);
  return std::find(impl_->result.names.begin(), impl_->result.names.end(), key) != impl_->result.names.end();
}

namespace {
// A template so that it can take the private Impl without naming it.
template <class Impl>
const Value& fieldValue(const Impl& impl, const std::string& name) {
  if (!impl.active) fail("the query is not open");
  int idx = -1;
  // Remembered by the exact spelling asked for; a different spelling of the same field is searched
  // and, while fewer than 64 are held, cached again.
  for (const auto& [n, i] : impl.fieldIndexes)
    if (n == name) {
      idx = i;
      break;
    }
  if (idx < 0) {
    // Result names are upper case; the name asked for is matched without regard to case, in place.
    auto& names = impl.result.names;
    auto it = std::find_if(names.begin(), names.end(), [&name](const std::string& n) { return base::iequalsAscii(n, name); });
    if (it == names.end())
      throw Error(904, "ORA-00904: \"" + base::upperAscii(name) + "\": invalid identifier");
    idx = static_cast<int>(it - names.begin());
    if (impl.fieldIndexes.size() < 64) impl.fieldIndexes.emplace_back(name, idx);
  }
  // The field name is checked before the row, so an unknown field raises ORA-00904 even when the
  // query is at its end.
  if (impl.row >= impl.result.rowCount()) fail("no current row: the query is at its end");
  return impl.result.value(impl.row, static_cast<size_t>(idx));
}
}  // namespace

std::string Query::fieldAsString(const std::string& name) const {
  return taskText(fieldValue(*impl_, name), false, session_.backend().decimalSeparator());
}
std::int64_t Query::fieldAsInteger(const std::string& name) const {
  const Value& v = fieldValue(*impl_, name);
  if (v.isNull()) return 0;
  if (v.isInteger()) return std::get<std::int64_t>(v.raw());
  // Truncated toward zero: -2.7 gives -2 and 2.7 gives 2.
  if (v.isFloat()) return static_cast<std::int64_t>(std::trunc(std::get<double>(v.raw())));
  // Any other value is text and must read as a number with the session's separator, else
  // ORA-01722.
  std::optional<double> d = parseNumber(std::get<std::string>(v.raw()), session_.backend().decimalSeparator());
  if (!d) throwOra(1722);
  return static_cast<std::int64_t>(std::trunc(*d));
}
double Query::fieldAsFloat(const std::string& name) const {
  const Value& v = fieldValue(*impl_, name);
  if (v.isNull()) return 0;
  if (v.isInteger()) return static_cast<double>(std::get<std::int64_t>(v.raw()));
  if (v.isFloat()) return std::get<double>(v.raw());
  std::optional<double> d = parseNumber(std::get<std::string>(v.raw()), session_.backend().decimalSeparator());
  if (!d) throwOra(1722);
  return *d;
}
bool Query::fieldIsNull(const std::string& name) const { return fieldValue(*impl_, name).isNull(); }

void Query::deleteCurrent() {
  Impl& im = *impl_;
  if (!im.active) fail("the query is not open");
  if (im.row >= im.result.rowCount()) fail("no current row to delete");
  if (im.result.rowidTable.empty())
    fail("the rows of this query cannot be deleted: its first FROM item is not a table");
  // The row is found by its rowid in the table recorded for the result, and the deletion is
  // committed at once.
  session_.backend().deleteRow(im.result.rowidTable, im.result.rowids[im.row]);
  session_.backend().commit();
  // The data set moves to the following row.
  im.result.eraseRow(im.row);
  im.result.rowids.erase(im.result.rowids.begin() + static_cast<std::ptrdiff_t>(im.row));
  fetchIfDone();
}

std::int64_t Query::execute() {
  close();
  const std::string& text = joinedText();
  auto stmt = preparedFor(session_, impl_->prepared, impl_->preparedText, impl_->preparedGeneration, text);
  // Unlike open(), nothing is fetched here; the count is what the statement returned.
  impl_->rowsProcessed = stmt->execute(impl_->vars);
  return impl_->rowsProcessed;
}

std::int64_t Query::rowsProcessed() const { return impl_->rowsProcessed; }

}  // namespace db
