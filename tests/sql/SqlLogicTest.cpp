// The SQL-logic runner: each *.test file of this folder is one test case, run against a fresh embedded
// database (administrator SYSTEM/MANAGER, connected as SYSTEM). A file is a list of records separated by
// blank lines; '#' starts a comment line.
//
//   statement ok                     the SQL text that follows (up to a blank line) must run
//   statement error ORA-00001...     it must fail with a message that starts with the given text (no
//                                    text: any failure)
//   query <types> [rowsort]          a query whose columns are given by one letter each (T text,
//   <sql>                            I integer, R real, D date); the rows follow "----", one per line,
//   ----                             values as the tasks read them (fieldAsString) separated by '|',
//   <rows>                           except that a value the tasks read as "" (NULL) is written NULL;
//                                    rowsort compares the rows sorted
//   connect USER PASSWORD            a new session as that user (the old one is disconnected)
//   commit | rollback                on the current session
//   var NAME KIND [VALUE]            declares a variable for every later statement (KIND integer, float,
//                                    string, date, clob); no VALUE: NULL. Out variables keep what the
//                                    statement gave them.
//   check NAME VALUE                 the variable's text (getVariableAsString) after the last statement
//   lob NAME                         a temporary CLOB locator bound to the clob variable NAME
//   lobwrite NAME TEXT               writes TEXT through the locator
//   lobvalid NAME yes|no             whether the locator is still valid
//   script FILE                      runs a script of the repository (e.g. schema/served.sql) on the
//                                    current session; every statement of it must succeed
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "TestDatabase.h"
#include "db/embedded/Script.h"

namespace db {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> testFiles() {
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(VELARIS_SQL_TEST_DIR))
    if (e.path().extension() == ".test") files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  return lines;
}

std::vector<std::string> words(const std::string& line, size_t maxWords) {
  std::vector<std::string> out;
  size_t p = 0;
  while (p < line.size() && out.size() + 1 < maxWords) {
    while (p < line.size() && line[p] == ' ') ++p;
    size_t e = line.find(' ', p);
    if (e == std::string::npos) e = line.size();
    if (e > p) out.push_back(line.substr(p, e - p));
    p = e;
  }
  while (p < line.size() && line[p] == ' ') ++p;
  if (p < line.size()) out.push_back(line.substr(p));
  return out;
}

VarType kindOf(const std::string& k) {
  static const std::map<std::string, VarType> kinds = {{"integer", VarType::Integer}, {"float", VarType::Float},
                                                       {"string", VarType::String}, {"date", VarType::Date},
                                                       {"clob", VarType::Clob}};
  auto it = kinds.find(k);
  if (it == kinds.end()) throw std::runtime_error("unknown variable kind " + k);
  return it->second;
}

class Runner {
 public:
  explicit Runner(const std::string& file) : file_(file) { session_ = db_.connect(); }

  void run(const std::vector<std::string>& lines) {
    size_t i = 0;
    while (i < lines.size()) {
      const std::string& line = lines[i];
      if (line.empty() || line[0] == '#') {
        ++i;
        continue;
      }
      int at = static_cast<int>(i) + 1;
      std::vector<std::string> w = words(line, 3);
      SCOPED_TRACE(file_ + ":" + std::to_string(at));
      if (w[0] == "statement") {
        ++i;
        std::string sql = collect(lines, i, false);
        statement(sql, w.size() > 1 && w[1] == "error" ? (w.size() > 2 ? w[2] : std::string("*")) : "");
      } else if (w[0] == "query") {
        ++i;
        std::string sql = collect(lines, i, true);
        std::vector<std::string> expected;
        if (i < lines.size() && lines[i] == "----") {
          ++i;
          while (i < lines.size() && !lines[i].empty()) expected.push_back(lines[i++]);
        }
        query(sql, w.size() > 1 ? w[1] : "", w.size() > 2 && w[2] == "rowsort", expected);
      } else if (w[0] == "connect") {
        ++i;
        session_.reset();
        vars_.clear();
        lobs_.clear();
        session_ = db_.connect(w.at(1), w.size() > 2 ? w[2] : "");
      } else if (w[0] == "commit" || w[0] == "rollback") {
        ++i;
        if (w[0] == "commit") session_->commit();
        else session_->rollback();
      } else if (w[0] == "var") {
        ++i;
        std::vector<std::string> v = words(line, 4);
        Var var;
        var.type = kindOf(v.at(2));
        if (v.size() > 3) var.value = Value(v[3]);
        vars_[v.at(1)] = var;
      } else if (w[0] == "check") {
        ++i;
        auto it = vars_.find(w.at(1));
        ASSERT_NE(it, vars_.end()) << "no variable " << w[1];
        EXPECT_EQ(it->second.text, w.size() > 2 ? w[2] : "") << "variable " << w[1];
      } else if (w[0] == "lob") {
        ++i;
        lobs_[w.at(1)] = session_->createTemporaryLob();
      } else if (w[0] == "lobwrite") {
        ++i;
        try {
          lobs_.at(w.at(1))->write(w.size() > 2 ? w[2] : "");
        } catch (const Error& e) {
          ADD_FAILURE() << e.what();
        }
      } else if (w[0] == "lobvalid") {
        ++i;
        EXPECT_EQ(lobs_.at(w.at(1))->valid(), w.at(2) == "yes");
      } else if (w[0] == "script") {
        ++i;
        fs::path path = fs::path(VELARIS_SQL_TEST_DIR) / ".." / ".." / w.at(1);
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << path;
        std::stringstream text;
        text << in.rdbuf();
        embedded::ScriptOptions options;
        options.baseDir = path.parent_path().string();
        options.fileName = w[1];
        for (const auto& step : embedded::runScript(*session_, text.str(), options))
          EXPECT_FALSE(step.failed()) << step.file << ":" << step.line << ": " << step.error;
      } else {
        FAIL() << "unknown record '" << line << "'";
      }
    }
  }

 private:
  struct Var {
    VarType type = VarType::String;
    Value value;
    std::string text;
  };

  std::string collect(const std::vector<std::string>& lines, size_t& i, bool untilSeparator) {
    std::string sql;
    while (i < lines.size() && !lines[i].empty() && !(untilSeparator && lines[i] == "----")) {
      if (!sql.empty()) sql += '\n';
      sql += lines[i++];
    }
    return sql;
  }

  void prepare(Query& q, const std::string& sql) {
    q.setSql(sql);
    for (auto& [name, v] : vars_) {
      q.declareVariable(name, v.type);
      if (!v.value.isNull()) q.setVariable(name, v.value);
      if (auto lob = lobs_.find(name); lob != lobs_.end()) q.setComplexVariable(name, lob->second);
    }
  }

  void readBack(Query& q) {
    for (auto& [name, v] : vars_) {
      v.text = q.getVariableAsString(name);
      if (v.type != VarType::Clob) v.value = v.text.empty() ? Value() : Value(v.text);
    }
  }

  void statement(const std::string& sql, const std::string& expectedError) {
    Query q(*session_);
    try {
      prepare(q, sql);
      q.execute();
      readBack(q);
      if (!expectedError.empty()) ADD_FAILURE() << "expected " << expectedError << " from:\n" << sql;
    } catch (const Error& e) {
      if (expectedError.empty()) {
        ADD_FAILURE() << e.what() << "\nfrom:\n" << sql;
      } else if (expectedError != "*") {
        EXPECT_EQ(std::string(e.what()).substr(0, expectedError.size()), expectedError) << sql;
      }
    }
  }

  void query(const std::string& sql, const std::string& types, bool rowsort, std::vector<std::string> expected) {
    Query q(*session_);
    std::vector<std::string> actual;
    try {
      prepare(q, sql);
      q.open();
      EXPECT_EQ(q.fieldCount(), static_cast<int>(types.size())) << "columns of:\n" << sql;
      for (; !q.eof(); q.next()) {
        std::string row;
        for (int c = 0; c < q.fieldCount(); ++c) {
          std::string v = q.fieldAsString(q.fieldName(c));
          row += (c ? "|" : "") + (v.empty() ? std::string("NULL") : v);
        }
        actual.push_back(row);
      }
      readBack(q);
    } catch (const Error& e) {
      ADD_FAILURE() << e.what() << "\nfrom:\n" << sql;
      return;
    }
    if (rowsort) {
      std::sort(actual.begin(), actual.end());
      std::sort(expected.begin(), expected.end());
    }
    EXPECT_EQ(actual, expected) << "rows of:\n" << sql;
  }

  std::string file_;
  test::TestDatabase db_;
  std::unique_ptr<Session> session_;
  std::map<std::string, Var> vars_;
  std::map<std::string, std::shared_ptr<Lob>> lobs_;
};

class SqlLogic : public ::testing::TestWithParam<std::string> {};

TEST_P(SqlLogic, File) {
  std::ifstream in(fs::path(VELARIS_SQL_TEST_DIR) / GetParam(), std::ios::binary);
  ASSERT_TRUE(in) << GetParam();
  std::stringstream text;
  text << in.rdbuf();
  Runner(GetParam()).run(splitLines(text.str()));
}

INSTANTIATE_TEST_SUITE_P(Files, SqlLogic, ::testing::ValuesIn(testFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = fs::path(info.param).stem().string();
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
}  // namespace db
