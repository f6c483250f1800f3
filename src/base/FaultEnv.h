// A wrapper around another Env that injects failures, for tests of any layer: the disk fills up after a
// number of bytes, opens fail, the file system is read-only, a file is locked by someone else, reads or
// syncs fail after a number of calls, reads over a bad byte fail, the clock stands still at a chosen
// moment, and the process environment holds the variables a test chooses.
//
// Contract: with nothing configured it behaves exactly as the wrapped Env. Each injected failure is a
// Status with the errno a real system would give (ENOSPC, EIO, EROFS, EWOULDBLOCK). The disk limit counts
// only bytes that grow a file (overwriting existing bytes takes no new space, as on a real disk); a write
// that runs into it stores the bytes that still fit and then fails, as a real full disk does.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "base/Env.h"

namespace base {

class FaultEnv : public Env {
 public:
  explicit FaultEnv(Env* target = Env::defaultEnv()) : target_(target) {}

  // Disk full: after files have grown by `bytes` more bytes through this Env, every write that would grow
  // a file fails with ENOSPC.
  void setWriteLimit(std::optional<std::uint64_t> bytes) { writeBudget_ = bytes; }
  // Every open fails with EIO.
  void setFailOpens(bool fail) { failOpens_ = fail; }
  // Opens for writing, writes, truncation, directory creation, removal and renaming fail with EROFS.
  void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
  // Opening `path` with a lock is refused as if another process held an exclusive lock on it.
  void setLocked(const std::string& path, bool locked);
  // After `calls` more successful reads, every read fails with EIO.
  void setFailReadsAfter(std::optional<std::uint64_t> calls) { readBudget_ = calls; }
  // A bad spot on the disk: every read whose range holds byte `offset` of a file fails with EIO, however
  // much it reads (nullopt: none).
  void setFailReadsAt(std::optional<std::uint64_t> offset) { badByte_ = offset; }
  void setFailSync(bool fail) { failSync_ = fail; }
  // A clock that stands at `at` (nullopt: the wrapped Env's clock).
  void setClock(std::optional<DateTime> at) { clock_ = at; }

  // The environment seen through this Env: `value` for `name` (nullopt: not set), whatever the process has.
  void setVariable(const std::string& name, std::optional<std::string> value) { variables_[name] = std::move(value); }
  // Only the variables given with setVariable exist; the process environment is not read.
  void clearEnvironment() { ownEnvironmentOnly_ = true; }

  std::uint64_t bytesWritten() const { return bytesWritten_; }

  Status openFile(const std::string& path, const OpenOptions& options, std::unique_ptr<File>* out) override;
  bool fileExists(const std::string& path) override { return target_->fileExists(path); }
  bool dirExists(const std::string& path) override { return target_->dirExists(path); }
  Status listDir(const std::string& dir, std::vector<std::string>* names) override;
  Status createDir(const std::string& path) override;
  Status removeFile(const std::string& path) override;
  Status renameFile(const std::string& from, const std::string& to) override;
  Status fileSize(const std::string& path, std::uint64_t* size) override;
  Status fileMode(const std::string& path, std::uint32_t* mode) override { return target_->fileMode(path, mode); }
  DateTime now() override { return clock_ ? *clock_ : target_->now(); }
  std::optional<std::string> variable(const std::string& name) override {
    if (const auto it = variables_.find(name); it != variables_.end()) return it->second;
    return ownEnvironmentOnly_ ? std::nullopt : target_->variable(name);
  }

 private:
  friend class FaultFile;
  // How many of `bytes` new bytes the disk still takes.
  std::uint64_t grantGrowth(std::uint64_t bytes);
  bool allowRead();

  Env* target_;
  std::optional<std::uint64_t> writeBudget_;
  std::optional<std::uint64_t> readBudget_;
  std::optional<std::uint64_t> badByte_;
  bool failOpens_ = false;
  bool readOnly_ = false;
  bool failSync_ = false;
  std::set<std::string> locked_;
  std::optional<DateTime> clock_;
  std::map<std::string, std::optional<std::string>> variables_;
  bool ownEnvironmentOnly_ = false;
  std::uint64_t bytesWritten_ = 0;
};

}  // namespace base
