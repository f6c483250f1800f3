// FaultEnv: each file it opens is wrapped in a FaultFile that asks the Env before every read and write.
#include "base/FaultEnv.h"

#include <algorithm>
#include <cerrno>

namespace base {

// Every file opened through FaultEnv is wrapped in one of these. It holds a raw pointer back to
// the Env, so the Env must outlive the files it hands out. Fault settings are read on each call,
// so changing a setting also affects files that are already open.
class FaultFile : public File {
 public:
  FaultFile(FaultEnv* env, std::unique_ptr<File> inner, bool writable)
      : File(inner->path()), env_(env), inner_(std::move(inner)), writable_(writable) {}

  Status pread(std::uint64_t offset, void* buf, std::size_t n, std::size_t* got) override {
    *got = 0;
    // The read budget is spent before the bad-byte check, so a read refused for the bad byte still
    // uses up one allowed call.
    if (!env_->allowRead()) return Status::ioError("read " + path(), EIO);
    // The test is written as *bad - offset < n so the end of the range is never computed and
    // cannot overflow. With bad byte 100 and offset 96, n 4 covers 96..99 and passes, while n 5
    // fails.
    if (const auto& bad = env_->badByte_; bad && *bad >= offset && *bad - offset < n)
      return Status::ioError("read " + path(), EIO);
    return inner_->pread(offset, buf, n, got);
  }

  Status pwrite(std::uint64_t offset, const void* buf, std::size_t n) override {
    if (Status s = checkWritable("write"); !s.ok()) return s;
    // Only bytes that grow the file take space: overwriting what is there never fills the disk.
    std::uint64_t size = 0;
    if (Status s = inner_->size(&size); !s.ok()) return s;
    const std::uint64_t end = offset + n;
    const std::uint64_t growth = end > size ? end - size : 0;
    // Growth can exceed n when the write starts past the end and leaves a gap. Example: size 100,
    // offset 90, n 20 gives end 110 and growth 10. With a budget of 4, 4 bytes are granted and 6
    // refused, so the first 14 bytes (90..103) are stored and then ENOSPC is returned. A refusal
    // of n or more stores nothing.
    const std::uint64_t refused = growth - env_->grantGrowth(growth);
    const std::size_t allowed = refused >= n ? 0 : n - static_cast<std::size_t>(refused);
    // bytesWritten_ counts every stored byte, overwrites included, not just growth.
    env_->bytesWritten_ += allowed;
    if (allowed > 0) {
      if (Status s = inner_->pwrite(offset, buf, allowed); !s.ok()) return s;
    }
    if (allowed < n) return Status::ioError("write " + path(), ENOSPC);
    return Status::OK();
  }

  Status read(void* buf, std::size_t n, std::size_t* got) override {
    Status s = pread(pos_, buf, n, got);
    // pos_ moves by *got even when the status is a failure; an injected failure leaves *got at 0.
    pos_ += *got;
    return s;
  }

  Status write(const void* buf, std::size_t n) override {
    Status s = pwrite(pos_, buf, n);
    // A partial ENOSPC write stores some bytes but leaves pos_ where it was.
    if (s.ok()) pos_ += n;
    return s;
  }

  Status seek(std::uint64_t offset) override {
    // There is no bounds check. A position past the end makes the next write grow the file from
    // there, and the gap counts as growth.
    pos_ = offset;
    return Status::OK();
  }

  Status truncate(std::uint64_t size) override {
    if (Status s = checkWritable("truncate"); !s.ok()) return s;
    return inner_->truncate(size);
  }

  Status size(std::uint64_t* out) override { return inner_->size(out); }

  Status sync() override {
    if (env_->failSync_) return Status::ioError("sync " + path(), EIO);
    return inner_->sync();
  }

  Status close() override { return inner_->close(); }

 private:
  Status checkWritable(const char* op) {
    // EBADF for a file opened without write is checked before the Env's read-only flag.
    if (!writable_) return Status::ioError(std::string(op) + " " + path(), EBADF);
    if (env_->readOnly_) return Status::ioError(std::string(op) + " " + path(), EROFS);
    return Status::OK();
  }

  FaultEnv* env_;
  std::unique_ptr<File> inner_;
  bool writable_;
  std::uint64_t pos_ = 0;
};

void FaultEnv::setLocked(const std::string& path, bool locked) {
  if (locked) {
    // Paths are compared as exact strings, so a lock only takes effect for a path spelled the same
    // way as in the later open.
    locked_.insert(path);
  } else {
    locked_.erase(path);
  }
}

std::uint64_t FaultEnv::grantGrowth(std::uint64_t bytes) {
  // nullopt means unlimited. Otherwise the budget only shrinks, and once it reaches 0 every write
  // that grows a file is refused.
  if (!writeBudget_) return bytes;
  const std::uint64_t granted = std::min(bytes, *writeBudget_);
  *writeBudget_ -= granted;
  return granted;
}

bool FaultEnv::allowRead() {
  if (!readBudget_) return true;
  // nullopt means unlimited; a budget of N lets exactly N more calls through.
  if (*readBudget_ == 0) return false;
  --*readBudget_;
  return true;
}

Status FaultEnv::openFile(const std::string& path, const OpenOptions& options, std::unique_ptr<File>* out) {
  out->reset();
  // These checks run in this order and before the wrapped Env is called, so an injected failure
  // leaves the file system untouched. Read-only refuses only opens for writing, and the lock
  // applies only to opens that ask for one.
  if (failOpens_) return Status::ioError("open " + path, EIO);
  if (readOnly_ && options.write) return Status::ioError("open " + path, EROFS);
  if (options.lock != FileLock::None && locked_.count(path) != 0) {
    return Status::ioError("lock " + path, EWOULDBLOCK);
  }
  std::unique_ptr<File> inner;
  if (Status s = target_->openFile(path, options, &inner); !s.ok()) return s;
  *out = std::make_unique<FaultFile>(this, std::move(inner), options.write);
  return Status::OK();
}

Status FaultEnv::listDir(const std::string& dir, std::vector<std::string>* names) {
  // Directory listings spend the same read budget as file reads.
  if (!allowRead()) return Status::ioError("list " + dir, EIO);
  return target_->listDir(dir, names);
}

Status FaultEnv::createDir(const std::string& path) {
  if (readOnly_) return Status::ioError("create directory " + path, EROFS);
  return target_->createDir(path);
}

Status FaultEnv::removeFile(const std::string& path) {
  if (readOnly_) return Status::ioError("remove " + path, EROFS);
  return target_->removeFile(path);
}

Status FaultEnv::renameFile(const std::string& from, const std::string& to) {
  if (readOnly_) return Status::ioError("rename " + from + " to " + to, EROFS);
  return target_->renameFile(from, to);
}

Status FaultEnv::fileSize(const std::string& path, std::uint64_t* size) { return target_->fileSize(path, size); }

}  // namespace base
