// libFuzzer target: opens an arbitrary byte string as a DBF table (and the same bytes as its memo file)
// through an in-memory Env and reads everything a caller can read: every record, every field by number
// and by name, the typed readers, a Seek over the whole table, memo texts and the structure listing.
// Any EXBaseException or EFOpenError is an accepted outcome; a crash, a sanitizer report or a hang is not.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <vector>
#include <cstdint>
#include <map>
#include <string>

#include "base/Env.h"
#include "dbf/XBase1.h"

namespace {

// Files held in memory: enough of an Env for opening and reading a table.
class MemFile : public base::File {
 public:
  MemFile(std::string path, std::string* data) : File(std::move(path)), data_(data) {}
  base::Status pread(std::uint64_t off, void* buf, std::size_t n, std::size_t* got) override {
    *got = off >= data_->size() ? 0 : std::min<std::uint64_t>(n, data_->size() - off);
    if (*got > 0) std::copy_n(data_->data() + off, *got, static_cast<char*>(buf));
    return base::Status::OK();
  }
  base::Status pwrite(std::uint64_t off, const void* buf, std::size_t n) override {
    if (off + n > (64u << 20)) return base::Status::ioError("write " + path(), 28);  // keep memory bounded
    if (data_->size() < off + n) data_->resize(off + n, '\0');
    std::copy_n(static_cast<const char*>(buf), n, data_->data() + off);
    return base::Status::OK();
  }
  base::Status read(void* buf, std::size_t n, std::size_t* got) override {
    base::Status s = pread(pos_, buf, n, got);
    pos_ += *got;
    return s;
  }
  base::Status write(const void* buf, std::size_t n) override {
    base::Status s = pwrite(pos_, buf, n);
    pos_ += n;
    return s;
  }
  base::Status seek(std::uint64_t off) override {
    pos_ = off;
    return base::Status::OK();
  }
  base::Status truncate(std::uint64_t size) override {
    if (size < data_->size()) data_->resize(size);
    return base::Status::OK();
  }
  base::Status size(std::uint64_t* out) override {
    *out = data_->size();
    return base::Status::OK();
  }
  base::Status sync() override { return base::Status::OK(); }
  base::Status close() override { return base::Status::OK(); }

 private:
  std::string* data_;
  std::uint64_t pos_ = 0;
};

class MemEnv : public base::Env {
 public:
  std::map<std::string, std::string> files;
  base::Status openFile(const std::string& path, const base::OpenOptions& o, std::unique_ptr<base::File>* out) override {
    auto it = files.find(path);
    if (it == files.end()) {
      if (!o.create) return base::Status::ioError("open " + path, 2);
      it = files.emplace(path, std::string()).first;
    }
    if (o.truncate) it->second.clear();
    *out = std::make_unique<MemFile>(path, &it->second);
    return base::Status::OK();
  }
  bool fileExists(const std::string& path) override { return files.count(path) != 0; }
  bool dirExists(const std::string& path) override { return path == "/mem" || path == "/"; }
  base::Status listDir(const std::string&, std::vector<std::string>* names) override {
    names->clear();
    for (const auto& f : files) names->push_back(f.first.substr(5));
    return base::Status::OK();
  }
  base::Status createDir(const std::string&) override { return base::Status::OK(); }
  base::Status removeFile(const std::string& path) override {
    files.erase(path);
    return base::Status::OK();
  }
  base::Status renameFile(const std::string&, const std::string&) override { return base::Status::ioError("rename", 1); }
  base::Status fileSize(const std::string& path, std::uint64_t* size) override {
    *size = files.count(path) ? files[path].size() : 0;
    return base::Status::OK();
  }
  base::DateTime now() override { return base::DateTime{2026, 1, 1, 0, 0, 0}; }
};

void readEverything(dbf::TXBase& t) {
  const int fields = t.FieldCount();
  std::vector<std::string> names;
  for (int i = 1; i <= fields; ++i) names.push_back(t.GetFieldName(i));
  std::vector<std::string> listing;
  t.DBFExtractStruct(&listing, true);
  std::uint32_t guard = 0;
  for (t.GotoBOF(); !t.Eof() && guard < 2000; t.GotoNext(), ++guard) {
    for (int i = 1; i <= fields; ++i) {
      std::string v = t.GetFieldByNumber(i);
      t.GetFieldByName(names[static_cast<std::size_t>(i - 1)]);
      t.GetFieldInt(names[static_cast<std::size_t>(i - 1)]);
      t.GetFieldNum(names[static_cast<std::size_t>(i - 1)]);
      t.GetFieldDat(names[static_cast<std::size_t>(i - 1)]);
      if (t.GetFieldType(i) == dbf::TFieldType::xbfMemo) t.GetMemoData(std::atoll(v.c_str()));
    }
    (void)t.Deleted();
  }
  if (fields > 0) {
    t.setSearchField(names[0]);
    t.GotoBOF();
    t.Seek("A", false);
  }
  char buf[dbf::TXBase::kMaxRecordLen];
  t.DBFReadRecordToBuffer(buf, sizeof buf);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  MemEnv env;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  env.files["/mem/T.DBF"] = bytes;
  env.files["/mem/T.DBT"] = bytes;
  dbf::TXBase t(&env);
  t.setFilename("/mem/T.DBF");
  try {
    t.Open();
    readEverything(t);
    // Writing paths on the damaged table must stay inside it as well.
    t.GotoBOF();
    if (t.FieldCount() > 0) {
      t.PutFieldByNumber(1, "fuzz");
      t.UpdateMemoData(1, "memo");
      t.Post();
    }
    t.Close();
  } catch (const dbf::EXBaseException&) {
  } catch (const dbf::EFOpenError&) {
  }
  return 0;
}
