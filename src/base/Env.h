// The platform behind one interface: files, directories and the clock. Every layer that touches the disk or
// asks for today's date does it through an Env, so that tests can hand in a FaultEnv (base/FaultEnv.h) and
// prove that every failure is reported.
//
// Contract: no method throws; every failure comes back as a Status naming the operation and the path.
// Env::defaultEnv() is the POSIX implementation, a process-wide object that lives for the whole run. The
// process environment (variable()) is read through the Env too, so start-up can be tested without setenv.
// Files are not shared between threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/DateTime.h"
#include "base/Status.h"

namespace base {

enum class FileLock {
  None,
  Shared,     // other shared holders allowed, exclusive ones refused
  Exclusive,  // the only holder; a second opener asking for any lock is refused (Status::isLocked)
};

struct OpenOptions {
  bool write = false;     // open for reading and writing (otherwise reading only)
  bool create = false;    // create the file when it is missing (needs write)
  bool truncate = false;  // cut the file to length 0 (needs write)
  FileLock lock = FileLock::None;  // advisory lock taken at opening, never waited for
};

// An open file. Position-independent access (pread/pwrite) and sequential access (read/write, starting at
// position 0) may be mixed; pread/pwrite do not move the sequential position.
class File {
 public:
  virtual ~File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Reads up to n bytes at `offset`; *got < n only at the end of the file.
  virtual Status pread(std::uint64_t offset, void* buf, std::size_t n, std::size_t* got) = 0;
  // Writes all n bytes at `offset` or fails.
  virtual Status pwrite(std::uint64_t offset, const void* buf, std::size_t n) = 0;
  virtual Status read(void* buf, std::size_t n, std::size_t* got) = 0;
  virtual Status write(const void* buf, std::size_t n) = 0;
  virtual Status seek(std::uint64_t offset) = 0;
  virtual Status truncate(std::uint64_t size) = 0;
  virtual Status size(std::uint64_t* out) = 0;
  virtual Status sync() = 0;
  // Releases the file and its lock. Further calls fail. The destructor closes a file still open.
  virtual Status close() = 0;

  const std::string& path() const { return path_; }

  // The POSIX descriptor a hot loop may read with ::pread directly, or -1: only the plain POSIX file
  // sets it (while open); wrapping files (fault injection) and in-memory files never do, so every read
  // of theirs goes through pread() above.
  int directReadFd() const { return directReadFd_; }

 protected:
  explicit File(std::string path) : path_(std::move(path)) {}
  void setDirectReadFd(int fd) { directReadFd_ = fd; }

 private:
  std::string path_;
  int directReadFd_ = -1;
};

class Env {
 public:
  virtual ~Env() = default;

  // The POSIX implementation (never deleted).
  static Env* defaultEnv();

  // Opens a regular file only: the one opening every reader and writer of the system goes through. A
  // directory fails with EISDIR; a FIFO, device or socket is refused at once (Status::isNotRegularFile),
  // never waited on.
  virtual Status openFile(const std::string& path, const OpenOptions& options, std::unique_ptr<File>* out) = 0;
  virtual bool fileExists(const std::string& path) = 0;  // anything but a directory
  virtual bool dirExists(const std::string& path) = 0;
  // Names of the entries of `dir`, without "." and "..", in no particular order.
  virtual Status listDir(const std::string& dir, std::vector<std::string>* names) = 0;
  virtual Status createDir(const std::string& path) = 0;  // one level; an existing directory is success
  virtual Status removeFile(const std::string& path) = 0;
  virtual Status renameFile(const std::string& from, const std::string& to) = 0;
  virtual Status fileSize(const std::string& path, std::uint64_t* size) = 0;
  // The permission bits of a file (07777 of st_mode); an Env without them fails with ENOSYS.
  virtual Status fileMode(const std::string& path, std::uint32_t* mode);

  // Local wall-clock time.
  virtual DateTime now() = 0;
  // Today's date with the time fields zero.
  DateTime today();

  // A variable of the process environment, nullopt when it is not set (the default reads the process's own).
  virtual std::optional<std::string> variable(const std::string& name);
};

}  // namespace base
