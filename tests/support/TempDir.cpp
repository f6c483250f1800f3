// Temporary directories and raw file contents for tests (see TempDir.h).
#include "support/TempDir.h"

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "base/CodePage.h"

namespace testsupport {

namespace fs = std::filesystem;

TempDir::TempDir() {
  // mkdtemp picks a name no other test (of this or a parallel test program) holds and creates it.
  std::string tmpl = (fs::temp_directory_path() / "velaris-XXXXXX").string();
  if (::mkdtemp(tmpl.data()) == nullptr)
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + tmpl);
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeAll(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

void writeCp1250(const std::string& path, const std::string& utf8Text) {
  writeAll(path, base::utf8ToCp1250(utf8Text));
}

}  // namespace testsupport
