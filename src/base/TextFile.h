// TextFileWriter: a text file for the outside world (result files, the log file, structure files). Lines are
// taken as UTF-8 and written as windows-1250 bytes, each ended by CR LF, in blocks through an Env, so a
// FaultEnv reaches every writer. A missing directory of the file is made; names are matched without regard
// to case, as everywhere in this system.
//
// Contract: nothing throws. The first failure sticks: later lines are dropped and status()/close() return
// that failure, whose message names the operation and the file. The destructor closes an open file but its
// outcome is lost there: call close() to learn it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Status.h"

namespace base {

class Env;
class File;

class TextFileWriter {
 public:
  enum class Mode { Truncate, Append };

  explicit TextFileWriter(Env& env);
  ~TextFileWriter();
  TextFileWriter(const TextFileWriter&) = delete;
  TextFileWriter& operator=(const TextFileWriter&) = delete;

  // Opens (creating it, and its directory, when missing) the file at `path`: emptied, or written at its end.
  // A writer already open is closed first. An emptied file is locked exclusively until close(): while another
  // writer holds it, open() fails (Status::isLocked) and the file is left as it is.
  Status open(const std::string& path, Mode mode = Mode::Truncate);
  // One line: converted to windows-1250 and ended by CR LF.
  void line(std::string_view utf8);
  // Writes what is buffered and releases the file. The first failure of this writer's life, or success.
  Status close();

  bool isOpen() const { return file_ != nullptr; }
  const Status& status() const { return status_; }
  const std::string& path() const { return path_; }  // as open() was given it
  long long lines() const { return lines_; }

 private:
  void flush();

  Env& env_;
  std::string path_;
  std::unique_ptr<File> file_;
  std::string buffer_;
  Status status_;
  long long lines_ = 0;
};

// Writes `lines` as the whole content of the file at `path` (see TextFileWriter).
Status writeTextFile(Env& env, const std::string& path, const std::vector<std::string>& lines);

}  // namespace base
