/*
 * Buffers lines for a file opened through an Env and writes them in blocks. open() resolves the
 * directory and the file name without regard to case and creates the directory when it is missing.
 * It then opens the file either locked and emptied (Truncate) or positioned at its end (Append).
 * line() converts each UTF-8 line to windows-1250, adds CR LF and calls flush() once the buffer
 * reaches kBlock; close() flushes the rest and releases the file. status_ keeps the first failure,
 * and every later step checks it first, so nothing is written after a failure.
 */
#include "base/TextFile.h"

#include <cerrno>

#include "base/CodePage.h"
#include "base/Env.h"
#include "base/Path.h"

namespace base {

namespace {
constexpr std::size_t kBlock = 64 * 1024;
}

TextFileWriter::TextFileWriter(Env& env) : env_(env) {}

TextFileWriter::~TextFileWriter() { close(); }

Status TextFileWriter::open(const std::string& path, Mode mode) {
  // Closing releases any earlier file; its outcome is dropped by the reset of status_ below, so
  // the new file starts clean.
  close();
  path_ = path;
  status_ = Status::OK();
  lines_ = 0;
  buffer_.clear();
  const std::string dir = dirPart(path);
  if (!dir.empty()) {
    const std::string resolved = resolveNoCase(dir, &env_);
    // Cleared so that a failure that leaves errno untouched is reported as EIO rather than with a
    // stale value.
    errno = 0;
    if (!dirExists(resolved, &env_) && !makeDirs(resolved, &env_)) {
      status_ = Status::ioError("cannot create directory " + dir, errno != 0 ? errno : EIO);
      return status_;
    }
  }
  OpenOptions o;
  o.write = o.create = true;
  // A file that is rewritten is locked before it is emptied: a second run writing the same file (a result
  // file of a refresh still going on) is refused and leaves it whole.
  if (mode == Mode::Truncate) o.lock = FileLock::Exclusive;
  std::unique_ptr<File> file;
  status_ = env_.openFile(resolveNoCase(path, &env_), o, &file);
  if (!status_.ok()) return status_;
  // The file is emptied only after the exclusive lock is held, so a refused open leaves the other
  // writer's content whole.
  if (mode == Mode::Truncate) {
    status_ = file->truncate(0);
    if (!status_.ok()) {
      // file_ stays null on this path, so isOpen() is false and line() drops everything.
      file->close();
      return status_;
    }
  }
  if (mode == Mode::Append) {
    std::uint64_t size = 0;
    status_ = file->size(&size);
    if (status_.ok()) status_ = file->seek(size);
    if (!status_.ok()) {
      file->close();
      return status_;
    }
  }
  file_ = std::move(file);
  return status_;
}

void TextFileWriter::line(std::string_view utf8) {
  // Dropped lines are not counted in lines_.
  if (!file_ || !status_.ok()) return;
  buffer_ += utf8ToCp1250(utf8);
  buffer_ += "\r\n";
  ++lines_;
  // Example: 100-byte ASCII lines take 102 bytes each, so the 643rd line (65,586 bytes) triggers
  // one write of the whole buffer.
  if (buffer_.size() >= kBlock) flush();
}

void TextFileWriter::flush() {
  if (file_ && status_.ok() && !buffer_.empty()) status_ = file_->write(buffer_.data(), buffer_.size());
  // Cleared even when nothing was written, so lines buffered after a failure are lost.
  buffer_.clear();
}

Status TextFileWriter::close() {
  if (!file_) return status_;
  flush();
  const Status closed = file_->close();
  // A close failure is reported only when nothing failed earlier.
  if (status_.ok()) status_ = closed;
  file_.reset();
  return status_;
}

Status writeTextFile(Env& env, const std::string& path, const std::vector<std::string>& lines) {
  TextFileWriter w(env);
  if (Status s = w.open(path); !s.ok()) return s;
  for (const std::string& l : lines) w.line(l);
  return w.close();
}

}  // namespace base
