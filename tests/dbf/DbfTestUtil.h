// Helpers for the DBF tests: a temporary directory with a frozen clock, tables built through DBFCreate and
// filled record by record, raw header access, and a recorder for DebugErr messages.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/FaultEnv.h"
#include "dbf/XBase1.h"
#include "support/TempDir.h"

namespace dbftest {

inline const base::DateTime kToday{2026, 3, 7, 10, 0, 0};

inline std::uint32_t le32(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24);
}
inline std::uint16_t le16(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    (static_cast<unsigned char>(bytes[at + 1]) << 8));
}
inline void setLe32(std::string& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
}
inline void setLe16(std::string& bytes, std::size_t at, std::uint16_t v) {
  bytes[at] = static_cast<char>(v);
  bytes[at + 1] = static_cast<char>(v >> 8);
}

// Collects the error codes of DebugErr messages ("ERROR:<code> *...").
struct MessageLog {
  std::vector<std::string> messages;
  std::vector<int> codes() const {
    std::vector<int> out;
    for (const std::string& m : messages) out.push_back(std::stoi(m.substr(6)));
    return out;
  }
  void attach(dbf::TXBase& t) {
    t.setDebugErr(true);
    t.setOnDebugMessage([this](const std::string& m) { messages.push_back(m); });
  }
};

class DbfTest : public ::testing::Test {
 protected:
  DbfTest() { env_.setClock(kToday); }

  std::string path(const std::string& name) const { return tmp_.file(name); }

  // Creates `name` with the field lines and appends one record per row (values in field order).
  void makeTable(const std::string& name, const std::vector<std::string>& fields,
                 const std::vector<std::vector<std::string>>& rows) {
    dbf::TXBase t(&env_);
    ASSERT_TRUE(t.DBFCreate(path(name), fields));
    t.setFilename(path(name));
    t.Open();
    for (const auto& row : rows) {
      t.AppendBlank();
      for (std::size_t i = 0; i < row.size(); ++i) t.PutFieldByNumber(static_cast<int>(i + 1), row[i]);
      t.Post();
    }
    t.Close();
  }

  // A three-record table KODA C4 / VRED N8,2.
  void makeSample(const std::string& name = "T.DBF") {
    makeTable(name, {"KODA=C4", "VRED=N8,2"}, {{"AB", "1.00"}, {" AB", "2.00"}, {"AB", "3.00"}});
  }

  testsupport::TempDir tmp_;
  base::FaultEnv env_;
};

}  // namespace dbftest
