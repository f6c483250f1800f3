// Support for the libFuzzer targets whose parser reads a file by name: one scratch directory per fuzzing
// process (removed at exit) and a file in it rewritten with each input. Header-only, so a fuzz target
// needs no test library (and no GoogleTest).
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

class FuzzScratch {
 public:
  FuzzScratch() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "velaris-fuzz-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) std::abort();
    dir_ = tmpl;
  }
  ~FuzzScratch() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  FuzzScratch(const FuzzScratch&) = delete;
  FuzzScratch& operator=(const FuzzScratch&) = delete;

  const std::string& dir() const { return dir_; }
  // Writes the bytes as the file `name` in the scratch directory and returns its path.
  std::string write(const std::string& name, const std::uint8_t* data, std::size_t size) const {
    const std::string path = dir_ + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out) std::abort();
    return path;
  }

 private:
  std::string dir_;
};

}  // namespace testsupport
