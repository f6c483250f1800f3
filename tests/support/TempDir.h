// A fresh directory under the system's temporary directory ($TMPDIR, else /tmp) for one test, removed with
// everything in it when the object goes; and whole-file reads and writes.
#pragma once

#include <string>

namespace testsupport {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string readAll(const std::string& path);                            // the raw bytes; "" when unreadable
void writeAll(const std::string& path, const std::string& bytes);        // creates or replaces the file
void writeCp1250(const std::string& path, const std::string& utf8Text);  // the text stored as windows-1250

}  // namespace testsupport
