// Test support for the fixed sets (see SetsTestSupport.h).
#include "sets/SetsTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/CodePage.h"
#include "db/Query.h"
#include "dbf/XBase1.h"

namespace setstest {

namespace fs = std::filesystem;

// Copies the sample databases into the temporary directory and creates the transfer and log
// directories. Each directory path ends in '/', so callers can append file names to it directly.
Okolje::Okolje() {
  data = testsupport::sampleDatabases(tmp.path());
  prenos = tmp.path() + "/prenos/";
  log = tmp.path() + "/log/";
  fs::create_directories(prenos);
  fs::create_directories(log);
}

void Okolje::poveziNa(const std::string& alias) {
  core::KvtOptions o;
  o.iniPath = tmp.file("VELARIS.INI");
  o.workDir = tmp.path();  // the program's working directory (closing files such as napGrupe.txt)
  o.database.dataDir = data;
  o.database.syncEveryCommit = false;
  o.workDir = tmp.path();  // files the program writes into its working directory
  kvt = std::make_unique<core::KvtState>(ui, o);
  kvt->osOracle.logonUsername = "OMRA";
  kvt->osOracle.logonPassword = testsupport::kOmraPassword;
  kvt->osOracle.logonDatabase = alias;
  // Marks the state's Oracle session as connected only after the user, password and alias are
  // filled in.
  kvt->osOracle.setConnected(true);
  kvt->currUser = "OMRA";
  kvt->currServer = alias;
  kvt->p_kvtShrani = true;
  kvt->currSaveDir = prenos;
  kvt->currDirLog = log;
  kvt->edPotSKS.setText(prenos);
  kvt->edPotOBR.setText(prenos);
}

// Opens a fresh session on the data directory for each call, so it sees what the program under
// test has committed. It returns "" when the query yields no rows. For example, rows P1 and P2
// give "P1|P2".
std::string Okolje::vrstice(const std::string& alias, const std::string& select) {
  db::EmbeddedOptions o;
  o.dataDir = data;
  db::Session s(o);
  s.logonUsername = "OMRA";
  s.logonPassword = testsupport::kOmraPassword;
  s.logonDatabase = alias;
  s.setConnected(true);
  db::Query q(s);
  q.sqlAdd(select);
  q.open();
  std::string out;
  for (bool first = true; !q.eof(); q.next(), first = false) out += (first ? "" : "|") + q.fieldAsString(q.fieldName(0));
  return out;
}

// Reads the whole file and splits it at each LF, dropping a preceding CR. A line without CR, or a
// last line without LF, is reported as a test failure but still kept. An empty file gives an empty
// vector.
std::vector<std::string> Okolje::crlfVrstice(const std::string& path) {
  const std::string bytes = testsupport::readAll(path);
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t lf = bytes.find('\n', start);
    if (lf == std::string::npos) {
      ADD_FAILURE() << path << ": last line without CR LF";
      out.push_back(base::cp1250ToUtf8(bytes.substr(start)));
      break;
    }
    // Tests lf == start first, so bytes[lf - 1] is never read before index 0.
    if (lf == start || bytes[lf - 1] != '\r') ADD_FAILURE() << path << ": a line ends with a bare LF";
    // For "a\r\nb\n", this gives {"a", "b"}, and the "b" line records one failure.
    const std::size_t end = lf > start && bytes[lf - 1] == '\r' ? lf - 1 : lf;
    out.push_back(base::cp1250ToUtf8(bytes.substr(start, end - start)));
    start = lf + 1;
  }
  return out;
}

std::vector<std::string> dbfZapisi(const std::string& path) {
  dbf::TXBase t;
  t.setFilename(path);
  t.Open();
  std::vector<std::string> out;
  for (; !t.Eof(); t.GotoNext()) {
    std::string z;
    // DBF field numbers start at 1. Each value is converted from windows-1250.
    for (int i = 1; i <= t.FieldCount(); ++i)
      z += (i > 1 ? ";" : "") + t.GetFieldName(i) + "=" + base::cp1250ToUtf8(t.GetFieldByNumber(i));
    out.push_back(z);
  }
  t.Close();
  return out;
}

std::vector<std::string> dbfPolja(const std::string& path) {
  dbf::TXBase t;
  t.setFilename(path);
  t.Open();
  std::vector<std::string> out;
  for (int i = 1; i <= t.FieldCount(); ++i) out.push_back(t.GetFieldName(i));
  t.Close();
  return out;
}

void napisiDbf(const std::string& path, const std::vector<std::string>& polja,
               const std::vector<std::vector<std::string>>& zapisi) {
  dbf::TXBase t;
  // ASSERT_TRUE returns from this void function on failure, so nothing is opened or appended.
  ASSERT_TRUE(t.DBFCreate(path, polja));
  t.setFilename(path);
  t.Open();
  for (const auto& z : zapisi) {
    t.AppendBlank();
    // A record shorter than the field list leaves the remaining fields blank, as created by
    // AppendBlank.
    for (std::size_t i = 0; i < z.size(); ++i) t.PutFieldByNumber(static_cast<int>(i + 1), base::utf8ToCp1250(z[i]));
    t.Post();
  }
  t.Close();
}

}  // namespace setstest
