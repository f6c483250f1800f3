// TXBase file-level operations: normalising names, creating a table from a textual field list, emptying,
// packing and copying a table, and listing its structure in the form creation accepts.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

#include "base/Env.h"
#include "base/Path.h"
#include "base/Text.h"
#include "dbf/XBase1.h"

namespace dbf {
namespace {

// Writes the low 16 bits of v in little-endian order and drops any higher bits, so callers must
// keep the value below 65536.
void put16(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
// Stores v in little-endian order, the byte order of every count and offset that this file writes
// into a header or field descriptor.
void put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The platform's StrToIntDef: a 32-bit integer or the default.
int toInt32Def(std::string_view s, int def) {
  std::optional<long long> v = base::toInt(s);
  if (!v || *v < INT32_MIN || *v > INT32_MAX) return def;
  return static_cast<int>(*v);
}

// Opens `path` for writing under an exclusive lock (never truncating a file that another table holds
// open), then cuts it to length 0.
std::unique_ptr<base::File> createLocked(base::Env* env, const std::string& path) {
  std::unique_ptr<base::File> f;
  base::OpenOptions o;
  o.write = o.create = true;
  o.lock = base::FileLock::Exclusive;
  if (!env->openFile(path, o, &f).ok()) return nullptr;
  if (!f->truncate(0).ok()) return nullptr;
  return f;
}

}  // namespace

// Trims the name, uses WORK.DBF for a blank name, and appends .DBF only when the last path part
// has no dot: "  orders " gives "orders.DBF", while "orders.dat" stays as it is.
std::string TXBase::StandardDBFName(std::string_view text) {
  std::string name = base::trim(text);
  if (name.empty()) return "WORK.DBF";
  // Only the file's own name decides whether an extension is there: directories may contain dots.
  if (base::fileNamePart(name).find('.') == std::string::npos) name += ".DBF";
  return name;
}

// Builds the whole header in memory and writes it to a new or emptied file in one piece: a 32-byte
// file header, one 32-byte descriptor per field and a 0x0D terminator. The record count at bytes
// 4..7 stays 0. Entries past kMaxFields are dropped without notice. Each entry reads
// "NAME=<type><width>,<dec>", and an entry without "=" gets the name FIELD plus its index.
bool TXBase::DBFCreate(std::string_view dbfName, const std::vector<std::string>& dbfFields) {
  const std::size_t count = std::min<std::size_t>(dbfFields.size(), kMaxFields);
  // The buffer starts zero-filled, so names shorter than 10 characters end in zero bytes and
  // descriptor bytes that are never set stay 0.
  std::vector<std::uint8_t> bytes(32 + 32 * count + 1, 0);
  std::uint32_t offset = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string& line = dbfFields[i];
    std::string name, spec;
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) {
      name = "FIELD" + std::to_string(i);
      spec = line;
    } else {
      name = line.substr(0, eq);
      spec = line.substr(eq + 1, 255);
    }
    name = base::upperAscii(base::trim(name)).substr(0, 10);
    // The appended space keeps spec[0] valid when the spec is empty: "" becomes " ", which is no
    // type letter, so the field becomes C with the default width 10.
    spec = base::trim(spec) + " ";

    char type = 'C';
    std::string rest = spec;
    // Only an ASCII lower-case letter is upper-cased. A leading letter outside CNDLM is not taken
    // as a type; it stays in the width text, which then does not parse and falls back to 8.
    const char first = static_cast<char>(spec[0] >= 'a' && spec[0] <= 'z' ? spec[0] - 32 : spec[0]);
    if (std::string_view("CNDLM").find(first) != std::string_view::npos) {
      type = first;
      rest = spec.substr(1);
    }
    const std::size_t comma = rest.find(',');
    std::string widthText = base::trim(rest.substr(0, comma));
    std::string decText = comma == std::string::npos ? "0" : base::trim(rest.substr(comma + 1));
    if (widthText.empty()) widthText = "10";
    if (decText.empty()) decText = "0";
    // For "PRICE=n12,3", type is N, widthText is "12" and decText is "3", so width is 12 and dec
    // is 3.
    int width = toInt32Def(widthText, 8);
    int dec = toInt32Def(decText, 0);
    width = std::clamp(width, 1, 255);
    dec = std::max(dec, 0);
    switch (type) {
      case 'D': width = 8, dec = 0; break;
      case 'L': width = 1, dec = 0; break;
      case 'M': width = 10, dec = 0; break;
      case 'N':
        width = std::min(width, 18);
        // Decimals are capped at width minus 2, and a numeric field narrower than 3 gets none:
        // N12,11 keeps 10 decimals, and N2,1 keeps 0.
        dec = width < 3 ? 0 : std::min(dec, width - 2);
        break;
      default: dec = 0; break;
    }

    std::uint8_t* d = bytes.data() + 32 + 32 * i;
    std::memcpy(d, name.data(), name.size());
    d[11] = static_cast<std::uint8_t>(type);
    // The field's offset inside the record data is the running sum of the earlier widths: for C10
    // followed by N5, the second field gets offset 10.
    put32(d + 12, offset);
    d[16] = static_cast<std::uint8_t>(width);
    d[17] = static_cast<std::uint8_t>(dec);
    std::memset(d + 24, 0xFF, 7);
    offset += static_cast<std::uint32_t>(width);
  }
  bytes.back() = 0x0D;
  bytes[0] = 3;
  DBFSetDateAMJ(bytes.data() + 1);
  // The header length is 32 plus 32 per field plus 1 for the terminator, so two fields give 97.
  // The record length is the sum of the widths plus one deletion-flag byte, so C10 and N5,2 give
  // 16.
  put16(bytes.data() + 8, static_cast<std::uint32_t>(32 * count + 33));
  put16(bytes.data() + 10, offset + 1);

  std::unique_ptr<base::File> f = createLocked(env_, resolvePath(StandardDBFName(dbfName)));
  if (!f) return false;
  bool ok = f->pwrite(0, bytes.data(), bytes.size()).ok();
  // close runs even after a failed write, so the handle is always released; a failure in either
  // step returns false.
  ok = f->close().ok() && ok;
  return ok;
}

// The table file must already exist, because the open sets no create flag. Only its version byte
// is rewritten. The memo file named by MemoFileName is then created or emptied, and one zeroed
// block of kMemoBlock bytes is written whose first four bytes hold 1.
bool TXBase::DBFCreateMemoFile(std::string_view dbfName) {
  const std::string path = resolvePath(StandardDBFName(dbfName));
  std::unique_ptr<base::File> f;
  base::OpenOptions o;
  o.write = true;
  o.lock = base::FileLock::Exclusive;
  if (!env_->openFile(path, o, &f).ok()) return false;
  const std::uint8_t version = 0x83;  // dBase III with a memo file
  bool ok = f->pwrite(0, &version, 1).ok();
  ok = f->close().ok() && ok;
  if (!ok) return false;
  // Block 0 is the header; the first memo goes into block 1.
  std::unique_ptr<base::File> m = createLocked(env_, resolvePath(MemoFileName(path)));
  if (!m) return false;
  std::vector<std::uint8_t> header(kMemoBlock, 0);
  put32(header.data(), 1);
  ok = m->pwrite(0, header.data(), header.size()).ok();
  ok = m->close().ok() && ok;
  return ok;
}

// Empties the open table in place. With cptrec > 0 the file is cut behind that many record slots
// instead of right behind the header: HeaderLen 97, RecordLen 16 and cptrec 3 cut at 145, and
// never beyond the current size. A closed table reports error 50, and a file-system failure throws
// EInOutError after releaseStreams.
bool TXBase::DBFZap(long long cptrec) {
  if (!FActive) {
    ReportError(50, 0);
    return false;
  }
  auto fail = [this](const base::Status& s) -> bool {
    releaseStreams();  // the table stays closed after a file-system failure
    throw EInOutError("DBFZap " + FFileName + ": " + s.message());
  };
  // Pending changes of the current record go first (as closing would post them), then the header states
  // no records, then the file is cut. The table stays open and locked throughout.
  if (FAutoUpdate) PostChanges();
  FModified = false;
  dropBlock();
  Header.NumRecords = 0;
  DBFSetDateAMJ(Header.LastUpdated.data());
  // fail always throws, so each later step runs only after the earlier ones succeeded.
  if (!writeHeader()) fail(base::Status::ioError("write header", EIO));
  std::uint64_t size = 0;
  if (base::Status s = DBFile->size(&size); !s.ok()) fail(s);
  std::uint64_t cut = Header.HeaderLen;
  if (cptrec > 0) cut += static_cast<std::uint64_t>(cptrec) * Header.RecordLen;
  if (cut > size) cut = size;
  if (base::Status s = DBFile->truncate(cut); !s.ok()) fail(s);
  FDBFUpdated = true;
  FCurrentRecord = 1;  // past the end: blank buffer, Eof
  ReadARecord();
  return true;
}

// Compacts the table in place. Records are read in order, those flagged '*' are skipped, and each
// later live record is written down into the next free slot. Returns the number of records read:
// for live, deleted, live it returns 3, record 3 moves to slot 2, and the header then states 2.
long long TXBase::DBFPack(int /*bidon*/) {
  if (!FActive) {
    ReportError(50, 0);
    return 0;
  }
  if (FAutoUpdate) PostChanges();
  dropBlock();
  std::vector<char> rec(Header.RecordLen);
  std::uint32_t kept = 0;
  std::uint32_t examined = 0;
  bool skipped = false;
  const std::uint32_t total = Header.NumRecords;
  for (std::uint32_t n = 1; n <= total; ++n) {
    std::size_t got = 0;
    const std::uint64_t at = Header.HeaderLen + static_cast<std::uint64_t>(n - 1) * Header.RecordLen;
    if (!DBFile->pread(at, rec.data(), rec.size(), &got).ok() || got != rec.size()) {
      // A failed read stops the pass at once, reports error 54 and returns the number of records
      // read so far.
      FCurrentRecord = 0;
      blankBuffer();
      ReportError(54, examined);
      return examined;
    }
    ++examined;
    if (rec[0] == '*') {
      skipped = true;
      continue;
    }
    ++kept;
    // Until the first deleted record, every live record already sits in its own slot, so nothing
    // needs writing.
    if (skipped) {
      const std::uint64_t to = Header.HeaderLen + static_cast<std::uint64_t>(kept - 1) * Header.RecordLen;
      if (!DBFile->pwrite(to, rec.data(), rec.size()).ok()) {
        FCurrentRecord = 0;
        blankBuffer();
        ReportError(54, kept);
        return examined;
      }
    }
  }
  Header.NumRecords = kept;
  DBFSetDateAMJ(Header.LastUpdated.data());
  FDBFUpdated = true;
  FCurrentRecord = 0;
  FModified = false;
  blankBuffer();
  // A failed header write is reported, but the truncation below still runs.
  if (!writeHeader()) ReportError(kErrHeaderWrite, kept);
  // The old tail behind the last kept record goes too: readers that read to the end of the file (rather
  // than to the stated count) would otherwise see stale records again.
  if (kept < total) {
    const std::uint64_t end = Header.HeaderLen + static_cast<std::uint64_t>(kept) * Header.RecordLen;
    if (!DBFile->truncate(end).ok()) ReportError(54, kept);
  }
  return examined;
}

// Writes a new file whose header is the source header copied byte for byte, then up to cptrec
// records (all of them when cptrec < 1). With copyDeleted false, deleted records are skipped and
// the scan moves on to later ones. For 10 records with 2 and 4 deleted and cptrec 5, it reads
// records 1 to 7 and writes 5.
bool TXBase::DBFCopyFile(std::string_view dbfName, long long cptrec, bool copyDeleted) {
  if (!FActive) {
    ReportError(50, 0);
    return false;
  }
  const std::uint32_t toCopy =
      cptrec < 1 ? Header.NumRecords : static_cast<std::uint32_t>(std::min<long long>(cptrec, Header.NumRecords));
  std::vector<std::uint8_t> head(Header.HeaderLen);
  std::size_t got = 0;
  if (!DBFile->pread(0, head.data(), head.size(), &got).ok() || got != head.size()) {
    ReportError(51, Header.HeaderLen);
    return false;
  }
  std::unique_ptr<base::File> out = createLocked(env_, resolvePath(StandardDBFName(dbfName)));
  if (!out) return false;
  // The planned count is written first and patched below when fewer records end up written.
  put32(head.data() + 4, toCopy);
  if (!out->pwrite(0, head.data(), head.size()).ok()) {
    out->close();
    ReportError(54, 0);
    return false;
  }
  std::vector<char> rec(Header.RecordLen);
  std::uint32_t written = 0;
  for (std::uint32_t n = 1; n <= Header.NumRecords && written < toCopy; ++n) {
    const std::uint64_t at = Header.HeaderLen + static_cast<std::uint64_t>(n - 1) * Header.RecordLen;
    if (!DBFile->pread(at, rec.data(), rec.size(), &got).ok() || got != rec.size()) {
      out->close();
      ReportError(53, n);
      return false;
    }
    if (rec[0] == '*' && !copyDeleted) continue;
    const std::uint64_t to = Header.HeaderLen + static_cast<std::uint64_t>(written) * Header.RecordLen;
    if (!out->pwrite(to, rec.data(), rec.size()).ok()) {
      out->close();
      ReportError(54, n);
      return false;
    }
    ++written;
  }
  // The copy states the records it really holds (fewer than planned when deleted ones were skipped).
  if (written != toCopy) {
    std::uint8_t count[4];
    put32(count, written);
    if (!out->pwrite(4, count, sizeof count).ok()) {
      out->close();
      ReportError(kErrHeaderWrite, written);
      return false;
    }
  }
  return out->close().ok();
}

// Lists the fields as "NAME=<type><width>,<dec>". With vfix the name is padded to 10 characters
// and the numbers to three digits, giving "PRICE     =N012,002" instead of "PRICE=N12,2". Returns
// false for a closed table or a null output list.
bool TXBase::DBFExtractStruct(std::vector<std::string>* dbfFields, bool vfix) {
  if (!FActive || dbfFields == nullptr) return false;
  dbfFields->clear();
  for (int i = 1; i <= NumFields; ++i) {
    const TFieldDescriptor& f = FieldStruct[static_cast<std::size_t>(i - 1)];
    std::string name = descriptorName(i);
    char buf[64];
    if (vfix) {
      if (name.size() < 10) name.resize(10, ' ');
      std::snprintf(buf, sizeof buf, "=%c%03u,%03u", f.FieldType, unsigned{f.FieldLen}, unsigned{f.FieldDec});
    } else {
      std::snprintf(buf, sizeof buf, "=%c%u,%u", f.FieldType, unsigned{f.FieldLen}, unsigned{f.FieldDec});
    }
    dbfFields->push_back(name + buf);
  }
  return true;
}

// Creates an empty table with this table's fields by passing the plain list form to DBFCreate.
// DBFCreate applies its type and width limits again, so each field keeps its width only where that
// width lies within them.
bool TXBase::DBFCopyStruct(std::string_view dbfName) {
  std::vector<std::string> fields;
  if (!DBFExtractStruct(&fields, false)) return false;
  return DBFCreate(dbfName, fields);
}

}  // namespace dbf
