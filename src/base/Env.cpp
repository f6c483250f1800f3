// POSIX implementation of base/Env.h: file descriptors with pread/pwrite, flock for the advisory lock,
// localtime_r for the clock.
#include "base/Env.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace base {

// A zero errno (a call that failed without setting one) becomes EIO, so the code and the message
// still describe a failure.
Status Status::ioError(const std::string& context, int errnum) {
  if (errnum == 0) errnum = EIO;
  return Status(errnum, context + ": " + std::strerror(errnum));
}

Status Status::notRegularFile(const std::string& context) {
  // The flag sets this status apart from other EINVAL failures, which share its code.
  Status s(EINVAL, context + ": not a regular file");
  s.notRegular_ = true;
  return s;
}

bool Status::isNotFound() const { return errnum_ == ENOENT; }
// flock with LOCK_NB reports a held lock as EWOULDBLOCK, which some platforms define as a value
// different from EAGAIN, so both are accepted.
bool Status::isLocked() const { return errnum_ == EWOULDBLOCK || errnum_ == EAGAIN; }
bool Status::isNoSpace() const { return errnum_ == ENOSPC; }

DateTime Env::today() {
  DateTime d = now();
  d.hour = d.minute = d.second = 0;
  return d;
}

// This is the base fallback for Envs without permission bits; PosixEnv overrides it.
Status Env::fileMode(const std::string& path, std::uint32_t* mode) {
  *mode = 0;
  return Status::ioError("stat " + path, ENOSYS);
}

std::optional<std::string> Env::variable(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  if (v == nullptr) return std::nullopt;
  return std::string(v);
}

namespace {

class PosixFile : public File {
 public:
  PosixFile(std::string path, int fd) : File(std::move(path)), fd_(fd) { setDirectReadFd(fd); }
  ~PosixFile() override { close(); }

  // The loop repeats until n bytes are read or the end of the file is reached (r == 0). EINTR is
  // retried, and a short read continues at offset + *got. On error, *got still counts the bytes
  // already read.
  Status pread(std::uint64_t offset, void* buf, std::size_t n, std::size_t* got) override {
    *got = 0;
    if (fd_ < 0) return closedError("read");
    auto* p = static_cast<char*>(buf);
    while (*got < n) {
      ssize_t r = ::pread(fd_, p + *got, n - *got, static_cast<off_t>(offset + *got));
      if (r < 0) {
        if (errno == EINTR) continue;
        return Status::ioError("read " + path(), errno);
      }
      if (r == 0) break;
      *got += static_cast<std::size_t>(r);
    }
    return Status::OK();
  }

  Status pwrite(std::uint64_t offset, const void* buf, std::size_t n) override {
    if (fd_ < 0) return closedError("write");
    const auto* p = static_cast<const char*>(buf);
    std::size_t done = 0;
    while (done < n) {
      ssize_t r = ::pwrite(fd_, p + done, n - done, static_cast<off_t>(offset + done));
      if (r < 0) {
        if (errno == EINTR) continue;
        return Status::ioError("write " + path(), errno);
      }
      done += static_cast<std::size_t>(r);
    }
    return Status::OK();
  }

  // The position advances by the bytes actually read, even when an error ends the read part-way.
  Status read(void* buf, std::size_t n, std::size_t* got) override {
    Status s = pread(pos_, buf, n, got);
    pos_ += *got;
    return s;
  }

  // The position moves only on success, because pwrite does not report how much of a failed write
  // landed.
  Status write(const void* buf, std::size_t n) override {
    Status s = pwrite(pos_, buf, n);
    if (s.ok()) pos_ += n;
    return s;
  }

  // Seek only records the position; nothing touches the descriptor until the next read or write.
  Status seek(std::uint64_t offset) override {
    if (fd_ < 0) return closedError("seek");
    pos_ = offset;
    return Status::OK();
  }

  Status truncate(std::uint64_t size) override {
    if (fd_ < 0) return closedError("truncate");
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) return Status::ioError("truncate " + path(), errno);
    return Status::OK();
  }

  Status size(std::uint64_t* out) override {
    *out = 0;
    if (fd_ < 0) return closedError("stat");
    struct stat st;
    if (::fstat(fd_, &st) != 0) return Status::ioError("stat " + path(), errno);
    *out = static_cast<std::uint64_t>(st.st_size);
    return Status::OK();
  }

  Status sync() override {
    if (fd_ < 0) return closedError("sync");
    if (::fdatasync(fd_) != 0) return Status::ioError("sync " + path(), errno);
    return Status::OK();
  }

  // Close can be called again without harm. fd_ is cleared before the error is returned, so a
  // failed close is never retried, and the destructor's call does nothing.
  Status close() override {
    if (fd_ < 0) return Status::OK();
    int r = ::close(fd_);  // also releases the flock of this descriptor
    fd_ = -1;
    setDirectReadFd(-1);
    if (r != 0) return Status::ioError("close " + path(), errno);
    return Status::OK();
  }

 private:
  // Operations on a closed file fail with EBADF, the same code a closed descriptor would give.
  Status closedError(const char* op) { return Status::ioError(std::string(op) + " " + path(), EBADF); }

  int fd_;
  std::uint64_t pos_ = 0;
};

class PosixEnv : public Env {
 public:
  Status openFile(const std::string& path, const OpenOptions& o, std::unique_ptr<File>* out) override {
    out->reset();
    // O_CLOEXEC keeps child processes from inheriting the descriptor, and with it the flock.
    int flags = O_CLOEXEC | (o.write ? O_RDWR : O_RDONLY);
    if (o.write && o.create) flags |= O_CREAT;
    if (o.write && o.truncate) flags |= O_TRUNC;
    // Non-blocking, so that a FIFO (which would wait for a writer or a reader forever) is refused below
    // instead of hanging the run; for a regular file the flag makes no difference and is cleared again.
    int fd = ::open(path.c_str(), flags | O_NONBLOCK, 0644);
    if (fd < 0) return Status::ioError("open " + path, errno);
    struct stat st;
    if (::fstat(fd, &st) != 0) {
      int err = errno;
      ::close(fd);
      return Status::ioError("stat " + path, err);
    }
    // The type is checked on the open descriptor, not by path, so it describes the very file that
    // will be used.
    if (S_ISDIR(st.st_mode)) {
      ::close(fd);
      return Status::ioError("open " + path, EISDIR);
    }
    if (!S_ISREG(st.st_mode)) {
      ::close(fd);
      return Status::notRegularFile("open " + path);
    }
    // O_NONBLOCK is cleared so later reads and writes on the regular file block as usual.
    if (int fl = ::fcntl(fd, F_GETFL); fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    if (o.lock != FileLock::None) {
      // LOCK_NB makes a conflicting lock fail at once with EWOULDBLOCK (Status::isLocked), and the
      // descriptor is closed before returning.
      int op = (o.lock == FileLock::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
      int r;
      do {
        r = ::flock(fd, op);
      } while (r != 0 && errno == EINTR);
      if (r != 0) {
        int err = errno;
        ::close(fd);
        return Status::ioError("lock " + path, err);
      }
    }
    *out = std::make_unique<PosixFile>(path, fd);
    return Status::OK();
  }

  bool fileExists(const std::string& path) override {
    struct stat st;
    // stat follows symbolic links, and a FIFO or socket counts as existing here, even though
    // openFile refuses it.
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
  }

  bool dirExists(const std::string& path) override {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }

  Status listDir(const std::string& dir, std::vector<std::string>* names) override {
    names->clear();
    // An empty directory name means the current directory.
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr) return Status::ioError("list " + dir, errno);
    while (struct dirent* e = ::readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") names->push_back(std::move(n));
    }
    ::closedir(d);
    return Status::OK();
  }

  Status createDir(const std::string& path) override {
    if (::mkdir(path.c_str(), 0755) != 0) {
      // EEXIST counts as success only when the existing entry is a directory; a regular file at
      // that path still fails.
      if (errno == EEXIST && dirExists(path)) return Status::OK();
      return Status::ioError("create directory " + path, errno);
    }
    return Status::OK();
  }

  Status removeFile(const std::string& path) override {
    if (::unlink(path.c_str()) != 0) return Status::ioError("remove " + path, errno);
    return Status::OK();
  }

  Status renameFile(const std::string& from, const std::string& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0) return Status::ioError("rename " + from + " to " + to, errno);
    return Status::OK();
  }

  Status fileSize(const std::string& path, std::uint64_t* size) override {
    *size = 0;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return Status::ioError("stat " + path, errno);
    *size = static_cast<std::uint64_t>(st.st_size);
    return Status::OK();
  }

  Status fileMode(const std::string& path, std::uint32_t* mode) override {
    *mode = 0;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return Status::ioError("stat " + path, errno);
    *mode = static_cast<std::uint32_t>(st.st_mode & 07777);
    return Status::OK();
  }

  DateTime now() override {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    // tm counts years from 1900 and months from 0, so both are shifted to calendar numbers.
    return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
  }
};

}  // namespace

Env* Env::defaultEnv() {
  static PosixEnv* env = new PosixEnv();  // never destroyed: usable from static destructors too
  return env;
}

}  // namespace base
