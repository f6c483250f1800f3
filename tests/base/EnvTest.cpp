// The POSIX Env and the fault-injecting wrapper: reads and writes at offsets, the advisory lock, and each
// injected failure reported with the right kind.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include "base/FaultEnv.h"
#include "support/Child.h"
#include "support/TempDir.h"

namespace {

// createRw creates or empties the file for writing. It takes no lock unless asked, so the tests
// that only need a file hold none.
base::OpenOptions createRw(base::FileLock lock = base::FileLock::None) {
  base::OpenOptions o;
  o.write = o.create = o.truncate = true;
  o.lock = lock;
  return o;
}

// rw opens an existing file for writing and by default takes the exclusive lock.
base::OpenOptions rw(base::FileLock lock = base::FileLock::Exclusive) {
  base::OpenOptions o;
  o.write = true;
  o.lock = lock;
  return o;
}

// Trace: "hello" fills offsets 0–4 and pwrite puts X at 10, so the size is 11. A pread of 16 bytes
// from offset 3 returns the 8 bytes left, starting with "lo". Truncating to 4 leaves "hell", and
// after seek(1) the read gives "ell".
TEST(Env, ReadWriteAtOffsetsAndSequentially) {
  testsupport::TempDir tmp;
  base::Env* env = base::Env::defaultEnv();
  std::unique_ptr<base::File> f;
  ASSERT_TRUE(env->openFile(tmp.file("a"), createRw(), &f).ok());
  ASSERT_TRUE(f->write("hello", 5).ok());
  ASSERT_TRUE(f->pwrite(10, "X", 1).ok());
  std::uint64_t size = 0;
  ASSERT_TRUE(f->size(&size).ok());
  EXPECT_EQ(size, 11u);
  char buf[16] = {};
  std::size_t got = 0;
  ASSERT_TRUE(f->pread(3, buf, 16, &got).ok());
  EXPECT_EQ(got, 8u);  // short only at the end of the file
  EXPECT_EQ(std::string(buf, 2), "lo");
  ASSERT_TRUE(f->truncate(4).ok());
  ASSERT_TRUE(f->seek(1).ok());
  ASSERT_TRUE(f->read(buf, 16, &got).ok());
  EXPECT_EQ(std::string(buf, got), "ell");
  ASSERT_TRUE(f->sync().ok());
  ASSERT_TRUE(f->close().ok());
  // A closed File reports a failure rather than writing.
  EXPECT_FALSE(f->pwrite(0, "x", 1).ok());  // closed

  std::vector<std::string> names;
  ASSERT_TRUE(env->listDir(tmp.path(), &names).ok());
  EXPECT_EQ(names, std::vector<std::string>{"a"});
  ASSERT_TRUE(env->renameFile(tmp.file("a"), tmp.file("b")).ok());
  EXPECT_TRUE(env->fileExists(tmp.file("b")));
  ASSERT_TRUE(env->removeFile(tmp.file("b")).ok());
  // A second remove of the same name is told apart from other failures as not-found.
  EXPECT_TRUE(env->removeFile(tmp.file("b")).isNotFound());
  base::Status missing = env->openFile(tmp.file("none"), rw(), &f);
  EXPECT_TRUE(missing.isNotFound());
  // The message of a failed open names the path it tried.
  EXPECT_NE(missing.message().find("none"), std::string::npos);
  // The lock is None here, so the open fails because the path is a directory and not because of a
  // lock.
  EXPECT_FALSE(env->openFile(tmp.path(), rw(base::FileLock::None), &f).ok());  // a directory
}

// The lock is advisory. A second exclusive or shared opener is refused, with the exclusive one
// reported as isLocked, while an opener asking for no lock still gets in.
TEST(Env, ExclusiveLockRefusesASecondOpener) {
  testsupport::TempDir tmp;
  base::Env* env = base::Env::defaultEnv();
  std::unique_ptr<base::File> first, second;
  ASSERT_TRUE(env->openFile(tmp.file("t"), createRw(base::FileLock::Exclusive), &first).ok());
  base::Status s = env->openFile(tmp.file("t"), rw(), &second);
  EXPECT_TRUE(s.isLocked()) << s.message();
  EXPECT_FALSE(env->openFile(tmp.file("t"), rw(base::FileLock::Shared), &second).ok());
  EXPECT_TRUE(env->openFile(tmp.file("t"), rw(base::FileLock::None), &second).ok());  // unlocked access
  second.reset();
  first.reset();  // closing releases the lock
  EXPECT_TRUE(env->openFile(tmp.file("t"), rw(), &second).ok());
}

// A FIFO (or a device) where a file is expected is refused at once, for reading and for writing, through
// the wrapper too: an open that waited for the other end would hang an unattended run for ever.
TEST(Env, OnlyRegularFilesAreOpened) {
  testsupport::TempDir tmp;
  ASSERT_EQ(::mkfifo(tmp.file("fifo").c_str(), 0600), 0);
  // The opens run in a child process, so an open that blocks stops that process and not the test
  // run. The result tells whether the child exited, and with which code or signal. Return codes 1
  // to 3 say which check failed.
  const testsupport::ChildEnd end = testsupport::runInChild([&] {
    base::FaultEnv fault;
    // Both the POSIX Env and the FaultEnv wrapper are checked; the cast gives the initializer list
    // a single element type.
    for (base::Env* env : {base::Env::defaultEnv(), static_cast<base::Env*>(&fault)}) {
      // Three ways of opening: read-only by default, writing without a lock, and create with
      // truncate. All of them must refuse the FIFO.
      for (const base::OpenOptions& o : {base::OpenOptions{}, rw(base::FileLock::None), createRw()}) {
        std::unique_ptr<base::File> f;
        const base::Status s = env->openFile(tmp.file("fifo"), o, &f);
        // On failure the output File must also stay empty, not only the Status.
        if (s.ok() || !s.isNotRegularFile() || f) return 1;
        if (s.message() != "open " + tmp.file("fifo") + ": not a regular file") return 2;
      }
      std::unique_ptr<base::File> f;
      // /dev/null is a device, so even a plain read-only open of it is refused.
      if (env->openFile("/dev/null", base::OpenOptions{}, &f).ok()) return 3;
    }
    return 0;
  });
  EXPECT_TRUE(end.exited) << "the open blocked (signal " << end.signal << ")";
  EXPECT_EQ(end.code, 0);
}

// The limit is set after the open, so it counts only the writes. The first 5 bytes fit; the second
// write stores the 2 that remain ("67") and then fails as no-space, leaving 7 bytes on disk.
TEST(FaultEnv, DiskFullStoresWhatFitsThenFails) {
  testsupport::TempDir tmp;
  base::FaultEnv env;
  std::unique_ptr<base::File> f;
  ASSERT_TRUE(env.openFile(tmp.file("a"), createRw(), &f).ok());
  env.setWriteLimit(7);
  ASSERT_TRUE(f->write("12345", 5).ok());
  base::Status s = f->write("67890", 5);
  EXPECT_TRUE(s.isNoSpace()) << s.message();
  // Releasing the File closes it before the contents are read back.
  f.reset();
  EXPECT_EQ(testsupport::readAll(tmp.file("a")), "1234567");
  EXPECT_EQ(env.bytesWritten(), 7u);
}

// Each fault is switched off right after its check, so the next check sees only its own fault.
TEST(FaultEnv, InjectedFailures) {
  testsupport::TempDir tmp;
  testsupport::writeAll(tmp.file("a"), "abc");
  base::FaultEnv env;
  std::unique_ptr<base::File> f;

  env.setFailOpens(true);
  EXPECT_FALSE(env.openFile(tmp.file("a"), base::OpenOptions{}, &f).ok());
  env.setFailOpens(false);

  // A read-only Env refuses writing opens, createDir, rename and remove, but still lets the file
  // be opened for reading.
  env.setReadOnly(true);
  EXPECT_FALSE(env.openFile(tmp.file("a"), rw(), &f).ok());
  EXPECT_TRUE(env.openFile(tmp.file("a"), base::OpenOptions{}, &f).ok());
  EXPECT_FALSE(env.createDir(tmp.file("d")).ok());
  EXPECT_FALSE(env.renameFile(tmp.file("a"), tmp.file("b")).ok());
  EXPECT_FALSE(env.removeFile(tmp.file("a")).ok());
  env.setReadOnly(false);
  EXPECT_FALSE(f->pwrite(0, "x", 1).ok());  // opened for reading only

  // setLocked makes the file look held by another opener: an exclusive open reports isLocked and
  // an unlocked open still succeeds.
  env.setLocked(tmp.file("a"), true);
  EXPECT_TRUE(env.openFile(tmp.file("a"), rw(), &f).isLocked());
  EXPECT_TRUE(env.openFile(tmp.file("a"), rw(base::FileLock::None), &f).ok());
  env.setLocked(tmp.file("a"), false);

  ASSERT_TRUE(env.openFile(tmp.file("a"), rw(), &f).ok());
  // With a limit of 1 the first read succeeds and the second fails; nullopt removes the limit
  // again.
  env.setFailReadsAfter(1);
  char buf[4];
  std::size_t got = 0;
  EXPECT_TRUE(f->pread(0, buf, 3, &got).ok());
  EXPECT_FALSE(f->pread(0, buf, 3, &got).ok());
  env.setFailReadsAfter(std::nullopt);
  EXPECT_TRUE(f->pread(0, buf, 3, &got).ok());

  env.setFailSync(true);
  EXPECT_FALSE(f->sync().ok());
}

}  // namespace
