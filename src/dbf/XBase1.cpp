// TXBase: opening and closing, navigation, field access, appending and posting, memo texts, and the error
// reporter. The file-level operations (create, zap, pack, copy, structure listing) are in XBase1Files.cpp.
//
// How a table is walked: the current record number c is 1-based; 0 and NumRecords + 1 mean "no record"
// (blank buffer). Every move posts pending changes (when AutoUpDate is set), asks OnChanging, makes the new
// number current and reads that record with one pread into the fixed record buffer. Nothing is cached.
#include "dbf/XBase1.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include <unistd.h>

#include "base/Env.h"
#include "base/Path.h"
#include "base/Text.h"

namespace dbf {
namespace {

constexpr char kCR = '\r';

std::uint16_t get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t get32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
void put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A field name (at most 10 bytes) as a 16-byte key, zero-padded: two words to hash and compare, so a
// lookup by name costs a multiply and two word comparisons instead of a byte loop and memcmp.
constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHigh = 0x8080808080808080ull;

std::uint64_t load64(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
std::uint32_t load32(const char* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// The first n (at most 8) bytes of p as a little-endian word, zero-padded, read without touching a byte
// past p + n: two overlapping loads for 4..8 bytes.
std::uint64_t loadPadded(const char* p, std::size_t n) {
  if (n == 8) return load64(p);
  if (n >= 4) {
    return static_cast<std::uint64_t>(load32(p)) | (static_cast<std::uint64_t>(load32(p + n - 4)) << (8 * (n - 4)));
  }
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
  return v;
}

// a-z upper-cased in every byte of the word; other bytes (0x80 and up too) kept.
std::uint64_t upperWord(std::uint64_t x) {
  const std::uint64_t low7 = x & ~kHigh;
  const std::uint64_t geA = low7 + (0x80 - 'a') * kOnes;      // high bit: byte >= 'a' (in 7 bits)
  const std::uint64_t gtZ = low7 + (0x80 - 'z' - 1) * kOnes;  // high bit: byte > 'z'
  const std::uint64_t lower = geA & ~gtZ & ~x & kHigh;
  return x ^ (lower >> 2);  // 0x80 >> 2 = 0x20, the case bit
}

// The key of the first n (at most 10) bytes of p, upper-cased when `upper` is set.
NameKey makeKey(const char* p, std::size_t n, bool upper) {
  NameKey k;
  k.lo = loadPadded(p, n < 8 ? n : 8);
  if (n > 8) k.hi = loadPadded(p + 8, n - 8);
  if (upper) {
    k.lo = upperWord(k.lo);
    k.hi = upperWord(k.hi);
  }
  return k;
}
std::uint32_t hashKey(const NameKey& k, std::size_t n, int bits) {
  // hi holds at most two name bytes: rotated into lo's unused top, one multiply spreads them all.
  const std::uint64_t h = (k.lo ^ std::rotl(k.hi, 40) ^ n) * 0x9E3779B97F4A7C15ull;
  return static_cast<std::uint32_t>(h >> (64 - bits));
}

// Bytes [s, s + n) copied with a few overlapping word moves: field texts are short, and the inlined
// string copy (rep movs) costs more than the copy itself at these sizes.
void copyBytes(char* d, const char* s, std::size_t n) {
  if (n >= 16) {
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) std::memcpy(d + i, s + i, 16);
    if (i < n) std::memcpy(d + n - 16, s + n - 16, 16);
  } else if (n >= 8) {
    std::uint64_t a, b;
    std::memcpy(&a, s, 8);
    std::memcpy(&b, s + n - 8, 8);
    std::memcpy(d, &a, 8);
    std::memcpy(d + n - 8, &b, 8);
  } else if (n >= 4) {
    std::uint32_t a, b;
    std::memcpy(&a, s, 4);
    std::memcpy(&b, s + n - 4, 4);
    std::memcpy(d, &a, 4);
    std::memcpy(d + n - 4, &b, 4);
  } else {
    for (std::size_t i = 0; i < n; ++i) d[i] = s[i];
  }
}

// High bit set in each byte of x that is above ' ' (0x21..0x7F, or 0x80 and up).
std::uint64_t aboveBlank(std::uint64_t x) { return (x | ((x | kHigh) - 0x21 * kOnes)) & kHigh; }

// Field text as read: trailing blanks and control characters (bytes up to ' ') removed. Eight bytes at a
// time from the end; the last word that holds a byte above ' ' gives the end directly.
std::string_view trimField(std::string_view s) {
  std::size_t e = s.size();
  // Numbers are right-aligned and many texts fill their field: nothing to cut.
  if (e > 0 && static_cast<unsigned char>(s[e - 1]) > ' ') return s;
  while (e >= 8) {
    if (const std::uint64_t m = aboveBlank(load64(s.data() + e - 8)); m != 0) {
      return s.substr(0, e - 8 + static_cast<std::size_t>((63 - std::countl_zero(m)) / 8) + 1);
    }
    e -= 8;
  }
  // The first e (< 8) bytes, zero-padded: the padding counts as blank.
  const std::uint64_t m = aboveBlank(loadPadded(s.data(), e));
  return s.substr(0, m == 0 ? 0 : static_cast<std::size_t>((63 - std::countl_zero(m)) / 8) + 1);
}

// `out` set to `text`, reusing its storage.
void assignText(std::string& out, std::string_view text) {
  out.resize(text.size());
  copyBytes(out.data(), text.data(), text.size());
}

// A new string holding `text`: short texts stay in the string's own buffer with the word copy, longer
// ones take one allocation and one copy.
std::string makeText(std::string_view text) {
  if (text.size() > 15) return std::string(text);
  std::string out;
  assignText(out, text);
  return out;
}

}  // namespace

TXBase::TXBase(base::Env* env) : env_(env != nullptr ? env : base::Env::defaultEnv()) {}

TXBase::~TXBase() {
  if (!FActive) return;
  FDebugErr = false;
  FOnDebugMessage = nullptr;
  try {
    closeTable();
  } catch (...) {
    releaseStreams();  // a destructor cannot report; callers that care close explicitly
  }
}

// ---------------------------------------------------------------------------------------------------------
// Errors

std::string_view TXBase::ErrorText(int code) {
  switch (code) {
    case 0: return "DBF FILE ALREADY OPEN ! ";
    case 1: return "File Open : SetFileName not allowed ";
    case 2: return "FillHeaderInfo  : SIZE   Read Field  # ";
    case 3: return "ReadARecord     : OUT OF RANGE   Rec # ";
    case 4: return "WriteARecord    : OUT OF RANGE   Rec # ";
    case 6: return "GetFieldName    : Bad FIELD number   # ";
    case 7: return "GetFieldType    : Bad FIELD number   # ";
    case 8: return "GetFieldSize    : Bad FIELD number   # ";
    case 9: return "GetFieldDecimal : Bad FIELD number   # ";
    case 10: return "Information for Debugging ! Field not found ";
    case 11: return "UpdateMEMOData  : Bad FIELD number   # ";
    case 12: return "GetFieldByNumber: Bad FIELD number   # ";
    case 13: return "GetFieldByName  : FIELD NOT Found ";
    case 14: return "UpdateFieldData : Bad FIELD number   # ";
    case 16: return "GetMEMOData     : READ FILE    field # ";
    case 17: return "PutFieldByName  : FIELD NOT Found ";
    case 20: return "DBF FILE CLOSED : New Close Impossible ! ";
    case 21: return "DECIMAL POINT OUT OF GOOD POSITION  field # ";
    case 50: return "DBase3 FILE NOT OPEN ";
    case 51: return "FillHeaderInfo  : HEADER Read Fail   # ";
    case 52: return "FillHeaderInfo  : BUFF   Read Field  # ";
    case 53: return "ReadARecord     : READBUFFER  Record # ";
    case 54: return "WriteARecord    : WRITE ERROR Record # ";
    case 55: return "AppendBlank     : WRITE ERROR Record # ";
    case 60: return "DBF FILE NOT EXISTING ; OPEN impossible ";
    case kErrTooManyFields: return "FillHeaderInfo  : TOO MANY FIELDS    # ";
    case kErrBadRecordLen: return "FillHeaderInfo  : BAD RECORD LENGTH  # ";
    case kErrBadHeaderLen: return "FillHeaderInfo  : BAD HEADER LENGTH  # ";
    case kErrFileTooShort: return "FillHeaderInfo  : FILE TOO SHORT Rec # ";
    case kErrBadFieldSize: return "FillHeaderInfo  : BAD FIELD SIZE     # ";
    case kErrNoMemoFile: return "DBT FILE NOT EXISTING ; OPEN impossible ";
    case kErrHeaderWrite: return "WriteHeader     : WRITE ERROR Recs  # ";
    case kErrMemoWrite: return "UpdateMEMOData  : WRITE ERROR field # ";
    default: return "UNKNOWN ERROR ??  # ";
  }
}

void TXBase::ReportError(int code, long long number) {
  // The silent case first: it is on hot paths (an unknown search field is reported for every record).
  if (!FDebugErr && code < 50) return;
  std::string_view text = ErrorText(code);
  std::string msg = "ERROR:" + std::to_string(code) + " *" + kCR + std::string(text);
  if (base::endsWith(text, "# ")) msg += std::to_string(number);
  msg += kCR;
  msg += " on File " + FFileName;
  if (FDebugErr) {
    if (FOnDebugMessage) FOnDebugMessage(msg);
    return;
  }
  throw EXBaseException(code, msg);
}

// ---------------------------------------------------------------------------------------------------------
// Opening and closing

void TXBase::setFilename(std::string_view name) {
  if (FActive) {
    ReportError(1, 0);
    return;
  }
  FFileName = StandardDBFName(name);
}

void TXBase::setActive(bool active) {
  if (active) {
    openTable();
  } else {
    closeTable();
  }
}

std::string TXBase::resolvePath(const std::string& path) const { return base::resolveNoCase(path, env_); }

void TXBase::openTable() {
  if (FActive) {
    ReportError(0, 0);
    return;
  }
  const std::string path = resolvePath(FFileName);
  if (!env_->fileExists(path)) {
    ReportError(60, 0);
    return;
  }
  base::OpenOptions o;
  o.write = true;
  o.lock = base::FileLock::Exclusive;  // other writers are refused while we hold the table
  if (base::Status s = env_->openFile(path, o, &DBFile); !s.ok()) {
    throw EFOpenError("Cannot open file \"" + FFileName + "\". " + s.message());
  }
  FActive = true;
  FDBFUpdated = false;
  FModified = false;
  dropBlock();
  std::uint64_t size = 0;
  if (base::Status s = DBFile->size(&size); !s.ok()) {
    releaseStreams();
    ReportError(51, 32);
    return;
  }
  if (!FillHeaderInfo(size)) return;
  if (Header.VersionNumber == 0x83 || Header.VersionNumber == 0x84) {
    if (!openMemo()) return;
  }
  FCurrentRecord = 1;
  ReadARecord();
}

bool TXBase::FillHeaderInfo(std::uint64_t fileSize) {
  // Refusals close the table before reporting, so that nothing goes on with a header we cannot trust,
  // whether the report raises or (with DebugErr) returns.
  auto refuse = [this](int code, long long number) {
    releaseStreams();
    NumFields = 0;
    nameIndex_.fill(0);
    Header = THeader{};
    ReportError(code, number);
    return false;
  };
  std::uint8_t raw[32] = {};
  std::size_t got = 0;
  if (!DBFile->pread(0, raw, 32, &got).ok() || got < 32) return refuse(51, 32);
  Header.VersionNumber = raw[0];
  std::copy(raw + 1, raw + 4, Header.LastUpdated.begin());
  Header.NumRecords = get32(raw + 4);
  Header.HeaderLen = get16(raw + 8);
  Header.RecordLen = get16(raw + 10);
  std::copy(raw + 12, raw + 32, Header.Rest.begin());

  // The lengths must describe a file we can hold and that is really there.
  const int fields = Header.HeaderLen >= 32 ? (Header.HeaderLen - 32) / 32 : 0;
  if (fields > kMaxFields) return refuse(kErrTooManyFields, fields);
  if (Header.RecordLen < 1 || Header.RecordLen > kMaxRecordLen) return refuse(kErrBadRecordLen, Header.RecordLen);
  if (Header.HeaderLen < 32 + 32 * fields + 1 || Header.HeaderLen > fileSize) {
    return refuse(kErrBadHeaderLen, Header.HeaderLen);
  }
  const std::uint64_t needed =
      Header.HeaderLen + static_cast<std::uint64_t>(Header.NumRecords) * Header.RecordLen;
  if (needed > fileSize) return refuse(kErrFileTooShort, Header.NumRecords);

  NumFields = fields;
  std::uint32_t pos = 2;
  for (int i = 1; i <= fields; ++i) {
    std::uint8_t d[32] = {};
    base::Status s = DBFile->pread(32u * static_cast<unsigned>(i), d, 32, &got);
    if (!s.ok()) {
      std::memset(d, 0, sizeof d);
      return refuse(52, i);
    }
    if (got < 32) {
      std::memset(d, 0, sizeof d);
      ReportError(2, i);  // silent by default; the zero-filled descriptor is refused below
    }
    TFieldDescriptor& f = FieldStruct[static_cast<std::size_t>(i - 1)];
    std::memcpy(f.FieldName.data(), d, 11);
    for (char& c : f.FieldName) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
    f.FieldType = static_cast<char>(d[11]);
    f.FieldLen = d[16];
    f.FieldDec = d[17];
    f.FieldOffset = pos;
    // Every field must have a length and lie inside the record (position 1 is the deletion flag).
    if (f.FieldLen == 0 || pos - 1 + f.FieldLen > Header.RecordLen) return refuse(kErrBadFieldSize, i);
    pos += f.FieldLen;
  }
  buildNameIndex();
  return true;
}

void TXBase::buildNameIndex() {
  nameIndex_.fill(0);
  for (int i = 0; i < NumFields; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    const auto& name = FieldStruct[k].FieldName;
    const char* zero = static_cast<const char*>(std::memchr(name.data(), 0, name.size()));
    nameTerminated_[k] = zero != nullptr;
    nameLen_[k] = static_cast<std::uint8_t>(zero ? zero - name.data() : 11);
    if (zero == nullptr) continue;  // a name without its zero byte never matches
    const NameKey key = makeKey(name.data(), nameLen_[k], false);
    nameKeyLo_[k] = key.lo;
    nameKeyHi_[k] = key.hi;
    std::uint32_t slot = hashKey(key, nameLen_[k], kIndexBits);
    bool duplicate = false;
    while (nameIndex_[slot] != 0) {
      const std::size_t other = static_cast<std::size_t>(nameIndex_[slot] - 1);
      if (nameLen_[other] == nameLen_[k] && nameKeyLo_[other] == key.lo && nameKeyHi_[other] == key.hi) {
        duplicate = true;  // the first equal field wins
        break;
      }
      slot = (slot + 1) & (kIndexSize - 1);
    }
    if (!duplicate) nameIndex_[slot] = static_cast<std::uint8_t>(i + 1);
  }
}

int TXBase::lookupKey(const NameKey& key, std::size_t len) const {
  std::uint32_t slot = hashKey(key, len, kIndexBits);
  while (int f = nameIndex_[slot]) {
    const std::size_t k = static_cast<std::size_t>(f - 1);
    if (nameKeyLo_[k] == key.lo && nameKeyHi_[k] == key.hi && nameLen_[k] == len) return f;
    slot = (slot + 1) & (kIndexSize - 1);
  }
  return 0;
}

std::string TXBase::MemoFileName(std::string_view tablePath) {
  // Only the file's own name counts: a dot in a directory name ("~/.local/...") must not cut the path.
  std::string p(tablePath);
  std::size_t nameStart = p.find_last_of("/\\");
  nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
  std::size_t dot = p.find('.', nameStart);
  if (dot == std::string::npos || dot == nameStart) return p + ".DBT";
  return p.substr(0, dot) + ".DBT";
}

bool TXBase::openMemo() {
  const std::string memoPath = resolvePath(MemoFileName(FFileName));
  if (!env_->fileExists(memoPath)) {
    releaseStreams();
    ReportError(kErrNoMemoFile, 0);
    return false;
  }
  base::OpenOptions o;
  o.write = true;  // no lock: the memo file is shared without restrictions
  if (base::Status s = env_->openFile(memoPath, o, &MemoFile); !s.ok()) {
    releaseStreams();
    throw EFOpenError("Cannot open file \"" + memoPath + "\". " + s.message());
  }
  std::uint8_t raw[8] = {};
  std::size_t got = 0;
  if (!MemoFile->pread(0, raw, sizeof raw, &got).ok()) {
    releaseStreams();
    ReportError(16, 0);
    return false;
  }
  DBTHeader.NextBlock = get32(raw);
  DBTHeader.BlockSize = get32(raw + 4);
  return true;
}

void TXBase::closeTable() {
  if (!FActive) {
    ReportError(20, 0);
    return;
  }
  // Whatever fails on the way, the streams are released and the table is closed; the first failure is
  // reported afterwards.
  std::exception_ptr failure;
  try {
    if (FAutoUpdate) PostChanges();
    if (FDBFUpdated) {
      DBFSetDateAMJ(Header.LastUpdated.data());
      if (!writeHeader()) ReportError(kErrHeaderWrite, Header.NumRecords);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  releaseStreams();
  if (failure) std::rethrow_exception(failure);
}

void TXBase::releaseStreams() {
  dropBlock();
  if (DBFile) DBFile->close();
  if (MemoFile) MemoFile->close();
  DBFile.reset();
  MemoFile.reset();
  FActive = false;
  FModified = false;
  FCurrentRecord = 0;
  DBTHeader = TDBTHeader{};
}

// ---------------------------------------------------------------------------------------------------------
// Records

void TXBase::encodeHeader(std::uint8_t* out) const {
  out[0] = Header.VersionNumber;
  std::copy(Header.LastUpdated.begin(), Header.LastUpdated.end(), out + 1);
  put32(out + 4, Header.NumRecords);
  put16(out + 8, Header.HeaderLen);
  put16(out + 10, Header.RecordLen);
  std::copy(Header.Rest.begin(), Header.Rest.end(), out + 12);
}

bool TXBase::writeHeader() {
  std::uint8_t raw[32];
  encodeHeader(raw);
  return DBFile && DBFile->pwrite(0, raw, sizeof raw).ok();
}

void TXBase::blankBuffer() { std::memset(RecordBuffer.data(), ' ', Header.RecordLen); }

void TXBase::dropBlock() {
  blockFirst_ = 0;
  blockCount_ = 0;
  lastRead_ = 0;
  singleUntil_ = 0;
}

bool TXBase::readFromBlock(std::uint32_t c) {
  const std::size_t len = Header.RecordLen;
  if (blockCount_ == 0 || c < blockFirst_ || c - blockFirst_ >= blockCount_) {
    if (lastRead_ == 0 || c != lastRead_ + 1 || c < singleUntil_) return false;
    const std::uint32_t perBlock = static_cast<std::uint32_t>(std::max<std::size_t>(1, kReadAheadBytes / len));
    const std::uint32_t n = std::min(perBlock, Header.NumRecords - c + 1);
    if (n < 2) return false;
    if (!block_) block_ = std::make_unique<char[]>(std::max(kReadAheadBytes, static_cast<std::size_t>(kMaxRecordLen)));
    blockCount_ = 0;
    const std::size_t bytes = static_cast<std::size_t>(n) * len;
    const std::uint64_t at = Header.HeaderLen + static_cast<std::uint64_t>(c - 1) * len;
    bool whole = false;
    if (const int fd = DBFile->directReadFd(); fd >= 0) {
      whole = ::pread(fd, block_.get(), bytes, static_cast<off_t>(at)) == static_cast<ssize_t>(bytes);
    } else {
      std::size_t got = 0;
      whole = DBFile->pread(at, block_.get(), bytes, &got).ok() && got == bytes;
    }
    if (!whole) {
      singleUntil_ = c + n;
      return false;
    }
    blockFirst_ = c;
    blockCount_ = n;
  }
  std::memcpy(RecordBuffer.data(), block_.get() + static_cast<std::size_t>(c - blockFirst_) * len, len);
  lastRead_ = c;
  return true;
}

void TXBase::ReadARecord() {
  const std::uint32_t c = FCurrentRecord;
  FModified = false;
  if (c >= 1 && c <= Header.NumRecords) {
    if (readFromBlock(c)) return;
    lastRead_ = c;
    std::size_t got = 0;
    const std::uint64_t at = Header.HeaderLen + static_cast<std::uint64_t>(c - 1) * Header.RecordLen;
    // The plain POSIX file is read directly; anything but a whole record (an interrupted or short read,
    // an error) is read again through the File, which retries and reports.
    if (const int fd = DBFile->directReadFd(); fd >= 0) {
      if (::pread(fd, RecordBuffer.data(), Header.RecordLen, static_cast<off_t>(at)) == Header.RecordLen) return;
    }
    base::Status s = DBFile->pread(at, RecordBuffer.data(), Header.RecordLen, &got);
    if (!s.ok() || got != Header.RecordLen) {
      lastRead_ = 0;
      blankBuffer();
      ReportError(53, c);
    }
    return;
  }
  blankBuffer();
  if (c != 0 && c != Header.NumRecords + 1) {
    FCurrentRecord = Header.NumRecords + 1;
    ReportError(3, c);
  }
}

void TXBase::WriteARecord() {
  const std::uint32_t c = FCurrentRecord;
  FModified = false;
  if (!FActive) {
    ReportError(50, 0);
    return;
  }
  if (c >= 1 && c <= Header.NumRecords) {
    dropBlock();
    const std::uint64_t at = Header.HeaderLen + static_cast<std::uint64_t>(c - 1) * Header.RecordLen;
    if (!DBFile->pwrite(at, RecordBuffer.data(), Header.RecordLen).ok()) {
      ReportError(54, c);
      return;
    }
    FDBFUpdated = true;
    return;
  }
  ReportError(4, c);
}

void TXBase::PostChanges() {
  if (FModified) WriteARecord();
}

void TXBase::GotoRecord(std::uint32_t recnum) {
  if (!FActive) {
    ReportError(50, 0);
    return;
  }
  if (FAutoUpdate && FModified) PostChanges();
  bool allowed = true;
  if (FOnChanging) FOnChanging(*this, allowed);
  if (!allowed) return;
  FCurrentRecord = recnum;
  ReadARecord();
}

void TXBase::RefreshRecord() {
  if (!FActive) {
    ReportError(50, 0);
    return;
  }
  ReadARecord();
}

void TXBase::AppendBlank() {
  if (!FActive) {
    ReportError(50, 0);
    return;
  }
  dropBlock();
  const std::uint32_t oldCount = Header.NumRecords;
  // The record goes to disk before the header that counts it, so the header never states a record the
  // file does not hold (a full disk leaves the old count).
  Header.NumRecords = oldCount + 1;
  FCurrentRecord = Header.NumRecords;
  blankBuffer();
  FModified = false;
  const std::uint64_t at = Header.HeaderLen + static_cast<std::uint64_t>(oldCount) * Header.RecordLen;
  bool ok = DBFile->pwrite(at, RecordBuffer.data(), Header.RecordLen).ok();
  if (ok) ok = writeHeader();
  if (!ok) {
    Header.NumRecords = oldCount;
    FCurrentRecord = oldCount + 1;  // no record current; the buffer stays blank
    ReportError(55, oldCount + 1);
    return;
  }
  FDBFUpdated = true;
  if (FOnAppended) FOnAppended(*this);
}

bool TXBase::Deleted() const { return FActive && RecordBuffer[0] == '*'; }

void TXBase::setDeleted(bool v) {
  if (!FActive) return;
  bool allowed = true;
  if (FOnDeleting) FOnDeleting(*this, allowed);
  if (!allowed) return;
  RecordBuffer[0] = v ? '*' : ' ';
  FModified = true;
}

long long TXBase::Seek(std::string_view key, bool fromstart) {
  if (!FActive) {
    ReportError(50, 0);
    return -1;
  }
  const int field = GetFieldNumberFromName(FSearchField);
  auto matches = [&]() {
    if (field == 0) {
      ReportError(13, 0);
      return key.empty();
    }
    return trimField(fieldView(field)) == key;
  };
  if (fromstart) {
    // Record 1 is compared too when the scan starts from the top.
    GotoBOF();
    if (!Eof() && matches()) return FCurrentRecord;
  }
  while (!Eof()) {
    const std::uint32_t before = FCurrentRecord;
    GotoNext();
    if (FCurrentRecord == before) return -1;  // OnChanging refused the move
    if (Eof()) break;
    if (matches()) return FCurrentRecord;
  }
  return -1;
}

// ---------------------------------------------------------------------------------------------------------
// Fields

std::string_view TXBase::fieldView(int fieldNo) const {
  const TFieldDescriptor& f = FieldStruct[static_cast<std::size_t>(fieldNo - 1)];
  return std::string_view(RecordBuffer.data() + f.FieldOffset - 1, f.FieldLen);
}

int TXBase::GetFieldNumberFromName(std::string_view text) {
  // Names are at most 10 bytes; upper-case (when the first byte is above 96) and cut at the first blank.
  // Only the first 11 bytes matter: a text whose first blank comes later is too long for a name anyway.
  // They are read as two words, searched for the blank and masked to the name's length.
  std::size_t n = text.size();
  const std::size_t head = n < 11 ? n : 11;
  std::uint64_t lo = loadPadded(text.data(), head < 8 ? head : 8);
  std::uint64_t hi = head > 8 ? loadPadded(text.data() + 8, head - 8) : 0;
  // The lowest byte equal to ' ' (padding bytes are zero, never ' '); above it the test may misfire.
  auto firstBlank = [](std::uint64_t x) -> std::uint64_t {
    const std::uint64_t y = x ^ (0x20 * kOnes);
    return (y - kOnes) & ~y & kHigh;
  };
  std::size_t blank = 16;
  if (const std::uint64_t m = firstBlank(lo); m != 0) {
    blank = static_cast<std::size_t>(std::countr_zero(m)) / 8;
  } else if (const std::uint64_t mh = firstBlank(hi) & ((std::uint64_t{1} << (8 * 3)) - 1); mh != 0) {
    blank = 8 + static_cast<std::size_t>(std::countr_zero(mh)) / 8;
  }
  if (blank < head && blank > 0) n = blank;
  int found = 0;
  if (n <= 10) {
    if (n < 8) {
      lo &= (std::uint64_t{1} << (8 * n)) - 1;
      hi = 0;
    } else {
      hi &= (std::uint64_t{1} << (8 * (n - 8))) - 1;
    }
    NameKey key{lo, hi};
    if (n > 0 && static_cast<unsigned char>(text[0]) > 96) {
      key.lo = upperWord(key.lo);
      key.hi = upperWord(key.hi);
    }
    found = lookupKey(key, n);
  }
  if (found == 0 && FDebugErr) ReportError(10, 0);
  return found;
}

std::string TXBase::GetFieldByNumber(int fieldNum) {
  if (fieldNum < 1 || fieldNum > NumFields) {
    ReportError(12, fieldNum);
    return std::string();
  }
  return makeText(trimField(fieldView(fieldNum)));
}

std::string TXBase::GetFieldByName(std::string_view fieldName) {
  const int f = GetFieldNumberFromName(fieldName);
  if (f == 0) {
    ReportError(13, 0);
    return std::string();
  }
  return makeText(trimField(fieldView(f)));
}

void TXBase::GetFieldByName(std::string_view fieldName, std::string& out) {
  const int f = GetFieldNumberFromName(fieldName);
  if (f == 0) {
    out.clear();
    ReportError(13, 0);
    return;
  }
  assignText(out, trimField(fieldView(f)));
}

std::string TXBase::descriptorName(int fieldNo) const {
  const auto& name = FieldStruct[static_cast<std::size_t>(fieldNo - 1)].FieldName;
  const std::size_t len = nameLen_[static_cast<std::size_t>(fieldNo - 1)];
  // A missing zero byte, or one in first place, gives the first 10 bytes.
  if (!nameTerminated_[static_cast<std::size_t>(fieldNo - 1)] || len == 0) return std::string(name.data(), 10);
  return std::string(name.data(), len);
}

std::string TXBase::GetFieldName(int fieldNo) {
  if (fieldNo < 1 || fieldNo > NumFields) {
    ReportError(6, fieldNo);
    return std::string();
  }
  return descriptorName(fieldNo);
}

TFieldType TXBase::GetFieldType(int fieldNo) {
  if (fieldNo < 1 || fieldNo > NumFields) {
    ReportError(7, fieldNo);
    return TFieldType::xbfUnknown;
  }
  switch (FieldStruct[static_cast<std::size_t>(fieldNo - 1)].FieldType) {
    case 'C': return TFieldType::xbfChar;
    case 'D': return TFieldType::xbfDate;
    case 'N': return TFieldType::xbfNumber;
    case 'L': return TFieldType::xbfLogic;
    case 'M': return TFieldType::xbfMemo;
    default: return TFieldType::xbfUnknown;
  }
}

char TXBase::GetFieldTypeChar(int fieldNo) {
  if (fieldNo < 1 || fieldNo > NumFields) {
    ReportError(7, fieldNo);
    return ' ';
  }
  return FieldStruct[static_cast<std::size_t>(fieldNo - 1)].FieldType;
}

int TXBase::GetFieldSize(int fieldNo) {
  if (fieldNo < 1 || fieldNo > NumFields) {
    ReportError(8, fieldNo);
    return 0;
  }
  return FieldStruct[static_cast<std::size_t>(fieldNo - 1)].FieldLen;
}

int TXBase::GetFieldDecimals(int fieldNo) {
  if (fieldNo < 1 || fieldNo > NumFields) {
    ReportError(9, fieldNo);
    return 0;
  }
  return FieldStruct[static_cast<std::size_t>(fieldNo - 1)].FieldDec;
}

long long TXBase::GetFieldInt(std::string_view fieldName) {
  const std::string t = GetFieldByName(fieldName);
  if (t.empty()) return 0;
  std::optional<long long> v = base::toInt(t);
  if (!v || *v < INT32_MIN || *v > INT32_MAX) return 0;  // the platform's integer is 32 bits
  return *v;
}

long double TXBase::GetFieldNum(std::string_view fieldName) {
  const std::string t = GetFieldByName(fieldName);
  if (t.empty() || t.find(',') != std::string::npos) return 0;  // '.' is the only separator in a field
  return base::toFloatDef(t, 0);
}

char TXBase::dateOrder() const {
  char c = FShortDateFormat.empty() ? 'D' : FShortDateFormat[0];
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return (c == 'D' || c == 'M' || c == 'Y') ? c : 'D';
}

char TXBase::dateSeparator() const {
  return (FDateSeparator == '/' || FDateSeparator == '-' || FDateSeparator == '.') ? FDateSeparator : '/';
}

std::string TXBase::GetFieldDat(std::string_view fieldName) {
  const std::string full = GetFieldByName(fieldName);
  const std::string_view t = std::string_view(full).substr(0, std::min<std::size_t>(full.size(), 12));
  auto part = [&](std::size_t at, std::size_t n) { return at < t.size() ? std::string(t.substr(at, n)) : ""; };
  const std::string y = part(0, 4), m = part(4, 2), d = part(6, 2);
  const char sep = dateSeparator();
  switch (dateOrder()) {
    case 'M': return m + sep + d + sep + y;
    case 'Y': return y + sep + m + sep + d;
    default: return d + sep + m + sep + y;
  }
}

void TXBase::PutFieldByNumber(int fieldNo, std::string_view text) {
  if (fieldNo < 1 || fieldNo > NumFields) {
    ReportError(14, fieldNo);
    return;
  }
  const TFieldDescriptor& f = FieldStruct[static_cast<std::size_t>(fieldNo - 1)];
  const std::size_t len = f.FieldLen;
  char* dst = RecordBuffer.data() + f.FieldOffset - 1;
  if (f.FieldType == 'N' || f.FieldType == 'M') {
    // Numbers are right-aligned: a longer text keeps its last characters.
    if (text.size() >= len) {
      std::memcpy(dst, text.data() + (text.size() - len), len);
    } else {
      std::memset(dst, ' ', len - text.size());
      std::memcpy(dst + (len - text.size()), text.data(), text.size());
    }
  } else {
    const std::size_t n = std::min(len, text.size());
    std::memcpy(dst, text.data(), n);
    std::memset(dst + n, ' ', len - n);
  }
  if (f.FieldType == 'N' && f.FieldDec > 0) {
    const int pointAt = static_cast<int>(len) - f.FieldDec;  // 1-based position of the point
    if (pointAt < 1 || dst[pointAt - 1] != '.') ReportError(21, fieldNo);
  }
  FModified = true;
}

void TXBase::PutFieldByName(std::string_view fieldName, std::string_view data) {
  const int f = GetFieldNumberFromName(fieldName);
  if (f == 0) {
    ReportError(17, 0);
    return;
  }
  PutFieldByNumber(f, data);
}

void TXBase::PutFieldByName(std::string_view fieldName, long long data) {
  PutFieldByName(fieldName, std::to_string(data));
}

void TXBase::writeNumber(int fieldNo, std::string_view fieldName, long double data, int decimals,
                         const char* failText) {
  std::string text = failText;
  if (std::isfinite(data)) {
    // Fixed-point text of the value rounded to 18 significant digits.
    char sig[64];
    std::snprintf(sig, sizeof sig, "%.17Le", data);
    const long double rounded = std::strtold(sig, nullptr);
    char buf[128];
    int n = std::snprintf(buf, sizeof buf, "%.*Lf", decimals, rounded);
    if (n > 0 && n < static_cast<int>(sizeof buf)) text.assign(buf, static_cast<std::size_t>(n));
    if (text.size() > 1 && text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos) text.erase(0, 1);
  }
  if (fieldNo > 0 || fieldName.empty()) {
    PutFieldByNumber(fieldNo, text);
  } else {
    PutFieldByName(fieldName, text);
  }
}

void TXBase::UpdFieldNum(std::string_view fieldName, long double data) {
  const int f = GetFieldNumberFromName(fieldName);
  const int decimals = f > 0 ? FieldStruct[static_cast<std::size_t>(f - 1)].FieldDec : 2;
  writeNumber(f, {}, data, decimals, "0.00");
}

void TXBase::UpdFieldNum2D(std::string_view fieldName, long double data) {
  writeNumber(0, fieldName, data, 2, "0.00");
}

void TXBase::UpdFieldNum5D(std::string_view fieldName, long double data) {
  writeNumber(0, fieldName, data, 5, "0.00000");
}

void TXBase::UpdFieldDat(std::string_view fieldName, std::string_view data) {
  std::string s(data);
  for (char& c : s) {
    if (c >= '0' && c <= '9') break;
    c = '0';
  }
  long long num[3] = {0, 0, 0};
  int k = 0;
  for (char c : s) {
    if (c >= '0' && c <= '9') {
      if (k < 3 && num[k] < 1000000000LL) num[k] = num[k] * 10 + (c - '0');
    } else {
      ++k;
    }
  }
  long long day = num[0], month = num[1], year = num[2];
  switch (dateOrder()) {
    case 'M': month = num[0], day = num[1], year = num[2]; break;
    case 'Y': year = num[0], month = num[1], day = num[2]; break;
    default: break;
  }
  day = day <= 0 ? 1 : (day >= 32 ? 31 : day);
  month = month <= 0 ? 1 : (month > 12 ? 12 : month);
  year = year < 0 ? 0 : (year > 9999 ? 9999 : year);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04lld%02lld%02lld", year, month, day);
  PutFieldByName(fieldName, buf);
}

int TXBase::DBFReadRecordToBuffer(char* buffer, int cpt) const {
  const int n = std::max(0, std::min({cpt, static_cast<int>(Header.RecordLen), kMaxRecordLen}));
  if (n > 0) std::memcpy(buffer, RecordBuffer.data(), static_cast<std::size_t>(n));
  return n;
}

std::string TXBase::PadLeft(std::string_view text, int cpt) {
  const std::size_t n = static_cast<std::size_t>(std::max(cpt, 0));
  if (text.size() >= n) return std::string(text.substr(text.size() - n));
  return std::string(n - text.size(), ' ') + std::string(text);
}

std::string TXBase::PadRight(std::string_view text, int cpt) {
  const std::size_t n = static_cast<std::size_t>(std::max(cpt, 0));
  if (text.size() >= n) return std::string(text.substr(0, n));
  return std::string(text) + std::string(n - text.size(), ' ');
}

void TXBase::DBFSetDateAMJ(std::uint8_t* zamj3) {
  const base::DateTime d = env_->today();
  zamj3[0] = static_cast<std::uint8_t>(d.year % 100);
  zamj3[1] = static_cast<std::uint8_t>(d.month);
  zamj3[2] = static_cast<std::uint8_t>(d.day);
}

// ---------------------------------------------------------------------------------------------------------
// Memo texts

std::string TXBase::GetMemoData(long long block) {
  std::string text;
  if (!GetMemoBytes(block, text)) return std::string();
  std::replace(text.begin(), text.end(), '\x8D', '\r');
  return text;
}

bool TXBase::GetMemoBytes(long long block, std::string& text) {
  text.clear();
  std::uint64_t memoSize = 0;
  if (!MemoFile || block < 1 || !MemoFile->size(&memoSize).ok() ||
      static_cast<std::uint64_t>(block) >= memoSize / kMemoBlock + (memoSize % kMemoBlock ? 1 : 0)) {
    ReportError(16, block);
    return false;
  }
  std::uint64_t at = static_cast<std::uint64_t>(block) * kMemoBlock;
  char buf[kMemoBlock];
  for (;;) {
    std::size_t got = 0;
    if (!MemoFile->pread(at, buf, kMemoBlock, &got).ok()) {
      ReportError(16, block);
      text.clear();
      return false;
    }
    // The end mark may straddle two blocks of a long text: search from the last byte already taken.
    const std::size_t from = text.empty() ? 0 : text.size() - 1;
    text.append(buf, got);
    const std::size_t end = text.find("\x1A\x1A", from);
    if (end != std::string::npos) {
      text.resize(end);
      break;
    }
    if (got < kMemoBlock) break;
    at += kMemoBlock;
  }
  return true;
}

void TXBase::UpdateMemoData(int fieldNo, std::string_view text) {
  if (fieldNo < 1 || fieldNo > NumFields) {
    ReportError(11, fieldNo);
    return;
  }
  if (!MemoFile) {
    ReportError(kErrMemoWrite, fieldNo);
    return;
  }
  // A text takes as many blocks as it needs with its end mark; the last block is filled up with zero
  // bytes, and the memo header's next-free-block goes back to disk.
  const std::uint32_t block = std::max<std::uint32_t>(DBTHeader.NextBlock, 1);
  std::string data(text);
  data += "\x1A\x1A";
  const std::size_t blocks = (data.size() + kMemoBlock - 1) / kMemoBlock;
  data.resize(blocks * kMemoBlock, '\0');
  std::uint8_t next[4];
  put32(next, block + static_cast<std::uint32_t>(blocks));
  if (!MemoFile->pwrite(static_cast<std::uint64_t>(block) * kMemoBlock, data.data(), data.size()).ok() ||
      !MemoFile->pwrite(0, next, sizeof next).ok()) {
    ReportError(kErrMemoWrite, fieldNo);
    return;
  }
  DBTHeader.NextBlock = block + static_cast<std::uint32_t>(blocks);
  PutFieldByNumber(fieldNo, std::to_string(block));
}

}  // namespace dbf
